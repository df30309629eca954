// The steps the two tag-list windows share over a list box (kept sorted, letter
// case ignored) and the text box beside it.
#pragma once

#include <QStringList>

class QLineEdit;
class QListWidget;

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

} // namespace verexa
