#include "quillery/import/ImportDrivers.h"

#include "ImportTestEnvironment.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/OpenBook.h"
#include "quillery/import/ArchiveInput.h"

#include <QProcess>
#include <QRegularExpression>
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
}
