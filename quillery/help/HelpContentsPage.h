#pragma once

#include <QList>
#include <QString>

class HtmlDocument;

// One entry of a help page's table of contents.
struct HelpContentsEntry
{
    QString text;
    int top = 0; // the anchor's offsetTop, pixels
    int anchorIndex = 0; // the anchor's place in the document's anchors, from 0
};

// The entries of a help page: every anchor with a name, in document order. The text is the anchor's own
// text, or, when that is blank, its id cut before a "|" that is not its first character.
QList<HelpContentsEntry> BuildHelpContents(HtmlDocument &page);

// The contents page: a bold line per entry and a plain one per sub-entry (a text that starts with "_" or a
// blank); every "_" shows as a blank. Each line is a DIV whose id is the entry's number from 1.
QString HelpContentsPage(const QList<HelpContentsEntry> &entries);

// The entry number that the HTML of a chosen contents line names, 0 when none.
int HelpContentsEntryNumber(const QString &lineHtml);
