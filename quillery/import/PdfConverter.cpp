#include "quillery/import/PdfConverter.h"

#include "platform/codepage/CodePage.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/regexp/RegExp.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/BookPlacing.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/InlineTagBlanks.h"
#include "quillery/import/PdfPageHeaders.h"
#include "quillery/import/PdfTextEngine.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"
#include "quillery/text/Utf8TextVariants.h"
#include "quillery/windows/MsgForm.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <QString>
#include <QStringList>
#include <memory>

namespace {

const QString PdfLineEnd = QStringLiteral("\r\n");

// Marks of the protected link and picture tags, and of a protected tag end
// that ended a line of the converter's HTML.
constexpr QChar ProtectedOpen = QChar(15);
constexpr QChar ProtectedClose = QChar(16);
constexpr QChar ProtectedLineEnd = QChar(17);

// Fewer block ends than this: the converter wrote no line structure to follow.
constexpr int LineStructureBlocks = 20;

QString Replaced(const QString &text, const QString &pattern, const QString &replacement, bool ignoreCase,
                 int *count = nullptr)
{
    const RegExp re(pattern, ignoreCase, true);
    if (count)
        *count = int(re.Execute(text).size());
    return re.Replace(text, replacement);
}

void CollapseBlanks(QString &text)
{
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
}

void TidyLineEnds(QString &text)
{
    CollapseBlanks(text);
    text.replace(QStringLiteral(" ") + PdfLineEnd, PdfLineEnd);
    text.replace(PdfLineEnd + QStringLiteral(" "), PdfLineEnd);
    CollapseRepeated(text, PdfLineEnd, QString(), true);
}

// The failure message, and no book.
ImportResult FailedImport(const QString &pdfPath)
{
    MyMsgBox(pdfPath + PdfLineEnd
             + (RussianInterface ? QStringLiteral("невозможно преобразовать pdf-файл в Leafwright формат")
                                 : QStringLiteral("cannot convert pdf-file to Leafwright format")));
    return ImportFailure();
}

// Runs the converter on tmp.pdf in `folder`; false when it is missing, cannot
// start, fails or runs past the time limit (it is stopped then, with the
// programs it started).
bool RunPdfConverter(const QString &folder)
{
    const QStringList arguments = {QStringLiteral("-c"),     QStringLiteral("-i"),       QStringLiteral("-p"),
                                   QStringLiteral("-noframes"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                   QStringLiteral("tmp.pdf"), QStringLiteral("tmp.html")};
    ConverterIdle = false;
    std::unique_ptr<QProcess> process(StartWatchedProgram(QStringLiteral("pdftohtml"), arguments, folder));
    bool ended = false;
    if (process) {
        ended = process->waitForFinished(PdfConverterTimeLimitSeconds * 1000);
        if (!ended)
            StopProgram(process.get());
    }
    ConverterIdle = true;
    return ended && process->exitStatus() == QProcess::NormalExit && FileExists(folder + QStringLiteral("/tmp.html"));
}

// The converter's UTF-8 in the code page of the book's language (the chosen
// one, or the detected one for "auto"); PdfTextCodePage names the code page
// used. A chosen language whose code page lacks letters of the text (a French
// book while Russian is chosen) gives way to the detected one, so that no
// letter becomes "?".
void DecodeConverterOutput(QString &text)
{
    const int detected = GetLanguageCodePage(DetectTextLanguageUtf8(text, false));
    PdfTextCodePage = BookLanguage == QLatin1String("auto") ? detected : GetInputCodePage1();
    QString decoded = text;
    ConvertUtf8ToCodePage(decoded, PdfTextCodePage);
    if (PdfTextCodePage != detected && decoded.count(u'?') > text.count(u'?')) {
        PdfTextCodePage = detected;
        decoded = text;
        ConvertUtf8ToCodePage(decoded, PdfTextCodePage);
    }
    text = std::move(decoded);
}

// The converter's page comments become page marks; returns the page count.
int MarkPages(QString &text)
{
    int pages = 0;
    text = Replaced(text, QStringLiteral("<!-- Page[^>]*>"), QString(PdfPageMark), false, &pages);
    return pages;
}

void ProtectLinksAndPictures(QString &text)
{
    const QString kept = ProtectedOpen + QStringLiteral("$1") + ProtectedClose;
    text = Replaced(text, QStringLiteral("<(a[^>]*>)"), kept, true);
    text = Replaced(text, QStringLiteral("<(IMG[^>]*>)"), kept, false);
    text.replace(QStringLiteral(">") + ProtectedClose, QString(ProtectedClose));
    text.replace(QStringLiteral("</a>"), ProtectedOpen + QStringLiteral("/a") + ProtectedClose);
}

void RestoreLinksAndPictures(QString &text)
{
    text.replace(ProtectedOpen, u'<');
    text.replace(ProtectedClose, u'>');
    text.replace(QStringLiteral("<a"), QStringLiteral("<A"));
    text.replace(QStringLiteral("</a"), QStringLiteral("</A"));
    // Links into the converted page are links inside the book.
    text.replace(QStringLiteral("href=\"tmp.html"), QStringLiteral("href=\""));
}

void RemoveRunningHeaders(QString &text, int pageCount)
{
    PdfHeadLines table;
    PdfHeaderAnalysis analysis;
    if (CollectPdfPageHeadLines(text, table, pageCount) && AnalysePdfPageHeadLines(table, analysis))
        RemovePdfPageHeaders(text, analysis, pageCount);
    else
        RemovePdfPageMarks(text);
}

// The finished book of `textPath` replaces `bookPath` only when it was made:
// a failed reload leaves the book on view as it was.
bool MakeBookFromText(const QString &textPath, const QString &bookPath)
{
    const QString made = ConvertPdfTxtToHtml0(textPath, QFileInfo(bookPath).path());
    FileOperation(FoDeleteFiles, textPath);
    return PlaceMadeBook(made, bookPath);
}

} // namespace

// The converter's head (its title "tmp" and its style sheet) is no book text.
void DropConverterHead(QString &text)
{
    const qsizetype headEnd = text.indexOf(QLatin1String("</HEAD>"), 0, Qt::CaseInsensitive);
    if (headEnd >= 0) {
        text.remove(0, headEnd + 7);
        return;
    }
    const qsizetype body = text.indexOf(QLatin1String("<BODY"), 0, Qt::CaseInsensitive);
    if (body > 0)
        text.remove(0, body);
}

void PdfHtmlToText(QString &text)
{
    const bool html = text.contains(QLatin1String("<HTML"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("<br/>"), QStringLiteral("<br>"), Qt::CaseInsensitive);
    if (html)
        DropConverterHead(text);
    NormalizeLineBreaks(text, false);
    // A page of fewer lines keeps the line ends of the converter's source, one
    // text line each.
    if (html
        && CountOccurrences(text, QStringLiteral("</DIV>"), false) + CountOccurrences(text, QStringLiteral("</P>"), false)
            >= LineStructureBlocks) {
        const qsizetype caret = text.indexOf(u'^');
        if (caret >= 0)
            text.remove(caret, 1);
        ShowStatusMessage(QStringLiteral("...extracting text...restoring line ends..."), false, false);
        // Line ends of the converter's source mean nothing; page marks and
        // protected tags that ended a line end one.
        text.replace(ProtectedClose + PdfLineEnd, QString(ProtectedLineEnd));
        text.replace(PdfLineEnd, QStringLiteral(" "));
        text.replace(PdfPageMark, PdfPageMark + PdfLineEnd);
        text.replace(ProtectedLineEnd, ProtectedClose + PdfLineEnd);
        text = Replaced(text, QStringLiteral("</?HTML[^>]*>"), QString(), true);
        CollapseBlanks(text);
        MoveBlanksOutsideInlineTags(text);
        // Each text line of the converter is a paragraph or a division of its own.
        for (const char *lineEnd : {"</DIV>", "</P>", "<br>"})
            text.replace(QLatin1String(lineEnd), PdfLineEnd, Qt::CaseInsensitive);
        TidyLineEnds(text);
    }
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;#"), QStringLiteral("&#"));
    // References of plain characters stay readable: the converter writes the
    // quotation mark and the no-break space as numbers.
    text.replace(QStringLiteral("&#160;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&#34;"), QStringLiteral("&quot;"));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&#38;"), QStringLiteral("&amp;"));
    text.replace(QStringLiteral("&#60;"), QStringLiteral("&lt;"));
    text.replace(QStringLiteral("&#62;"), QStringLiteral("&gt;"));
    // The references of characters the book's HTML must escape stay; every
    // other reference stands for a character the code page lacks.
    text = Replaced(text, QStringLiteral("&(?!(?:amp|lt|gt|quot);)[^;\\s]{0,10};"), QString(), true);
    text = Replaced(text, QStringLiteral("<[^>]*>"), QStringLiteral(" "), false);
    text.replace(ByteTextChar(160), u' ');
    text.replace(u'\t', u' ');
    text.remove(ByteTextChar(173));
    TidyLineEnds(text);
}

void PdfHtmlToBookText(QString &text)
{
    const int pageCount = MarkPages(text);
    ProtectLinksAndPictures(text);
    PdfHtmlToText(text);
    RestoreLinksAndPictures(text);
    RemoveRunningHeaders(text, pageCount);
}

ImportResult ConvertPdfToHtml0(const ImportRequest &request)
{
    const QString &pdfPath = request.sourcePath;
    PdfTextCodePage = -1;
    if (FindOutsideProgram(QStringLiteral("pdftohtml")).isEmpty())
        return FailedImport(pdfPath);
    OpenDriverFolders(request);
    ShowStatusMessage(QStringLiteral("...converting pdf to html0..."), false, false);

    // This copy's own converter folder, gone with everything in it at the end.
    QTemporaryDir converterFolder(InstanceTempFolder + QStringLiteral("/TmpOut-XXXXXX"));
    const QString folder = converterFolder.path();
    if (!converterFolder.isValid() || !CopyFiles(pdfPath, folder + QStringLiteral("/tmp.pdf"))
        || !RunPdfConverter(folder)) {
        EndStatusMessage(QString(), true, true);
        return FailedImport(pdfPath);
    }
    QString text;
    if (!ReadByteTextFile(folder + QStringLiteral("/tmp.html"), text)) {
        EndStatusMessage(QString(), true, true);
        return FailedImport(pdfPath);
    }
    ShowStatusMessage(QStringLiteral("...converting pdf to html0: decoding from UTF-8..."), false, false);
    DecodeConverterOutput(text);

    PdfHtmlToBookText(text);

    const QString name = FileOperation(FoNameWithoutExtension, pdfPath);
    const QString bookPath = DriverBookPath(request, name);
    // The text and the book it makes are named apart from the book on view, so
    // a failed conversion leaves that book as it was.
    const QString textPath = folder + QStringLiteral("/") + name + QStringLiteral(".importing.txt");
    const bool made = WriteByteTextFile(textPath, text) && MakeBookFromText(textPath, bookPath);
    EndStatusMessage(QString(), true, true);
    return made ? ImportedFile(bookPath) : FailedImport(pdfPath);
}
