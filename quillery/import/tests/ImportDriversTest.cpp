#include "quillery/import/ImportDrivers.h"

#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/TestFiles.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/book/LwPictureData.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ArchiveInput.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The extensions of a dialog entry "name (*.a;*.b) (*.a *.b)"; the test fails
// when the entry has another form or its two lists differ.
QStringList FilterExtensions(const QString &filter)
{
    static const QRegularExpression form(QStringLiteral(R"(^[^()]+ \(([^()]*)\) \(([^()]*)\)$)"));
    const QRegularExpressionMatch match = form.match(filter);
    EXPECT_TRUE(match.hasMatch()) << filter.toStdString();
    QStringList extensions;
    for (const QString &pattern : match.captured(2).split(u' ')) {
        EXPECT_TRUE(pattern.startsWith(QStringLiteral("*."))) << filter.toStdString();
        extensions << pattern.mid(2);
    }
    EXPECT_EQ(match.captured(1), QStringLiteral("*.") + extensions.join(QStringLiteral(";*."))) << filter.toStdString();
    return extensions;
}

// Opens the working book or book file `source` as the main window does.
ImportResult OpenHtml0(const QString &source)
{
    const ImportRequest request {
        .sourcePath = source, .workFolder = BookWorkFolder, .bookName = QStringLiteral("road"), .inputExt = "html0"};
    return RunImportDriver(*ImportDriverFor(QStringLiteral("html0")), request);
}

} // namespace

// The supported extensions, the drivers, the open dialog's entries and the
// archive check agree: each book extension has one driver and one entry of
// its own, the first entry offers every book and archive, and an archive
// extension is never taken for a book.
TEST(ImportDrivers, ExtensionsDriversDialogAndArchivesAgree)
{
    const QStringList supported = SupportedInputExtensions();
    EXPECT_EQ(supported.join(u';'),
              QStringLiteral("txt;htm;html;shtml;doc;rtf;pdf;lit;prc;pdb;rb;kml;fb2;xml;tcr;html0;cit"));
    for (const QString &ext : supported) {
        int rows = 0;
        for (const ImportDriver &driver : ImportDrivers())
            rows += int(driver.extensions.count(ext));
        EXPECT_EQ(rows, 1) << ext.toStdString();
        ASSERT_NE(ImportDriverFor(ext), nullptr) << ext.toStdString();
        EXPECT_NE(ImportDriverFor(ext)->run, nullptr) << ext.toStdString();
        EXPECT_EQ(ext, ext.toLower());
        EXPECT_TRUE(IsKnownBookExtension(QStringLiteral("/books/Book.") + ext.toUpper())) << ext.toStdString();
    }
    for (const QString &ext : ArchiveInputExtensions()) {
        EXPECT_FALSE(supported.contains(ext)) << ext.toStdString();
        EXPECT_EQ(ImportDriverFor(ext), nullptr) << ext.toStdString();
    }
    EXPECT_EQ(ImportDriverFor(QStringLiteral("7z")), nullptr);

    const QStringList filters = ImportDialogFilters();
    ASSERT_GE(filters.size(), 3);
    EXPECT_EQ(FilterExtensions(filters.first()), supported + ArchiveInputExtensions());
    EXPECT_EQ(FilterExtensions(filters.last()), ArchiveInputExtensions());
    QStringList offered;
    for (qsizetype i = 1; i + 1 < filters.size(); ++i)
        offered << FilterExtensions(filters[i]);
    EXPECT_EQ(offered, supported);
}

// What the open dialog shows, entry by entry.
TEST(ImportDrivers, DialogEntries)
{
    EXPECT_EQ(ImportDialogFilters(),
              QStringList({"all (*.txt;*.htm;*.html;*.shtml;*.doc;*.rtf;*.pdf;*.lit;*.prc;*.pdb;*.rb;*.kml;*.fb2;*.xml;"
                           "*.tcr;*.html0;*.cit;*.zip;*.rar) (*.txt *.htm *.html *.shtml *.doc *.rtf *.pdf *.lit *.prc "
                           "*.pdb *.rb *.kml *.fb2 *.xml *.tcr *.html0 *.cit *.zip *.rar)",
                           "txt files (*.txt) (*.txt)",
                           "html files (*.htm;*.html;*.shtml) (*.htm *.html *.shtml)",
                           "MS Word files (*.doc) (*.doc)",
                           "rtf files (*.rtf) (*.rtf)",
                           "Acrobat files (*.pdf) (*.pdf)",
                           "MS Reader files (*.lit) (*.lit)",
                           "MobiPocket Reader files (*.prc) (*.prc)",
                           "Palm Reader files (*.pdb) (*.pdb)",
                           "Rocket eBook files (*.rb) (*.rb)",
                           "hiebook files (*.kml) (*.kml)",
                           "DuredirBook files (*.fb2) (*.fb2)",
                           "xml files (*.xml) (*.xml)",
                           "Psion files (*.tcr) (*.tcr)",
                           "Leafwright files (*.html0;*.cit) (*.html0 *.cit)",
                           "archive files (*.zip;*.rar) (*.zip *.rar)"}));
}

// Every archive extension the dialog offers is one the input check unpacks.
TEST(ImportDrivers, ArchiveCheckUnpacksEveryArchiveExtension)
{
    ImportTestEnvironment env;
    const QString book = env.WriteInput(QStringLiteral("book.txt"), QByteArray("A plain book. ").repeated(200));
    for (const QString &ext : ArchiveInputExtensions()) {
        const QString archive = env.ProgramFolderPath() + QStringLiteral("/books.") + ext;
        ASSERT_EQ(QProcess::execute(QStringLiteral("zip"), {QStringLiteral("-qj"), archive, book}), 0);
        QString path = archive;
        ASSERT_TRUE(CheckInputArchveFile(path, ext)) << ext.toStdString();
        EXPECT_EQ(path, ArchiveUnpackFolder() + QStringLiteral("/book.txt")) << ext.toStdString();
        EXPECT_TRUE(IsKnownBookExtension(path));
    }
}

// A failed import hands over no working file; the book keeps the request's
// name unless the driver renames it, as a citation file does.
TEST(ImportDrivers, ResultOfARun)
{
    ImportTestEnvironment env;
    const QString citations = env.WriteInput(QStringLiteral("notes.cit"), "<HTML><BODY><P>A quote.</P></BODY></HTML>");
    const ImportRequest request {
        .sourcePath = citations, .workFolder = BookWorkFolder, .bookName = QStringLiteral("notes"), .inputExt = "cit"};

    const ImportResult cited = RunImportDriver(*ImportDriverFor(QStringLiteral("cit")), request);
    EXPECT_FALSE(cited.failed);
    EXPECT_EQ(cited.bookName, QStringLiteral("notes (citations)"));
    EXPECT_EQ(cited.workingFile, BookWorkFolder + QStringLiteral("/notes (citations).html0"));
    EXPECT_EQ(readBytes(cited.workingFile), readBytes(citations));

    const ImportDriver failing {{QStringLiteral("x")}, "x files", "...", [](const ImportRequest &source) {
                                    ImportResult result = ImportedFile(source.sourcePath);
                                    result.failed = true;
                                    return result;
                                }};
    const ImportResult failed = RunImportDriver(failing, request);
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.workingFile, QString());
    EXPECT_EQ(failed.bookName, QStringLiteral("notes"));

    // What the routine finds goes to the result; the book on view keeps its own title and author.
    CurrentBookTitle = QStringLiteral("Shown Title");
    CurrentBookAuthor = QStringLiteral("Shown Author");
    const ImportDriver finding {{QStringLiteral("x")}, "x files", "...", [](const ImportRequest &source) {
                                    EXPECT_EQ(CurrentBookTitle, QString());
                                    CurrentBookTitle = QStringLiteral("Winter Road");
                                    CurrentBookAuthor = QStringLiteral("Ada Fenwick");
                                    return ImportedFile(source.sourcePath);
                                }};
    const ImportResult found = RunImportDriver(finding, request);
    EXPECT_EQ(QStringList({found.title, found.author}), QStringList({"Winter Road", "Ada Fenwick"}));
    EXPECT_EQ(QStringList({CurrentBookTitle, CurrentBookAuthor}), QStringList({"Shown Title", "Shown Author"}));

    // A routine that fills the result keeps its title; what it left out comes from the globals.
    const ImportDriver filling {{QStringLiteral("x")}, "x files", "...", [](const ImportRequest &source) {
                                    CurrentBookAuthor = QStringLiteral("Ada Fenwick");
                                    ImportResult result = ImportedFile(source.sourcePath);
                                    result.title = QStringLiteral("Winter Road");
                                    return result;
                                }};
    const ImportResult filled = RunImportDriver(filling, request);
    EXPECT_EQ(QStringList({filled.title, filled.author}), QStringList({"Winter Road", "Ada Fenwick"}));
    EXPECT_EQ(QStringList({CurrentBookTitle, CurrentBookAuthor}), QStringList({"Shown Title", "Shown Author"}));
}

// A working book written in a Cyrillic charset other than Windows-1251 opens with
// its letters: the text is converted to the UTF-8 its tag then declares, however
// the tag is written. Byte 160 is a letter's in CP866 ("а") and in UTF-8 ("Р"),
// and stays one.
TEST(ImportDrivers, WorkingBookInAnotherCharsetOpensInUtf8)
{
    ImportTestEnvironment env;
    const QString russian = QStringLiteral("Зимняя дорога. Рассвет");
    const char *const metaTags[] = {"<meta content=\"text/html; charset=%1\" http-equiv=\"Content-Type\">",
                                    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">",
                                    "<meta name=\"author\" content=\"A. Fenwick\"><meta charset=\"%1\">"};
    for (const char *metaTag : metaTags) {
        for (const char *charset : {"koi8-r", "iso-8859-5", "ibm866", "utf-8"}) {
            SCOPED_TRACE(QString::fromLatin1(metaTag).arg(QLatin1String(charset)).toStdString());
            const QByteArray page = "<HTML><HEAD>" + QString::fromLatin1(metaTag).arg(QLatin1String(charset)).toLatin1()
                + "</HEAD><BODY><P>" + EncodeText(russian, CodePageFromCharsetName(QString::fromLatin1(charset)))
                + "</P></BODY></HTML>";
            const QString source = env.WriteInput(QStringLiteral("road.html0"), page);
            const ImportRequest request {.sourcePath = source,
                                         .workFolder = BookWorkFolder,
                                         .bookName = QStringLiteral("road"),
                                         .inputExt = "html0"};
            const ImportResult result = RunImportDriver(*ImportDriverFor(QStringLiteral("html0")), request);
            ASSERT_FALSE(result.failed);
            const QByteArray working = readBytes(result.workingFile);
            EXPECT_TRUE(working.contains(russian.toUtf8())) << working.constData();
            EXPECT_TRUE(working.contains("charset=utf-8") || working.contains("charset=\"utf-8\""));
        }
    }
}

// A working book opens without a picture that cannot be copied beside it,
// and the user is told which; its other pictures come along.
TEST(ImportDrivers, WorkingBookOpensWithoutAPictureThatCannotBeCopied)
{
    ImportTestEnvironment env;
    const QString source = env.WriteInput(QStringLiteral("road.html0"),
                                          "<HTML><BODY><P>The snow <IMG src=\"a.png\"> fell <img src=\"b.png\"> all "
                                          "night.</P></BODY></HTML>");
    for (const char *name : {"a.png", "b.png"})
        WritePicture(QFileInfo(source).path() + QLatin1Char('/') + QLatin1String(name), 4, 4, "PNG");
    ASSERT_TRUE(QDir().mkpath(BookWorkFolder + QStringLiteral("/b.png"))); // no file can be written there
    const ImportResult result = OpenHtml0(source);
    ASSERT_FALSE(result.failed) << result.reason.toStdString();
    EXPECT_TRUE(readBytes(result.workingFile).contains("all night.")) << result.workingFile.toStdString();
    EXPECT_EQ(result.warnings, QStringList {QStringLiteral("Pictures left out because they could not be copied: b.png")});
    EXPECT_EQ(readBytes(BookWorkFolder + QStringLiteral("/a.png")), readBytes(QFileInfo(source).path() + "/a.png"));
}

// A working book opens with the pictures it shows from the folders below its
// own: each is copied beside the working book and its source made to name
// the copy, however the source was written; two pictures of one name from
// different folders stay two pictures.
TEST(ImportDrivers, WorkingBookShowsThePicturesOfItsSubfolders)
{
    ImportTestEnvironment env;
    const QString books = env.ProgramFolderPath() + QStringLiteral("/my books");
    const struct
    {
        const char *file;
        QSize size;
        QByteArray src;
    } pictures[] = {
        {"images/a.png", {30, 10}, "images/a.png"},
        {"images/sub/b.png", {12, 8}, "./images/sub/b.png"},
        {"other/a.png", {7, 5}, "other\\a.png"},
        {"images/a.png", {30, 10}, "images/a.png"}, // the same picture again
        {"my pics/c d.png", {9, 9}, "my%20pics/c%20d.png"},
        {"images/рис.png", {11, 4}, "images/%D1%80%D0%B8%D1%81.png"},
        {"images/рис.png", {11, 4}, "images/рис.png"},
        {"images/sub/b.png", {12, 8}, "file://" + QFile::encodeName(books).replace(" ", "%20") + "/images/sub/b.png"},
    };
    QByteArray page = "<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></HEAD>"
                      "<BODY><P>The snow fell all night.</P>";
    for (const auto &picture : pictures) {
        const QString path = books + u'/' + QString::fromUtf8(picture.file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        WritePicture(path, picture.size.width(), picture.size.height(), "PNG");
        page += "<P><IMG src=\"" + picture.src + "\" alt=\"" + picture.src + "\"></P>";
    }
    const QString source = books + QStringLiteral("/road.html0");
    writeBytes(source, page + "</BODY></HTML>");
    const ImportResult result = OpenHtml0(source);
    ASSERT_FALSE(result.failed) << result.reason.toStdString();
    EXPECT_EQ(result.warnings, QStringList());
    static const QRegularExpression shown(QStringLiteral("<IMG src=\"([^\"]*)\" alt"));
    QList<QSize> sizes;
    QStringList names;
    for (auto it = shown.globalMatch(QString::fromUtf8(readBytes(result.workingFile))); it.hasNext();) {
        const QString name = it.next().captured(1);
        names << name;
        sizes << QImage(BookWorkFolder + u'/' + name).size();
    }
    QList<QSize> expected;
    for (const auto &picture : pictures)
        expected << picture.size;
    EXPECT_EQ(sizes, expected) << names.join(u' ').toStdString();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 5) << names.join(u' ').toStdString();
}

// A book file opens with every stored picture whose name is a plain file
// name, dots and all, up to the 255 bytes a name may have. Of the rest each
// costs only itself, and is named: "." is no plain name, and a name longer
// than a folder takes cannot be written.
TEST(ImportDrivers, BookFileOpensWithoutOnlyThePicturesItCannotWrite)
{
    ImportTestEnvironment env;
    const QString longest = QString(251, u'a') + QStringLiteral(".png");
    const QString longestCyrillic = QString(125, QChar(0x0436)) + QStringLiteral("a.png"); // 255 bytes
    const QString tooLong = QString(252, u'a') + QStringLiteral(".png");
    const QString tooLongCyrillic = QString(130, QChar(0x0436)) + QStringLiteral(".png"); // 264 bytes
    QByteArray book = ByteTextToBytes(BuildLwHeader({.title = QStringLiteral("Road")}, false))
        + "<HTML><BODY><P>The snow <IMG src=\"Chapter..1.png\"> fell all night.</P></BODY></HTML>";
    const QString names[] = {QStringLiteral("Chapter..1.png"), QStringLiteral("."), tooLong, QStringLiteral("..png"),
                             longest, tooLongCyrillic, QStringLiteral("LwIm__1.png"), longestCyrillic};
    for (const QString &name : names)
        book += MakeLwPictureBlock(BytesToByteText(name.toUtf8()), "picture " + name.toUtf8());
    const QString source = env.WriteInput(QStringLiteral("road.html0"), book);
    const ImportResult result = OpenHtml0(source);
    ASSERT_FALSE(result.failed) << result.reason.toStdString();
    EXPECT_TRUE(readBytes(result.workingFile).contains("fell all night.")) << result.workingFile.toStdString();
    EXPECT_EQ(result.warnings,
              QStringList({QStringLiteral("Pictures left out because their names are not plain file names: ."),
                           QStringLiteral("Pictures left out because they could not be written: ") + tooLong + ", "
                               + tooLongCyrillic}));
    EXPECT_EQ(QDir(BookWorkFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"..png", "Chapter..1.png", "LwIm__1.png", longest, "road.html0", longestCyrillic}));
    for (const QString &name : {QStringLiteral("Chapter..1.png"), longest, longestCyrillic})
        EXPECT_EQ(readBytes(BookWorkFolder + u'/' + name), "picture " + name.toUtf8());
}

// A book file opens without the stored pictures whose names would put them
// anywhere but the work folder, writes none of them, and names them to the user.
TEST(ImportDrivers, BookFileOpensWithoutPicturesWhoseNamesLeaveItsFolder)
{
    ImportTestEnvironment env;
    const QString outside = env.ProgramFolderPath() + QStringLiteral("/outside.png");
    const QStringList refused {QStringLiteral("../escaped.png"), outside, QStringLiteral("sub\\dir.png"),
                               QStringLiteral("..\\up.png"), QStringLiteral("a/b.png"), QStringLiteral("../../c.png"),
                               QStringLiteral("d/../e.png")};
    QByteArray book = ByteTextToBytes(BuildLwHeader({.author = QStringLiteral("Anna Lee"), .title = QStringLiteral("Road")},
                                                    false))
        + "<HTML><BODY><P>The snow <IMG src=\"LwIm__1.png\"> fell all night.</P></BODY></HTML>";
    for (const QString &name : refused)
        book += MakeLwPictureBlock(name, "not written");
    book += MakeLwPictureBlock(QStringLiteral("LwIm__1.png"), "kept");
    const QString source = env.WriteInput(QStringLiteral("road.html0"), book);
    const ImportResult result = OpenHtml0(source);
    ASSERT_FALSE(result.failed) << result.reason.toStdString();
    EXPECT_TRUE(readBytes(result.workingFile).contains("fell all night.")) << result.workingFile.toStdString();
    // Named as a message can show them: five, and how many more.
    EXPECT_EQ(result.warnings, QStringList {QStringLiteral("Pictures left out because their names are not plain file "
                                                           "names: ")
                                            + refused.mid(0, 5).join(QStringLiteral(", ")) + " and 2 more"});
    EXPECT_EQ(readBytes(BookWorkFolder + QStringLiteral("/LwIm__1.png")), "kept");
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(BookWorkFolder).path() + QStringLiteral("/escaped.png")));
    EXPECT_EQ(QDir(BookWorkFolder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"LwIm__1.png", "road.html0"}));
}

// A driver writes its working file into the work folder of its request, even
// when the work folder of the book on view is another one, which it leaves
// untouched.
TEST(ImportDrivers, WriteIntoTheRequestsWorkFolder)
{
    ImportTestEnvironment env;
    const QString onView = BookWorkFolder;
    const QString asked = env.ProgramFolderPath() + QStringLiteral("/asked");
    const QByteArray story = "Winter Road\r\n\r\n"
                             "  The snow fell all night, and by morning the road had gone under it.\r\n"
                             "  Nobody in the village spoke of leaving.\r\n";
    const QByteArray page = "<HTML><BODY><P>The snow fell all night.</P><P>Nobody spoke of leaving.</P></BODY></HTML>";
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG"));
    const QByteArray fb2 = "<?xml version=\"1.0\" encoding=\"utf-8\"?><DuredirBook><description><title-info>"
                           "<book-title>Winter Road</book-title></title-info></description><body><section>"
                           "<p>The snow fell all night.</p><image l:href=\"#pic\"/></section></body>"
                           "<binary id=\"pic\" content-type=\"image/png\">"
        + png.toBase64() + "</binary></DuredirBook>";
    const struct
    {
        const char *file;
        QByteArray bytes;
        qint16 keepFormat = -1;
        qint16 reformat = 0;
    } cases[] = {
        {"story.txt", story},
        {"page.html", page, 0, 1}, // re-formatted through the plain-text engine
        {"page.htm", page, 0, 0}, // taken as it is
        {"letter.rtf", story}, // plain text under another name
        {"memo.doc", story},
        {"tale.kml", "<kml><book><para>The snow fell all night.</para><para>Nobody spoke.</para></book></kml>"},
        {"road.fb2", fb2}, // with its picture and description files
        {"road.xml", "<book><BODY><CHAPTER name=\"One\"><P>The snow fell all night.</P></CHAPTER></BODY></book>"},
        {"saved.html0", page},
        {"notes.cit", page},
    };
    for (const auto &c : cases) {
        const ScopedChange keep(KeepBookFormat, c.keepFormat);
        const ScopedChange reformat(ReformatHtml, c.reformat);
        const QString source = env.WriteInput(QLatin1String(c.file), c.bytes);
        const QFileInfo info(source);
        const ImportRequest request {.sourcePath = source,
                                     .workFolder = asked,
                                     .bookName = info.completeBaseName(),
                                     .inputExt = info.suffix()};
        const ImportResult result = RunImportDriver(*ImportDriverFor(info.suffix()), request);
        ASSERT_FALSE(result.failed) << c.file;
        EXPECT_EQ(result.warnings, QStringList()) << c.file;
        EXPECT_EQ(QFileInfo(result.workingFile).path(), asked) << c.file;
        EXPECT_TRUE(QFileInfo(result.workingFile).size() > 0) << c.file;
        EXPECT_EQ(BookWorkFolder, onView) << c.file;
        EXPECT_EQ(QDir(onView).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList()) << c.file;
    }
}
