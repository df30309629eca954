/*
 * A tool window that lists tag entries, read from FbTagsListFile when the window is built.
 * "insert" or a double click passes the current entry and the "close tags" box to
 * InsertSelectedTag. "default" writes the built-in tags to the file at once and shows them. "done"
 * saves the shown list and closes. WA_DeleteOnClose then deletes the window, so FbTagListF builds
 * a new one on the next call.
 */
#include "verexa/tools/FbTagListF.h"

#include "platform/forms/SingleWindow.h"
#include "verexa/core/TagLists.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"
#include "verexa/tools/ListFunctions.h"
#include "verexa/tools/TagInsertion.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace verexa {

namespace {
SingleWindow<FbTagListWindow> tagListWindow;
}

FbTagListWindow::FbTagListWindow(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Duredir Book Tags"));
    CloseTagsB = new QCheckBox(QStringLiteral("close tags"), this);
    CloseTagsB->setChecked(true);
    InsertB = new QPushButton(QStringLiteral("insert"), this);
    // The shared helper builds the list, the add, remove, default and done buttons and the typing
    // box, with the two extra controls placed among them. The fields only keep pointers to them.
    const ListWindowControls controls = MakeListWindowControls(this, {CloseTagsB, InsertB});
    TagListL = controls.list;
    AddB = controls.add;
    RemoveB = controls.remove;
    DefaultB = controls.defaults;
    DoneB = controls.done;
    AddTextT = controls.box;
    resize(320, 300);

    connect(InsertB, &QPushButton::clicked, this, &FbTagListWindow::InsertB_Click);
    connect(TagListL, &QListWidget::itemDoubleClicked, this, &FbTagListWindow::InsertB_Click);
    connect(AddB, &QPushButton::clicked, this, &FbTagListWindow::AddB_Click);
    // Enter in the box adds its text, as a second "add" press does.
    connect(AddTextT, &QLineEdit::returnPressed, this, [this] { AddTypedTextToList(TagListL, AddTextT); });
    connect(DefaultB, &QPushButton::clicked, this, &FbTagListWindow::DefaultB_Click);
    connect(DoneB, &QPushButton::clicked, this, &FbTagListWindow::DoneB_Click);

    entries = LoadListFile(FbTagsListFile);
    FillListBox(TagListL, entries);
}

void FbTagListWindow::InsertB_Click()
{
    // Both checks are needed, since the list can have a current item with nothing selected.
    if (TagListL->selectedItems().isEmpty() || !TagListL->currentItem())
        return;
    InsertSelectedTag(TagListL->currentItem()->text(), CloseTagsB->isChecked());
}

void FbTagListWindow::AddB_Click()
{
    // The first press shows the typing box; a press while it is visible adds the typed text.
    if (AddTextT->isVisible())
        AddTypedTextToList(TagListL, AddTextT);
    else
        ShowAddBox(AddTextT);
}

void FbTagListWindow::DefaultB_Click()
{
    entries = DefaultFbTags();
    (void)WriteListFile(entries, FbTagsListFile);
    FillListBox(TagListL, entries);
}

void FbTagListWindow::DoneB_Click()
{
    // entries takes what SaveListToFile returns.
    entries = SaveListToFile(ListEntries(TagListL), FbTagsListFile);
    close();
}

void FbTagListWindow::changeEvent(QEvent *event)
{
    // Coming back to the window keeps the view's selection in sight for the next insert.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        InsertB->setFocus();
        // Reselecting needs a view; without one only the focus moves.
        if (SourceView())
            ReselectSelection();
    }
    QWidget::changeEvent(event);
}

FbTagListWindow *FbTagListF(QWidget *owner)
{
    // The factory builds the window with `owner` as its parent.
    return tagListWindow.instance([&] { return new FbTagListWindow(owner); });
}

} // namespace verexa
