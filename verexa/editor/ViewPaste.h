// Pasting the clipboard's text into the source view as view markup: as whole
// lines before or after the caret's line, splitting it, or (plain text)
// straight at the selection.
#pragma once

namespace verexa {

// "&nbsp;" becomes the no-break space (or its placeholder); text without
// lines becomes one line with the caret line's indentation; the caret line is
// split around the pasted lines when the caret stands inside it.
void PasteHtmlIntoView();
// Blanks collapse and "&nbsp;" becomes a blank; text without lines goes in at
// the selection, and inside a line the pasted text joins that line.
void PasteTextIntoView();

} // namespace verexa
