/*
 * Checks that cleaner rows written as clipboard text are recognised and parse back equal,
 * including quotes, markup characters, Cyrillic and empty texts. Rows in the older table page's
 * element form must also be read, and text that is not such rows refused.
 */
#include "quillery/cleaner/RowClipboardText.h"

#include <gtest/gtest.h>

namespace {

TEST(RowClipboardText, RowsSurviveTheClipboard)
{
    const QList<CleanerRow> rows = {{"<a href=\"x\">&amp;", "'q' \"r\" >", true, false, true},
                                    {"", "", false, true, false},
                                    {QString::fromUtf8("Глава"), "$1", false, false, true}};
    const QString text = CleanerRowsToClipboardText(rows);
    EXPECT_TRUE(IsCleanerRowsText(text));
    EXPECT_EQ(ParseCleanerRowsText(text), rows);
}

TEST(RowClipboardText, RowsCopiedFromAnOlderTablePage)
{
    // As the table page serialised its row elements: unquoted values, flags as bare attributes.
    const QString page = "<DIV id=row><INPUT id=RepWhat style=\"WIDTH: 200px\" value=abc>"
                         "<INPUT id=RepBy value='x y'><INPUT id=Case type=checkbox CHECKED>"
                         "<INPUT id=RegExp type=checkbox><INPUT id=Enabled type=checkbox CHECKED>"
                         "<INPUT id=RowNum value=7></DIV>";
    const QList<CleanerRow> rows = ParseCleanerRowsText(page);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].find, "abc");
    EXPECT_EQ(rows[0].replacement, "x y");
    EXPECT_TRUE(rows[0].matchCase);
    EXPECT_FALSE(rows[0].regExp);
    EXPECT_TRUE(rows[0].enabled);
}

TEST(RowClipboardText, ForeignTextsAreRefused)
{
    // Plain words, other markup, a row element inside a BODY or after an element of another id,
    // and the words without their angle bracket are all refused as row text.
    for (const char *text : {"plain words", "<b>bold</b>", "<BODY><INPUT id=RepWhat value=a>",
                             "<INPUT id=caption value=x><INPUT id=RepWhat value=a>", "INPUT id=RepWhat"})
        EXPECT_FALSE(IsCleanerRowsText(text)) << text;
    // Markup with no row elements parses to no rows.
    EXPECT_TRUE(ParseCleanerRowsText("<script>alert(1)</script>").isEmpty());
}

} // namespace
