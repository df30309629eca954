#include "verexa/tools/FbTagListF.h"

#include "verexa/core/TagLists.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"
#include "verexa/tools/ListFunctions.h"
#include "verexa/tools/TagInsertion.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace verexa {

namespace {
QPointer<FbTagListWindow> tagListWindow;
}

FbTagListWindow::FbTagListWindow(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Duredir Book Tags"));
    TagListL = new QListWidget(this);
    TagListL->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CloseTagsB = new QCheckBox(QStringLiteral("close tags"), this);
    CloseTagsB->setChecked(true);
    InsertB = new QPushButton(QStringLiteral("insert"), this);
    AddB = new QPushButton(QStringLiteral("add"), this);
    RemoveB = new QPushButton(QStringLiteral("remove"), this);
    DefaultB = new QPushButton(QStringLiteral("default"), this);
    DoneB = new QPushButton(QStringLiteral("done"), this);
    AddTextT = new QLineEdit(this);
    AddTextT->setStyleSheet(QStringLiteral("background: #E0E0E0"));
    AddTextT->hide();

    auto *grid = new QGridLayout(this);
    grid->addWidget(TagListL, 0, 0, 7, 1);
    grid->addWidget(CloseTagsB, 0, 1);
    grid->addWidget(InsertB, 1, 1);
    grid->addWidget(AddB, 2, 1);
    grid->addWidget(RemoveB, 3, 1);
    grid->addWidget(DefaultB, 4, 1);
    grid->addWidget(DoneB, 6, 1);
    grid->addWidget(AddTextT, 7, 0, 1, 2);
    grid->setRowStretch(5, 1);
    resize(320, 300);

    connect(InsertB, &QPushButton::clicked, this, &FbTagListWindow::InsertB_Click);
    connect(TagListL, &QListWidget::itemDoubleClicked, this, &FbTagListWindow::InsertB_Click);
    connect(AddB, &QPushButton::clicked, this, &FbTagListWindow::AddB_Click);
    connect(AddTextT, &QLineEdit::returnPressed, this, [this] { AddTypedTextToList(TagListL, AddTextT); });
    connect(RemoveB, &QPushButton::clicked, this, [this] {
        AddTextT->hide();
        RemoveSelectedListItems(TagListL);
    });
    connect(DefaultB, &QPushButton::clicked, this, &FbTagListWindow::DefaultB_Click);
    connect(DoneB, &QPushButton::clicked, this, &FbTagListWindow::DoneB_Click);

    entries = LoadListFile(FbTagsListFile);
    FillListBox(TagListL, entries);
}

void FbTagListWindow::InsertB_Click()
{
    if (TagListL->selectedItems().isEmpty() || !TagListL->currentItem())
        return;
    InsertSelectedTag(TagListL->currentItem()->text(), CloseTagsB->isChecked());
}

void FbTagListWindow::AddB_Click()
{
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
    entries = SaveListToFile(ListEntries(TagListL), FbTagsListFile);
    close();
}

void FbTagListWindow::changeEvent(QEvent *event)
{
    // Coming back to the window keeps the view's selection in sight for the next insert.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        InsertB->setFocus();
        if (SourceView())
            ReselectSelection();
    }
    QWidget::changeEvent(event);
}

FbTagListWindow *FbTagListF(QWidget *owner)
{
    if (!tagListWindow)
        tagListWindow = new FbTagListWindow(owner);
    return tagListWindow;
}

} // namespace verexa
