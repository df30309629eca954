/*
 * Turns a book file into the working ".html0" that the book opening loads, picking a routine from
 * one table by the file's extension. ImportDriverFor finds the row, BookImportRequest fills the
 * request from the open book's work folder and name, and RunImportDriver runs the row's routine
 * with the book's title and author globals blanked, then fills in what the routine left out. The
 * same table, read in order, gives the list of supported extensions and the open dialog's filters,
 * and adjacent rows with the same name merge into one dialog entry. The routines that wrap an
 * importer turn its failure into a message box and its skipped pictures into warnings.
 */
#include "quillery/import/ImportDrivers.h"

#include "platform/scoped/ScopedChange.h"
#include "quillery/book/LwBookReader.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InterfaceText.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/ArchiveInput.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/Fb2Import.h"
#include "quillery/import/KmlImport.h"
#include "quillery/import/LitImport.h"
#include "quillery/import/PalmImport.h"
#include "quillery/import/PdfConverter.h"
#include "quillery/import/RbImport.h"
#include "quillery/import/TcrImport.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/WordBookImports.h"
#include "quillery/import/XmlImport.h"
#include "quillery/windows/MsgForm.h"

#include <QString>
#include <QStringList>

namespace {

QString WorkingFileFor(const ImportRequest &request, const QString &name)
{
    // For example, work folder "/w" and name "Tale" give "/w/Tale.html0".
    return request.workFolder + QLatin1Char('/') + name + QStringLiteral(".html0");
}

ImportResult CopyToWorkingFile(const ImportRequest &request, const QString &name)
{
    ImportResult result;
    // The name is set even when the copy fails, so RunImportDriver keeps this name rather than the
    // request's.
    result.bookName = name;
    const QString target = WorkingFileFor(request, name);
    // A failed copy does not mark the result failed: it carries no working file and a reason, and
    // no message is shown from here.
    if (CopyFiles(request.sourcePath, target))
        result.workingFile = target;
    else
        result.reason = QStringLiteral("cannot write ") + target;
    return result;
}

// A citation file is already a working document.
ImportResult ImportCitationFile(const ImportRequest &request)
{
    // The book is renamed: a request for "Tale" writes "Tale (citations).html0", and the result
    // carries that name.
    return CopyToWorkingFile(request, request.bookName + QStringLiteral(" (citations)"));
}

// A Leafwright book file (or a working document) read into the work folder with its pictures.
ImportResult ImportLeafwrightFile(const ImportRequest &request)
{
    ImportResult result;
    const QString target = WorkingFileFor(request, request.bookName);
    // CurrentHtml0Folder points at the work folder only while this function runs; the ScopedChange
    // puts back the former value when it returns.
    ScopedChange pageFolder(CurrentHtml0Folder, request.workFolder);
    QString pictureFolder;
    bool isLwFile = false;
    PicturesLeftOut leftOut;
    // When the reader refuses the file it fills result.reason, and the result goes back with no
    // working file and not marked failed, so no message comes from here.
    if (Html0ToHtml0(request.sourcePath, target, pictureFolder, false, false, true, isLwFile, &result.reason, &leftOut))
        result.workingFile = target;
    if (result.workingFile.isEmpty())
        return result;
    // A book file carries its pictures; a page without header copies them from beside it.
    const struct
    {
        // Each row refers to one of leftOut's lists and gives the warning's lead text in both
        // interface languages.
        const QStringList &names;
        const char16_t *russian;
        const char16_t *english;
    } lines[] = {
        {leftOut.notPlainNames, u"Пропущены картинки с именами, которые не являются простыми именами файлов: ",
         u"Pictures left out because their names are not plain file names: "},
        {leftOut.notWritten, u"Пропущены картинки, которые не удалось записать: ",
         u"Pictures left out because they could not be written: "},
        {leftOut.notCopied, u"Пропущены картинки, которые не удалось скопировать: ",
         u"Pictures left out because they could not be copied: "},
    };
    for (const auto &line : lines) {
        // Only a list that holds names gives a warning, so two pictures that could not be written
        // yield one line naming both.
        if (!line.names.isEmpty())
            result.warnings << InterfaceText(line.russian, line.english) + ShortNameList(line.names);
    }
    return result;
}

void ShowFailedConversion(const QString &path, const char *kind, const QString &failure)
{
    // The message is the path, a line end, then for example "cannot convert txt-file to Leafwright
    // format: <reason>", in Russian when RussianInterface is set.
    MyMsgBox(path + CrLf
             + (RussianInterface ? QStringLiteral("невозможно преобразовать %1-файл в Leafwright формат")
                                 : QStringLiteral("cannot convert %1-file to Leafwright format"))
                   .arg(QLatin1String(kind))
             + QStringLiteral(": ") + failure);
}

// An empty reason: the importer has asked the user already (a file cut short
// whose part was not kept).
void ReportFailedConversion(const QString &path, const char *kind, const QString &failure)
{
    if (!failure.isEmpty())
        ShowFailedConversion(path, kind, failure);
}

// A text that makes no book is reported with the engine's reason.
ImportResult ImportTextFile(const ImportRequest &request)
{
    ImportResult result;
    // Only the extension and the work folder are set; the other fields of TxtConversion keep their
    // defaults.
    const TxtConversion conversion {.sourceExt = request.inputExt, .workFolder = request.workFolder};
    result.workingFile = ConvertTxtFileToHtml0(request.sourcePath, conversion);
    if (result.workingFile.isEmpty()) {
        result.failed = true;
        // The reason is whatever the engine left in TxtImportFailure. Unlike the other wrappers,
        // this one shows the message even when that reason is empty.
        ShowFailedConversion(request.sourcePath, "txt", TxtImportFailure);
    }
    return result;
}

// A book the importer refused is reported with its reason; pictures that were
// not pictures are named once the book stands.
ImportResult ImportDuredirBook(const ImportRequest &request)
{
    ImportResult result;
    QString failure;
    QStringList leftOut;
    // On refusal the importer fills failure; it fills leftOut with the pictures it skipped.
    result.workingFile = ImportFb2File(request.sourcePath, request.workFolder, &failure, &leftOut);
    if (result.workingFile.isEmpty()) {
        result.failed = true;
        ReportFailedConversion(request.sourcePath, "fb2", failure);
    } else if (!leftOut.isEmpty()) {
        result.warnings << (RussianInterface ? QStringLiteral("Пропущены картинки, которые не удалось прочитать: ")
                                             : QStringLiteral("Pictures left out because they do not load: "))
                + ShortNameList(leftOut);
    }
    return result;
}

ImportResult ImportXmlBook(const ImportRequest &request)
{
    ImportResult result;
    QString failure;
    result.workingFile = ImportXmlFile(request.sourcePath, request.inputExt, request.workFolder, &failure);
    if (result.workingFile.isEmpty()) {
        result.failed = true;
        ReportFailedConversion(request.sourcePath, "xml", failure);
    }
    return result;
}

// For example, {"htm", "html"} with ';' gives "*.htm;*.html", and an empty list gives "".
QString Patterns(const QStringList &extensions, QChar separator)
{
    QStringList patterns;
    for (const QString &ext : extensions)
        patterns << QStringLiteral("*.") + ext;
    return patterns.join(separator);
}

// The dialog separates an entry's patterns by blanks after the name that
// shows them with semicolons; the patterns match any case.
QString DialogFilter(const QString &name, const QStringList &extensions)
{
    // For example, the html row gives "html files (*.htm;*.html;*.shtml) (*.htm *.html *.shtml)".
    return name + QStringLiteral(" (") + Patterns(extensions, u';') + QStringLiteral(") (")
        + Patterns(extensions, u' ') + QLatin1Char(')');
}

} // namespace

const std::vector<ImportDriver> &ImportDrivers()
{
    // The table is built once, on the first call. Its order sets the dialog's entries: the two
    // adjacent "Leafwright files" rows share one entry, while prc and pdb share a routine but have
    // different names, so they stay two entries.
    static const std::vector<ImportDriver> table = {
        {{"txt"}, "txt files", "...converting txt to html...", ImportTextFile},
        {{"htm", "html", "shtml"}, "html files", "...preparing html...", ImportHtmlFile},
        {{"doc"}, "MS Word files", "...converting doc to html...", ImportDocFile},
        {{"rtf"}, "rtf files", "...converting rtf to html...", ImportRtfFile},
        {{"pdf"}, "Acrobat files", "...converting pdf to html...", ConvertPdfToHtml0},
        {{"lit"}, "MS Reader files", "...converting lit to html...", ImportLitFile},
        {{"prc"}, "MobiPocket Reader files", "...converting Palm file to html...", ImportPalmFile},
        {{"pdb"}, "Palm Reader files", "...converting Palm file to html...", ImportPalmFile},
        {{"rb"}, "Rocket eBook files", "...converting rb to html...", ImportRbFile},
        {{"kml"}, "hiebook files", "...converting hiebook file to html...", ImportKmlFile},
        {{"fb2"}, "DuredirBook files", "...converting fb2 to html...", ImportDuredirBook},
        {{"xml"}, "xml files", "...converting xml to html...", ImportXmlBook},
        {{"tcr"}, "Psion files", "...converting tcr to html...", ImportTcrFile},
        {{"html0"}, "Leafwright files", "...loading Leafwright file...", ImportLeafwrightFile},
        {{"cit"}, "Leafwright files", "...loading citation file...", ImportCitationFile},
    };
    return table;
}

const ImportDriver *ImportDriverFor(const QString &ext)
{
    // The search runs in table order and the first match wins. The comparison is case sensitive,
    // so "TXT" finds nothing. The pointer returned points into the static table and stays valid.
    for (const ImportDriver &driver : ImportDrivers()) {
        if (driver.extensions.contains(ext))
            return &driver;
    }
    return nullptr;
}

ImportRequest BookImportRequest(const QString &path, const QString &ext)
{
    // The work folder is opened first when it is missing, so the request is built from
    // BookWorkFolder as OpenBookWorkFolder leaves it.
    if (BookWorkFolder.isEmpty())
        OpenBookWorkFolder();
    return {.sourcePath = path, .workFolder = BookWorkFolder, .bookName = CurrentBookName, .inputExt = ext};
}

ImportResult RunImportDriver(const ImportDriver &driver, const ImportRequest &request)
{
    // Most routines gather the title and author in the book's own names; those stay the
    // book on view's until the opening takes the new book, so the result carries them.
    // A routine that fills the result itself keeps what it wrote there.
    const ScopedChange title(CurrentBookTitle, QString());
    const ScopedChange author(CurrentBookAuthor, QString());
    // The guards restore the former title and author only when the function returns, after the
    // result has read what the routine left in them.
    ImportResult result = driver.run(request);
    if (result.title.isEmpty())
        result.title = CurrentBookTitle;
    if (result.author.isEmpty())
        result.author = CurrentBookAuthor;
    // A failed routine may still have written a file; it is dropped from the result, so the caller
    // gets no working file.
    if (result.failed)
        result.workingFile.clear();
    // For example, the citation routine's "Tale (citations)" stays, while a routine that set no
    // name gets the request's name.
    if (result.bookName.isEmpty())
        result.bookName = request.bookName;
    return result;
}

const QStringList &SupportedInputExtensions()
{
    // The list is built once, in table order: "txt", "htm", "html", "shtml", "doc", ... "cit".
    // Archive extensions are not in it.
    static const QStringList extensions = [] {
        QStringList all;
        for (const ImportDriver &driver : ImportDrivers())
            all << driver.extensions;
        return all;
    }();
    return extensions;
}

bool IsKnownBookExtension(const QString &path)
{
    // The extension is lowered before the lookup, so an upper-case extension still matches.
    // Archive extensions do not count here.
    return SupportedInputExtensions().contains(FileOperation(FoExtension, path).toLower());
}

QStringList ImportDialogFilters()
{
    // The "all" entry lists every driver extension, followed by the archive ones.
    QStringList filters {DialogFilter(QStringLiteral("all"), SupportedInputExtensions() + ArchiveInputExtensions())};
    const std::vector<ImportDriver> &drivers = ImportDrivers();
    // The outer loop has no step of its own. The inner loop moves row past every following row
    // with the same filter name (compared as text) and merges their extensions, so each run of
    // equal names becomes one entry.
    for (auto row = drivers.begin(); row != drivers.end();) {
        QStringList extensions;
        const QLatin1String name(row->filterName);
        for (; row != drivers.end() && name == QLatin1String(row->filterName); ++row)
            extensions << row->extensions;
        filters << DialogFilter(name, extensions);
    }
    // The archive entry always comes last.
    filters << DialogFilter(QStringLiteral("archive files"), ArchiveInputExtensions());
    return filters;
}
