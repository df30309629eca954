// Every window of the editor, opened as a user opens it on a small book at the
// default fonts, shows each of its texts whole and stands wholly on the screen,
// clear of the Corrector beside the main window. A new window is one row.
#include "BookViewFixture.h"
#include "platform/testing/WindowTexts.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/windows/MsgForm.h"

#include <QAction>

#include <QString>
#include <QStringList>
#include <functional>

namespace {

class WholeWindowsTest : public BookViewTest
{
protected:
    // Opens the windows of a row and checks each one that came up: besides the
    // common faults, one that opens beside the main window must not cover the Corrector there.
    static void CheckWindowsOpenedBy(const char *name, const std::function<void()> &open, bool beside = true)
    {
        EXPECT_EQ(FaultsOfWindowsOpenedBy(open,
                                          [beside](QWidget *window) {
                                              QStringList faults = WindowFaults(window);
                                              if (beside && ToolFloatFLoaded() && window != ToolFloatF()
                                                  && ToolFloatF()->isVisible()
                                                  && ToolFloatF()->frameGeometry().intersects(window->frameGeometry()))
                                                  faults << QStringLiteral("covers the Corrector");
                                              return faults;
                                          }),
                  QStringList())
            << name;
    }

    void Menu(const char *item)
    {
        QAction *action = form->MenuItem(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        action->trigger();
    }
};

TEST_F(WholeWindowsTest, EveryWindowShowsItsTextsWholeOnTheScreen)
{
    StartOn("Story.html0", "<HTML><BODY><DIV id=FirstPar>Once upon a time.</DIV><DIV>The end.</DIV></BODY></HTML>");
    // Windows opened from the main menu, by their menu item.
    const char *const menuItems[] = {
        "MnEncoding", "MnFindReplace", "MnBookmarks", "MnInsertTable", "MnSpecialCharacters", "MnBookInfo",
"MnElementBrowser", "MnHtmlCodeViewer", "MnElementPropertiesViewer",
        "MnDuredirBookSectionEditor", "MnuJoinBooks", "MnOrganizeBooks", "MnuFindBook", "MnKeyMatch", "MnKeyGreek",
        "MnKeyWesternEurope", "MnKeyMiddleEurope", "MnKeyMisc", "MnSettings", "MnSetElementColor", "MnFontsAo",
        "MnColorsAo", "MnSetZoom", "MnAbout", "MnMakeDuredirBookFile",
    };
    for (const char *item : menuItems)
        CheckWindowsOpenedBy(item, [&] { Menu(item); });
    // Windows opened by the program itself.
    CheckWindowsOpenedBy("message box", [] {
        MyMsgBox(MsgBoxRequest{.Message = QStringLiteral("\"file not saved\" warning was disabled"),
                               .Caption = QStringLiteral("Leafwright message")});
    }, false);
    // These open below the main window or over it, not beside it.
    for (const char *item : {"MnBookCleaner", "MnMakeLeafwrightFile"})
        CheckWindowsOpenedBy(item, [&] { Menu(item); }, false);
}

} // namespace
