// The entries of the book cleaner and the fragment editor.
#include "verexa/mainwin/Form1.h"

#include "platform/webview/HtmlView.h"
#include "verexa/tools/CleanUpF.h"
#include "verexa/tools/EditHtmlWbF.h"

namespace verexa {

namespace {

void showWindow(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void Form1Window::CleanerEntry(const QString &control)
{
    if (control == QLatin1String("uHtmlFragmentEditor")) {
        showWindow(EditHtmlWbF());
        return;
    }
    if (control != QLatin1String("uBookCleaner"))
        return;
    const bool created = !OpenCleanUpF();
    CleanUpWindow *cleaner = CleanUpF();
    if (created) {
        cleaner->ShowStatus = [this](const QString &text) { SetStatusMsg(text); };
        cleaner->ShowFragmentEditor = [] { showWindow(EditHtmlWbF()); };
        // A selection the view keeps when it loses the focus becomes the cleaner's scope.
        connect(HTMLread, &HtmlView::focusLost, cleaner, [cleaner] {
            if (cleaner->isVisible())
                cleaner->ReselectForCleaner();
        });
    }
    showWindow(cleaner);
}

} // namespace verexa
