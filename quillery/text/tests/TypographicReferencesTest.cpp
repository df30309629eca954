#include "quillery/text/TypographicReferences.h"
#include "TextTestGlobals.h"
#include "quillery/testing/RecordingStatusServices.h"

namespace {

QString Utf8Bytes(const char *text)
{
    return BytesToByteText(QByteArray(text));
}

struct Case
{
    QString input;
    QString codePage; // ReplaceNonStandardHtmlCodes
    QString utf8; // ReplaceFarHtmlCodesByUtf8
};

} // namespace

TEST(TypographicReferences, BothRoutinesFollowTheGroupOrder)
{
    const QChar cp145 = ByteTextChar(145), cp137 = ByteTextChar(137), cp147 = ByteTextChar(147);
    const Case cases[] = {
        {"no references &#9;", "no references &#9;", "no references &#9;"},
        {"a&#8722;b&#8194;c&#8195;&#8201;", "a-b c  ", "a-b c  "},
        {"&#8211;&#8212;&#8213;&#8209;&#8210;", "-----", "-----"},
        // the dash is consumed in group B, the quotation mark still in group C
        {"&#8211;&#8220;", "-" + QString(cp147), "-" + Utf8Bytes("“")},
        // "&#8240;" keeps the test before groups C and D true after B
        {"&#8211;x&#8240;", "-x" + QString(cp137), "-x" + Utf8Bytes("‰")},
        {"&#8216;q&#8219;&#8251;", QString(cp145) + "q&#8219;&#8251;", Utf8Bytes("‘q‛※")},
        {"&#8229;&#8252;&#8254;", "..!!-", Utf8Bytes("‥‼‾")},
        // only a group F reference: no "&#82", groups B to E skipped
        {"&#8364;", QString(ByteTextChar(136)), Utf8Bytes("€")},
        {"x&#8304;y&#8260;&#8725;&#8470;", "x0y//N", Utf8Bytes("x⁰y⁄∕№")},
        {"&#8482;", QString(ByteTextChar(153)), Utf8Bytes("™")},
        // hexadecimal, leading zeros and named entities are not in the family
        {"&#x2014;&#08212;&mdash;", "&#x2014;&#08212;&mdash;", "&#x2014;&#08212;&mdash;"},
    };
    for (const Case &c : cases) {
        QString codePage = c.input;
        ReplaceNonStandardHtmlCodes(codePage, true);
        EXPECT_EQ(codePage, c.codePage) << c.input.toStdString();
        QString utf8 = c.input;
        ReplaceFarHtmlCodesByUtf8(utf8, true);
        EXPECT_EQ(utf8, c.utf8) << c.input.toStdString();
    }
}

TEST(TypographicReferences, StatusTextOnlyWhenTheFamilyIsPresent)
{
    RecordingStatusServices status;
    QString text = "plain &#9;";
    ReplaceNonStandardHtmlCodes(text, false);
    ReplaceFarHtmlCodesByUtf8(text, false);
    EXPECT_EQ(status.writes, 0);

    text = "&#8230;";
    ReplaceFarHtmlCodesByUtf8(text, false);
    EXPECT_EQ(status.panels.value("msg"), "...replacing far html codes by utf-8...");
    text = "&#8230;";
    ReplaceNonStandardHtmlCodes(text, false);
    EXPECT_EQ(status.panels.value("msg"), "...replacing non-standard html codes...");
    const int before = status.writes;
    text = "&#8230;";
    ReplaceNonStandardHtmlCodes(text, true);
    EXPECT_EQ(status.writes, before);
}
