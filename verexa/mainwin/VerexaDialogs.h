// Verexa's message boxes and file dialogs, all shown through the modal seam.
#pragma once

#include <QString>

class QWidget;

namespace verexa {

// Title "Verexa", or "Verexa: " and a file's name.
QString VerexaTitle(const QString &path = QString());
void ShowVerexaMessage(QWidget *owner, const QString &text, const QString &title = QString(), bool critical = false);
enum class UnsavedAnswer { Save, Discard, Cancel };
UnsavedAnswer AskAboutUnsavedBook(QWidget *owner);
// Yes when a book that is not well-formed is to be saved all the same; `fault` says what is wrong.
bool AskSaveMalformedBook(QWidget *owner, const QString &fault);
// Empty when cancelled. Save gives a name without ".fb2" that extension and asks before replacing a file.
QString AskOpenFileName(QWidget *owner, const QString &folder);
QString AskSaveFileName(QWidget *owner, const QString &suggestedPath);

} // namespace verexa
