// The steps the two tag-list windows share over a list box (kept sorted, letter
// case ignored) and the text box beside it.
#pragma once

#include <QList>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace verexa {

// Clears the list and adds every entry whose trimmed text is not empty, unchanged.
void FillListBox(QListWidget *list, const QStringList &entries);
// Adds `text` in its sorted place unless an entry equals it exactly; false when it was there.
bool AddListEntry(QListWidget *list, const QString &text);
// Adds the box's text as typed (when not empty) and hides the box.
void AddTypedTextToList(QListWidget *list, QLineEdit *box);
void RemoveSelectedListItems(QListWidget *list);
QStringList ListEntries(const QListWidget *list);
// "add": the first press shows the empty box with the focus in it; a press while it shows adds its text.
void ShowAddBox(QLineEdit *box);

// The controls both list windows have, made on `window` and laid out: the list
// on the left (several entries may be selected), the window's own controls
// (`leading`) and "add", "remove", "default" on the right, "done" at the foot,
// the grey text box hidden below. "remove" hides the box and removes the selection.
struct ListWindowControls {
    QListWidget *list;
    QPushButton *add, *remove, *defaults, *done;
    QLineEdit *box;
};
ListWindowControls MakeListWindowControls(QWidget *window, const QList<QWidget *> &leading);

} // namespace verexa
