/*
 * Tests the element-breaking commands: cuts before or after a selection, a cut at a clicked point
 * when only a caret is set, empty paragraphs and a page break around the selected elements, and
 * the section mark. Each expected body is the baseline with one piece replaced, and each command
 * must be undone in one step.
 */
#include "quillery/corrector/ElementBreaks.h"

#include "CorrectorBookView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"

#include <QRegularExpression>
#include <QString>
#include <functional>

class ElementBreaks : public CorrectorBookView
{
protected:
    // An empty justified paragraph that holds only the indent, as the commands insert it.
    const QString empty = "<DIV align=justify>" + Indent + "</DIV>";
};

TEST_F(ElementBreaks, SplitsAndOpensElements)
{
    struct Case
    {
        const char *name;
        std::function<void()> select;
        const char *position;
        QString before, after;
    };
    const QString snow = "<DIV align=justify>" + Indent + "The snow <B>melted</B> early that <STRONG>cold</STRONG> year.</DIV>";
    // A cut "after" ends the paragraph at the selection's end, and "before" at its start. Both
    // halves keep the indent, and a cut title gives two title spans with the same nested markup.
    const Case cases[] = {
        {"after a selection in a paragraph", [&] { SelectText("snow"); }, "after", snow,
         "<DIV align=justify>" + Indent + "The snow</DIV><DIV align=justify>" + Indent
             + " <B>melted</B> early that <STRONG>cold</STRONG> year.</DIV>"},
        {"before a selection in a paragraph", [&] { SelectText("early"); }, "before", snow,
         "<DIV align=justify>" + Indent + "The snow <B>melted</B></DIV><DIV align=justify>" + Indent
             + "early that <STRONG>cold</STRONG> year.</DIV>"},
        {"inside a title", [&] { SelectText("Chapter"); }, "after",
         "<SPAN id=title><DIV align=center><FONT color=#001950><B>Chapter One</B></FONT></DIV></SPAN>",
         "<SPAN id=title><DIV align=center><FONT color=#001950><B>Chapter</B></FONT></DIV></SPAN>"
         "<SPAN id=title><DIV align=center><FONT color=#001950><B> One</B></FONT></DIV></SPAN>"},
    };
    for (const Case &c : cases) {
        c.select();
        InsertBreakAtElement(Context(), QPoint(), QLatin1String(c.position));
        QString expected = bodyBefore;
        expected.replace(c.before, c.after);
        EXPECT_EQ(Body().toStdString(), expected.toStdString()) << c.name;
        // The body must not contain "NewElem" afterwards.
        EXPECT_FALSE(Body().contains("NewElem")) << c.name;
        EXPECT_FALSE(BookSaved) << c.name;
        ExpectUndoRestores(c.name);
        Rebase();
    }
}

TEST_F(ElementBreaks, WithOnlyACaretTheCutGoesWhereTheClickWas)
{
    // The caret stands in another paragraph: the point of the click says where to cut.
    const QRect early = Over("early").getClientRects().front();
    // The caret goes into another paragraph after the point was measured. The point lies one pixel
    // inside the left edge of "early", at its middle height, so the cut falls before "early"
    // although the position is "after".
    PutCaret("Second");
    InsertBreakAtElement(Context(), QPoint(early.left() + 1, early.center().y()), "after");
    QString expected = bodyBefore;
    expected.replace("<DIV align=justify>" + Indent + "The snow <B>melted</B> early",
                     "<DIV align=justify>" + Indent + "The snow <B>melted</B></DIV><DIV align=justify>" + Indent + "early");
    EXPECT_EQ(Body().toStdString(), expected.toStdString());
    ExpectUndoRestores("caret");
}

TEST_F(ElementBreaks, NoElementAtThePointLosesNoCharacter)
{
    Doc().body().insertAdjacentHTML("beforeEnd", "loose words");
    Rebase();
    SelectText("loose");
    InsertBreakAtElement(Context(), QPoint(), "before");
    // The loose words sit directly in the body. Two empty paragraphs go in before them, and no
    // character is lost.
    EXPECT_TRUE(Body().endsWith(empty + empty + "loose words")) << Body().right(120).toStdString();
    ExpectUndoRestores("no element");
}

TEST_F(ElementBreaks, EmptyParagraphsAroundAndPageBreakAfter)
{
    SelectText("one two");
    InsertBreaksAroundElement(Context());
    const QString one = "<DIV align=justify>" + Indent + "one two three</DIV>";
    QString expected = bodyBefore;
    EXPECT_EQ(Body(), expected.replace(one, empty + one + empty));
    // Afterwards the selection covers the whole paragraph text, its indent showing as four
    // no-break spaces.
    EXPECT_EQ(Sel().createRange().text(), QString(4, QChar(0xA0)) + "one two three");
    ExpectUndoRestores("around");

    Rebase();
    TextRange range = SelectText("two");
    // The selection runs from "two" to "quiet", and the HR lands after the paragraph ending
    // "here."; nothing stays selected.
    range.setEndPoint("EndToEnd", SelectText("quiet"));
    range.select();
    ASSERT_TRUE(InsertPageBreakAtElement(Context(), "after"));
    expected = bodyBefore;
    EXPECT_EQ(Body(), expected.replace("here.</DIV>", "here.</DIV><HR>"));
    EXPECT_EQ(Sel().type(), "None");
    ExpectUndoRestores("page break");
}

TEST_F(ElementBreaks, SectionMarkBeforeTheElement)
{
    SelectText("Second");
    InsertSectionMark(Context(), "start");
    const QString mark = SectionMarkHtml(true);
    EXPECT_TRUE(mark.startsWith("<SPAN id=FbSection style=\"FONT-WEIGHT: bold; margin-left: 0px; COLOR: #8A2BE2; "
                                "BACKGROUND-COLOR: #FFFF00\"><DIV align=justify>\u2039section\u203A</DIV></SPAN>"));
    EXPECT_TRUE(Body().contains("\u2039section\u203A</DIV></SPAN><DIV align=justify>" + Indent + "Second"));
    ExpectUndoRestores("section mark");

    Rebase();
    PutCaret("Second");
    // With only a caret, breaks around the element show one message and change nothing; the answer
    // is queued before the call.
    ExpectMessage();
    InsertBreaksAroundElement(Context());
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(Body(), bodyBefore);
}
