// The cascade of the pages the suite shows: defaults, presentational
// attributes, style sheets (in the page and linked), inline styles.

#include "platform/webview/CssCascade.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/RangeEdit.h"
#include "platform/webview/LayoutEngine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

double px(double points)
{
    // Points to pixels at 96 dpi: 12 pt is 16 px.
    return points * 4 / 3;
}

TEST(CssCascade, PagesGetTheStylesTheyAskFor)
{
    HtmlDocument doc;
    LayoutEngine engine(doc);
    engine.setDefaultFont("DejaVu Sans", 12);
    // The linked.css that the page loads is read from this folder, because the page's URL puts it
    // there.
    QString folder = QStringLiteral(LW_TEST_DATA);
    doc.loadHtml("<HTML><HEAD><LINK rel=stylesheet href=\"linked.css\">"
                 "<STYLE> DIV { line-height:110% } span.b { font-weight: bold } font.n { color: red }"
                 " .t { font-style: italic } #x { color: #0000ff } </STYLE></HEAD>"
                 "<BODY LEFTMARGIN =2 RIGHTMARGIN =0 TOPMARGIN =3 text=112233 bgColor=FFFFE0 "
                 "style=\"FONT-SIZE: large; MARGIN-BOTTOM:245px\">"
                 "<BASEFONT id=bf size=2 face=Verdana><DIV id=d align=justify><SPAN id=sb class=b>b</SPAN>"
                 "<FONT id=fn class=n size=7>n</FONT><FONT id=rel size=+1>r</FONT><SPAN id=st class=\"q t\">t</SPAN>"
                 "<SPAN id=x class=b style=\"color: #00ff00\">x</SPAN><SPAN id=l class=linked>l</SPAN>"
                 "<A id=a href=\"y.htm\">a</A><A id=n name=n>n</A><SUB id=sub>2</SUB>"
                 "<H2 id=h2 align=center>h</H2></DIV></BASEFONT>"
                 "<BUTTON id=btn style=\"font: 7pt Small Fonts; background-image:url(icons/drop.ico)\">b</BUTTON>"
                 "</BODY></HTML>",
                 "file://" + folder + "/page.htm");
    CssCascade &css = engine.cascade();
    auto style = [&](const char *id) -> const ComputedStyle & { return css.styleOf(*doc.getElementById(id).node()); };
    const ComputedStyle &body = css.styleOf(*doc.body().node());
    EXPECT_EQ(body.marginLeft, 2);
    EXPECT_EQ(body.marginRight, 0);
    EXPECT_EQ(body.marginTop, 3);
    // The margins come from LEFTMARGIN, RIGHTMARGIN and TOPMARGIN, and the bottom one comes from
    // the inline style.
    EXPECT_EQ(body.marginBottom, 245);
    EXPECT_EQ(body.color, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(body.background, QColor(0xff, 0xff, 0xe0));
    // The keyword `large` is 14 pt, as the size table below gives.
    EXPECT_DOUBLE_EQ(body.fontSizePx, px(14));

    EXPECT_EQ(style("bf").fontFamily, "Verdana");
    // BASEFONT size 2 is 9 pt; the DIV inside it also takes its Verdana face.
    EXPECT_DOUBLE_EQ(style("bf").fontSizePx, px(9));
    EXPECT_EQ(style("d").textAlign, TextAlign::Justify);
    EXPECT_EQ(style("d").lineHeightPercent, 110);
    EXPECT_EQ(style("d").fontFamily, "Verdana");
    EXPECT_TRUE(style("sb").bold);
    EXPECT_EQ(style("fn").color, QColor(Qt::red));
    // FONT size 7 is 24 pt, the top of the size table.
    EXPECT_DOUBLE_EQ(style("fn").fontSizePx, px(24));
    EXPECT_DOUBLE_EQ(style("rel").fontSizePx, px(10)); // BASEFONT 2 + 1
    EXPECT_TRUE(style("st").italic);
    EXPECT_EQ(style("x").color, QColor(0, 255, 0)); // inline beats the id rule
    EXPECT_TRUE(style("x").bold);
    // Both values come only from the linked sheet's rule for class `linked`.
    EXPECT_EQ(style("l").color, QColor(0, 255, 0));
    EXPECT_DOUBLE_EQ(style("l").fontSizePx, px(24));
    EXPECT_TRUE(style("a").underline);
    EXPECT_TRUE(style("a").pointingCursor);
    EXPECT_FALSE(style("n").underline); // a named anchor does not show
    EXPECT_EQ(style("sub").verticalAlign, VerticalAlign::Sub);
    EXPECT_EQ(style("h2").textAlign, TextAlign::Center);
    EXPECT_TRUE(style("h2").bold);
    EXPECT_DOUBLE_EQ(style("btn").fontSizePx, px(7));
    EXPECT_EQ(style("btn").fontFamily, "Small Fonts");
    // The image reference is kept as written, not resolved against the page.
    EXPECT_EQ(style("btn").backgroundImage, "icons/drop.ico");
}

// A page reads the style sheets of its own folder and below, and no other file.
TEST(CssCascade, LinkedSheetsComeOnlyFromThePagesFolder)
{
    QTemporaryDir dir;
    // `in.css` sits below the page's folder `book`, while `out.css` sits one level above it.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/book/css"));
    const auto write = [&](const QString &name, const QByteArray &rule) {
        QFile file(dir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rule);
    };
    write("book/css/in.css", "#in { font-weight: bold }");
    write("out.css", "#out1, #out2, #out3 { font-weight: bold }");
    HtmlDocument doc;
    LayoutEngine engine(doc);
    // The same outside sheet is named three ways: relatively with "..", by absolute path and by
    // file: URL.
    doc.loadHtml("<HTML><HEAD><LINK rel=stylesheet href=\"css/in.css\"><LINK rel=stylesheet href=\"../out.css\">"
                 "<LINK rel=stylesheet href=\"" + dir.path() + "/out.css\"><LINK rel=stylesheet href=\"file://"
                     + dir.path() + "/out.css\"></HEAD><BODY><P id=in>a</P><P id=out1>b</P></BODY></HTML>",
                 "file://" + dir.path() + "/book/page.htm");
    CssCascade &css = engine.cascade();
    EXPECT_TRUE(css.styleOf(*doc.getElementById("in").node()).bold);
    // None of the three ways reaches a file outside the page's folder.
    EXPECT_FALSE(css.styleOf(*doc.getElementById("out1").node()).bold);
}

// A style follows the element's parents: an edit that moves a node under new
// parents, or changes an attribute above it, reaches its cached style.
TEST(CssCascade, EditsReachTheStylesOfWhatTheyMoveOrChange)
{
    HtmlDocument doc;
    LayoutEngine engine(doc);
    doc.loadHtml("<HTML><BODY><DIV id=d><B><SPAN id=in>x</SPAN></B><SPAN id=out>y</SPAN></DIV>"
                 "<DIV id=e><FONT id=f color=red><SPAN id=deep>z</SPAN></FONT></DIV></BODY></HTML>");
    CssCascade &css = engine.cascade();
    auto style = [&](const char *id) -> const ComputedStyle & { return css.styleOf(*doc.getElementById(id).node()); };
    EXPECT_TRUE(style("in").bold);
    EXPECT_FALSE(style("out").bold);
    EXPECT_EQ(style("deep").color, QColor(Qt::red));
    const NodePtr d = doc.getElementById("d").nodePtr();
    // Removing the formatting over all of d's children removes the B, and the cached style of the
    // SPAN that was inside it must follow.
    RangeEdit::removeFormat({d, 0}, {d, int(d->children.size())});
    EXPECT_FALSE(style("in").bold);
    ASSERT_TRUE(doc.getElementById("f").setAttribute("color", "blue"));
    EXPECT_EQ(style("deep").color, QColor(Qt::blue));
    // The DIV is moved under a new green FONT, so its style has to be worked out again from its
    // new parents.
    ASSERT_TRUE(doc.getElementById("e").setOuterHTML("<FONT id=g color=green><DIV id=moved>w</DIV></FONT>"));
    // Green is the named colour, 0x80 for green, not full green.
    EXPECT_EQ(style("moved").color, QColor(0, 0x80, 0));
}

TEST(CssCascade, FontSizeTableAndKeywords)
{
    // Each row pairs a CSS size keyword with its HTML font size and that size's point value.
    const struct
    {
        const char *keyword;
        int size;
        double points;
    } table[] = {{"xx-small", 1, 8}, {"x-small", 2, 9},  {"small", 3, 10},   {"medium", 4, 12},
                 {"large", 5, 14},   {"x-large", 6, 18}, {"xx-large", 7, 24}};
    for (const auto &row : table) {
        EXPECT_EQ(HtmlSizeForKeyword(row.keyword), row.size);
        EXPECT_EQ(FontPointsForHtmlSize(row.size), row.points);
    }
    // An unknown keyword maps to size 0.
    EXPECT_EQ(HtmlSizeForKeyword("huge"), 0);
}

} // namespace
