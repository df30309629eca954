/*
 * Tests the sorting of result rows and the search for text in a single cell. Row fills the
 * displayed size, formatted with spaces, along with hidden sort keys for size and series. Sorting
 * a visible column goes through the key cell that SortCellOfColumn picks. The search takes a
 * 1-based start position and returns the 1-based position of the hit through found. Whole-word
 * matching depends on the separator set that the last test pins down.
 */
#include "tallyquest/engine/ResultSearch.h"

#include "tallyquest/engine/BookFileMatch.h"

#include <gtest/gtest.h>

namespace {

BookRow Row(const QString &author, unsigned long long size, const QString &series = QString())
{
    BookRow row;
    row[CellAuthor] = author;
    row[CellSerie] = series;
    row[CellSize] = FormatNumberWithSpaces(QString::number(size));
    row[CellSortSize] = SizeSortKey(QString::number(size));
    row[CellSortSer] = SeriesSortKey(series);
    return row;
}

QStringList Authors(const std::vector<BookRow> &rows)
{
    QStringList authors;
    for (const BookRow &row : rows)
        authors << row[CellAuthor];
    return authors;
}

TEST(ResultSort, SizeAndSeriesSortByTheirPaddedKeys)
{
    std::vector<BookRow> rows {Row("a", 1000), Row("b", 999), Row("c", 10)};
    // Sorting the number text would give 10, 1000, 999. The size key gives 10, 999, 1000, so the
    // key holds numeric order.
    SortBookRows(rows, SortCellOfColumn(5), true);
    EXPECT_EQ(Authors(rows), QStringList({"c", "b", "a"}));

    rows = {Row("x", 1, "Vol 10"), Row("y", 1, "Vol 2")};
    // The series key puts "Vol 2" before "Vol 10", which plain text order would reverse.
    SortBookRows(rows, SortCellOfColumn(3), true);
    EXPECT_EQ(Authors(rows), QStringList({"y", "x"}));
}

TEST(ResultSort, WithoutCaseAndStableInBothDirections)
{
    std::vector<BookRow> rows {Row("beta", 1), Row("Alpha", 2), Row("ALPHA", 3), Row("alpha", 4), Row("Gamma", 5)};
    SortBookRows(rows, CellAuthor, false);
    // The three spellings of alpha compare equal without case, so they keep their input order
    // whether the sort runs down or up.
    EXPECT_EQ(Authors(rows), QStringList({"Gamma", "beta", "Alpha", "ALPHA", "alpha"}));
    SortBookRows(rows, CellAuthor, true);
    EXPECT_EQ(Authors(rows), QStringList({"Alpha", "ALPHA", "alpha", "beta", "Gamma"}));

    std::vector<BookRow> none;
    SortBookRows(none, CellAuthor, true);
    EXPECT_TRUE(none.empty());
}

TEST(CellSearch, WholeWordAndCase)
{
    const struct
    {
        const char *find, *cell;
        bool matchCase, wholeWord, found;
    } cases[] = {
        {"ab", "ab", false, true, true},
        {"ab", "(ab)", false, true, true},
        {"ab", "x-ab.fb2", false, true, true},
        {"ab", "abc", false, true, false},
        {"ab", "abc ab", false, true, false}, // only the first occurrence is tested
        {"ab", "«ab»", false, true, true},
        {"ab", "ab:c", false, true, false}, // the colon is no separator
        {"AB", "xab", false, false, true},
        {"AB", "xab", true, false, false},
        {"марш", "Зима МАРШ", false, true, true},
    };
    for (const auto &c : cases) {
        int found = 0, start = 1;
        EXPECT_EQ(FindTextInCell(QString::fromUtf8(c.find), QString::fromUtf8(c.cell), {c.matchCase, c.wholeWord},
                                 found, start),
                  c.found)
            << c.find << " in " << c.cell;
    }
}

TEST(CellSearch, StartPositionMovesToTheHitAndBackToOne)
{
    int found = 0, start = 1;
    // Searching from 1 finds the first hit at 1. Searching from found + 1 = 2 finds the second at
    // 4 and moves start to the hit.
    ASSERT_TRUE(FindTextInCell("ab", "ab ab", {}, found, start));
    EXPECT_EQ(found, 1);
    start = found + 1;
    ASSERT_TRUE(FindTextInCell("ab", "ab ab", {}, found, start));
    EXPECT_EQ(found, 4);
    EXPECT_EQ(start, 4);
    start = 5;
    // Searching from 5 finds nothing, and both positions reset: found to 0 and start to 1.
    EXPECT_FALSE(FindTextInCell("ab", "ab ab", {}, found, start));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(found, 0);

    start = -1;
    // With the third option set and a start of -1, the hit reported is the later one, at 4.
    ASSERT_TRUE(FindTextInCell("ab", "ab ab", {false, false, true}, found, start));
    EXPECT_EQ(found, 4);
}

TEST(CellSearch, ThirtySeparators)
{
    const QString separators = QStringLiteral(
        u" -_\"\u00AB\u00BB.$#@\u2013*\u2014(){}[]?!%\u2026\u201C\u201D\u201A,\u2019\u2039\u203A");
    // The set must hold exactly these 30 characters. The apostrophe, the colon, the semicolon, the
    // slash, digits and letters are not separators.
    ASSERT_EQ(separators.size(), 30);
    for (QChar c : separators)
        EXPECT_TRUE(IsWordSeparator(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("':;/0a"))
        EXPECT_FALSE(IsWordSeparator(c)) << int(c.unicode());
}

} // namespace
