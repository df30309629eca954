// The opening and closing markup of a new element of the same kind as a given
// one: the second half of an element cut by Enter, a pasted fragment taking
// the kind of the element it lands in, an empty line beside an element.
#pragma once

#include <QString>

// Looks for fixed texts in `elementHtml` (as a rule an outerHTML), case-
// sensitively, and takes the first kind that matches; anything else, the empty
// text included, is an indented justified paragraph. The colours are the
// element colours of the settings.
void GetElementWrapperTags(const QString &elementHtml, QString &openTag, QString &closeTag);
