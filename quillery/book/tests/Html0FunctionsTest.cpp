// Book information read from the live document, and the layout of book source in lines.
#include "platform/codepage/CodePage.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/UnicodeFunctions.h"

#include "LiveBook.h"

#include <QString>
#include <gtest/gtest.h>

using namespace BookMarkup;

namespace {

// Gives the UTF-8 byte form of the text, held in a QString, the form some of these functions
// return.
QString Utf8Bytes(const QString &text)
{
    return EncodeToByteText(text, CodePageUtf8);
}

} // namespace

TEST(Html0Functions, SeriesLineGivesNameAndNumber)
{
    struct Case
    {
        const char *line, *name, *number;
    };
    // Only a hyphen followed by a number splits name from number; "Name 3" keeps the whole text as
    // the name although the number is still 3, and a hyphen with nothing after it stays in the
    // name.
    for (const Case &c : {Case {"(Name - 3)", "Name", "3"}, Case {"(Name -12)", "Name", "12"},
                          Case {"(Name 3)", "Name 3", "3"}, Case {"(Name)", "Name", ""},
                          Case {"(Series -)", "Series -", ""}}) {
        LiveBook book(Subtitle(QString::fromUtf8(c.line)) + Title("One") + Paragraph("text"));
        // Both start as old, so each case shows that the function overwrites them, even with an
        // empty number.
        QString name = "old", number = "old";
        GetSequenceFromSubtitle(book.doc(), name, number, true);
        EXPECT_EQ(name.toStdString(), c.name) << c.line;
        EXPECT_EQ(number.toStdString(), c.number) << c.line;
    }
}

TEST(Html0Functions, SeriesShortTagForFileNames)
{
    struct Case
    {
        const char *line, *tag;
    };
    // The cases pin the tag for a two-word numbered name, a one-word numbered name, a one-word
    // name without a number, and a short name without a number.
    for (const Case &c : {Case {"(Dark Tower 4)", "(dt4)"}, Case {"(Foundation 2)", "(f2)"},
                          Case {"(Foundation)", "(f)"}, Case {"(Ash)", "(aAsh)"}}) {
        LiveBook book(Subtitle(QString::fromUtf8(c.line)) + Title("One"));
        EXPECT_EQ(GetSeriesShortTag(book.doc(), true).toStdString(), c.tag) << c.line;
    }
}

TEST(Html0Functions, SubtitleBelowTheFirstTitleIsNoSeriesLine)
{
    // A subtitle below the first title is not read as a series line, so all three functions return
    // empty.
    LiveBook book(Title("One") + Paragraph("text") + Subtitle("(Series - 5)"));
    QString name, number;
    GetSequenceFromSubtitle(book.doc(), name, number, true);
    EXPECT_TRUE(name.isEmpty() && number.isEmpty());
    EXPECT_TRUE(GetSeriesSubtitleText(book.doc(), true).isEmpty());
    EXPECT_TRUE(GetSeriesShortTag(book.doc(), true).isEmpty());

    // Without any title shown, the subtitle counts; the byte form is its UTF-8.
    LiveBook series(Subtitle(QString::fromUtf8("(Серия - 5)")) + Paragraph("text"));
    // With the title check off the subtitle counts, and the text comes back in byte form.
    EXPECT_EQ(GetSeriesSubtitleText(series.doc(), false), Utf8Bytes(QString::fromUtf8("(Серия - 5)")));
}

TEST(Html0Functions, TitleFromHeadings)
{
    // Only the author's heading: no title, and the caller's default stays.
    LiveBook onlyAuthor("<H2>Ivan Petrov</H2>" + Paragraph("text"));
    EXPECT_TRUE(GetDocumentBookTitle(onlyAuthor.doc(), true).isEmpty());
    QString title = "Kept";
    EXPECT_EQ(GetPlainBookTitle(onlyAuthor.doc(), title, true), "Kept");
    EXPECT_EQ(title, "Kept");

    // The marked heading, with its tags and entities, becomes plain text and the new default.
    LiveBook marked(BookAuthorHeading("A") + BookTitleHeading("Night  &amp;   <I>Day</I>"));
    EXPECT_EQ(GetPlainBookTitle(marked.doc(), title, true), "Night & Day");
    EXPECT_EQ(title, "Night & Day");
    QString tagged = " a <B>b</B> &quot;c&quot; ";
    // The default is cleaned the same way: tags and entities go, blanks are trimmed and collapsed,
    // and the quotes around c vanish.
    EXPECT_EQ(GetPlainBookTitle(onlyAuthor.doc(), tagged, true), "a b c");

    // A second H2 that is the author heading is no title.
    LiveBook swapped("<H2>Night</H2><H2 id=BookAuthor>Ivan</H2>");
    // With the second H2 marked as the author, the unmarked first H2 is not taken as the title.
    EXPECT_TRUE(GetDocumentBookTitle(swapped.doc(), true).isEmpty());
    EXPECT_EQ(GetDocumentBookAuthor(swapped.doc()), "Ivan");
}

TEST(Html0Functions, AuthorKeepsTheFirstNameUnlessLatinScript)
{
    const QString line = QString::fromUtf8("Иван Петрович Сидоров, Мария Петрова");
    LiveBook book(BookAuthorHeading(line) + BookTitleHeading("T"));
    QString author;
    // With Win1251 only the first author before the comma is returned, while the author argument
    // receives the full line; with Win1252 the full line is returned.
    EXPECT_EQ(GetPlainBookAuthor(book.doc(), author, "Win1251"), Utf8Bytes(QString::fromUtf8("Иван Петрович Сидоров")));
    EXPECT_EQ(author, Utf8Bytes(line));
    EXPECT_EQ(GetPlainBookAuthor(book.doc(), author, "Win1252"), Utf8Bytes(line));

    // No heading at all: the caller's default, cleaned.
    LiveBook none(Paragraph("text"));
    QString fallback = "  John   <B>Smith</B> ";
    // Without a heading, the default is returned with its tags removed and its blanks collapsed.
    EXPECT_EQ(GetPlainBookAuthor(none.doc(), fallback, "Win1252"), "John Smith");
}

TEST(Html0Functions, AnnotationParagraphs)
{
    LiveBook book(Annotation(Paragraph("First one.") + Paragraph("") + Paragraph("Second 5 &gt; 3.")
                             + Paragraph("Third."))
                  + Title("One"));
    // The empty paragraph is dropped, entities are decoded, and each remaining paragraph becomes a
    // p element followed by CRLF.
    EXPECT_EQ(GetAnnotationParagraphs(book.doc()).toStdString(),
              "<p>First one.</p>\r\n<p>Second 5 > 3.</p>\r\n<p>Third.</p>\r\n");
    LiveBook none(Title("One"));
    EXPECT_TRUE(GetAnnotationText(none.doc(), true).isEmpty());
    EXPECT_TRUE(GetAnnotationParagraphs(none.doc()).isEmpty());
}

// The anchors collection holds the named anchors; links keep their colour here (the saver drops it from the text).
TEST(Html0Functions, StyleIsRemovedFromAnchorsOnly)
{
    LiveBook book("<DIV style=\"COLOR: red\"><A style=\"COLOR: blue\" href=\"#x\">link</A><A name=x "
                  "style=\"COLOR: brown\"></A></DIV>");
    // Only the named anchor loses its style; the link and the division keep theirs.
    RemoveStyleAttributes(book.doc());
    EXPECT_EQ(book.body().toStdString(),
              "<DIV style=\"COLOR: red\"><A style=\"COLOR: blue\" href=\"#x\">link</A><A name=x></A></DIV>");
}

TEST(Html0Functions, BrLineBreaksBecomeEmptyParagraphs)
{
    QString text = "a<BR><BR>b<BR id=KeepBr>c";
    NormalizeBrLineBreaks(text);
    // Each plain BR becomes an empty paragraph followed by CRLF, while a BR marked KeepBr stays.
    EXPECT_EQ(text, "a" + EmptyParagraphHtml + "\r\n" + EmptyParagraphHtml + "\r\nb<BR id=KeepBr>c");
}

TEST(Html0Functions, RulesBeforeTitlesOnlyWhenAsked)
{
    const QString source = "<BR><SPAN id=title>A</SPAN><HR>\r\n<HR><SPAN id=title>B</SPAN>";
    QString text = source;
    {
        const ScopedChange<qint16> off(InsertPageBreaks, 0);
        AddRulesBeforeTitles(text);
    }
    // With InsertPageBreaks at 0 the text is returned unchanged.
    EXPECT_EQ(text, source);
    const ScopedChange<qint16> on(InsertPageBreaks, 1);
    AddRulesBeforeTitles(text);
    // With the setting on, each title span gets exactly one rule in front: the leading BR gives
    // way to a rule, and the rule, CRLF and rule before B become a single rule.
    EXPECT_EQ(text, "<HR><SPAN id=title>A</SPAN><HR><SPAN id=title>B</SPAN>");
}

TEST(Html0Functions, SourceLaidOutInLines)
{
    // The expected text has entries 139 and 155 of Win1251Utf8Table where the source has &lt; and
    // &gt;.
    const QString lt = Win1251Utf8Table.value(139), gt = Win1251Utf8Table.value(155);
    const QString source = "<H2 id=BookTitle>T</H2>  <SPAN id=title><DIV align=center>a &lt;b&gt;</DIV></SPAN>"
                           "<SPAN id=verse>x<BR>y</SPAN>";

    QString spans = source;
    // With false, the entities are replaced, and a line break follows each closing tag and comes
    // before and after each BR, ending with a final CRLF.
    BreakSourceAtElementSpans(spans, false);
    EXPECT_EQ(spans.toStdString(), ("<H2 id=BookTitle>T\r\n</H2>\r\n<SPAN id=title><DIV align=center>a " + lt + "b"
                                    + gt + "</DIV>\r\n</SPAN>\r\n<SPAN id=verse>x\r\n<BR>\r\ny\r\n</SPAN>\r\n")
                                       .toStdString());
    QString kept = source;
    BreakSourceAtElementSpans(kept, true);
    // With true, the entities are kept as written.
    EXPECT_TRUE(kept.contains("a &lt;b&gt;"));

    QString blocks = source;
    // This mode breaks only after the H2 and DIV end tags and around the BR; span end tags stay
    // joined to what follows, the blanks after the heading go, and there is no final CRLF.
    BreakSourceAtBlockTags(blocks);
    EXPECT_EQ(blocks.toStdString(), ("<H2 id=BookTitle>T</H2>\r\n<SPAN id=title><DIV align=center>a " + lt + "b" + gt
                                     + "</DIV>\r\n</SPAN><SPAN id=verse>x\r\n<BR>\r\ny</SPAN>")
                                        .toStdString());

    // Entry 160 of the table followed by a blank becomes a single &nbsp;; the result starts with
    // CRLF, and each block and span end is followed by one.
    QString loaded = "<DIV align=justify>" + Win1251Utf8Table.value(160) + " </DIV><SPAN id=epigraph>e</SPAN>";
    EXPECT_EQ(BreakLoadedBookSource(loaded).toStdString(),
              "\r\n<DIV align=justify>&nbsp;</DIV>\r\n<SPAN id=epigraph>e\r\n</SPAN>\r\n");
}
