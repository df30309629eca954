// The start of a converted book: the page head and the book's heading block.
#pragma once

#include "quillery/import/TxtWorkFiles.h"

// Unless `asBookPart`: the page head with the import's font and colours (and
// "<DIV></DIV>" with `leadingEmptyDiv`); then the book-author, book-title and
// subtitle headings that are known.
void WriteTxtBookHeader(TxtOutputFile &out, bool asBookPart, bool leadingEmptyDiv);
