// The notes body of a made DuredirBook file: every note block of the book is
// cut out of the body and its notes become sections of "<body name="notes">".
#pragma once

#include <QString>

struct Fb2Run;

// Note blocks with named anchors leave `text` (UTF-8 byte text) and go into
// run.notesBody as note sections; a block without notes is unwrapped in place.
// With `numberUntitledNotes` a note without a centred first line gets its
// number as title. At most 1000 blocks and 5000 notes.
void Fb2MakeNotesBody(QString &text, bool numberUntitledNotes, Fb2Run &run);

// Before the export window opens for a book for a library whose saved working
// file has notes' anchors (named, other than chapter bookmarks) but no note block: warns, and returns true when the
// user chose not to go on.
bool WarnUnformattedNotes(bool bookForLibrary, const QString &workingFile);
