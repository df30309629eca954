/*
 * Runs the folder walkers over a small fixed tree that is built fresh for each test. Each walker
 * reports through the callbacks in a FolderWalkFeedback and shares the global FileSearchStatus.
 * That global carries both the last found path and the cancel marker, so the fixture clears it
 * before and after every test. The tests pin down visiting order, with a folder's files before its
 * subfolders. They also check that dot files are found, that a folder named like the mask is
 * entered rather than matched, and how each walker stops on cancel or on its first or last match.
 */
#include "quillery/core/FolderWalkers.h"
#include "quillery/core/RunFlags.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// root/a.fb2, root/.hidden.fb2, root/note.txt, root/m.fb2/ (a folder),
// root/m.fb2/in.fb2, root/s1/x.fb2, root/s2/x.fb2, root/s2/deep/x.fb2, root/empty/
class WalkTree : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString root;
    void touch(const QString &rel)
    {
        QFile f(root + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void SetUp() override
    {
        root = tmp.path();
        for (const char *d : {"m.fb2", "s1", "s2/deep", "empty"})
            QDir(root).mkpath(d);
        for (const char *f :
             {"a.fb2", ".hidden.fb2", "note.txt", "m.fb2/in.fb2", "s1/x.fb2", "s2/x.fb2", "s2/deep/x.fb2"})
            touch(f);
        FileSearchStatus.clear();
    }
    void TearDown() override { FileSearchStatus.clear(); }
    QString p(const QString &rel) const { return root + "/" + rel; }
};

// The returned feedback keeps references to matches and folders, so both must outlive it.
FolderWalkFeedback collecting(QStringList &matches, QStringList *folders = nullptr)
{
    FolderWalkFeedback feedback;
    feedback.match = [&matches](const QString &path) { matches << path; };
    if (folders)
        feedback.showFolder = [folders](const QString &folder) { *folders << folder; };
    return feedback;
}

} // namespace

TEST_F(WalkTree, FindBooksVisitsFilesBeforeSubfoldersAndFindsHiddenOnes)
{
    QStringList found, folders;
    FindBooksInFolderTree(root, "*.fb2", collecting(found, &folders));
    EXPECT_EQ(found,
              QStringList(
                  {p(".hidden.fb2"), p("a.fb2"), p("m.fb2/in.fb2"), p("s1/x.fb2"), p("s2/x.fb2"), p("s2/deep/x.fb2")}));
    // Six folders are shown: the root, m.fb2, s1, s2, s2/deep and empty.
    EXPECT_EQ(folders.size(), 6);
    // After the walk FileSearchStatus holds the last match found.
    EXPECT_EQ(FileSearchStatus, p("s2/deep/x.fb2"));
}

TEST_F(WalkTree, OrganizerCountsEveryMatch)
{
    OrganizerFoundCount = 0;
    QStringList found;
    OrganizeBooksInFolderTree(root, "*.*", collecting(found));
    // The seven files include the dot file and note.txt but not the folder m.fb2.
    EXPECT_EQ(OrganizerFoundCount, 7);
    EXPECT_EQ(found.size(), 7);
}

TEST_F(WalkTree, CancelAtStartDoesNothing)
{
    // A cancel already set makes both walkers return before showing any folder, and they leave the
    // marker in place.
    FileSearchStatus = FileSearchCanceled;
    QStringList found, folders;
    FindBooksInFolderTree(root, "*.fb2", collecting(found, &folders));
    SearchFilesInFolderTree(root, "*.fb2", collecting(found, &folders));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(folders.isEmpty());
    EXPECT_EQ(FileSearchStatus, FileSearchCanceled);
}

TEST_F(WalkTree, CancelInTheMiddleStopsAtTheNextFolder)
{
    QStringList found;
    FolderWalkFeedback feedback;
    feedback.match = [&](const QString &path) {
        found << path;
        if (path.endsWith("in.fb2"))
            FileSearchStatus = FileSearchCanceled; // the Stop button, pressed during the walk
    };
    FindBooksInFolderTree(root, "*.fb2", feedback);
    // The three are the two root files and m.fb2/in.fb2; cancel is checked before each folder, so
    // s1 and s2 are never entered.
    EXPECT_EQ(found.size(), 3);
    EXPECT_EQ(FileSearchStatus, FileSearchCanceled);

    // The join-files walk lets pending events run at each match: a Stop
    // click queued during the first match stops it before the second.
    found.clear();
    FileSearchStatus.clear();
    feedback.match = [&](const QString &path) {
        found << path;
        // Queued, so it runs only when the walker lets pending events run.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { FileSearchStatus = FileSearchCanceled; }, Qt::QueuedConnection);
    };
    CollectJoinFilesInFolder(root, "*.fb2", feedback);
    EXPECT_EQ(found, QStringList({p(".hidden.fb2")}));
}

TEST_F(WalkTree, JoinFilesStaysInOneFolder)
{
    QStringList found;
    CollectJoinFilesInFolder(root, "*.fb2", collecting(found));
    EXPECT_EQ(found, QStringList({p(".hidden.fb2"), p("a.fb2")}));
}

TEST_F(WalkTree, SearchFilesStopsAtTheFirstMatch)
{
    QStringList found;
    SearchFilesInFolderTree(root, "x.fb2", collecting(found));
    // s1 is walked before s2, so its copy is the first match.
    EXPECT_EQ(FileSearchStatus, p("s1/x.fb2"));
    FileSearchStatus.clear();
    SearchFilesInFolderTree(root, "none.fb2", collecting(found));
    EXPECT_EQ(FileSearchStatus, "");
}

TEST_F(WalkTree, LocateTakesTheLastMatchFindTakesTheFirst)
{
    FileSearchStatus = "before";
    LocateFileInFolderTree(root, "x.fb2");
    EXPECT_EQ(FileSearchStatus, p("s2/x.fb2")); // s2's own match wins over s2/deep
    // FindFileInFolderTree returns the first match in walk order, or an empty string when there is
    // none.
    EXPECT_EQ(FindFileInFolderTree(root, "x.fb2"), p("s1/x.fb2"));
    EXPECT_EQ(FindFileInFolderTree(root, "a.fb2"), p("a.fb2"));
    EXPECT_EQ(FindFileInFolderTree(root, "none"), "");
    FileSearchStatus = "before";
    LocateFileInFolderTree(root, "none");
    // With no match, Locate leaves the earlier status untouched.
    EXPECT_EQ(FileSearchStatus, "before");
}

TEST_F(WalkTree, FolderTreeFileLists)
{
    QStringList names, paths;
    // With recursion off only s2's own file is listed.
    FillListWithFolderTreeFiles(p("s2"), names, "*.fb2", &paths, false);
    EXPECT_EQ(names, QStringList({"x.fb2"}));
    names.clear();
    paths.clear();
    // With recursion on, names may repeat while paths stay distinct, in walk order.
    FillListWithFolderTreeFiles(p("s2"), names, "*.fb2", &paths, true);
    EXPECT_EQ(names, QStringList({"x.fb2", "x.fb2"}));
    EXPECT_EQ(paths, QStringList({p("s2/x.fb2"), p("s2/deep/x.fb2")}));
}
