/*
 * A tool window that edits the program-wide InLineTags list, shown in the list box when the window
 * is built. "add" and Enter pass the typed text through InLineTagFromTyped into the box. "default"
 * and "done" write the file and replace InLineTags; both put an empty entry before the file's
 * entries. A click in the list hides the typing box.
 */
#include "verexa/tools/InLineTagsF.h"

#include "platform/forms/SingleWindow.h"
#include "verexa/core/TagLists.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/tools/ListFunctions.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace verexa {

namespace {
SingleWindow<InLineTagsWindow> inLineTagsWindow;
}

InLineTagsWindow::InLineTagsWindow(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" InLine Tags"));
    const ListWindowControls controls = MakeListWindowControls(this, {});
    InLineListL = controls.list;
    AddB = controls.add;
    RemoveB = controls.remove;
    DefaultB = controls.defaults;
    DoneB = controls.done;
    AddTextT = controls.box;
    // Mouse releases reach the list's viewport, so the filter sits there.
    InLineListL->viewport()->installEventFilter(this);
    resize(260, 300);

    connect(AddB, &QPushButton::clicked, this, &InLineTagsWindow::AddB_Click);
    connect(AddTextT, &QLineEdit::returnPressed, this, &InLineTagsWindow::AddInLineTag);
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
    // An empty result adds nothing; the box is hidden either way.
    const QString tag = InLineTagFromTyped(AddTextT->text());
    if (!tag.isEmpty())
        AddListEntry(InLineListL, tag);
    AddTextT->hide();
}

void InLineTagsWindow::SetDefaultInLineTags()
{
    // The file gets only the defaults; the empty first entry is kept in memory only.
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
    // The factory builds the window with `owner` as its parent.
    return inLineTagsWindow.instance([&] { return new InLineTagsWindow(owner); });
}

} // namespace verexa
