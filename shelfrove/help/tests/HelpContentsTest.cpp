/*
 * Checks the two steps of the help contents on one sample page: collecting entries from the page's
 * anchors, then rendering them as the contents page.
 */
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
    // Only anchors with a name count, so NoName is skipped; the title is the id up to its first
    // "|" unless the "|" opens the id, and an empty id gives an empty title.
    const QList<HelpContentsEntry> entries = CollectHelpContents(page);
    QStringList titles;
    for (const HelpContentsEntry &entry : entries)
        titles << entry.text;
    EXPECT_EQ(titles, QStringList({"Getting_started", "_Sub_entry", "", "|Bar first", "Ab", "a<b & c",
                                   QString::fromUtf8("Загрузка_файла")}));

    const QByteArray main = "<FONT color=#DC143C><B><DIV id=";
    const QByteArray sub = "<FONT color=#0000FF><DIV id=";
    // With '_' as marker, an id starting with it becomes a blue sub entry and the rest bold
    // crimson main entries; each "_" shows as a blank, DIV ids number entries from 1, and markup
    // and Cyrillic letters come back as entities.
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
