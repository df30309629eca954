// The pieces of a page as the HTML tokenizer splits it: where comments,
// declarations, tags and raw text begin and end.
#include "platform/htmlsource/HtmlSourceReader.h"

#include <QString>
#include <gtest/gtest.h>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

namespace {

using HtmlSource::PieceKind;

std::string kindName(PieceKind kind)
{
    switch (kind) {
    case PieceKind::Text:
        return "text";
    case PieceKind::StartTag:
        return "start";
    case PieceKind::EndTag:
        return "end";
    case PieceKind::Comment:
        return "comment";
    case PieceKind::Declaration:
        return "declaration";
    case PieceKind::Bogus:
        return "bogus";
    case PieceKind::RawText:
        return "raw";
    case PieceKind::EscapableRawText:
        return "rcdata";
    case PieceKind::CharacterData:
        return "cdata";
    }
    return "?";
}

// The pieces in one line: kind, the tag's name, its source in brackets, "!"
// when the page ended first. With `followSvg`, the reader is told what a pass
// that follows the tree would tell it: inside svg raw text elements hold
// markup and "<![CDATA[" starts character data.
std::string piecesOf(const QString &html, bool followSvg = false)
{
    HtmlSource::Reader reader(html, followSvg ? HtmlSource::RawTextStarts::WhenOpened : HtmlSource::RawTextStarts::ByName);
    std::string out;
    int svg = 0;
    for (HtmlSource::Piece piece; reader.next(piece);) {
        if (followSvg && piece.kind == PieceKind::StartTag) {
            svg += piece.name == u"svg" ? 1 : 0;
            if (svg == 0)
                reader.openRawText(piece);
        }
        if (followSvg && piece.kind == PieceKind::EndTag && piece.name == u"svg")
            svg = std::max(svg - 1, 0);
        reader.setForeignContent(svg > 0);
        if (!out.empty())
            out += ' ';
        out += kindName(piece.kind);
        if (piece.kind == PieceKind::StartTag || piece.kind == PieceKind::EndTag)
            out += ' ' + piece.name.toStdString();
        out += '[' + html.mid(piece.start, piece.stop - piece.start).toStdString() + ']';
        if (!piece.ends)
            out += '!';
    }
    return out;
}

struct Case
{
    const char *html;
    const char *pieces;
};

void ExpectPieces(std::initializer_list<Case> cases, bool followSvg = false)
{
    for (const Case &c : cases)
        EXPECT_EQ(piecesOf(QString::fromUtf8(c.html), followSvg), c.pieces) << c.html;
}

TEST(HtmlSourceReader, CommentsOpenOnlyInText)
{
    ExpectPieces({
        // An attribute value, quoted or not, holds "<!--" as text.
        {"<p title=\"<!--\">a</p>b", "start p[<p title=\"<!--\">] text[a] end p[</p>] text[b]"},
        {"<p title='x <!-- y' class=<!-->a", "start p[<p title='x <!-- y' class=<!-->] text[a]"},
        {"<p a=\"x>y\">q", "start p[<p a=\"x>y\">] text[q]"},
        // A comment ends at its own end, ">" and tags inside it included, or at "--!>".
        {"a<!-- x > <p>y</p> -->b", "text[a] comment[<!-- x > <p>y</p> -->] text[b]"},
        {"a<!-- x --!>b<!-- y -- > z -->c", "text[a] comment[<!-- x --!>] text[b] comment[<!-- y -- > z -->] text[c]"},
        {"<!-->a<!--->b<!---->c<!---!>d-->e",
         "comment[<!-->] text[a] comment[<!--->] text[b] comment[<!---->] text[c] comment[<!---!>d-->] text[e]"},
        {"a<!--[if IE]><p>IE</p><![endif]-->b", "text[a] comment[<!--[if IE]><p>IE</p><![endif]-->] text[b]"},
        {"a<!-- never closed <p>b", "text[a] comment[<!-- never closed <p>b]!"},
        // Declarations and the other forms the parser reads as comments end at the first ">".
        {"<!DOCTYPE html PUBLIC \"a>b\">x", "declaration[<!DOCTYPE html PUBLIC \"a>] text[b\">x]"},
        {"<![if !IE]>a<![endif]><![CDATA[ b ]]>c",
         "declaration[<![if !IE]>] text[a] declaration[<![endif]>] declaration[<![CDATA[ b ]]>] text[c]"},
        {"<?xml:namespace prefix = o />a</ b >c</>d<!x", "bogus[<?xml:namespace prefix = o />] text[a] bogus[</ b >] "
                                                         "text[c] bogus[</>] text[d] declaration[<!x]!"},
        // A "<" that starts no markup is text; a tag the page cuts short is dropped by the parser.
        {"1 < 2 <3 a<", "text[1 < 2 <3 a<]"},
        {"a<p title=\"b", "text[a] start p[<p title=\"b]!"},
    });
}

TEST(HtmlSourceReader, RawTextEndsAtItsOwnEndTag)
{
    ExpectPieces({
        {"<script>if (a<b) x = \"<!--\";</script>c",
         "start script[<script>] raw[if (a<b) x = \"<!--\";] end script[</script>] text[c]"},
        {"<STYLE>p{}</styles></Style >a", "start style[<STYLE>] raw[p{}</styles>] end style[</Style >] text[a]"},
        {"<title>a &amp; <b></title><textarea><!--</textarea>",
         "start title[<title>] rcdata[a &amp; <b>] end title[</title>] start textarea[<textarea>] rcdata[<!--] "
         "end textarea[</textarea>]"},
        {"<xmp><p></xmp><script></script>a", "start xmp[<xmp>] raw[<p>] end xmp[</xmp>] start script[<script>] "
                                             "end script[</script>] text[a]"},
        {"<plaintext></plaintext>a", "start plaintext[<plaintext>] raw[</plaintext>a]"},
        // A script that writes a script inside "<!--": its first end tag belongs to the inner one.
        {"<script><!-- document.write('<script src=x.js></script>'); //--></script>a",
         "start script[<script>] raw[<!-- document.write('<script src=x.js></script>'); //-->] "
         "end script[</script>] text[a]"},
        {"<script><!-- <script> </script> b</script>c",
         "start script[<script>] raw[<!-- <script> </script> b] end script[</script>] text[c]"},
        // "<!--" alone escapes nothing that hides an end tag, and "<!-->" escapes nothing at all.
        {"<script><!-- a </script>b", "start script[<script>] raw[<!-- a ] end script[</script>] text[b]"},
        {"<script><!--><script></script>b", "start script[<script>] raw[<!--><script>] end script[</script>] text[b]"},
    });
}

// An element whose content never ends keeps no raw text: what follows its
// start tag is read as markup.
TEST(HtmlSourceReader, RawTextThatNeverEndsIsReadAsMarkup)
{
    ExpectPieces({
        {"<script src=x.js /><p>a</p>", "start script[<script src=x.js />]! start p[<p>] text[a] end p[</p>]"},
        {"<style><p>a</styles>", "start style[<style>]! start p[<p>] text[a] end styles[</styles>]"},
        {"<title>t<!-- c -->", "start title[<title>]! text[t] comment[<!-- c -->]"},
        // Inside "<!--" a nested "<script" hides the only end tag.
        {"<script><!-- <script></script><p>a", "start script[<script>]! comment[<!-- <script></script><p>a]!"},
    });
}

// Where the parser makes no HTML element of a raw text element (inside svg
// or math, in a select), its content is markup: raw text starts only where
// the pass that follows the tree opens it.
TEST(HtmlSourceReader, RawTextStartsWhereTheTreeOpensIt)
{
    ExpectPieces(
        {
            {"<svg><style><!-- c --><p>x</style></svg><style><p></style>",
             "start svg[<svg>] start style[<style>] comment[<!-- c -->] start p[<p>] text[x] end style[</style>] "
             "end svg[</svg>] start style[<style>] raw[<p>] end style[</style>]"},
            {"<svg><plaintext><div></svg><title>a<b></title>",
             "start svg[<svg>] start plaintext[<plaintext>] start div[<div>] end svg[</svg>] start title[<title>] "
             "rcdata[a<b>] end title[</title>]"},
            // An end tag the page never writes leaves the start tag whole outside svg only.
            {"<svg><script>a</svg><script>b", "start svg[<svg>] start script[<script>] text[a] end svg[</svg>] "
                                              "start script[<script>]! text[b]"},
            // Inside svg "<![CDATA[" runs to "]]>" (or the page's end); outside it is a declaration.
            {"<svg><![CDATA[ <p> > ]]>x</svg><![CDATA[ <p> ]]>",
             "start svg[<svg>] cdata[<![CDATA[ <p> > ]]>] text[x] end svg[</svg>] declaration[<![CDATA[ <p>] "
             "text[ ]]>]"},
            {"<svg><![CDATA[ never", "start svg[<svg>] cdata[<![CDATA[ never]!"},
        },
        true);
}

TEST(HtmlSourceReader, AttributeValuesAsWritten)
{
    const QString html = "<font color=red face='a > b' SIZE=\"3\" checked Color=blue x = y>";
    HtmlSource::Reader reader(html);
    HtmlSource::Piece tag;
    ASSERT_TRUE(reader.next(tag));
    const struct
    {
        const char *name;
        std::optional<QString> value;
    } cases[] = {{"color", "red"}, {"face", "a > b"}, {"size", "3"}, {"checked", ""}, {"x", "y"}, {"align", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(HtmlSource::AttributeValue(html, tag, QString::fromLatin1(c.name)), c.value) << c.name;
}

} // namespace
