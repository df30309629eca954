/*
 * Checks ConvertFb2ToHtmlView, which turns book text into an HTML page of one DIV per source line.
 * The text becomes indented, coloured spans when it parses as a tree, and a flat layout when it
 * does not. When the parser refuses it on one of its bounds, there is no page at all. inlineTags
 * begins with an empty entry, like the list read from the in-line tags file. bodyOf strips the
 * page header so tests can compare just the DIV lines.
 */
#include "verexa/core/SourceView.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"

#include "TextPrinting.h"

#include <gtest/gtest.h>

using namespace verexa;

namespace {

const QStringList inlineTags{QString(), QStringLiteral("</emphasis>"), QStringLiteral("<emphasis>")};
const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");

QString bodyOf(const QString &page)
{
    // Skips past the first quote, angle bracket and CRLF, the end of the header in these pages.
    // The +4 is the length of that marker.
    return page.mid(page.indexOf(QLatin1String("\">\r\n")) + 4);
}

} // namespace

TEST(VerexaSourceView, ANestedBookBecomesIndentedColouredLines)
{
    // The declaration passed in replaces the book's utf-8 one in the view, while the page's meta
    // charset stays utf-8. Each nesting level adds 5px of margin. Escaped < and > show as U+2039
    // and U+203A, a no-break space shows as U+007F, and the in-line emphasis stays on the p's
    // line.
    const ViewConversion view = ConvertFb2ToHtmlView(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a><section id=\"s1\"><p>Ёж &lt;1&gt; "
                       "<emphasis>x</emphasis>\u00A0y</p></section></a>"),
        VerexaSettingsRecord(), inlineTags, declaration);
    ASSERT_TRUE(view.treeLayout);
    EXPECT_TRUE(view.page.startsWith(QLatin1String(
        "<HTML><meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\"><HEAD>\r\n<STYLE>\r\nspan.b\r\n"
        "\t{font-family:Verdana;\r\n\tfont-size:10pt;\r\n\tfont-weight:normal;\r\n\ttext-align:left;\r\n"
        "\tcolor:#000000;\r\n\tpage-break-after:avoid;}\r\n")));
    EXPECT_EQ(bodyOf(view.page),
              QStringLiteral(
                  "<DIV id=FirstDiv><SPAN class=t>&lt;?xml<FONT  class=n> version=</FONT><FONT class=v>\"1.0\"</FONT>"
                  "<FONT  class=n> encoding=</FONT><FONT class=v>\"windows-1251\"</FONT>?&gt;</SPAN></DIV>\r"
                  "<DIV><SPAN class=t>&lt;a&gt;</SPAN></DIV>\r"
                  "<DIV style=\"MARGIN-LEFT: 5px\"><SPAN class=t>&lt;section<FONT  class=n> id=</FONT>"
                  "<FONT class=v>\"s1\"</FONT>&gt;</SPAN></DIV>\r"
                  "<DIV style=\"MARGIN-LEFT: 10px\"><SPAN class=t>&lt;p&gt;</SPAN>Ёж \u20391\u203A "
                  "<SPAN class=t>&lt;emphasis&gt;</SPAN>x<SPAN class=t>&lt;/emphasis&gt;</SPAN>\u007Fy"
                  "<SPAN class=t>&lt;/p&gt;</SPAN></DIV>\r"
                  "<DIV style=\"MARGIN-LEFT: 5px\"><SPAN class=t>&lt;/section&gt;</SPAN></DIV>\r"
                  "<DIV><SPAN class=t>&lt;/a&gt;</SPAN></DIV></BODY></HTML>"));
}

TEST(VerexaSourceView, AMalformedBookIsShownFlatWithCommentsOnLinesOfTheirOwn)
{
    VerexaSettingsRecord settings;
    settings.TagHighlighting = 0;
    // With highlighting off, tags are written in B elements and the page has no HEAD style. The
    // unclosed <b> forces the flat layout. The comment gets its own line, and both &amp; and
    // U+2039 reach the page escaped as text.
    const ViewConversion view = ConvertFb2ToHtmlView(
        QStringLiteral("<a><first-name></first-name><!-- c --><b>&amp; \u2039</a>"), settings, inlineTags,
        declaration);
    EXPECT_FALSE(view.treeLayout);
    EXPECT_FALSE(view.page.contains(QLatin1String("<HEAD>")));
    EXPECT_EQ(bodyOf(view.page),
              QStringLiteral("<DIV id=FirstDiv><B>&lt;a&gt;</B></DIV>\r"
                             "<DIV><B>&lt;first-name&gt;</B><B>&lt;/first-name&gt;</B></DIV>\r"
                             "<DIV><SPAN class=c>&lt;!-- c --&gt;</SPAN></DIV>\r"
                             "<DIV><B>&lt;b&gt;</B>&amp; &amp;#8249;<B>&lt;/a&gt;</B></DIV>\r</BODY></HTML>"));
}

// A line break or a TAB inside a text parts two words in the view, whether the book parses or not.
// (The tree layout keeps such a TAB in the page, as the book holds it; the view shows a blank.)
TEST(VerexaSourceView, LineBreaksAndTabsInsideATextReadAsBlanks)
{
    struct Case {
        const char *name;
        QString text;
        bool treeLayout;
    };
    // The same text once well-formed and once with </p> missing, so both layouts are checked.
    const Case cases[] = {
        {"tree", QStringLiteral("<a><p>dpkg\n\n8.1.2. APT alpha\r\nbeta\tgamma</p></a>"), true},
        {"flat", QStringLiteral("<a><p>dpkg\n\n8.1.2. APT alpha\r\nbeta\tgamma</a>"), false},
    };
    for (const Case &c : cases) {
        const ViewConversion view = ConvertFb2ToHtmlView(c.text, VerexaSettingsRecord(), inlineTags, declaration);
        EXPECT_EQ(view.treeLayout, c.treeLayout) << c.name;
        HtmlDocument document;
        document.loadHtml(view.page);
        // "\n\n", "\r\n" and the TAB each read as a single blank in the rendered text.
        EXPECT_TRUE(document.body().innerText().contains(QLatin1String("<p>dpkg 8.1.2. APT alpha beta gamma")))
            << c.name << ": " << document.body().innerText().toStdString();
    }
}

// A text the parser turns away on one of its bounds makes no page at all: its flat layout would be as large.
TEST(VerexaSourceView, ABookTheParserRefusesMakesNoPage)
{
    // 2000 attributes on one element and 300 nested sections each exceed a parser bound.
    QString crowded = QStringLiteral("<a><p ");
    for (int i = 0; i < 2000; ++i)
        crowded += QStringLiteral("a%1=\"v\" ").arg(i);
    crowded += QStringLiteral(">x</p></a>");
    const QString cases[] = {QStringLiteral("<section>").repeated(300) + QStringLiteral("x"), crowded};
    for (const QString &text : cases) {
        const ViewConversion view = ConvertFb2ToHtmlView(text, VerexaSettingsRecord(), inlineTags, declaration);
        EXPECT_FALSE(view.refusal.isEmpty());
        EXPECT_TRUE(view.page.isEmpty());
    }
    // A mismatched end tag is no refusal: it gets a flat page instead.
    EXPECT_TRUE(ConvertFb2ToHtmlView(QStringLiteral("<a><b></a>"), VerexaSettingsRecord(), inlineTags, declaration)
                    .refusal.isEmpty())
        << "a plain fault of form is shown flat";
}
