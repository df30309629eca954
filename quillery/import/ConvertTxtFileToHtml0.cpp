#include "quillery/import/ConvertTxtFileToHtml0.h"

#include "quillery/import/BookLineBreaks.h"
#include "quillery/text/BookSignature.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/import/CleanerHook.h"
#include "platform/codepage/CodePage.h"
#include "quillery/core/FileOperations.h"
#include "quillery/import/HtmlToPlainText.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/MainWindowServices.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/StatusLine.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/import/TxtEngineState.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/TxtLayoutAnalysis.h"
#include "quillery/import/TxtParagraphAssembly.h"
#include "quillery/import/TxtTitlePass.h"
#include "quillery/import/TxtWorkFiles.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QElapsedTimer>
#include <QFileInfo>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// More empty lines than this are thinned out.
constexpr int ManyEmptyLines = 100;
constexpr double EmptyLineShare = 0.2;

const QString CR = QStringLiteral("\r\n");

void RemoveControlCharacters(QString &text)
{
    QChar *data = text.data();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = data[i].unicode();
        if (u >= 32 || u == 9 || u == 10 || u == 13)
            data[kept++] = data[i];
    }
    text.truncate(kept);
}

// Each CR LF CR LF becomes CR LF in one pass from left to right.
void HalveEmptyLines(QString &text)
{
    text.replace(CR + CR, CR);
}

void RemoveTcrHeader(QString &text)
{
    const qsizetype ppl = text.indexOf(QLatin1String("PPL"), 0, Qt::CaseInsensitive);
    if (ppl == 0 || ppl == 1)
        text.remove(ppl, 3);
    const qsizetype mark = text.indexOf(QLatin1String("<* >"), 0, Qt::CaseInsensitive);
    if (mark >= 0)
        text.remove(mark, 4);
}

// Work files of this running copy, in its own Temp folder.
void ChooseWorkFiles(TxtEngineState &state, const QString &sourcePath, bool asBookPart, const QString &partOutputPath)
{
    if (BookWorkFolder.isEmpty() || InstanceTempFolder.isEmpty())
        OpenBookWorkFolder();
    if (!FolderExists(InstanceTempFolder))
        CreateFolderPath(InstanceTempFolder);
    state.workFile0 = InstanceTempFolder + QStringLiteral("/0000_000.tmp0");
    if (asBookPart) {
        state.outputPath = partOutputPath;
    } else {
        if (!FolderExists(BookWorkFolder))
            CreateFolderPath(BookWorkFolder);
        state.outputPath = BookWorkFolder + QStringLiteral("/") + FileOperation(FoNameWithoutExtension, sourcePath)
            + QStringLiteral(".html0");
    }
}

QString ContentsBlock()
{
    const QString caption
        = DefaultTextEncoding == QLatin1String("Win1252") || DefaultTextEncoding == QLatin1String("Win1250")
        ? QStringLiteral("Table of Content")
        : QStringLiteral("СОДЕРЖАНИЕ");
    const QString colored = QStringLiteral("<FONT color=#0000ff>") + caption + QStringLiteral("</FONT>");
    return BookMarkup::ContentsStart + CR + BookMarkup::CenteredStart + QStringLiteral("<B>") + colored
        + QStringLiteral("</B></DIV><BR>") + CR + TxtContentsHtml + CR + QStringLiteral("</SPAN><BR>");
}

void FinishBookText(QString &html, bool asBookPart)
{
    RemoveSignature(html);
    if (!asBookPart) {
        AppendSignature(html, true);
        html += CR + BookMarkup::PageEnd;
    }
    if (ImportMakeContents == 1) {
        if (!TxtContentsHtml.isEmpty())
            html.replace(BookContentMarker, ContentsBlock());
        else
            html.remove(BookContentMarker);
    }
    html.replace(QStringLiteral("<BR>") + CR, QStringLiteral("<BR>"));
    html.replace(CR + QStringLiteral("<BR>"), QStringLiteral("<BR>"));
    html.replace(QStringLiteral("</H2><BR>"), QStringLiteral("</H2>"));
    html.replace(QStringLiteral("<BR><H2"), QStringLiteral("<H2"));
    CollapseRepeated(html, QStringLiteral("<BR>"), QString(), true);
    CollapseRepeated(html, CR, QString(), true);
    CollapseRepeated(html, QStringLiteral(" "), QString(), true);
    AddRulesBeforeTitles(html);
    int codePage = -1;
    RunCleanerRules(ImportCleanUpRules2, html, codePage, true, QString());
    NormalizeBrLineBreaks(html);
}

// The finished book in UTF-8. Byte text of the system code page is already
// the book's Unicode text, so that case needs no code-page conversion.
[[nodiscard]] bool WriteBookUtf8(const QString &path, QString &html)
{
    const int codePage = GetInputCodePage1();
    if (codePage == SystemCodePage) {
        html.remove(QChar(0));
        return WriteFileBytes(path, html.toUtf8());
    }
    ConvertCodePageToUtf8(html, codePage);
    return WriteByteTextFile(path, html);
}

// FixPunctuationSpacing on pieces of whole lines: none of its patterns
// crosses a line end, and a piece that stays in the processor's cache makes
// its many passes cheap on a long book. Each fixed piece is written back over
// the part of the text already read; the fixes mostly shorten a piece, so a
// long book is copied whole only when a piece outgrows that room.
void FixPunctuationSpacingByLines(QString &text)
{
    constexpr qsizetype PieceLength = 64 * 1024;
    if (text.size() <= PieceLength) {
        FixPunctuationSpacing(text, true, false, false);
        return;
    }
    QString spilled;
    qsizetype read = 0;
    qsizetype written = 0;
    while (read < text.size()) {
        qsizetype end = text.indexOf(CR, qMin(read + PieceLength, text.size()));
        end = end < 0 ? text.size() : end + CR.size();
        QString piece = text.mid(read, end - read);
        FixPunctuationSpacing(piece, true, false, false);
        if (spilled.isNull() && written + piece.size() > end) {
            spilled = text.left(written);
            spilled.reserve(text.size() + text.size() / 8);
        }
        if (spilled.isNull()) {
            std::copy(piece.cbegin(), piece.cend(), text.begin() + written);
            written += piece.size();
        } else {
            spilled += piece;
        }
        read = end;
    }
    if (spilled.isNull())
        text.truncate(written);
    else
        text = std::move(spilled);
}

// The passes free the work text of a long book while the allocator may keep
// its pages; given back now, they are not counted again when the finished
// book is encoded.
void ReleaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

void CleanTxtWorkText(QString &workText)
{
    if (NeedsLineBreakNormalizing(workText))
        NormalizeLineBreaks(workText, false);
    ShowStatusMessage(QStringLiteral("...removing bad symbols..."), false, false);
    RemoveControlCharacters(workText);
    workText.replace(CR + QStringLiteral(" ") + CR, CR + CR);

    ShowStatusMessage(QStringLiteral("...replacing non-standard symbols..."), false, false);
    const int emptyLines = CountOccurrences(workText, CR + CR, true);
    if (emptyLines > ManyEmptyLines) {
        const int lineEnds = CountOccurrences(workText, CR, true);
        if (double(emptyLines) / double(lineEnds) > EmptyLineShare)
            CollapseRepeated(workText, CR, QString(), true);
        else
            HalveEmptyLines(workText);
    }
    // Patterns of two characters are looked for only when their rarer character occurs.
    if (workText.contains(u'*'))
        workText.replace(QStringLiteral(" *"), QStringLiteral("*"));
    workText.replace(ByteTextChar(160), u' ');
    workText.replace(ByteTextChar(150), u'-');
    workText.replace(ByteTextChar(151), u'-');
    workText.remove(ByteTextChar(173));
    if (workText.contains(u'='))
        workText.replace(QStringLiteral("=="), QStringLiteral("-"));
    workText.replace(u'\t', u' ');
}

void PrepareTxtWorkText(QString &workText)
{
    workText.replace(ByteTextChar(150), u'-');
    workText.replace(ByteTextChar(151), u'-');
    workText.replace(QStringLiteral("--"), QStringLiteral("-"));
    FixPunctuationSpacingByLines(workText);
    workText.replace(UnderscoreLine, UnderscoreLine + CR);
    workText.remove(QChar(1));
    workText += CR + TxtStopLine + CR + QString(2, TxtEndMarkChar) + CR;
}

QString ConvertTxtFileToHtml0(const QString &sourcePath, const QString &markupMode, bool asBookPart,
                              const QString &partOutputPath, bool noLowercaseJoin, bool leadingEmptyDiv)
{
    // Turning kept markup into the marked-text engine's marks is the job of that
    // engine; every text is converted here.
    Q_UNUSED(markupMode);
    QElapsedTimer clock;
    clock.start();
    ResetTxtImportState();
    // A part of a book gets neither bookmarks nor contents of its own.
    ScopedChange bookmarks(ImportMakeBookmarks, asBookPart ? qint16(0) : ImportMakeBookmarks);
    ScopedChange contents(ImportMakeContents, asBookPart ? qint16(0) : ImportMakeContents);
    // Every exit ends the progress figure and names a failure on the status line.
    const auto finish = [&](const QString &result) {
        if (StatusServices *status = InstalledStatusServices())
            status->SetStatusPanelText(QStringLiteral("TotPg"), QString());
        if (result.isEmpty())
            ShowStatusMessage(TxtImportFailure, false, false);
        ImportDuration = double(clock.elapsed());
        LastFormatType = QStringLiteral("auto");
        TxtChapterWordSeen = false;
        return result;
    };

    const QString indentString = InputFileExt == QLatin1String("lit") ? QStringLiteral(" ") : QStringLiteral("  ");
    if (InputFileExt == QLatin1String("lit")) {
        if (IsOnlySpaces(CurrentBookTitle))
            CurrentBookTitle.clear();
        if (IsOnlySpaces(CurrentBookAuthor))
            CurrentBookAuthor.clear();
    }
    TxtEngineState state;
    state.asBookPart = asBookPart;
    state.noLowercaseJoin = noLowercaseJoin;
    state.leadingEmptyDiv = leadingEmptyDiv;
    ChooseWorkFiles(state, sourcePath, asBookPart, partOutputPath);

    ShowStatusMessage(QStringLiteral("...converting txt to html0..."), false, false);
    QString workText;
    FileOperation(FoDeleteFiles, state.workFile0);
    FileOperation(FoCopy, sourcePath, state.workFile0);
    // A source that cannot be read is a failed import, not an empty book.
    if (!ReadByteTextFile(state.workFile0, workText)
        && !(FileExists(sourcePath) && QFileInfo(sourcePath).size() == 0)) {
        FileOperation(FoDeleteFiles, state.workFile0);
        TxtImportFailure = QStringLiteral("the text file cannot be read");
        return finish(QString());
    }

    HtmlToPlainText(workText, false, false, false);
    TxtPicturesWanted = false;
    int codePage = -1;
    RunCleanerRules(ImportCleanUpRules, workText, codePage, true, QString());
    ShowStatusMessage(QStringLiteral("...converting txt to html0..."), false, false);
    if (InputFileExt == QLatin1String("tcr"))
        RemoveTcrHeader(workText);
    CleanTxtWorkText(workText);

    const LayoutChoice layout = AnalyzeTextLayout(workText, indentString);
    state.paragraphMode = layout.paragraphMode;

    ShowStatusMessage(QStringLiteral("...converting txt to html0..."), false, false);
    TxtReformatInfo = state.paragraphMode == QLatin1String("spaces") ? QStringLiteral("simple") : state.paragraphMode;
    PrepareTxtWorkText(workText);
    // A work file or book that cannot be written (a full disk) is a failed import.
    const auto notWritten = [&](const QString &path) {
        FileOperation(FoDeleteFiles, state.workFile0);
        TxtImportFailure = QStringLiteral("cannot write ") + path;
        return finish(QString());
    };
    if (!WriteByteTextFile(state.workFile0, workText))
        return notWritten(state.workFile0);
    // Counted on the prepared text: its rules and punctuation may have added lines.
    const qint64 lineCount = workText.count(CR);
    state.workText = std::move(workText);
    state.progressStep = lineCount <= 1 ? 1 : 100.0 / double(lineCount);

    const TxtPassResult titles = RunTxtTitlePass(state);
    if (titles == TxtPassResult::NotWritten)
        return notWritten(state.workFile0);
    if (titles == TxtPassResult::Runaway || RunTxtFormattingPass(state) == TxtPassResult::Runaway) {
        TxtImportFailure = QStringLiteral("the text ended before its end mark");
        return finish(QString());
    }
    ReleaseFreedMemory();
    ShowStatusMessage(QStringLiteral("...txt to html0...cleaning book..."), false, false);
    QString html = std::move(state.bookText);
    FinishBookText(html, asBookPart);
    if (!WriteBookUtf8(state.outputPath, html))
        return notWritten(state.outputPath);
    FileOperation(FoDeleteFiles, state.workFile0);
    return finish(state.outputPath);
}
