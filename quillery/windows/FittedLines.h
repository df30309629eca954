// The message box's text as it is shown on a screen too small for it.
#pragma once

#include <QSize>
#include <QString>

class QFont;

// The message as it is shown in `room` (pixels): a line wider than the room
// breaks at its last word boundary that fits (a blank, a hyphen), and a word
// wider than the room where the room ends; a message taller than the room
// shows the lines that fit and "…" on a last line of its own, so that the
// window and its buttons stay on the screen. Only the lines shown are laid
// out, in time linear in their length: a message of any number of lines costs
// at most a screenful of them. A message that fits, or an empty room (no
// screen), is returned as it is.
QString FittedLines(const QString &message, const QFont &font, QSize room);
