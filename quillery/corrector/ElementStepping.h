#pragma once

// Stepping the selection element by element through the book.

class QString;
struct EditingContext;

// Selects the next ("down") or previous (any other direction) book element from
// CurrentElementIndex (from the element at the view's top-left corner when the
// view was scrolled since the last step), passing over inline elements and
// centred lines, so a title is selected as its span. At an end of the book: a beep.
void SelectElementUpDown(const EditingContext &context, const QString &direction);

// Takes the last book element the selection reaches into out of it: the
// selection then ends where that element starts. A caret only: a beep.
void UnselectLastElement(const EditingContext &context);
