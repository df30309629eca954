// Every window of the editor and the reader, opened as a user opens it on a
// small book at the default fonts, shows each of its texts whole and stands
// wholly on the screen, clear of the Corrector beside the main window. A new
// window is one row.
#include "BookViewFixture.h"
#include "platform/testing/WindowTexts.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/MainWindowEntries.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/PopupMenuWindow.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/notes/BookMarksF.h"
#include "quillery/windows/InfoWindows.h"
#include "quillery/windows/MsgForm.h"

#include <QAction>
#include <QApplication>
#include <QScreen>

#include <QString>
#include <QStringList>
#include <functional>

namespace {

class WholeWindowsTest : public BookViewTest
{
protected:
    // Opens the windows of a row and checks each one that came up: besides the
    // common faults, it must not cover the Corrector beside the main window.
    static void CheckWindowsOpenedBy(const char *name, const std::function<void()> &open, bool clearOfCorrector = true)
    {
        EXPECT_EQ(FaultsOfWindowsOpenedBy(open,
                                          [clearOfCorrector](QWidget *window) {
                                              QStringList faults = WindowFaults(window);
                                              if (clearOfCorrector && ToolFloatFLoaded() && window != ToolFloatF()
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
        "MnDuredirBookSectionEditor", "MnOrganizeBooks", "MnuFindBook", "MnKeyMatch", "MnKeyGreek",
        "MnKeyWesternEurope", "MnKeyMiddleEurope", "MnKeyMisc", "MnSettings", "MnSetElementColor", "MnFontsAo",
        "MnColorsAo", "MnSetZoom", "MnAbout", "MnMakeDuredirBookFile",
    };
    for (const char *item : menuItems)
        CheckWindowsOpenedBy(item, [&] { Menu(item); });
    // Windows opened by the program itself. With the main window's right edge left of the screen's middle, the
    // Corrector docked there stands where a box centred on the screen would fall: the box stands clear of it.
    const QRect screen = form->screen()->geometry();
    form->setGeometry(screen.x(), screen.center().y() - 100, screen.width() / 2 - 60, screen.height() / 3);
    QApplication::processEvents();
    ASSERT_TRUE(ToolFloatFLoaded() && ToolFloatF()->isVisible());
    ASSERT_TRUE(ToolFloatF()->frameGeometry().contains(screen.center()));
    CheckWindowsOpenedBy("message box", [] {
        MyMsgBox(MsgBoxRequest{.Message = QStringLiteral("\"file not saved\" warning was disabled"),
                               .Caption = QStringLiteral("Leafwright message")});
    });
    CheckWindowsOpenedBy("save question", [this] {
        BookSaved = false;
        static_cast<void>(form->GeneralFileNotSavedWarning());
    });
    BookSaved = true;
    CheckWindowsOpenedBy("not supported box", [this] {
        Write(Path("books/Story.xyz"), "no book format of ours");
        QString path = Path("books/Story.xyz");
        form->Show_book(path);
    });
    CheckWindowsOpenedBy("text message window", [] {
        MsgFormTextF()->MyMsgText(QStringLiteral("Missed css-files:\r\n\r\nbook.css"),
                                  QStringLiteral(" Cascading Style Sheets not found"), 0, 0, true, false);
    });
    // These open below the main window or over it, wider than the room beside the Corrector on a small screen.
    for (const char *item : {"MnBookCleaner", "MnMakeLeafwrightFile", "MnuJoinBooks"})
        CheckWindowsOpenedBy(item, [&] { Menu(item); }, false);
}

TEST_F(WholeWindowsTest, AWindowOpensClearOfTheCorrectorWhereverItStands)
{
    StartOn("Story.html0", "<HTML><BODY><DIV id=FirstPar>Once upon a time.</DIV><DIV>The end.</DIV></BODY></HTML>");
    ASSERT_TRUE(ToolFloatFLoaded() && ToolFloatF()->isVisible());
    // Each window is opened once to learn its place, then again with the Corrector over its lower right corner.
    const auto checkClearWherever = [this](const char *name, const std::function<void()> &open) {
        QRect place;
        (void)FaultsOfWindowsOpenedBy(open, [&place](QWidget *window) {
            if (window != ToolFloatF())
                place = window->frameGeometry();
            return QStringList();
        });
        ASSERT_FALSE(place.isEmpty()) << name;
        ToolFloatF()->move(place.bottomRight() - QPoint(20, 20));
        QApplication::processEvents();
        ASSERT_TRUE(ToolFloatF()->frameGeometry().intersects(place)) << name;
        CheckWindowsOpenedBy(name, open);
    };
    for (const char *item : {"MnBookInfo", "MnElementPropertiesViewer", "MnSettings", "MnAbout", "MnEncoding",
                             "MnHtmlCodeViewer", "MnInsertPicture", "MnInsertTable", "MnDuredirBookSectionEditor",
                             "MnOrganizeBooks", "MnuFindBook", "MnKeyMatch", "MnToolbar",
                             "MnSetElementColor", "MnFontsAo", "MnColorsAo", "MnSetZoom", "MnPageSetup",
                             "MnSpellCheck"})
        checkClearWherever(item, [&] { Menu(item); });
    // A window opened from another one: the automatic notes window of Notes and Links.
    Menu("MnBookmarks");
    QApplication::processEvents();
    ASSERT_TRUE(OpenBookMarksF());
    checkClearWherever("automatic notes", [] { OpenBookMarksF()->AutoAddB->click(); });
}

TEST_F(WholeWindowsTest, EveryReaderWindowShowsItsTextsWholeOnTheScreen)
{
    // Titles longer than the contents window's design width.
    StartOn("Titled.html0", "<HTML><BODY><DIV><SPAN id=title>Chapter Three. Keeping Your Work</SPAN></DIV>"
                            "<DIV>Once upon a time.</DIV><DIV><SPAN id=title>Chapter Four. The Shapes of Text"
                            "</SPAN></DIV><DIV>The end.</DIV></BODY></HTML>");
    RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwReader"));
    ASSERT_TRUE(ReaderMode);
    // Windows opened from the reader's menu, by their item.
    for (const char *item : {"MnPreferences", "MnInputSettings", "MnFontsR", "MnColorsR", "MnShowBookmarks",
                             "MnFindReplace", "MnBookContent", "MnBookInfoR", "MnShowAutoscroll", "MnEncodingR"}) {
        QAction *action = form->MenuReaderF()->Item(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        CheckWindowsOpenedBy(item, [action] { action->trigger(); });
    }
    RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwEditor"));
}

} // namespace
