// A table of contents built from the title spans of a converted book.
#pragma once

#include <QString>

// Gives every title span that lies more than `minDistance` characters after
// the last one listed (the first title only starts the count) an anchor named
// by MakeUniqueAnchorName with TocIdPrefix, and puts the contents block at
// `placeHolder` (when a text engine wrote it), after the book headings, after
// "<BODY>" or at the front. The place holder's first occurrence is removed in
// every case. Returns the block, or "" when no title got an entry.
QString MakeContentsFromTitles(QString &text, int minDistance, int &anchorCounter, const QString &placeHolder,
                               bool isUtf8, bool noProgress, bool showStart);
