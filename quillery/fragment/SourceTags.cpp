/*
 * Reads one tag's name and kind with plain substring tests, and splits it into coloured pieces by
 * scanning for blanks: the first word is the tag name and each later word an attribute. Double
 * quotes are then cut out of every piece. Pieces of no length are never stored.
 */
#include "quillery/fragment/SourceTags.h"

#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/SettingsGlobals.h"

#include <QString>

namespace {

void Add(QVector<SourcePiece> &pieces, int start, int length, SourceClass kind)
{
    if (length > 0)
        pieces.append({start, length, kind});
}

// A word after the tag name: a bare word, or a name and a value around its separator.
void AddAttribute(QVector<SourcePiece> &pieces, const QString &tag, int start, int end)
{
    const QStringView word = QStringView(tag).mid(start, end - start);
    const int equals = word.indexOf(QLatin1Char('='));
    const int colon = word.indexOf(QLatin1Char(':'));
    if (equals < 0 && colon < 0) {
        Add(pieces, start, end - start, SourceClass::AttributeName);
        return;
    }
    // "xml:lang=en" splits at "=", style="color:red" at ":".
    const int separator = equals >= 0 && (colon < 0 || colon < equals) ? equals : colon;
    Add(pieces, start, separator, SourceClass::AttributeName);
    Add(pieces, start + separator, 1, SourceClass::Plain);
    Add(pieces, start + separator + 1, end - start - separator - 1, SourceClass::AttributeValue);
}

// Double quotes stand apart from the piece they lie in.
QVector<SourcePiece> SplitQuotes(const QString &tag, const QVector<SourcePiece> &pieces)
{
    QVector<SourcePiece> split;
    for (const SourcePiece &piece : pieces) {
        int from = piece.start;
        const int end = piece.start + piece.length;
        // Each quote becomes a piece of its own; the stretches between keep the piece's kind.
        for (int i = piece.start; i < end; ++i) {
            if (tag.at(i) != QLatin1Char('"'))
                continue;
            Add(split, from, i - from, piece.kind);
            Add(split, i, 1, SourceClass::Quote);
            from = i + 1;
        }
        Add(split, from, end - from, piece.kind);
    }
    return split;
}

} // namespace

TagNameAndKind GetTagNameAndKind(const QString &tag)
{
    TagNameAndKind result;
    // A "</" anywhere makes a closing tag; failing that, a "/>" anywhere makes a self-closed one.
    result.kind = tag.contains(QLatin1String("</"))   ? TagClosing
                  : tag.contains(QLatin1String("/>")) ? TagSelfClosed
                                                      : TagOpening;
    QString name = tag;
    name.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    // For "<br />" the brackets go, then the slash ("br "), and the trimmed name is "BR".
    const int slash = name.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        name.remove(slash, 1);
    name = name.trimmed();
    const int blank = name.indexOf(QLatin1Char(' '));
    // The name ends at the first space, so "<P class=x>" is named "P".
    if (blank >= 0)
        name = name.left(blank).trimmed();
    result.name = name.toUpper();
    // Names in EmptyTags, opening or closing, become TagEmpty unless self-closed.
    if (result.kind != TagSelfClosed && EmptyTags.contains(result.name))
        result.kind = TagEmpty;
    return result;
}

QVector<SourcePiece> ColourTagMarkup(const QString &tag)
{
    QVector<SourcePiece> pieces;
    const int open = tag.startsWith(QLatin1Char('<')) ? 1 : 0;
    // A tag of "<" alone counts its bracket once, as the opening one.
    const int close = tag.size() > open && tag.endsWith(QLatin1Char('>')) ? 1 : 0;
    Add(pieces, 0, open, SourceClass::TagBracket);
    const int innerEnd = tag.size() - close;
    int wordStart = open;
    bool first = true;
    // The loop runs one past the last inner character, so the last word ends there as at a blank;
    // two blanks in a row give an empty word, which Add drops. For "<a href=x>" the pieces are
    // bracket, name "a", blank, "href", "=", value "x", bracket.
    for (int i = open; i <= innerEnd; ++i) {
        if (i < innerEnd && tag.at(i) != QLatin1Char(' '))
            continue;
        if (first)
            Add(pieces, wordStart, i - wordStart, SourceClass::TagName);
        else
            AddAttribute(pieces, tag, wordStart, i);
        first = false;
        if (i < innerEnd)
            Add(pieces, i, 1, SourceClass::Plain);
        wordStart = i + 1;
    }
    Add(pieces, innerEnd, close, SourceClass::TagBracket);
    return SplitQuotes(tag, pieces);
}
