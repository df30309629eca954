// Writing made books: names, encodings, the whole-file rules, zip and a target
// that cannot be replaced; a real book made through the body conversion.
#include "Fb2XmlChecks.h"

#include "platform/codepage/CodePage.h"
#include "quillery/fb2/Fb2BookFile.h"
#include "quillery/fb2/Fb2FileMaker.h"
#include "quillery/fb2/Fb2Run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file look
// the same.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Turns wide text into the UTF-8 byte text that the maker's functions take.
QString utf8ByteText(const QString &wide)
{
    return EncodeToByteText(wide, CodePageUtf8);
}

// The sample holds a double space, blank CRLF lines, leading blanks, a bare LF, a no-break space,
// "&nbsp;", Greek and Cyrillic, and a binary, which the whole-file rules below act on.
const QString MadeText = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<DuredirBook>  <description>\r\n"
                                    "   <title-info><book-title>Война  и мир</book-title></title-info>\r\n\r\n"
                                    "</description><body><p>Ωμέγα\u00A0x</p>\n\n<p>&nbsp;</p></body>"
                                    "<binary id=\"a\">QUJD</binary>\r\n</DuredirBook>");

TEST(Fb2BookFile, TargetNames)
{
    const struct {
        const char *box;
        const char *name;
    } cases[] = {{"", "noname"}, {"   ", "noname"}, {" My Book ", "My Book"}, {"/old/folder/Made.fb2", "Made"},
                 {"C:\\books\\Made.fb2", "Made"}, {"Name.zip", "Name"}};
    for (const auto &c : cases)
        EXPECT_EQ(Fb2TargetFileName(QString::fromUtf8(c.box)), QString::fromUtf8(c.name)) << c.box;
}

TEST(Fb2BookFile, EncodingsAndWholeFileRules)
{
    // The tests treat the third argument as keep-Unicode and the fourth as the layout with one
    // line per tag.
    const QByteArray utf8 = Fb2FileBytes(utf8ByteText(MadeText), QStringLiteral("utf-8"), false, false);
    EXPECT_TRUE(utf8.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
    EXPECT_TRUE(utf8.contains(QStringLiteral("Ωμέγα").toUtf8()));
    // The same rules hold for UTF-8 and windows-1251: no double blanks, no empty lines, no line
    // that starts with a blank, a CR before each LF, and binary data closed on its own line.
    for (const QByteArray &bytes : {utf8, Fb2FileBytes(utf8ByteText(MadeText), QStringLiteral("windows-1251"), true, false)}) {
        EXPECT_FALSE(bytes.contains("  "));
        EXPECT_FALSE(bytes.contains("\r\n\r\n"));
        EXPECT_FALSE(bytes.contains("\r\n "));
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        EXPECT_TRUE(bytes.contains("\r\n</binary>\r\n"));
    }

    const QByteArray keep = Fb2FileBytes(utf8ByteText(MadeText), QStringLiteral("windows-1251"), true, false);
    EXPECT_TRUE(keep.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    // Greek, which windows-1251 lacks, becomes hexadecimal character references, for example
    // U+03A9 as "&#x3A9;".
    EXPECT_TRUE(keep.contains("&#x3A9;&#x3BC;"));                            // Greek the page lacks
    EXPECT_TRUE(keep.contains(EncodeText(QStringLiteral("Война и мир"), CodePageWindows1251)));
    // Both "&nbsp;" and U+00A0 come out as byte A0, which the page has.
    EXPECT_TRUE(keep.contains("<p>\xA0</p>"));
    EXPECT_TRUE(keep.contains("\xA0x"));

    // Without keep-Unicode too, no character the page lacks becomes "?".
    const QByteArray plain = Fb2FileBytes(utf8ByteText(MadeText), QStringLiteral("windows-1252"), false, false);
    EXPECT_TRUE(plain.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
    // In windows-1252 the Cyrillic title becomes references, with its double blank already cut to
    // one.
    EXPECT_TRUE(plain.contains("&#x412;&#x43E;&#x439;&#x43D;&#x430; &#x438;")) << plain.constData();
    // The search starts at the description so that the "?" of the XML declaration is skipped.
    EXPECT_FALSE(plain.mid(plain.indexOf("<description>")).contains('?'));
    EXPECT_TRUE(plain.contains("\xA0x"));
    const QByteArray koi8 = Fb2FileBytes(utf8ByteText(MadeText), QStringLiteral("KOI8-R"), false, false);
    // The declared encoding name is written in lower case.
    EXPECT_TRUE(koi8.startsWith("<?xml version=\"1.0\" encoding=\"koi8-r\"?>"));
    EXPECT_TRUE(koi8.contains(EncodeText(QStringLiteral("Война и мир"), CodePageKoi8R)));
    EXPECT_TRUE(koi8.contains("&#x3A9;&#x3BC;"));
    // iconv reads the file back in its declared code page.
    QTemporaryDir folder;
    QFile file(folder.path() + QStringLiteral("/k.fb2"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(keep);
    file.close();
    QProcess iconv;
    // iconv must be installed; it reads the file as CP1251 and writes UTF-8.
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1251"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8"), file.fileName()});
    ASSERT_TRUE(iconv.waitForFinished());
    EXPECT_EQ(iconv.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(iconv.readAllStandardOutput()).contains(QStringLiteral("Война и мир")));

    // In the one-line layout the body and each paragraph tag sit on lines of their own.
    const QByteArray oneLine = Fb2FileBytes(utf8ByteText(MadeText), QStringLiteral("utf-8"), false, true);
    EXPECT_TRUE(oneLine.contains("<body>\r\n<p>"));
    EXPECT_TRUE(oneLine.contains("</p>\r\n</body>"));
}

TEST(Fb2BookFile, WritesZipsAndKeepsWhatItCannotReplace)
{
    QTemporaryDir folder;
    Fb2BookFileRequest request;
    request.nameBoxText = QStringLiteral("Book.fb2");
    // The output folder does not exist yet; the write is expected to create both levels.
    request.outputFolder = folder.path() + QStringLiteral("/new/fb2");
    Fb2BookFileResult result = Fb2WriteBookFile(utf8ByteText(MadeText), request);
    EXPECT_EQ(result.outcome, Fb2BookFileResult::Written);
    EXPECT_EQ(result.path, request.outputFolder + QStringLiteral("/Book.fb2"));
    EXPECT_TRUE(fileBytes(result.path).contains("Ωμέγα"));

    // With zip on, Book.zip is expected and no loose Book.fb2 is left beside it.
    request.zip = true;
    result = Fb2WriteBookFile(utf8ByteText(MadeText), request);
    ASSERT_EQ(result.outcome, Fb2BookFileResult::Zipped);
    EXPECT_EQ(result.path, request.outputFolder + QStringLiteral("/Book.zip"));
    EXPECT_FALSE(QFile::exists(request.outputFolder + QStringLiteral("/Book.fb2")));
    QProcess zipinfo;
    zipinfo.start(QStringLiteral("zipinfo"), {QStringLiteral("-1"), result.path});
    // The check of the entry name runs only where zipinfo is installed and succeeds; elsewhere it
    // is skipped.
    if (zipinfo.waitForFinished() && zipinfo.exitStatus() == QProcess::NormalExit && zipinfo.exitCode() == 0) {
        EXPECT_EQ(zipinfo.readAllStandardOutput().trimmed(), QByteArray("Book.fb2"));
    }

    // A zip that cannot be made leaves the book written, as a plain file, and says so.
    ASSERT_TRUE(QFile::remove(result.path) && QDir().mkpath(result.path));
    result = Fb2WriteBookFile(utf8ByteText(MadeText), request);
    EXPECT_EQ(result.outcome, Fb2BookFileResult::Written);
    EXPECT_EQ(result.path, request.outputFolder + QStringLiteral("/Book.fb2"));
    EXPECT_TRUE(fileBytes(result.path).contains("Ωμέγα"));
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("The zip file could not be written")))
        << result.message.toStdString();

    // A target that cannot be replaced (here a folder of that name; for a user,
    // also a folder without write permission) keeps what is there and says so.
    request.zip = false;
    request.nameBoxText = QStringLiteral("Kept");
    request.outputFolder = folder.path() + QStringLiteral("/locked");
    // A folder named Kept.fb2, holding one file, stands where the book would go.
    ASSERT_TRUE(QDir().mkpath(request.outputFolder + QStringLiteral("/Kept.fb2")));
    QFile old(request.outputFolder + QStringLiteral("/Kept.fb2/old"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    result = Fb2WriteBookFile(utf8ByteText(MadeText), request);
    EXPECT_EQ(result.outcome, Fb2BookFileResult::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("is open in some program"))) << result.message.toStdString();
    // The file inside that folder keeps its old content.
    EXPECT_EQ(fileBytes(old.fileName()), QByteArray("old"));

    // A folder under a regular file cannot be created, so the write fails before any book is
    // written.
    request.outputFolder = old.fileName() + QStringLiteral("/under_a_file");
    result = Fb2WriteBookFile(utf8ByteText(MadeText), request);
    EXPECT_EQ(result.outcome, Fb2BookFileResult::Failed);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("cannot create the folder")));
}

TEST(Fb2BookFile, ARealBookThroughTheBodyConversionKeepsItsWords)
{
    // A page declared UTF-8, with no-break indents, a double blank, an apostrophe, "&amp;", curly
    // quotes, an en dash, Greek and Cyrillic.
    const QString html = QStringLiteral(
        "<HTML><meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\"><BODY>"
        "<H2 id=BookAuthor align=center>Ann Cole</H2><H2 id=BookTitle align=center>Tales</H2>"
        "<SPAN id=title><DIV align=center><B>One</B></DIV></SPAN>"
        "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;First  words of O'Brien &amp; Co, “quoted” – dash.</DIV>"
        "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Ωμέγα and Война.</DIV></BODY></HTML>");
    Fb2Run run;
    run.signatureDate = QStringLiteral("2026-12-14");
    Fb2FileRequest request;
    request.bookHtml = utf8ByteText(html);
    request.description = utf8ByteText(QStringLiteral(
        "<description><title-info><genre>prose</genre><book-title>Tales</book-title></title-info></description>"));
    const QString made = Fb2MakeFileText(request, run);
    // Each encoding is written, decoded back with its own code page, and checked again as UTF-8.
    for (const char *encoding : {"utf-8", "windows-1251", "windows-1252"}) {
        const QByteArray bytes = Fb2FileBytes(made, QLatin1String(encoding), true, false);
        const QString wide = DecodeBytes(bytes, QLatin1String(encoding) == QLatin1String("utf-8") ? CodePageUtf8
                                                : QLatin1String(encoding) == QLatin1String("windows-1251")
                                                    ? CodePageWindows1251
                                                    : CodePageWindows1252);
        QString resolved = wide;
        // The declaration is rewritten to UTF-8 because the decoded text is re-encoded as UTF-8
        // before the checks.
        resolved.replace(QRegularExpression(QStringLiteral("encoding=\"[^\"]*\"")), QStringLiteral("encoding=\"utf-8\""));
        const QByteArray asUtf8 = resolved.toUtf8();
        EXPECT_EQ(CheckFb2File(asUtf8, false).toStdString(), "") << encoding;
        EXPECT_EQ(MissingWords(HtmlBookWords(html), Fb2FileWords(asUtf8)).toStdString(), "") << encoding;
    }
}

} // namespace
