// The section tree of the section editor, and its marks in a live document.
#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/UndoStack.h"
#include "quillery/fb2/Fb2FileMaker.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/fb2/Fb2SectionTree.h"

#include <gtest/gtest.h>

namespace {

// The literal spans the section editor writes into the document; the tests count and look for them
// as written.
const char *const start = "<SPAN id=FbSection></SPAN>";
const char *const end = "<SPAN id=FbSectionEnd></SPAN>";

// The mark written times times over, the form the tree uses for several ends after one title.
QString repeated(const char *mark, int times)
{
    return QString::fromLatin1(mark).repeated(times);
}

// For each title the tree gives a start mark and the ends written after that title's text. In {1,
// 2, 2, 1}, title 2 nests in title 1 with no end before it. One end follows title 2's text, two
// follow title 3's (closing levels 2 and 1), and one follows title 4's. A jump from 1 to 3 nests
// one level only, so two ends close it.
TEST(Fb2SectionTree, ChecksTheTreeAndClosesItsLevels)
{
    struct Case {
        QList<int> levels;
        QList<int> endsAfter; // end marks after each title
    };
    const Case cases[] = {
        {{1, 2, 2, 1}, {0, 1, 2, 1}},
        {{1, 3}, {0, 2}},
        {{1}, {1}},
        {{}, {}},
        {{3, 1}, {1, 1}}, // the first title counts as level 1
    };
    // Each case must pass the check, with no ends beyond the title count. An empty list is ok with
    // no entries.
    for (const Case &c : cases) {
        const Fb2SectionTree tree = CheckSectionTree(c.levels);
        EXPECT_TRUE(tree.ok);
        ASSERT_EQ(tree.ends.size(), c.endsAfter.size());
        for (qsizetype i = 0; i < c.endsAfter.size(); ++i) {
            EXPECT_EQ(tree.starts[i], QString::fromLatin1(start));
            EXPECT_EQ(tree.ends[i], repeated(end, c.endsAfter[i])) << i;
        }
    }
}

// count chapters, each a title span holding centered "T<n>" followed by a justified paragraph
// "p<n>".
QString titles(int count)
{
    QString body;
    for (int i = 1; i <= count; ++i)
        body += QStringLiteral("<SPAN id=title><DIV align=center>T%1</DIV></SPAN><DIV align=justify>p%1</DIV>").arg(i);
    return QStringLiteral("<HTML><BODY>") + body + QStringLiteral("</BODY></HTML>");
}

TEST(Fb2SectionTree, ApplyWritesTheMarksBeforeTheTitles)
{
    HtmlDocument document;
    document.loadHtml(titles(4));
    // A level-2 title is listed with three leading spaces; level-1 titles have none.
    EXPECT_EQ(SectionTitleList(document, {1, 2, 2, 1}),
              (QStringList{QStringLiteral("T1"), QStringLiteral("   T2"), QStringLiteral("   T3"), QStringLiteral("T4")}));
    // Returns the number of titles it marked.
    EXPECT_EQ(ApplySectionTree(document, {1, 2, 2, 1}), 4);
    const QString html = document.documentHTML();
    EXPECT_EQ(html.count(QLatin1String(start)), 4);
    // An end mark follows a section's last paragraph, ahead of the next start. After p3, two ends
    // close T3 and T1's level.
    EXPECT_TRUE(html.contains(QStringLiteral("p2</DIV>") + end + start)) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("p3</DIV>") + end + end + start)) << html.toStdString();
    // The tree counts four ends, but the document holds three: the end after the last title's text
    // is not written.
    EXPECT_EQ(html.count(QLatin1String(end)), 3);

    // The export nests the sections as the tree says (a section holding
    // sections keeps its own text in a section of its own).
    Fb2Run run;
    Fb2FileRequest request;
    request.bookHtml = html;
    // Line ends removed and empty lines dropped, so the made text compares as a single run.
    request.removeLineEnds = true;
    QString made = Fb2MakeFileText(request, run);
    made.remove(QLatin1String("<empty-line/>"));
    EXPECT_TRUE(made.contains(QLatin1String("<body><section><title><p>T1</p></title><section><p>p1</p></section>"
                                            "<section><title><p>T2</p></title><p>p2</p></section>"
                                            "<section><title><p>T3</p></title><p>p3</p></section></section>"
                                            "<section><title><p>T4</p></title><p>p4</p></section></body>")))
        << made.toStdString();

    // Applying again replaces the old marks.
    EXPECT_EQ(ApplySectionTree(document, {1, 1, 1, 1}), 4);
    EXPECT_EQ(document.documentHTML().count(QLatin1String(start)), 4);
    EXPECT_EQ(document.documentHTML().count(QLatin1String(end)), 3);
    // True when marks were removed; false once none are left.
    EXPECT_TRUE(RemoveSectionMarks(document));
    EXPECT_FALSE(document.documentHTML().contains(QLatin1String("FbSection")));
    EXPECT_FALSE(RemoveSectionMarks(document));
}

// Thirty titles make each apply a large batch of insertions.
TEST(Fb2SectionTree, OneUndoTakesBackAWholeApply)
{
    HtmlDocument document;
    document.loadHtml(titles(30));
    UndoStack &undo = DocumentEditing::of(document).undoStack();
    ASSERT_EQ(ApplySectionTree(document, QList<int>(30, 1)), 30);
    const QString firstApply = document.documentHTML();
    // A second apply replaces the first one's marks; its undo brings them back, and one more undo the bare book.
    QList<int> nested(30, 2);
    // Titles 1 and 16 stay at level 1, with the rest nested below them.
    nested[0] = nested[15] = 1;
    ASSERT_EQ(ApplySectionTree(document, nested), 30);
    // Two applies give two undo entries: each apply, with all its marks, is one step.
    EXPECT_EQ(undo.undoCount(), 2);
    ASSERT_TRUE(EditCommands::undo(document));
    EXPECT_EQ(document.documentHTML(), firstApply);
    ASSERT_TRUE(EditCommands::undo(document));
    EXPECT_FALSE(document.documentHTML().contains(QLatin1String("FbSection")));
}

// A single level-1 title still gets its start mark.
TEST(Fb2SectionTree, AOneTitleBookGetsItsSection)
{
    HtmlDocument document;
    document.loadHtml(titles(1));
    EXPECT_EQ(ApplySectionTree(document, {1}), 1);
    EXPECT_EQ(document.documentHTML().count(QLatin1String(start)), 1);
}

} // namespace
