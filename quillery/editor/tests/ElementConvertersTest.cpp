/*
 * Checks the element converters, each of which rewrites a selection's HTML in place as one book
 * element kind. The builders P, Blocks, Font, Epigraph and Author produce the same markup the
 * converters emit, so expected results are built from the same pieces as the inputs. Each table
 * row names a converter, an input and an expected result, and Check runs the converter on a copy
 * of the input and compares the two. Lines adapts converters that take a keep-styles flag to the
 * one-argument Convert form. One test seeds and reads the global current book author and title.
 */
#include "quillery/editor/ElementConverters.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>

// A named namespace: the unity build puts this file beside other tests' helpers.
namespace converters_test {

// Four non-breaking spaces open every justified paragraph, so a change in the converters' indent
// shows up as a mismatch in every paragraph row.
const QString Indent = "&nbsp;&nbsp;&nbsp;&nbsp;";

QString P(const QString &text)
{
    // For example, P("x") gives the justified DIV tag, then the four &nbsp; entities, then x, then
    // the closing DIV tag.
    return "<DIV align=justify>" + Indent + text + "</DIV>";
}

// Blocks as the engine serialises a selection of several elements.
QString Blocks(const QStringList &blocks)
{
    // Joins blocks with CR LF, the separator the engine writes between serialised blocks;
    // several-block rows match the engine's form only with this exact separator.
    return blocks.join("\r\n");
}

QString Font(const QString &color, const QString &inner)
{
    return "<FONT color=" + color + ">" + inner + "</FONT>";
}

QString Epigraph(const QString &inner)
{
    // The italic tag and the epigraph colour font wrap whatever inner markup is given; this inner
    // markup is often several paragraphs.
    return "<SPAN id=epigraph><I>" + Font(EpigraphColor, inner) + "</I></SPAN>";
}

QString Author(const QString &text)
{
    // Unlike Epigraph, the colour font here wraps a ready-made paragraph, so an author line always
    // carries its own indent.
    return "<SPAN id=txtaut>" + Font(TextAuthorColor, P(text)) + "</SPAN>";
}

using Convert = std::function<void(QString &)>;

// One table row: a label printed on failure, the converter, the HTML fed in and the HTML expected
// back.
struct Case
{
    const char *name;
    Convert convert;
    QString input;
    QString expected;
};

void Check(const Case &c)
{
    // Converters edit their argument in place, so the row's input is copied and stays unchanged.
    QString html = c.input;
    c.convert(html);
    // Compared as std::string so gtest prints both texts on a mismatch; the row name identifies
    // the case.
    EXPECT_EQ(html.toStdString(), c.expected.toStdString()) << c.name;
}

Convert Lines(void (*f)(QString &, bool), bool keepStyles)
{
    // Captures the function pointer and the flag by value, so the returned Convert stays valid
    // after Lines returns.
    return [=](QString &html) { f(html, keepStyles); };
}

TEST(ElementConverters, OneLineKindsKeepAnchorsAndPicturesOnly)
{
    // The single angle quotation marks, U+2039 and U+203A; the first row expects &lt; and &gt; in
    // title text to become these.
    const QString lt = QChar(0x2039), gt = QChar(0x203A);
    const QString link = "<A href=\"#n1\">1</A>";
    // One-line kinds drop bold and italics but keep links and pictures, and they join lines with a
    // space. For example, the subtitle row turns a CR LF before the picture into a space. An empty
    // paragraph gives an empty result. With keep styles on, the text author does the reverse: it
    // keeps bold and drops the link, leaving only the link text y.
    const Case cases[] = {
        {"text brackets become angle quotes", FormatAsTitle, P("a &lt;b&gt; c"),
         "<SPAN id=title><DIV align=center>" + Font(TitleColor, "<B>a " + lt + "b" + gt + " c</B>") + "</DIV></SPAN>"},
        {"link kept, bold lost", FormatAsSubtitle, P("The <B>storm</B>" + link + "\r\n<IMG src=\"p/a.png\">"),
         "<SPAN id=subtitle><DIV align=center>"
             + Font(SubtitleColor, "<B>The storm " + link + " <IMG src=\"p/a.png\"></B>") + "</DIV></SPAN>"},
        {"book title: tags become nothing", FormatAsBookTitle, P("Mo<I>by</I> Dick"),
         "<H2 id=BookTitle align=center>" + Font(BookTitleColor, "<B>Moby Dick</B>") + "</H2>"},
        {"blank title is empty", FormatAsTitle, P(""), ""},
        {"text author, keep styles", Lines(FormatAsTextAuthor, true), P("<B>Anon</B> <A href=x>y</A>"),
         Author("<B>Anon</B> y")},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ElementConverters, BookHeadingsStoreTheirText)
{
    // Seeds both globals so the test can see which one each converter overwrites.
    CurrentBookAuthor = "old author";
    CurrentBookTitle = "old title";
    QString author = P(""), title = P("");
    FormatAsBookAuthor(author);
    FormatAsBookTitle(title);
    EXPECT_EQ(author, "");
    EXPECT_EQ(title, "");
    EXPECT_EQ(CurrentBookAuthor, "");
    // An empty book author clears the stored author, but an empty book title leaves the stored
    // title as it was.
    EXPECT_EQ(CurrentBookTitle, "old title");
    title = P("The <B>Book</B>");
    FormatAsBookTitle(title);
    // The stored title is plain text with its tags stripped.
    EXPECT_EQ(CurrentBookTitle, "The Book");
}

TEST(ElementConverters, Paragraphs)
{
    // A line ending in a hyphen joins the next line directly, so "some-" and "thing" give
    // "something". A lone dash keeps a space on each side. A leading dialogue dash gets a
    // non-breaking space. A several-paragraph epigraph comes apart into paragraphs that keep their
    // bold, while a one-paragraph epigraph loses it. Keep styles maps STRONG to B and EM to I,
    // keeps FONT and drops SPAN. A title turned into a plain paragraph loses its own bold wrapper
    // but keeps underline.
    const Case cases[] = {
        {"hyphenated word joined", FormatAsParagraph, Blocks({P("some-"), P("thing <B>bold</B>")}),
         P("something bold")},
        {"free dash kept between blanks", FormatAsParagraph, Blocks({P("text -"), P("next")}), P("text - next")},
        {"dialogue dash", FormatAsParagraph, P("- Look <A name=a1></A>here"), P("-&nbsp;Look <A name=a1></A>here")},
        {"empty", FormatAsParagraph, Blocks({P(""), "<BR>"}), ""},
        {"whole epigraph comes apart, bold kept", FormatAsParagraph,
         Epigraph(Blocks({P("one"), P("<B>two</B>"), P("three")})),
         P("one") + P("<B>two</B>") + P("three")},
        {"epigraph of one paragraph", FormatAsParagraph, Epigraph(P("<B>one</B>")), P("one")},
        {"keep styles", FormatAsParagraphKeepStyles,
         Blocks({P("<STRONG>Bold</STRONG> <FONT color=red>red</FONT>"), P("<EM>it</EM> <SPAN id=x>s</SPAN>")}),
         P("<B>Bold</B> <FONT color=red>red</FONT> <I>it</I> s")},
        {"many paragraphs", FormatAsManyParagraphs, Blocks({P("- a"), P(""), P("b <B>c</B>")}),
         P("-&nbsp;a") + P("b c")},
        {"plain paragraph from a title", FormatAsPlainParagraph,
         "<SPAN id=title><DIV align=center>" + Font(TitleColor, "<B>A <U>b</U></B>") + "</DIV></SPAN>",
         P("A <U>b</U>")},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ElementConverters, LineStructuredKinds)
{
    // The opening and closing markup of a verse as the converter writes it; these frame the
    // expected stanza.
    const QString verse = "<SPAN id=verse><I><FONT color=" + VerseColor + ">";
    const QString verseEnd = "</FONT></I></SPAN>";
    // A styled paragraph with a link, an author line and a dialogue line. The last two rows
    // convert this input with and without keep styles, to show how each path treats links, bold
    // and the author.
    const QString mixed = Blocks({P("<B>one</B> <A href=x>l</A>"), Author("Anon"), P("- two")});
    // Epigraphs drop empty paragraphs. A verse drops its leading and trailing empty paragraphs but
    // turns an inner one into EmptyParagraphHtml as a stanza break. The with-author epigraph makes
    // its last line the author only when there are several lines. With keep styles, the author
    // line moves to the end; without keep styles, it becomes an ordinary paragraph in its place.
    const Case cases[] = {
        {"empty middle paragraph dropped", Lines(FormatAsEpigraph, false), Blocks({P("a"), P(""), P("b")}),
         Epigraph(P("a") + P("b"))},
        {"stanza break inside a verse only", Lines(FormatAsVerse, false),
         Blocks({P(""), P("a"), P(""), P("b"), P("")}), verse + P("a") + EmptyParagraphHtml + P("b") + verseEnd},
        {"last line the author", Lines(FormatAsEpigraphWithTextAuthor, false), Blocks({P("a"), P("b"), P("c")}),
         Epigraph(P("a") + P("b") + Author("c"))},
        {"one line, no author", Lines(FormatAsEpigraphWithTextAuthor, false), "a <B>b</B>", Epigraph(P("a b"))},
        {"keep styles: styles kept, link dropped, author last", Lines(FormatAsEpigraph, true), mixed,
         Epigraph(P("<B>one</B> l") + P("-&nbsp;two") + Author("Anon"))},
        {"without: link kept, author a paragraph", Lines(FormatAsEpigraph, false), mixed,
         Epigraph(P("one <A href=x>l</A>") + P("Anon") + P("-&nbsp;two"))},
        {"cite", Lines(FormatAsCite, false), P("x"),
         "<SPAN id=cite>" + Font(CiteColor, P("x")) + "</SPAN>"},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(ElementConverters, DivisionsAndReapplying)
{
    // Builds a converter for the given alignment, always passing false as the last argument.
    const auto aligned = [](const char *alignment) {
        return [=](QString &html) { FormatAsAlignedDivision(html, alignment, false); };
    };
    const auto reapplyAnnotation = [](QString &html) {
        // Reapplies the format taken from an annotation sample; the row below shows that the
        // result is a plain paragraph of the tail text with its bold dropped.
        ReapplyElementFormat(html, "<SPAN id=annotation><FONT color=red>" + P("x") + "</FONT></SPAN>");
    };
    // A left-aligned empty paragraph gives EmptyParagraphHtml, while a right-aligned one gives a
    // division holding one space. Blocks of other kinds lose their span, H2 or P wrappers but keep
    // inline tags and links, and each block becomes its own aligned division. Bare text becomes a
    // single division.
    const Case cases[] = {
        {"left empty paragraph", aligned("left"), P(""), EmptyParagraphHtml},
        {"right empty paragraph", aligned("right"), P(""), "<DIV align=right> </DIV>"},
        {"blocks keep their tags", aligned("center"),
         Blocks({"<SPAN id=title><H2><B>a</B></H2></SPAN>", "<P>b <A href=x>c</A></P>"}),
         "<DIV align=center><B>a</B></DIV>\r\n<DIV align=center>b <A href=x>c</A></DIV>"},
        {"text without blocks", aligned("right"), "a <I>b</I>", "<DIV align=right>a <I>b</I></DIV>"},
        {"annotation tail becomes a paragraph", reapplyAnnotation, "tail <B>x</B>", P("tail x")},
    };
    for (const Case &c : cases)
        Check(c);
}

} // namespace converters_test
