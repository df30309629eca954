// The book organizer on a temporary tree: a golden log of one run (moving,
// the library inside the search tree, a name collision, an escaping genre, a
// failed move), copying once, and a run that files nothing.
#include "quillery/book/BookOrganizing.h"
#include "LwBookTestSupport.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/core/FolderWalkers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class BookOrganizingTest : public ::testing::Test
{
protected:
    QString Path(const QString &relative) const { return m_dir.path() + u'/' + relative; }
    void Book(const QString &relative, const QString &genre)
    {
        LwHeaderFields fields;
        fields.author = QStringLiteral("Anna Lee");
        fields.title = QFileInfo(relative).baseName();
        fields.genre = genre;
        QDir().mkpath(QFileInfo(Path(relative)).path());
        WriteBytes(Path(relative), (BuildLwHeader(fields, false) + QStringLiteral("<P>") + relative).toLatin1());
    }
    QString Log() const { return QString::fromLatin1(ReadBytes(Path("organizer.log"))); }
    void Run(bool move)
    {
        RunBookOrganizer(Path("books"), Path("books/library"), [move] { return move; }, Path("organizer.log"),
                         QStringLiteral("12/15/2026"), {});
    }

    QTemporaryDir m_dir;
};

TEST_F(BookOrganizingTest, MovingRunGivesTheGoldenLog)
{
    Book("books/a.html0", "Fantasy");
    Book("books/b.html0", "fantasy");
    Book("books/no genre.html0", "");
    Book("books/up.html0", "../x");
    Book("books/blocked.html0", "poetry");
    Book("books/sub/a.html0", "FANTASY"); // same name and genre as books/a.html0
    WriteBytes(Path("books/plain.html0"), "<html>not a book file</html>");
    QDir().mkpath(Path("books/library"));
    WriteBytes(Path("books/library/poetry"), "a file where the genre folder should go");

    Run(true);

    const QString lib = Path("books/library/");
    const QString crLf = QStringLiteral("\r\n");
    const auto entry = [&](const QString &from, const QString &verb, const QString &to) {
        return Path(from) + crLf + verb + crLf + to + crLf + crLf;
    };
    const QString expected = QStringLiteral("       Book Organizer log file. Date: 12/15/2026") + crLf + crLf
                             + entry("books/a.html0", "moved to", lib + "fantasy/a.html0")
                             + entry("books/b.html0", "moved to", lib + "fantasy/b.html0")
                             + entry("books/blocked.html0", "FAILED: not moved to", lib + "poetry/blocked.html0")
                             + entry("books/up.html0", "moved to", lib + "_x/up.html0")
                             // the walk reaches the library inside the search tree: filed books stay put
                             + Path("books/library/_x/up.html0") + crLf + "moved to" + crLf + lib + "_x/up.html0" + crLf
                             + crLf + entry("books/library/fantasy/a.html0", "moved to", lib + "fantasy/a.html0")
                             + entry("books/library/fantasy/b.html0", "moved to", lib + "fantasy/b.html0")
                             + entry("books/sub/a.html0", "moved to", lib + "fantasy/a (2).html0");
    EXPECT_EQ(Log().toStdString(), expected.toStdString());
    EXPECT_EQ(OrganizerFoundCount, 10);
    EXPECT_EQ(OrganizerCatalogedCount, 7);
    EXPECT_TRUE(ReadBytes(lib + "fantasy/a.html0").endsWith("books/a.html0")); // the earlier book is kept
    EXPECT_TRUE(ReadBytes(lib + "fantasy/a (2).html0").endsWith("books/sub/a.html0"));
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/x")); // "../x" stayed inside the library
    EXPECT_TRUE(QFileInfo::exists(Path("books/blocked.html0"))); // a failed move keeps the book
    EXPECT_TRUE(QFileInfo::exists(Path("books/no genre.html0")));
}

TEST_F(BookOrganizingTest, CopyingLeavesTheSourcesAndAnEmptyRunSaysSo)
{
    Book("books/a.html0", "Novel");
    Run(false);
    EXPECT_TRUE(QFileInfo::exists(Path("books/a.html0")));
    EXPECT_TRUE(QFileInfo::exists(Path("books/library/novel/a.html0")));
    EXPECT_TRUE(Log().contains(QStringLiteral("\r\ncopied to\r\n")));
    // Run again, the book filed already is not copied a second time; moved, it only leaves where it lay.
    for (const bool move : {false, true}) {
        Run(move);
        EXPECT_EQ(QDir(Path("books/library/novel")).entryList(QDir::Files), QStringList({"a.html0"})) << move;
        EXPECT_EQ(OrganizerCatalogedCount, 2) << move; // the book and its filed copy
    }
    EXPECT_FALSE(QFileInfo::exists(Path("books/a.html0")));

    QDir(Path("books")).removeRecursively();
    Book("books/none.html0", "");
    Run(true);
    EXPECT_EQ(Log(), QStringLiteral("       Book Organizer log file. Date: 12/15/2026\r\n\r\nnothing cataloged\r\n"));
    EXPECT_EQ(OrganizerFoundCount, 1);
    EXPECT_EQ(OrganizerCatalogedCount, 0);
}

TEST(GenreFolderNameTest, IsOneSafeFolderName)
{
    const struct {
        const char *genre;
        const char *folder;
    } cases[] = {{"Fantasy", "fantasy"},       {"../x", "_x"},   {"..", ""},     {" a/b\\c ", "a_b_c"},
                 {"sci-fi: space?", "sci-fi_ space_"}, {"...", ""}, {"history.", "history"}};
    for (const auto &c : cases)
        EXPECT_EQ(GenreFolderName(QString::fromLatin1(c.genre)), QString::fromLatin1(c.folder)) << c.genre;
}

} // namespace
