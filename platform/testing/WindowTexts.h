#pragma once

#include <QStringList>

#include <functional>

class QWidget;

// Every text of a window and its controls that is not shown whole: a caption
// or button text wider than the room its control gives it (its own width, less
// what its parents' edges and the controls over it hide), a combo box or list
// item wider than its box, a text line below the window's or a parent's lower
// edge, a header section narrower than its title (one of width 0 is a closed
// column, not a cut), a wrapped label lower than its lines, a title wider than
// the window's title bar. One line each: "what: text
// needs N px, has M px". Empty when everything fits.
QStringList TextsCutIn(const QWidget *window);

// What a user finds wrong with a window: its cut texts, and a frame that leaves
// the screen (a window larger than the small test screen may start at its corner).
QStringList WindowFaults(QWidget *window);

// Runs `open` and gives the faults of every window it brought up, each line
// "window: fault": a modal window is shown, checked and rejected through the
// modal seam, any other is checked and closed. "no window came up" when none did.
QStringList FaultsOfWindowsOpenedBy(const std::function<void()> &open,
                                    const std::function<QStringList(QWidget *)> &faults = WindowFaults);
