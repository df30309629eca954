#pragma once

// Cut, copy and paste of a document's selection through the system
// clipboard, in the browser's own formats: text/html (a small page holding
// the selection's htmlText between StartFragment and EndFragment markers)
// and text/plain (the selection's text).

#include <QString>

class HtmlDocument;
class QMimeData;

namespace WebClipboard {

// The selection in those formats, for a host that adds a format of its own
// before setting the clipboard once. Null when nothing is selected.
QMimeData *selectionMimeData(HtmlDocument &document);

bool copy(HtmlDocument &document);
// Copies, then deletes the selection (or the selected object) as one undo unit.
bool cut(HtmlDocument &document);
// Inserts `data` (the clipboard when null) at the selection as one undo
// unit: the HTML fragment when there is one, else the plain text with line
// breaks as BR. False when the data holds neither (a picture only).
bool paste(HtmlDocument &document, const QMimeData *data = nullptr);

// The HTML to insert for clipboard HTML: the part between the fragment
// markers, else the body's content, else the text as given.
QString fragmentOf(const QString &clipboardHtml);

// The text that an HTML fragment shows on a page.
QString textOf(const QString &fragment);
// The plain text of `data` (the clipboard when null). Where that is empty and
// HTML is there (some programs copy a page as HTML alone), the text the HTML
// shows, as a page copied with both would give it.
QString text(const QMimeData *data = nullptr);

} // namespace WebClipboard
