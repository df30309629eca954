// Every window of the editor, opened as a user opens it on a small book at the
// default fonts, shows each of its texts whole and stands wholly on the screen,
// clear of the Corrector beside the main window. A new window is one row.
#include "BookViewFixture.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/WindowTexts.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/windows/MsgForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QScreen>

#include <functional>
#include <set>

namespace {

class WholeWindowsTest : public BookViewTest
{
protected:
    // What is wrong with a window: its cut texts, a frame off the screen, a Corrector it covers
    // (when it opens beside the main window, where the Corrector stands).
    static QStringList Faults(QWidget *window, bool beside = true)
    {
        QStringList faults = TextsCutIn(window);
        const QRect screen = window->screen()->availableGeometry();
        if (!screen.contains(window->frameGeometry()))
            faults << QStringLiteral("off the screen at (%1, %2)").arg(window->frameGeometry().x()).arg(window->frameGeometry().y());
        if (beside && ToolFloatFLoaded() && window != ToolFloatF() && ToolFloatF()->isVisible() &&
            ToolFloatF()->frameGeometry().intersects(window->frameGeometry()))
            faults << QStringLiteral("covers the Corrector");
        return faults;
    }

    static std::set<QWidget *> ShownWindows()
    {
        std::set<QWidget *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown.insert(w);
        return shown;
    }

    // Opens the windows of a row and checks each one that came up, then closes it.
    void CheckWindowsOpenedBy(const char *name, const std::function<void()> &open, bool beside = true)
    {
        SCOPED_TRACE(name);
        const std::set<QWidget *> before = ShownWindows();
        int checked = 0;
        AnswerNextModal([&](QDialog *dialog) {
            EXPECT_EQ(Faults(dialog, beside), QStringList());
            ++checked;
            dialog->reject();
        });
        open();
        QApplication::processEvents();
        if (checked > 0)
            return;
        ClearModalAnswers();
        for (QWidget *window : ShownWindows()) {
            if (before.count(window))
                continue;
            EXPECT_EQ(Faults(window, beside), QStringList()) << window->objectName().toStdString();
            ++checked;
            window->close();
        }
        EXPECT_GT(checked, 0) << "no window came up";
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
