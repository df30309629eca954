#pragma once

// Letter case of the text of a piece of book HTML. Only the text between the
// tags changes: tag names, ids, anchor names, picture paths, alignments and
// character entities ("&nbsp;", "&amp;") keep their case, so that the book's
// structure, its links and its pictures survive the command.

class QString;

enum class TextCase { Upper, Lower, Proper };

// Proper case gives every word (a run of letters and marks, apostrophes inside
// included) a capital first letter and small letters after it.
void ChangeTextCase(QString &html, TextCase to);
