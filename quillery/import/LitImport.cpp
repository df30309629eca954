/*
 * Imports a LIT book: an outside extractor unpacks it into a temporary folder, the package listing
 * is read, and a damaged unpack is either refused or kept with the user's consent. The
 * KeepBookFormat and ReformatHtml switches choose one of three routes to the book text: the HTML
 * converter on a standardised page, the plain-text engine, or the parts joined as they are. A
 * cover is then put in, the route's finishing steps run, the book is written to the work folder,
 * and parts the unpacker lost become warnings. The book's names go through CurrentBookTitle and
 * CurrentBookAuthor, and InputFilePath is set to the package file.
 */
#include "quillery/import/LitImport.h"

#include "platform/process/OutsidePrograms.h"
#include "platform/regexp/RegExp.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/InterfaceText.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/HtmlBookConverter.h"
#include "quillery/import/ImportedHtmlRewriting.h"
#include "quillery/import/LitFunctions.h"
#include "quillery/import/LitPackage.h"
#include "quillery/import/LitUnpacking.h"
#include "quillery/text/CharsetConvertersOld.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The widest a cover picture gets; its height follows from the picture's proportions, as the
// height limit passed is 0.
constexpr float CoverMaxWidth = 400;

enum class LitMode { KeepFormat, Reformat, AsIs };

// KeepBookFormat wins over ReformatHtml; with neither switch on, the parts are taken as they are.
LitMode ChosenMode()
{
    if (SwitchOn(KeepBookFormat))
        return LitMode::KeepFormat;
    return SwitchOn(ReformatHtml) ? LitMode::Reformat : LitMode::AsIs;
}

ImportResult FailedLitImport(const QString &path)
{
    EndStatusMessage(QString(), true, true);
    ShowImportFailure(path, QStringLiteral("cannot convert lit-file to html-file"),
                      QStringLiteral("невозможно преобразовать lit-файл в html-файл"));
    return ImportFailure();
}

// How much of a damaged book the extractor wrote: its text parts and their bytes.
QString DamagedLitText(const LitPackage &package, bool russian)
{
    // The byte count sums each text part's file size.
    qint64 bytes = 0;
    for (const QString &part : package.textParts)
        bytes += QFileInfo(part).size();
    return (russian ? QStringLiteral("распаковщик остановился на ошибке; прочитано частей текста: %1 (%2 байт)")
                    : QStringLiteral("the unpacker stopped at an error; %1 text parts (%2 bytes) were read"))
        .arg(package.textParts.size())
        .arg(bytes);
}

void CollapseNameBlanks(QString &text)
{
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
}

// Empty when the package has no name, which leaves the current name in place. Outside KeepFormat
// tags and references go: "<b>Anna</b>&nbsp;Karenina" gives "Anna Karenina"; with KeepFormat only
// "&nbsp;" becomes a blank, giving "<b>Anna</b> Karenina".
QString CleanName(QString name, LitMode mode)
{
    if (IsEmptyText(name))
        return QString();
    if (mode != LitMode::KeepFormat) {
        ConvertUnicodeRefsToText(name);
        name = TrimAsciiBlanks(RegExp(QStringLiteral("<[^>]*>"), false, true).Replace(name, QString()));
        name.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        name = RegExp(QStringLiteral("&[^;]{0,8};"), false, true).Replace(name, QStringLiteral(" "));
    } else {
        name.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    }
    CollapseNameBlanks(name);
    return TrimAsciiBlanks(name);
}

// The parts joined without the converter: whole for the re-format route
// (which drops each head), with same-part links made anchors and only the
// first head kept for the route as is.
QString JoinParts(const QStringList &parts, LitMode mode)
{
    QString joined;
    for (int i = 0; i < parts.size(); ++i) {
        QString part = ReadWholeFile(parts[i]);
        // Only a lowercase "</head>" is found; 7 is its length.
        const qsizetype headEnd = part.indexOf(QLatin1String("</head>"));
        if (mode == LitMode::Reformat) {
            // The re-format route deletes every part's head, the first one's as well.
            if (headEnd >= 0)
                part.remove(0, headEnd + 7);
        } else {
            // This branch serves only the as-is route, as MakeLitBook never calls JoinParts for
            // KeepFormat. Links into the same part become bare "#" links.
            part.replace(FileOperation(FoFileName, parts[i]) + QLatin1Char('#'), QStringLiteral("#"));
            if (i > 0) {
                // The count shown is the part's position, starting at 2 for the second.
                ShowStatusMessage(QStringLiteral("...combining files...") + QString::number(i + 1), false, false);
                if (headEnd >= 0)
                    part.remove(0, headEnd + 7);
                for (const char *pattern : {"<META[^>]*>", "<HTML[^>]*>", "<BODY[^>]*>"})
                    part = RegExp(QLatin1String(pattern), true, true).Replace(part, QString());
                part.remove(QStringLiteral("</HTML>"), Qt::CaseInsensitive);
                part.remove(QStringLiteral("</BODY>"), Qt::CaseInsensitive);
            }
        }
        joined += part;
        // The text route reads the parts as one rendered page: without a
        // break the last line of one part and the first of the next would
        // become one paragraph.
        if (mode == LitMode::Reformat)
            joined += QStringLiteral("<br>\r\n");
    }
    return joined;
}

void CollapseLitLineEnds(QString &text)
{
    CollapseRepeated(text, QStringLiteral("\r\n"), QString(), true);
}

void RemoveEmptyLitBlocks(QString &text)
{
    int limit = 0;
    RemoveEmptyDivs(text, limit);
}

// The cover picture scaled into the book's work folder, in a centred block
// right after the BODY (else HTML) start tag, else in front of the text.
void InsertCover(QString &text, const QString &folder, const QString &cover, const QString &workFolder)
{
    ShowStatusMessage(QStringLiteral("...preparing cover picture..."), false, false);
    // A GIF cover is named with ".png" because MakeSizedImgTag converts it to PNG.
    QString ext = FileOperation(FoExtension, cover).toLower();
    if (ext == QLatin1String("gif"))
        ext = QStringLiteral("png");
    QString destination = workFolder + QStringLiteral("/CoverPicture.") + ext;
    // `destination` can change in the call, and the tag names the path written.
    const QString tag = MakeSizedImgTag(folder + QLatin1Char('/') + cover, destination, true, CoverMaxWidth, 0);
    // A cover that cannot be taken leaves the text as it was.
    if (tag.isEmpty())
        return;
    const QString block = QStringLiteral("<DIV align=center>") + tag + QStringLiteral("</DIV>\r\n");
    qsizetype p = text.indexOf(QLatin1String("<BODY"), 0, Qt::CaseInsensitive);
    if (p < 0)
        p = text.indexOf(QLatin1String("<HTML"), 0, Qt::CaseInsensitive);
    const qsizetype q = p < 0 ? -1 : text.indexOf(QLatin1Char('>'), p);
    // Example: "<BODY class=x>" puts the block right after its ">"; when no BODY or HTML tag or no
    // closing ">" is found, q is -1, not above p, and the block goes in front.
    if (q > p)
        text.insert(q + 1, QStringLiteral("\r\n") + block);
    else
        text.prepend(block);
}

// The book text of the package unpacked in `folder`; false when no book was made.
bool MakeLitBook(const LitPackage &package, LitMode mode, const ImportRequest &request, const QString &folder,
                 const QString &bookPath, QString &text)
{
    ShowStatusMessage(QStringLiteral("...analyzing file structure...wait please..."), false, false);
    if (mode == LitMode::KeepFormat) {
        // The joined page stands in the unpack folder beside its parts, so the
        // pictures they name from there go along to the word processor and
        // into the book, and a picture from anywhere else stays out.
        const QString joined = folder + QStringLiteral("/LitHtml_000.htm");
        // The sheets are passed after the text parts, so they are gathered into ImportStyleText
        // and add no text.
        LitStandardizeHtml(package.textParts + package.styleSheets, joined, request.inputExt);
        const bool made = ConvertHtmlToHtml0(joined, bookPath, request.inputExt);
        // The joined page is deleted whether the conversion worked or not.
        FileOperation(FoDeleteFiles, joined);
        if (!made)
            return false;
        text = ReadWholeFile(bookPath);
    } else {
        // For the as-is and re-format routes the parts are joined here without a converter.
        text = JoinParts(package.textParts, mode);
    }
    if (mode == LitMode::Reformat) {
        // The names are kept around the plain-text engine and put back afterwards, so the headings
        // use the names read from the package whatever that run leaves in them.
        const QString title = CurrentBookTitle;
        const QString author = CurrentBookAuthor;
        if (LitImportAsText(text, request).isEmpty())
            return false;
        text = ReadWholeFile(bookPath);
        CurrentBookAuthor = author;
        CurrentBookTitle = title;
        for (QString *name : {&CurrentBookAuthor, &CurrentBookTitle}) {
            if (!name->isEmpty())
                ConvertCodePageToUtf8(*name, GetInputCodePage1());
        }
        // The engine's book starts with the "<DIV></DIV>" the headings need.
        LitMakeTitleHeaders(text);
        RemoveEmptyLitBlocks(text);
        CollapseLitLineEnds(text);
    }
    // On the as-is route `text` is still the joined parts, unconverted.
    return true;
}

void FinishAsIs(QString &text, const LitPackage &package, const QString &folder, const QString &workFolder)
{
    ShowStatusMessage(QStringLiteral("...looking for images..."), false, false);
    for (int i = 0; i < package.pictures.size(); ++i) {
        const QString &picture = package.pictures[i];
        // A picture is copied only when its name appears in the text, under the same relative
        // path, its subfolders made first.
        if (!text.contains(picture))
            continue;
        ShowStatusMessage(QStringLiteral("...looking for images...") + QString::number(i + 1), false, false);
        const QString target = workFolder + QLatin1Char('/') + picture;
        CreateFolderPath(FileOperation(FoFolderPart, target));
        (void)CopyFiles(folder + QLatin1Char('/') + picture, target);
    }
    // A link to an anchor in another part becomes a link within the page: "<a
    // href=\"ch02.htm#n5\"" gives "<a href=\"#n5\"", for file parts of 1 to 100 characters without
    // "#".
    text = RegExp(QStringLiteral("<a href=\"[^\\#]{1,100}\\#"), true, true).Replace(text, QStringLiteral("<a href=\"#"));
    // The link targets given by id then get "A" named anchors, so the rewritten links find them.
    AddNamesToIdAnchors(text, QStringLiteral("A"), true, false);
    // Headings go in only where the page holds a "<DIV></DIV>"; otherwise only the old headings
    // are deleted.
    LitMakeTitleHeaders(text);
    RemoveEmptyLitBlocks(text);
}

} // namespace

ImportResult ImportLitFile(const ImportRequest &request)
{
    const QString &path = request.sourcePath;
    ShowStatusMessage(QStringLiteral("...getting file components..."), false, false);
    // The driver folders are opened before anything is unpacked.
    OpenDriverFolders(request);
    // Empty when the extractor cannot be found, which fails the import below.
    const QString extractor = FindOutsideProgram(LitExtractorExe);
    // This copy's own unpack folder, gone with everything in it at the end.
    QTemporaryDir unpackRoot(InstanceTempFolder + QStringLiteral("/UnpackedHtmls-XXXXXX"));
    // Without an extractor or a valid temporary folder nothing is unpacked, and an empty folder
    // fails the import.
    const UnpackedLit unpacked = extractor.isEmpty() || !unpackRoot.isValid()
        ? UnpackedLit()
        : UnpackLitBook(extractor, path, unpackRoot.path());
    const QString &folder = unpacked.folder;
    if (folder.isEmpty())
        return FailedLitImport(path);

    // The sheets go beside the book only: nothing of a book stays in the program's folder.
    const QStringList sheets = QDir(folder).entryList({QStringLiteral("*.css*")}, QDir::Files);
    for (const QString &sheet : sheets)
        (void)CopyFiles(folder + QLatin1Char('/') + sheet, request.workFolder + QLatin1Char('/') + sheet);
    if (!QFileInfo(unpacked.package).isFile())
        return FailedLitImport(path);
    // InputFilePath points to the package listing from here on.
    InputFilePath = unpacked.package;
    ShowStatusMessage(QStringLiteral("...analyzing file list...wait please"), false, false);

    const LitMode mode = ChosenMode();
    const LitPackage package = ReadLitPackage(ReadWholeFile(InputFilePath), folder, unpacked.files);
    // The extractor stops at damage it cannot unpack, after writing what came
    // before it; when that is no text at all there is nothing to keep.
    if (unpacked.exitCode != 0 && package.textParts.isEmpty()) {
        EndStatusMessage(QString(), true, true);
        ShowImportFailure(path, QStringLiteral("the file is damaged: none of its text could be read"),
                          QStringLiteral("файл повреждён: его текст не удалось прочитать"));
        return ImportFailure();
    }
    if (package.textParts.isEmpty())
        return FailedLitImport(path);
    // A damaged book with some text is kept only when the user agrees; otherwise the import ends
    // without the general failure message.
    if (unpacked.exitCode != 0
        && !KeepDamagedBookText(path, DamagedLitText(package, false), DamagedLitText(package, true))) {
        EndStatusMessage(QString(), true, true);
        return ImportFailure();
    }
    // Only a name that is not empty after cleaning replaces the current one.
    if (const QString title = CleanName(package.title, mode); !title.isEmpty())
        CurrentBookTitle = title;
    if (const QString author = CleanName(package.author, mode); !author.isEmpty())
        CurrentBookAuthor = author;

    const QString bookPath = DriverBookPath(request, request.bookName);
    QString text;
    if (!MakeLitBook(package, mode, request, folder, bookPath, text))
        return FailedLitImport(path);
    // coverIndex is a position in package.pictures; a negative one means no cover.
    if (package.coverIndex >= 0)
        InsertCover(text, folder, package.pictures[package.coverIndex], request.workFolder);
    // The re-format route removed its empty blocks in MakeLitBook already.
    if (mode == LitMode::KeepFormat)
        RemoveEmptyLitBlocks(text);
    else if (mode == LitMode::AsIs)
        FinishAsIs(text, package, folder, request.workFolder);
    // The text is written back to the book path, replacing what a converter wrote there.
    if (!WriteWholeFile(bookPath, text))
        return FailedLitImport(path);
    EndStatusMessage(QString(), true, true);
    ImportResult result = ImportedFile(bookPath);
    // The parts the unpacker left out or wrote over do not fail the import; they come back as
    // warnings with their names listed.
    if (!package.leftOut.isEmpty())
        result.warnings << InterfaceText(u"Пропущены части книги, из которых распаковщик ничего не записал: ",
                                         u"Parts of the book left out: the unpacker wrote nothing of them: ")
                + ShortNameList(package.leftOut);
    if (!package.writtenOver.isEmpty())
        result.warnings << InterfaceText(u"Пропущены части книги, поверх которых распаковщик записал другую "
                                         u"часть с тем же именем: ",
                                         u"Parts of the book left out: the unpacker wrote another part of the "
                                         u"same name over them: ")
                + ShortNameList(package.writtenOver);
    return result;
}
