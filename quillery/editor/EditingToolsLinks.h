// What the clipboard, drag and picture operations of the editor ask of the
// editing tools (table rows, the picture window) and of the export window.
// The picture preparation copies the file itself; the table rows and the two
// windows are reached through hooks the main window installs (without hooks
// the calls do nothing).
#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class TextRange;
struct EditingContext;

// Selected table rows copied (and cut) as a table of their own, through the
// hook the main window installs: false, the selection was not taken.
bool CopyTableRowsToClipboard(const TextRange &range, const QString &html, bool cut, bool forDrag);
void InstallTableRowsCopy(std::function<bool(const TextRange &range, const QString &html, bool cut, bool forDrag)> copy);
// Dragged table rows moved to the drop point, through the hook the main
// window installs: false, the drop was not taken.
bool MoveTableRows(const QString &text, int dropX, int dropY);
void InstallTableRowsMove(std::function<bool(const QString &text, int dropX, int dropY)> move);

// Copies the picture into the book's work folder (or, without
// `useBookFolder`, into the picture window's folder "TmpImg" inside it, made
// when missing) under a new "pRnd_" name, anything but png and jpg converted
// to jpg (or copied as it is when that fails), and points `path` at the copy.
// The chosen file is never changed. False, `path` unchanged, for a file name
// without extension or when no copy exists afterwards.
[[nodiscard]] bool PreparePictureForInsert(QString &path, bool useBookFolder = true);
// The folder "TmpImg" of the book's work folder: pictures chosen in the
// picture window but not yet inserted.
QString PictureWindowFolder();

// A double click on a picture that stands alone on its line (under the
// client point `click`) selects that line as a whole; a picture beside text,
// or anything but a picture, changes nothing.
void SelectPictureUnderMouse(const EditingContext &context, const QPoint &click);

// The source index of the top-level book element under a client point of the
// book view (an empty line's line break included), its alignment ("left",
// "center" or "right") in `alignment`; 0 when the point lies on no element.
int GetAlignmentAtSelection(const EditingContext &context, int x, int y, QString &alignment);

// The picture window opened on the selected picture, and the selected
// picture handed to the export window.
void Picture_EditDblClick();
void PassSelectedPictureToFb2Export();

struct PictureWindowHooks
{
    std::function<void()> editPicture;
    std::function<void()> passToFb2Export;
};
void InstallPictureWindowHooks(PictureWindowHooks hooks);
