// Moving the selected lines of the source view one NodeShift step left or
// right by rewriting the MARGIN-LEFT of their opening DIV tags.
#pragma once

#include <QString>

namespace verexa {

void ShiftNodeLeft();
void ShiftNodeRight();

// The opening DIV tag moved by `step` pixels (negative: left); "" when it
// cannot move: no margin to reduce, a margin smaller than the step, a margin
// not written as a number followed by "px" and a double quote, or one that
// would leave the 16-bit range.
QString ShiftedLineTag(const QString &tag, int step);

} // namespace verexa
