// What the own-format save window makes of its fields: the file name, the
// series tag, the abstract, and the genre and language pick lists.
#include "quillery/book/LwAbstract.h"
#include "quillery/book/LwFileNaming.h"
#include "quillery/book/LwPickLists.h"
#include "LwBookTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each row gives a title, an author, a series tag and the latin flag with the expected name. An
// empty title gives "untitled". The author is turned last name first and joined by an underscore.
// The tag goes before the title. Without an author the tag is dropped as well.
TEST(LwFileNamingTest, NamesFromTitleAuthorAndSeries)
{
    // With latin set, the Cyrillic row expects a transliterated name. The last row expects "?" and
    // ":" removed without leaving doubled blanks.
    const struct {
        const char *title;
        const char *author;
        const char *tag;
        bool latin;
        const char *name;
    } cases[] = {
        {"", "Anna Lee", "", false, "untitled"},
        {"Night", "Anna Lee", "", false, "Lee Anna_Night"},
        {"Night", "Anna Lee", "(ab3)", false, "Lee Anna_(ab3) Night"},
        {"Night", "", "(ab3)", false, "Night"},
        {"Night", "Anna van Lee", "", false, "Lee Anna_Night"}, // a blank in the last name keeps what follows it
        {"Ночь", "Анна Ли", "", false, "Ли Анна_Ночь"},
        {"Ночь", "Анна Ли", "", true, "Li Anna_Noch'"},
        {"What? Night: 2", "", "", false, "What Night 2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeLwFileName(QString::fromUtf8(c.title), QString::fromUtf8(c.author), QString::fromUtf8(c.tag), c.latin),
                  QString::fromUtf8(c.name))
            << c.title << " / " << c.author;
}

// A tag is taken only from a line in parentheses: the lowercased initial of each word, then the
// number, so "(Dark Tower 4)" gives "(dt4)". "The" and a dash are passed over. A one-word series
// keeps its word after the initial. A line without parentheses, or one as short as "(a)", gives
// nothing.
TEST(LwFileNamingTest, SeriesShortTags)
{
    const struct {
        const char *line;
        const char *tag;
    } cases[] = {{"(Dark Tower 4)", "(dt4)"}, {"(Foundation 2)", "(f2)"}, {"(Foundation)", "(f)"},
                 {"(Ash)", "(aAsh)"},         {"(The Dark Tower - 4)", "(dt4)"}, {"Dark Tower 4", ""},
                 {"(a)", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(SeriesShortTag(QString::fromLatin1(c.line)), QString::fromLatin1(c.tag)) << c.line;
}

// Only the justified DIVs become lines, each indented by four blanks and joined by CRLF. The
// centred heading and the empty DIV vanish, tags are stripped and "&nbsp;" turns into a blank.
// Doubled blanks collapse, and "&amp;" is dropped along with one blank.
TEST(LwAbstractTest, AnnotationParagraphsBecomeIndentedLines)
{
    const QString annotation = QStringLiteral(
        "<SPAN id=annotation>\r\n<DIV align=center>Annotation</DIV>\r\n<DIV align=justify>First&nbsp;paragraph, "
        "<I>with</I>  italics.</DIV>\r\n<DIV align=justify></DIV><DIV align=justify>Second &amp; last.</DIV></SPAN>");
    EXPECT_EQ(CreateLwAbstract(annotation), QStringLiteral("    First paragraph, with italics.\r\n    Second last."));
    EXPECT_EQ(CreateLwAbstract(QString()), QString());
}

class LwPickListTest : public ::testing::Test
{
protected:
    QString Path() const { return m_dir.path() + QStringLiteral("/LwGenres.dat"); }
    QTemporaryDir m_dir;
};

TEST_F(LwPickListTest, FileRoundTripInTheSystemCodePage)
{
    EXPECT_TRUE(LoadPickList(Path()).isEmpty()); // missing file
    // Blanks around items are trimmed and empty or blank-only lines are dropped. The non-ASCII
    // bytes must read back as the middle expected item in the system code page.
    WriteBytes(Path(), "  poetry  \r\n\r\n   \r\n\xF1\xEA\xE0\xE7\xEA\xE0\r\nnovel");
    const QStringList items = LoadPickList(Path());
    EXPECT_EQ(items, QStringList({"poetry", QString::fromUtf8("сказка"), "novel"}));
    ASSERT_TRUE(SavePickList(Path(), items));
    // Saving writes one CRLF after every item, the last one included.
    EXPECT_EQ(ReadBytes(Path()), QByteArray("poetry\r\n\xF1\xEA\xE0\xE7\xEA\xE0\r\nnovel\r\n"));
    ASSERT_TRUE(SavePickList(Path(), {})); // an emptied list leaves no file
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST(LwPickListEditTest, AddAndPick)
{
    QStringList languages = DefaultLwLanguages();
    // The duplicate check ignores case. Text of blanks alone is refused and the list is left as it
    // was.
    EXPECT_EQ(AddToPickList(languages, QStringLiteral("english")), PickListAdd::AlreadyListed);
    EXPECT_EQ(AddToPickList(languages, QStringLiteral("   ")), PickListAdd::EmptyText);
    EXPECT_EQ(languages, DefaultLwLanguages());
    // The trimmed text goes to the front. Picking index 3 of Latin, English, Russian, French,
    // Spanish, German then moves French to the front.
    EXPECT_EQ(AddToPickList(languages, QStringLiteral("  Latin ")), PickListAdd::Added);
    EXPECT_EQ(languages.first(), QStringLiteral("Latin"));
    EXPECT_EQ(PickFromList(languages, 3), QStringLiteral("French"));
    EXPECT_EQ(languages, QStringList({"French", "Latin", "English", "Russian", "Spanish", "German"}));
    EXPECT_EQ(DefaultLwGenres().size(), 12);
}

} // namespace
