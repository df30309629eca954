/*
 * Tests the picture parts of a book's text, which are "<binary ...>" elements with base64 bodies.
 * Helpers build such parts from fixture images, wrapped the way books carry them. The tests check
 * extraction into a folder, the limit on one pass, lookup by whole id, removal, adding a file
 * after its href check, and writing a shown image. Files go into QTemporaryDir folders, so each
 * test starts from an empty folder.
 */
#include "verexa/core/BinaryParts.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/FileOperations.h"

#include "TextPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace verexa;

namespace {

// Reads a fixture from the LW_TEST_DATA folder. A file that cannot be opened gives an empty array,
// and the callers assert against that before using it.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(LW_TEST_DATA "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Base64 as books carry it: lines of 76 characters.
QString wrappedBase64(const QByteArray &bytes)
{
    const QString flat = QString::fromLatin1(bytes.toBase64());
    QString wrapped;
    // Each line holds up to 76 characters and ends in CR LF. For 200 base64 characters the lines
    // hold 76, 76 and 48, and the short last line still gets its break.
    for (qsizetype i = 0; i < flat.size(); i += 76)
        wrapped += flat.mid(i, 76) + QStringLiteral("\r\n");
    return wrapped;
}

QString part(const QString &attributes, const QByteArray &bytes)
{
    // Builds one whole part: the opening tag with the given attributes, the wrapped base64, then
    // "</binary>" right after the last line break.
    return QStringLiteral("<binary ") + attributes + u'>' + wrappedBase64(bytes) + QStringLiteral("</binary>");
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be read compares as "<missing>", so a failed write shows up in the
    // failure message instead of as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(BinaryParts, ExtractionNamesEachPictureByItsIdInsideTheFolderAndWritesItsDecodedBytes)
{
    const QByteArray png = fixture("red3x2.png"), jpg = fixture("blue4x3.jpg");
    ASSERT_FALSE(png.isEmpty());
    ASSERT_FALSE(jpg.isEmpty());
    struct Case {
        const char *attributes;
        QByteArray bytes;
        const char *file; // expected name in the folder, or null when the part is skipped
    };
    // The expected names count pictures, not parts. The fourth picture has no id and becomes
    // FbImage_4. The ninth part becomes FbImage_8 because the octet-stream part before it is not a
    // picture. An id with folders, "..", or backslashes keeps only its last name, and an
    // upper-case extension is written in lower case.
    const Case cases[] = {
        {"content-type=\"image/png\" id=\"photo.jpg\"", png, "photo.jpg"}, // the id's extension wins
        {"content-type=\"image/jpeg\" id=\"cover\"", jpg, "cover.jpg"},
        {"content-type=\"image/png\" id=\"logo\"", png, "logo.png"},
        {"content-type=\"image/png\"", png, "FbImage_4.png"},
        {"content-type=\"application/octet-stream\" id=\"data.png\"", png, nullptr},
        {"content-type=\"image/png\" id=\"../up.png\"", png, "up.png"},
        {"content-type=\"image/png\" id=\"a/b.png\"", png, "b.png"},
        {"content-type=\"image/png\" id=\"..\\..\\win.png\"", png, "win.png"},
        {"content-type=\"image/png\" id=\"...png\"", png, "FbImage_8.png"},
        {"content-type=\"image/jpeg\" id=\"Photo.JPG\"", jpg, "Photo.jpg"},
    };
    QString text;
    // Parts are separated by CR LF, as in a saved book.
    for (const Case &c : cases)
        text += part(QLatin1String(c.attributes), c.bytes) + QStringLiteral("\r\n");

    QTemporaryDir root;
    // The target folder lies two levels below the temporary root and does not exist yet, so
    // extraction has to create it.
    const QString folder = root.path() + QStringLiteral("/Office/Extracted Images");
    QStringList heard;
    // The callback records each number it is handed; the test checks only the first one.
    const ExtractedImages extracted = ExtractAllImages(text, folder, [&](int n) { heard += QString::number(n); });

    // Nine of the ten parts are written: every one except the octet-stream part.
    EXPECT_EQ(extracted.count, 9);
    QStringList expected;
    for (const Case &c : cases) {
        if (!c.file)
            continue;
        expected += QLatin1String(c.file);
        EXPECT_EQ(fileBytes(folder + u'/' + QLatin1String(c.file)), c.bytes) << c.file;
    }
    expected.sort();
    // The folder must hold exactly the expected names. Sorting both lists keeps the order of
    // writing out of the comparison.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList()); // nothing escaped the folder
    // The folder in between must hold no files either.
    EXPECT_EQ(QDir(root.path() + QStringLiteral("/Office")).entryList(QDir::Files), QStringList());
    // Progress reporting starts at 1.
    EXPECT_EQ(heard.constFirst(), QStringLiteral("1"));
}

// The first 5000 parts are text/plain and fill the pass. The picture after them is neither
// extracted nor listed.
TEST(BinaryParts, APassLimitOf5000LeavesThe5001stPartAlone)
{
    QString text;
    for (int i = 1; i <= 5000; ++i)
        text += QStringLiteral("<binary content-type=\"text/plain\" id=\"t%1\">QQ==</binary>").arg(i);
    text += QStringLiteral("<binary content-type=\"image/png\" id=\"last.png\">QQ==</binary>");

    QTemporaryDir root;
    // None of the first 5000 parts is a picture, so nothing is written.
    EXPECT_EQ(ExtractAllImages(text, root.path()).count, 0);
    EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("/last.png")));
    const QStringList tags = BinaryOpeningTags(text);
    ASSERT_EQ(tags.size(), 5000);
    // The list of tags ends at the 5000th part.
    EXPECT_EQ(tags.constLast(), QStringLiteral("<binary content-type=\"text/plain\" id=\"t5000\">"));

    // An empty text writes nothing and does not create the folder.
    EXPECT_EQ(ExtractAllImages(QString(), root.path() + QStringLiteral("/none")).count, 0);
    EXPECT_FALSE(QDir(root.path() + QStringLiteral("/none")).exists());
    EXPECT_TRUE(BinaryOpeningTags(QString()).isEmpty());
}

TEST(BinaryParts, AnIdIsFoundOnlyWhole)
{
    // The three parts test whole-id matching. "pic1" is a prefix of "pic10.png", and "xid"
    // contains "id" but is not the id attribute.
    const QString text = QStringLiteral("<binary id=\"pic10.png\" content-type=\"image/png\">QQ==</binary>\r\n"
                                        "<binary xid=\"cover\" content-type=\"image/png\">Qg==</binary>\r\n"
                                        "<binary id=\"pic1\" content-type=\"image/png\">Qw==</binary>");
    struct Case {
        const char *id;
        const char *bytes; // null: not found
        const char *tag;
    };
    // The bodies are standard base64: "QQ==" is "A" and "Qw==" is "C", so the decoded bytes show
    // which part was found. The opening tag comes back as written, with its attributes in their
    // own order.
    const Case cases[] = {
        {"pic1", "C", "<binary id=\"pic1\" content-type=\"image/png\">"},
        {"pic10.png", "A", "<binary id=\"pic10.png\" content-type=\"image/png\">"},
        {"pic", nullptr, nullptr},
        {"pic10", nullptr, nullptr},
        {"cover", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const ImagePart found = ReadImagePart(text, QLatin1String(c.id));
        EXPECT_EQ(found.found, c.bytes != nullptr) << c.id;
        if (c.bytes) {
            EXPECT_EQ(found.bytes, QLatin1String(c.bytes)) << c.id;
            EXPECT_EQ(found.openingTag, QLatin1String(c.tag)) << c.id;
        }
    }
    // A part with no closing tag is not found.
    EXPECT_FALSE(ReadImagePart(QStringLiteral("<binary id=\"a\">QQ=="), QStringLiteral("a")).found);
}

TEST(BinaryParts, RemovingCutsTheWholePartAndEmptiesATextWithNoneLeft)
{
    struct Case {
        const char *name;
        QString text;
        const char *id;
        bool removed;
        QString left;
    };
    const QString pic10 = QStringLiteral("<binary id=\"pic10.png\">QQ==</binary>");
    const QString pic1 = QStringLiteral("<binary id=\"pic1\">Qg==</binary>");
    const QString other = QStringLiteral("<binary id=\"other\">Qw==</binary>");
    // When another part follows, one line break goes with the removed part. When the part ends the
    // text, the break before it stays. When only breaks would be left, the text becomes empty.
    const Case cases[] = {
        {"pic1 beside pic10.png", pic10 + "\r\n" + pic1, "pic1", true, pic10 + "\r\n"},
        {"the middle one", pic10 + "\r\n" + pic1 + "\r\n" + other, "pic1", true, pic10 + "\r\n" + other},
        {"the only one", "\r\n" + pic1 + "\r\n", "pic1", true, ""},
        {"a prefix is no id", pic10, "pic1", false, pic10},
        {"an empty text", "", "pic1", false, ""},
        {"an unclosed part", "<binary id=\"pic1\">QQ==", "pic1", false, "<binary id=\"pic1\">QQ=="},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        EXPECT_EQ(RemoveBinaryPart(text, QLatin1String(c.id)), c.removed) << c.name;
        EXPECT_EQ(text, c.left) << c.name;
    }
}

TEST(BinaryParts, AddingChecksTheFileAgainstTheHrefAndAppendsAPartThatReadsBack)
{
    struct Check {
        const char *href;
        const char *file;
        const char *message;
    };
    // The extension check ignores case, so A.JPG fits pic.jpg. An href with no extension or a
    // different one gets the two-line message. The gif and jpeg files are refused with the first
    // line alone.
    const Check checks[] = {
        {"pic.png", "/x/a.png", ""},
        {"pic.jpg", "/x/A.JPG", ""},
        {"image", "/x/a.jpg", "cannot add image resource\r\nimage file extension does not correspond to href"},
        {"pic.png", "/x/a.jpg", "cannot add image resource\r\nimage file extension does not correspond to href"},
        {"pic.gif", "/x/a.gif", "cannot add image resource"},
        {"pic.jpeg", "/x/a.jpeg", "cannot add image resource"},
    };
    for (const Check &c : checks)
        EXPECT_EQ(CheckNewImageFile(QLatin1String(c.href), QLatin1String(c.file)), QLatin1String(c.message))
            << c.href << " " << c.file;

    QString text;
    ASSERT_TRUE(AppendImageFile(text, QStringLiteral("red.png"), QStringLiteral(LW_TEST_DATA "/red3x2.png")));
    ASSERT_TRUE(AppendImageFile(text, QStringLiteral("blue.jpg"), QStringLiteral(LW_TEST_DATA "/blue4x3.jpg")));
    // Each appended part starts with CR LF and writes content-type before id. The type follows the
    // file's extension.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\n<binary content-type=\"image/png\" id=\"red.png\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n<binary content-type=\"image/jpeg\" id=\"blue.jpg\">")));
    // ByteTextToBytes turns the part's decoded text into a byte array, which must equal the
    // fixture file.
    EXPECT_EQ(ByteTextToBytes(ReadImagePart(text, QStringLiteral("red.png")).bytes), fixture("red3x2.png"));
    EXPECT_EQ(ByteTextToBytes(ReadImagePart(text, QStringLiteral("blue.jpg")).bytes), fixture("blue4x3.jpg"));

    const QString before = text;
    // A file that cannot be read makes the append fail and leaves the text as it was.
    EXPECT_FALSE(AppendImageFile(text, QStringLiteral("gone.png"), QStringLiteral("/nonexistent/gone.png")));
    EXPECT_EQ(text, before);
}

TEST(BinaryParts, AShownImageIsAFreshFileInAnEmptiedFolder)
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/images");
    // A stale file whose name follows the shown image's pattern is placed in the folder first.
    CreateFolderPath(folder);
    QFile stale(folder + QStringLiteral("/image_1.png"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    const QString text = part(QStringLiteral("content-type=\"image/jpeg\" id=\"pic\""), fixture("blue4x3.jpg"));
    const ImagePart found = ReadImagePart(text, QStringLiteral("pic"));
    const QString path = WriteShownImage(found, QStringLiteral("pic"), folder);
    // The shown image's name starts with "image_" and takes ".jpg" from the jpeg content type,
    // since the id "pic" has no extension.
    EXPECT_TRUE(path.startsWith(folder + QStringLiteral("/image_"))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(fileBytes(path), fixture("blue4x3.jpg"));
    // Only the new file remains, so the stale file was removed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}
