#pragma once

// Moves one whole book element (a paragraph, a title, an epigraph, a picture
// line...) one place up or down, past the neighbouring book element, and
// leaves it selected so that the command can be repeated at once.

struct EditingContext;

// Without a selection a beep; a selection that is not exactly one whole
// element is refused with a message; without a neighbour a beep. Nothing
// changes in those cases. The move is one undo step.
void MoveElementUp(const EditingContext &context);
void MoveElementDown(const EditingContext &context);
