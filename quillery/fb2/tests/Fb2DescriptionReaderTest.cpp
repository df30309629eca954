// Reading an existing description for the description page.
#include "platform/codepage/CodePage.h"
#include "platform/image/ImageService.h"
#include "quillery/core/Base64.h"
#include "quillery/fb2/Fb2DescriptionReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds count genre elements named g1, g2 and so on, to test joining and the limit on genres.
QString genres(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("<genre>g%1</genre>").arg(i);
    return text;
}

TEST(Fb2DescriptionReader, ReadsTheFieldsByThePagesNumbers)
{
    QTemporaryDir folder;
    QFile(folder.path() + QStringLiteral("/cover.jpg")).open(QIODevice::WriteOnly);
    const QString description = QStringLiteral(
        "<description><title-info>") + genres(3) + QStringLiteral(
        "<author><first-name>Not</first-name><last-name>Taken</last-name></author>"
        "<book-title>B</book-title><annotation><p> About it. </p><p></p></annotation>"
        "<keywords>k1</keywords><date value=\"2001-02-03\">2001</date><lang>ru</lang>"
        "<sequence name=\"Series\" number=\"2\"/>"
        "<translator><first-name>Tr</first-name><last-name>Anslator</last-name></translator>"
        "<DIV align=center><IMG src=\"cover.jpg\" align=middle></DIV></title-info>"
        "<document-info><author><nickname>nick</nickname></author><author><first-name>A</first-name>"
        "<email>a@b.c</email></author><program-used>Other Maker</program-used><date value=\"2020-01-01\">1 Jan</date>"
        "<id>X-1</id><version>1.1</version><history><p>made</p></history></document-info>"
        "<publish-info><book-name>Pub Name</book-name><publisher>P</publisher><city>C</city><year>1999</year>"
        "<isbn>123</isbn></publish-info><custom-info info-type=\"x\">extra</custom-info></description>");
    const Fb2Description d = Fb2ParseDescription(description, folder.path());
    // Genres are joined with a comma and a space into field 0.
    EXPECT_EQ(d.fields[0], QStringLiteral("g1, g2, g3"));
    EXPECT_EQ(d.texts[0], QStringLiteral("<p>About it.</p>"));
    EXPECT_EQ(d.fields[2], QStringLiteral("k1"));
    EXPECT_EQ(d.fields[3], QStringLiteral("2001"));
    EXPECT_EQ(d.fields[4], QStringLiteral("2001-02-03"));
    EXPECT_EQ(d.fields[5], QStringLiteral("ru"));
    EXPECT_EQ(d.fields[7], QStringLiteral("Series"));
    EXPECT_EQ(d.fields[8], QStringLiteral("2"));
    EXPECT_EQ(d.fields[9], QStringLiteral("Other Maker, Quillery"));
    EXPECT_EQ(d.fields[11], QStringLiteral("2020-01-01"));
    EXPECT_EQ(d.fields[14], QStringLiteral("X-1"));
    EXPECT_EQ(d.fields[15], QStringLiteral("1.1"));
    EXPECT_EQ(d.texts[1], QStringLiteral("<p>made</p>"));
    EXPECT_EQ((QStringList{d.fields[16], d.fields[17], d.fields[18], d.fields[19], d.fields[20]}),
              (QStringList{QStringLiteral("Pub Name"), QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("1999"),
                           QStringLiteral("123")}));
    EXPECT_EQ(d.texts[2], QStringLiteral("extra"));
    // Both document authors are kept even though each is partial: one has only a nickname, the
    // other a first name and an e-mail.
    ASSERT_EQ(d.documentAuthors.size(), 2);
    EXPECT_EQ(d.documentAuthors[0][3], QStringLiteral("nick"));
    EXPECT_EQ(d.documentAuthors[1][4], QStringLiteral("a@b.c"));
    ASSERT_EQ(d.translators.size(), 1);
    EXPECT_EQ(d.translators[0][2], QStringLiteral("Anslator"));
    EXPECT_EQ(d.coverPictureFile, folder.path() + QStringLiteral("/cover.jpg"));
    // Each flag is set because its element is present: annotation, lang and id.
    EXPECT_TRUE(d.hasAnnotation && d.hasLanguage && d.hasId);

    // There is no description wrapper here, and 25 genres are given.
    const Fb2Description many = Fb2ParseDescription(
        QStringLiteral("<title-info>") + genres(25) + QStringLiteral("<IMG src=\"../cover.jpg\"></title-info>"
                                                                      "<document-info><program-used>Quillery 1</program-used></document-info>"),
        folder.path());
    // 19 commas means 20 genres, so the list stops at 20 and drops the rest.
    EXPECT_EQ(many.fields[0].count(u','), 19);
    EXPECT_EQ(many.fields[9], QStringLiteral("Quillery 1"));
    EXPECT_TRUE(many.coverPictureFile.isEmpty()) << "a cover outside the work folder";
    EXPECT_FALSE(many.hasLanguage || many.hasId || many.hasAnnotation);
}

// The description reads as the import reads the book: by its byte-order
// mark, its declared encoding, else as UTF-8 when the bytes are UTF-8.
TEST(Fb2DescriptionReader, DecodesTheFileAsTheImportDoes)
{
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/book.fb2");
    // Writes the given prolog, then a DuredirBook root holding the title bytes, and reads the
    // description back with no cover path.
    const auto read = [&](const QByteArray &head, const QByteArray &title, QString &message) {
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(head + "<DuredirBook><description><title-info><book-title>" + title
                  + "</book-title></title-info></description><body/></DuredirBook>");
        out.close();
        return Fb2ReadDescriptionFile(file, QString(), message);
    };
    // Each expected title is the given bytes read in the named case's encoding.
    const struct
    {
        const char *name;
        QByteArray head;
        QByteArray title;
        QString expected;
    } cases[] = {
        {"windows-1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>", "\xA3\xF3\x64\x9F",
         QStringLiteral("Łódź")},
        {"undeclared UTF-8", "<?xml version=\"1.0\"?>", "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0", QStringLiteral("Ёлка")},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?>", "\xC3\xA9t\xC3\xA9",
         QStringLiteral("été")},
        {"koi8-r", "<?xml version=\"1.0\" encoding=\"koi8-r\"?>", "\xB3\xCC\xCB\xC1", QStringLiteral("Ёлка")},
    };
    // A successful read leaves the message empty.
    for (const auto &c : cases) {
        QString message;
        EXPECT_TRUE(read(c.head, c.title, message)
                        .contains(QStringLiteral("<book-title>") + c.expected + QStringLiteral("</book-title>")))
            << c.name;
        EXPECT_TRUE(message.isEmpty()) << c.name;
    }
    QString message;
    // An unknown declared encoding gives an empty description. The message is the file path, CRLF,
    // then "unknown encoding".
    EXPECT_TRUE(read("<?xml version=\"1.0\" encoding=\"x-no-such\"?>", "T", message).isEmpty());
    EXPECT_TRUE(message.startsWith(file + QStringLiteral("\r\nunknown encoding"))) << message.toStdString();
}

TEST(Fb2DescriptionReader, SavesTheCoverOfALoadedFile)
{
    QTemporaryDir folder;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // id is the binary's id, type the format the picture is encoded in, and saved the file name
    // the cover is expected under.
    struct Case {
        const char *id;
        const char *type;
        const char *saved;
    };
    // The second case has a .bin id and PNG data, yet is saved as .png while the requested path
    // ends in .jpg. Neither the id nor the content-type "x" names the format, so the suffix
    // follows the data.
    for (const Case &c : {Case{"cover.jpg", "jpg", "Fb2CoverImp.jpg"}, Case{"cover.bin", "png", "Fb2CoverImp.png"}}) {
        // The picture is encoded and then base64-encoded into the binary element's text.
        const QString data = Base64Encode(BytesToByteText(EncodeImage(picture, QLatin1String(c.type))));
        const QString file = folder.path() + QStringLiteral("/book.fb2");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The coverpage image points at the binary through "#id". The non-ASCII title checks that
        // the UTF-8 text is read correctly.
        out.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook><description><title-info>"
                                 "<coverpage><image l:href=\"#%1\"/></coverpage><book-title>\u0411</book-title>"
                                 "</title-info></description><body/><binary id=\"%1\" content-type=\"x\">%2</binary>"
                                 "</DuredirBook>")
                      .arg(QLatin1String(c.id), data)
                      .toUtf8());
        out.close();
        QString message;
        // The second argument is the path the cover is saved under; its base name is kept.
        const QString description = Fb2ReadDescriptionFile(file, folder.path() + QStringLiteral("/Fb2CoverImp.jpg"), message);
        EXPECT_TRUE(message.isEmpty());
        EXPECT_TRUE(description.contains(QStringLiteral("<book-title>\u0411</book-title>")));
        EXPECT_TRUE(description.contains(QStringLiteral("<IMG src=\"%1\" align=middle>").arg(QLatin1String(c.saved))))
            << description.toStdString();
        QImage saved;
        // Loading the saved file and checking its 8 by 6 size shows that real picture data was
        // written.
        EXPECT_TRUE(saved.load(folder.path() + u'/' + QLatin1String(c.saved)));
        EXPECT_EQ(saved.size(), QSize(8, 6));
    }
    // An empty file has no description. The message is the path, CRLF, then "Duredir Book
    // description not found".
    const QString plain = folder.path() + QStringLiteral("/plain.fb2");
    QFile(plain).open(QIODevice::WriteOnly);
    QString message;
    EXPECT_TRUE(Fb2ReadDescriptionFile(plain, folder.path() + QStringLiteral("/c.jpg"), message).isEmpty());
    EXPECT_EQ(message, plain + QStringLiteral("\r\nDuredir Book description not found"));
}

} // namespace
