// The first stages of the HTML-to-book converter: the document's own formats
// are read from its head, then the HTML is reduced to paragraphs, headings,
// tables, escaped links and pictures, and marks for bold, italic and breaks.
#pragma once

#include <QString>

// The text of the LIT book's style sheets, gathered by the LIT standardiser;
// the next conversion takes its centred classes as title classes and empties it.
inline QString ImportStyleText;

// Reads title marks, bold and italic span classes and the recorded author and
// title into CurrentHtmlBook(); the text is not changed.
void RecoverOriginalFormats(const QString &text);
void CleanHtmlBeforeConversion(QString &text);
// Every table replaced by its content (limits against runaway nesting).
void UnwrapImportedTables(QString &text, bool matchCase, int maxTables, int maxNesting);
