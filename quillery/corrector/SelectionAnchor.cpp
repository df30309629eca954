/*
 * Resets the stored range, its validity flag and the Shift+click flag together.
 */
#include "quillery/corrector/SelectionAnchor.h"

#include "platform/web/TextRange.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/editor/ElementClick.h"

void ClearSelectionAnchor()
{
    StoredRangeValid = false;
    StoredRange = TextRange();
    ShiftClickActive = false;
}
