#include "quillery/import/TxtEngineRun.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/SafeFileWrite.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/MainWindowServices.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/HtmlToPlainText.h"
#include "quillery/import/TaggedTextMarks.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/TxtLayoutAnalysis.h"
#include "quillery/import/TxtParagraphAssembly.h"
#include "quillery/import/TxtTitlePass.h"
#include "quillery/import/TxtWorkFiles.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/ReplaceEvery.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#ifdef __GLIBC__
#include <QString>
#include <malloc.h>
#endif

namespace {

// A PDF text's empty lines are thinned out when there are more than
// PdfManyEmptyLines, where pages bring their own.
constexpr int PdfManyEmptyLines = 500;

const QString RunCrLf = QStringLiteral("\r\n");

// Every later pass reads the text line by line and the view lays out each
// paragraph whole, so one line of 34 MB without a blank or a line end cost
// minutes and gigabytes. A line longer than LongestTxtLine becomes pieces of
// at most that many characters, each ended at its last blank where that lies
// in the piece's second half. One linear pass and one edit of the text: time
// and memory stay proportional to the file.
void BreakOverlongLines(QString &text)
{
    QList<TextEdit> edits;
    const QString paragraphBreak = RunCrLf + RunCrLf;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        while (end - start > LongestTxtLine) {
            // Only the piece's second half is searched, so the pass stays linear.
            const qsizetype half = start + LongestTxtLine / 2;
            const qsizetype found = QStringView(text).sliced(half, LongestTxtLine / 2).lastIndexOf(u' ');
            const qsizetype blank = found < 0 ? -1 : half + found;
            if (blank > half) {
                edits.append({blank, 1, paragraphBreak});
                start = blank + 1;
            } else {
                edits.append({start + LongestTxtLine, 0, paragraphBreak});
                start += LongestTxtLine;
            }
        }
        start = end + 1;
    }
    ApplyTextEdits(text, edits);
}

// The tagged-text marks (codes 20 to 25) stay when `keepMarks`.
void RemoveControlCharacters(QString &text, bool keepMarks)
{
    QChar *data = text.data();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = data[i].unicode();
        if (u >= 32 || u == 9 || u == 10 || u == 13 || (keepMarks && u >= 20 && u <= 25))
            data[kept++] = data[i];
    }
    text.truncate(kept);
}

// Each CR LF CR LF becomes CR LF in one pass from left to right.
void HalveEmptyLines(QString &text)
{
    text.replace(RunCrLf + RunCrLf, RunCrLf);
}

// Whether empty lines stand after nearly every text line (one line a block),
// so that they space the lines out rather than part blocks of several lines.
bool IsDoubleSpaced(QStringView text)
{
    constexpr double DoubleSpacedShare = 0.9;
    qsizetype textLines = 0;
    qsizetype blocks = 0;
    bool inBlock = false;
    for (const QStringView line : text.tokenize(RunCrLf)) {
        const bool empty = TrimBlanks(line).isEmpty();
        if (!empty) {
            ++textLines;
            if (!inBlock)
                ++blocks;
        }
        inBlock = !empty;
    }
    return textLines > 0 && double(blocks) >= DoubleSpacedShare * double(textLines);
}

void ThinEmptyLines(QString &workText, TxtEngineKind kind)
{
    const int emptyLines = CountOccurrences(workText, RunCrLf + RunCrLf, true);
    if (kind == TxtEngineKind::PdfText) {
        if (emptyLines > PdfManyEmptyLines)
            HalveEmptyLines(workText);
        return;
    }
    // Only a double-spaced text loses its empty lines: elsewhere they part
    // blocks (paragraphs, headings, notices) that the layout rules would join.
    if (emptyLines > ManyEmptyLines && IsDoubleSpaced(workText))
        CollapseRepeated(workText, RunCrLf, QString(), true);
}

void FinishBookText(QString &html, const TxtEngineState &state)
{
    const bool tagged = state.kind == TxtEngineKind::Tagged;
    if (tagged)
        RestoreTagBracketsFromControlChars(html);
    RemoveSignature(html);
    if (!state.asBookPart) {
        AppendSignature(html, true);
        html += RunCrLf + BookMarkup::PageEnd;
    }
    if (SwitchOn(ImportMakeContents)) {
        // Each engine keeps the caption its users know.
        const QString caption = tagged ? QStringLiteral("Table Of Contents") : QStringLiteral("Table of Content");
        MakeContentsBlock(html, TxtContentsHtml, BookContentMarker, tagged, caption);
    }
    html.replace(QStringLiteral("<BR>") + RunCrLf, QStringLiteral("<BR>"));
    html.replace(RunCrLf + QStringLiteral("<BR>"), QStringLiteral("<BR>"));
    html.replace(QStringLiteral("</H2><BR>"), QStringLiteral("</H2>"));
    html.replace(QStringLiteral("<BR><H2"), QStringLiteral("<H2"));
    CollapseRepeated(html, QStringLiteral("<BR>"), QString(), true);
    CollapseRepeated(html, RunCrLf, QString(), true);
    CollapseRepeated(html, QStringLiteral(" "), QString(), true);
    AddRulesBeforeTitles(html);
    int codePage = -1;
    RunCleanerRules(ImportCleanUpRules2, html, codePage, true, QString());
    NormalizeBrLineBreaks(html);
}

// The finished book in UTF-8. Byte text of the system code page is already
// the book's Unicode text, so that case needs no code-page conversion; it is
// encoded and written a piece at a time, so that a long book is not held once
// more as bytes.
[[nodiscard]] bool WriteBookUtf8(const QString &path, QString &html, int codePage)
{
    if (codePage == SystemCodePage) {
        html.remove(QChar(0));
        constexpr qsizetype PieceLength = 1 << 20;
        qsizetype at = 0;
        return WriteFileSafelyInPieces(path, [&] {
            qsizetype length = qMin(PieceLength, html.size() - at);
            // A surrogate pair is encoded whole.
            if (length > 0 && at + length < html.size() && html.at(at + length - 1).isHighSurrogate())
                ++length;
            const QByteArray piece = QStringView(html).sliced(at, length).toUtf8();
            at += length;
            return piece;
        });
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
        qsizetype end = text.indexOf(RunCrLf, qMin(read + PieceLength, text.size()));
        end = end < 0 ? text.size() : end + RunCrLf.size();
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

struct TxtEngineRun::Saved
{
    qint16 bookmarks;
    qint16 contents;
    bool asBookPart;
};

TxtEngineRun::TxtEngineRun(bool asBookPart)
    : saved_(new Saved {ImportMakeBookmarks, ImportMakeContents, asBookPart})
{
    clock_.start();
    // A part of a book gets neither bookmarks nor contents of its own.
    if (asBookPart) {
        ImportMakeBookmarks = 0;
        ImportMakeContents = 0;
    }
}

TxtEngineRun::~TxtEngineRun()
{
    if (saved_->asBookPart) {
        ImportMakeBookmarks = saved_->bookmarks;
        ImportMakeContents = saved_->contents;
    }
}

QString TxtEngineRun::Finish(const QString &result)
{
    if (StatusServices *status = InstalledStatusServices())
        status->SetStatusPanelText(QStringLiteral("TotPg"), QString());
    if (result.isEmpty())
        ShowStatusMessage(TxtImportFailure, false, false);
    ImportDuration = double(clock_.elapsed());
    LastFormatType = QStringLiteral("auto");
    TxtChapterWordSeen = false;
    return result;
}

void CleanTxtWorkText(QString &workText, TxtEngineKind kind)
{
    if (NeedsLineBreakNormalizing(workText))
        NormalizeLineBreaks(workText, false);
    ShowStatusMessage(QStringLiteral("...removing bad symbols..."), false, false);
    RemoveControlCharacters(workText, kind == TxtEngineKind::Tagged);
    workText.replace(RunCrLf + QStringLiteral(" ") + RunCrLf, RunCrLf + RunCrLf);

    ShowStatusMessage(QStringLiteral("...replacing non-standard symbols..."), false, false);
    ThinEmptyLines(workText, kind);
    // Patterns of two characters are looked for only when their rarer character occurs.
    if (workText.contains(u'*'))
        workText.replace(QStringLiteral(" *"), QStringLiteral("*"));
    workText.replace(ByteTextChar(160), u' ');
    workText.replace(ByteTextChar(150), u'-');
    workText.replace(ByteTextChar(151), u'-');
    workText.remove(ByteTextChar(173));
    // Tagged text keeps link addresses and picture names on its lines, where
    // "==" and "--" are part of the name.
    if (kind != TxtEngineKind::Tagged && workText.contains(u'='))
        workText.replace(QStringLiteral("=="), QStringLiteral("-"));
    workText.replace(u'\t', u' ');
    if (kind != TxtEngineKind::Tagged)
        BreakOverlongLines(workText);
}

void PrepareTxtWorkText(QString &workText, TxtEngineKind kind)
{
    workText.replace(ByteTextChar(150), u'-');
    workText.replace(ByteTextChar(151), u'-');
    if (kind != TxtEngineKind::Tagged)
        workText.replace(QStringLiteral("--"), QStringLiteral("-"));
    FixPunctuationSpacingByLines(workText);
    workText.replace(UnderscoreLine, UnderscoreLine + RunCrLf);
    workText.remove(QChar(1));
    workText += RunCrLf + TxtStopLine + RunCrLf + QString(2, TxtEndMarkChar) + RunCrLf;
}

void MakeContentsBlock(QString &html, const QString &entries, const QString &marker, bool restoreMarks,
                       const QString &englishCaption)
{
    if (entries.isEmpty()) {
        html.remove(marker);
        return;
    }
    QString restored = entries;
    if (restoreMarks)
        RestoreTagBracketsFromControlChars(restored);
    const QString caption
        = DefaultTextEncoding == QLatin1String("Win1252") || DefaultTextEncoding == QLatin1String("Win1250")
        ? englishCaption
        : QStringLiteral("СОДЕРЖАНИЕ");
    const QString colored = QStringLiteral("<FONT color=#0000ff>") + caption + QStringLiteral("</FONT>");
    const QString block = BookMarkup::ContentsStart + RunCrLf + BookMarkup::CenteredStart + QStringLiteral("<B>")
        + colored + QStringLiteral("</B></DIV><BR>") + RunCrLf + restored + RunCrLf + QStringLiteral("</SPAN><BR>");
    html.replace(marker, block);
}

QString RunTxtEnginePasses(TxtEngineState &state, QString &workText, int codePage)
{
    const bool lit = state.sourceExt == QLatin1String("lit");
    const QString indentString = lit ? QStringLiteral(" ") : QStringLiteral("  ");
    // The empty lines of a PDF text are its pages' and part no paragraphs; a
    // page's lines were not wrapped, and its empty lines stand by its headings.
    const bool wrappable = state.kind != TxtEngineKind::PdfText && !state.linesAreParagraphs;
    TxtEmptyLinesPartParagraphs = wrappable && EmptyLinesPartParagraphs(workText);
    const bool wrappingAlone = wrappable && !TxtEmptyLinesPartParagraphs && WrappingAlonePartsParagraphs(workText);
    const LayoutChoice layout = AnalyzeTextLayout(workText, indentString, state.sourceExt, TxtEmptyLinesPartParagraphs,
                                                  wrappingAlone, state.linesAreParagraphs);
    state.paragraphMode = layout.paragraphMode;
    state.wrapWidth = layout.wrapWidth;

    ShowStatusMessage(QStringLiteral("...converting txt to html0..."), false, false);
    TxtReformatInfo = state.paragraphMode == QLatin1String("spaces") ? QStringLiteral("simple") : state.paragraphMode;
    PrepareTxtWorkText(workText, state.kind);
    // Counted on the prepared text: its rules and punctuation may have added lines.
    const qint64 lineCount = workText.count(RunCrLf);
    state.workText = std::move(workText);
    state.progressStep = lineCount <= 1 ? 1 : 100.0 / double(lineCount);

    if (RunTxtTitlePass(state) == TxtPassResult::Runaway || RunTxtFormattingPass(state) == TxtPassResult::Runaway) {
        TxtImportFailure = QStringLiteral("the text ended before its end mark");
        return QString();
    }
    ReleaseFreedMemory();
    ShowStatusMessage(QStringLiteral("...txt to html0...cleaning book..."), false, false);
    QString html = std::move(state.bookText);
    FinishBookText(html, state);
    // A book that cannot be written (a full disk) is a failed import.
    if (!WriteBookUtf8(state.outputPath, html, codePage)) {
        TxtImportFailure = QStringLiteral("cannot write ") + state.outputPath;
        return QString();
    }
    return state.outputPath;
}
