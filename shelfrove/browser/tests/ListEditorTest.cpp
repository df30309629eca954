/*
 * Tests of the library and search list editors that LibsF and SearchF return, inside the shared
 * BrowserFixture. They cover how the editors read, edit, save and close Libraries.dat and
 * Search.dat in the program folder, how they tell of files not read whole, and how they work with
 * the browser window's toolbar and panes. Helpers build numbered entries and drive the list either
 * through the editor's handlers or with real mouse events on its rows. Pending deletions are
 * flushed with sendPostedEvents, so a closed editor is gone before LibsF or SearchF is called
 * again.
 */
#include "BrowserFixture.h"

#include "platform/codepage/OwnText.h"
#include "platform/forms/FormGeometry.h"
#include "platform/testing/TestFiles.h"
#include "quillery/windows/MsgForm.h"
#include "shelfrove/help/HelpForm.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QString>
#include <QStringList>
#include <functional>

using namespace Shelfrove;

namespace {

// The list tests run at 15 twips per pixel, and the same value turns pixel expectations into
// twips.
constexpr double ListPx = 15;

class ListEditorTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        TwipsPerPixelX = TwipsPerPixelY = ListPx;
    }

    static QByteArray Entries(int count)
    {
        QByteArray bytes;
        for (int i = 1; i <= count; ++i)
            bytes += "Library " + QByteArray::number(i) + "\r\nhttp://127.0.0.1/lib" + QByteArray::number(i) + "\r\n";
        return bytes;
    }

    // The mouse on the list as a hand moves it: a button pressed, moved while held, released; y in pixels of
    // the list's rows.
    static void Mouse(ListEditorWindow *editor, QEvent::Type type, int yPx)
    {
        // Events go to the viewport where the rows are drawn, at x = 20. A press carries and holds
        // the left button, a move holds the left button but carries none, and a release carries
        // the left button while holding none.
        QWidget *rows = editor->ListNames->viewport();
        const QPoint at(20, yPx);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, rows->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, {});
        QCoreApplication::sendEvent(rows, &event);
    }
    // A row's centre is at row * 15 + 7 pixels from the viewport's top; for example, row 3 is at
    // 52.
    static void ClickRow(ListEditorWindow *editor, int row)
    {
        Mouse(editor, QEvent::MouseButtonPress, row * 15 + 7);
        Mouse(editor, QEvent::MouseButtonRelease, row * 15 + 7);
    }

    // A drag from `from` released with the pointer last at `y` pixels below the list's top.
    void Drag(ListEditorWindow *editor, int from, double yPx)
    {
        // The drag uses the editor's handlers directly, and the move handler takes twips, so yPx
        // is multiplied by ListPx.
        editor->ListNames->setCurrentRow(from);
        editor->ListNames_MouseDown();
        editor->ListNames_MouseMove(yPx * ListPx);
        editor->ListNames_MouseUp();
    }
};

TEST_F(ListEditorTest, DefaultThenTheCloseBoxLeavesTheListAsItStoodBeforeDefault)
{
    // Row 0 is removed and Default is chosen. The close box then saves the list as it stood before
    // Default: entries 2 and 3, which is Entries(3) without its first 34 bytes.
    writeBytes(File(QStringLiteral("Libraries.dat")), Entries(3));
    writeBytes(File(QStringLiteral("LibrariesDefault.dat")), "Default\r\nhttp://127.0.0.1/default\r\n");
    ListEditorWindow *editor = LibsF();
    editor->ListNames->setCurrentRow(0);
    editor->remove1_Click();
    editor->default1_Click();
    EXPECT_EQ(editor->LinkNames, QStringList {QStringLiteral("Default")});
    editor->close();
    EXPECT_EQ(readBytes(File(QStringLiteral("Libraries.dat"))), Entries(3).mid(34));

    // Done, unlike the close box, saves the default list.
    LibsF()->default1_Click();
    LibsF()->done1_Click();
    EXPECT_EQ(readBytes(File(QStringLiteral("Libraries.dat"))), QByteArray("Default\r\nhttp://127.0.0.1/default\r\n"));
}

// A list editor opened from the toolbar and closed again hands the focus back to the library pane: the
// address box still shows the page on view, whether the program opened it (the start page), the user did,
// or the page went on by itself.
TEST_F(ListEditorTest, TheAddressBoxKeepsThePageOnViewWhenAListEditorCloses)
{
    Start();
    // A page opened by the user goes through NavigateLibrary, while a page the library moved to by
    // itself only changes the pane's address. Either way the window gets the pane's
    // before-navigate and document-complete events, in that order.
    const auto pageCompletes = [this](const QString &address, bool byTheUser) {
        if (byTheUser)
            window->NavigateLibrary(address);
        else
            Library()->url = address;
        bool cancel = false;
        window->Browser_BeforeNavigate2(address, false, cancel);
        window->Browser_DocumentComplete(address);
    };
    // The start page completes first so that the window knows the page on view.
    pageCompletes(Library()->url, false);
    const struct
    {
        const char *name;
        QString address;
        bool byTheUser;
    } pages[] = {
        {"the start page", Library()->url, false},
        {"a library opened by the user", QStringLiteral("http://127.0.0.1/catalogue"), true},
        {"a page the library went on to by itself", QStringLiteral("http://127.0.0.1/catalogue/new"), false},
    };
    for (const auto &page : pages) {
        if (page.address != Library()->url)
            pageCompletes(page.address, page.byTheUser);
        // Each editor is opened from the toolbar and closed with Done, and the library pane's
        // GotFocus signal is emitted as the focus returns to it.
        for (const char *button : {"Libraries", "Search"}) {
            window->ToolbarButton(QLatin1String(button))->trigger();
            ListEditorWindow *editor = QLatin1String(button) == QLatin1String("Libraries") ? LibsF() : SearchF();
            ASSERT_TRUE(editor->isVisible()) << page.name << ", " << button;
            editor->done1->click();
            EXPECT_FALSE(editor->isVisible()) << page.name << ", " << button;
            emit Library()->GotFocus();
            EXPECT_EQ(window->AddressBox->text().toStdString(), page.address.toStdString()) << page.name << ", " << button;
        }
    }
}

TEST_F(ListEditorTest, AddingAPageTakesOnlyWebAndFtpAddresses)
{
    // Several pages are refused: an upper-case scheme, a file address, an empty address, one with
    // a carriage return, and a plain http page whose title is "Cannot find server".
    const struct
    {
        const char *title;
        const char *url;
        bool added;
    } cases[] = {
        {"Catalogue", "http://127.0.0.1/cat", true},
        {"Secure", "https://127.0.0.1/cat", true},
        {"Files", "ftp://127.0.0.1/pub", true},
        {"Capitals", "HTTP://127.0.0.1/cat", false},
        {"Blank", "file:///opt/ShelfroveBlank.htm", false},
        {"Cannot find server", "http://127.0.0.1/gone", false},
        {"Empty", "", false},
        {"Control", "http://127.0.0.1/a\rb", false},
    };
    for (const auto &c : cases) {
        // The library editor is closed before each case, so its visibility shows whether the page
        // was added and the editor opened with it.
        LibsFExit();
        EXPECT_EQ(AddLinkFromBrowser(QString::fromLatin1(c.title), QString::fromLatin1(c.url)), c.added) << c.title;
        EXPECT_EQ(LibsF()->isVisible(), c.added) << c.title;
        if (c.added) {
            EXPECT_EQ(LibsF()->LinkNames.last(), QString::fromLatin1(c.title));
        }
    }
}

TEST_F(ListEditorTest, AnAddedTitleWithALineBreakStaysOneEntryInTheFile)
{
    // With no file, the list holds one empty entry, so the added page becomes row 1. Its title's
    // line break is saved as a space, and the empty entry is written before it.
    ASSERT_TRUE(AddLinkFromBrowser(QStringLiteral("Two\nlines"), QStringLiteral("http://127.0.0.1/two")));
    EXPECT_EQ(LibsF()->ListNames->currentRow(), 1);
    EXPECT_EQ(LibsF()->ListNames->toolTip(), QStringLiteral("http://127.0.0.1/two"));
    LibsF()->done1_Click();
    EXPECT_EQ(readBytes(File(QStringLiteral("Libraries.dat"))), QByteArray("\r\n\r\nTwo lines\r\nhttp://127.0.0.1/two\r\n"));
}

TEST_F(ListEditorTest, AddingToTheSearchListReadsTheFileAgainFirst)
{
    // The removal made in the editor is not saved, so adding reads the file again and "Engine" is
    // back before "Results".
    writeBytes(File(QStringLiteral("Search.dat")), "Engine\r\nhttp://127.0.0.1/engine\r\n");
    SearchF()->ListNames->setCurrentRow(0);
    SearchF()->remove1_Click();
    ASSERT_TRUE(AddLinkFromBrowser1(QStringLiteral("Results"), QStringLiteral("http://127.0.0.1/results")));
    EXPECT_EQ(SearchF()->LinkNames, (QStringList {"Engine", "Results"}));
}

TEST_F(ListEditorTest, AFailedSaveTellsTheUserAndKeepsTheWindowWithItsEdits)
{
    writeBytes(File(QStringLiteral("Libraries.dat")), Entries(2));
    ListEditorWindow *editor = LibsF();
    editor->show();
    editor->ListNames->setCurrentRow(1);
    editor->remove1_Click();
    // A failed Done shows "file not saved: " with the path and keeps the editor open with its
    // single remaining row, while the file keeps both entries.
    QString shown;
    AnswerNextModal([&](QDialog *box) {
        shown = static_cast<MsgFormWindow *>(box)->text1->text();
        box->close();
    });
    {
        ReadOnlyFolder readOnly(folder.path());
        editor->done1_Click();
    }
    EXPECT_EQ(shown, QStringLiteral("file not saved: ") + File(QStringLiteral("Libraries.dat")));
    ASSERT_TRUE(LibsF() == editor && editor->isVisible());
    EXPECT_EQ(editor->ListNames->count(), 1);
    EXPECT_EQ(readBytes(File(QStringLiteral("Libraries.dat"))), Entries(2));
}

// Whichever command saves it, a list the user did not change is left as its file holds it. A file with bytes
// that are not text is told of once, however often the window opens, and is rewritten only with a changed list.
TEST_F(ListEditorTest, AnUnchangedListIsNotRewrittenAndADamagedFileIsToldOfOnce)
{
    // The first name holds a byte that is not UTF-8 after the mark, and the second address has
    // spaces around it, so any rewrite would change the file's bytes.
    const QByteArray damaged = QByteArray("\xEF\xBB\xBF"
                                          "Caf\xE9 books\r\nhttp://127.0.0.1/cafe\r\n")
        + "Second\r\n  http://127.0.0.1/two  \r\n";
    writeBytes(File(QStringLiteral("Libraries.dat")), damaged);
    writeBytes(File(QStringLiteral("LibrariesDefault.dat")), "Default\r\nhttp://127.0.0.1/default\r\n");
    Start();
    QStringList told;
    // Only one answer is queued, for the message shown at the first opening; UnansweredModals at
    // zero shows that no later box appeared.
    AnswerNextModal([&](QDialog *box) {
        told << static_cast<MsgFormWindow *>(box)->text1->text();
        box->close();
    });
    const struct
    {
        const char *how;
        std::function<void(ListEditorWindow *)> save;
    } saves[] = {
        {"done", [](ListEditorWindow *editor) { editor->done1->click(); }},
        {"opening an entry",
         [](ListEditorWindow *editor) {
             editor->ListNames->setCurrentRow(0);
             editor->ListNames_DblClick();
         }},
        {"default, then the close box",
         [](ListEditorWindow *editor) {
             editor->default1->click();
             editor->close();
         }},
    };
    for (const auto &save : saves) {
        save.save(LibsF());
        // The closed editor's deletion is flushed so that the next LibsF opens a new editor from
        // the file.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(readBytes(File(QStringLiteral("Libraries.dat"))), damaged) << save.how;
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("the list file holds bytes that are not text")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(File(QStringLiteral("Libraries.dat"))));
    EXPECT_EQ(UnansweredModals(), 0);

    // A changed list goes over the file only when the user says so.
    ListEditorWindow *editor = LibsF();
    editor->ListNames->setCurrentRow(1);
    editor->remove1->click();
    QString asked;
    // But2 declines the overwrite, so the file stays as it was and the editor stays open with its
    // edit.
    AnswerNextModal([&](QDialog *box) {
        asked = static_cast<MsgFormWindow *>(box)->text1->text();
        static_cast<MsgFormWindow *>(box)->But2->click();
    });
    editor->done1->click();
    EXPECT_EQ(asked, QStringLiteral("the list file was not read whole:\r\n") + File(QStringLiteral("Libraries.dat"))
                         + QStringLiteral("\r\nwrite the list as the window shows it over the file?"));
    EXPECT_EQ(readBytes(File(QStringLiteral("Libraries.dat"))), damaged);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(LibsF(), editor); // still open, with the edit
    EXPECT_EQ(editor->ListNames->count(), 1);
    // BoxBut agrees, and the list is written as the window shows it: the second entry is gone and
    // the bad byte is written as the replacement character.
    AnswerNextModal([](QDialog *box) { static_cast<MsgFormWindow *>(box)->BoxBut->click(); });
    editor->done1->click();
    EXPECT_EQ(readBytes(File(QStringLiteral("Libraries.dat"))),
              QByteArray("\xEF\xBB\xBF"
                         "Caf\xEF\xBF\xBD books\r\nhttp://127.0.0.1/cafe\r\n"));
    EXPECT_EQ(UnansweredModals(), 0);
}

// A list as this system's editors write it, with line feeds, shows its entries; adding a page and "done" keep
// them. A list that holds what the window cannot show (a hand's UTF-8 with an overlong sequence, a name without
// its address line) is told of when it opens, and stays as it is unless the user agrees to write over it.
TEST_F(ListEditorTest, ListsWithAnyLineEndsKeepTheirEntriesAndOnesNotReadWholeAreWrittenOnlyWhenTheUserAgrees)
{
    Start();
    window->show();
    const QByteArray overlong = QByteArray("\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA"
                                           "\xD0\xB0 \xC0\xAF overlong slash\r\nhttp://127.0.0.1/over\xC0\xAE\xC0\xAE/\r\n")
        + QStringLiteral("Третья библиотека\r\nhttp://127.0.0.1/ok\r\n").toUtf8();
    const struct
    {
        const char *name;
        const char *file;
        bool library;
        QByteArray bytes;
        QStringList shown;
        QString told; // the start of the message at opening; empty for none
        QByteArray written; // the file after the page is added and "done" says yes (the same when whole)
    } cases[] = {
        {"libraries with line feeds", "Libraries.dat", true, "Plain library\nhttp://127.0.0.1:8658/links.html\n",
         {"Plain library"}, {},
         "Plain library\r\nhttp://127.0.0.1:8658/links.html\r\nAdded\r\nhttp://127.0.0.1/added\r\n"},
        {"search engines with line feeds", "Search.dat", false, "Engine\nhttp://127.0.0.1/find?q=\n",
         {"Engine"}, {}, "Engine\r\nhttp://127.0.0.1/find?q=\r\nAdded\r\nhttp://127.0.0.1/added\r\n"},
        {"libraries with line feed and carriage return", "Libraries.dat", true,
         "Plain library\n\rhttp://127.0.0.1:8658/links.html\n\rSecond\n\rhttp://127.0.0.1/second\n\r",
         {"Plain library", "Second"}, {},
         "Plain library\r\nhttp://127.0.0.1:8658/links.html\r\nSecond\r\nhttp://127.0.0.1/second\r\n"
         "Added\r\nhttp://127.0.0.1/added\r\n"},
        {"search engines with every line end", "Search.dat", false,
         "Engine\n\rhttp://127.0.0.1/find?q=\r\nOther\rhttp://127.0.0.1/other?q=\n",
         {"Engine", "Other"}, {},
         "Engine\r\nhttp://127.0.0.1/find?q=\r\nOther\r\nhttp://127.0.0.1/other?q=\r\n"
         "Added\r\nhttp://127.0.0.1/added\r\n"},
        {"UTF-8 with overlong sequences", "Libraries.dat", true, overlong,
         {QStringLiteral("Библиотека \uFFFD\uFFFD overlong slash"), QStringLiteral("Третья библиотека")},
         QStringLiteral("the list file holds bytes that are not text"),
         EncodeOwnText(QStringLiteral("Библиотека \uFFFD\uFFFD overlong slash\r\nhttp://127.0.0.1/over\uFFFD\uFFFD\uFFFD\uFFFD/"
                                      "\r\nТретья библиотека\r\nhttp://127.0.0.1/ok\r\nAdded\r\nhttp://127.0.0.1/added\r\n"))},
        {"a name without its address", "Search.dat", false, "Engine\nhttp://127.0.0.1/find\nDraft engine\n",
         {"Engine"}, QStringLiteral("the list file ends with a name that has no address line"),
         "Engine\r\nhttp://127.0.0.1/find\r\nAdded\r\nhttp://127.0.0.1/added\r\n"},
    };
    // Both editors are closed and their deletions flushed so that each case's editor reads the
    // file just written.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LibsFExit();
        SearchFExit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString path = File(QLatin1String(c.file));
        writeBytes(path, c.bytes);
        QString told;
        // The answer for a message at opening is queued before Add is pressed; when no message
        // comes, it stays pending and is cleared.
        AnswerNextModal([&](QDialog *box) {
            told = static_cast<MsgFormWindow *>(box)->text1->text();
            box->close();
        });
        // The toolbar's "Add" on the pane whose list it is opens that list with the page added.
        FakePane *pane = c.library ? Library() : Search();
        pane->url = QStringLiteral("http://127.0.0.1/added");
        pane->title = QStringLiteral("Added");
        // The focused pane decides which list Add opens and which page it adds.
        c.library ? window->Browser_GotFocus() : window->WebSearch_GotFocus();
        window->ToolbarButton(QStringLiteral("Add"))->trigger();
        ListEditorWindow *editor = c.library ? LibsF() : SearchF();
        ASSERT_TRUE(editor->isVisible());
        QStringList shown;
        for (int row = 0; row < editor->ListNames->count(); ++row)
            shown << editor->ListNames->item(row)->text();
        EXPECT_EQ(shown, c.shown + QStringList {QStringLiteral("Added")});
        // For a file read whole, Done saves at once. For one not read whole, the first Done is
        // declined with But2, leaving the file and the editor as they were, and the second is
        // accepted with BoxBut.
        if (c.told.isEmpty()) {
            EXPECT_EQ(PendingModalAnswers(), 1); // no message
            ClearModalAnswers();
            editor->done1->click();
            EXPECT_FALSE(editor->isVisible());
        } else {
            EXPECT_TRUE(told.startsWith(c.told)) << told.toStdString();
            EXPECT_TRUE(told.contains(path));
            AnswerNextModal([](QDialog *box) { static_cast<MsgFormWindow *>(box)->But2->click(); });
            editor->done1->click();
            EXPECT_EQ(readBytes(path), c.bytes);
            EXPECT_TRUE(editor->isVisible());
            AnswerNextModal([](QDialog *box) { static_cast<MsgFormWindow *>(box)->BoxBut->click(); });
            editor->done1->click();
        }
        // In the written file every line end is CR LF, a trailing name without an address is gone,
        // and the added entry is last.
        EXPECT_EQ(readBytes(path), c.written);
        EXPECT_EQ(UnansweredModals(), 0);
    }
}

// A list written in UTF-8 without a byte-order mark, as an editor of this system writes it, shows its names
// as written, with no message; one in the system code page reads as before.
TEST_F(ListEditorTest, AListInUtf8WithoutAMarkShowsItsNames)
{
    // UTF-8 without a byte-order mark is read as UTF-8, and a file in the system code page is read
    // as before. Neither case shows a message.
    const struct
    {
        const char *file;
        std::function<ListEditorWindow *()> window;
        QByteArray bytes;
        QStringList names;
    } cases[] = {
        {"Libraries.dat", [] { return LibsF(); },
         QStringLiteral("Мои книги\r\nhttp://127.0.0.1/my\r\nCafé Straße\r\nhttp://127.0.0.1/cafe\r\n").toUtf8(),
         {QStringLiteral("Мои книги"), QStringLiteral("Café Straße")}},
        {"Search.dat", [] { return SearchF(); },
         QStringLiteral("Поиск книг\r\nhttp://127.0.0.1/find\r\n").toUtf8(), {QStringLiteral("Поиск книг")}},
        {"Libraries.dat", [] { return LibsF(); }, QByteArray("\xCC\xEE\xE8 \xEA\xED\xE8\xE3\xE8\r\nhttp://127.0.0.1/my\r\n"),
         {QStringLiteral("Мои книги")}},
    };
    for (const auto &c : cases) {
        writeBytes(File(QLatin1String(c.file)), c.bytes);
        ListEditorWindow *editor = c.window();
        QStringList shown;
        for (int row = 0; row < editor->ListNames->count(); ++row)
            shown << editor->ListNames->item(row)->text();
        EXPECT_EQ(shown, c.names) << c.file;
        editor->done1_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(UnansweredModals(), 0);
}

TEST_F(ListEditorTest, TheRenameBoxFollowsTheScrolledRowAndNarrowsWhenTheRowsOverflow)
{
    // The rename box's top is (row - scrolled) * 15 + 3.7 pixels; for example, row 5 scrolled by 3
    // rows gives 2 * 15 + 3.7 = 33.7. Its width is the list's width less 4 pixels, or less 20
    // pixels when 60 rows overflow the list.
    const struct
    {
        int entries;
        int row, scrolled;
        double topPx, widthLessPx;
    } cases[] = {
        {3, 2, 0, 15 * 2 + 3.7, 4},
        {60, 5, 3, 15 * 2 + 3.7, 20},
        {60, 5, 0, 15 * 5 + 3.7, 20},
    };
    for (const auto &c : cases) {
        LibsFExit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        writeBytes(File(QStringLiteral("Libraries.dat")), Entries(c.entries));
        ListEditorWindow *editor = LibsF();
        editor->show();
        editor->ListNames->setCurrentRow(c.row);
        editor->ListNames->verticalScrollBar()->setValue(c.scrolled);
        editor->rename1_Click();
        EXPECT_NEAR(TopTw(editor->Text1), c.topPx * ListPx, ListPx) << c.entries << " " << c.scrolled;
        EXPECT_EQ(WidthTw(editor->Text1), WidthTw(editor->ListNames) - c.widthLessPx * ListPx) << c.entries;
        EXPECT_EQ(editor->Text1->text(), QStringLiteral("Library %1").arg(c.row + 1));
        // Ending a rename with empty text clears the name but keeps the address.
        editor->Text1->setText(QString());
        editor->Text1_End();
        EXPECT_FALSE(editor->Text1->isVisible());
        EXPECT_EQ(editor->LinkNames[c.row], QString());
        EXPECT_EQ(editor->LinkUrls[c.row], QStringLiteral("http://127.0.0.1/lib%1").arg(c.row + 1));
    }
}

TEST_F(ListEditorTest, ADropLandsOnTheNearestRowHalvesToEvenAndWithinTheList)
{
    // The drop row is (y - 3.7) / 15 rounded half to even and kept within the list. For example,
    // 37 / 15 = 2.47 gives row 2, and 38 / 15 = 2.53 gives row 3. A value of 0.5 rounds to row 0
    // and 1.5 rounds to row 2, a y of 900 lands at the end, and -40 lands at row 0.
    const struct
    {
        int from;
        double yPx;
        int scrolled;
        const char *order;
    } cases[] = {
        {0, 3.7 + 15 * 2 + 7, 0, "23145"}, // upper half of row 2
        {0, 3.7 + 15 * 2 + 8, 0, "23415"}, // lower half lands one further down
        {0, 3.7 + 15 * 0.5, 0, "12345"}, // exactly half a row rounds to the even row 0
        {0, 3.7 + 15 * 1.5, 0, "23145"}, // one and a half rounds to 2
        {1, 900, 0, "13452"}, // below the last row: the end
        {3, -40, 0, "41235"}, // above the list: row 0
    };
    for (const auto &c : cases) {
        LibsFExit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        writeBytes(File(QStringLiteral("Libraries.dat")), Entries(5));
        ListEditorWindow *editor = LibsF();
        Drag(editor, c.from, c.yPx);
        QString order;
        for (const QString &name : editor->LinkNames)
            order += name.right(1);
        EXPECT_EQ(order, QString::fromLatin1(c.order)) << c.from << " " << c.yPx;
        // Each address must follow its name, so a move carries the whole entry.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(editor->LinkUrls[i], QStringLiteral("http://127.0.0.1/lib") + order[i]);
        // Dropping row 0 onto row 0 moves nothing, so the selection is checked only after a real
        // move.
        if (order != QLatin1String("12345")) {
            EXPECT_TRUE(editor->ListNames->selectedItems().isEmpty());
            EXPECT_EQ(editor->ListNames->currentRow(), -1);
        }
    }
}

// After a move no row is selected, and none is current: rename and remove wait for the user to select a row.
TEST_F(ListEditorTest, AfterADragRenameAndRemoveActOnNothingUntilARowIsSelectedAgain)
{
    writeBytes(File(QStringLiteral("Libraries.dat")), Entries(5));
    ListEditorWindow *editor = LibsF();
    editor->show();
    ClickRow(editor, 0);
    ASSERT_TRUE(editor->ListNames->item(0)->isSelected());
    // A real press on row 0, a move to row 2's centre and a release move entry 1 to row 2.
    Mouse(editor, QEvent::MouseButtonPress, 7);
    Mouse(editor, QEvent::MouseMove, 2 * 15 + 7);
    Mouse(editor, QEvent::MouseButtonRelease, 2 * 15 + 7);
    ASSERT_EQ(editor->LinkNames,
              QStringList({"Library 2", "Library 3", "Library 1", "Library 4", "Library 5"}));
    EXPECT_TRUE(editor->ListNames->selectedItems().isEmpty());
    EXPECT_EQ(editor->ListNames->currentRow(), -1);

    // With no current row, rename shows no box and remove keeps all 5 rows.
    editor->rename1->click();
    EXPECT_FALSE(editor->Text1->isVisible());
    editor->remove1->click();
    EXPECT_EQ(editor->ListNames->count(), 5);

    ClickRow(editor, 3);
    editor->rename1->click();
    ASSERT_TRUE(editor->Text1->isVisible());
    EXPECT_EQ(editor->Text1->text(), QStringLiteral("Library 4"));
    // After a fresh click on row 3, the rename box sits at 3 * 15 + 3.7 pixels.
    EXPECT_NEAR(TopTw(editor->Text1), (3 * 15 + 3.7) * ListPx, ListPx);
    editor->Text1->setText(QStringLiteral("Fourth"));
    // Return ends the rename and stores the new name in LinkNames.
    QTest::keyClick(editor->Text1, Qt::Key_Return);
    EXPECT_EQ(editor->LinkNames[3], QStringLiteral("Fourth"));
}

TEST_F(ListEditorTest, APressAndReleaseWithoutAMoveMovesNothingAndKeepsTheSelection)
{
    writeBytes(File(QStringLiteral("Libraries.dat")), Entries(3));
    ListEditorWindow *editor = LibsF();
    editor->ListNames->setCurrentRow(2);
    // A press and release with no move between them leave the order and the selection unchanged.
    editor->ListNames_MouseDown();
    editor->ListNames_MouseUp();
    EXPECT_EQ(editor->LinkNames.last(), QStringLiteral("Library 3"));
    EXPECT_TRUE(editor->ListNames->item(2)->isSelected());
}

TEST_F(ListEditorTest, OpeningALibraryRemembersItsRowAndTheNextOpeningSelectsIt)
{
    // The fourth entry has a name and an empty address, and the editor stays on top with no row
    // selected at first.
    writeBytes(File(QStringLiteral("Libraries.dat")), Entries(3) + "No address\r\n\r\n");
    Start();
    ListEditorWindow *editor = LibsF();
    EXPECT_TRUE(editor->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(editor->ListNames->selectedItems().isEmpty());
    editor->ListNames->setCurrentRow(3);
    // Opening the entry without an address deselects its row and navigates nowhere, so rename then
    // has no row to act on.
    editor->ListNames_DblClick();
    EXPECT_FALSE(editor->ListNames->item(3)->isSelected());
    editor->rename1_Click(); // the unselected row is not renamed
    EXPECT_FALSE(editor->Text1->isVisibleTo(editor));
    editor->ListNames->setCurrentRow(1);
    // Opening row 1 navigates the library pane and records the row in LastLibraryRow. The next
    // editor selects that row and shows its address as the tooltip.
    editor->ListNames_DblClick();
    EXPECT_EQ(Library()->navigations.last(), QStringLiteral("http://127.0.0.1/lib2"));
    EXPECT_EQ(LastLibraryRow, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LibsF()->ListNames->currentRow(), 1);
    EXPECT_EQ(LibsF()->ListNames->toolTip(), QStringLiteral("http://127.0.0.1/lib2"));
}

TEST_F(ListEditorTest, ChoosingAnEngineShowsTheSearchPaneAndRecordsItsPage)
{
    writeBytes(File(QStringLiteral("Search.dat")), "Engine\r\nhttp://127.0.0.1/engine\r\n");
    Start();
    SearchF()->ListNames->setCurrentRow(0);
    // Choosing an engine shows the search pane, navigates it to the engine's address, sets
    // SearchUserNavigation and leaves "Show search window" unpressed.
    SearchF()->ListNames_DblClick();
    EXPECT_TRUE(window->WebSearch->isVisibleTo(window));
    EXPECT_EQ(Search()->navigations, QStringList {QStringLiteral("http://127.0.0.1/engine")});
    EXPECT_TRUE(SearchUserNavigation);
    EXPECT_FALSE(window->ToolbarButton(QStringLiteral("Show search window"))->isChecked());
}

// Whichever way the library list closes, its help viewer closes with it; the search list leaves its own open.
TEST_F(ListEditorTest, TheLibraryListClosesItsHelpViewerWithIt)
{
    writeBytes(File(QStringLiteral("Libraries.dat")), Entries(2));
    // Help pages for both lists are written under help in the program folder.
    ASSERT_TRUE(QDir().mkpath(File(QStringLiteral("help"))));
    for (const char *page : {"help/ShelfroveLibrariesHelpEng.htm", "help/ShelfroveSearchHelpEng.htm"})
        writeBytes(File(QString::fromLatin1(page)), "<HTML><BODY><H1>Help</H1></BODY></HTML>");
    Start();
    const struct
    {
        const char *how;
        std::function<ListEditorWindow *()> window;
        std::function<void(ListEditorWindow *)> close;
        bool helpCloses;
    } closings[] = {
        {"close box", LibsF, [](ListEditorWindow *editor) { editor->close(); }, true},
        {"done", LibsF, [](ListEditorWindow *editor) { editor->done1_Click(); }, true},
        {"opening an entry", LibsF,
         [](ListEditorWindow *editor) {
             editor->ListNames->setCurrentRow(0);
             editor->ListNames_DblClick();
         },
         true},
        {"the browser's exit", LibsF, [](ListEditorWindow *) { LibsFExit(); }, true},
        {"search list", SearchF, [](ListEditorWindow *editor) { editor->close(); }, false},
    };
    // Each way of closing opens the help viewer first. The library list's closings must close the
    // viewer with the editor, while the search list's close leaves it open.
    for (const auto &closing : closings) {
        SCOPED_TRACE(closing.how);
        ListEditorWindow *editor = closing.window();
        editor->HelpB_Click();
        ASSERT_NE(HelpForm(), nullptr);
        closing.close(editor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(HelpForm() == nullptr, closing.helpCloses);
    }
    // The last case leaves the viewer open, so it is closed here.
    if (HelpForm())
        HelpForm()->close();
}

} // namespace
