#include "shelfrove/help/HelpContents.h"

#include "platform/web/HtmlDocument.h"

#include <gtest/gtest.h>

TEST(HelpContents, PageListsNamedAnchorsAsMainAndSubEntries)
{
    HtmlDocument page;
    page.loadHtml(QString::fromUtf8(
        "<html><body>"
        "<a name=start id=Getting_started>Start</a>"
        "<a name=sub id=\"_Sub_entry|a note\">Sub</a>"
        "<a id=NoName>skipped: no name</a>"
        "<a name=blank id=\"\">empty title</a>"
        "<a name=bar1 id=\"|Bar first\">kept whole</a>"
        "<a name=bar2 id=\"Ab|cd|ef\">cut</a>"
        "<a name=markup id=\"a&lt;b &amp; c\">escaped</a>"
        "<a name=ru id=\"Загрузка_файла\">Russian</a>"
        "</body></html>"));
    const QList<HelpContentsEntry> entries = CollectHelpContents(page);
    QStringList titles;
    for (const HelpContentsEntry &entry : entries)
        titles << entry.title;
    EXPECT_EQ(titles, QStringList({"Getting_started", "_Sub_entry", "", "|Bar first", "Ab", "a<b & c",
                                   QString::fromUtf8("Загрузка_файла")}));

    const QByteArray main = "<FONT color=#DC143C><B><DIV id=";
    const QByteArray sub = "<FONT color=#0000FF><DIV id=";
    EXPECT_EQ(ContentsPage(entries, u'_'),
              "<HTML><BODY><BODY LEFTMARGIN =0><BODY TOPMARGIN =0><BODY RIGHTMARGIN =0>"
              "<BASEFONT size=\"3\" face=\"Times New Roman\">"
              "<meta content=\"text/html; charset=windows-1251\" http-equiv=\"Content-Type\">"
                  + main + "1>&nbsp;Getting started</DIV></B></FONT>" + sub + "2>&nbsp; Sub entry</DIV></FONT>" + main
                  + "3>&nbsp;</DIV></B></FONT>" + main + "4>&nbsp;|Bar first</DIV></B></FONT>" + main
                  + "5>&nbsp;Ab</DIV></B></FONT>" + main + "6>&nbsp;a&lt;b &amp; c</DIV></B></FONT>" + main
                  + "7>&nbsp;&#1047;&#1072;&#1075;&#1088;&#1091;&#1079;&#1082;&#1072; "
                    "&#1092;&#1072;&#1081;&#1083;&#1072;</DIV></B></FONT>"
                  + "</BODY></HTML>");
}

TEST(HelpContents, EntryNumberIsReadFromTheSelectedLine)
{
    const struct
    {
        const char *html;
        int number;
    } cases[] = {
        {"<FONT color=#0000FF><DIV id=3>&nbsp; Sub</DIV></FONT>", 3},
        {"<div ID= 42 >x</div>", 42},
        {"<DIV id=99999>five digits</DIV>", 99999},
        {"<DIV id=123456>six digits</DIV>", 0},
        {"<DIV id=>no digits</DIV>", 0},
        {"<B>no line</B>", 0},
        {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ContentsEntryNumber(QString::fromLatin1(c.html)), c.number) << c.html;
}
