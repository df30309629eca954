#include "quillery/import/HtmlToPlainText.h"
#include "platform/codepage/CodePage.h"
#include "ImportTestEnvironment.h"
#include "quillery/core/MainDefinition.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlToPlainText, TagsGoOnlyFromMarkupWithBlockTags)
{
    ImportTestEnvironment env;
    const struct
    {
        const char *input;
        const char *expected;
    } cases[] = {
        // Plain text: escaped brackets come back as brackets; "&amp;" and unknown references go.
        {"Plain text line one,\r\nx &lt;b&gt; y &amp; z &zzz;\r\n", "Plain text line one,\r\nx <b> y z \r\n"},
        // Markup with block tags: line ends from the paragraphs, escaped brackets stay single quotes.
        {"<html><body><p>First paragraph</p>\r\n<p>Second &lt;b&gt;</p></body></html>",
         "First paragraph\r\n Second \xE2\x80\xB9"
         "b\xE2\x80\xBA\r\n"},
        // Lone line feeds and carriage returns become CR LF; tabs and no-break spaces blanks.
        {"one\ntwo\rthree\tfour&nbsp;five", "one\r\ntwo\r\nthree four five"},
    };
    for (const auto &c : cases) {
        QString text = ByteTextOf(c.input);
        HtmlToPlainText(text, false, false, false);
        EXPECT_EQ(text, ByteTextOf(c.expected)) << c.input;
    }
}

TEST(HtmlToPlainText, PrepareOnlyLeavesTagsAndReferences)
{
    ImportTestEnvironment env;
    QString text = QStringLiteral("<p>one &amp; two</p><p>three</p>");
    HtmlToPlainText(text, false, true, false);
    EXPECT_EQ(text, QStringLiteral("<p>one &amp; two</p><p>three</p>"));
}

TEST(HtmlToPlainText, Utf8TextBecomesTheInputCodePage)
{
    ImportTestEnvironment env;
    QString text
        = BytesToByteText(QByteArray("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
                                     "\xD0\xBC\xD0\xB8\xD1\x80 \xD0\xB8 \xD0\xB2\xD1\x81\xD0\xB5\xD0\xBC\r\n"));
    HtmlToPlainText(text, false, false, false);
    EXPECT_EQ(text, ByteTextOf("Привет мир и всем\r\n"));
}

} // namespace
