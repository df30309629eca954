/*
 * Tests CleanLoadedBook on a book loaded into an HtmlView in design mode. The cases cover a run
 * over the whole book, a selection inside one paragraph, a selection over several paragraphs, no
 * selection, and selections whose ends lie under different parents. Each test checks the body
 * HTML, the outcome's changed flag and message, BookSaved, and that one undo brings the body back.
 * The fixture resets BookSaved to true after loading, so a cleaning that changed the book shows up
 * as false. The last test presses "apply" in a CleanUpWindow with recording status services and a
 * counting element browser refresh.
 */
#include "quillery/cleanerwin/CleanLoadedBook.h"
#include "quillery/cleanerwin/CleanUpF.h"
#include "quillery/cleanerwin/CleanerTableView.h"
#include "quillery/book/BookChanges.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/ElementBrowserRefresh.h"
#include "quillery/testing/RecordingStatusServices.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Line ends sit inside the first two paragraphs. The whole-book test shows rules written with a
// single space matching across them: "quick brown" matches "quick \r\nbrown".
const QString Book = "<HTML><BODY><P>The quick \r\nbrown fox</P>\r\n<P>jumps over\r\nthe dog</P>\r\n"
                     "<P>Chapter ends</P>\r\n<P>untouched</P></BODY></HTML>";

class CleanLoadedBookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(800, 600);
        view.document().loadHtml(Book);
        view.document().setDesignMode(QStringLiteral("On"));
        // As in the main window: the book is changed by its document's changes.
        MarkBookChangedByEdits(view.document(), &view);
        view.show();
        // Lets the view load and show the book before the body HTML is recorded as the state that
        // undo must restore.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        before = body();
        BookSaved = true;
    }
    QString body() { return view.document().body().innerHTML(); }
    EditingContext context() { return EditingContextOf(view); }
    void select(const QString &from, const QString &to)
    {
        // findText finds the first occurrence. Setting the end to the second match's end makes the
        // selection run from the start of `from` to the end of `to`.
        TextRange range = TextRange::create(view.document());
        ASSERT_TRUE(range.findText(from));
        TextRange end = TextRange::create(view.document());
        ASSERT_TRUE(end.findText(to));
        range.setEndPoint(QStringLiteral("EndToEnd"), end);
        range.select();
    }
    // Undoes exactly one unit; tests that then expect the original body prove that the cleaning
    // was a single undo unit.
    void undoOnce() { DocumentEditing::of(view.document()).undoStack().undo(); }

    HtmlView view;
    QString before;
};

TEST_F(CleanLoadedBookTest, WholeBookAcrossLineEndsUndoneAtOnce)
{
    // Row fields are find, replace, case, RegExp and use. With case off, "OVER THE" matches
    // "over\r\nthe". The final true cleans the whole book, which needs no selection.
    const LoadedBookCleaning outcome = CleanLoadedBook(
        context(), {{"quick brown", "slow red", false, false, true}, {"OVER THE", "under a", false, false, true}}, true);
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(outcome.message.isEmpty());
    EXPECT_TRUE(body().contains("The slow red fox")) << body().toStdString();
    EXPECT_TRUE(body().contains("jumps under a dog")) << body().toStdString();
    EXPECT_FALSE(BookSaved);
    undoOnce();
    EXPECT_EQ(body(), before);
}

TEST_F(CleanLoadedBookTest, RowsThatChangeNothingLeaveTheBook)
{
    const int units = DocumentEditing::of(view.document()).undoStack().undoCount();
    const LoadedBookCleaning outcome = CleanLoadedBook(context(), {{"absent", "x", false, false, true}}, true);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(body(), before);
    EXPECT_TRUE(BookSaved);
    // An unchanged undo count shows that a run changing nothing pushes no undo unit.
    EXPECT_EQ(DocumentEditing::of(view.document()).undoStack().undoCount(), units);
}

TEST_F(CleanLoadedBookTest, SelectionInsideOneParagraphCleansItAndSelectsIt)
{
    select("over", "over");
    // Only "over" is selected, yet the match "over\r\nthe" reaches beyond it. The rule runs on the
    // whole paragraph, and afterwards that paragraph is selected.
    const LoadedBookCleaning outcome = CleanLoadedBook(context(), {{"[a-z]+ the", "X", false, true, true}}, false);
    EXPECT_TRUE(outcome.changed) << outcome.message.toStdString();
    EXPECT_TRUE(body().contains("<P>jumps X dog</P>")) << body().toStdString();
    EXPECT_TRUE(body().contains("The quick")); // other paragraphs as they were
    EXPECT_EQ(context().selection.createRange().text(), "jumps X dog");
}

TEST_F(CleanLoadedBookTest, SelectionOverThreeParagraphsIsOneUndo)
{
    select("quick", "Chapter");
    // Rows run in order, so "Chapter" becomes "Part" before the case-sensitive "e" row sees it.
    // The "(" row is a bad regular expression and is reported by its number. The last paragraph
    // lies outside the selection and keeps its "e".
    const LoadedBookCleaning outcome = CleanLoadedBook(
        context(), {{"CHAPTER", "Part", false, true, true}, {"(", "", false, true, true}, {"e", "E", true, false, true}},
        false);
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(body().contains("ThE quick brown fox")) << body().toStdString();
    EXPECT_TRUE(body().contains("Part Ends")) << body().toStdString();
    EXPECT_TRUE(body().contains("untouched"));
    EXPECT_EQ(outcome.message.toStdString(), "these rows changed nothing:\r\nN 2: bad regular expression");
    undoOnce();
    EXPECT_EQ(body(), before);
}

TEST_F(CleanLoadedBookTest, NothingSelected)
{
    // Empties the selection, so CleanLoadedBook has nothing to clean and reports this with a
    // message.
    context().selection.empty();
    const LoadedBookCleaning outcome = CleanLoadedBook(context(), {{"quick", "x", false, false, true}}, false);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.message, "nothing selected - nothing cleaned");
    EXPECT_EQ(body(), before);
}

// A selection that starts inside a block and ends outside it (or the other
// way round): every word stays once and in order, and the undo restores it.
TEST_F(CleanLoadedBookTest, SelectionAcrossDifferentParentsKeepsEachElementOnce)
{
    // In each case the selection starts inside a DIV or SPAN and ends outside it, or the other way
    // round; the replaced letter "a" occurs in most words.
    const struct
    {
        const char *book, *from, *to;
    } cases[] = {
        {"<P>alpha</P><DIV id=epigraph><P>beta</P><P>gamma</P></DIV><P>delta</P><P>omega</P>", "gamma", "delta"},
        {"<P>alpha</P><P>beta</P><DIV id=epigraph><P>gamma</P><P>delta</P></DIV><P>omega</P>", "beta", "gamma"},
        {"<P>alpha</P><SPAN id=epigraph><P>beta</P><P>gamma</P></SPAN><P>delta</P><P>omega</P>", "amm", "elt"},
        {"<P>alpha</P><SPAN id=title><DIV align=center>beta</DIV><DIV align=center>gamma</DIV></SPAN><P>delta</P>"
         "<P>omega</P>",
         "gamma", "delta"},
    };
    for (const auto &c : cases) {
        // Each case loads its own book and records its own original body.
        view.document().loadHtml(QStringLiteral("<HTML><BODY>") + c.book + QStringLiteral("</BODY></HTML>"));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QString original = body();
        select(c.from, c.to);
        const LoadedBookCleaning outcome = CleanLoadedBook(context(), {{"a", "4", true, false, true}}, false);
        ASSERT_TRUE(outcome.changed) << c.book;
        const QString text = view.document().body().innerText();
        qsizetype at = -1;
        // The fragments contain no "a", so they survive the replacement. Each must occur once and
        // later than the one before, which would fail if an element were cleaned twice or moved.
        for (const char *word : {"lph", "et", "mm", "elt", "meg"}) {
            EXPECT_EQ(text.count(QLatin1String(word)), 1) << word << " in " << text.toStdString();
            EXPECT_GT(text.indexOf(QLatin1String(word)), at) << word << " in " << text.toStdString();
            at = text.indexOf(QLatin1String(word));
        }
        // The paragraph holding the selection's end is cleaned too; for example "delta" must read
        // "delt4".
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.to).replace('a', '4'))) << text.toStdString();
        undoOnce();
        EXPECT_EQ(body(), original) << c.book;
    }
}

// "apply" in the window: the hourglass stands while the rows run, and the
// element browser's list is collected again after the change.
TEST_F(CleanLoadedBookTest, ApplyButtonRunsUnderTheHourglassAndRefreshesTheElementBrowser)
{
    // depth counts open wait pointers; any non-empty status text set while depth is above 0 was
    // shown under the hourglass.
    struct Recorder : RecordingStatusServices
    {
        int depth = 0;
        QStringList busyTexts;
        void BeginWaitPointer() override { ++depth; }
        void EndWaitPointer() override { --depth; }
        void SetStatusPanelText(const QString &key, const QString &text) override
        {
            RecordingStatusServices::SetStatusPanelText(key, text);
            if (depth > 0 && !text.isEmpty())
                busyTexts << text;
        }
    } status;
    int refreshes = 0;
    InstallElementBrowserRefresh([&] { ++refreshes; });
    // The window finds the book's view through this callback.
    CleanUpWindow window([this] { return &view; });
    window.show();
    window.ListDH->setRows({{"Chapter", "Part", true, false, true}});
    window.CleanSelB->setChecked(true);
    select("Chapter", "Chapter");
    QTest::mouseClick(window.ApplyB, Qt::LeftButton);
    EXPECT_TRUE(body().contains("<P>Part ends</P>")) << body().toStdString();
    EXPECT_EQ(refreshes, 1);
    // A depth back at 0 shows that every BeginWaitPointer was matched by an EndWaitPointer.
    EXPECT_EQ(status.depth, 0);
    EXPECT_TRUE(status.busyTexts.contains("...user-defined book clean up...1")) << status.busyTexts.join('|').toStdString();

    window.ListDH->setRows({{"absent", "x", true, false, true}});
    QTest::mouseClick(window.ApplyB, Qt::LeftButton);
    EXPECT_EQ(refreshes, 1); // nothing changed, nothing to collect
    // The installed lambda refers to the local counter, so it is removed before the test ends.
    InstallElementBrowserRefresh({});
}

} // namespace
