#pragma once

#include <Qt>

class QWidget;

// A window owned by another stays above it. On X11 the window manager keeps
// only dialog and tool windows above the window they belong to: a plain window
// with a parent falls behind it at the first click into it. So a plain window
// is a dialog of its owner while it has one, and a plain window again without.

// The flags of a top-level window with the given title-bar hints: a dialog of
// `owner` when there is one, else a plain window. Without hints the window
// keeps a plain window's title bar either way, minimise and maximise included.
Qt::WindowFlags OwnedWindowFlags(const QWidget *owner, Qt::WindowFlags hints = {});

// Makes `window` a top-level window owned by `owner`, or a free one for a null
// owner. Tool windows and dialog windows keep their type; a plain window
// changes as above. A window already so is left alone (not hidden).
void SetWindowOwner(QWidget *window, QWidget *owner);
