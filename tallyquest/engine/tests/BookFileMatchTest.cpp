/*
 * Table-driven tests of the book-file helpers: splitting a file name into author, title and
 * series; the twice-occurring check; number formatting and padded size and series keys; the
 * extension filter of MakeBookRow; archive names; and local-time dates. Each loop streams its
 * input into failure messages, so a failing row names itself.
 */
#include "tallyquest/engine/BookFileMatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

struct SplitCase
{
    const char *name;
    const char *author, *title, *series;
};

TEST(BookNameSplit, FollowsTheUnderscoreAndBracketRules)
{
    // The cases expect the following. A bracketed number of one to six digits right after the
    // underscore, followed by a space, becomes the series. A second underscore leaves no author
    // and keeps the whole name as the title. A name without an underscore is all author.
    const SplitCase cases[] = {
        {"Marsh Anna_Winter Road", "Marsh Anna", "Winter Road", ""},
        {"Brook_(3) Second Harbour", "Brook", "Second Harbour", "3"},
        {"Brook_(3)Harbour", "Brook", "(3)Harbour", ""},
        {"Winter_Road_1", "", "Winter_Road_1", ""},
        {"Harbour", "Harbour", "", ""},
        {"  Harbour  ", "Harbour", "", ""},
        {"_Winter Road", "", "Winter Road", ""},
        {"_", "", "", ""},
        {"Brook_", "Brook", "", ""},
        {"Brook_(123456) Six", "Brook", "Six", "123456"},
        {"Brook_(1234567) Seven", "Brook", "(1234567) Seven", ""},
        {"Brook_() Empty", "Brook", "() Empty", ""},
        {"Brook_(  ) Blank", "Brook", "(  ) Blank", ""},
        {"Brook_(Vol 3) ", "Brook", "(Vol 3)", ""},
        {"Брук_(2) Гавань", "Брук", "Гавань", "2"},
    };
    for (const SplitCase &c : cases) {
        QString author, title, series;
        SplitBookFileName(QString::fromUtf8(c.name), author, title, series);
        EXPECT_EQ(author, QString::fromUtf8(c.author)) << c.name;
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(series, QString::fromUtf8(c.series)) << c.name;
    }
}

TEST(BookNameSplit, OccursTwiceCountsFromTheStartPosition)
{
    // Positions are 1-based: from 3 only the underscore at 4 is left, so "a_b_c" no longer has
    // two.
    EXPECT_TRUE(OccursTwiceFrom("a_b_c", "_", 1));
    EXPECT_FALSE(OccursTwiceFrom("a_b_c", "_", 3));
    EXPECT_FALSE(OccursTwiceFrom("a_b", "_", 1));
    EXPECT_FALSE(OccursTwiceFrom("aXbxc", "x", 1)); // case-sensitive
}

TEST(BookRowCells, SizesAndTheirKeys)
{
    const struct
    {
        unsigned long long size;
        const char *shown, *key;
    } cases[] = {
        {0, "0", "000000000000"},
        {999, "999", "000000000999"},
        {1000, "1 000", "000000001000"},
        {1234567, "1 234 567", "000001234567"},
        {4294967296ULL, "4 294 967 296", "004294967296"},
        {1234567890123ULL, "1 234 567 890 123", "1234567890123"},
    };
    for (const auto &c : cases) {
        const QString digits = QString::number(c.size);
        EXPECT_EQ(FormatNumberWithSpaces(digits), c.shown);
        EXPECT_EQ(SizeSortKey(digits), c.key);
    }
}

TEST(BookRowCells, SeriesKeysPadTheNumber)
{
    // A run of digits is padded to 8 in the key, while a 9-digit number stays unchanged.
    EXPECT_EQ(SeriesSortKey("Vol 3"), "Vol 00000003");
    EXPECT_EQ(SeriesSortKey("3a"), "0000003a");
    EXPECT_EQ(SeriesSortKey("abc"), "abc");
    EXPECT_EQ(SeriesSortKey("123456789"), "123456789");
    EXPECT_EQ(SeriesSortKey(""), "");
}

TEST(BookExtensions, WholeEntriesOfTheListOnly)
{
    const QString list = "txt;doc;rtf;html0;fb2;lit;rb;htm;html;shtml";
    const struct
    {
        const char *file;
        const char *list;
        bool passes;
        const char *type;
    } cases[] = {
        {"book.txt", nullptr, true, "txt"},
        {"BOOK.TXT", nullptr, true, "txt"},
        {"book.ml", "html", false, ""},
        {"book.htm", "html", false, ""},
        {"book.t", nullptr, false, ""},
        {"book.rtf", nullptr, true, "rtf"},
        {"book.rft", nullptr, false, ""},
        {"book.zip", nullptr, false, ""},
        {"book", nullptr, false, ""},
        {"book", "txt;;doc", true, ""},
        {"x.backup", "txt;;doc", true, ""}, // longer than 5: no extension
        // Blanks around an entry are no part of it, in any script; inside one they are.
        {"book.doc", "txt; doc", true, "doc"},
        {"book.txt", " txt ;doc", true, "txt"},
        {"книга.фб", "txt;\u00A0фб ", true, "фб"},
        {"book.doc", "txt;d oc", false, ""},
        {"book", "txt; ;doc", true, ""},
        {"book", "txt;doc; ", false, ""}, // an empty entry counts between two separators only
        {"book", " ;txt", false, ""},
        {"Author_Title.fb2.zip", "zip", true, "fb2"},
        {"Author_Title.zip", "zip", true, ""},
        {"Vol. One_Title.rar", "rar", true, ""},
    };
    for (const auto &c : cases) {
        // Every row is built with size 10 and date 0; only the extension outcome is checked.
        const std::optional<BookRow> row =
            MakeBookRow("/b/" + QString(c.file), c.file, 10, 0, c.list ? QString(c.list) : list);
        // ASSERT stops the test at the first row whose pass or fail is wrong, before its type is
        // read.
        ASSERT_EQ(row.has_value(), c.passes) << c.file << " / " << (c.list ? c.list : "default");
        if (row) {
            EXPECT_EQ((*row)[CellType], c.type) << c.file;
        }
    }
}

TEST(BookRowCells, ArchiveRowsSplitTheInnerName)
{
    // A "zip" archive passes on its own extension, and the name inside it is then split.
    std::optional<BookRow> row = MakeBookRow("/b/Author_Title.fb2.zip", "Author_Title.fb2.zip", 2, 0, "zip");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[CellAuthor], "Author");
    EXPECT_EQ((*row)[CellTitle], "Title");
    EXPECT_EQ((*row)[CellFull], "/b/Author_Title.fb2.zip");
    row = MakeBookRow("/b/Vol. One_Title.zip", "Vol. One_Title.zip", 2, 0, "zip");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[CellAuthor], "Vol"); // the inner name loses everything from its last "."
}

TEST(BookRowCells, DateIsLocalTime)
{
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "XYZ-3"); // three hours east of UTC
    // tzset makes the changed TZ take effect before the date is formatted.
    tzset();
    std::tm utc {};
    utc.tm_year = 2007 - 1900;
    utc.tm_mon = 1;
    utc.tm_mday = 3;
    // 06:05 UTC on 3 February, three hours east, is expected as 09:05 local time.
    utc.tm_hour = 6;
    utc.tm_min = 5;
    EXPECT_EQ(FormatBookDate(timegm(&utc)), "2007.02.03 09:05");
    // Restores TZ, unsetting it when it was absent, and calls tzset again so later tests see the
    // original zone.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

} // namespace
