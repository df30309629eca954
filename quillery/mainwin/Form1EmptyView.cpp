// The guard of every command that needs book text.
#include "quillery/mainwin/Form1.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"

void Form1Window::EmptyBookCheck(bool quiet, bool &isEmpty)
{
    isEmpty = false;
    if (!HTMLread)
        return;
    HtmlElement body = HTMLread->document().body();
    if (!body)
        return;
    // A book longer than one screen has text: only a short one is read. The
    // layout goes one screen deep to learn that, never through a long book.
    LayoutEngine &layout = HTMLread->layout();
    const int screen = layout.clientSize().height();
    layout.ensureLaidOutTo(screen);
    const bool beyondScreen = layout.layoutMore(0); // entries left below the laid-out screen
    if (beyondScreen || body.scrollHeight() >= screen)
        return;
    if (!IsEmptyText(body.outerText(), false, true))
        return;
    if (!quiet)
        MyMsgBox(RussianInterface ? QStringLiteral("опция недоступна из-за отсутствия текста в основном окне")
                                  : QStringLiteral("this option is not avalible: no text in the main window"));
    isEmpty = true;
}
