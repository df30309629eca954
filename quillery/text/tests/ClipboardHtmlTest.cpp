/*
 * Checks FormatClipboardHtml, which rewrites pasted HTML in place into the book's paragraph
 * markup. Each body paragraph becomes a justified DIV opened with four no-break spaces, centred or
 * heading lines become title blocks, and unsafe tags and attributes are dropped. The helpers build
 * the expected markup, so each case spells out only the text that differs.
 */
#include "TextTestGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/ClipboardHtml.h"

#include <QString>

namespace {

// Opening of each body paragraph in the expected output; End closes it.
const QString P = QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;");
const QString End = QStringLiteral("</DIV>");

QString Title(const QString &text)
{
    // Centred P elements and H headings on a line of their own come out in this form.
    return "<SPAN id=title><DIV align=center><FONT color=#001950><B>" + text + "</B></FONT></DIV></SPAN>";
}

QString Formatted(const QString &html)
{
    // FormatClipboardHtml rewrites its argument, so the input is copied first.
    QString text = html;
    FormatClipboardHtml(text);
    return text;
}

} // namespace

TEST_F(TextGlobalsTest, FormatClipboardHtmlBuildsBookMarkup)
{
    // Blank input gives nothing, and without a line break everything is one paragraph. Lower-case
    // <b> loses its tags while <STRONG> becomes <B>, and a run of BR becomes one
    // EmptyParagraphHtml. A paragraph opening with a dash gets &nbsp; after it. HEAD, SCRIPT, FORM
    // and comments leave only the text after them.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {" \t\r\n  ", ""},
        // one line: one paragraph, even with a heading in it
        {"<H1>Head</H1> <P>Some <STRONG>bold</STRONG> and <b>lower</b> text</P>",
         P + "Head Some <B>bold</B> and lower text" + End},
        {"<P align=center>Chapter One</P>\r\n<P>It was a <I>dark</I> night.</P>",
         Title("Chapter One") + P + "It was a <I>dark</I> night." + End},
        {"<P ALIGN=\"center\">x</P>\r\n<H2 class=c>Title</H2>\r\n<P>Text &ndash; more</P>",
         P + "x" + End + Title("Title") + P + "Text - more" + End},
        {"<P>One</P>\r\n<P>Two</P>", P + "One" + End + P + "Two" + End},
        {"<P>One</P><BR><BR><BR><BR>\r\n<P>Two</P>", P + "One" + End + EmptyParagraphHtml + P + "Two" + End},
        {"<P>- Yes, &lt;he&gt; said</P>\r\n<P>" + Codes({151}) + " No</P>",
         P + "-&nbsp;Yes, " + Codes({139}) + "he" + Codes({155}) + " said" + End + P + "-&nbsp;No" + End},
        {"<HEAD><TITLE>t</TITLE></HEAD><SCRIPT>alert(1)</SCRIPT><FORM><INPUT></FORM><!-- c -->Text", P + "Text" + End},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(Formatted(input), expected) << input.toStdString();
}

TEST_F(TextGlobalsTest, FormatClipboardHtmlKeepsEmptyLinesWhenAsked)
{
    // With this setting every paragraph, the last one too, is followed by EmptyParagraphHtml.
    KeepEmptyLinesOnPaste = 1;
    EXPECT_EQ(Formatted("<P>One</P>\r\n<P>Two</P>"),
              P + "One" + End + EmptyParagraphHtml + P + "Two" + End + EmptyParagraphHtml);
}

TEST_F(TextGlobalsTest, FormatClipboardHtmlKeepsOnlySafeAttributesOnPicturesAndLinks)
{
    // IMG keeps src, alt, sizes, align, border, spacing and title, and A keeps href, name, id and
    // title; event handlers, style, lowsrc, srcset and target go. A javascript: URL, even in mixed
    // case or after a blank, drops the whole attribute.
    const std::pair<QString, QString> cases[] = {
        {"<IMG src=\"a.jpg\" alt=Pic width=20 height=10 onerror=\"alert(1)\" style=\"x\">",
         "<IMG src=\"a.jpg\" alt=Pic width=20 height=10>"},
        {"<IMG align=left border=1 hspace=4 vspace=2 title=\"A lamp\" lowsrc=\"http://x.org/l.gif\" "
         "srcset=\"http://x.org/b.png 2x\" src=\"a.jpg\">",
         "<IMG align=left border=1 hspace=4 vspace=2 title=\"A lamp\" src=\"a.jpg\">"},
        {"<A href=\"http://x.org/\" name=n id=i title=\"The site\" onclick=steal() target=_blank>link</A>",
         "<A href=\"http://x.org/\" name=n id=i title=\"The site\">link</A>"},
        {"<A href=\" JavaScript:alert(1)\">x</A>", "<A>x</A>"},
        {"<IMG src=javascript:alert(1)>", "<IMG>"},
        {"<ADDRESS>addr</ADDRESS>", "addr"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(Formatted(input), P + expected + End) << input.toStdString();
}
