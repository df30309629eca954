#pragma once

#include <QList>
#include <QString>

class HtmlDocument;

// One line of a help page's contents list: the heading's title and how far down the page its anchor sits.
struct HelpContentsEntry
{
    QString title;
    int top = 0; // the anchor's offsetTop, pixels
};

// The headings of a help page: every anchor with a name, in document order. The title is the anchor's id,
// cut before the first "|" when the bar comes after the first character.
QList<HelpContentsEntry> CollectHelpContents(HtmlDocument &page);

// The contents page: one line of HTML, a crimson bold line per main entry and a blue one per sub-entry (a
// title whose first character is `spaceChar`, which shows as a blank, as it does inside a title). Lines are
// DIVs numbered from 1. Titles are escaped, and every character beyond ASCII is written as a character
// reference, so the page is plain ASCII whatever its titles hold.
QByteArray ContentsPage(const QList<HelpContentsEntry> &entries, QChar spaceChar);

// The entry number in the HTML of a contents line, 0 when it names none (at most five digits).
int ContentsEntryNumber(const QString &selectedHtml);
