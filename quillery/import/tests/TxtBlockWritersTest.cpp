/*
 * Checks the writers that turn lines of a plain text into book HTML: headings, paragraphs,
 * epigraphs and verse, each written into a TxtOutputFile. How a heading is written depends on
 * where the TxtInputFile stands and on shared import state: TxtChapterWordSeen, TxtLastTitlePos,
 * TxtBookSubtitle and the contents and bookmark switches. The writers also change that state,
 * setting TxtLastTitlePos, TxtAfterTitleBlock and TxtContentsHtml, which the tests read back after
 * each call. Each heading row starts from ResetTxtImportState, and KindOf sorts the written HTML
 * into one of the kinds a row expects.
 */
#include "ImportTestEnvironment.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/TxtBlockWriters.h"
#include "quillery/import/TxtImportState.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct HeadingCase
{
    const char *line;
    qint64 position; // counted from 1, as the distance rules count
    bool chapterWordSeen;
    // Put into TxtLastTitlePos before the call.
    qint64 lastTitlePos;
    // Starting value of the subtitle flag, which WriteTxtHeading takes by reference.
    bool askSubtitle;
    const char *expected; // "title", "anchored title", "subtitle", "paragraph" or "nothing"
};

// The order of checks matters. A paragraph is recognised by its prefix, a subtitle before a title,
// and a title counts as anchored when it holds "<A id=". Anything else gives "?", so the row
// fails.
QString KindOf(const QString &written)
{
    if (written.isEmpty())
        return QStringLiteral("nothing");
    if (written.startsWith(QLatin1String("<DIV align=justify>")))
        return QStringLiteral("paragraph");
    if (written.contains(QLatin1String("<SPAN id=subtitle>")))
        return QStringLiteral("subtitle");
    if (written.contains(QLatin1String("<SPAN id=title>")))
        return written.contains(QLatin1String("<A id=")) ? QStringLiteral("anchored title") : QStringLiteral("title");
    return QStringLiteral("?");
}

// Neighbouring rows pin the distance boundaries. "Утро" after a title at 1500 is an anchored title
// at 2000 but a subtitle at 2001. With the chapter word seen, at 5000 it is a title after one at
// 4000 and a subtitle after one at 4001.
TEST(WriteTxtHeading, DecisionTable)
{
    const HeadingCase cases[] = {
        {"5", 100, false, 0, false, "title"},
        {".", 100, false, 0, false, "paragraph"},
        {"Глава 3", 50000, true, 49700, false, "anchored title"},
        {"Глава третья, в которой все кончается", 50000, false, 0, false, "anchored title"},
        {"--- конец", 3000, false, 0, false, "subtitle"},
        {"ISBN 5-00-000000-0", 100, false, 0, false, "paragraph"},
        {"См. http://lib.ru", 100, false, 0, false, "paragraph"},
        {"Утро", 1500, false, 1200, true, "anchored title"},
        {"Утро", 2500, false, 2000, false, "subtitle"},
        {"Утро", 3500, false, 2000, false, "anchored title"},
        {"Утро", 2000, false, 1500, false, "anchored title"},
        {"Утро", 2001, false, 1500, false, "subtitle"},
        {"Утро", 1500, true, 1000, false, "subtitle"},
        {"Утро", 5000, true, 4000, false, "anchored title"},
        {"Утро", 5000, true, 4001, false, "subtitle"},
        {"Утро", 3000, false, 0, true, "subtitle"},
        {"AAA ERT TYU", 100, false, 0, false, "nothing"},
        {"LW JOINED FILE N=2", 100, false, 0, false, "subtitle"},
        {"XII", 9000, false, 8900, false, "title"},
    };
    ImportTestEnvironment env;
    ImportMakeContents = 1;
    TxtInputFile in;
    // 60000 characters of input give room for every position in the table.
    in.OpenText(QString(60000, u'x'));
    for (const HeadingCase &c : cases) {
        // The reset comes first so it does not overwrite the two values the row sets next.
        ResetTxtImportState();
        TxtChapterWordSeen = c.chapterWordSeen;
        TxtLastTitlePos = c.lastTitlePos;
        // SetPosition counts from 0, while the table counts from 1.
        in.SetPosition(c.position - 1);
        TxtOutputFile out;
        out.Open();
        bool subtitle = c.askSubtitle;
        WriteTxtHeading(in, out, ByteTextOf(c.line), false, subtitle, false);
        EXPECT_EQ(KindOf(out.Text()), QString::fromLatin1(c.expected)) << c.line << " at " << c.position;
        EXPECT_FALSE(subtitle) << "the subtitle request lasts for one heading";
    }
}

// With contents on, the title is trimmed and gets anchors numbered 1. A contents line linking to
// "#lwn__1" is added, and TxtLastTitlePos becomes the position counted from 1 (50000 + 1).
TEST(WriteTxtHeading, AnchoredTitleAndItsContentsLine)
{
    ImportTestEnvironment env;
    ImportMakeBookmarks = 0;
    ImportMakeContents = 1;
    TxtInputFile in;
    in.OpenText(QString(60000, u'x'));
    in.SetPosition(50000);
    TxtOutputFile out;
    out.Open();
    bool subtitle = false;
    WriteTxtHeading(in, out, ByteTextOf("  Глава 1  "), false, subtitle, false);
    EXPECT_EQ(OutputLines(out),
              QStringList({ByteTextOf("<BR><SPAN id=title><DIV align=center><B><FONT color=#001950>"
                                      "<A id=lwb__1 name=lwn__1>Глава 1</A></FONT></B></DIV>"),
                           QStringLiteral("</SPAN><BR>")}));
    EXPECT_EQ(TxtContentsHtml, ByteTextOf("<DIV align=justify><A id=lwl__1 href=\"#lwn__1\">Глава 1</A></DIV>\r\n"));
    EXPECT_TRUE(TxtAfterTitleBlock);
    EXPECT_EQ(TxtLastTitlePos, 50001);

    // With bookmarks and contents both off, the title gets no anchor. The fourth argument, true,
    // leaves out the leading <BR>.
    ImportMakeContents = 0;
    TxtOutputFile plain;
    plain.Open();
    WriteTxtHeading(in, plain, ByteTextOf("Глава 2"), true, subtitle, false);
    EXPECT_EQ(KindOf(plain.Text()), QStringLiteral("title")) << "no anchor with bookmarks and contents off";
    EXPECT_TRUE(plain.Text().startsWith(QLatin1String("<SPAN id=title>"))) << "no leading break when asked";
}

// A title that contains TxtBookSubtitle gets neither an anchor nor a contents line, even with
// contents on.
TEST(WriteTxtHeading, TitleHoldingTheBookSubtitleGetsNoAnchor)
{
    ImportTestEnvironment env;
    ImportMakeContents = 1;
    TxtBookSubtitle = ByteTextOf("(повесть)");
    TxtInputFile in;
    in.OpenText(QString(60000, u'x'));
    in.SetPosition(50000);
    TxtOutputFile out;
    out.Open();
    bool subtitle = false;
    WriteTxtHeading(in, out, ByteTextOf("Глава 1 (повесть)"), false, subtitle, false);
    EXPECT_EQ(KindOf(out.Text()), QStringLiteral("title"));
    EXPECT_TRUE(TxtContentsHtml.isEmpty());
}

// A blank line writes nothing. Text is trimmed and indented with four &nbsp;. A leading "-" and
// the spaces after it become "-&nbsp;", and _very_ becomes <I>very</I>.
TEST(WriteTxtParagraph, TrimsWritesDialogueAndSkipsBlanks)
{
    ImportTestEnvironment env;
    TxtOutputFile out;
    out.Open();
    WriteTxtParagraph(out, QStringLiteral("   "));
    WriteTxtParagraph(out, ByteTextOf("  -   Да, - сказал он.  "));
    WriteTxtParagraph(out, QStringLiteral("Some _very_ plain text"));
    EXPECT_EQ(OutputLines(out),
              QStringList({ByteTextOf("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;-&nbsp;Да, - сказал он.</DIV>"),
                           QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Some <I>very</I> plain "
                                          "text</DIV>")}));
}

// With its fifth argument true, the epigraph puts the last line in the author span, underscores
// are dropped rather than made italic, and TxtAfterTitleBlock is set. The paragraph form (third
// argument true) writes plain DIVs followed by a <BR>. Verse clears its by-reference author flag
// and TxtAfterTitleBlock. Lines that are all blank write nothing.
TEST(WriteTxtEpigraph, AuthorLineParagraphFormAndVerse)
{
    ImportTestEnvironment env;
    const QStringList lines
        = {QStringLiteral("First line"), QStringLiteral("Second _line_"), QStringLiteral("A. Author")};
    TxtOutputFile out;
    out.Open();
    WriteTxtEpigraph(out, lines, false, true, 0);
    EXPECT_EQ(out.Text(),
              QStringLiteral("<BR><SPAN id=epigraph><I><FONT color=#0000CD>"
                             "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;First line</DIV>\r\n"
                             "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Second line</DIV>\r\n"
                             "</FONT><SPAN id=txtaut><FONT color=#A52A2A>"
                             "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;A. Author</DIV>\r\n"
                             "</FONT></SPAN></I></SPAN><BR>\r\n"));
    EXPECT_TRUE(TxtAfterTitleBlock);

    TxtOutputFile paragraphs;
    paragraphs.Open();
    TxtAfterTitleBlock = false;
    WriteTxtEpigraph(paragraphs, lines, true, true, 0);
    EXPECT_EQ(paragraphs.Text().count(QLatin1String("<DIV align=justify>")), 3);
    EXPECT_FALSE(paragraphs.Text().contains(QLatin1String("<SPAN")));
    EXPECT_TRUE(paragraphs.Text().endsWith(QLatin1String("</DIV>\r\n<BR>\r\n")));
    EXPECT_FALSE(TxtAfterTitleBlock) << "the paragraph form leaves the flags alone";

    TxtOutputFile verse;
    verse.Open();
    bool withAuthor = true;
    TxtAfterTitleBlock = true;
    WriteTxtVerse(verse, lines, false, withAuthor, 0);
    EXPECT_FALSE(withAuthor);
    EXPECT_TRUE(verse.Text().startsWith(QLatin1String("<BR><SPAN id=verse><I><FONT color=#3D00B9>")));
    EXPECT_EQ(verse.Text().count(QLatin1String("<DIV align=justify>")), 3) << "every line in the body";
    EXPECT_FALSE(TxtAfterTitleBlock);

    TxtOutputFile blank;
    blank.Open();
    WriteTxtEpigraph(blank, {QStringLiteral("  "), QString()}, false, false, 0);
    EXPECT_TRUE(blank.Text().isEmpty());
}

} // namespace
