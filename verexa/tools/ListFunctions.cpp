/*
 * Helpers for a QListWidget kept in case-insensitive order and the QLineEdit used to type new
 * entries, plus a builder that creates and lays out both with their buttons. FillListBox and
 * AddTypedTextToList both go through AddListEntry, so each entry they add lands in its sorted
 * place and exact duplicates are refused. ListEntries reads the rows back in that order.
 * MakeListWindowControls wires only "remove"; the caller connects add, defaults and done.
 */
#include "verexa/tools/ListFunctions.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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
        // Stops at the first entry that sorts after `text` ignoring case. Inserting "Beta" into
        // "alpha", "Gamma" breaks at row 1, so it lands between them. An entry equal without case
        // gives 0, not a break, so a new entry goes after such entries.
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
    // Deleting a QListWidgetItem takes it out of its list, so freeing the selected items is the
    // removal; with nothing selected nothing changes.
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

ListWindowControls MakeListWindowControls(QWidget *window, const QList<QWidget *> &leading)
{
    ListWindowControls controls;
    controls.list = new QListWidget(window);
    controls.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    controls.add = new QPushButton(QStringLiteral("add"), window);
    controls.remove = new QPushButton(QStringLiteral("remove"), window);
    controls.defaults = new QPushButton(QStringLiteral("default"), window);
    controls.done = new QPushButton(QStringLiteral("done"), window);
    controls.box = new QLineEdit(window);
    controls.box->setStyleSheet(QStringLiteral("background: #E0E0E0"));
    controls.box->hide();

    auto *grid = new QGridLayout(window);
    // The caller's own controls come first, so with two leading widgets "add" sits on row 2,
    // "remove" on row 3 and "default" on row 4.
    const QList<QWidget *> buttons = leading + QList<QWidget *>{controls.add, controls.remove, controls.defaults};
    for (int row = 0; row < buttons.size(); ++row)
        grid->addWidget(buttons.at(row), row, 1);
    // With no leading widgets the buttons fill rows 0 to 2, row 3 stretches, "done" is on row 4,
    // the list spans rows 0 to 4 and the box takes row 5 across both columns.
    const int stretchRow = int(buttons.size());
    grid->setRowStretch(stretchRow, 1);
    grid->addWidget(controls.done, stretchRow + 1, 1);
    grid->addWidget(controls.list, 0, 0, stretchRow + 2, 1);
    grid->addWidget(controls.box, stretchRow + 2, 0, 1, 2);
    // The connection's context is the window, so it ends together with the window and its child
    // widgets.
    QObject::connect(controls.remove, &QPushButton::clicked, window, [controls] {
        controls.box->hide();
        RemoveSelectedListItems(controls.list);
    });
    return controls;
}

} // namespace verexa
