/*
 * Checks, on the page the fixture loads, which view line holds a range's start and end, how a
 * selection widens to whole lines and what markup it returns, how far the inside-a-tag tests reach
 * from the insertion point, and how a line's markup shrinks to its displayed text.
 */
#include "verexa/core/CaretPosition.h"
#include "verexa/editor/ViewLines.h"

#include "SourceViewFixture.h"
#include "quillery/core/SettingsGlobals.h"

#include <QString>

using namespace verexa;

using ViewLinesTest = SourceViewFixture;

TEST_F(ViewLinesTest, LinesOfCaretsAndSelections)
{
    const int alpha = LineOf(QStringLiteral("Alpha")), link = LineOf(QStringLiteral("link</a>")),
              image = LineOf(QStringLiteral("<image"));
    ASSERT_GE(alpha, 1);
    struct Case {
        const char *name;
        TextRange range;
        int start, end;
    };
    // Offset 14 is the length of "</DuredirBook>", so the caret stands after the page's last
    // character.
    TextRange lastLine = CaretIn(QStringLiteral("</DuredirBook>"), 14);
    // A range that ends at offset 0 of a line counts that line as its end line, as the "end at the
    // start of a line" case expects.
    const Case cases[] = {
        {"caret at a line's start", CaretIn(QStringLiteral("<p>Alpha")), alpha, alpha},
        {"caret in the middle", CaretIn(QStringLiteral("beta")), alpha, alpha},
        {"caret at a line's end", CaretIn(QStringLiteral("gamma</p>"), 9), alpha, alpha},
        {"over three lines", Between(QStringLiteral("beta"), 0, QStringLiteral("<image"), 2), alpha, image},
        {"end at the start of a line", Between(QStringLiteral("beta"), 0, QStringLiteral("<p><a"), 0), alpha, link},
        {"caret at the end of the page", lastLine, LineOf(QStringLiteral("</DuredirBook>")),
         LineOf(QStringLiteral("</DuredirBook>"))},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FindLineAtRangeStart(c.range), c.start) << c.name;
        EXPECT_EQ(FindLineAtRangeEnd(c.range), c.end) << c.name;
    }
}

TEST_F(ViewLinesTest, APointBelowTheLastLineFindsTheLastLine)
{
    TextRange range = TextRange::create(Doc());
    // The point lies below the page's last line; the move still has to succeed, and both searches
    // settle on that last line.
    ASSERT_TRUE(range.moveToPoint(20, 590));
    const int last = LineOf(QStringLiteral("</DuredirBook>"));
    EXPECT_EQ(FindLineAtRangeStart(range), last);
    EXPECT_EQ(FindLineAtRangeEnd(range), last);
}

TEST_F(ViewLinesTest, ExpandingSelectsWholeLinesAndGivesTheirMarkup)
{
    Select(Between(QStringLiteral("beta"), 0, QStringLiteral("link</a>"), 2));
    int first = 0, last = 0;
    // With the last argument true, KeptSelectionRange is expected to be set afterwards; with
    // false, as in the second call, it stays null.
    const QString markup = ExpandSelectionToNodes(first, last, true, true, false, true);
    EXPECT_EQ(first, LineOf(QStringLiteral("Alpha")));
    EXPECT_EQ(last, LineOf(QStringLiteral("link</a>")));
    // The selection grows from mid-line to both lines whole, joined by CRLF.
    EXPECT_EQ(Selected(), QStringLiteral("<p>Alpha beta gamma</p>\r\n<p><a l:href=\"#s2\">link</a> here</p>"));
    EXPECT_TRUE(markup.contains(QLatin1String("Alpha")) && markup.contains(QLatin1String("link")));
    EXPECT_TRUE(markup.contains(QLatin1String("<DIV")));
    EXPECT_FALSE(KeptSelectionRange.isNull());

    Select(CaretIn(QStringLiteral("beta")));
    const QString one = ExpandSelectionToNodes(first, last, true, true, false, false);
    EXPECT_EQ(first, last);
    // A caret alone widens to its own line, and the markup returned is exactly the outerHTML of
    // the element at that index in Doc().all().
    EXPECT_EQ(one, Doc().all().item(first).outerHTML());
    EXPECT_EQ(Selected(), QStringLiteral("<p>Alpha beta gamma</p>"));
    EXPECT_TRUE(KeptSelectionRange.isNull());
}

TEST_F(ViewLinesTest, TagTestsScanFiftyOneCharactersEachWay)
{
    Select(CaretIn(QStringLiteral("section id=\"s1"), 3));
    EXPECT_TRUE(IsInsertPointInsideTag());
    Select(CaretIn(QStringLiteral("beta")));
    EXPECT_FALSE(IsInsertPointInsideTag()) << "text between tags meets a '>' first";

    // A tag whose "<" lies 51 characters before the point is found, 52 are too far.
    const QString name = QString(49, u'x');
    Load(QStringLiteral("<a><%1 q=\"1\"/></a>").arg(name));
    for (const auto &[offset, inside] : {std::pair{51, true}, std::pair{52, false}}) {
        TextRange at = CaretIn(QStringLiteral("<") + name);
        at.move(QStringLiteral("character"), offset);
        Select(at);
        EXPECT_EQ(IsInsertPointInsideTag(), inside) << offset;
    }
    // With MouseDownRange 51 characters into the tag, IsCaretInsideTag finds the tag and leaves
    // the whole tag selected.
    MouseDownRange = CaretIn(QStringLiteral("<") + name, 51);
    EXPECT_TRUE(IsCaretInsideTag());
    EXPECT_EQ(Selected(), QStringLiteral("<%1 q=\"1\"/>").arg(name));
}

TEST(ViewLinesText, PlainLengthCountsDisplayedCharacters)
{
    QString markup = QStringLiteral("<DIV style=\"MARGIN-LEFT: 5px\"><SPAN class=t>&lt;p&gt;</SPAN>abc &amp;\r\nd</DIV>");
    // GetPlainTextLength rewrites its argument in place: tags and the CRLF go, &lt; and &gt;
    // become their characters while &amp; stays as written, and 13 is the length of that rewritten
    // string.
    EXPECT_EQ(GetPlainTextLength(markup), 13);
    EXPECT_EQ(markup, QStringLiteral("<p>abc &amp;d"));
}
