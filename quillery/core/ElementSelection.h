// The element selection by click and the element the caret is in.
#pragma once

#include <QString>

inline int CurrentElementIndex = 0;
// The element selection that ShowElementTypeAtCaret extends with Shift+click.
inline bool ElemSelActive = false;
inline bool ElemSelShift = false;
inline bool ElemSelPending = false;
inline bool ElemSelDone = false;
// The mouse selection type: true leaves drag selection to the view. Not part of the settings record.
inline bool AdvancedMouseSelection = true;
inline bool StoredRangeValid = false;
// What the element selection by click leaves for the next click and for the
// element commands (the stored range itself is the editor's).
inline bool ShiftClickActive = false;
inline bool SpecialElementHit = false;
inline int SpecialElementIndex = -1;
inline QString SpecialElementId;
inline int CurrentElementScrollTop = 0;
inline bool ElementSelectedByClick = false;
inline bool ElementClickDone = false;
