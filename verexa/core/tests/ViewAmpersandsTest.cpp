#include "verexa/core/SourceView.h"
#include "verexa/core/Validation.h"
#include "verexa/core/ViewText.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"

#include "TextPrinting.h"

#include <gtest/gtest.h>

using namespace verexa;

// What the view shows of a book's references and entities, and what its way back gives: the text
// between tags decoded and back equal in meaning, tags and comments as written, in both layouts.
TEST(VerexaViewAmpersands, TheTextShowsDecodedAndTagsAndCommentsAsWritten)
{
    const QString open = QStringLiteral("<?xml version=\"1.0\"?>\n<a xmlns:l=\"http://www.w3.org/1999/xlink\"><p>");
    const struct {
        const char *name;
        QString paragraph;
        QString shown; // a part of what the view shows
        QString back;  // a part of the text it gives back
    } cases[] = {
        {"an ampersand", QStringLiteral("Smith &amp; Sons"), QStringLiteral("Smith & Sons"),
         QStringLiteral("Smith &amp; Sons")},
        {"character references", QStringLiteral("caf&#233; &#x439;"), QStringLiteral("café й"),
         QStringLiteral("café й")},
        {"quotes and an ampersand in an attribute", QStringLiteral("<a l:href=\"#x?a=&quot;1&quot;&amp;b\">n</a>"),
         QStringLiteral("<a l:href=\"#x?a=&quot;1&quot;&amp;b\">"),
         QStringLiteral("<a l:href=\"#x?a=&quot;1&quot;&amp;b\">")},
        {"a comment", QStringLiteral("x<!-- R&D &amp; co -->y"), QStringLiteral("<!-- R&D &amp; co -->"),
         QStringLiteral("<!-- R&D &amp; co -->")},
        {"the characters of the view's marks", QStringLiteral("\u2039q\u203A"), QStringLiteral("&#8249;q&#8250;"),
         QStringLiteral("&#8249;q&#8250;")},
        {"escaped brackets", QStringLiteral("1 &lt; 2 &#62; 0"), QStringLiteral("1 \u2039 2 \u203A 0"),
         QStringLiteral("1 \u2039 2 \u203A 0")},
        {"a CDATA section", QStringLiteral("<![CDATA[R&D a&amp;b x>y]]>"), QStringLiteral("<![CDATA[R&D a&amp;b x>y]]>"),
         QStringLiteral("<![CDATA[R&D a&amp;b x>y]]>")},
        {"a processing instruction", QStringLiteral("<?note a=1&b=2 &amp;?>"), QStringLiteral("<?note a=1&b=2 &amp;?>"),
         QStringLiteral("<?note a=1&b=2 &amp;?>")},
    };
    for (const bool wellFormed : {true, false}) {
        for (const auto &c : cases) {
            const QString book = open + c.paragraph + (wellFormed ? QStringLiteral("</p></a>") : QStringLiteral("</a>"));
            const ViewConversion view
                = ConvertFb2ToHtmlView(book, VerexaSettingsRecord(), {}, QStringLiteral("<?xml version=\"1.0\"?>"));
            ASSERT_EQ(view.treeLayout, wellFormed) << c.name;
            HtmlDocument document;
            document.loadHtml(view.page);
            const QString shown = document.body().innerText();
            EXPECT_TRUE(shown.contains(c.shown)) << c.name << " " << wellFormed << ": " << shown.toStdString();
            const QString back = Fb2TextFromViewLines(ViewLinesOfDocument(document));
            EXPECT_TRUE(back.contains(c.back)) << c.name << " " << wellFormed << ": " << back.toStdString();
            if (wellFormed) {
                EXPECT_FALSE(HasXmlParseError(back)) << c.name << ": " << back.toStdString();
            }
        }
    }
}

// A damaged file's "&" that starts no reference XML knows (a bare one, an entity of HTML's) is shown as it
// stands and goes back so, in a tag too, while the "&" typed beside it goes back as "&amp;": validating the
// view finds the fault the file holds, at its place.
TEST(VerexaViewAmpersands, AFilesBareAmpersandGoesBackAsItStands)
{
    const struct {
        const char *name;
        QString paragraph;
        QString shown;
        qsizetype fault; // where in the paragraph the parser stops, -1 when the way back is well-formed
    } cases[] = {
        {"a bare ampersand", QStringLiteral("Smith & Sons &amp; Co"), QStringLiteral("Smith & Sons & Co"), 7},
        {"an entity of HTML", QStringLiteral("a&nbsp;b &copy;"), QStringLiteral("a&nbsp;b &copy;"), 7},
        {"a bare ampersand in an attribute", QStringLiteral("<a l:href=\"#x?a=1&b\">n</a>"),
         QStringLiteral("<a l:href=\"#x?a=1&b\">"), 19},
        {"the book's own character 5", QStringLiteral("a\u0005b"), QStringLiteral("a\u0005b"), 1},
    };
    const QString open = QStringLiteral("<?xml version=\"1.0\"?>\n<a xmlns:l=\"http://www.w3.org/1999/xlink\"><p>");
    for (const auto &c : cases) {
        const QString book = open + c.paragraph + QStringLiteral("</p></a>");
        const ViewConversion view
            = ConvertFb2ToHtmlView(book, VerexaSettingsRecord(), {}, QStringLiteral("<?xml version=\"1.0\"?>"));
        ASSERT_FALSE(view.treeLayout) << c.name;
        HtmlDocument document;
        document.loadHtml(view.page);
        const QString shown = document.body().innerText();
        EXPECT_TRUE(shown.contains(c.shown)) << c.name << ": " << shown.toStdString();
        const QString back = Fb2TextFromViewLines(ViewLinesOfDocument(document));
        EXPECT_TRUE(back.contains(c.paragraph)) << c.name << ": " << back.toStdString();
        const ValidationResult found = ValidateFb2Text(back, false, QString());
        EXPECT_FALSE(found.reason.isEmpty()) << c.name;
        EXPECT_EQ(found.position - back.indexOf(c.paragraph), c.fault) << c.name << ": " << found.reason.toStdString();
    }
}

// The file's own "&" left alone in its span goes back as it stands. What the user typed in its place goes back
// as source: a reference written there stays one, any other "&" is the character itself, and an "&" typed
// beside the span goes back as "&amp;"; repainting the line keeps what goes back as it was.
TEST(VerexaViewAmpersands, WhatStandsInABareAmpersandsPlaceGoesBackAsSource)
{
    const struct {
        const char *name;
        QString span; // the span's start tag and content as the page writes them
        QString back;
    } cases[] = {
        {"the file's own", BareAmpersandSpan + QStringLiteral("&amp;"), QStringLiteral("<p>Bread & Butter &amp; Co</p>")},
        {"the advice followed", BareAmpersandSpan + QStringLiteral("&amp;amp;"),
         QStringLiteral("<p>Bread &amp; Butter &amp; Co</p>")},
        {"two of them typed", BareAmpersandSpan + QStringLiteral("R&amp;amp;D&amp;"),
         QStringLiteral("<p>Bread R&amp;D&amp; Butter &amp; Co</p>")},
        {"a word", BareAmpersandSpan + QStringLiteral("and"), QStringLiteral("<p>Bread and Butter &amp; Co</p>")},
        {"emptied", BareAmpersandSpan, QStringLiteral("<p>Bread  Butter &amp; Co</p>")},
        {"typed after the file's own", BareAmpersandSpan + QStringLiteral("&amp; more"),
         QStringLiteral("<p>Bread &amp; more Butter &amp; Co</p>")},
        {"an \"&\" typed in its place", TypedAmpersandSpan + QStringLiteral("&amp;"),
         QStringLiteral("<p>Bread &amp; Butter &amp; Co</p>")},
        {"words and blanks typed in its place", TypedAmpersandSpan + QStringLiteral("x &amp; y &amp;#233; &amp;c"),
         QStringLiteral("<p>Bread x &amp; y &#233; &amp;c Butter &amp; Co</p>")},
        {"emptied and left", TypedAmpersandSpan, QStringLiteral("<p>Bread  Butter &amp; Co</p>")},
    };
    for (const auto &c : cases) {
        const QString line = QStringLiteral("<DIV><SPAN class=t>&lt;p&gt;</SPAN>Bread ") + c.span + BareAmpersandEnd
                             + QStringLiteral(" Butter &amp; Co<SPAN class=t>&lt;/p&gt;</SPAN></DIV>");
        EXPECT_EQ(Fb2TextFromViewLines({line}), c.back) << c.name;
        QString repainted = line;
        UnmarkBareAmpersands(repainted);
        EXPECT_FALSE(repainted.contains(BareAmpersandSpan) || repainted.contains(TypedAmpersandSpan)) << c.name;
        MarkBareAmpersands(repainted);
        EXPECT_EQ(Fb2TextFromViewLines({repainted}), c.back) << c.name;
    }
}
