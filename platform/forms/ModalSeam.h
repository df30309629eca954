#pragma once

#include <functional>

class QDialog;
class QString;
class QWidget;

// Every modal window and dialog of the suite is shown through ShowModal, so that
// a test can answer it in advance and never blocks on it.
//
// A test queues one answer per modal window it expects. The answer runs inside
// the window's own modal loop, once the window is on screen, and acts on it the
// way a person would (clicking a button, typing, pressing a key). On a headless
// screen a modal window for which no answer was queued is closed at once, as by
// its close box, and counted, so a forgotten answer shows up as a wrong result
// rather than a hanging test.

using ModalAnswer = std::function<void(QDialog *window)>;

// Shows the window modally (owned by `owner` when given) and returns QDialog::exec's result. A message
// box shows its text as plain text, tags and all.
int ShowModal(QDialog *window, QWidget *owner = nullptr);

void AnswerNextModal(ModalAnswer answer);
void ClearModalAnswers();
int PendingModalAnswers();

// How many modal windows were closed because no answer was queued or the answer left them open.
int UnansweredModals();
void ResetUnansweredModals();

// The plain system message: the text, the title and one OK button.
void ShowSystemMessage(const QString &text, const QString &title);

// Before a save writes `path`: when that file exists, the plain system question
// "File exists:", the path, "Replace?" with Yes and No, modal over `owner`.
// True when the file may be written: it does not exist or the answer is Yes.
// A save dialog leaves this question to its caller (QFileDialog::DontConfirmOverwrite),
// which asks it about the file it writes once the name typed has its extension.
[[nodiscard]] bool MayReplaceFile(const QString &path, QWidget *owner, const QString &title = QString());
