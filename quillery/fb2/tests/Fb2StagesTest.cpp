// The stages one by one, from the edge cases of their descriptions.
#include "quillery/fb2/Fb2BodyConversion.h"
#include "quillery/import/PictureService.h"
#include "quillery/fb2/Fb2Dashes.h"
#include "quillery/fb2/Fb2ElementWriter.h"
#include "quillery/fb2/Fb2FileText.h"
#include "quillery/fb2/Fb2NotesBody.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/fb2/Fb2Sections.h"
#include "quillery/fb2/Fb2XmlText.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Converts to std::string, so gtest shows the text when a comparison fails.
std::string s(const QString &text)
{
    return text.toStdString();
}

// Marks written readably in the tables: [b] [/b] [i] [/i] [br], {id:x} an id mark.
QString marks(QString text)
{
    // The bracket placeholders become the stages' mark characters from Fb2Char.
    text.replace(QLatin1String("[b]"), QString(Fb2Char::BoldOn));
    text.replace(QLatin1String("[/b]"), QString(Fb2Char::BoldOff));
    text.replace(QLatin1String("[i]"), QString(Fb2Char::ItalicOn));
    text.replace(QLatin1String("[/i]"), QString(Fb2Char::ItalicOff));
    text.replace(QLatin1String("[br]"), QString(Fb2Char::Break));
    // Each "{id:name}" becomes Fb2IdMark(name). For "{id:xy}" at 0, the brace is at 6, so the name
    // is mid(4, 2) = "xy". The search starts again from the beginning, since each replacement
    // changes the text's length.
    for (qsizetype at = text.indexOf(QLatin1String("{id:")); at >= 0; at = text.indexOf(QLatin1String("{id:"))) {
        const qsizetype end = text.indexOf(u'}', at);
        text.replace(at, end + 1 - at, Fb2IdMark(text.mid(at + 4, end - at - 4)));
    }
    return text;
}

// With library ids, the first id mark becomes the element's id and later ones are dropped; without
// them, marks are written as they stand. A blank paragraph becomes a break, and empty bold and
// italic pairs leave nothing. Italics wrapping a whole title are dropped, while italics inside one
// stay. A cite takes the author's id. The annotation kind drops its author part, and an unknown
// kind passes through unchanged.
TEST(Fb2ElementWriter, WritesEachKindWithAndWithoutLibraryIds)
{
    struct Case {
        const char *kind;
        bool library;
        const char *element;
        const char *written;
    };
    const Case cases[] = {
        {"paragraph", true, "<p>{id:x}one{id:y} two</p>", "<p id=\"x\">one two</p>"},
        {"paragraph", false, "<p>{id:x}one</p>", "<p>{id:x}one</p>"},
        {"paragraph", true, "<p>{id:x}</p>", "<p id=\"x\"></p>"},
        {"paragraph", false, "<p> </p>", "[br]"},
        {"paragraph", true, "<p>[b][/b][i][/i]</p>", ""},
        {"title", true, "<SPAN id=title><p>[i]Whole head[/i]</p></SPAN>", "<title><p>Whole head</p></title>"},
        {"title", true, "<SPAN id=title><p>A [i]mid[/i] b</p></SPAN>", "<title><p>A [i]mid[/i] b</p></title>"},
        {"title", false, "<SPAN id=title><p>[b]Bold[/b]</p></SPAN>", "<title><p>Bold</p></title>"},
        {"subtitle", true, "<SPAN id=subtitle><p>{id:s}Sub</p></SPAN>", "<subtitle id=\"s\">Sub</subtitle>"},
        {"verse", false, "<SPAN id=verse><p>one</p><p></p><p>two</p></SPAN>",
         "<poem><stanza><v>one</v></stanza><stanza><v>two</v></stanza></poem>"},
        {"verse", true, "<SPAN id=verse><p>{id:v1}one</p></SPAN>", "<poem><stanza><v id=\"v1\">one</v></stanza></poem>"},
        {"cite", false, "<SPAN id=cite><p>Quoted</p><SPAN id=txtaut><p>Who</p></SPAN></SPAN>",
         "<cite><p>Quoted</p><text-author>Who</text-author></cite>"},
        {"cite", true, "<SPAN id=cite><p>Q</p><SPAN id=txtaut><p>{id:w}Who</p></SPAN></SPAN>",
         "<cite id=\"w\"><p>Q</p><text-author>Who</text-author></cite>"},
        {"annotation", false, "<p>About</p><SPAN id=txtaut><p>Who</p></SPAN>", "<annotation><p>About</p></annotation>"},
        {"txtaut", false, "<SPAN id=txtaut><p>First</p><p>Second</p></SPAN>", "<p>First</p><p>Second</p>"},
        {"other", false, "<x>as is</x>", "<x>as is</x>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.element);
        Fb2Run run;
        run.bookForLibrary = c.library;
        QString text = marks(QString::fromUtf8(c.element));
        QString out;
        HTML_FB2_WriteElement(text, out, QLatin1String(c.kind), run);
        EXPECT_EQ(s(out), s(marks(QString::fromUtf8(c.written))));
    }
    // The dropped id y is recorded as a redirection, quoted with its '#', so links to y can be
    // pointed at x.
    Fb2Run run;
    QString text = marks(QStringLiteral("<p>{id:x}one{id:y}</p>"));
    QString out;
    HTML_FB2_WriteElement(text, out, QStringLiteral("paragraph"), run);
    ASSERT_EQ(run.redirections.size(), 1);
    EXPECT_EQ(s(run.redirections[0].from), "\"#y\"");
    EXPECT_EQ(s(run.redirections[0].to), "\"#x\"");
}

// In an epigraph, the empty paragraph goes and the author becomes text-author. Verse text without
// paragraphs becomes one stanza with its italics dropped. A title has no closed form, so it gives
// an empty string.
TEST(Fb2ElementWriter, ClosedTagsOfEpigraphsAndVerses)
{
    const char *cases[][3] = {
        {"epigraph", "<p>[b]Line[/b] one</p><p></p><SPAN id=txtaut><p>Who</p></SPAN>",
         "<epigraph><p>Line one</p><text-author>Who</text-author></epigraph>"},
        {"verse", "<p>a</p><p>b</p>", "<stanza><v>a</v><v>b</v></stanza>"},
        {"verse", "just <I>text</I>", "<stanza>just text</stanza>"},
        {"title", "<p>x</p>", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s(MakeFb2ClosedTag(marks(QString::fromUtf8(c[1])), QLatin1String(c[0]))), c[2]) << c[1];
}

// Conversion works in place on the whole text. An unclosed B is dropped, and two empty paragraphs
// become one empty-line. U becomes strikethrough, centered paragraphs become subtitles, and HR is
// left as is. A section mark inside a paragraph splits it and opens a section. A BR inside bold
// splits the paragraph and drops the bold, and a lone BR gives two empty-lines. Text with a bare
// '<' stays as it is.
TEST(Fb2BodyConversion, ConvertsTheBooksElements)
{
    struct Case {
        const char *html;
        const char *converted;
    };
    const Case cases[] = {
        {"<DIV align=justify>a <B>b</B></DIV>", "<p>a <strong>b</strong></p>"},
        {"<DIV align=justify>a <B>b</DIV>", "<p>a b</p>"},
        {"<DIV align=justify>a</DIV><DIV align=justify></DIV><DIV align=justify></DIV><DIV align=justify>b</DIV>",
         "<p>a</p><empty-line/><p>b</p>"},
        {"<DIV align=justify>x<SUP>2</SUP> <U>y</U></DIV>", "<p>x<sup>2</sup> <strikethrough>y</strikethrough></p>"},
        {"<DIV align=center>c</DIV><DIV align=center>d</DIV>", "<subtitle>c</subtitle><subtitle>d</subtitle>"},
        {"<H3>Head</H3><HR><DIV align=justify>t</DIV>", "<title><p>Head</p></title><HR><p>t</p>"},
        {"<DIV align=justify>a<SPAN id=FbSection></SPAN>b</DIV>", "<p>a</p><section><p>b</p>"},
        {"<DIV align=justify><B>bold<BR>still</B></DIV>", "<p>bold</p><p>still</p>"},
        {"<DIV align=justify><BR></DIV>", "<empty-line/><empty-line/>"},
        {"plain < text", "plain < text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.html);
        Fb2Run run;
        QString text = QString::fromUtf8(c.html);
        ValidateFB2FileWhole(text, run);
        EXPECT_EQ(s(text), c.converted);
    }
}

// The lwn__ and lwb__ prefixes are stripped unless what is left starts with a digit, as "lwn__0"
// shows. A leading digit gets an '_', and spaces, quotes and bars become '_'. Dots and dashes
// stay, and empty gives empty.
TEST(Fb2XmlText, MakesIdsThatAreXmlNames)
{
    const char *cases[][2] = {{"lwn__0", "lwn__0"}, {"lwn__a1", "a1"},  {"lwb__x", "x"},   {"1abc", "_1abc"},
                              {"a b\"c", "a_b_c"},  {"x|y", "x_y"},     {"", ""},          {"note.1-2", "note.1-2"}};
    for (const auto &c : cases)
        EXPECT_EQ(s(MakeFb2Id(QString::fromUtf8(c[0]))), c[1]) << c[0];
    // A Cyrillic name in the stages' byte text comes back unchanged as an id.
    const QString cyrillic = Win1251ToUtf8ByTable(QStringLiteral("\u0441\u043D\u043E\u0441\u043A\u0430"));
    EXPECT_EQ(s(MakeFb2Id(cyrillic)), s(cyrillic));
}

TEST(Fb2XmlText, KeepsTheBooksEscapesAndFinishesThemAsXml)
{
    // Protecting hides every escape, so no raw '<' is left, and "&nbsp;" stays readable. Finishing
    // keeps &lt;, &gt; and &amp;, and turns AT&T's bare '&' into &amp;. Numeric 60 and x3E become
    // &lt;&gt;, &#1; becomes a blank, and &quot; becomes a plain quote.
    QString text = QStringLiteral("a &lt;b&gt; &amp; AT&T &#60;&#x3E; &#1; &nbsp; &quot;q&quot;");
    Fb2ProtectTextEscapes(text);
    EXPECT_FALSE(text.contains(u'<'));
    EXPECT_TRUE(text.contains(QLatin1String("&nbsp;")));
    Fb2FinishXmlText(text);
    // "&nbsp;" is the stages' to turn into a character or a blank; one left over is text.
    EXPECT_EQ(s(text), "a &lt;b&gt; &amp; AT&amp;T &lt;&gt;   &amp;nbsp; \"q\"");
}

// Turns UTF-8 source text into the byte text the dash and section stages compare against.
QString utf8(const char *text)
{
    return Win1251ToUtf8ByTable(QString::fromUtf8(text));
}

TEST(Fb2Dashes, WritesTheChosenDashByteExact)
{
    // The table is indexed by windows-1251 position: 160 no-break space, 150 en dash, 151 em dash,
    // 133 ellipsis.
    const QString nbsp = Win1251Utf8Table.at(160);
    const QString en = Win1251Utf8Table.at(150);
    const QString em = Win1251Utf8Table.at(151);
    const QString ellipsis = Win1251Utf8Table.at(133);
    struct Case {
        const char *style;
        QString text;
        QString changed;
    };
    // "middle" turns a leading "- " into an en dash and a no-break space, and a spaced inner dash
    // into an en dash. "short" keeps the hyphen but binds it with a no-break space. "long" writes
    // an em dash, even after an id attribute. A word's hyphen is never changed. Under "middle", a
    // spaced em dash becomes en and an unspaced one becomes a hyphen. "..." becomes the ellipsis
    // before the dash, and an unknown style acts as "short".
    const Case cases[] = {
        {"middle", QStringLiteral("<p>- a - b</p>"), QStringLiteral("<p>") + en + nbsp + QStringLiteral("a ") + en + QStringLiteral(" b</p>")},
        {"short", QStringLiteral("<p>- a - b</p>"), QStringLiteral("<p>-") + nbsp + QStringLiteral("a - b</p>")},
        {"long", QStringLiteral("<p id=\"x\">-a</p>"), QStringLiteral("<p id=\"x\">") + em + nbsp + QStringLiteral("a</p>")},
        {"middle", QStringLiteral("<p>well-known</p>"), QStringLiteral("<p>well-known</p>")},
        {"middle", QStringLiteral("<p>a ") + em + QStringLiteral(" b") + Win1251Utf8Table.at(151) + QStringLiteral("c</p>"),
         QStringLiteral("<p>a ") + en + QStringLiteral(" b-c</p>")},
        {"middle", QStringLiteral("<p>... - word</p>"), QStringLiteral("<p>") + ellipsis + en + nbsp + QStringLiteral("word</p>")},
        {"long", QStringLiteral("<v>a -</v>"), QStringLiteral("<v>a ") + em + QStringLiteral("</v>")},
        {"bogus", QStringLiteral("<p>- a</p>"), QStringLiteral("<p>-") + nbsp + QStringLiteral("a</p>")},
        // The rules at an opening feed each other, and the ones in the text
        // come between them.
        {"middle", QStringLiteral("<p> ... - a</p>"), QStringLiteral("<p>") + ellipsis + en + nbsp + QStringLiteral("a</p>")},
        {"middle", QStringLiteral("<p><strong>- a</strong></p>"), QStringLiteral("<p><strong>") + en + nbsp + QStringLiteral("a</strong></p>")},
        {"middle", QStringLiteral("<v>- -</v>"), QStringLiteral("<v>") + en + nbsp + QStringLiteral("-</v>")},
        {"middle", QStringLiteral("<v id=\"v\">- -</v>"), QStringLiteral("<v id=\"v\">") + en + nbsp + en + QStringLiteral("</v>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(s(c.text));
        QString text = c.text;
        QString style = QLatin1String(c.style);
        Fb2ChangeDashes(text, style, true, true);
        EXPECT_EQ(s(text), s(c.changed));
        // Character 28 must never be left behind in the result.
        EXPECT_FALSE(text.contains(QChar(28)));
    }
    // "Long " is read as "long", and an unknown name falls back to "short".
    EXPECT_EQ(s(Fb2CheckDashesSetting(QStringLiteral("Long "))), "long");
    EXPECT_EQ(s(Fb2CheckDashesSetting(QStringLiteral("longest"))), "short");
}

// The leading series subtitle and the author and title headings move out of the text into the run,
// with the author's bold dropped. No leading picture is reported.
TEST(Fb2Dashes, TakesTheBodyHeadingsAndASeriesNearTheStart)
{
    Fb2Run run;
    QString text = QStringLiteral("<SPAN id=subtitle><DIV align=center>(Series - 2)</DIV></SPAN>"
                                  "<H2 id=BookAuthor align=center><B>Ivan</B></H2><H2 id=BookTitle align=center>Waters</H2>"
                                  "<DIV align=justify>text</DIV>");
    Fb2TakeBodyHeadings(text, run);
    EXPECT_EQ(s(run.titleSeries), "(Series - 2)");
    EXPECT_EQ(s(run.titleAuthor), "Ivan");
    EXPECT_EQ(s(run.titleBook), "Waters");
    EXPECT_EQ(s(text), "<DIV align=justify>text</DIV>");
    EXPECT_FALSE(run.leadingPicture);
}

// The body is wrapped in sections. Text before the first title gets a section of its own, and
// consecutive titles merge with an empty-line between. A lone title gets an empty-line after it,
// and an epigraph after text opens a new section. The plain variant binds a leading "- " with a
// no-break space (bytes C2 A0) and ends with the signature subtitle. Only the start of the result
// is compared.
TEST(Fb2Sections, ShapesTheBodyInBothVariants)
{
    struct Case {
        bool library;
        const char *body;
        const char *shaped;
    };
    const Case cases[] = {
        {true, "<p>a</p>", "<body><section><p>a</p></section>"},
        {true, "<p>f</p><title><p>T</p></title><p>x</p>",
         "<body><section><p>f</p></section><section><title><p>T</p></title><p>x</p></section>"},
        {true, "<title><p>T</p></title><title><p>U</p></title><p>x</p>",
         "<body><section><title><p>T</p><empty-line/><p>U</p></title><p>x</p></section>"},
        {true, "<title><p>T</p></title>", "<body><section><title><p>T</p></title><empty-line/></section>"},
        {true, "<title><p>T</p></title><p>a</p><epigraph><p>e</p></epigraph><p>b</p>",
         "<body><section><title><p>T</p></title><p>a</p></section><section><epigraph><p>e</p></epigraph><p>b</p></section>"},
        {false, "<p>- a</p>", "<body><section><p>-\xC2\xA0" "a</p><empty-line/><subtitle>This file was created</subtitle>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        Fb2Run run;
        run.bookForLibrary = c.library;
        run.signatureDate = QStringLiteral("2026-12-14");
        QString text = QString::fromUtf8(c.body);
        Fb2ArrangeSections(text, run);
        EXPECT_TRUE(text.startsWith(utf8(c.shaped))) << s(text);
    }
}

TEST(Fb2Sections, ClosesWhatTheMarksLeaveOpenAndDropsLoneEnds)
{
    // A close before any open is dropped, and a missing close is appended at the end. An extra
    // close between sections is removed, with the later section closed at the end.
    const char *cases[][2] = {{"</section><section>a", "<section>a</section>"},
                              {"<section><section>a</section>", "<section><section>a</section></section>"},
                              {"<section>a</section></section><section>b", "<section>a</section><section>b</section>"}};
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c[0]);
        Fb2BalanceSections(text);
        EXPECT_EQ(s(text), c[1]);
    }
}

// The NoteBlock leaves the body text, and each named anchor starts a note section. "lwn__n|1"
// becomes "n_1". A centered first line becomes the note's title, and italics become emphasis. A
// link becomes l:href, with its section declaring the xlink prefix. The escaped text is kept, and
// the third note, holding only a no-break space and a blank, is dropped. The notes body is framed
// by CRLFs.
TEST(Fb2NotesBody, MakesASectionForEveryNote)
{
    Fb2Run run;
    QString text = QStringLiteral(
        "<DIV align=justify>body</DIV><SPAN id=NoteBlock><FONT color=#9400D3>"
        "<DIV align=center><A name=lwn__n|1></A>1. Title line</DIV><DIV align=justify>First <I>note</I> text.</DIV>"
        "<DIV align=justify><A name=n2></A>2. See <A href=\"#n1\">one</A> and &lt;x&gt;.</DIV>"
        "<DIV align=justify><A name=n3></A>&nbsp; </DIV></FONT></SPAN>");
    Fb2ProtectTextEscapes(text);
    Fb2MakeNotesBody(text, false, run);
    EXPECT_EQ(s(text), "<DIV align=justify>body</DIV>");
    QString notes = run.notesBody;
    Fb2FinishXmlText(notes);
    EXPECT_EQ(s(notes),
              "\r\n<body name=\"notes\"><section id=\"n_1\"><title><p>1. Title line</p></title>"
              "<p>First <emphasis>note</emphasis> text.</p></section>"
              "<section xmlns:l=\"http://www.w3.org/1999/xlink\" id=\"n2\"><p>2. See <a l:href=\"#n1\">one</a> and "
              "&lt;x&gt;.</p></section></body>\r\n");
}

// Without a named anchor no note is made: the block's text stays in the body, with the NoteBlock
// and FONT wrappers gone.
TEST(Fb2NotesBody, LeavesABlockWithoutNamedAnchorsInTheBody)
{
    Fb2Run run;
    QString text = QStringLiteral("<SPAN id=NoteBlock><FONT color=#9400D3><DIV align=justify><A href=\"#x\">a</A> "
                                  "text</DIV></FONT></SPAN>");
    Fb2MakeNotesBody(text, false, run);
    EXPECT_TRUE(run.notesBody.isEmpty());
    EXPECT_EQ(s(text), "<DIV align=justify><A href=\"#x\">a</A> text</DIV>");
}

TEST(Fb2NotesBody, KeepsElevenLinksOfANote)
{
    Fb2Run run;
    QString links;
    // Twelve links, w0 to w11, all in one note.
    for (int i = 0; i < 12; ++i)
        links += QStringLiteral(" <A href=\"#t%1\">w%1</A>").arg(i);
    QString text = QStringLiteral("<SPAN id=NoteBlock><DIV align=justify><A name=n></A>note") + links
                   + QStringLiteral("</DIV></SPAN>");
    Fb2MakeNotesBody(text, false, run);
    // Only eleven links become elements; the twelfth's word stays as plain text at the paragraph's
    // end.
    EXPECT_EQ(run.notesBody.count(QLatin1String("<a l:href")), 11);
    EXPECT_TRUE(run.notesBody.contains(QLatin1String(" w11</p>")));
}

TEST(Fb2FileText, LaysOutLinesAndNamesTheFile)
{
    QString text = QStringLiteral("<section><p>a <strong>b</strong> c</p><p>d</p></section>");
    // A CRLF follows each block opening or closing, while inline strong stays on its line.
    Fb2_InsertLineEnds(text);
    EXPECT_EQ(s(text), "<section>\r\n<p>a <strong>b</strong> c</p>\r\n<p>d</p>\r\n</section>\r\n");

    // The mark is each series word's lowercase initial followed by the number, in brackets;
    // without a number it is empty.
    EXPECT_EQ(s(MakeSequenceMark(QStringLiteral("<sequence name=\"Three Word Series\" number=\"2\"/>"))), "(ts2)");
    EXPECT_EQ(s(MakeSequenceMark(QStringLiteral("<sequence name=\"Solo\" number=\"5\"/>"))), "(s5)");
    EXPECT_EQ(s(MakeSequenceMark(QStringLiteral("<sequence name=\"Solo\"/>"))), "");

    const QString page = QStringLiteral("<INPUT id=b_title value=\"Spring Waters\"><INPUT id=b_first value=\"Ivan\">"
                                        "<INPUT id=b_last value=\"Petrov\"><INPUT id=b_seqname value=\"Three Word Series\">"
                                        "<INPUT id=b_seqnum value=\"2\">");
    // Last name, first name, then "_" and the series mark and the title. The second flag
    // lowercases everything and puts '_' for spaces. An empty title falls back to the book file's
    // base name with .fb2.
    EXPECT_EQ(s(FB2_MakeFilenameFromDescription(page, false, false, QStringLiteral("/w/book.html0"))),
              "Petrov Ivan_(ts2) Spring Waters.fb2");
    EXPECT_EQ(s(FB2_MakeFilenameFromDescription(page, true, false, QStringLiteral("/w/book.html0"))),
              "petrov_ivan_(ts2)_spring_waters.fb2");
    EXPECT_EQ(s(FB2_MakeFilenameFromDescription(QStringLiteral("<INPUT id=b_title value=\"\">"), false, false,
                                                QStringLiteral("/w/book.html0"))),
              "book.fb2");

    QTemporaryDir folder;
    bool found = true;
    // The returned path joins the folder with the book's base name plus "Description.html0". found
    // stays false until that file exists.
    const QString path = CheckForFb2Description(folder.path(), QStringLiteral("/books/Spring.txt"), found);
    EXPECT_FALSE(found);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CheckForFb2Description(folder.path(), QStringLiteral("/books/Spring.txt"), found);
    EXPECT_TRUE(found);
    EXPECT_TRUE(path.endsWith(QLatin1String("/SpringDescription.html0")));
}

TEST(Fb2CoverPicture, FitsThePreviewWithTheHeightLimitWinning)
{
    struct Case {
        QSize pixels;
        QSizeF twips;
    };
    // A box of 1500 x 1800 twips, 30 pixels the smallest width, 15 twips a pixel.
    const Case cases[] = {{{100, 400}, {450, 1800}}, {{1000, 100}, {1500, 150}}, {{10, 1000}, {18, 1800}}, {{0, 5}, {}}};
    for (const Case &c : cases) {
        const QSizeF fitted = FitPictureTwips(c.pixels, 450, 1500, 1800, 15, 15);
        EXPECT_NEAR(fitted.width(), c.twips.width(), 1e-6) << c.pixels.width();
        EXPECT_NEAR(fitted.height(), c.twips.height(), 1e-6) << c.pixels.width();
    }
}

} // namespace
