// The editing state that the main window's mouse handlers record and the
// commands read: the whole-line selection, the points noted after a press,
// and what the context menu found under the caret.
#pragma once

#include "platform/web/TextRange.h"

#include <QString>

namespace verexa {

// The whole-line selection the program made last, and whether it still stands
// (a plain left click in the view clears the flag).
inline TextRange KeptSelectionRange;
inline bool WholeLineSelection = false;
inline bool DoubleClickSeen = false;
// The selection at the last double click, trimmed by a third click.
inline TextRange DoubleClickRange;
// Recorded shortly after a left press in the view: the selection then, the
// caret's point and the view's scroll position.
inline TextRange MouseDownRange;
inline int CaretOffsetLeft = 0;
inline int CaretOffsetTop = 0;
inline int ViewScrollLeft = 0;
inline int ViewScrollTop = 0;

// The tag around the caret when the context menu was prepared.
inline QString ContextTagText;
inline QString ContextHref;
inline QString ContextElementId;
inline QString ContextTagName;

} // namespace verexa
