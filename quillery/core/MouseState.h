// The main window's click state that outlives one mouse event.
#pragma once

inline bool TripleClickPending = false; // a click now completes a triple click
