#pragma once

class QString;
class QWidget;

// Windows placed by fixed coordinates were drawn for other fonts: a caption
// that fitted there can be cut here. These routines measure what a control's
// text needs in the font in use and make the room for it.

// The width a control needs to show its whole text in its font: a label,
// check box, option button, push or tool button with text, group box title,
// combo box (its longest item) or list (its widest item). 0 for a control with
// no such text, one laid out by a QLayout, or one whose tool tip shows the
// whole text (a long text in a fixed column).
int WidthForText(const QWidget *control);

// The caption a label, button or group box shows; "" for other controls.
QString ShownText(const QWidget *control);

// The width a control's text is shown in: its own width, less what its
// window's or its parents' edges cut off and what a sibling control drawn
// over the text hides (0 when one hides the text's start).
int RoomForText(const QWidget *control);

// Gives every control of a window the width its text needs (and every header
// section of its lists): a field beside a caption gives up its left part while
// it stays usable, otherwise the controls right of it on its row move right,
// and the frames around them and the window grow with them. The window is
// never narrower than its title (title bar buttons included). Call it once the
// window's controls are placed, after every placing. Returns how many pixels
// wider the window became (0 when every text fitted).
//
// A window that places its controls anew on every resize, stretching them by
// its width beyond its design, passes what the fits before returned in
// `widenedBefore` and leaves that much out of its own stretching: the fit then
// gives the same result at every size.
int FitControlsToText(QWidget *window, int widenedBefore = 0);
