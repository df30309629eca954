#pragma once

// The temporary bookmark that keeps the reader's place across a re-flow of
// the book (new fonts, zoom, margins, window size, a mode switch): an empty
// anchor at the first visible character, found again by its id after the
// layout settles and then removed. It is a mark of the program, not an edit
// of the book: placing and removing it leaves no undo step and does not mark
// the book changed, and the undo history is kept in step with it, so that
// undoing and redoing edits made before or while it stood gives back exactly
// the book they changed; an undo or redo takes a standing mark away first.
// Needs only the document and its layout, so every program with a book view
// can use it.

#include <QString>

class HtmlDocument;

inline const QString TemporalBookmarkId = QStringLiteral("()*^^^%^*");

struct BookmarkProbe
{
    int x = 0; // client point whose character gets the anchor
    int y = 0;
    // Whole-line paging: a line cut by y is skipped, its next line gets the anchor.
    bool wholeLines = false;
};

// False (and nothing placed) when the view shows the top of the book.
bool SetTemporalBookmark(HtmlDocument &document, const BookmarkProbe &probe);
// Removes every anchor with the bookmark's id, joining text the anchor had split.
void RemoveTemporalBookmark(HtmlDocument &document);
