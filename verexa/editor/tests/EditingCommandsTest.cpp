/*
 * Runs editing commands on the small book's view and checks the body markup, the BookSaved flag,
 * UndoStepCount and the clipboard after each. Most tests capture the body first and end with
 * ExpectUndoRestores, so a command that needs several undo steps to reverse fails there. Places
 * are picked with the fixture's text searches, so cases read as points in the displayed source.
 */
#include "verexa/editor/EditingCommands.h"

#include "SourceViewFixture.h"

#include "platform/web/DomEvents.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"

#include <QString>

using namespace verexa;

namespace {

class EditingCommandsTest : public SourceViewFixture
{
protected:
    // One Undo takes the whole command back.
    void ExpectUndoRestores(const QString &before)
    {
        UndoEdits();
        EXPECT_EQ(Body(), before);
    }
};

// The Alpha paragraph's line as the painted view shows it, each tag in its own span.
const QString alphaLine = QStringLiteral("<SPAN class=t>&lt;p&gt;</SPAN>Alpha beta gamma<SPAN class=t>&lt;/p&gt;</SPAN>");

} // namespace

TEST_F(EditingCommandsTest, FieldsTakeThePlainTextOrGoInEmptyAwayFromTokens)
{
    const QString before = Body();
    Select(Over(QStringLiteral("<p>Alpha")));
    InsertFieldAtSelection(QStringLiteral("value"));
    const QString field = LineMarkup(QStringLiteral("beta"));
    // Over a selection the field gets the selection's plain text; the tag's coloured span does not
    // survive inside it.
    EXPECT_TRUE(field.contains(QLatin1String("<FONT class=ev>&lt;p&gt;Alpha</FONT>"))) << field.toStdString();
    EXPECT_FALSE(field.contains(QLatin1String("&lt;p&gt;</SPAN>"))) << "the selected tag loses its own colour";
    ExpectUndoRestores(before);

    // Offset 3 puts the caret just after <p>, beside a coloured token.
    Select(CaretIn(QStringLiteral("<p>Alpha"), 3));
    InsertFieldAtSelection(QStringLiteral("tag"));
    EXPECT_EQ(Body(), before) << "beside a coloured token nothing goes in";

    Select(CaretIn(QStringLiteral("Alpha"), 2));
    InsertFieldAtSelection(QStringLiteral("attribute"));
    // Inside a word an empty field holding one blank goes in.
    EXPECT_TRUE(LineMarkup(QStringLiteral("beta")).contains(QLatin1String("Al<FONT class=en> </FONT>pha")))
        << LineMarkup(QStringLiteral("beta")).toStdString();
    Select(selectionOf(Doc()).createRange());
    EXPECT_EQ(selectionOf(Doc()).createRange().parentElement().tagName(), QStringLiteral("FONT"))
        << "the caret stands in the new field";
    ExpectUndoRestores(before);
}

TEST_F(EditingCommandsTest, ASingleSpaceGoesInOnlyWhereNoBlankAdjoins)
{
    const QString before = Body();
    struct Case {
        const char *name;
        TextRange at;
        bool nonBreaking;
        QString line; // empty: nothing changes
    };
    // Blank before means the caret stands just after a blank, blank after just before one; neither
    // takes a plain space, but a non-breaking one goes in anyway.
    const Case cases[] = {
        {"blank before", CaretIn(QStringLiteral(" beta"), 1), false, {}},
        {"blank after", CaretIn(QStringLiteral(" beta")), false, {}},
        {"inside a word", CaretIn(QStringLiteral("Alpha"), 2), false, QStringLiteral("Al pha beta")},
        {"over a selection", Over(QStringLiteral("lph")), false, QStringLiteral("A a beta")},
        {"non-breaking beside a blank", CaretIn(QStringLiteral(" beta"), 1), true, QStringLiteral("Alpha \u007Fbeta")},
    };
    for (const Case &c : cases) {
        Select(c.at);
        InsertSingleSpace(c.nonBreaking);
        if (c.line.isEmpty()) {
            EXPECT_EQ(Body(), before) << c.name;
            EXPECT_TRUE(BookSaved) << c.name;
            continue;
        }
        EXPECT_TRUE(LineMarkup(QStringLiteral("gamma")).contains(c.line)) << c.name;
        EXPECT_FALSE(BookSaved) << c.name;
        // Widened one character back, the range's text is the character just before the caret.
        TextRange caret = selectionOf(Doc()).createRange();
        caret.moveStart(CharacterUnit, -1);
        EXPECT_TRUE(caret.text() == QLatin1String(" ") || caret.text() == QLatin1String("\u007F"))
            << c.name << ": typing goes on behind the space";
        ExpectUndoRestores(before);
        // Reset so the next unchanged case can check that nothing marked the book.
        BookSaved = true;
    }
}

TEST_F(EditingCommandsTest, CaseChangesKeepTheTextSelected)
{
    // Only a plain blank starts a word: after CR LF and after a no-break space the letters are
    // lowered, as def and jkl show, and double blanks stay.
    EXPECT_EQ(ProperCaseText(QStringLiteral("two  wORDS")), QStringLiteral("Two  Words"));
    EXPECT_EQ(ProperCaseText(QStringLiteral("aBC\r\nDEF ghi\u00A0jKL")), QStringLiteral("Abc\r\ndef Ghi\u00A0jkl"));

    const QString before = Body();
    Select(Over(QStringLiteral("Alpha beta")));
    ChangeSelectionCase(QStringLiteral("upper case"));
    EXPECT_EQ(Selected(), QStringLiteral("ALPHA BETA"));
    // The case change counts as one undo step.
    EXPECT_EQ(UndoStepCount, 1);
    ExpectUndoRestores(before);
}

TEST_F(EditingCommandsTest, InlineTagsWrapTheSelectionWithItsMarkup)
{
    const QString before = Body();
    Select(Over(QStringLiteral("beta")));
    WrapSelectionInFbTag(QStringLiteral("Bold"));
    EXPECT_TRUE(LineMarkup(QStringLiteral("gamma")).contains(QLatin1String(
        "Alpha <SPAN class=t>&lt;strong&gt;</SPAN>beta<SPAN class=t>&lt;/strong&gt;</SPAN> gamma")));
    EXPECT_FALSE(BookSaved);
    ExpectUndoRestores(before);
}

TEST_F(EditingCommandsTest, CopyPutsMarkupOnTheClipboardAndCutDeletesIt)
{
    LoadPage(QStringLiteral("<DIV id=FirstDiv>one two</DIV><PRE>four \r\nfive</PRE>"));
    const QString before = Body();
    // The selection runs from two on the first line into five in the PRE, across a line boundary
    // and a blank before CR LF.
    Select(Between(QStringLiteral("two"), 0, QStringLiteral("five"), 4));
    ASSERT_TRUE(Selected().contains(QLatin1String(" \r\n")));
    CopySelectionText();
    EXPECT_EQ(HTW().getClipboardData(QStringLiteral("Text")), QStringLiteral("two\r\nfour five"))
        << "a blank before CR LF folds them, a bare CR LF stays";
    // false copies the lines' markup, FirstDiv id included, leaving the body and BookSaved as they
    // were; true cuts.
    CopySelection(false);
    EXPECT_TRUE(HTW().getClipboardData(QStringLiteral("Text")).startsWith(QLatin1String("<DIV id=FirstDiv>two</DIV>")));
    EXPECT_EQ(Body(), before);
    EXPECT_TRUE(BookSaved);

    CopySelection(true);
    EXPECT_NE(Body(), before);
    EXPECT_FALSE(BookSaved);
    ExpectUndoRestores(before);
}

TEST_F(EditingCommandsTest, UndoAfterLoadingTakesOneStepAndAShiftTakesTwo)
{
    const QString before = Body();
    Select(Over(QStringLiteral("beta")));
    DeleteSelection();
    Select(Over(QStringLiteral("gamma")));
    DeleteSelection();
    const QString afterTwo = Body();
    // With UndoStepCount at 0 one undo takes back one deletion; set to 2 it takes back both.
    UndoStepCount = 0;
    UndoEdits();
    EXPECT_NE(Body(), afterTwo);
    EXPECT_NE(Body(), before);
    RedoEdits();
    EXPECT_EQ(Body(), afterTwo);
    UndoStepCount = 2;
    UndoEdits();
    EXPECT_EQ(Body(), before);
}

TEST_F(EditingCommandsTest, ShiftClickWidensOnlyAStandingWholeLineSelection)
{
    Select(Over(QStringLiteral("beta")));
    EXPECT_FALSE(ExtendSelectionByShiftClick());
    EXPECT_EQ(Selected(), QStringLiteral("beta"));

    Select(Over(QStringLiteral("Alpha beta gamma")));
    // Whole-line mode needs both a kept range and the flag; the shift-click then grows to whole
    // lines from <p>Alpha to Delta</p> and the kept range follows it.
    KeptSelectionRange = selectionOf(Doc()).createRange();
    WholeLineSelection = true;
    Select(Between(QStringLiteral("Alpha"), 0, QStringLiteral("Delta"), 2));
    EXPECT_TRUE(ExtendSelectionByShiftClick());
    EXPECT_TRUE(Selected().startsWith(QLatin1String("<p>Alpha")));
    EXPECT_TRUE(Selected().endsWith(QLatin1String("Delta</p>")));
    EXPECT_EQ(KeptSelectionRange.text(), Selected());
}
