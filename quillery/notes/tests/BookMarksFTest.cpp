#include "quillery/notes/BookMarksF.h"

#include "NotesBook.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/notes/LinkFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QTest>

namespace {
class BookMarksFTest : public NotesBook
{
protected:
    void SetUp() override
    {
        NotesBook::SetUp();
        BookSaved = true;
    }
    void TearDown() override
    {
        delete OpenBookMarksF();
        NotesBook::TearDown();
    }
    BookMarksWindow &Open(const QString &choice)
    {
        NotesShownOnLoad = choice;
        BookMarksWindow *window = BookMarksF({[this] { return &view; }, {}}, nullptr);
        window->show();
        Settle();
        return *window;
    }
    static bool Red(const QGroupBox *frame) { return frame->styleSheet().contains(QLatin1String("ff0000")); }
    static void Choose(BookMarksWindow &w, const QString &choice)
    {
        w.ShowOnLoadL->setCurrentText(choice);
        w.ShowOnLoadL_Click();
    }

    ScopedChange<QString> keptChoice{NotesShownOnLoad, NotesShownOnLoad};
    ScopedChange<double> pageHeight{VScrollPageSize, 600};
};
} // namespace

TEST_F(BookMarksFTest, EachShowChoiceFillsTheLists)
{
    BookMarksWindow &w = Open(QStringLiteral("all notes"));
    EXPECT_EQ(w.windowTitle(), " Notes and Links");
    const struct
    {
        const char *choice;
        int notes, links;
        const char *notesCaption, *linksCaption;
        bool notesRed, linksRed;
        const char *name, *href, *kind;
    } cases[] = {
        // The first note (n1) is chosen, so the links list holds its two links.
        {"all notes", 5, 2, "all notes", "links of chosen note", false, false, "n1", "", "note"},
        {"all links", 1, 6, "notes of chosen link", "all links", false, false, "", "n1", "link"},
        // Nothing is chosen: the boxes keep the last anchor shown.
        {"bad notes", 2, 0, "bad notes", "links of chosen note", true, false, "", "n1", "link"},
        {"empty notes", 3, 0, "empty notes", "links of chosen note", true, false, "dup", "", "note"},
        {"empty links", 0, 4, "notes of chosen link", "empty links", false, true, "", "Note1", "link"},
        {"nothing", 0, 0, "notes", "links", false, false, "", "", ""},
    };
    for (const auto &c : cases) {
        Choose(w, c.choice);
        EXPECT_EQ(w.BookmarksL->count(), c.notes) << c.choice;
        EXPECT_EQ(w.BookmarksPageL->count(), c.notes) << c.choice;
        EXPECT_EQ(w.LinksL->count(), c.links) << c.choice;
        EXPECT_EQ(w.TotBookmarksT->text(), QString::number(c.notes)) << c.choice;
        EXPECT_EQ(w.TotLinksT->text(), QString::number(c.links)) << c.choice;
        EXPECT_EQ(w.FrBmark->title(), c.notesCaption) << c.choice;
        EXPECT_EQ(w.FrLink->title(), c.linksCaption) << c.choice;
        EXPECT_EQ(Red(w.FrBmark), c.notesRed) << c.choice;
        EXPECT_EQ(Red(w.FrLink), c.linksRed) << c.choice;
        EXPECT_EQ(w.NameT->text(), c.name) << c.choice;
        EXPECT_EQ(w.HrefT->text(), c.href) << c.choice;
        EXPECT_EQ(w.AnchorTypeT->text(), c.kind) << c.choice;
    }
    // Typed text that is no choice rebuilds nothing, and closing keeps "all notes".
    Choose(w, QStringLiteral("all notes"));
    Choose(w, QStringLiteral("junk"));
    EXPECT_EQ(w.BookmarksL->count(), 5);
    EXPECT_EQ(w.TotBookmarksT->text(), "5");
    w.close();
    EXPECT_EQ(NotesShownOnLoad, "all notes");
}

// A contents' chapter bookmarks are named anchors like notes, but no notes: no
// notes list holds them, the first chapter's contents link has no note, and it
// is no empty link either.
class ChapterBookmarksTest : public BookMarksFTest
{
protected:
    const char *BookHtml() const override
    {
        return R"(<HTML><BODY>
<SPAN id=BCONTENTS><DIV><A id=lwl__1 href="#lwn__1">Chapter one</A></DIV></SPAN>
<DIV align=center><A id=lwb__1 name=lwn__1>Chapter one</A></DIV>
<DIV align=justify>Text<A href="#n1">1</A>.</DIV>
<DIV align=center><A id=lwb__2 name=lwn__2>Chapter two</A></DIV>
<SPAN id=NoteBlock><DIV align=justify><A name=n1>1</A> The note.</DIV></SPAN>
</BODY></HTML>)";
    }
};

TEST_F(ChapterBookmarksTest, ChapterBookmarksAreNoNotes)
{
    BookMarksWindow &w = Open(QStringLiteral("all notes"));
    const struct
    {
        const char *choice;
        int notes, links;
    } cases[] = {
        {"all notes", 1, 1}, // the note and its one link
        {"empty notes", 0, 0}, {"bad notes", 0, 0},
        {"all links", 0, 2}, // the contents link is chosen: no note of its own
        {"empty links", 0, 0},
    };
    for (const auto &c : cases) {
        Choose(w, c.choice);
        EXPECT_EQ(w.BookmarksL->count(), c.notes) << c.choice;
        EXPECT_EQ(w.LinksL->count(), c.links) << c.choice;
    }
    Choose(w, QStringLiteral("all notes"));
    ASSERT_EQ(w.BookmarksL->count(), 1);
    EXPECT_EQ(w.BookmarksL->item(0)->text(), "1");
}

TEST_F(BookMarksFTest, NothingKeepsTheDesignCaption)
{
    BookMarksWindow &w = Open(QStringLiteral("nothing"));
    EXPECT_EQ(w.windowTitle(), " Bookmarks and Links");
    EXPECT_EQ(w.BookmarksL->count() + w.LinksL->count(), 0);
}

TEST_F(BookMarksFTest, ClicksShowTheChosenAnchor)
{
    BookMarksWindow &w = Open(QStringLiteral("all notes"));
    Doc().getElementsByName("n1").item(0).setAttribute("href", "#dup");
    Choose(w, QStringLiteral("all notes"));
    EXPECT_EQ(w.AnchorTypeT->text(), "mixed");
    // Selecting two notes counts both; the links follow the entry with the focus.
    w.BookmarksL->setCurrentRow(2, QItemSelectionModel::Select);
    EXPECT_EQ(w.BmkSelT->text(), "2");
    EXPECT_EQ(w.NameT->text(), "dup");
    // A click on a link rebuilds the notes list unless it shows all notes.
    Choose(w, QStringLiteral("all links"));
    w.LinksL->setCurrentRow(2);
    EXPECT_EQ(w.NotesListMode, "notes of chosen link");
    EXPECT_EQ(w.BookmarksL->count(), 0); // "#Note1" names no note
    EXPECT_EQ(w.HrefT->text(), "Note1");
}

TEST_F(BookMarksFTest, MessagesOfRefusedCommands)
{
    BookMarksWindow &w = Open(QStringLiteral("all notes"));
    selectionOf(Doc()).empty();
    const auto noNoteRows = [&w] { Choose(w, QStringLiteral("nothing")); };
    const auto noneSelected = [&w] {
        Choose(w, QStringLiteral("empty links"));
        Choose(w, QStringLiteral("bad notes"));
        w.LinksL->addItem("kept"); // bad notes leave the links list empty: a row that is not selected
    };
    const auto noteChosen = [&w] { Choose(w, QStringLiteral("all notes")); };
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        void (BookMarksWindow::*action)();
        const char *startsWith;
    } cases[] = {
        {"add note, no selection", noteChosen, &BookMarksWindow::AddNote,
         "\"add note\" operation failed: no word selected in the main window."},
        {"add link, no chosen note", noNoteRows, &BookMarksWindow::AddNoteLink,
         "\"add note link\" operation failed: no note has been selected."},
        {"add link, no text", noteChosen, &BookMarksWindow::AddNoteLink,
         "\"add link\" operation failed: nothing selected in the main window."},
        {"remove notes, none selected", noneSelected, &BookMarksWindow::RemoveSelectedNotes,
         "\"remove note\" operation failed: no note has been selected."},
        {"remove notes, empty list", noNoteRows, &BookMarksWindow::RemoveSelectedNotes, ""},
        {"remove links, none selected", noneSelected, &BookMarksWindow::RemoveSelectedLinks,
         "\"remove link\" operation failed: no link has been selected."},
        {"remove all links, none selected", noneSelected, &BookMarksWindow::RemoveAllLinks,
         "\"remove links\" operation failed: no links have been selected."},
    };
    for (const auto &c : cases) {
        c.prepare();
        const QString message = MessageOf([&w, &c] { (w.*c.action)(); });
        if (*c.startsWith)
            EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.startsWith))) << c.name << ": " << message.toStdString();
        else
            EXPECT_TRUE(message.isEmpty()) << c.name << ": " << message.toStdString();
        EXPECT_EQ(Body(), bodyBefore) << c.name;
        EXPECT_TRUE(BookSaved) << c.name;
    }
    // "remove all" empties the boxes and totals, also when it refused.
    EXPECT_EQ(w.TotLinksT->text(), "");
    EXPECT_EQ(w.NameT->text(), "");
    ScopedChange<qint16> russian(RussianInterface, 1);
    noteChosen();
    EXPECT_TRUE(MessageOf([&w] { w.AddNote(); }).startsWith(QStringLiteral("Сноска не добавлена.")));
}

TEST_F(BookMarksFTest, AddRenameAndRemoveThroughTheWindow)
{
    BookMarksWindow &w = Open(QStringLiteral("all notes"));
    SelectText(QStringLiteral("plain"));
    w.AddBookmarkB->click();
    EXPECT_FALSE(BookSaved);
    ASSERT_EQ(w.BookmarksL->count(), 6);
    EXPECT_EQ(w.TotBookmarksT->text(), "6");
    // The new note is chosen: a link to it from other selected text.
    const QString name = w.NameT->text();
    EXPECT_TRUE(name.startsWith(QLatin1String("uBmk_")));
    EXPECT_EQ(w.BookmarksL->currentItem()->text(), "plain");
    SelectText(QStringLiteral("words"));
    w.AddLinkB->click();
    ASSERT_EQ(w.LinksL->count(), 1);
    EXPECT_EQ(w.TotLinksT->text(), "1");
    EXPECT_EQ(w.LinksL->item(0)->text(), "words");
    EXPECT_EQ(Doc().links().length(), 8);

    // Enter in the name box renames the chosen note and keeps it chosen.
    w.BookmarksL->setCurrentRow(1);
    w.NameT->setText(QStringLiteral(" fresh "));
    QTest::keyClick(w.NameT, Qt::Key_Return);
    EXPECT_EQ(w.BookmarksL->currentRow(), 1);
    EXPECT_EQ(w.NameT->text(), "fresh");
    EXPECT_EQ(Doc().getElementsByName("fresh").length(), 1);

    // Delete in the notes list removes the selected notes.
    w.BookmarksL->setCurrentRow(1);
    QTest::keyClick(w.BookmarksL, Qt::Key_Delete);
    EXPECT_EQ(w.BookmarksL->count(), 5);
    EXPECT_EQ(w.TotBookmarksT->text(), "5");
    EXPECT_EQ(Doc().getElementsByName("fresh").length(), 0);
    EXPECT_FALSE(Body().contains(QLatin1String("__$$$__")));
}

// A double click selects a word with the blank after it. A note, a link or a
// reader's bookmark made on it and removed again in this window gives the words
// back as they were, the blank between them included.
TEST_F(BookMarksFTest, RemovingANoteOrALinkKeepsTheBlankOfTheWord)
{
    BookMarksWindow &w = Open(QStringLiteral("all notes"));
    const auto doubleClick = [this](const QString &word) {
        // As a window system reports a double click: press, release, double click, release.
        const QPoint at = PointOn(word);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(view.viewport(), &event);
        }
        Settle();
    };
    const auto selected = [this] { return selectionOf(Doc()).createRange().text(); };

    doubleClick(QStringLiteral("plain"));
    ASSERT_EQ(selected(), "plain ");
    w.AddBookmarkB->click();
    ASSERT_TRUE(w.NameT->text().startsWith(QLatin1String("uBmk_")));
    w.RemoveBookmarkB->click();
    EXPECT_EQ(Body(), bodyBefore);
    EXPECT_TRUE(Body().contains(QLatin1String("plain words here"))) << Body().toStdString();

    // A link from the word to the first note, removed through the links list.
    w.BookmarksL->setCurrentRow(0);
    doubleClick(QStringLiteral("plain"));
    ASSERT_EQ(selected(), "plain ");
    w.AddLinkB->click();
    ASSERT_EQ(w.LinksL->count(), 3);
    const AnchorEntries &links = w.LinkAnchors();
    const auto made = std::find_if(links.begin(), links.end(), [](const AnchorEntry &entry) {
        return entry.element.innerText().startsWith("plain");
    });
    ASSERT_NE(made, links.end());
    w.LinksL->setCurrentRow(int(made - links.begin()));
    w.RemoveLinkB->click();
    EXPECT_EQ(Body(), bodyBefore);

    // The reader's bookmark is a note of its own name.
    doubleClick(QStringLiteral("plain"));
    ASSERT_TRUE(AddReaderBookmark(Context()));
    Choose(w, QStringLiteral("all notes"));
    const QList<QListWidgetItem *> rows = w.BookmarksL->findItems(QStringLiteral("plain"), Qt::MatchStartsWith);
    ASSERT_EQ(rows.size(), 1);
    w.BookmarksL->setCurrentItem(rows.front());
    w.RemoveBookmarkB->click();
    EXPECT_EQ(Body(), bodyBefore);
}

// The href box shows a link's target: a web address whole, else what follows
// the last "#". Enter changes only that part: an address is written as typed,
// never behind a "#", and a note link keeps its "#".
TEST_F(BookMarksFTest, EnterInTheHrefBoxChangesOnlyTheShownTarget)
{
    BookMarksWindow &w = Open(QStringLiteral("all links"));
    const struct
    {
        const char *name;
        QString before, shown, typed, after;
    } cases[] = {
        {"web address", "http://example.org/x", "http://example.org/x", "https://example.org/y",
         "https://example.org/y"},
        {"web address with a fragment", "https://example.org/y#part1", "part1", "part2", "https://example.org/y#part2"},
        {"note link", "#missing", "missing", "dup", "#dup"},
    };
    HtmlElement link = LinkWithText(QStringLiteral("web"));
    for (const auto &c : cases) {
        link.setAttribute(QStringLiteral("href"), c.before);
        Choose(w, QStringLiteral("all links"));
        const AnchorEntries &entries = w.LinkAnchors();
        const auto row = std::find_if(entries.begin(), entries.end(),
                                      [&link](const AnchorEntry &entry) { return entry.element == link; });
        ASSERT_NE(row, entries.end()) << c.name;
        w.LinksL->setCurrentRow(int(row - entries.begin()));
        ASSERT_EQ(w.HrefT->text(), c.shown) << c.name;
        BookSaved = true;
        w.HrefT->setText(c.typed);
        QTest::keyClick(w.HrefT, Qt::Key_Return);
        EXPECT_EQ(link.getAttribute(QStringLiteral("href"), 2), c.after) << c.name;
        EXPECT_FALSE(BookSaved) << c.name;
    }
}

TEST_F(BookMarksFTest, LayoutFollowsTheSize)
{
    BookMarksWindow &w = Open(QStringLiteral("nothing"));
    const QSize design = w.size();
    const double listWidth = WidthTw(w.BookmarksL), linksLeft = LeftTw(w.LinksL), helpLeft = LeftTw(w.Help);
    const double buttonsTop = TopTw(w.AddBookmarkB);
    w.resize(design.width() + TwipsToPixelsX(600), design.height() + TwipsToPixelsY(300));
    Settle();
    EXPECT_NEAR(WidthTw(w.BookmarksL) - listWidth, 300, 2 * TwipsPerPixelX);
    EXPECT_NEAR(LeftTw(w.LinksL) - linksLeft, 300, 2 * TwipsPerPixelX);
    EXPECT_NEAR(LeftTw(w.Help) - helpLeft, 600, 2 * TwipsPerPixelX);
    EXPECT_NEAR(TopTw(w.AddBookmarkB) - buttonsTop, 300, 2 * TwipsPerPixelY);
    w.resize(design / 2);
    Settle();
    EXPECT_EQ(w.size(), design);
    EXPECT_NEAR(WidthTw(w.BookmarksL), listWidth, 2 * TwipsPerPixelX);
}

TEST_F(BookMarksFTest, PageColumnsFollowTheirLists)
{
    QString html;
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral("<DIV><A name=m%1>note %1</A></DIV>").arg(i);
    Doc().body().setInnerHTML(html);
    Settle();
    BookMarksWindow &w = Open(QStringLiteral("all notes"));
    ASSERT_EQ(w.BookmarksPageL->count(), 60);
    EXPECT_EQ(w.BookmarksPageL->item(0)->text(), "1");
    w.BookmarksL->verticalScrollBar()->setValue(20);
    EXPECT_EQ(w.BookmarksPageL->verticalScrollBar()->value(), 20);
    EXPECT_EQ(w.BookmarksPageL->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}
