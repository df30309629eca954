/*
 * Checks that HelpContentsEntryNumber reads a DIV's id whatever its case, quotes, blanks or other
 * attributes, up to five digits; six digits, an empty id, a line with no id or no DIV, and empty
 * text give 0.
 */
#include "quillery/windows/HelpContents.h"

#include <gtest/gtest.h>

TEST(HelpContents, EntryNumberIsReadFromTheChosenLine)
{
    const struct
    {
        const char *html;
        int number;
    } cases[] = {
        {"<FONT color=#0000FF><DIV id=3>&nbsp; Sub</DIV></FONT>", 3},
        {"<DIV id=12 noWrap>&nbsp;Options</DIV>", 12},
        {"<div NOWRAP=true id=\"3\">x</div>", 3},
        {"<div ID= 42 >x</div>", 42},
        {"<DIV id=99999>five digits</DIV>", 99999},
        {"<DIV id=123456>six digits</DIV>", 0},
        {"<DIV id=>no digits</DIV>", 0},
        {"<DIV>no id</DIV>", 0},
        {"<B>no line</B>", 0},
        {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HelpContentsEntryNumber(QString::fromLatin1(c.html)), c.number) << c.html;
}
