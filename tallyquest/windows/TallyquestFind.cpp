// The search window's work on the result list: sorting, "find in found" with its marker, and the commands
// on the selected files.
#include "tallyquest/windows/TallyquestF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ModalSeam.h"
#include "platform/process/DesktopActions.h"
#include "tallyquest/engine/BookRow.h"
#include "tallyquest/engine/ResultSearch.h"
#include "tallyquest/engine/TallyquestGlobals.h"
#include "tallyquest/windows/ResultListModel.h"
#include "tallyquest/windows/ResultListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

#include <QString>
#include <QStringList>
#include <cmath>

namespace {

const QString ProgramTitle = QStringLiteral("Tallyquest");

bool FileIsThere(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Hands the file to the desktop; says so when nothing there could take it.
void AskDesktop(DesktopAction action, const QString &path, const QString &failure)
{
    if (!RunDesktopAction(action, path))
        ShowSystemMessage(failure + QLatin1Char('\n') + path, ProgramTitle);
}

} // namespace

void TallyquestForm::SortResultList()
{
    UnhookEditCell();
    SortColumn = qint16(ResultColumnKeys().indexOf(SortedByL->currentText()) + 1);
    if (SortColumn == 0) {
        SortedByL->setEditText(QString());
        return;
    }
    if (model->Rows() == 0)
        return;
    SortAscending = SortAscendingB->isChecked() ? 1 : 0;
    model->Sort(SortCellOfColumn(SortColumn), SwitchOn(SortAscending));
    ScrollListToCell(1, 1, true);
    FileListL->setFocus();
}

void TallyquestForm::IniFindLM(bool SetFucusOnBut)
{
    FindState = QStringLiteral("find");
    LastFoundPos = 0;
    if (SetFucusOnBut)
        FindNameB->setFocus();
}

void TallyquestForm::FindMiss(QString &cFindCap0)
{
    cFindCap0 = QStringLiteral("find");
    QApplication::beep();
    SetScreenMousePointer(0);
}

void TallyquestForm::FindText(int &FoundRowN0, QString &cFindCap0, int &FoundPos0, bool MatchCase, bool WholeWord,
                              bool UnselectLastFound)
{
    SetScreenMousePointer(11);
    UnhookEditCell();
    if (CurrentListItem > 0)
        FoundRowN0 = CurrentListItem;
    const int rows = model->Rows();
    if (rows == 0) {
        ShowSystemMessage(QStringLiteral("table is empty"), ProgramTitle);
        return FindMiss(cFindCap0);
    }
    const int column = ArrayIndexOf(FindWhereL->currentText(), ResultColumnKeys());
    const QString findText = FindNameT->text();
    if (findText.isEmpty()) {
        ShowSystemMessage(QStringLiteral("\"find\" field is empty"), ProgramTitle);
        return FindMiss(cFindCap0);
    }
    if (column < 0)
        return FindMiss(cFindCap0);
    if (FoundRowN0 < 1)
        FoundRowN0 = 1;
    const int previousRow = FoundRowN0;
    int startRow = cFindCap0 == QLatin1String("next") ? FoundRowN0 : FoundRowN0 - 1;
    if (startRow > rows)
        return FindMiss(cFindCap0);
    startRow = qMax(startRow, 1);
    FoundPos0 = FoundPos0 > 0 ? FoundPos0 + 1 : 1;
    bool found = false;
    for (int row = startRow; row <= rows && !found; ++row) {
        int position = 0;
        if (FindTextInCell(findText, model->Cell(row - 1, column), {MatchCase, WholeWord}, position, FoundPos0)) {
            found = true;
            FoundRowN0 = row;
        }
    }
    if (!found)
        return FindMiss(cFindCap0);
    if (UnselectLastFound)
        FileListL->selectionModel()->select(model->index(previousRow - 1, 0),
                                            QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    CurrentListItem = FoundRowN0;
    ScrollListToCell(FoundRowN0, column + 1, false);
    PlaceMarker(FoundRowN0, column, FoundPos0, int(findText.size()));
    FileListL->selectionModel()->setCurrentIndex(model->index(FoundRowN0 - 1, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    cFindCap0 = QStringLiteral("next");
    HookEditCell();
    SetScreenMousePointer(0);
}

// Lays the marker over the cell (in the window's coordinates), showing the cell's text with the hit selected;
// the other columns than the author's show two blanks in front.
void TallyquestForm::PlaceMarker(int row, int column, int position, int length)
{
    const QModelIndex index = model->index(row - 1, column);
    QRect cell = FileListL->visualRect(index);
    cell.setWidth(FileListL->header()->sectionSize(column) - 1);
    const QPoint topLeft = FileListL->viewport()->mapTo(this, cell.topLeft());
    const int right = FileListL->viewport()->mapTo(this, QPoint(FileListL->viewport()->width(), 0)).x();
    const int width = qMax(0, qMin(cell.width(), right - topLeft.x()));
    EdCellT->setGeometry(topLeft.x(), topLeft.y(), width, cell.height());
    QString text = model->Cell(row - 1, column);
    if (column != CellAuthor) {
        text.prepend(QStringLiteral("  "));
        position += 2;
    }
    EdCellT->setText(text);
    EdCellT->setSelection(position - 1, length);
    EdCellT->show();
    EdCellT->raise();
}

// Scrolls the row two rows below the list's top and the cell into view (the horizontal place kept on request).
void TallyquestForm::ScrollListToCell(int row, int column, bool keepHorizontal)
{
    if (model->Rows() == 0 || model->columnCount() == 0)
        return;
    row = qMin(row, model->Rows());
    column = qMin(column, model->columnCount());
    const int horizontal = FileListL->horizontalScrollBar()->value();
    const QModelIndex index = model->index(row - 1, column - 1);
    FileListL->scrollTo(index, QAbstractItemView::PositionAtTop);
    QScrollBar *vertical = FileListL->verticalScrollBar();
    const int rowHeight = qMax(1, FileListL->visualRect(index).height());
    vertical->setValue(vertical->value() - 2 * (FileListL->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : rowHeight));
    if (keepHorizontal)
        FileListL->horizontalScrollBar()->setValue(horizontal);
}

void TallyquestForm::HookEditCell()
{
    if (!EditCellHooked) {
        HookWindow(FileListL->viewport(), *this);
        HookWindow(FileListL->verticalScrollBar(), *this);
        HookWindow(FileListL->horizontalScrollBar(), *this);
    }
    EditCellHooked = true;
}

void TallyquestForm::UnhookEditCell()
{
    EdCellT->hide();
    if (EditCellHooked) {
        UnhookWindow(FileListL->viewport());
        UnhookWindow(FileListL->verticalScrollBar());
        UnhookWindow(FileListL->horizontalScrollBar());
    }
    EditCellHooked = false;
}

// The list moving under the marker (resized, scrolled by wheel or scroll bar) hides it and ends the hook.
bool TallyquestForm::WindowProc(QWidget *window, QEvent *event)
{
    const bool viewport = window == FileListL->viewport();
    const QEvent::Type type = event->type();
    const bool moves = type == QEvent::Resize || type == QEvent::Wheel
                       || (!viewport && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress));
    if (moves) {
        UnhookEditCell(); // hides the marker first; the hook may go from inside its own event
    }
    return false;
}

bool TallyquestForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FileListL->viewport() && event->type() == QEvent::MouseButtonRelease) {
        EdCellT->hide();
    } else if (watched == EdCellT && event->type() == QEvent::MouseButtonDblClick) {
        UnhookEditCell();
        FileListL->setFocus();
        return true;
    } else if (watched == FindNameT && event->type() == QEvent::MouseButtonPress) {
        IniFindLM(false);
    } else if (watched == FindWhatB && event->type() == QEvent::MouseButtonDblClick && !FindWhatB->text().isEmpty()) {
        FindWhatB->selectAll(); // the whole text, to be replaced by the next one typed
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TallyquestForm::UpdateSelectedFile()
{
    const int row = ActedOnRow(FileListL);
    // With no row shown selected the commands have no file, as with one that vanished.
    SelectedFilePath = row < 0 ? QString() : model->Cell(row, CellFull);
    const bool there = FileIsThere(SelectedFilePath);
    for (QPushButton *b : {GoB, ViewB, DeleteB})
        b->setEnabled(there);
    if (!there)
        SelectedFilePath.clear();
    Status->setText(SelectedFilePath);
}

void TallyquestForm::GoToFile()
{
    UpdateSelectedFile();
    if (FileIsThere(SelectedFilePath))
        AskDesktop(DesktopAction::ShowInFileManager, SelectedFilePath,
                   QStringLiteral("no file manager could show the file"));
}

void TallyquestForm::ViewFile()
{
    UpdateSelectedFile();
    if (FileIsThere(SelectedFilePath))
        AskDesktop(DesktopAction::OpenAsText, SelectedFilePath,
                   QStringLiteral("no program could open the file as text"));
}

void TallyquestForm::OpenReadme()
{
    const QString path = ProgramFolder + QStringLiteral("/TallyquestReadme.txt");
    if (FileIsThere(path))
        AskDesktop(DesktopAction::Open, path, QStringLiteral("no program could open the help file"));
    else
        ShowSystemMessage(QStringLiteral("help file not found") + QLatin1Char('\n') + path, ProgramTitle);
}

void TallyquestForm::DeleteSelectedFiles()
{
    if (model->Rows() == 0)
        return;
    QMessageBox question(QMessageBox::Question, ProgramTitle, QStringLiteral("delete selected files?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    if (ShowModal(&question, this) != QMessageBox::Yes)
        return;
    QStringList selected;
    for (int row = model->Rows() - 1; row >= 0; --row) {
        if (FileListL->selectionModel()->isRowSelected(row, QModelIndex()))
            selected << model->Cell(row, CellFull);
    }
    selected.removeDuplicates();
    QStringList failures;
    for (const QString &path : selected) {
        // The path is removed as it stands: a name holding "*" or "?" is no mask here.
        QFile file(path);
        if (!FileIsThere(path)) {
            failures << path + QStringLiteral(": file not found");
            continue;
        }
        if (!file.remove() || QFileInfo::exists(path)) {
            failures << path + QStringLiteral(": ") + file.errorString();
            continue;
        }
        // Every row of the deleted file goes, not only the selected one.
        for (int row = model->Rows() - 1; row >= 0; --row) {
            if (model->Cell(row, CellFull) == path)
                model->RemoveRow(row);
        }
    }
    // The focus mark moves to a row the delete does not select: the commands follow what the list shows.
    UpdateSelectedFile();
    // A row that stays says why.
    if (!failures.isEmpty())
        ShowSystemMessage(QStringLiteral("not deleted:") + CrLf + failures.join(CrLf), ProgramTitle);
}
