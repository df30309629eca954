/*
 * Builds the edit line and the list in a vertical layout with no margins, where the list takes the
 * spare height. A list click copies the entry into the line and is passed on as the widget's own
 * itemClicked. clickItem emits the list's signal itself, so a click made in code runs the same
 * handler.
 */
#include "quillery/windows/SimpleComboBox.h"

#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

SimpleComboBox::SimpleComboBox(QWidget *parent, bool sorted) : QWidget(parent)
{
    edit = new QLineEdit(this);
    list = new QListWidget(this);
    list->setSortingEnabled(sorted);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit);
    layout->addWidget(list, 1);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        edit->setText(item->text());
        emit itemClicked(item->text());
    });
}

QString SimpleComboBox::text() const
{
    return edit->text();
}

void SimpleComboBox::setText(const QString &text)
{
    edit->setText(text);
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    // value(0) is null when nothing matches, so a text that is not in the list clears the marked
    // entry.
    list->setCurrentItem(found.value(0));
    if (!found.isEmpty())
        list->scrollToItem(found.first());
}

void SimpleComboBox::clear()
{
    list->clear();
    edit->clear();
}

void SimpleComboBox::addItems(const QStringList &items)
{
    list->addItems(items);
}

int SimpleComboBox::count() const
{
    return list->count();
}

void SimpleComboBox::clickItem(const QString &entry)
{
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    list->setCurrentItem(found.first());
    emit list->itemClicked(found.first());
}
