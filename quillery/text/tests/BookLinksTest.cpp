/*
 * Tests the book link helpers: ResolveRelativePath's search order and the forms of reference it
 * accepts, finding and removing a page's first image, and turning file addresses into paths. The
 * fixture builds a temporary folder tree and points the work, page, input, opened-file,
 * loaded-file and program folder globals into it. The ScopedChange members are built on those same
 * globals before SetUp overwrites them. Every resolution in these tests depends on that tree and
 * on those globals being set.
 */
#include "TextTestGlobals.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RunFlags.h"
#include "quillery/text/BookLinks.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace {

// A book's folders in a temporary tree, set as the globals the path resolver reads.
class BookLinksTest : public ::testing::Test
{
protected:
    // Stops the test if the temporary folder could not be made, since every path is built on it.
    // The page and input folders end in "/" and the work folder does not; the tests rely on both
    // forms.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        BookWorkFolder = Path("work");
        CurrentHtml0Folder = Path("page/");
        InputFileFolder = Path("input/");
        InputFilePath = Path("opened/book.txt");
        LoadedFilePath = Path("loaded/book.htm");
        programFolder.pointAt(Path("prog"));
        for (const char *folder : {"work", "page", "input", "opened", "loaded", "prog", "ref"})
            QDir().mkpath(Path(folder));
    }

    // Joins with a forward slash. The relative part may hold slashes of its own, as in
    // "opened/book.txt".
    QString Path(const QString &relative) const { return root.path() + u'/' + relative; }
    // Makes the parent folders, then an empty file. The file is closed when the QFile is
    // destroyed.
    void Create(const QString &relative) const
    {
        QDir().mkpath(QFileInfo(Path(relative)).path());
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // removeRecursively deletes the root folder too. The loop then rebuilds it along with the
    // seven base folders, so the globals point at existing folders again.
    void ClearTree() const
    {
        QDir(root.path()).removeRecursively();
        for (const char *folder : {"work", "page", "input", "opened", "loaded", "prog", "ref"})
            QDir().mkpath(Path(folder));
    }

    QTemporaryDir root;
    ScopedChange<QString> keptWorkFolder{BookWorkFolder};
    ScopedChange<QString> keptPageFolder{CurrentHtml0Folder};
    ScopedChange<QString> keptInputPath{InputFilePath};
    ScopedChange<QString> keptInputFolder{InputFileFolder};
    ScopedChange<QString> keptLoadedPath{LoadedFilePath};
    ScopedProgramFolder programFolder;
    ScopedChange<QString> keptSearchStatus{FileSearchStatus};
};

} // namespace

// Each place of the search order is found when it alone holds the file, and
// wins over every later place when two hold it.
TEST_F(BookLinksTest, ResolveRelativePathOrder)
{
    // The list holds eleven places in search order. Round i creates only the i-th place and
    // expects it to be found. It then adds the next place and expects the i-th to still win.
    const QString reference = QStringLiteral("pics/img/a.jpg");
    const QStringList order = {
        "work/pics/img/a.jpg", // the work folder + reference
        "ref/pics/img/a.jpg", // the referring file's folder + reference
        "work/other/a.jpg", // anywhere in the work folder's tree
        "page/a.jpg",          "input/a.jpg",    "input/pics/img/a.jpg", "opened/a.jpg", "opened/pics/img/a.jpg",
        "opened/img/a.jpg", // the reference's own parent folder below the opened file's folder
        "prog/a.jpg",          "prog/img/a.jpg",
    };
    const QString referringFile = Path("ref/doc.htm");
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Clearing before each round keeps a file from an earlier round from answering.
        ClearTree();
        Create(order[i]);
        EXPECT_EQ(ResolveRelativePath(reference, false, referringFile, false), Path(order[i]))
            << order[i].toStdString();
        if (i + 1 < order.size()) {
            Create(order[i + 1]);
            EXPECT_EQ(ResolveRelativePath(reference, false, referringFile, false), Path(order[i]))
                << order[i].toStdString() << " before " << order[i + 1].toStdString();
        }
    }
    ClearTree();
    // With an empty tree no place holds the file, so the result is empty even with both flags set.
    EXPECT_EQ(ResolveRelativePath(reference, true, referringFile, true), "");
}

TEST_F(BookLinksTest, ResolveRelativePathForms)
{
    // The blank in the name means the %20 forms below only match once they are decoded.
    Create("work/pics/my pic.jpg");
    const QString file = Path("work/pics/my pic.jpg");
    EXPECT_EQ(ResolveRelativePath(file, false, {}, false), file); // an existing file as it is
    // A "./" prefix, or a "..\" prefix with backslashes, still resolves to the file under the work
    // folder.
    EXPECT_EQ(ResolveRelativePath("./pics/my%20pic.jpg", false, {}, true), file);
    EXPECT_EQ(ResolveRelativePath("..\\pics\\my%20pic.jpg", false, {}, true), file);
    EXPECT_EQ(ResolveRelativePath("file://" + QString(file).replace(" ", "%20"), true, {}, false), file);
    // A reference beginning with "/" is tried below the loaded file's folder, then the program folder.
    Create("prog/pics/b.jpg");
    EXPECT_EQ(ResolveRelativePath("/pics/b.jpg", false, {}, false), Path("prog/pics/b.jpg"));
    Create("loaded/pics/b.jpg");
    EXPECT_EQ(ResolveRelativePath("/pics/b.jpg", false, {}, false), Path("loaded/pics/b.jpg"));
    // A name that reads as a mask matches no file, nor does a folder.
    Create("work/sub/z.jpg");
    Create("page/z.jpg");
    EXPECT_EQ(ResolveRelativePath("pics", false, {}, false), "");
    EXPECT_EQ(ResolveRelativePath("x/*.jpg", false, {}, false), "");
}

// The cover is found only because a BookAuthor heading follows it, and late.jpg after the heading
// is not chosen. With removal off the text stays the same; with removal on, the cover's tag goes.
TEST_F(BookLinksTest, FirstImageAndItsRemoval)
{
    Create("work/cover.jpg");
    const QString cover = Path("work/cover.jpg");
    const QString page = QStringLiteral("<BODY><DIV align=center><IMG src=\"cover.jpg\"></DIV><H2 id=BookAuthor>A</H2>"
                                        "<IMG src=late.jpg>");
    QString text = page;
    QString tag;
    EXPECT_EQ(GetFirstImageFile(text, tag, false), cover);
    EXPECT_EQ(tag, "<IMG src=\"cover.jpg\">");
    EXPECT_EQ(text, page);
    EXPECT_EQ(GetFirstImageFile(text, tag, true), cover);
    EXPECT_FALSE(text.contains("cover.jpg"));

    QString noHeading = QStringLiteral("<IMG src=cover.jpg>");
    // With no heading, nothing is found: the tag comes back empty and the text is left as it was.
    EXPECT_EQ(GetFirstImageFile(noHeading, tag, true), "");
    EXPECT_EQ(tag, "");
    EXPECT_EQ(noHeading, "<IMG src=cover.jpg>");

    text = page;
    // A path that differs only in letter case matches nothing here, so the page is left unchanged.
    RemoveImageTagOfFile(text, Path("work/COVER.jpg"), "<IMG src=\"cover.jpg\">");
    EXPECT_EQ(text, page);
    RemoveImageTagOfFile(text, cover, "<IMG src=\"cover.jpg\">");
    // Only the IMG tag goes; the DIV that wrapped it stays.
    EXPECT_EQ(text, "<BODY><DIV align=center></DIV><H2 id=BookAuthor>A</H2><IMG src=late.jpg>");
}

TEST_F(BookLinksTest, FileAddressesBecomePaths)
{
    // The file part of an href is cut away, leaving only its fragment. A link that is already just
    // a fragment is untouched.
    QString page = QStringLiteral("<A href=\"file:///home/b.htm#n1\">x</A><A href=\"#n2\">y</A>");
    StripFileFromHrefs(page);
    EXPECT_EQ(page, "<A href=\"#n1\">x</A><A href=\"#n2\">y</A>");

    // Links into the work folder lose their prefix only when some picture also refers to the work
    // folder. In that case both the src and the href become relative.
    const QString prefix = "file://" + BookWorkFolder + "/";
    page = "<A href=\"" + prefix + "a.htm\">x</A>";
    StripFileUrlFromSrc(page); // no picture refers to the work folder
    EXPECT_EQ(page, "<A href=\"" + prefix + "a.htm\">x</A>");
    page = "<IMG src=\"" + prefix + "p.jpg\"><A href=\"" + prefix + "a.htm\">x</A>";
    StripFileUrlFromSrc(page);
    EXPECT_EQ(page, "<IMG src=\"p.jpg\"><A href=\"a.htm\">x</A>");

    EXPECT_EQ(StripFileUrlPrefix("file:///home/my%20book/a.jpg"), "/home/my book/a.jpg");
    EXPECT_EQ(ResolveLocalPath(" file:///home/a%20b.htm "), "/home/a b.htm");
    EXPECT_EQ(ResolveLocalPath("FILE:///home/a%20b.htm"), "FILE:///home/a b.htm");
    EXPECT_EQ(ResolveLocalPath("http://example.org/a%20b"), "http://example.org/a%20b");
}
