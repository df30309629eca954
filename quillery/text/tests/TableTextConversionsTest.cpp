/*
 * Checks the table conversions: TableHtmlToParagraphs turns each row of one table into a justified
 * paragraph opened by four non-breaking spaces, with cells joined by one, and TablesToTextHtml
 * does this for every table in a document, turning kept breaks into blanks only inside tables.
 * ScopedChange switches a global setting for one test and restores it at scope exit.
 */
#include "quillery/text/TableTextConversions.h"

#include "platform/scoped/ScopedChange.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/RoundHalfEven.h"

#include <QString>
#include <gtest/gtest.h>

namespace {
// The opening each row's paragraph gets: the justified DIV and four &nbsp; of indent.
const QString TableParagraph = QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;");
} // namespace

TEST(TableHtmlToParagraphs, RowsBecomeParagraphsWithCellsJoinedByOneNbsp)
{
    struct Case
    {
        const char *name;
        QString table;
        QString expected;
    };
    const Case cases[] = {
        {"two rows", "<TABLE border=1><TBODY><TR><TD>a</TD><TD>b</TD></TR>\r\n<TR><TD>c</TD><TD>d</TD></TR></TBODY></TABLE>",
         TableParagraph + "a&nbsp;b</DIV>" + TableParagraph + "c&nbsp;d</DIV>"},
        {"empty row", "<TABLE><TBODY><TR><TD></TD></TR><TR><TD>x</TD></TR></TBODY></TABLE>",
         TableParagraph + "</DIV>" + TableParagraph + "x</DIV>"},
        {"marks, kept breaks, blanks and markup in cells",
         QString("<TABLE><TBODY><TR align=center><TD width=40>a\x01<BR id=KeepBr>b</TD><TD>&nbsp;<B>c</B> \r\n d</TD>"
                 "</TR></TBODY></TABLE>"),
         TableParagraph + "a b&nbsp; c  d</DIV>"},
        {"caption stays loose in front",
         "<TABLE><CAPTION>Cap</CAPTION><TBODY><TR><TD>a</TD></TR></TBODY></TABLE>", "Cap  " + TableParagraph + "a</DIV>"},
    };
    // In case three, the control character together with the kept break becomes one blank, the
    // cell's leading &nbsp; a blank, the CRLF drops and leaves its two blanks, and the <B> tags
    // go.
    for (const Case &c : cases) {
        QString html = c.table;
        TableHtmlToParagraphs(html);
        EXPECT_EQ(html.toStdString(), c.expected.toStdString()) << c.name;
    }
}

TEST(TableHtmlToParagraphs, MarkedNbspWhileShown)
{
    // While NbspVisible is on, each &nbsp; of the output is written as NbspMark: four for the
    // indent and one between cells.
    const ScopedChange shown(NbspVisible, true);
    QString html = "<TABLE><TBODY><TR><TD>a</TD><TD>b</TD></TR></TBODY></TABLE>";
    TableHtmlToParagraphs(html);
    const QString m = NbspMark;
    EXPECT_EQ(html, "<DIV align=justify>" + m + m + m + m + "a" + m + "b</DIV>");
}

TEST(TablesToTextHtml, TablesBecomeParagraphsAndOnlyTheirKeptBreaksBlanks)
{
    struct Case
    {
        const char *name;
        QString html;
        QString expected;
    };
    const Case cases[] = {
        {"no table: unchanged, kept breaks included", "x<BR id=KeepBr>y<DIV>z</DIV>", "x<BR id=KeepBr>y<DIV>z</DIV>"},
        {"caption and rows, kept break outside stays",
         "x<BR id=KeepBr>y<TABLE border=1><CAPTION>T</CAPTION><TBODY><TR class=r><TD>a<BR id=KeepBr>b</TD><TD>c</TD>"
         "</TR></TBODY></TABLE>z<BR id=KeepBr>",
         "x<BR id=KeepBr>y" + TableParagraph + "T</DIV>" + TableParagraph + "a bc</DIV>z<BR id=KeepBr>"},
        {"nested table's breaks and the outer table's after it",
         "<TABLE><TBODY><TR><TD><TABLE><TBODY><TR><TD>i</TD></TR></TBODY></TABLE><BR id=KeepBr>o</TD></TR></TBODY>"
         "</TABLE><BR id=KeepBr>",
         TableParagraph + TableParagraph + "i</DIV> o</DIV><BR id=KeepBr>"},
    };
    // In the nested case the inner table becomes a paragraph inside the outer cell's, so two
    // openings come first, and the kept break after the inner table becomes the blank before o.
    for (const Case &c : cases) {
        QString html = c.html;
        TablesToTextHtml(html);
        EXPECT_EQ(html.toStdString(), c.expected.toStdString()) << c.name;
    }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    // 1e12 lies beyond int, so the result is clamped to INT_MAX.
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.4, 2}, {2.6, 3}, {1e12, INT_MAX}};
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(RoundHalfEven(value), expected) << value;
}
