// Moving what a drag took to where it was dropped: whole elements move as
// elements, before the element at the drop point, and stay selected; a plain
// text inside one element moves as text. The moved HTML is what the drag start
// took (kept in the process), and only while the selection is still that.
#pragma once

struct EditingContext;

// `dropX`, `dropY`: the release point in client pixels of the book view. Any
// selection but whole elements or a plain text is refused with a message that
// tells how to select complete elements.
void MoveCompleteElements(const EditingContext &context, int dropX, int dropY);
