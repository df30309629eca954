#pragma once

// Forgets the element selection a Shift+click would extend from.
void ClearSelectionAnchor();
