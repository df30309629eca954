/*
 * Tests of CleanUpBookFragment, which runs cleaner rows over the part of the book view that a
 * scope names, from the caret or selection that the fixture helpers set.
 */
#include "quillery/core/OpenBook.h"
#include "verexa/tools/CleanUpRun.h"

#include "verexa/core/CleanUpFile.h"
#include "verexa/editor/EditingCommands.h"

#include "SourceViewFixture.h"

#include <QString>
#include <QStringList>

using namespace verexa;

namespace {

using CleanUpRunTest = SourceViewFixture;

// A plain, enabled row that turns "p>" into "v>": both tags of a paragraph change, so a changed
// line starts with "<v>".
const CleanerRow pToV{QStringLiteral("p>"), QStringLiteral("v>"), false, false, true};

} // namespace

TEST_F(CleanUpRunTest, EachScopeRewritesItsWholeLinesAsOneUndoStep)
{
    const QString before = Body();
    struct Case
    {
        const QString scope;
        const char *caretIn;
        QStringList changed; // the lines that show "<v>" afterwards
    };
    // With the caret in "link</a>", the middle of the three lines checked, the from-cursor scopes
    // take that line plus the lines below or above. With the caret in "beta", the
    // selected-fragment scope takes only the Alpha line.
    const QList<Case> cases{
        {WholeBookScope, "link</a>", {QStringLiteral("Alpha"), QStringLiteral("link</a>"), QStringLiteral("Delta")}},
        {SelectedFragmentScope, "beta", {QStringLiteral("Alpha")}},
        {FromCursorDownScope, "link</a>", {QStringLiteral("link</a>"), QStringLiteral("Delta")}},
        {FromCursorUpScope, "link</a>", {QStringLiteral("Alpha"), QStringLiteral("link</a>")}},
    };
    for (const Case &c : cases) {
        Select(CaretIn(QString::fromLatin1(c.caretIn)));
        const CleanUpRunResult result = CleanUpBookFragment({pToV}, c.scope);
        EXPECT_TRUE(result.done) << c.scope.toStdString();
        EXPECT_EQ(result.statusText, QStringLiteral("user-defined replacements done"));
        for (const QString &word : {QStringLiteral("Alpha"), QStringLiteral("link</a>"), QStringLiteral("Delta")}) {
            const bool isChanged = Lines().filter(word).value(0).startsWith(QLatin1String("<v>"));
            EXPECT_EQ(isChanged, c.changed.contains(word)) << c.scope.toStdString() << " " << word.toStdString();
        }
        EXPECT_TRUE(LineMarkup(QStringLiteral("Delta")).contains(QLatin1String("<SPAN class=t>")))
            << "the new lines are coloured again";
        EXPECT_EQ(UndoStepCount, 2);
        EXPECT_FALSE(BookSaved);
        // Undo restores the body exactly, which shows the run was one undo step. BookSaved is set
        // back so that each case starts from the same state.
        UndoEdits();
        EXPECT_EQ(Body(), before) << c.scope.toStdString();
        BookSaved = true;
    }
}

TEST_F(CleanUpRunTest, ABadPatternLeavesTheViewAndSaysWhichRow)
{
    const QString before = Body();
    Select(CaretIn(QStringLiteral("beta")));
    // Row 2's pattern "(a" has an unclosed group; row 1 is valid, yet nothing is written and the
    // book stays saved.
    const CleanUpRunResult result =
        CleanUpBookFragment({pToV, {QStringLiteral("(a"), QString(), false, true, true}}, WholeBookScope);
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.statusText.startsWith(QLatin1String("user-defined replacements failed: row 2")))
        << result.statusText.toStdString();
    EXPECT_EQ(Body(), before);
    EXPECT_TRUE(BookSaved);
}
