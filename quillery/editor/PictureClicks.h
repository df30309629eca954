// Double-clicks on pictures and on other objects the view selects whole: a
// picture opens the picture window, with Ctrl it goes to the export window;
// another object is selected and its element type reported.
#pragma once

#include <QString>

class HtmlElement;
class QPoint;
struct EditingContext;

// A picture with the id "_InLineImg_": selected and opened in the picture
// window. False for anything else.
bool EditPictureOnDblClick(const EditingContext &context, const QString &nodeName, const HtmlElement &element);

// Any other picture, or an object selection ("Control"): True, having opened
// the picture window, handed the picture to the export window (`ctrl`), or
// reported the object's element type. `click` is the double click's client
// point. False for anything else.
bool SelectClickedControl(const EditingContext &context, const QString &nodeName, const QString &selectionType,
                          bool ctrl, const QPoint &click);
