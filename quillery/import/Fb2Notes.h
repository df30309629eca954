// The notes bodies of a DuredirBook book: the first one converted where it
// stands, further ones taken out and appended, each as the book's note block.
#pragma once

#include <QString>

// Marks the first notes body with "<Fb2NotesSt>" and "<Fb2NotesEnd>".
void MarkFb2NotesBody(QString &text);
// The converted, marked first notes body becomes a note block in place.
void Fb2NotesMarksToNoteBlock(QString &text);
// Takes every remaining notes body out of the text and returns them converted
// as one note block, or "" when there was none.
QString Fb2NotesBodyToNoteBlock(QString &text);
