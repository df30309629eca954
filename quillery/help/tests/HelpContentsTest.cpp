/*
 * Tests the help contents builder and page writer. BuildHelpContents makes one entry for each
 * anchor that has a name, and HelpContentsPage turns those entries into an exact HTML page.
 */
#include "quillery/help/HelpContentsPage.h"

#include "platform/web/HtmlDocument.h"
#include "quillery/testing/ProgramFolderEnvironment.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Registered during static initialization, so gtest sets the environment up before any test in
// this program runs.
const auto *const environment = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment(true));

TEST(HelpContents, NamedAnchorsBecomeEntriesAndThePageIsWrittenExactly)
{
    HtmlDocument page;
    // One anchor per rule: a plain name, an id with no name, an id cut at "|", an id starting with
    // "_", an id starting with "|", and text with escaped markup.
    page.loadHtml("<html><body>"
                  "<a name=start>Getting started</a>"
                  "<a id=unnamed>no name, no entry</a>"
                  "<a name=x id=\"Options|more\"> </a>"
                  "<a name=y id=\"_Sub_part\"></a>"
                  "<a name=z id=\"|bar\"></a>"
                  "<a name=w>a &lt;b&gt;</a>"
                  "</body></html>");
    const QList<HelpContentsEntry> entries = BuildHelpContents(page);
    ASSERT_EQ(entries.size(), 5);
    const QStringList texts = {entries[0].text, entries[1].text, entries[2].text, entries[3].text, entries[4].text};
    EXPECT_EQ(texts, QStringList({"Getting started", "Options", "_Sub_part", "|bar", "a <b>"}));
    // The index is zero-based over every <a> in the page. The "x" anchor is third, so its index is
    // 2.
    EXPECT_EQ(entries[1].anchorIndex, 2); // the unnamed anchor still counts

    // The DIV ids are numbered from 1. The "_Sub_part" entry loses its bold and shows its
    // underscores as spaces. The text "a <b>" is escaped again on output.
    const QString expected = QStringLiteral(
        "<HTML>\r\n<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">"
        "<BODY LEFTMARGIN =0><BODY TOPMARGIN =0><BODY RIGHTMARGIN =0><BASEFONT face=\"Times New Roman\">"
        "<FONT color=#000000><B><DIV id=1 NOWRAP=true>&nbsp;Getting started</DIV></B></FONT>"
        "<FONT color=#000000><B><DIV id=2 NOWRAP=true>&nbsp;Options</DIV></B></FONT>"
        "<FONT color=#000000><DIV id=3 NOWRAP=true>&nbsp; Sub part</DIV></FONT>"
        "<FONT color=#000000><B><DIV id=4 NOWRAP=true>&nbsp;|bar</DIV></B></FONT>"
        "<FONT color=#000000><B><DIV id=5 NOWRAP=true>&nbsp;a &lt;b&gt;</DIV></B></FONT>"
        "</BODY></HTML>");
    EXPECT_EQ(HelpContentsPage(entries), expected);
}

} // namespace
