// The book file format against fixtures written by the independent script
// tests/data/lwfile/lwformat.py, and the reader on good and damaged files.
#include "LwBookTestSupport.h"
#include "platform/codepage/CodePage.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/book/LwBookReader.h"
#include "quillery/book/LwPictureData.h"
#include "quillery/cleaner/RuleFile.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Fixture that points the global BookWorkFolder at a fresh "work" folder inside a temporary
// directory for each test. Members are destroyed in reverse order, so m_keptWorkFolder is torn
// down before m_dir removes the folder on disk.
class LwBookFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before any step can write into a folder that was never
        // made.
        ASSERT_TRUE(m_dir.isValid());
        BookWorkFolder = m_dir.path() + QStringLiteral("/work");
        QDir().mkpath(BookWorkFolder);
    }
    // Joins a name onto the temporary directory, outside the work folder, for source files the
    // test writes itself.
    QString Path(const QString &name) const { return m_dir.path() + u'/' + name; }

    // Reads a book file into work/book.html0 the way the main window does.
    bool Read(const QString &bookFile, bool *isLw = nullptr, QString *error = nullptr)
    {
        QString pictureFolder;
        bool lw = false;
        // Unpacks into book.html0 in the work folder. The picture folder the call reports is
        // dropped, and lw reaches the caller only when isLw is given.
        const bool ok = Html0ToHtml0(bookFile, BookWorkFolder + QStringLiteral("/book.html0"), pictureFolder, false,
                                     false, true, lw, error);
        if (isLw)
            *isLw = lw;
        return ok;
    }

    QTemporaryDir m_dir;
    ScopedChange<QString> m_keptWorkFolder{BookWorkFolder};
};

TEST_F(LwBookFileTest, HeadersMatchTheIndependentWriterByteForByte)
{
    // The empty header must match the fixture produced by the script, byte for byte after
    // ByteTextToBytes.
    EXPECT_EQ(ByteTextToBytes(BuildLwHeader(LwHeaderFields(), false)), ReadBytes(LwFixture("header_empty.bin")));
    // Pins the fixture itself, so a regenerated fixture that drifted fails here rather than
    // agreeing with a drifted writer.
    EXPECT_EQ(ReadBytes(LwFixture("header_empty.bin")),
              QByteArray("<!lwfile 0\x03\x04\x03\x04\x03\x04\x03\x04\x03not rated\x04\x03    \x04\x03\x04>"));
    // The same comparison with every field filled and the compressed flag set.
    EXPECT_EQ(ByteTextToBytes(BuildLwHeader(FullFields(), true)), ReadBytes(LwFixture("header_full.bin")));
}

TEST_F(LwBookFileTest, HeaderFieldsAreReadBackAndToleratesMissingDelimiters)
{
    // Reading back the header built from FullFields shows how fields are cleaned: surrounding
    // spaces go, "\r\n" becomes "\n", and angle brackets are dropped, so " The <Best> Book " reads
    // as "The Best Book".
    const QStringList fields = ReadLwHeaderFields(BuildLwHeader(FullFields(), true));
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[0], QStringLiteral("Иван Петров\nAnna Lee"));
    EXPECT_EQ(fields[1], QStringLiteral("The Best Book"));
    EXPECT_EQ(fields[4], QStringLiteral("7"));
    EXPECT_EQ(fields[5], QStringLiteral("    Аннотация:  a bbold/b word"));
    // A field whose closing delimiter is missing reads as empty, and the list is still padded out
    // to seven fields.
    EXPECT_EQ(ReadLwHeaderFields(QStringLiteral("<!lwfile 1\x03"
                                                "a\x04\x03"
                                                "b>")),
              QStringList({"a", "", "", "", "", "", ""}));
}

TEST_F(LwBookFileTest, HeaderRecognitionAndFlag)
{
    // Each case gives the length LwHeaderLength must find and whether that header reads as
    // compressed. The length is zero when the text does not start with a lowercase header closed
    // by '>': an uppercase tag, no '>', or a leading space.
    const struct
    {
        const char *text;
        qsizetype length;
        bool compressed;
    } cases[] = {
        {"<!lwfile 1\x03\x04>body", 13, true},
        {"<!lwfile 5>x", 11, true},
        {"<!lwfile x>x", 11, false},
        {"<!lwfile 0>x", 11, false},
        {"<!LWFILE 1>x", 0, false},
        {"<!lwfile 1 no end", 0, false},
        {" <!lwfile 1>", 0, false},
    };
    // For example, "<!lwfile 1\x03\x04>body" gives 13: ten characters up to the digit, two
    // delimiters and the '>'.
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(LwHeaderLength(text), c.length) << c.text;
        if (c.length) {
            // The compressed flag is only asked of a recognised header. A digit 1 or 5 gives true,
            // while "x" and "0" give false.
            EXPECT_EQ(LwHeaderIsCompressed(text.left(c.length)), c.compressed) << c.text;
        }
        QString removed = text;
        // RemoveLwHeader returns 0 in every case here and strips exactly the recognised length, so
        // unrecognised text comes back unchanged.
        EXPECT_EQ(RemoveLwHeader(removed, true), 0);
        EXPECT_EQ(removed, text.mid(c.length)) << c.text;
    }
}

TEST_F(LwBookFileTest, ChunkingMatchesTheIndependentWriterForEveryBoundary)
{
    // Lengths at and one past multiples of 4096, plus the empty body, each with the chunk count
    // LwChunkCount must give.
    const struct
    {
        int length;
        int chunks;
    } cases[] = {{0, 0}, {1, 1}, {4096, 1}, {4097, 1}, {8192, 2}, {8193, 2}, {12289, 3}};
    for (const auto &c : cases) {
        const QString fixture = LwFixture(QStringLiteral("body_%1.html0").arg(c.length));
        // The seed c.length % 256 gives each length its own picture bytes, matching those the
        // script put into the fixture.
        const QByteArray picture = TestPicture(c.length % 256);
        EXPECT_EQ(LwChunkCount(c.length), c.chunks) << c.length;

        // Our writer makes the same bytes as the independent one.
        const QString written = Path(QStringLiteral("written_%1.html0").arg(c.length));
        // Writes with FullFields and one picture block. The whole file is then compared at once:
        // header, chunks and pictures.
        ASSERT_TRUE(WriteLwCompressedFile(FullFields(), LwTestBody(c.length), written,
                                          MakeLwPictureBlock(QStringLiteral("LwIm__1.png"), picture)));
        EXPECT_EQ(ReadBytes(written), ReadBytes(fixture)) << c.length;

        // And reads the independent one back to the same body and picture.
        const QByteArray file = ReadBytes(fixture);
        // The header length is taken from the fixture's bytes. Whatever follows the expanded
        // chunks, counted by consumed, must be exactly the picture block.
        const qsizetype header = LwHeaderLength(file);
        QByteArray body;
        qsizetype consumed = 0;
        ASSERT_TRUE(ExpandLwCompressedBody(file.mid(header), body, &consumed)) << c.length;
        EXPECT_EQ(body, LwTestBody(c.length));
        EXPECT_EQ(file.mid(header + consumed), MakeLwPictureBlock(QStringLiteral("LwIm__1.png"), picture));
    }
}

TEST_F(LwBookFileTest, PlainAndCompressedFilesGiveTheSameBookAndPictures)
{
    QStringList documents;
    // Both fixtures hold the same book, one plain and one compressed. Each is read into an emptied
    // work folder and must yield identical documents and picture files.
    for (const char *name : {"book_plain.html0", "book_compressed.html0"}) {
        bool isLw = false;
        ASSERT_TRUE(Read(LwFixture(name), &isLw)) << name;
        EXPECT_TRUE(isLw);
        documents << ReadWholeFile(BookWorkFolder + QStringLiteral("/book.html0"));
        EXPECT_EQ(ReadBytes(BookWorkFolder + QStringLiteral("/LwIm__1.png")), TestPicture(1)) << name;
        EXPECT_EQ(ReadBytes(BookWorkFolder + QStringLiteral("/LwIm__3.jpg")), TestPicture(3)) << name;
        // The description keeps its own spans; only the wrapper goes.
        EXPECT_EQ(ReadBytes(BookWorkFolder + QStringLiteral("/bookDescription.html0")),
                  QByteArray("<SPAN id=annotation>About it.</SPAN>\r\n"))
            << name;
        // Emptying the work folder between reads keeps the second file's pictures from being
        // confused with those left by the first.
        QDir(BookWorkFolder).removeRecursively();
        QDir().mkpath(BookWorkFolder);
    }
    EXPECT_EQ(documents[0], documents[1]);
    EXPECT_TRUE(documents[0].contains(QLatin1String("Second paragraph.")));
    // Neither the description wrapper nor the header reaches the working document.
    EXPECT_FALSE(documents[0].contains(QLatin1String("Fb2Description")));
    EXPECT_FALSE(documents[0].contains(QLatin1String("<!lwfile")));
}

TEST_F(LwBookFileTest, AfterRuleSetRunsOverTheBookUnlessTurnedOff)
{
    // Two replacement rows. The second matches a Cyrillic letter, so it only hits if the rule file
    // is read and applied in UTF-8.
    RuleTable table;
    table.rows = {{QStringLiteral("First"), QStringLiteral("Erste"), true, false, true},
                  {QStringLiteral("\u0430"), QStringLiteral("A"), true, false, true}}; // Cyrillic, met in UTF-8
    ASSERT_TRUE(WriteRuleFile(BookCleanerFolder + QStringLiteral("/after.bcf"), table));
    // Selects the new rule file as the after set for this test only.
    ScopedChange afterSet(ImportCleanUpRules2, QStringLiteral("after.bcf"));
    const struct
    {
        bool noCleaner;
        const char *expected;
    } cases[] = {{false, "Erste A paragraph."}, {true, "First \xd0\xb0 paragraph."}};
    for (const auto &c : cases) {
        QString pictureFolder;
        bool isLw = false;
        const QString out = BookWorkFolder + QStringLiteral("/book.html0");
        ASSERT_TRUE(Html0ToHtml0(LwFixture("book_plain.html0"), out, pictureFolder, false, c.noCleaner, true, isLw));
        EXPECT_TRUE(ReadBytes(out).contains(c.expected)) << c.expected;
    }
}

TEST_F(LwBookFileTest, DamagedCompressedFilesFailClearlyAndWriteNothing)
{
    // Three damaged compressed fixtures. Each must fail with a message and leave the work folder
    // empty, with no partial book.html0 or pictures.
    for (const char *name : {"bad_chunk_size.html0", "bad_chunk_count.html0", "bad_truncated.html0"}) {
        QString error;
        EXPECT_FALSE(Read(LwFixture(name), nullptr, &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_TRUE(QDir(BookWorkFolder).isEmpty()) << name;
    }
    // Cut anywhere before the end of its chunks, a file never expands.
    const QByteArray whole = ReadBytes(LwFixture("body_8193.html0"));
    // The intact chunk data of an 8193-byte book, used to try every truncation.
    const QByteArray data = whole.mid(LwHeaderLength(whole));
    QByteArray body;
    qsizetype consumed = 0;
    ASSERT_TRUE(ExpandLwCompressedBody(data, body, &consumed));
    // Every prefix shorter than the chunk data must fail, from no bytes up to one byte short.
    for (qsizetype cut = 0; cut < consumed; ++cut)
        EXPECT_FALSE(ExpandLwCompressedBody(data.left(cut), body)) << cut;
    // Body held the full text after the good expansion, so this shows that a failed expansion
    // leaves body empty rather than keeping earlier or partial output.
    EXPECT_TRUE(body.isEmpty());

    // A chunk whose data is not zlib.
    QByteArray file = ReadBytes(LwFixture("body_8193.html0"));
    // An offset past the header and sixteen more bytes. The expected message names chunk 1, which
    // shows the offset lies in the first chunk's data; XOR with 0x55 changes that byte while the
    // file length stays the same.
    const qsizetype chunks = LwHeaderLength(file) + 8 + 2 * 4;
    file[chunks + 3] = char(file[chunks + 3] ^ 0x55);
    WriteBytes(Path("flipped.html0"), file);
    QString error;
    EXPECT_FALSE(Read(Path("flipped.html0"), nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("chunk 1 is damaged"));
}

TEST_F(LwBookFileTest, PictureBlockCutShortEndsThePictureScan)
{
    // A picture block cut short still lets the read succeed: the first picture is written whole,
    // the cut one is not created, and the body is kept.
    ASSERT_TRUE(Read(LwFixture("bad_picture_cut.html0")));
    EXPECT_EQ(ReadBytes(BookWorkFolder + QStringLiteral("/LwIm__1.png")), TestPicture(1));
    EXPECT_FALSE(QFileInfo::exists(BookWorkFolder + QStringLiteral("/LwIm__2.png")));
    EXPECT_TRUE(ReadWholeFile(BookWorkFolder + QStringLiteral("/book.html0")).contains("Second paragraph."));
}

TEST_F(LwBookFileTest, PictureNamesThatLeaveTheFolderAreSkipped)
{
    // Removes any copy left by an earlier run, so the check below can only fail if this read wrote
    // it.
    QFile::remove(QStringLiteral("/tmp/lw_absolute.png"));
    ASSERT_TRUE(Read(LwFixture("bad_picture_names.html0")));
    // Of the fixture's pictures, only LwIm__1.png is written. Names that point outside the work
    // folder produce no file anywhere.
    EXPECT_EQ(QDir(BookWorkFolder).entryList(QDir::Files, QDir::Name),
              QStringList({"LwIm__1.png", "book.html0", "bookDescription.html0"}));
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/escaped.png")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/lw_absolute.png")));
    // Rejected names: empty, "." and "..", a separator of either kind, and a line break.
    for (const char *name : {"", ".", "..", "a/b.png", "a\\b.png", "x\n.png"})
        EXPECT_FALSE(IsSafePictureName(QString::fromUtf8(name))) << name;
    // Dots that are no path step lead nowhere.
    for (const char *name : {"LwIm__12.jpg", "Chapter..1.png", "..png", "..."})
        EXPECT_TRUE(IsSafePictureName(QString::fromUtf8(name))) << name;
}

TEST_F(LwBookFileTest, FileWithoutHeaderIsAPlainWorkingDocument)
{
    const QString source = Path("plain.html0");
    // The header is uppercase, which LwHeaderLength does not recognise. The file is therefore
    // taken as a plain working document, and its content passes through.
    WriteBytes(source, "<!LWFILE 1><HTML><BODY><DIV>text</DIV></BODY></HTML>");
    bool isLw = true;
    ASSERT_TRUE(Read(source, &isLw));
    EXPECT_FALSE(isLw);
    EXPECT_TRUE(ReadWholeFile(BookWorkFolder + QStringLiteral("/book.html0")).contains("<DIV>text</DIV>"));
}

TEST_F(LwBookFileTest, HelpBooksUnpackBesideTheirPage)
{
    QString pictureFolder;
    bool isLw = false;
    const QString page = Path("help/page.htm");
    // With the fourth argument true, the pictures and the description go beside the target page,
    // not into the work folder.
    ASSERT_TRUE(Html0ToHtml0(LwFixture("book_compressed.html0"), page, pictureFolder, true, true, true, isLw));
    // cleanPath drops a trailing separator or "." step, so the reported folder compares equal to
    // the help folder.
    EXPECT_EQ(QDir::cleanPath(pictureFolder), Path("help"));
    EXPECT_EQ(ReadBytes(Path("help/LwIm__3.jpg")), TestPicture(3));
    // The description file takes its name from the page's base name, here "page".
    EXPECT_TRUE(QFileInfo::exists(Path("help/pageDescription.html0")));
    EXPECT_TRUE(ReadWholeFile(page).contains("First"));
}

} // namespace
