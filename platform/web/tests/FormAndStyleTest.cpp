// Form state reflected in the serialised page, and the style object.

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Typed values, set attributes, textarea text and checkbox state must all show up in outerHTML, so
// serialised HTML carries what the user entered and brings it back when it is parsed again.
TEST(FormState, TypedValueIsWrittenAsTheValueAttribute)
{
    HtmlDocument doc;
    doc.loadHtml("<body><DIV id=blk><INPUT id=b_genre class=g VALUE=''><INPUT id=noval class=t>"
                 "<TEXTAREA id=ta>old</TEXTAREA><INPUT id=cb type=checkbox></DIV></body>");
    HtmlElement genre = doc.getElementById("b_genre");
    ASSERT_TRUE(genre.setValue("a, b")); // what typing into the field does
    // setValue adds a lower-case value attribute after the attributes as written. It is quoted
    // here because "a, b" holds a comma and a space.
    EXPECT_EQ(genre.outerHTML(), "<INPUT id=b_genre class=g value=\"a, b\">");
    EXPECT_TRUE(genre.outerHTML().endsWith("value=\"a, b\">"));

    HtmlElement noValue = doc.getElementById("noval");
    ASSERT_TRUE(noValue.setAttribute("value", "QLY-1"));
    EXPECT_EQ(noValue.value(), "QLY-1") << "setAttribute changes what is shown";
    // A value with no spaces or special characters is written unquoted.
    EXPECT_EQ(noValue.outerHTML(), "<INPUT id=noval class=t value=QLY-1>");
    ASSERT_TRUE(noValue.setInnerText("via innerText"));
    EXPECT_EQ(noValue.innerText(), "via innerText");

    HtmlElement area = doc.getElementById("ta");
    ASSERT_TRUE(area.setValue("x < y & z"));
    // A textarea's value is its content, so < and & are escaped in the HTML, while innerText
    // returns them raw.
    EXPECT_EQ(area.outerHTML(), "<TEXTAREA id=ta>x &lt; y &amp; z</TEXTAREA>");
    EXPECT_EQ(area.innerText(), "x < y & z");

    HtmlElement box = doc.getElementById("cb");
    EXPECT_FALSE(box.checked());
    ASSERT_TRUE(box.setChecked(true));
    // The checked state is written as a bare upper-case CHECKED attribute.
    EXPECT_EQ(box.outerHTML(), "<INPUT id=cb type=checkbox CHECKED>");
    // The attribute text "false" reads back as unchecked, so the value is interpreted rather than
    // only tested for presence.
    ASSERT_TRUE(box.setAttribute("checked", "false"));
    EXPECT_FALSE(box.checked());

    // Collapsing a block keeps its HTML; re-inserting it brings the typed values back.
    HtmlElement block = doc.getElementById("blk");
    // This string is the only copy of the block's state. Restoring it parses the value attributes
    // and textarea text again, which is how the look-ups below find the typed values.
    QString saved = block.outerHTML();
    ASSERT_TRUE(block.setOuterHTML("<DIV id=collapsed></DIV>"));
    ASSERT_TRUE(doc.getElementById("collapsed").setOuterHTML(saved));
    EXPECT_EQ(doc.getElementById("b_genre").value(), "a, b");
    EXPECT_EQ(doc.getElementById("ta").value(), "x < y & z");
}

TEST(FormState, OnlyFieldsHaveValues)
{
    HtmlDocument doc;
    doc.loadHtml("<body><div id=d>x</div></body>");
    HtmlElement d = doc.getElementById("d");
    // An element that is not a form field refuses setValue and setChecked with false and reads an
    // empty value.
    EXPECT_FALSE(d.setValue("v"));
    EXPECT_EQ(d.value(), "");
    EXPECT_FALSE(d.setChecked(true));
}

TEST(Style, ReadsWithoutRewritingAndRegeneratesOnWrite)
{
    HtmlDocument doc;
    doc.loadHtml("<body><font id=m style=\"background-color:#FFB848\">x</font>"
                 "<BUTTON id=b STYLE=\"cursor:hand\">b</BUTTON><SPAN id=s>y</SPAN>"
                 "<IMG id=i style=\"HEIGHT: 120px; WIDTH: 200px;\"></body>");
    HtmlElement mark = doc.getElementById("m");
    // Colours read through style() come back as lower-case hex, while the attribute keeps #FFB848
    // untouched.
    EXPECT_EQ(mark.style().backgroundColor(), "#ffb848");
    EXPECT_EQ(mark.outerHTML(), "<FONT id=m style=\"background-color:#FFB848\">x</FONT>") << "verbatim until written";
    // Only the attribute name is lower-cased on output (STYLE becomes style). The value stays
    // verbatim.
    EXPECT_EQ(doc.getElementById("b").outerHTML(), "<BUTTON id=b style=\"cursor:hand\">b</BUTTON>");
    EXPECT_EQ(doc.getElementById("i").style().width(), "200px");

    ASSERT_TRUE(mark.style().setColor("blue"));
    // The first write writes the whole attribute again: the existing declaration first, then the
    // new one, as upper-case "NAME: value" pairs joined by "; ".
    EXPECT_EQ(mark.outerHTML(), "<FONT id=m style=\"BACKGROUND-COLOR: #ffb848; COLOR: blue\">x</FONT>");
    // Setting a property to an empty string removes its declaration.
    ASSERT_TRUE(mark.style().setBackgroundColor(""));
    EXPECT_EQ(mark.outerHTML(), "<FONT id=m style=\"COLOR: blue\">x</FONT>");
    ASSERT_TRUE(mark.style().setColor(""));
    // When the last declaration goes, the style attribute itself is dropped.
    EXPECT_EQ(mark.outerHTML(), "<FONT id=m>x</FONT>");

    HtmlElement span = doc.getElementById("s");
    // A span without a style attribute gains one. Setting the same property twice replaces the
    // value rather than adding a second declaration.
    ASSERT_TRUE(span.style().setBackgroundColor("#191970"));
    EXPECT_EQ(span.style().backgroundColor(), "#191970");
    ASSERT_TRUE(span.style().setBackgroundColor("#FFB848"));
    EXPECT_EQ(span.outerHTML(), "<SPAN id=s style=\"BACKGROUND-COLOR: #ffb848\">y</SPAN>");
    EXPECT_EQ(span.style().textDecoration(), "");
}

TEST(Style, BodyFontAndMargins)
{
    HtmlDocument doc;
    doc.loadHtml("<body style=\"FONT-WEIGHT: normal; FONT-SIZE: medium; LINE-HEIGHT:normal; FONT-FAMILY:Times New "
                 "Roman; MARGIN-BOTTOM:245px\"><div>a</div></body>");
    HtmlStyle style = doc.body().style();
    EXPECT_EQ(style.fontFamily(), "Times New Roman");
    EXPECT_EQ(style.fontSize(), "medium");
    EXPECT_EQ(style.lineHeight(), "normal");
    EXPECT_EQ(style.marginBottom(), "245px");
    EXPECT_EQ(style.marginLeft(), "");
    ASSERT_TRUE(style.setFontSize("100%"));
    ASSERT_TRUE(style.setLineHeight("120%"));
    // Untouched declarations keep their order and values but are rewritten in the "NAME: value"
    // form. For example, LINE-HEIGHT:normal becomes LINE-HEIGHT: 120% in its original place.
    EXPECT_EQ(doc.body().getAttribute("style"),
              "FONT-WEIGHT: normal; FONT-SIZE: 100%; LINE-HEIGHT: 120%; "
              "FONT-FAMILY: Times New Roman; MARGIN-BOTTOM: 245px");
}

TEST(Style, DeclarationsSplitOutsideQuotesAndParentheses)
{
    // A semicolon inside url(...) or inside quotes does not end a declaration, the empty
    // declaration between ";;" is dropped, and names and values are trimmed, leaving 3 entries.
    auto d = ParseStyleDeclarations("background-image:url(a;b.png); font-family:'A;B', serif;;  color : Red ");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].value, "url(a;b.png)");
    EXPECT_EQ(d[1].value, "'A;B', serif");
    EXPECT_EQ(d[2].name, "color");
    EXPECT_EQ(d[2].value, "Red");
}

} // namespace
