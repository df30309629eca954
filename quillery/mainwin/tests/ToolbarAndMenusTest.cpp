/*
 * Checks the main window's toolbar, menu bar and popup menus on a loaded book: toolbar keys reach
 * their command entries only when the key matches exactly, exports are refused on an empty page, a
 * customised toolbar is restored at the next start, and menu items are enabled, shown and
 * captioned according to global flags. Tests that check dispatch call Record() first; from then on
 * the reached entries are collected with their arguments, and the values in owners decide what
 * recorded warnings answer. Popup trees are checked twice: as static item lists, and as live
 * windows whose items pass along arguments such as the point where the table menu was opened.
 */
#include "BookViewFixture.h"
#include "platform/forms/ToolbarControl.h"
#include "platform/testing/WaitFor.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/PopupMenuTrees.h"
#include "quillery/mainwin/PopupMenuWindow.h"
#include "quillery/toolbar/frmTBCustomise.h"

#include <QAction>
#include <QMenu>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <QString>
#include <QStringList>
#include <memory>

namespace {

// A two-paragraph page for tests that need text; EmptyPage has a body with no elements.
const QByteArray TwoLinePage = "<HTML><BODY><DIV>Once upon a time.</DIV><DIV>My name is Ann.</DIV></BODY></HTML>";
const QByteArray EmptyPage = "<HTML><BODY></BODY></HTML>";

class ToolbarAndMenusTest : public BookViewTest
{
protected:
    // Exists only after Record(), so tests that don't record collect nothing; TearDown drops it
    // before the base teardown.
    std::unique_ptr<RecordingEntries> entries;
    void Record() { entries = std::make_unique<RecordingEntries>(); }
    void TearDown() override
    {
        entries.reset();
        BookViewTest::TearDown();
    }
    // All toolbar button keys in order, empty keys included.
    QStringList Keys() const
    {
        QStringList keys;
        for (int i = 0; i < form->Toolbar1->ButtonCount(); ++i)
            keys << form->Toolbar1->Button(i).Key;
        return keys;
    }
    // The editor popup's MnFormat menu, whose visibility shows when the editor menu is open.
    QMenu *EditorMenu() { return form->MenuEditorF()->Menu("MnFormat"); }
};

TEST_F(ToolbarAndMenusTest, ToolbarKeysReachTheirCommandsComparedExactly)
{
    Record();
    StartOn("Story.html0", TwoLinePage);
    // The default toolbar has 37 buttons; the customisation test expects 36 after removing one.
    ASSERT_EQ(form->Toolbar1->ButtonCount(), 37);
    EXPECT_EQ(Keys().mid(0, 5), (QStringList{"reader mode", "", "Open", "new file", "save current"}));
    EXPECT_EQ(form->Toolbar1->Button(36).ToolTipText, "make Duredir Book file (F8)");
    const struct
    {
        const char *key;
        const char *reached;
        QVariantList args;
    } cases[] = {
        {"reader mode", "SwitchEditorReaderMode", {"LwReader"}},
        {"undo", "UndoRedo", {"undo"}},
        {"go down", "PageUpDown", {"down"}},
        {"Find", "FindReplaceWbF", {"owned"}},
        {"insert special symbols", "SpecialCharactersF", {"shown"}},
        {"insert nbsp", "InsertNonBreakingSpace", {}},
        {"html fragment editor", "OpenHtmlCodeEditor", {}},
        {"Verexa", "RunVerexa", {}},
        {"info", "BookInfo", {"shown"}},
    };
    for (const auto &c : cases) {
        entries->clear();
        // Each reached entry is given the value true in owners.
        entries->owners.insert(c.reached, true);
        form->ToolbarKeyCommand(c.key);
        EXPECT_EQ(entries->names(), QStringList{c.reached}) << c.key;
        EXPECT_EQ(entries->argsOf(c.reached), c.args) << c.key;
    }
    // The reader is asked for again even when it is on; a key that differs in case does nothing.
    entries->clear();
    form->ToolbarKeyCommand("reader mode");
    form->ToolbarKeyCommand("reader mode");
    // Two requests give two calls: nothing checks whether the reader is already on.
    EXPECT_EQ(entries->names(), (QStringList{"SwitchEditorReaderMode", "SwitchEditorReaderMode"}));
    entries->clear();
    // Cleared so the test can tell that none of the keys below wrote a status message.
    form->StatusPanel("msg")->clear();
    // Each key differs from a real one only in case, or is empty, so none reaches an entry.
    for (const char *key : {"open", "FIND", "make FB2", ""})
        form->ToolbarKeyCommand(key);
    EXPECT_TRUE(entries->names().isEmpty());
    EXPECT_TRUE(Msg().isEmpty());

    // "make fb2" asks about unformatted notes and opens the export only when the user goes on.
    entries->clear();
    entries->owners.insert("WarnUnformattedNotes", true);
    form->ToolbarKeyCommand("make fb2");
    EXPECT_EQ(entries->names(), QStringList{"WarnUnformattedNotes"});
    entries->clear();
    // With false, the warning lets the command go on to the Fb2F export.
    entries->owners.insert("WarnUnformattedNotes", false);
    form->ToolbarKeyCommand("make fb2");
    EXPECT_EQ(entries->names(), (QStringList{"WarnUnformattedNotes", "Fb2F"}));

    // A click on the real button dispatches its key.
    entries->clear();
    // The button is found by its key's index, so the click follows the key, not a fixed position.
    QTest::mouseClick(form->Toolbar1->ButtonWidget(Keys().indexOf("go up")), Qt::LeftButton);
    EXPECT_EQ(entries->argsOf("PageUpDown"), QVariantList{"up"});
}

TEST_F(ToolbarAndMenusTest, SpellOpensOnAnEmptyViewWhereTheExportsAreRefused)
{
    // An empty page: spell still opens, while both exports are refused.
    Record();
    StartOn("Empty.html0", EmptyPage);
    entries->clear();
    form->ToolbarKeyCommand("spell");
    EXPECT_EQ(entries->argsOf("SpellCheckF"), QVariantList{"shown"});
    for (const char *key : {"make fb2", "make lw file"}) {
        entries->clear();
        QString message;
        // Set before each key so that the refusal's message text is captured in message.
        AnswerMessage(message);
        form->ToolbarKeyCommand(key);
        EXPECT_FALSE(message.isEmpty()) << key;
        for (const char *never : {"WarnUnformattedNotes", "Fb2F", "MakeLwFileF"})
            EXPECT_FALSE(entries->names().contains(never)) << key;
    }
}

TEST_F(ToolbarAndMenusTest, CustomisedToolbarComesBackAtTheNextStart)
{
    StartOn("Story.html0", TwoLinePage);
    // A double click on the free surface opens the dialog; the user takes off the first button.
    AnswerNextModal([](QDialog *window) {
        auto *dialog = qobject_cast<frmTBCustomise *>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->LVRight->setCurrentRow(0);
        dialog->cmdRemove->click();
        dialog->cmdClose->click();
    });
    // Widened so the toolbar has free space after its last button; the double click lands 3 pixels
    // from its right end.
    form->resize(1200, 600);
    const QPoint free(form->Toolbar1->width() - 3, form->Toolbar1->height() / 2);
    QTest::mouseDClick(form->Toolbar1, Qt::LeftButton, {}, free);
    const QStringList customised = Keys();
    ASSERT_EQ(customised.size(), 36);
    // After removing the first button, the former second key, which is empty, comes first.
    EXPECT_EQ(customised.first(), "");
    form->close();
    // Waits until the window has really closed, so the customised set is in place before the
    // unload and the second start reads it back.
    ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
    UnloadForm1();

    StartOn("Story.html0", TwoLinePage);
    EXPECT_EQ(Keys(), customised);
}

TEST_F(ToolbarAndMenusTest, MenuBarAndViewMenuStatesFollowTheirFlags)
{
    StartOn("Story.html0", TwoLinePage);
    // Only the exact "hide" hides; "Hide", "show" and "" all show, and ShowMenuBar follows the
    // menu bar.
    for (const char *action : {"hide", "Hide", "show", "hide", ""}) {
        form->ShowHideUpperMenu(action);
        const bool shown = QString(action) != "hide";
        EXPECT_EQ(form->MnFile->menuAction()->isVisible(), shown) << action;
        EXPECT_EQ(form->MnHelp->menuAction()->isVisible(), shown) << action;
        EXPECT_EQ(form->menuBar()->isVisible(), shown) << action;
        EXPECT_EQ(ShowMenuBar != 0, shown) << action;
    }

    const auto enabled = [this](const char *name) { return form->MenuItem(name)->isEnabled(); };
    // After a load the nbsp items say "show" whatever the flag; the View menu applies the flag.
    NbspMarksShown = true;
    // ResetMarkMenus enables show and disables hide whatever the flag; UpdateNbspMenus then
    // applies NbspMarksShown.
    form->ResetMarkMenus();
    EXPECT_TRUE(enabled("MnShowNbsp"));
    EXPECT_FALSE(enabled("MnHideNbsp"));
    form->UpdateNbspMenus();
    EXPECT_FALSE(enabled("MnShowNbsp"));
    EXPECT_FALSE(enabled("MnShowInnerNbsp"));
    EXPECT_TRUE(enabled("MnHideNbsp"));
    // Restored so the global does not carry over to later tests.
    NbspMarksShown = false;

    // The section items by the marks the book library finds (its check stands aside here).
    Record();
    // For each present/shown pair, the expected enabled states of the four section items: with no
    // marks, all four are disabled; with marks shown, all four are enabled; with marks present but
    // hidden, show and delete are enabled while hide and tree are disabled.
    const struct
    {
        bool present, shown;
        bool showItem, hideItem, tree, remove;
    } marks[] = {{false, false, false, false, false, false},
                 {true, true, true, true, true, true},
                 {true, false, true, false, false, true}};
    for (const auto &m : marks) {
        SectionMarksPresent = m.present;
        SectionMarksShown = m.shown;
        form->UpdateSectionMenus();
        EXPECT_EQ(enabled("MnShowSections"), m.showItem);
        EXPECT_EQ(enabled("MnHideSections"), m.hideItem);
        EXPECT_EQ(enabled("MnShowSectionTree"), m.tree);
        EXPECT_EQ(enabled("MnDeleteSections"), m.remove);
    }
    // Restores both globals for later tests.
    SectionMarksPresent = SectionMarksShown = false;
}

TEST_F(ToolbarAndMenusTest, PopUpTreesHoldTheirItemsInOrderWithTheirHiddenAndDisabledOnes)
{
    // Names of the items whose menu field equals the given menu, joined with spaces in tree order.
    const auto roots = [](const std::vector<MainMenuItem> &items, const char *menu) {
        QStringList names;
        for (const MainMenuItem &item : items)
            if (item.menu == QLatin1String(menu))
                names << item.name;
        return names.join(' ');
    };
    EXPECT_EQ(roots(EditorMenuItems(), "MnFormat"),
              "MnDelete MnCut0 MnCopy0 MnPaste0 MnMoreOperations w1 MnBookAuthor MnBookTitle MnTitle MnSubtitle "
              "MnParagraph MnEpigraph MnEpigraphPlusTextAuthor MnVerse MnTextAuthor MnCite MnAnnotation w238 w2 w9 "
              "MnBold MnItalic MnUpperCase MnLowerCase MnProperCase MnMoreStyles w11 MnInsertTable w12 "
              "MnSpecialCharacters w10 MnEncoding wUpMenu MnShowUpperMenu");
    EXPECT_EQ(roots(TableMenuItems(), "MnTableBorder"),
              "MnTabBorder0 MnTabBorder1 MnTabBorder2 MnTabBorder3 MnTabBorder4 MnTabBorder5");
    EXPECT_EQ(roots(ReaderMenuItems(), "MnuSymbolCode"),
              "xCopyUtf16Numbers xCopyUtf8Numbers xCopyAnsi1251 xCopyAnsi1252 xCopyAnsi1250 wx0 xCopyUniFunction");
    // Counts only command items, skipping separators and submenus.
    const auto count = [](const std::vector<MainMenuItem> &items) {
        int commands = 0;
        for (const MainMenuItem &item : items)
            commands += item.kind != MainMenuItem::Kind::Separator && item.kind != MainMenuItem::Kind::Submenu;
        return commands;
    };
    EXPECT_EQ(count(EditorMenuItems()), 60);
    EXPECT_EQ(count(TableMenuItems()), 23);
    EXPECT_EQ(count(ReaderMenuItems()), 33);

    Record();
    StartOn("Story.html0", TwoLinePage);
    PopupMenuWindow *reader = form->MenuReaderF();
    EXPECT_FALSE(reader->isVisible());
    // These items are in the tree but not shown.
    EXPECT_FALSE(form->MenuEditorF()->Item("MnEncoding")->isVisible());
    EXPECT_FALSE(form->MenuEditorF()->Item("w10")->isVisible());
    EXPECT_FALSE(reader->Item("MnAutoScroll")->isVisible());
    EXPECT_FALSE(reader->Item("MnStopAutoscroll")->isEnabled());
    // Items reach their routines with their arguments; the table menu's work where it was opened.
    const QPoint tableMenuAt(40, 30);
    // Opening the table menu at a point makes its items act there; the menu is closed at once, and
    // the items, triggered directly, still pass tableMenuAt.
    form->ShowTableContextMenu(tableMenuAt);
    form->MenuTableF()->Menu("MnuEditTable")->close();
    // One row per item: its popup window, item name, the single entry it must reach and that
    // entry's arguments.
    const struct
    {
        PopupMenuWindow *window;
        const char *item;
        const char *reached;
        QVariantList args;
    } calls[] = {
        {form->MenuEditorF(), "MnEpigraphKeepStyles", "FormatSelectionAs", {QPoint(), "epigraph", false, false, false, true}},
        {form->MenuEditorF(), "MnBrTitle", "FormatSelectionAs", {QPoint(), "title", true, false, false, false}},
        {form->MenuEditorF(), "MnInsertTable", "InsertTableF", {"owned"}},
        {form->MenuTableF(), "MnAlignTableLeft", "AlignTable", {tableMenuAt, QString()}},
        {form->MenuTableF(), "MnTabBorder4", "SetTableBorder", {tableMenuAt, 4}},
        {reader, "MnLineDown", "ScrollLineDown", {}},
        {reader, "xCopyAnsi1250", "ShowSelectionCharCodes", {"1250", true, false}},
    };
    for (const auto &c : calls) {
        entries->clear();
        c.window->Item(c.item)->trigger();
        EXPECT_EQ(entries->names(), QStringList{c.reached}) << c.item;
        EXPECT_EQ(entries->argsOf(c.reached), c.args) << c.item;
    }
    // The reader's menu reads its captions when it is prepared.
    AutoScrollOn = -1;
    AutoScrollSettingsShown = true;
    form->ShowReaderContextMenu();
    EXPECT_EQ(reader->Item("MnAutoScroll")->text(), "stop autoscroll");
    EXPECT_EQ(reader->Item("MnShowHideAutoScroll")->text(), "hide autoscroll settings");
    EXPECT_TRUE(reader->Item("MnStopAutoscroll")->isEnabled());
    EXPECT_FALSE(reader->Item("MnDuredirBookDescription")->isVisible());
    // Turning autoscroll off and preparing again disables the stop item, so the caption follows
    // each preparation.
    AutoScrollOn = 0;
    AutoScrollSettingsShown = false;
    form->ShowReaderContextMenu();
    EXPECT_FALSE(reader->Item("MnStopAutoscroll")->isEnabled());
}

TEST_F(ToolbarAndMenusTest, ReaderMenuOpensTheEditorMenuLaterAndFocusesTheBookmarks)
{
    Record();
    StartOn("Story.html0", TwoLinePage);
    QElapsedTimer clock;
    clock.start();
    form->MenuReaderF()->Item("MnShowEditorMenu")->trigger();
    EXPECT_FALSE(EditorMenu()->isVisible());
    ASSERT_TRUE(WaitFor([&] { return EditorMenu()->isVisible(); }));
    // The editor menu appears only later, at least 90 ms after the item is triggered.
    EXPECT_GE(clock.elapsed(), 90);
    EditorMenu()->close();

    // A plain window named BookMarksF; after the entry is reached with "owned", the test expects
    // it to become the active window.
    QWidget bookmarks;
    bookmarks.setObjectName("BookMarksF");
    bookmarks.show();
    // The main window is made active first, so that a change of active window can be seen.
    form->activateWindow();
    entries->clear();
    form->MenuReaderF()->Item("MnShowBookmarks")->trigger();
    EXPECT_EQ(entries->argsOf("BookMarksF"), QVariantList{"owned"});
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &bookmarks; }));
}

TEST_F(ToolbarAndMenusTest, RightClickOpensTheEditorMenuWhichBringsTheHiddenMenuBarBack)
{
    StartOn("Story.html0", TwoLinePage);
    form->resize(800, 600);
    // A right click in the page at (40, 10) opens the editor menu; with the menu bar shown, its
    // show-upper-menu item is hidden.
    Click(QPoint(40, 10), Qt::RightButton);
    ASSERT_TRUE(WaitFor([&] { return EditorMenu()->isVisible(); }));
    EXPECT_FALSE(form->MenuEditorF()->Item("MnShowUpperMenu")->isVisible());
    EditorMenu()->close();

    // Once the menu bar is hidden, the same right click shows that item, and triggering it brings
    // back the bar and the File menu.
    form->MenuItem("MnHideMenu")->trigger();
    EXPECT_FALSE(form->menuBar()->isVisible());
    Click(QPoint(40, 10), Qt::RightButton);
    ASSERT_TRUE(WaitFor([&] { return EditorMenu()->isVisible(); }));
    QAction *showUpper = form->MenuEditorF()->Item("MnShowUpperMenu");
    ASSERT_TRUE(showUpper->isVisible());
    EditorMenu()->close();
    showUpper->trigger();
    EXPECT_TRUE(form->menuBar()->isVisible());
    EXPECT_TRUE(form->MnFile->menuAction()->isVisible());
}

} // namespace
