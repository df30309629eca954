// The title pre-pass: copies the prepared work file into the second work file
// line by line, writing the book's head lines, titles, subtitles, epigraphs
// and verses as finished markup and reducing runs of empty lines to "<BR>".
#pragma once

#include "TxtEngineState.h"

// Reads state.workFile0, writes state.workFile1, then puts the result back
// into state.workFile0 with a new end mark.
TxtPassResult RunTxtTitlePass(TxtEngineState &state);
