/*
 * Imports a Rocket eBook. ImportRbFile opens the driver folders and has RbExtractEntries put the
 * container's PNG pictures and text and HTML pages into the work folder; if some entries are
 * unread, the user decides through KeepDamagedBookText whether to go on. Switches then pick one of
 * three ways to make the book. KeepPagesFormat joins or converts the pages with their markup,
 * ReformatPages strips them to text for the plain-text engine, and with neither switch the body
 * page alone goes to PlaceMadeBook. Every failure after extraction goes through FailedRbImport.
 */
#include "quillery/import/RbImport.h"

#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/BookPlacing.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/FileTypeDetection.h"
#include "quillery/import/HtmlBookConverter.h"
#include "quillery/import/RbContainer.h"
#include "quillery/import/RbEntryJoin.h"
#include "quillery/text/CharsetLanguageFunctions.h"

#include <QString>
#include <QStringList>

namespace {

// Tells the user in English and Russian and ends the status message; a declined extraction skips
// this, since the user already answered the question about the damaged book.
ImportResult FailedRbImport(const QString &path)
{
    ShowImportFailure(path, QStringLiteral("cannot convert rb-file to Leafwright format"),
                      QStringLiteral("невозможно преобразовать rb-файл в Leafwright формат"));
    EndStatusMessage(QString(), true, true);
    return ImportFailure();
}

// The pages' text without markup, two line ends after each page, as the
// plain-text engine's book. The page files are deleted.
bool ReformatPages(const QStringList &pages, const QString &bookPath, const ImportRequest &request)
{
    QString text;
    TxtFileText fileText = TxtFileText::PageLines;
    for (const QString &page : pages) {
        QString pageText = ReadWholeFile(page);
        // The page file is deleted as soon as its text is in memory, so pages are gone even if the
        // engine later fails.
        FileOperation(FoDeleteFiles, page);
        // TakeTextOut turns pageText into its text and returns how it was taken; JoinedText merges
        // that with the pages so far, starting from PageLines.
        fileText = JoinedText(fileText, TakeTextOut(pageText, request.inputExt));
        text += pageText + QStringLiteral("\r\n\r\n");
    }
    const QString textPath = DriverTextPath(request.bookName);
    // False when the text file cannot be written or MakeBookFromTextFile fails.
    return WriteWholeFile(textPath, text)
        && MakeBookFromTextFile(textPath, bookPath, {.sourceExt = request.inputExt, .fileText = fileText});
}

// The character set the pages declare, else the input language's. The
// joined book keeps the pages' bodies only, so it must name it itself.
QString PagesCharset(const QStringList &pages)
{
    for (const QString &page : pages) {
        const QString head = ReadFileHead(page, 4096);
        // Only the first 4096 characters of each page are searched, and the first page that names
        // a charset decides.
        const qsizetype at = head.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        qsizetype from = at + 8;
        // One opening quote is skipped and the name runs over letters, digits, '-' and '_', so
        // both charset="utf-8" and charset=utf-8 give "utf-8".
        if (from < head.size() && (head[from] == u'"' || head[from] == u'\''))
            ++from;
        qsizetype end = from;
        while (end < head.size() && (head[end].isLetterOrNumber() || head[end] == u'-' || head[end] == u'_'))
            ++end;
        // An empty name, as in "charset= ", moves on to the next page instead of returning.
        if (end > from)
            return head.mid(from, end - from);
    }
    return GetInputCharsetName();
}

void NameCharset(const QString &joinedPath, const QString &charset)
{
    QString joined = ReadWholeFile(joinedPath);
    // Only a file beginning with "<html>", as RbJoinEntriesToHtml writes it, gets the declaration;
    // anything else is left as it is.
    if (!joined.startsWith(QLatin1String("<html>")))
        return;
    // The six characters of "<html>" become "<html><head><meta ...charset=NAME\"></head>", so the
    // charset is declared before the joined body.
    joined.replace(0, 6, QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=")
                             + charset + QStringLiteral("\"></head>"));
    (void)WriteWholeFile(joinedPath, joined);
}

// One page that is plain text goes to the plain-text engine; several pages,
// or one HTML page, are joined and converted with their format.
bool KeepPagesFormat(const QStringList &pages, const QString &bookPath, const ImportRequest &request)
{
    if (pages.size() == 1) {
        QString text;
        // Only a single page is tested; several pages always take the join below, even if none is
        // HTML.
        if (!LooksLikeHtml(text, pages.first())) {
            const TxtFileText fileText = TakeTextOut(text, request.inputExt);
            FileOperation(FoDeleteFiles, pages.first());
            const QString textPath = DriverTextPath(request.bookName);
            return WriteWholeFile(textPath, text)
                && MakeBookFromTextFile(textPath, bookPath, {.sourceExt = request.inputExt, .fileText = fileText});
        }
    }
    const QString joined = request.workFolder + QStringLiteral("/JoinedHtmls.htm");
    // The charset is read before the join because RbJoinEntriesToHtml deletes the page files once
    // it has read them.
    const QString charset = PagesCharset(pages);
    RbJoinEntriesToHtml(pages, joined, request.inputExt);
    NameCharset(joined, charset);
    const bool made = ConvertHtmlToHtml0(joined, bookPath, request.inputExt);
    // The joined file is deleted whatever the conversion gave.
    FileOperation(FoDeleteFiles, joined);
    // Counts as made only if the converter reports success and the book file is really there.
    return made && FileExists(bookPath);
}

} // namespace

ImportResult ImportRbFile(const ImportRequest &request)
{
    const QString &path = request.sourcePath;
    OpenDriverFolders(request);
    const QString bookPath = DriverBookPath(request, request.bookName);
    ShowStatusMessage(QStringLiteral("...converting rb to html0...disintegrating rb-file..."), false, false);

    // Text pages are extracted too; unread entries lead to a question such as "3 of its 40 entries
    // could not be read".
    const RbExtraction extraction = RbExtractEntries(path, request.workFolder, true, [&path](int unread, int count) {
        return KeepDamagedBookText(path,
                                   QStringLiteral("%1 of its %2 entries could not be read").arg(unread).arg(count),
                                   QStringLiteral("не удалось прочитать %1 из %2 его записей").arg(unread).arg(count));
    });
    // Declined means the user chose not to keep the damaged book, so no failure message follows.
    if (extraction.declined) {
        EndStatusMessage(QString(), true, true);
        return ImportFailure();
    }
    if (extraction.damaged || extraction.bodyPath.isEmpty() || !FileExists(extraction.bodyPath))
        return FailedRbImport(path);
    // Without any HTML page the body page, then a text page, is the only page to convert.
    const QStringList pages =
        extraction.htmlEntryFiles.isEmpty() ? QStringList {extraction.bodyPath} : extraction.htmlEntryFiles;

    bool made = false;
    // KeepBookFormat wins over ReformatHtml; with neither switch on, only the body page is used.
    if (SwitchOn(KeepBookFormat))
        made = KeepPagesFormat(pages, bookPath, request);
    else if (SwitchOn(ReformatHtml))
        made = ReformatPages(pages, bookPath, request);
    else
        made = PlaceMadeBook(extraction.bodyPath, bookPath);
    if (!made)
        return FailedRbImport(path);
    EndStatusMessage(QString(), true, true);
    return ImportedFile(bookPath);
}
