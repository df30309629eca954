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

// The entries of a help page: every anchor with a name, in document order. The text is the anchor's id,
// cut before a "|" that is not its first character.
QList<HelpContentsEntry> CollectHelpContents(HtmlDocument &page);

// The entry number that the HTML of a chosen contents line names (a DIV's id of at most five digits),
// 0 when none.
int HelpContentsEntryNumber(const QString &lineHtml);
