// The element builders of the HTML-to-book converter: what one heading,
// paragraph, line, loose text or table of the cleaned document becomes in the
// working book. Texts are UTF-8 byte text carrying the converter's marks.
#pragma once

#include <QString>

// Where the converter stands while it scans: titles made so far and the
// position of the last title (for the "soon after a title" rule).
struct ScanPosition
{
    int titleCount = 0;
    qsizetype lastTitlePos = 0;
};

// "tit", "sub" or "" for an ordinary paragraph.
QString ClassifyHeadingCandidate(const QString &text, qsizetype lastTitlePos, qsizetype curPos);
// `kind` "title" or "par"; the element rewritten in place into book markup.
void BuildParagraphOrTitle(QString &text, const QString &kind, ScanPosition &scan, qsizetype curPos,
                           bool deferParagraph);
bool IsParenthesizedLine(const QString &text);
bool IsBlankWithoutPicture(const QString &text);
// Every escaped picture of `text` taken out into centred blocks, in order of appearance.
void SplitOffPictures(QString &text, QString &pictures);
void CloseEscapedLinks(QString &text);

// Links rebuilt as escaped local links (web links dropped when asked) and
// pictures copied into the book as escaped picture tags.
void EscapeLinksAndPictures(QString &text);

// An element holding line-break marks cut into lines, each balanced for bold
// and italic and built on its own, appended to `output`; false (nothing done)
// without a line-break mark.
bool SplitMultiLineElement(const QString &text, qsizetype elementPos, ScanPosition &scan, QString &output,
                           const QString &kind, bool deferParagraph);
// Opens and closes bold and italic per line, as the splitter does; the lines
// are given back with the runs balanced.
QStringList BalanceBoldItalicLines(const QString &text);

void WriteLooseText(const QString &text, QString &output);
void NormalizeImportedTable(QString &text);
