#pragma once

// Note blocks: the notes a book's note links point to, gathered in one
// structure span that the book exports turn into their notes body.

struct EditingContext;
class QString;

// The selected notes (whole elements, from the first note to the last) lose
// their own structure and colour and become one note block.
void MarkNoteBlock(const EditingContext &context);
// The note block at the selection becomes plain paragraphs again, its centred
// paragraphs titles.
void RemoveNotesFormat(const EditingContext &context);
// Every note block of the book, as RemoveNotesFormat.
void RemoveAllNoteBlocks(const EditingContext &context);

// A note block's outer HTML as the paragraphs and titles it unmarks to.
void UnformatNoteBlock(QString &html);
