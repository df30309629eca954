// Pasting into the book as book markup: the clipboard becomes book HTML first
// (the program's own format as it is, anything else through the paste buffer
// and the clipboard-HTML formatting), its pictures are copied into the book's
// work folder and its anchors renamed, and it is placed by the book element at
// the selection: inline content into the element, blocks before, after or
// between the halves of it, and over a clicked element in its place.
#pragma once

#include <QString>

struct EditingContext;

// With both input settings off nothing happens (the view's own paste is the
// paste). `dragged` says the last click was a drag (pressed and released at
// different points): a selection made so is never the clicked element. The
// paste is one undo step; pictures it left out are named in a message after it,
// and a clipboard that holds nothing to paste is told in one.
void PasteClipboardFormatted(const EditingContext &context, bool asText, bool dragged);

// Each "<IMG " whose src names a local file (its query and fragment aside)
// that holds a picture of a type the book takes gets a copy of it in the work
// folder under a new "pRnd_" name (a gif becomes a bmp) and names that copy,
// keeping the attributes a pasted picture keeps. A local file of any other
// content (a WebP, SVG or TIFF picture, a text) loses its tag, and its name is
// returned; a missing or web picture keeps its tag.
QStringList PreparePastedImages(QString &html);

// The highest N among the book's pictures named "LwIm...__N"; 0 when none.
int GetLastLwImageNumber(const EditingContext &context);
