#include "verexa/tools/ListFunctions.h"

#include <QLineEdit>
#include <QListWidget>

namespace verexa {

void FillListBox(QListWidget *list, const QStringList &entries)
{
    list->clear();
    for (const QString &entry : entries) {
        if (!entry.trimmed().isEmpty())
            AddListEntry(list, entry);
    }
}

bool AddListEntry(QListWidget *list, const QString &text)
{
    int row = 0;
    for (; row < list->count(); ++row) {
        const QString entry = list->item(row)->text();
        if (entry == text)
            return false;
        if (QString::compare(entry, text, Qt::CaseInsensitive) > 0)
            break;
    }
    // An equal entry may still follow one that sorts the same without letter case.
    for (int later = row; later < list->count(); ++later) {
        if (list->item(later)->text() == text)
            return false;
    }
    list->insertItem(row, text);
    return true;
}

void AddTypedTextToList(QListWidget *list, QLineEdit *box)
{
    if (!box->text().isEmpty())
        AddListEntry(list, box->text());
    box->hide();
}

void RemoveSelectedListItems(QListWidget *list)
{
    qDeleteAll(list->selectedItems());
}

QStringList ListEntries(const QListWidget *list)
{
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries += list->item(row)->text();
    return entries;
}

void ShowAddBox(QLineEdit *box)
{
    box->clear();
    box->show();
    box->setFocus();
}

} // namespace verexa
