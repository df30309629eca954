/*
 * Builds a contents block from the title spans of a book text. Each "<SPAN id=title>" found is
 * turned into plain text. Empty titles are skipped, the first non-empty title only sets the
 * distance mark, and titles closer than minDistance to the last entry are dropped. Every kept
 * title gets a unique anchor, and all anchors are inserted in one ApplyTextEdits pass after the
 * scan. The block goes at the placeholder, after the book's title or author heading, or after the
 * BODY tag; the placeholder is then removed.
 */
#include "quillery/import/ContentsFromTitles.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/NewNames.h"
#include "quillery/import/Fb2BodyToHtml0.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/ReplaceEvery.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/Utf8TextVariants.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace {

// Caps the number of title spans examined, even if the text holds more.
constexpr int MostTitleSearches = 5000;
constexpr int TocAnchorDigits = 10;

// An English heading is used for the Win1252 and Win1250 defaults. Otherwise the Russian word is
// encoded to match the text: UTF-8 bytes, or the system code page.
QString contentsHeading(bool isUtf8)
{
    if (DefaultTextEncoding == QLatin1String("Win1252") || DefaultTextEncoding == QLatin1String("Win1250"))
        return QStringLiteral("Table of Content");
    const QString word = QStringLiteral("СОДЕРЖАНИЕ");
    return isUtf8 ? Utf8ByteText(word) : EncodeToByteText(word, SystemCodePage);
}

// Every name and link target of the text, in the form the name maker searches,
// so that finding a free name does not read the whole book each time.
QString namesAndLinksOf(const QString &text)
{
    // Each match keeps its leading space and runs to the next space or '>', e.g. " name=toc5".
    static const QRegularExpression token(QStringLiteral(" (?:name=|href=\")[^ >]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString names;
    for (auto it = token.globalMatch(text); it.hasNext();)
        names += it.next().captured(0);
    return names;
}

void placeBlock(QString &text, const QString &block, const QString &placeHolder)
{
    // The placeholder is used only when the TXT importer reports that it wrote the marker.
    if (!placeHolder.isEmpty() && TxtContentsMarkerWritten) {
        const qsizetype at = text.indexOf(placeHolder);
        if (at >= 0) {
            ApplyTextEdits(text, {{at, placeHolder.size(), block}});
            return;
        }
    }
    const qsizetype title = text.indexOf(QLatin1String("<H2 id=BookTitle"));
    const qsizetype author = text.indexOf(QLatin1String("<H2 id=BookAuthor"));
    if (title >= 0 || author >= 0) {
        // qMax picks the later of the two headings, and a missing one (-1) never wins. If no
        // "</H2>" follows, nothing is inserted.
        const qsizetype end = text.indexOf(QLatin1String("</H2>"), qMax(title, author));
        if (end >= 0)
            ApplyTextEdits(text, {{end + 5, 0, block}});
        return;
    }
    const qsizetype body = text.indexOf(QLatin1String("<BODY"));
    const qsizetype close = body >= 0 ? text.indexOf(QLatin1Char('>'), body) : -1;
    // Goes right after the BODY tag's '>', or at the very start when there is no BODY.
    ApplyTextEdits(text, {{close >= 0 ? close + 1 : 0, 0, block}});
}

} // namespace

QString MakeContentsFromTitles(QString &text, int minDistance, int &anchorCounter, const QString &placeHolder,
                               bool isUtf8, bool noProgress, bool showStart)
{
    const QString open = QStringLiteral("<SPAN id=title>");
    QString block;
    if (!text.isEmpty() && text.contains(QLatin1String("<SPAN id=title"))) {
        if (showStart)
            ShowStatusMessage(QStringLiteral("...making TOC..."), false, true);
        QString entries;
        QString names = namesAndLinksOf(text);
        QList<TextEdit> anchors; // in text order
        qsizetype lastEntry = -1;
        qsizetype from = 0;
        for (int n = 0; n < MostTitleSearches; ++n) {
            const qsizetype start = text.indexOf(open, from);
            if (start < 0)
                break;
            const qsizetype end = text.indexOf(QLatin1String("</SPAN>"), start);
            if (end < 0)
                break;
            // The percentage is the position in the text, e.g. start 500 of 2000 gives 25%.
            if (!noProgress)
                ShowStatusMessage(QStringLiteral("...looking for titles %1%...").arg(start * 100 / text.size()));
            const QString span = text.mid(start, end + 7 - start);
            const QString title = TrimAsciiBlanks(isUtf8 ? HtmlFragmentToText1(span, true) : HtmlFragmentToText(span, true));
            // Moving just past this open tag lets the next search find the next span; skipped
            // titles advance the same way.
            from = start + 10;
            if (isUtf8 ? IsEmptyTextUtf8(title, true, true) : IsEmptyText(title, true, true))
                continue;
            // The first non-empty title produces no entry; it only becomes the mark that later
            // distances are measured from.
            if (lastEntry < 0) {
                lastEntry = start;
                continue;
            }
            // E.g. with minDistance 1000 and the last entry at 5000, a title at 5800 is skipped
            // and one at 6100 is kept.
            if (start <= lastEntry + minDistance)
                continue;
            const QString name = MakeUniqueAnchorName(names, anchorCounter, true, TocIdPrefix, TocAnchorDigits);
            if (name.isEmpty())
                continue;
            // Adding the new name keeps the next MakeUniqueAnchorName call from choosing it again.
            names += " name=" + name;
            // Each title is anchored where it was found, so equal titles get anchors of their own.
            anchors.append({start + open.size(), 0, "<A name=" + name + "></A>"});
            entries += "<DIV align=justify><A href=\"#" + name + "\">" + title + "</A></DIV>" + CrLf;
            lastEntry = start;
        }
        // Edits are applied only after the scan, so every offset collected above still refers to
        // the unchanged text.
        ApplyTextEdits(text, anchors);
        if (!entries.isEmpty()) {
            block = "<SPAN id=BCONTENTS>" + CrLf + EmptyParagraphHtml + "<DIV align=center><B><FONT color=#0000ff>"
                + contentsHeading(isUtf8) + "</FONT></B></DIV>" + EmptyParagraphHtml + CrLf + entries
                + EmptyParagraphHtml + CrLf + "</SPAN>";
            placeBlock(text, block, placeHolder);
        }
    }
    // Removes the placeholder if it is still there, whether or not a block was made.
    if (!placeHolder.isEmpty()) {
        const qsizetype at = text.indexOf(placeHolder);
        if (at >= 0)
            text.remove(at, placeHolder.size());
    }
    EndStatusMessage(QString(), true, true);
    return block;
}
