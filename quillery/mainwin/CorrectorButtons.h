#pragma once

// The floating tool window's buttons that show the corrector's state: the
// scroll type, the mouse selection mode and the contents button. Each does
// nothing while the tool window is off.

// The scroll-type button from ScrollMode, the mouse-selection button from AdvancedMouseSelection.
void UpdateMouseSelectionButton();
// The scroll-type button alone, pressed for the browser's own scrolling; it follows every toggle
// and mode switch, whenever the tool window is loaded.
void UpdateScrollTypeButton();
// "delete contents" while the book has a table of contents, else "insert contents".
void RefreshContentsButton(bool contentsExist);
// After a book load: the element name emptied, stepping from the start, the buttons set again.
void RefreshSelectionButtons(bool contentsExist);
