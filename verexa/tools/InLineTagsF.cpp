#include "verexa/tools/InLineTagsF.h"

#include "verexa/core/TagLists.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/tools/ListFunctions.h"

#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace verexa {

namespace {
QPointer<InLineTagsWindow> inLineTagsWindow;
}

InLineTagsWindow::InLineTagsWindow(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" InLine Tags"));
    InLineListL = new QListWidget(this);
    InLineListL->setSelectionMode(QAbstractItemView::ExtendedSelection);
    InLineListL->viewport()->installEventFilter(this);
    AddB = new QPushButton(QStringLiteral("add"), this);
    RemoveB = new QPushButton(QStringLiteral("remove"), this);
    DefaultB = new QPushButton(QStringLiteral("default"), this);
    DoneB = new QPushButton(QStringLiteral("done"), this);
    AddTextT = new QLineEdit(this);
    AddTextT->setStyleSheet(QStringLiteral("background: #E0E0E0"));
    AddTextT->hide();

    auto *grid = new QGridLayout(this);
    grid->addWidget(InLineListL, 0, 0, 5, 1);
    grid->addWidget(AddB, 0, 1);
    grid->addWidget(RemoveB, 1, 1);
    grid->addWidget(DefaultB, 2, 1);
    grid->addWidget(DoneB, 4, 1);
    grid->addWidget(AddTextT, 5, 0, 1, 2);
    grid->setRowStretch(3, 1);
    resize(260, 300);

    connect(AddB, &QPushButton::clicked, this, &InLineTagsWindow::AddB_Click);
    connect(AddTextT, &QLineEdit::returnPressed, this, &InLineTagsWindow::AddInLineTag);
    connect(RemoveB, &QPushButton::clicked, this, [this] {
        AddTextT->hide();
        RemoveSelectedListItems(InLineListL);
    });
    connect(DefaultB, &QPushButton::clicked, this, [this] {
        AddTextT->hide();
        SetDefaultInLineTags();
    });
    connect(DoneB, &QPushButton::clicked, this, [this] {
        StoreInLineTags();
        close();
    });

    FillListBox(InLineListL, InLineTags);
}

void InLineTagsWindow::AddB_Click()
{
    if (AddTextT->isVisible())
        AddInLineTag();
    else
        ShowAddBox(AddTextT);
}

void InLineTagsWindow::AddInLineTag()
{
    const QString tag = InLineTagFromTyped(AddTextT->text());
    if (!tag.isEmpty())
        AddListEntry(InLineListL, tag);
    AddTextT->hide();
}

void InLineTagsWindow::SetDefaultInLineTags()
{
    InLineTags = QStringList{QString()} + DefaultInLineTags();
    (void)WriteListFile(DefaultInLineTags(), InLineTagsFile);
    FillListBox(InLineListL, InLineTags);
}

void InLineTagsWindow::StoreInLineTags()
{
    // The next conversion and save use the new list; the view on screen stays as it is.
    InLineTags = QStringList{QString()} + SaveListToFile(ListEntries(InLineListL), InLineTagsFile);
}

bool InLineTagsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == InLineListL->viewport() && event->type() == QEvent::MouseButtonRelease)
        AddTextT->hide();
    return QWidget::eventFilter(watched, event);
}

InLineTagsWindow *InLineTagsF(QWidget *owner)
{
    if (!inLineTagsWindow)
        inLineTagsWindow = new InLineTagsWindow(owner);
    return inLineTagsWindow;
}

} // namespace verexa
