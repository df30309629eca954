/*
 * Picks, for each of three book types, a conversion chain by the file's content and by the import
 * mode of the settings, and turns the chain's result into an ImportResult. Each chain helper
 * returns the made book's path or an empty string. Checked accepts only a non-empty path of an
 * existing file; anything else goes to Failed, which tells the user and returns a failure.
 * OpenDriverFolders runs first in every driver, before any book path is taken. Only the DOC driver
 * asks the user before it falls back from a failed kept format to complete re-formatting.
 */
#include "quillery/import/WordBookImports.h"

#include "quillery/core/FileOperations.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/BookPlacing.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/FileTypeDetection.h"
#include "quillery/import/HtmlBookConverter.h"
#include "quillery/import/TextExtractionImports.h"
#include "quillery/import/WordImport.h"
#include "quillery/windows/MsgForm.h"

#include <QFileInfo>
#include <QString>

namespace {

// KeepFormat converts the page with its look kept, Reformat goes through plain text, and AsIs
// takes the page or the word processor's HTML unconverted.
enum class ImportMode { KeepFormat, Reformat, AsIs };

// The settings' "on" is -1 or 1.
ImportMode ModeOfSettings(bool reformatFirst)
{
    const bool keep = SwitchOn(KeepBookFormat);
    const bool reformat = SwitchOn(ReformatHtml);
    // With both switches on, `reformatFirst` decides: true gives Reformat, false gives KeepFormat.
    // With only ReformatHtml on the result is Reformat, and with neither it is AsIs.
    if (reformat && (reformatFirst || !keep))
        return ImportMode::Reformat;
    return keep ? ImportMode::KeepFormat : ImportMode::AsIs;
}

ImportResult Failed(const QString &path)
{
    ShowImportFailure(path, QStringLiteral("cannot transform to Leafwright format"),
                      QStringLiteral("преобразование в Leafwright формат невозможно"));
    return ImportFailure();
}

ImportResult Checked(const QString &path, const QString &book)
{
    // An empty path, or a path whose file is not there, counts as a failure and is reported to the
    // user.
    return !book.isEmpty() && FileExists(book) ? ImportedFile(book) : Failed(path);
}

// The word processor's own HTML of the document as the working book.
QString WordHtmlAsBook(const QString &path, const QString &bookPath, bool quiet)
{
    QString htmlPath;
    // PlaceMadeBook is tried only when the word processor produced its HTML, so an empty result
    // means either step failed.
    return WordImportDocument(path, QFileInfo(bookPath).path(), htmlPath, quiet) && PlaceMadeBook(htmlPath, bookPath)
        ? bookPath
        : QString();
}

QString KeptFormat(const ImportRequest &request, const QString &bookPath)
{
    // A conversion that reports success but leaves an empty file still counts as failed.
    return ConvertHtmlToHtml0(request.sourcePath, bookPath, request.inputExt) && QFileInfo(bookPath).size() > 0
        ? bookPath
        : QString();
}

// A Word 6/95 document read directly, else the word processor's text.
QString CompletelyReformatted(const ImportRequest &request, const QString &bookPath)
{
    const QString book = ImportDocWithoutWord(request.sourcePath, bookPath, request.inputExt);
    // The fallback's result is returned unchecked; the drivers pass it through Checked.
    return !book.isEmpty() && FileExists(book) ? book
                                               : WordExtractTextImport(request.sourcePath, bookPath, request.inputExt);
}

bool UserWantsReformatting(const QString &path)
{
    // Cleared first so that an answer left over from an earlier box is not read as this one's.
    MsgBoxAnswer.clear();
    MyMsgBox(MsgBoxRequest{
        .Message = path + CrLf
                   + (RussianInterface ? QStringLiteral("преобразование в Leafwright формат c сохранением исходного формата "
                                                        "невозможно.")
                                       : QStringLiteral("cannot transform to Leafwright format keeping original format"))
                   + CrLf
                   + (RussianInterface ? QStringLiteral("Хотите попробовать полное переформатирование?")
                                       : QStringLiteral("Do you want to try the complete re-formatting?")),
        .FirstButton = RussianInterface ? QStringLiteral("нет") : QStringLiteral("no"),
        .SecondButton = RussianInterface ? QStringLiteral("да") : QStringLiteral("yes")});
    // The first button ("no") answers "yes"; a closed box counts as a yes.
    return MsgBoxAnswer != QLatin1String("yes");
}

} // namespace

ImportResult ImportHtmlFile(const ImportRequest &request)
{
    const QString &path = request.sourcePath;
    OpenDriverFolders(request);
    const QString name = FileOperation(FoNameWithoutExtension, path);
    const ImportMode mode = ModeOfSettings(false);
    // This is settled before the blank page test, so in the mode "as is" even the blank page is
    // copied as .htm and the result is marked asIs.
    if (mode == ImportMode::AsIs) {
        const QString copy = request.workFolder + QLatin1Char('/') + name + QStringLiteral(".htm");
        ImportResult result = CopyFiles(path, copy) ? Checked(path, copy) : Failed(path);
        result.asIs = true;
        return result;
    }
    const QString bookPath = DriverBookPath(request, name);
    if (path.contains(QLatin1String("LeafwrightBlank")))
        return CopyFiles(path, bookPath) ? ImportedFile(bookPath) : Failed(path);
    QString page;
    // A file with an HTML name but no HTML content goes through the text import, whatever the
    // mode.
    if (!LooksLikeHtml(page, path))
        return Checked(path, ImportHtmlAsText(path, bookPath, true, request.inputExt));
    if (mode == ImportMode::KeepFormat)
        return Checked(path, KeptFormat(request, bookPath));
    // The text engine takes the text out of the page itself.
    ShowStatusMessage(QStringLiteral("...extracting text..."));
    const QString textPath = DriverTextPath(name);
    // The engine reads a copy at the driver's text path, so the source file is left alone.
    const bool made = CopyFiles(path, textPath) && MakeBookFromTextFile(textPath, bookPath, {.sourceExt = request.inputExt});
    return Checked(path, made ? bookPath : QString());
}

ImportResult ImportRtfFile(const ImportRequest &request)
{
    const QString &path = request.sourcePath;
    OpenDriverFolders(request);
    const QString bookPath = DriverBookPath(request, request.bookName);
    // Content detected as plain text takes precedence over the mode.
    if (DetectFileTypeByContent(path) == QLatin1String("txt"))
        return Checked(path, ImportHtmlAsText(path, bookPath, true, request.inputExt));
    switch (ModeOfSettings(false)) {
    case ImportMode::KeepFormat:
        return Checked(path, KeptFormat(request, bookPath));
    case ImportMode::AsIs:
        // Not quiet, so a word processor run that leaves no output is reported by ReportWordRun.
        return Checked(path, WordHtmlAsBook(path, bookPath, false));
    case ImportMode::Reformat:
        break;
    }
    return Checked(path, WordExtractTextImport(path, bookPath, request.inputExt));
}

ImportResult ImportDocFile(const ImportRequest &request)
{
    const QString &path = request.sourcePath;
    OpenDriverFolders(request);
    const QString bookPath = DriverBookPath(request, request.bookName);
    if (DetectFileTypeByContent(path) == QLatin1String("txt")) {
        const QString book = ImportHtmlAsText(path, bookPath, true, request.inputExt);
        // A text import that yields nothing gets one more try by complete re-formatting.
        return book.isEmpty() ? Checked(path, CompletelyReformatted(request, bookPath)) : Checked(path, book);
    }
    // True: with both switches on, a DOC book is re-formatted.
    switch (ModeOfSettings(true)) {
    case ImportMode::AsIs:
        // Quiet and unchecked, so an empty path here leaves the report to the caller.
        return ImportedFile(WordHtmlAsBook(path, bookPath, true));
    case ImportMode::KeepFormat:
        if (const QString book = KeptFormat(request, bookPath); !book.isEmpty())
            return ImportedFile(book);
        // Reached only when the kept format failed. A "no" returns a failure with no message; a
        // yes falls through to complete re-formatting.
        if (!UserWantsReformatting(path))
            return ImportFailure();
        break;
    case ImportMode::Reformat:
        break;
    }
    return Checked(path, CompletelyReformatted(request, bookPath));
}
