#pragma once

#include <QStringList>

class QWidget;

// Every text of a window and its controls that is not shown whole: a caption
// or button text wider than the room its control gives it (its own width, less
// what its parents' edges and the controls over it hide), a combo box or list
// item wider than its box, a header section narrower than its title, a wrapped
// label lower than its lines, a title wider than the window's title bar. One
// line each: "what: text needs N px, has M px". Empty when everything fits.
QStringList TextsCutIn(const QWidget *window);
