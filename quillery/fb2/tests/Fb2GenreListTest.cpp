// The genre drop-down's lists: schema order and the recent genres' rules.
#include "quillery/fb2/Fb2GenreList.h"

#include <gtest/gtest.h>

namespace {

// Each value comes back in the order the schema text holds it. A line break between two
// enumerations does not matter, and neither does an enumeration that is not self-closed and holds
// an annotation child.
TEST(Fb2GenreList, SchemaGenresInFileOrder)
{
    const QString schema = QStringLiteral("<xs:simpleType><xs:restriction>"
                                          "<xs:enumeration value=\"sf_history\"/>\n<xs:enumeration value=\"adv_animal\">"
                                          "<xs:annotation/></xs:enumeration><xs:enumeration value=\"prose\"/>");
    EXPECT_EQ(Fb2SchemaGenres(schema), (QStringList{"sf_history", "adv_animal", "prose"}));
}

// Each case reads a file's text, applies its picks in order, then compares the list shown with the
// text written back. A pick moves to the front without doubling: "a; b; c" with pick c gives c, a,
// b. Picking x, y, x on an empty file leaves x, y. A sixth entry is dropped when a seventh is
// picked in front.
TEST(Fb2GenreList, RecentGenresRules)
{
    struct Case {
        const char *file;
        QStringList picks;
        QStringList shown;
        const char *saved;
    };
    const Case cases[] = {
        {" a ;b; c", {}, {"a", "b", "c"}, "a; b; c"},
        {"a; b; c", {"c"}, {"c", "a", "b"}, "c; a; b"},
        {"", {"x", "y", "x"}, {"x", "y"}, "x; y"},
        {"1; 2; 3; 4; 5; 6", {"7"}, {"7", "1", "2", "3", "4", "5"}, "7; 1; 2; 3; 4; 5"},
        // A long file shows all its entries; the first pick keeps six.
        {"1; 2; 3; 4; 5; 6; 8", {"7"}, {"7", "1", "2", "3", "4", "5", "8"}, "7; 1; 2; 3; 4; 5"},
    };
    for (const Case &c : cases) {
        // A fresh list for every case, so no pick carries over into the next row.
        Fb2RecentGenres genres;
        genres.read(QString::fromUtf8(c.file));
        for (const QString &pick : c.picks)
            genres.pick(pick);
        EXPECT_EQ(genres.shown(), c.shown) << c.file;
        EXPECT_EQ(genres.fileText(), QString::fromUtf8(c.saved)) << c.file;
    }
}

// The picked genre goes first, joined by ", " to the trimmed old text. Old text that is only
// blanks leaves the pick alone, with no separator.
TEST(Fb2GenreList, PickGoesBeforeTheOldText)
{
    EXPECT_EQ(Fb2GenreFieldAfterPick(QStringLiteral("picked"), QStringLiteral(" old ")), QStringLiteral("picked, old"));
    EXPECT_EQ(Fb2GenreFieldAfterPick(QStringLiteral("picked"), QStringLiteral("  ")), QStringLiteral("picked"));
}

} // namespace
