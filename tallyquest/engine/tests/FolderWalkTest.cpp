/*
 * Tests SearchBooksInFolders on a temporary tree. The tree has Cyrillic names, a hidden file,
 * names with wildcard-like characters, a folder named like a book, an unreadable folder, and
 * symlinks that loop back or give a folder a second name. One test compares the rows reaching the
 * sink with the output of a Python script that walks the same tree, in the same order. The others
 * check single rules, stopping and overlapping roots. The fixture pins ExtensionList and
 * StopSearch through ScopedChange, so each test starts with the same list and no stop pending.
 */
#include "tallyquest/engine/FolderWalk.h"

#include "tallyquest/engine/TallyquestGlobals.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Keeps the full path of each row it receives and counts folder turns. When stopAfterRows is above
// zero, the row with that count sets the global StopSearch, which is the walk's stop request. Zero
// never stops.
class RecordingSink : public WalkSink
{
public:
    void FolderTurn() override { ++turns; }
    void AddRow(BookRow &&row) override
    {
        paths << row[CellFull];
        if (stopAfterRows > 0 && paths.size() == stopAfterRows)
            StopSearch = true;
    }
    QStringList paths;
    int turns = 0;
    int stopAfterRows = 0;
};

// Each file gets a few bytes so it is not empty. A failed open only ends this helper, through its
// assertion, and does not end the test.
void Touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("text");
}

class FolderWalkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        root = dir.path() + "/books";
        const QStringList folders {"", "/sub1", "/sub1/deep", "/sub2", "/Зимние книги", "/marsh folder.txt", "/locked"};
        for (const QString &f : folders)
            ASSERT_TRUE(QDir().mkpath(root + f));
        const QStringList files {
            "/Marsh_Winter.txt", "/.marsh hidden.txt", "/Зима_Марш.fb2", "/[marsh] book.txt", "/star*marsh.txt",
            "/q?marsh.htm", "/ blank marsh .doc", "/marsh.zip", "/marsh no type", "/marsh.backup", "/other.txt",
            "/sub1/МАРШ_(2) Зима.txt", "/sub1/deep/marsh2.rtf", "/sub1/deep/marshes.html", "/sub2/marsh3.txt",
            "/Зимние книги/Марш Анна_Дорога.txt", "/marsh folder.txt/inner marsh.txt", "/locked/marsh.txt"};
        for (const QString &f : files)
            Touch(root + f);
        // "loop" points at the root and "deep/back" points at sub1, so a walk that followed links
        // blindly would never end. "link to sub2" is a second name for a folder that is also
        // walked directly.
        ASSERT_TRUE(QFile::link(root, root + "/loop"));
        ASSERT_TRUE(QFile::link(root + "/sub1", root + "/sub1/deep/back"));
        ASSERT_TRUE(QFile::link(root + "/sub2", root + "/link to sub2"));
    }

    // The script gets the root, the pattern, the extension list and the folder to treat as
    // unreadable. One output line is one expected path. If python3 fails, the wait check fails and
    // the list is empty.
    QStringList Expected(const QString &pattern, const QString &extensions)
    {
        QProcess python;
        python.start("python3", {LW_TEST_DATA "/walk_expected.py", root, pattern, extensions, root + "/locked"});
        EXPECT_TRUE(python.waitForFinished(30000));
        return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QStringList Walk(const QString &pattern, RecordingSink &sink)
    {
        // The locked folder is unreadable only while this object lives, so it is restored before
        // the temporary directory is removed.
        UnreadablePath locked(root + "/locked");
        SearchBooksInFolders({root}, pattern, sink);
        return sink.paths;
    }

    QTemporaryDir dir;
    QString root;
    // The two trailing semicolons leave an empty entry in the list, which the rule test relies on
    // for files with no extension.
    ScopedChange<QString> extensions {ExtensionList, "txt;doc;rtf;html0;fb2;lit;rb;htm;html;shtml;;"};
    ScopedChange<bool> stop {StopSearch, false};
};

TEST_F(FolderWalkTest, MatchesAnIndependentWalkInItsOrder)
{
    for (const QString find : {"marsh", "МАРШ", "[marsh]", "*", "q?marsh", "star*", " blank", "зим"}) {
        // Both the walk and the script receive the same pattern, already wrapped in stars.
        const QString pattern = MakeSearchPattern(find);
        RecordingSink sink;
        EXPECT_EQ(Walk(pattern, sink), Expected(pattern, ExtensionList)) << find.toStdString();
    }
}

TEST_F(FolderWalkTest, ListsWhatTheRulesSay)
{
    RecordingSink sink;
    const QStringList paths = Walk(MakeSearchPattern("marsh"), sink);
    EXPECT_TRUE(paths.contains(root + "/Marsh_Winter.txt"));
    EXPECT_TRUE(paths.contains(root + "/.marsh hidden.txt"));
    EXPECT_TRUE(paths.contains(root + "/marsh no type")); // the list holds an empty entry
    EXPECT_TRUE(paths.contains(root + "/marsh.backup"));
    EXPECT_FALSE(paths.contains(root + "/marsh.zip"));
    // A folder whose name matches is not listed itself, but it is still entered and its files are
    // listed.
    EXPECT_FALSE(paths.contains(root + "/marsh folder.txt"));
    EXPECT_TRUE(paths.contains(root + "/marsh folder.txt/inner marsh.txt"));
    EXPECT_FALSE(paths.contains(root + "/locked/marsh.txt"));
    EXPECT_EQ(paths.filter("marsh3.txt").size(), 1); // sub2 walked once, through whichever name came first
    EXPECT_EQ(paths.filter("marsh2.rtf").size(), 1);
    // A folder's files come before anything of its subfolders.
    EXPECT_LT(paths.indexOf(root + "/Marsh_Winter.txt"), paths.indexOf(root + "/sub1/deep/marsh2.rtf"));

    RecordingSink bracket;
    // Brackets are plain characters, not a character set, so only the one name holding "[marsh]"
    // matches.
    EXPECT_EQ(Walk(MakeSearchPattern("[marsh]"), bracket), QStringList {root + "/[marsh] book.txt"});
}

TEST_F(FolderWalkTest, AStopFromTheSinkEndsAtTheNextFolder)
{
    RecordingSink full;
    const QStringList all = Walk("*", full);
    RecordingSink sink;
    sink.stopAfterRows = 1;
    // The sink asks for a stop after its first row.
    const QStringList stopped = Walk("*", sink);
    // The first folder's files are all examined; no folder after it lists anything.
    QStringList firstFolder;
    // The files directly in the root are the entries whose path minus its last segment is the root
    // itself.
    for (const QString &p : all)
        if (p.section('/', 0, -2) == root)
            firstFolder << p;
    EXPECT_EQ(stopped, firstFolder);
    EXPECT_EQ(sink.turns, 2); // the root, then one subfolder that returns at once

    // A stop already pending before the call lists nothing, even with two roots. The tests expect
    // true for a stopped walk and false for one that ran to the end.
    StopSearch = true;
    RecordingSink none;
    EXPECT_TRUE(SearchBooksInFolders({root, root + "/sub2"}, "*", none));
    EXPECT_TRUE(none.paths.isEmpty());
}

// Library folders that overlap (one inside another, in either order) list every file once.
TEST_F(FolderWalkTest, OverlappingFoldersListEachFileOnce)
{
    RecordingSink whole;
    QStringList expected = Walk(MakeSearchPattern("marsh"), whole);
    expected.sort();
    UnreadablePath locked(root + "/locked");
    RecordingSink sink;
    // The roots come in mixed order, and one has a trailing slash. Both lists are sorted because
    // the walk order differs from the single-root walk.
    EXPECT_FALSE(SearchBooksInFolders({root + "/sub1", root, root + "/sub1/deep", root + "/sub2/"},
                                      MakeSearchPattern("marsh"), sink));
    QStringList paths = sink.paths;
    paths.sort();
    EXPECT_EQ(paths, expected);
}

TEST(SearchPattern, StarsAtBothEnds)
{
    // A star is added at each end that lacks one. "*" alone stays a single star and does not
    // become "**".
    EXPECT_EQ(MakeSearchPattern("Marsh"), "*Marsh*");
    EXPECT_EQ(MakeSearchPattern("*Marsh"), "*Marsh*");
    EXPECT_EQ(MakeSearchPattern("Marsh*"), "*Marsh*");
    EXPECT_EQ(MakeSearchPattern("*"), "*");
}

} // namespace
