#include "quillery/mainwin/BookImportDispatch.h"

#include "platform/scoped/ScopedChange.h"
#include "quillery/book/LwBookReader.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/Fb2Import.h"
#include "quillery/import/ImportDriverFlags.h"
#include "quillery/import/KmlImport.h"
#include "quillery/import/LitImport.h"
#include "quillery/import/PalmImport.h"
#include "quillery/import/PdfConverter.h"
#include "quillery/import/RbImport.h"
#include "quillery/import/TcrImport.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/WordBookImports.h"
#include "quillery/import/XmlImport.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/windows/MsgForm.h"

#include <QLabel>
#include <QString>
#include <QStringList>
#include <functional>

namespace {

struct Importer
{
    QStringList extensions;
    const char *statusText;
    std::function<QString(const QString &path, QString &reason)> run; // empty: not available in this build
    bool *failureFlag;
};

QString WorkingFileFor(const QString &name)
{
    return BookWorkFolder + QLatin1Char('/') + name + QStringLiteral(".html0");
}

QString CopyToWorkingFile(const QString &path, QString &reason)
{
    const QString target = WorkingFileFor(CurrentBookName);
    if (CopyFiles(path, target))
        return target;
    reason = QStringLiteral("cannot write ") + target;
    return QString();
}

// A citation file is already a working document.
QString ImportCitationFile(const QString &path, QString &reason)
{
    CurrentBookName += QStringLiteral(" (citations)");
    return CopyToWorkingFile(path, reason);
}

// A Leafwright book file (or a working document) read into the work folder with its pictures.
QString ImportLeafwrightFile(const QString &path, QString &reason)
{
    const QString target = WorkingFileFor(CurrentBookName);
    ScopedChange pageFolder(CurrentHtml0Folder, BookWorkFolder);
    QString pictureFolder;
    bool isLwFile = false;
    const bool ok = Html0ToHtml0(path, target, pictureFolder, false, false, true, isLwFile, &reason);
    return ok ? target : QString();
}

// The PDF import tells the user itself why it failed and raises PdfImportFailed.
QString ImportPdfFile(const QString &path, QString &)
{
    return ConvertPdfToHtml0(path);
}

bool TxtImportFailed = false;

// A text that makes no book is reported with the engine's reason.
QString ImportTextFile(const QString &path, QString &)
{
    const QString book = ConvertTxtFileToHtml0(path, QString(), false, QString(), false, false);
    if (book.isEmpty()) {
        TxtImportFailed = true;
        MyMsgBox(path + CrLf
                 + (RussianInterface ? QStringLiteral("невозможно преобразовать txt-файл в Leafwright формат")
                                     : QStringLiteral("cannot convert txt-file to Leafwright format"))
                 + QStringLiteral(": ") + TxtImportFailure);
    }
    return book;
}

bool Fb2ImportFailed = false;
bool XmlImportFailed = false;

// An empty reason: the importer has asked the user already (a file cut short
// whose part was not kept).
void ReportFailedConversion(const QString &path, const char *kind, const QString &failure)
{
    if (failure.isEmpty())
        return;
    MyMsgBox(path + CrLf
             + (RussianInterface ? QStringLiteral("невозможно преобразовать %1-файл в Leafwright формат")
                                 : QStringLiteral("cannot convert %1-file to Leafwright format"))
                   .arg(QLatin1String(kind))
             + QStringLiteral(": ") + failure);
}

// A book the importer refused is reported with its reason; pictures that were
// not pictures are named once the book stands.
QString ImportDuredirBook(const QString &path, QString &)
{
    QString failure;
    QStringList leftOut;
    const QString book = ImportFb2File(path, &failure, &leftOut);
    if (book.isEmpty()) {
        Fb2ImportFailed = true;
        ReportFailedConversion(path, "fb2", failure);
    } else if (!leftOut.isEmpty()) {
        MyMsgBox((RussianInterface ? QStringLiteral("Пропущены картинки, которые не удалось прочитать: ")
                                   : QStringLiteral("Pictures left out because they do not load: "))
                 + leftOut.join(QStringLiteral(", ")));
    }
    return book;
}

QString ImportXmlBook(const QString &path, QString &)
{
    QString failure;
    const QString book = ImportXmlFile(path, &failure);
    if (book.isEmpty()) {
        XmlImportFailed = true;
        ReportFailedConversion(path, "xml", failure);
    }
    return book;
}

// The e-reader drivers tell the user themselves why they failed and raise their flag.
template <QString (*driver)(const QString &)>
QString RunDriver(const QString &path, QString &)
{
    return driver(path);
}

// In the order the extensions are tested.
const std::vector<Importer> &Importers()
{
    static const std::vector<Importer> table = {
        {{"html0"}, "...loading Leafwright file...", ImportLeafwrightFile, nullptr},
        {{"cit"}, "...loading citation file...", ImportCitationFile, nullptr},
        {{"pdf"}, "...converting pdf to html...", ImportPdfFile, &PdfImportFailed},
        {{"tcr"}, "...converting tcr to html...", RunDriver<ImportTcrFile>, &TcrImportFailed},
        {{"pdb", "prc"}, "...converting Palm file to html...", RunDriver<ImportPalmFile>, &PalmImportFailed},
        {{"kml"}, "...converting hiebook file to html...", RunDriver<ImportKmlFile>, &KmlImportFailed},
        {{"xml"}, "...converting xml to html...", ImportXmlBook, &XmlImportFailed},
        {{"fb2"}, "...converting fb2 to html...", ImportDuredirBook, &Fb2ImportFailed},
        {{"rtf"}, "...converting rtf to html...", RunDriver<ImportRtfFile>, &WordBookImportFailed},
        {{"rb"}, "...converting rb to html...", RunDriver<ImportRbFile>, &RbImportFailed},
        {{"lit"}, "...converting lit to html...", RunDriver<ImportLitFile>, &LitImportFailed},
        {{"htm", "html", "shtml"}, "...preparing html...", RunDriver<ImportHtmlFile>, &WordBookImportFailed},
        {{"txt"}, "...converting txt to html...", ImportTextFile, &TxtImportFailed},
        {{"doc"}, "...converting doc to html...", RunDriver<ImportDocFile>, &WordBookImportFailed},
    };
    return table;
}

} // namespace

ImportResult RunBookImporter(const QString &ext, const QString &path)
{
    ImportResult result;
    for (const Importer &importer : Importers()) {
        if (!importer.extensions.contains(ext))
            continue;
        if (QLabel *panel = Form1()->StatusPanel(QStringLiteral("msg")))
            panel->setText(QLatin1String(importer.statusText));
        if (importer.failureFlag)
            *importer.failureFlag = false;
        if (importer.run)
            result.workingFile = importer.run(path, result.reason);
        if (importer.failureFlag && *importer.failureFlag) {
            *importer.failureFlag = false;
            result.failed = true;
            result.workingFile.clear();
        }
        return result;
    }
    return result;
}
