// What reaches the parser of a page's source: comments are where the parser
// finds them (not inside attribute values or scripts), references are bounded
// wherever the parser reads them, and a script, style sheet or title that
// never ends keeps the rest of the page in view.

#include "QStringPrinter.h"
#include "platform/htmlsource/HtmlSourceReader.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlParser.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using HtmlSource::PieceKind;

// The text of the comment node the parser makes of a piece, if it makes one.
std::optional<QString> commentText(const QString &html, const HtmlSource::Piece &piece)
{
    const QString source = html.mid(piece.start, piece.stop - piece.start);
    const auto between = [&](qsizetype opener, qsizetype closer) {
        return source.mid(opener, std::max<qsizetype>(source.size() - opener - (piece.ends ? closer : 0), 0));
    };
    switch (piece.kind) {
    case PieceKind::Comment:
        return between(4, source.endsWith(QLatin1String("--!>")) ? 4 : 3);
    case PieceKind::Declaration:
        if (source.startsWith(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive))
            return std::nullopt;
        return between(2, 1);
    case PieceKind::Bogus:
        if (source == QLatin1String("</>"))
            return std::nullopt;
        return between(source.startsWith(u"<?") ? 1 : 2, 1);
    default:
        return std::nullopt;
    }
}

void collectComments(const std::vector<NodePtr> &nodes, QStringList &out)
{
    for (const NodePtr &n : nodes) {
        if (n->type == NodeType::Comment)
            out += n->data();
        collectComments(n->children, out);
    }
}

// The comments the reader finds are the parser's, wherever "<!--" and "-->" stand.
TEST(PageSource, ReaderFindsTheCommentsTheParserFinds)
{
    const char *const pages[] = {
        "<p title=\"<!--\">a</p><p>b</p><!-- real --><p title='-->'>d</p>",
        "<p a=<!-- b=-->c<!--d-->",
        "<script>var s = \"<!--\"; if (a<b) c();</script><p>x</p><!-- after the script -->",
        "<style><!-- p {} --></style><title>a <!-- b --></title><textarea><!--</textarea><!--c-->",
        "a<!-- x > <p>y</p> -->b<!-- y --!>c<!-->d<!--->e<!-- z -- > w -->f<!---!>g-->",
        "<!--[if gte mso 9]><xml><w:View>Normal</w:View></xml><![endif]--><p>t</p><![if !IE]>u<![endif]>",
        "<!DOCTYPE html><?xml:namespace prefix = o ns = \"urn:x\" /><p>a</ b >c<![CDATA[ d > e ]]>f</>g",
        "<script><!-- document.write('<script src=x.js></script>'); //--></script><!--after-->",
        "<p>a</p><!-- never closed <p>b</p>",
    };
    for (const char *page : pages) {
        const QString html = QString::fromUtf8(page);
        QStringList parsed;
        collectComments(HtmlParser::parseDocument(html), parsed);
        QStringList read;
        HtmlSource::Reader reader(html);
        for (HtmlSource::Piece piece; reader.next(piece);) {
            if (const std::optional<QString> text = commentText(html, piece))
                read += *text;
        }
        EXPECT_EQ(read, parsed) << page;
    }
}

// A number past Unicode's last character is the replacement character
// wherever the parser reads references, also after a "<!--" that only an
// attribute value or a script holds, and in a style sheet inside svg;
// comments and scripts keep theirs.
TEST(PageSource, ReferencesAreBoundedWhereTheParserReadsThem)
{
    HtmlDocument doc;
    doc.loadHtml("<body><p title=\"<!--\">a</p><p id=big>b &#2147483648; c</p>"
                 "<p id=lt>b &#4294967356;c d</p><p title=\"-->\">e</p>"
                 "<p id=attr title=\"&#4294967356;x\">f</p><textarea id=area>g &#x10000003C;h</textarea>"
                 "<script id=code>var s = \"<!--\", t = \"&#4294967356;\";</script>"
                 "<!-- &#4294967356; --><p id=last>i &#99999999999999999999; j</p>"
                 "<svg><style id=svgstyle>k &#4294967356;l</style></svg></body>");
    EXPECT_EQ(doc.getElementById("big").innerText(), QString::fromUtf16(u"b \uFFFD c"));
    EXPECT_EQ(doc.getElementById("lt").innerText(), QString::fromUtf16(u"b \uFFFDc d"));
    EXPECT_EQ(doc.getElementById("attr").getAttribute("title"), QString::fromUtf16(u"\uFFFDx"));
    EXPECT_EQ(doc.getElementById("area").innerText(), QString::fromUtf16(u"g \uFFFDh"));
    EXPECT_EQ(doc.getElementById("last").innerText(), QString::fromUtf16(u"i \uFFFD j"));
    // Inside svg a style sheet is an ordinary element: the parser reads its references.
    EXPECT_EQ(doc.getElementById("svgstyle").node()->children.at(0)->data(), QString::fromUtf16(u"k \uFFFDl"));
    EXPECT_EQ(doc.getElementById("code").innerHTML(), "var s = \"<!--\", t = \"&#4294967356;\";");
    EXPECT_TRUE(doc.body().innerHTML().contains("<!-- &#4294967356; -->")) << doc.body().innerHTML().toStdString();
}

// The parser takes everything after a raw text element's start tag into it
// until its end tag; one that never ends loses only its start tag.
TEST(PageSource, RawTextThatNeverEndsKeepsThePageAfterIt)
{
    const struct
    {
        const char *label;
        const char *page;
    } cases[] = {
        {"script written as empty", "<p>a</p><script src=\"counter.js\" /><p id=x>Book text.</p>"},
        {"style sheet", "<p>a</p><style type=\"text/css\">p { margin: 0 }<p id=x>Book text.</p>"},
        {"title", "<html><head><title>Story</head><body><p id=x>Book text.</p>"},
        {"text area", "<p>a<textarea><p id=x>Book text.</p>"},
        {"script writing a script",
         "<p>a</p><script><!-- document.write('<script src=x.js></script>'); //-->\n<p id=x>Book text.</p>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        HtmlDocument doc;
        doc.loadHtml(c.page);
        const HtmlElement book = doc.getElementById("x");
        ASSERT_TRUE(book) << doc.documentElement().outerHTML().toStdString();
        EXPECT_EQ(book.innerText(), "Book text.");
        EXPECT_TRUE(HtmlParser::textContent(c.page).contains("Book text.")) << HtmlParser::textContent(c.page).toStdString();
    }
    // A script that ends, even after "<!--" and a script it writes, keeps its content out of view.
    const QString ending = "<script><!-- document.write('<script src=x.js></script>'); //--></script>"
                           "<style>p {}</style>Book text.";
    EXPECT_EQ(HtmlParser::textContent(ending), "Book text.");
}

} // namespace
