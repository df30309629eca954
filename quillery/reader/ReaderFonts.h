#pragma once

// The book's base font in the live document: the first BASEFONT element when
// the book has one, else the body's inline style; read back into the globals
// of the mode on view (the editor's View... or the reader's Reader... values
// and entry 0 of their recent lists). The writes are the view's look, not
// edits of the book: they leave no undo step and do not mark it changed.

#include <QString>

class HtmlDocument;

void SetReaderFontFace(HtmlDocument &document, const QString &face);
// `sizeWord` is a CSS size word ("xx-small" .. "xx-large"); a BASEFONT gets its number 1..7.
void SetReaderFontSize(HtmlDocument &document, const QString &sizeWord);
// Face and size only when the book names them; weight and colours always.
void ReadReaderFontsFromDocument(HtmlDocument &document, bool readerMode);
