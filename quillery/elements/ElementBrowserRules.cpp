/*
 * Holds the element browser's fixed tables and its text tests. The kind and action lists are built
 * once in function-local statics and returned by reference. The other functions work on texts
 * alone: cleaning a paragraph's text, shortening entry texts, testing first and last characters,
 * and reading a picture's source.
 */
#include "quillery/elements/ElementBrowserRules.h"

#include "quillery/core/FileOperations.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/TextFunctions.h"

#include <QString>
#include <QStringList>

namespace {
// Texts shorter than AbbreviateFrom are kept whole, and longer ones keep AbbreviatedPiece
// characters from each end.
constexpr int AbbreviateFrom = 30;
constexpr int AbbreviatedPiece = 15;
constexpr int ShortEntryLength = 40;
} // namespace

const QStringList &ElementBrowserKinds()
{
    static const QStringList kinds{
        "titles", "subtitles", "broken sentences", "bad sentence ends", "bad ends (user)", "short paragraphs",
        "empty paragraphs", "book author", "book title", "epigraphs", "verses", "text author", "cites", "dialogs",
        "bold (B)", "bold (STRONG)", "italic (I)", "italic (EM)", "underline", "page breaks", "superscripts",
        "subscripts", "tables", "note block", "marks", "pictures", "pictures (show size)", "pictures: not found",
        "pictures: web"};
    return kinds;
}

const QStringList &ElementBrowserActions()
{
    static const QStringList actions{"title",  "subtitle", "paragraph", "paragraph (keep styles)",
                                     "delete", "unmark",   "user text/tag"};
    return actions;
}

bool IsPictureKind(const QString &kind)
{
    return kind.startsWith(QLatin1String("pictures"));
}

QString BrowserParagraphText(const QString &innerText)
{
    QString text = innerText;
    // When no-break spaces are written as the literal entity, or the mark is empty, the text is
    // only trimmed.
    if (NbspEntity != QLatin1String("&nbsp;") && !NbspMark.isEmpty())
        text.replace(NbspMark, QStringLiteral(" "));
    return TrimBlanks(text);
}

bool StartsWithDialogueChar(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == u'-' || c == u'"' || c == QChar(0x2013) || c == QChar(0x2014) || c == QChar(0x201C);
}

QString AbbreviatedText(const QString &text)
{
    if (text.size() < AbbreviateFrom)
        return text;
    QString flat = text;
    // Line breaks are removed first, so the joined entry stays on one list line.
    flat.remove(u'\r');
    flat.remove(u'\n');
    return ShortenAtWord(flat, AbbreviatedPiece, true, false) + QStringLiteral(" /.../ ")
        + ShortenTextFromEnd(flat, AbbreviatedPiece, true, false);
}

QString ShortEntryText(const QString &innerText)
{
    return ShortenText(innerText, ShortEntryLength, true, true);
}

bool EndsWithOneOf(const QString &text, const QString &ends)
{
    return !text.isEmpty() && ends.contains(text.back());
}

bool ContinuesBrokenSentence(const QString &nextParagraphText)
{
    if (nextParagraphText.isEmpty())
        return false;
    const QChar c = nextParagraphText.front();
    // c == c.toLower() holds for lower-case letters and for characters without case, so a next
    // text starting with a capital never continues the sentence.
    return !ChapterNumberChars.contains(c) && !SentenceStartChars.contains(c) && c == c.toLower();
}

QString PictureFileName(const QString &srcAsWritten)
{
    const QString path = TrimBlanks(StripFileUrlPrefix(srcAsWritten));
    return path.isEmpty() ? QString() : FileOperation(FoFileName, path);
}

bool IsWebPictureSource(const QString &srcAsWritten)
{
    // Only the first prefix found decides. If it occurs anywhere but at the start, the source is
    // not web, even if a later prefix stands at the start.
    for (const QString &prefix : UrlPrefixes)
        if (srcAsWritten.contains(prefix))
            return srcAsWritten.startsWith(prefix);
    return false;
}

bool HoldsWebPrefix(const QString &src)
{
    for (const QString &prefix : UrlPrefixes)
        if (src.contains(prefix))
            return true;
    return false;
}
