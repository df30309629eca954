#include "platform/forms/ModalSeam.h"

#include "platform/forms/FormPlacement.h"
#include "platform/forms/WindowOwner.h"

#include <QDebug>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <deque>

namespace {

std::deque<ModalAnswer> g_answers;
int g_unanswered = 0;

bool HeadlessScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void CloseUnanswered(QDialog *window)
{
    ++g_unanswered;
    qWarning() << "modal window left unanswered:" << window->windowTitle();
    window->close();
    if (window->isVisible())
        window->reject();
}

} // namespace

int ShowModal(QDialog *window, QWidget *owner)
{
    if (!window)
        return QDialog::Rejected;
    if (owner)
        SetWindowOwner(window, owner);
    window->setWindowModality(Qt::ApplicationModal);
    PlaceForShowing(owner, window);
    // A message quotes file names, book text and validation errors: Qt would read one that holds
    // "<p>" as markup and drop the tag from what the user sees.
    if (auto *box = qobject_cast<QMessageBox *>(window))
        box->setTextFormat(Qt::PlainText);

    QPointer<QDialog> guard(window);
    if (!g_answers.empty()) {
        ModalAnswer answer = std::move(g_answers.front());
        g_answers.pop_front();
        QTimer::singleShot(0, window, [guard, answer] {
            if (guard)
                answer(guard);
            if (guard && guard->isVisible())
                CloseUnanswered(guard);
        });
    } else if (HeadlessScreen()) {
        QTimer::singleShot(0, window, [guard] {
            if (guard && guard->isVisible())
                CloseUnanswered(guard);
        });
    }
    // The window the user was in gets the activation back once the window closes: left to the
    // window manager, it would go to the owner, which would then cover a window of its own that asked.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const int result = window->exec();
    if (active && active != window && active->isVisible()) {
        active->raise();
        active->activateWindow();
    }
    return result;
}

void AnswerNextModal(ModalAnswer answer)
{
    g_answers.push_back(std::move(answer));
}

void ClearModalAnswers()
{
    g_answers.clear();
}

int PendingModalAnswers()
{
    return static_cast<int>(g_answers.size());
}

int UnansweredModals()
{
    return g_unanswered;
}

void ResetUnansweredModals()
{
    g_unanswered = 0;
}

void ShowSystemMessage(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    ShowModal(&box);
}

bool MayReplaceFile(const QString &path, QWidget *owner, const QString &title)
{
    if (!QFileInfo::exists(path))
        return true;
    QMessageBox question(QMessageBox::Question, title,
                         QStringLiteral("File exists:\r\n") + path + QStringLiteral("\r\nReplace?"),
                         QMessageBox::Yes | QMessageBox::No, owner);
    return ShowModal(&question, owner) == QMessageBox::Yes;
}
