/*
 * Sets the font face, size and weight of the whole book for the mode on view, or formats a text
 * selection, from two lists and a bold box. Each activation does one of two things. Without a
 * selection it reads the book's font into the boxes and keeps it as the undo-all point. With a
 * selection it hands focus back to the book and shows the selection's font. Presses on the lists
 * and the box go through eventFilter to the Apply methods and ToggleBold, which write both the
 * settings globals (through ModeFont references) and the document.
 */
#include "quillery/readerwin/ChangeFontWindow.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/forms/TextFit.h"
#include "platform/web/EditCommands.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/reader/ReaderFonts.h"
#include "quillery/reader/ReaderScreen.h"
#include "quillery/readerwin/FontListFile.h"
#include "quillery/readerwin/SelectionFont.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace {

// How long after a handover to the book a repeated activation is ignored, measured with now().
constexpr int HandoverQuietMs = 300;

const QStringList SizeWords = {QStringLiteral("xx-small"), QStringLiteral("x-small"), QStringLiteral("small"),
                               QStringLiteral("medium"),   QStringLiteral("large"),   QStringLiteral("x-large"),
                               QStringLiteral("xx-large")};

// References to one mode's settings globals, so assigning to face, size or weight changes the
// setting itself, even through a const ModeFont.
struct ModeFont
{
    QString &face, &size, &weight;
    const QString &defaultFace, &defaultSize, &defaultWeight;
};

ModeFont CurrentFont()
{
    // ReaderMode is read at each call, so a ModeFont taken before a mode switch keeps the old
    // mode's globals.
    if (ReaderMode)
        return {ReaderFontFace, ReaderFontSize, ReaderFontWeight, DefaultReaderFontFace, DefaultReaderFontSize,
                DefaultReaderFontWeight};
    return {ViewFontFace, ViewFontSize, ViewFontWeight, DefaultViewFontFace, DefaultViewFontSize, DefaultViewFontWeight};
}

// A linear search in which only the first equal entry is selected and copied into the box. With no
// match, both the list's current row and the box keep what they had.
void SelectMatching(QListWidget *list, QLineEdit *box, const QString &value, Qt::CaseSensitivity cs)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(value, cs) == 0) {
            list->setCurrentRow(i);
            box->setText(list->item(i)->text());
            return;
        }
}

// The text of the first selected entry, or an empty string when nothing is selected.
QString SelectedEntry(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

} // namespace

// An empty weight counts as normal, so a body with no font-weight style turns bold on the first
// toggle. "Normal" matches too, because case is ignored.
QString ToggledFontWeight(const QString &weight)
{
    return weight.isEmpty() || weight.compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("bold")
        : QStringLiteral("normal");
}

ChangeFontWindow::ChangeFontWindow(ReaderScreen &s, const ChangeFontSetup &setupIn, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Text1(new QLineEdit(this))
    , Text2(new QLineEdit(this))
    , List1(new QListWidget(this))
    , List2(new QListWidget(this))
    , Bold(new QCheckBox(QStringLiteral("bold"), this))
    , AddB(new QPushButton(QStringLiteral("add"), this))
    , RemoveB(new QPushButton(QStringLiteral("remove"), this))
    , DefaultB(new QPushButton(QStringLiteral("default"), this))
    , UndoB(new QPushButton(QStringLiteral("undo"), this))
    , UndoAllB(new QPushButton(QStringLiteral("undo all"), this))
    , HelpB(new QPushButton(QStringLiteral("help"), this))
    , screen(s)
    , setup(setupIn)
{
    // The fallback clock of now() counts from here, so it has to start before any activation can
    // arrive.
    steady.start();
    setWindowTitle(QStringLiteral(" Change Font"));
    // The client area is 3135 x 4125 twips.
    (new QLabel(QStringLiteral("font name"), this))->setGeometry(6, 4, 110, 16);
    (new QLabel(QStringLiteral("font size"), this))->setGeometry(124, 4, 80, 16);
    Text1->setGeometry(4, 20, 114, 21);
    Text2->setGeometry(122, 20, 83, 21);
    List1->setGeometry(4, 44, 114, 200);
    List2->setGeometry(122, 44, 83, 104);
    Bold->setGeometry(124, 150, 81, 18);
    AddB->setGeometry(122, 170, 83, 23);
    RemoveB->setGeometry(122, 196, 83, 23);
    DefaultB->setGeometry(122, 222, 83, 23);
    UndoB->setGeometry(4, 249, 66, 23);
    UndoAllB->setGeometry(72, 249, 66, 23);
    HelpB->setGeometry(140, 249, 65, 23);
    setFixedSize(209, 275);
    List2->addItems(SizeWords);
    // The filters sit on the viewports because that is where the mouse presses land, not on the
    // list widgets themselves.
    for (QListWidget *list : {List1, List2})
        list->viewport()->installEventFilter(this);
    Bold->installEventFilter(this);
    connect(AddB, &QPushButton::clicked, this, &ChangeFontWindow::AddFont);
    connect(RemoveB, &QPushButton::clicked, this, &ChangeFontWindow::RemoveFont);
    connect(DefaultB, &QPushButton::clicked, this, &ChangeFontWindow::RestoreDefaults);
    connect(UndoB, &QPushButton::clicked, this, &ChangeFontWindow::UndoFontChange);
    connect(UndoAllB, &QPushButton::clicked, this, &ChangeFontWindow::UndoAllFontChanges);
    connect(HelpB, &QPushButton::clicked, this, [this] {
        if (setup.help)
            setup.help();
    });
    // The list is filled before its width is measured below.
    List1->addItems(LoadFontList(setup.folder, false));
    // The font name column is as wide as the longest installed font's name; the size column moves with it.
    if (const int wider = WidthForText(List1) - List1->width(); wider > 0) {
        const int columnRight = List1->geometry().right();
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // A control that starts right of the name column shifts. A control that spans the
            // column from its left edge (within 2 pixels) widens. All others stay put.
            if (child->x() > columnRight)
                child->move(child->x() + wider, child->y());
            else if (child->x() <= List1->x() + 2 && child->geometry().right() >= columnRight - 2)
                child->resize(child->width() + wider, child->height());
        }
        setFixedSize(width() + wider, height());
    }
    FitControlsToText(this);
}

// The comparison is in twips. The window moves only when the main window's right edge plus this
// window's width stays below the screen width; otherwise it stays where it is.
void ChangeFontWindow::placeBeside(const QWidget *mainWindow)
{
    // Right of the main window where it fits there, clear of the Corrector.
    if (mainWindow && LeftTw(mainWindow) + WidthTw(mainWindow) + WidthTw(this) < ScreenWidthTwips())
        PlaceFormRelativeTo(mainWindow, this, 0);
}

QString ChangeFontWindow::selectionType() const
{
    // The selection type of the book's document. The methods here act only on "None" and "Text"
    // and leave any other type alone.
    return selectionOf(screen.view().document()).type();
}

// Activation is handled first, and the event then still goes to the base class.
bool ChangeFontWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        activated();
    return QWidget::event(e);
}

void ChangeFontWindow::activated()
{
    // One handover for each time the user comes here: a window manager that activates this
    // window again as the book takes the focus must not start a game of ping-pong.
    if (lastHandover >= 0 && now() - lastHandover < HandoverQuietMs)
        return;
    // Without a selection nothing is handed over and lastHandover keeps its value, so the next
    // activation is not swallowed. The boxes show the book's font and become the undo-all point.
    if (selectionType() == QLatin1String("None")) {
        ShowCurrentFonts();
        return;
    }
    // The selection is selected again so that it is still marked when the book takes the focus.
    TextRange range = selectionOf(screen.view().document()).createRange();
    if (!range.isNull())
        range.select();
    // Stamped before the focus moves, so an activation sent back within HandoverQuietMs is already
    // covered.
    lastHandover = now();
    screen.view().activateWindow();
    screen.view().setFocus();
    // The window stays visible with the selection's font in its boxes while the book has the
    // focus.
    ShowSelectionFont();
}

qint64 ChangeFontWindow::now() const
{
    // An injected clock, when one is set, replaces the time elapsed since construction.
    return setup.millisecondClock ? setup.millisecondClock() : steady.elapsed();
}

void ChangeFontWindow::ShowCurrentFonts()
{
    ReadReaderFontsFromDocument(screen.view().document(), ReaderMode);
    const ModeFont font = CurrentFont();
    Text1->setText(font.face);
    Text2->setText(font.size);
    Bold->setChecked(font.weight == QLatin1String("bold"));
    // UndoAllFontChanges returns to these values. They are replaced at every activation without a
    // selection.
    StartFontFace = font.face;
    StartFontSize = font.size;
    // Case is ignored, so "Arial" in the settings selects an "arial" entry. A size that is none of
    // the seven words leaves List2 as it was.
    SelectFontNameAddSize(font.face, font.size);
}

void ChangeFontWindow::ShowSelectionFont()
{
    // A selection without HTML text (a picture) shows the editor's font, in both modes.
    const TextRange range = selectionOf(screen.view().document()).createRange();
    QString html = range.isNull() ? QString() : range.htmlText();
    // A selection that a FONT element holds whole shows that element's font.
    if (!html.contains(QLatin1String("<FONT"), Qt::CaseInsensitive) && !range.isNull())
        for (HtmlElement e = range.parentElement(); !e.isNull(); e = e.parentElement())
            if (e.tagName().compare(QLatin1String("FONT"), Qt::CaseInsensitive) == 0) {
                // The walk starts at the range's parent and climbs through its ancestors, taking
                // the whole markup of the nearest FONT element.
                html = e.outerHTML();
                break;
            }
    const ShownFont shown = SelectionFontFromHtml(html, {ViewFontFace, ViewFontSize});
    Text1->setText(shown.face);
    Text2->setText(shown.size);
}

void ChangeFontWindow::SelectFontNameAddSize(const QString &name, const QString &size)
{
    SelectMatching(List1, Text1, name, Qt::CaseInsensitive);
    SelectMatching(List2, Text2, size, Qt::CaseInsensitive);
}

void ChangeFontWindow::applyFace(const QString &face)
{
    // Writes through the ModeFont reference, so the mode's setting changes before the document
    // does.
    CurrentFont().face = face;
    SetReaderFontFace(screen.view().document(), face);
}

void ChangeFontWindow::applySize(const QString &size)
{
    CurrentFont().size = size;
    SetReaderFontSize(screen.view().document(), size);
}

void ChangeFontWindow::ApplyFontName()
{
    const QString type = selectionType();
    if (type == QLatin1String("None")) {
        const ModeFont font = CurrentFont();
        const QString entry = SelectedEntry(List1);
        // Tested after reading the entry: with nothing selected, not even the box changes.
        if (List1->selectedItems().isEmpty())
            return;
        Text1->setText(entry);
        const QString name = Text1->text();
        // A name equal to the current face, case ignored, changes nothing and leaves the one-step
        // undo as it was.
        if (name.isEmpty() || name.compare(font.face, Qt::CaseInsensitive) == 0)
            return;
        // Each method that changes the book's look sets the temporal bookmark before the change
        // and starts its timer after it.
        screen.SetTemporalBookmark();
        // The old face becomes the undo value only when a real change follows.
        PrevFontFace = font.face;
        applyFace(name);
        screen.StartTemporalBookmarkTimer();
    } else if (type == QLatin1String("Text")) {
        // A palette for the selection: with no entry chosen, what the box holds is applied.
        if (!List1->selectedItems().isEmpty())
            Text1->setText(SelectedEntry(List1));
        const QString name = Text1->text();
        if (name.isEmpty())
            return;
        // UndoFontChange undoes selection changes with the view's undo command, not with the Prev
        // values.
        EditCommands::execCommand(screen.view().document(), QStringLiteral("FontName"), false, name);
    }
}

void ChangeFontWindow::ApplyFontSize()
{
    const QString type = selectionType();
    if (type == QLatin1String("None")) {
        const ModeFont font = CurrentFont();
        if (List2->selectedItems().isEmpty())
            return;
        Text2->setText(SelectedEntry(List2));
        const QString size = Text2->text();
        // An exact comparison, unlike the face: "Medium" against "medium" counts as a change.
        if (size.isEmpty() || size == font.size)
            return;
        screen.SetTemporalBookmark();
        PrevFontSize = font.size;
        applySize(size);
        if (ReaderMode)
            screen.UpdatePageCount(); // the page number box fits the new size
        screen.StartTemporalBookmarkTimer();
    } else if (type == QLatin1String("Text")) {
        if (!List2->selectedItems().isEmpty()) {
            Text2->setText(SelectedEntry(List2));
            // The row plus one gives the 1..7 size number: "xx-small" is 1, "medium" 4 and
            // "xx-large" 7.
            SelectionSizeNumber = List2->row(List2->selectedItems().first()) + 1;
        }
        // With no entry selected, the last number chosen is applied again. Before any choice it is
        // 0 and nothing happens.
        if (SelectionSizeNumber > 0) {
            EditCommands::execCommand(screen.view().document(), QStringLiteral("FontSize"), false,
                                      QString::number(SelectionSizeNumber));
        }
    }
}

void ChangeFontWindow::ToggleBold()
{
    screen.SetTemporalBookmark();
    HtmlDocument &document = screen.view().document();
    HtmlElement body = document.body();
    if (!body.isNull()) {
        // The book's own inline weight decides, not the Bold box: "700" turns normal, and no
        // weight at all turns bold.
        const QString weight = ToggledFontWeight(body.style().fontWeight().trimmed());
        {
            const UnrecordedEdit look(document);
            body.style().setFontWeight(weight);
        }
        CurrentFont().weight = weight;
    }
    screen.StartTemporalBookmarkTimer();
    // The page count is updated in both modes here, whereas ApplyFontSize does it only in reader
    // mode.
    screen.UpdatePageCount();
}

void ChangeFontWindow::UndoFontChange()
{
    screen.SetTemporalBookmark();
    const QString type = selectionType();
    if (type == QLatin1String("None")) {
        // An exchange with an empty value (nothing changed yet) would blank the book's font: skipped.
        const ModeFont font = CurrentFont();
        // Worked example: with PrevFontFace "Arial" and the face "Georgia", the book gets "Arial"
        // and PrevFontFace becomes "Georgia", so a second press swaps back.
        if (!PrevFontFace.isEmpty()) {
            const QString face = PrevFontFace;
            PrevFontFace = font.face;
            applyFace(face);
        }
        if (!PrevFontSize.isEmpty()) {
            const QString size = PrevFontSize;
            PrevFontSize = font.size;
            applySize(size);
        }
        // font holds references, so the boxes show the values just applied, not those from before
        // the swap.
        Text1->setText(font.face);
        Text2->setText(font.size);
        // The scroll range and pages are recomputed only in the "PM" scroll mode.
        if (ScrollMode == QLatin1String("PM"))
            screen.UpdateScrollRangeAndPages();
    } else if (type == QLatin1String("Text")) {
        // A selection's changes are undone by the view's undo command, not by the Prev values.
        screen.view().ExecWB(HtmlView::UndoCommand, 0);
    }
    screen.StartTemporalBookmarkTimer();
}

void ChangeFontWindow::UndoAllFontChanges()
{
    screen.SetTemporalBookmark();
    const ModeFont font = CurrentFont();
    // An empty start value leaves that part alone; it is empty before the first activation without
    // a selection.
    if (!StartFontFace.isEmpty()) {
        // The current values become the one-step undo, so undo all can itself be undone.
        PrevFontFace = font.face;
        applyFace(StartFontFace);
    }
    if (!StartFontSize.isEmpty()) {
        PrevFontSize = font.size;
        applySize(StartFontSize);
    }
    Text1->setText(font.face);
    Text2->setText(font.size);
    screen.StartTemporalBookmarkTimer();
}

void ChangeFontWindow::RestoreDefaults()
{
    screen.SetTemporalBookmark();
    // The list is replaced by what LoadFontList gives for the true flag, dropping the entries
    // added or removed in the list.
    List1->clear();
    List1->addItems(LoadFontList(setup.folder, true));
    const ModeFont font = CurrentFont();
    // Through the reference, this resets the mode's weight setting itself.
    font.weight = font.defaultWeight;
    // Selected before applying, so the boxes already show the default values.
    SelectFontNameAddSize(font.defaultFace, font.defaultSize);
    applyFace(font.defaultFace);
    applySize(font.defaultSize);
    HtmlDocument &document = screen.view().document();
    if (!document.body().isNull()) {
        const UnrecordedEdit look(document);
        document.body().style().setFontWeight(font.defaultWeight);
    }
    screen.StartTemporalBookmarkTimer();
    // Only a default weight of "bold" checks the box.
    Bold->setChecked(font.defaultWeight == QLatin1String("bold"));
}

void ChangeFontWindow::AddFont()
{
    // Without a dialog function the button does nothing. A cancelled dialog adds nothing, and the
    // same family can be added more than once.
    if (!setup.chooseFont)
        return;
    const QString family = setup.chooseFont(this);
    if (!family.isEmpty())
        List1->addItem(family);
}

void ChangeFontWindow::RemoveFont()
{
    const QList<QListWidgetItem *> items = List1->selectedItems();
    // Only the first selected entry is removed. takeItem hands the item back to the caller, so it
    // is deleted here.
    if (!items.isEmpty())
        delete List1->takeItem(List1->row(items.first()));
}

bool ChangeFontWindow::SaveFontList()
{
    QStringList names;
    for (int i = 0; i < List1->count(); ++i)
        names.append(List1->item(i)->text());
    // The names are written in the list's order to UserFontListName in the setup folder.
    const QString path = QDir(setup.folder).filePath(UserFontListName);
    if (WriteFontList(path, names))
        return true;
    // The message language follows RussianInterface.
    MyMsgBox((RussianInterface ? QStringLiteral("Не удалось записать список шрифтов ")
                               : QStringLiteral("The font list could not be written: "))
             + QDir::toNativeSeparators(path));
    return false;
}

bool ChangeFontWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        // The base result is returned, so the press still reaches the box and it flips its own
        // check mark.
        if (watched == Bold) {
            ToggleBold();
        } else if (watched == List1->viewport() || watched == List2->viewport()) {
            // Any button picks the entry under the pointer before it is applied.
            QListWidget *list = watched == List1->viewport() ? List1 : List2;
            // A press outside every item keeps the current item, and the Apply method then uses
            // whatever is selected.
            if (QListWidgetItem *item = list->itemAt(static_cast<QMouseEvent *>(e)->position().toPoint()))
                list->setCurrentItem(item);
            if (list == List1)
                ApplyFontName();
            else
                ApplyFontSize();
        }
    }
    return QWidget::eventFilter(watched, e);
}

void ChangeFontWindow::closeEvent(QCloseEvent *e)
{
    // The list is saved whether or not the write succeeds, and the close is always accepted.
    SaveFontList();
    if (setup.closeHelp)
        setup.closeHelp();
    e->accept();
}
