// Cut, copy and the drag start by whole book elements. The selection goes on
// the clipboard as book HTML in the program's own format "LW" (the whole
// elements it covers, or the selected part of one element), beside the view's
// own copy for other programs. A drag start keeps its HTML in the process and
// leaves the clipboard alone.
#pragma once

#include <QString>

struct EditingContext;

// With both input settings off the view's own Cut or Copy runs. A cut removes
// one or several whole elements as elements (the caret after the indent of the
// element that moves up) and a part through the blank-keeping delete. A picture
// selected as an object is copied whole and cut as Delete removes it; its drag
// is the view's own: false then, and the view goes on with it.
bool CopyCutSelectionToClipboard(const EditingContext &context, bool cut, bool forDrag);

class HtmlElement;

// Clears the selection, and with it the blocks of `first` and `last` that the
// clearing left empty, as one engine undo unit.
bool ClearSelectedElements(const EditingContext &context, const HtmlElement &first, const HtmlElement &last);

// The end of the view's own drag of a clicked picture: the paragraph the
// picture stood in alone goes when the move left it empty. The drag's undo
// unit is still open, so one undo takes back both.
void RemoveParagraphLeftByDraggedPicture();

// What the last drag start took: its HTML, how the selection covered its
// elements and which they were. Empty html when no drag is under way.
struct DragPayload
{
    QString html;
    int kind = 0;
    int firstIndex = -1;
    int lastIndex = -1;
};
const DragPayload &CurrentDragPayload();
void ClearDragPayload();
