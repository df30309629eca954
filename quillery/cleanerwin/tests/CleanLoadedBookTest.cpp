#include "quillery/cleanerwin/CleanLoadedBook.h"

#include "quillery/core/MainDefinition.h"
#include "quillery/editor/EditingContext.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "platform/webview/HtmlView.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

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
        view.show();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        before = body();
        BookSaved = true;
    }
    QString body() { return view.document().body().innerHTML(); }
    EditingContext context() { return EditingContextOf(view); }
    void select(const QString &from, const QString &to)
    {
        TextRange range = TextRange::create(view.document());
        ASSERT_TRUE(range.findText(from));
        TextRange end = TextRange::create(view.document());
        ASSERT_TRUE(end.findText(to));
        range.setEndPoint(QStringLiteral("EndToEnd"), end);
        range.select();
    }
    void undoOnce() { DocumentEditing::of(view.document()).undoStack().undo(); }

    HtmlView view;
    QString before;
};

TEST_F(CleanLoadedBookTest, WholeBookAcrossLineEndsUndoneAtOnce)
{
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
    EXPECT_EQ(DocumentEditing::of(view.document()).undoStack().undoCount(), units);
}

TEST_F(CleanLoadedBookTest, SelectionInsideOneParagraphCleansItAndSelectsIt)
{
    select("over", "over");
    const LoadedBookCleaning outcome = CleanLoadedBook(context(), {{"[a-z]+ the", "X", false, true, true}}, false);
    EXPECT_TRUE(outcome.changed) << outcome.message.toStdString();
    EXPECT_TRUE(body().contains("<P>jumps X dog</P>")) << body().toStdString();
    EXPECT_TRUE(body().contains("The quick")); // other paragraphs as they were
    EXPECT_EQ(context().selection.createRange().text(), "jumps X dog");
}

TEST_F(CleanLoadedBookTest, SelectionOverThreeParagraphsIsOneUndo)
{
    select("quick", "Chapter");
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
    context().selection.empty();
    const LoadedBookCleaning outcome = CleanLoadedBook(context(), {{"quick", "x", false, false, true}}, false);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.message, "nothing selected - nothing cleaned");
    EXPECT_EQ(body(), before);
}

} // namespace
