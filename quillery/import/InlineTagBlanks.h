// Blanks at the edges of inline elements, which removing the tags later would
// glue to the next word.
#pragma once

#include <QString>

// A blank just inside an inline tag (B, I, SUP, SUB, U, A, FONT, any case)
// goes outside it.
void MoveBlanksOutsideInlineTags(QString &text);
