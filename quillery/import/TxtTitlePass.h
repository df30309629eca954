// The title pre-pass: copies the prepared work text line by line into a new
// one, writing the book's head lines, titles, subtitles, epigraphs and verses as
// finished markup and reducing runs of empty lines to "<BR>".
#pragma once

#include "quillery/import/TxtEngineState.h"

// Reads the prepared text (state.workText) and puts the result with a new end
// mark back into it.
TxtPassResult RunTxtTitlePass(TxtEngineState &state);
