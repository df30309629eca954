// Verse runs and the markup-line readers of the plain-text engines.
#pragma once

#include "quillery/import/TxtWorkFiles.h"

// A verse written as a run of at least four short lines without blank lines
// between its stanzas, starting at `line` (already read). Writes the run as a
// verse, or as plain paragraphs when a line is longer than MaxVerseLength, and
// returns true; otherwise leaves the input where it was. False at once unless
// FindVerses is 1.
bool TryVerseBlock(TxtInputFile &in, TxtOutputFile &out, const QString &line);

// The next plain line into TxtCurrentParagraph; lines holding "<" (finished
// markup) are copied to `out` on the way. False at the end mark (or the end of
// the input). `lineCount` grows by one for every line read but the end mark.
bool ReadPlainTextLine(TxtInputFile &in, TxtOutputFile &out, qint64 &lineCount);
// The same into TxtNextLine; before it copies a markup line it writes a
// non-empty `pending` paragraph, empties it and sets `flushed`.
bool ReadNextPlainTextLine(TxtInputFile &in, TxtOutputFile &out, qint64 &lineCount, QString &pending, bool &flushed);
