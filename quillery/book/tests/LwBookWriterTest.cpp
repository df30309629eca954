// Making a book file from the working document: pictures, options, marks,
// description, and what happens to an existing output.
#include "LwBookTestSupport.h"
#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/book/LwBookReader.h"
#include "quillery/book/LwBookWriter.h"
#include "quillery/book/LwPictureData.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Fixture that points the globals for the working document, the source path and the output folder
// into a temporary directory. It also saves a 20 x 10 red PNG named a.png in the work folder for
// the books to refer to. The output folder is not made here; only the replacement test creates it
// first.
class LwBookWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        BookWorkFolder = m_dir.path() + QStringLiteral("/work");
        QDir().mkpath(BookWorkFolder);
        CurrentHtml0File = BookWorkFolder + QStringLiteral("/book.html0");
        LoadedFilePath = m_dir.path() + QStringLiteral("/source/book.fb2");
        LwOutputFolder = m_dir.path() + QStringLiteral("/out");
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(BookWorkFolder + QStringLiteral("/a.png")));
    }
    // Replaces the working document that MakeLwBookFile reads through CurrentHtml0File.
    void WriteBook(const QByteArray &body) { WriteBytes(CurrentHtml0File, body); }

    // The header, body and pictures of a written file.
    struct Parts
    {
        QByteArray header, body, pictures;
    };
    // Splits a written file into parts. In a compressed file, the body is the expanded chunks and
    // the pictures are whatever follows them. In a plain file, the body runs to the first picture
    // marker, or to the end when there is none, leaving pictures empty.
    static Parts Split(const QByteArray &file)
    {
        Parts parts;
        const qsizetype header = LwHeaderLength(file);
        parts.header = file.left(header);
        if (LwHeaderIsCompressed(QString::fromLatin1(parts.header))) {
            qsizetype consumed = 0;
            // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a
            // function that returns a value. A failed expansion leaves the parts empty, so the
            // caller's comparisons fail.
            EXPECT_TRUE(ExpandLwCompressedBody(file.mid(header), parts.body, &consumed));
            parts.pictures = file.mid(header + consumed);
        } else {
            const qsizetype pictures = file.indexOf(LwPictureDataStart, header);
            parts.body = file.mid(header, pictures < 0 ? -1 : pictures - header);
            parts.pictures = pictures < 0 ? QByteArray() : file.mid(pictures);
        }
        return parts;
    }

    QTemporaryDir m_dir;
    // Each global that SetUp or the code under test changes is put back when the fixture is
    // destroyed.
    ScopedChange<QString> m_keptWorkFolder{BookWorkFolder};
    ScopedChange<QString> m_keptBookFile{CurrentHtml0File};
    ScopedChange<QString> m_keptLoadedPath{LoadedFilePath};
    ScopedChange<QString> m_keptOutputFolder{LwOutputFolder};
};

// One picture present in the work folder, one missing and one remote, so all three ways a source
// is handled show up in a single book.
const QByteArray ThreePictures = "<HTML><BODY><DIV>One</DIV><IMG src=\"a.png\"><DIV>Two</DIV>"
                                 "<IMG src=\"missing.png\"><IMG src=\"http://example.com/c.png\"></BODY></HTML>";

TEST_F(LwBookWriterTest, ThreePictureBook)
{
    WriteBook(ThreePictures);
    // The name is trimmed and loses its folder and extension: " /x/My Book.txt " becomes "My
    // Book.html0" in LwOutputFolder. The first option chooses compression and is off here.
    const QString written
        = MakeLwBookFile(LwHeaderFields(), {false, true, QString()}, QStringLiteral(" /x/My Book.txt "));
    ASSERT_EQ(written, LwOutputFolder + QStringLiteral("/My Book.html0"));
    const Parts parts = Split(ReadBytes(written));
    EXPECT_EQ(parts.header, ByteTextToBytes(BuildLwHeader(LwHeaderFields(), false)));
    // a.png becomes the first numbered picture, the tag for the missing file is dropped, and the
    // remote address is kept as written.
    EXPECT_EQ(parts.body,
              QByteArray("<HTML><BODY><DIV>One</DIV><IMG src=\"LwIm__1.png\"><DIV>Two</DIV>"
                         "<IMG src=\"http://example.com/c.png\"></BODY></HTML>"));
    // Only a.png is embedded, under its new name.
    EXPECT_EQ(parts.pictures,
              MakeLwPictureBlock(QStringLiteral("LwIm__1.png"), ReadBytes(BookWorkFolder + QStringLiteral("/a.png"))));
}

// However the page writes a picture's source (escaped, as a file address, in
// either quotes or none, spaced around "=", beside another attribute that
// names the same file), the book file's tag names the picture it carries,
// and only the source changes.
TEST_F(LwBookWriterTest, PictureSourcesAreRenamedWhereTheyAreWritten)
{
    // Copies a.png's bytes under a name with a space and under a Cyrillic name, so escaped and raw
    // spellings both find a file.
    const QByteArray picture = ReadBytes(BookWorkFolder + QStringLiteral("/a.png"));
    for (const char *name : {"my pic.png", "рис.png"})
        WriteBytes(BookWorkFolder + u'/' + QString::fromUtf8(name), picture);
    // The work folder as a file URL, for sources written as absolute addresses.
    const QByteArray folderUrl = "file://" + QFile::encodeName(BookWorkFolder);
    // Each case pairs a tag as a page may write it with the tag the book file must hold.
    // Attributes that mention a.png, in alt or inside a title's text, stay untouched; only src is
    // rewritten, always in double quotes.
    const struct
    {
        QByteArray tag, made;
    } cases[] = {
        {"<IMG src=\"my%20pic.png\">", "<IMG src=\"LwIm__1.png\">"},
        {"<IMG src=\"" + folderUrl + "/my%20pic.png\" alt=x>", "<IMG src=\"LwIm__1.png\" alt=x>"},
        {"<IMG src=\"" + folderUrl + "/a.png\">", "<IMG src=\"LwIm__1.png\">"},
        {"<IMG src='a.png' alt='a.png'>", "<IMG src=\"LwIm__1.png\" alt='a.png'>"},
        {"<IMG alt=\"a.png\" src=a.png>", "<IMG alt=\"a.png\" src=\"LwIm__1.png\">"},
        {"<IMG title=\"src=a.png\" SRC = \"a.png\" WIDTH=20>",
         "<IMG title=\"src=a.png\" SRC = \"LwIm__1.png\" WIDTH=20>"},
        {"<IMG src=\"%D1%80%D0%B8%D1%81.png\">", "<IMG src=\"LwIm__1.png\">"},
        {"<IMG src=\"рис.png\">", "<IMG src=\"LwIm__1.png\">"},
    };
    // Every case writes to the same output name "b", so each one replaces the previous file.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        WriteBook("<HTML><BODY><DIV>One</DIV>" + c.tag + "</BODY></HTML>");
        const QString written = MakeLwBookFile(LwHeaderFields(), {false, true, QString()}, QStringLiteral("b"));
        ASSERT_FALSE(written.isEmpty());
        const Parts parts = Split(ReadBytes(written));
        // Compared as std::string so that a failure prints both bodies as readable text.
        EXPECT_EQ(parts.body.toStdString(), ("<HTML><BODY><DIV>One</DIV>" + c.made + "</BODY></HTML>").toStdString());
        // Every spelling must resolve to the same file, embedded as the first picture.
        EXPECT_EQ(parts.pictures, MakeLwPictureBlock(QStringLiteral("LwIm__1.png"), picture));
    }
}

TEST_F(LwBookWriterTest, CompressedFileExpandsToThePlainFilesBody)
{
    // The 9000 filler bytes after the document make the compressed body span several chunks.
    WriteBook(ThreePictures + QByteArray(9000, 'x'));
    // The same fields and body, written once plain and once compressed under different names.
    const QString plain = MakeLwBookFile(FullFields(), {false, false, QString()}, QStringLiteral("plain"));
    const QString compressed = MakeLwBookFile(FullFields(), {true, false, QString()}, QStringLiteral("packed"));
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_FALSE(compressed.isEmpty());
    const Parts a = Split(ReadBytes(plain));
    const Parts b = Split(ReadBytes(compressed));
    // Expanded, the compressed body must equal the plain body, and the pictures after it must be
    // the same block.
    EXPECT_EQ(a.body, b.body);
    EXPECT_EQ(a.pictures, b.pictures);
    EXPECT_EQ(b.header, ByteTextToBytes(BuildLwHeader(FullFields(), true)));
    // The four bytes right after the header hold the chunk count, least significant byte first.
    EXPECT_EQ(ReadBytes(compressed).mid(b.header.size(), 4),
              QByteArray("\x03\x00\x00\x00", 4)); // 9000+ bytes: 3 chunks
}

TEST_F(LwBookWriterTest, StructureLeftoversAndDescription)
{
    // The body holds an old title span, a section span with only a line break, a section with
    // text, a section-end span and a lowercase img tag.
    WriteBook("<HTML><BODY><SPAN id=former_title>T</SPAN><SPAN id=FbSection>\r\n</SPAN><SPAN id=FbSection>kept</SPAN>"
              "<SPAN id=FbSectionEnd></SPAN><img src=\"a.png\"></BODY></HTML>");
    WriteBytes(BookWorkFolder + QStringLiteral("/bookDescription.html0"), "<SPAN id=annotation>About</SPAN>");
    // The third option is "9". The call also sets LwParagraphIndent and DescriptionHtml0File,
    // which the next two lines check.
    const QString written = MakeLwBookFile(LwHeaderFields(), {false, true, QStringLiteral("9")}, QStringLiteral("b"));
    EXPECT_EQ(LwParagraphIndent, 6);
    EXPECT_EQ(DescriptionHtml0File, BookWorkFolder + QStringLiteral("/bookDescription.html0"));
    const Parts parts = Split(ReadBytes(written));
    // The old title becomes id=title, and the empty section and the section end go. The
    // description file is appended after </HTML> inside an Fb2Description span.
    EXPECT_EQ(parts.body,
              QByteArray("<HTML><BODY><SPAN id=title>T</SPAN><SPAN id=FbSection>kept</SPAN>"
                         "<img src=\"a.png\"></BODY></HTML><SPAN id=Fb2Description>"
                         "<SPAN id=annotation>About</SPAN></SPAN>"));
    EXPECT_TRUE(parts.pictures.isEmpty()); // lower-case tags are not embedded

    // Read back, the description comes out whole.
    QDir(BookWorkFolder).removeRecursively();
    QDir().mkpath(BookWorkFolder);
    // Reading the written file back into b.html0 names the description after it,
    // bDescription.html0, and strips the wrapper again.
    QString folder;
    bool isLw = false;
    ASSERT_TRUE(Html0ToHtml0(written, BookWorkFolder + QStringLiteral("/b.html0"), folder, false, false, true, isLw));
    EXPECT_EQ(ReadBytes(BookWorkFolder + QStringLiteral("/bDescription.html0")),
              QByteArray("<SPAN id=annotation>About</SPAN>"));
}

TEST_F(LwBookWriterTest, ExistingOutputIsReplacedOnlyByAGoodFile)
{
    // The output folder already holds an old file under the name the writer will use.
    QDir().mkpath(LwOutputFolder);
    const QString target = LwOutputFolder + QStringLiteral("/b.html0");
    WriteBytes(target, "old book");
    WriteBook("<HTML><BODY>new</BODY></HTML>");
    // With a working document present, the old file is replaced and its path is returned.
    EXPECT_EQ(MakeLwBookFile(LwHeaderFields(), {true, true, QString()}, QStringLiteral("b")), target);
    EXPECT_TRUE(Split(ReadBytes(target)).body.contains("new"));

    // No working document: the old file stays and the user is told.
    WriteBytes(target, "old book");
    // Removing the working document makes the next write fail.
    QFile::remove(CurrentHtml0File);
    QString message;
    // The failure shows a modal message. The handler reads its text and presses its button, so the
    // test does not block waiting for a user.
    AnswerNextModal([&](QDialog *window) {
        auto *box = static_cast<MsgFormWindow *>(window);
        message = box->text1->text();
        box->BoxBut_Click();
    });
    // Failure is reported by an empty path.
    EXPECT_EQ(MakeLwBookFile(LwHeaderFields(), {true, true, QString()}, QStringLiteral("b")), QString());
    EXPECT_EQ(message, QStringLiteral("cannot create Leafwright file"));
    EXPECT_EQ(ReadBytes(target), QByteArray("old book"));
    // Hidden files are listed too, so no temporary file left by the failed write can go unseen.
    EXPECT_EQ(QDir(LwOutputFolder).entryList(QDir::Files | QDir::Hidden), QStringList({"b.html0"}));
}

// A book received from someone else names files outside its folder as
// pictures. Opening it copies none of them into the work folder, and the book
// file made from it embeds none of them; its own picture comes through both.
TEST_F(LwBookWriterTest, PictureReferencesLeavingTheBooksFolderAreNeverFollowed)
{
    // Removes the fixture's a.png, so the listing below shows only what opening the book brought
    // in.
    QFile::remove(BookWorkFolder + QStringLiteral("/a.png")); // the work folder starts empty
    const QString root = m_dir.path();
    const QString received = root + QStringLiteral("/received");
    QDir().mkpath(received + QStringLiteral("/pics"));
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(received + QStringLiteral("/pics/own.png")));
    picture.fill(Qt::black);
    // A picture outside both the received folder and the work folder, which no reference should
    // bring in.
    ASSERT_TRUE(picture.save(root + QStringLiteral("/secret.png"))); // a picture, but the reader's
    // Links out of the book's folder and out of the work folder.
    for (const QString &folder : {received, BookWorkFolder}) {
        // Each folder gets a link to that picture and a link back up to the temporary root, so a
        // plain-looking name, or a path through "up", leads outside.
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/secret.png"), folder + QStringLiteral("/link.png")));
        ASSERT_TRUE(QFile::link(root, folder + QStringLiteral("/up")));
    }
    const QByteArray own = ReadBytes(received + QStringLiteral("/pics/own.png"));
    const QString bookFile = received + QStringLiteral("/book.html0");
    const QString workingFile = BookWorkFolder + QStringLiteral("/b.html0");

    // References that leave the book's folder: absolute paths, "../" steps with either separator,
    // a step back out of pics, file URLs in either case, and names that lead outside through a
    // link.
    const QString hostile[] = {
        QStringLiteral("/etc/passwd"),
        QStringLiteral("../../../../../../../../etc/hostname"),
        QStringLiteral("../secret.png"),
        QStringLiteral("..\\secret.png"),
        QStringLiteral("pics/../../secret.png"),
        root + QStringLiteral("/secret.png"),
        QStringLiteral("file://") + root + QStringLiteral("/secret.png"),
        QStringLiteral("FILE:///etc/passwd"),
        QStringLiteral("link.png"),
        QStringLiteral("up/secret.png"),
    };
    for (const QString &src : hostile) {
        SCOPED_TRACE(src.toStdString());
        // Clears the previous case's results so each case is judged on its own.
        QFile::remove(workingFile);
        QFile::remove(BookWorkFolder + QStringLiteral("/own.png"));
        WriteBytes(bookFile, "<HTML><BODY><DIV>One</DIV><IMG src=\"pics/own.png\"><IMG src=\"" + src.toUtf8()
                                 + "\"></BODY></HTML>");
        QString pictureFolder;
        bool isLw = false;
        // Opening the book copies pics/own.png into the work folder as own.png.
        ASSERT_TRUE(Html0ToHtml0(bookFile, workingFile, pictureFolder, false, true, true, isLw));
        // NoSymLinks hides the links this test made in the work folder. The list then holds only
        // files the open wrote: the document and the one picture.
        EXPECT_EQ(QDir(BookWorkFolder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name),
                  QStringList({"b.html0", "own.png"}));
        EXPECT_EQ(ReadBytes(BookWorkFolder + QStringLiteral("/own.png")), own);

        // The opened document becomes the writer's working document. The writer must also not
        // follow the link.png and up entries in the work folder.
        CurrentHtml0File = workingFile;
        const QString written = MakeLwBookFile(LwHeaderFields(), {false, true, QString()}, QStringLiteral("b"));
        ASSERT_FALSE(written.isEmpty());
        const Parts parts = Split(ReadBytes(written));
        // Only own.png is embedded, and the body keeps just its renamed tag. The tag with the
        // outside reference is gone from the written body.
        EXPECT_EQ(parts.pictures, MakeLwPictureBlock(QStringLiteral("LwIm__1.png"), own));
        EXPECT_EQ(parts.body, QByteArray("<HTML><BODY><DIV>One</DIV><IMG src=\"LwIm__1.png\"></BODY></HTML>"));
    }
}

// Files beside the book that only bear a picture's name (a text saved as
// ".png" or ".gif") stay where they are; the real picture comes in.
TEST_F(LwBookWriterTest, OnlyRealPicturesAreCopiedFromBesideTheBook)
{
    // A folder holding a real PNG and two text files with picture extensions.
    const QString received = m_dir.path() + QStringLiteral("/beside");
    QDir().mkpath(received);
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(received + QStringLiteral("/real.png")));
    WriteBytes(received + QStringLiteral("/notes.png"), "a note to myself, not a picture");
    WriteBytes(received + QStringLiteral("/list.gif"), "GIF is in the name only");
    const QString bookFile = received + QStringLiteral("/book.html0");
    WriteBytes(bookFile,
               "<HTML><BODY><IMG src=\"notes.png\"><IMG src=\"real.png\"><IMG src=\"list.gif\"></BODY></HTML>");
    const QString workingFile = BookWorkFolder + QStringLiteral("/b.html0");
    QString pictureFolder;
    bool isLw = false;
    // Opening copies only the file that reads as a picture; the other two stay beside the book.
    ASSERT_TRUE(Html0ToHtml0(bookFile, workingFile, pictureFolder, false, true, true, isLw));
    EXPECT_TRUE(QFile::exists(BookWorkFolder + QStringLiteral("/real.png")));
    EXPECT_FALSE(QFile::exists(BookWorkFolder + QStringLiteral("/notes.png")));
    EXPECT_FALSE(QFile::exists(BookWorkFolder + QStringLiteral("/list.gif")));
}

} // namespace
