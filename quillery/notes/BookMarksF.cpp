/*
 * Runs the notes-and-links window: two multi-select anchor lists, notes on the left and links on
 * the right, each with a page column beside it, and boxes for the chosen anchor's name, href and
 * type. ShowListsByChoice fills the lists according to the "show" choice. Clicking an entry in one
 * list refills the other with the related anchors, unless the other list shows all of its kind.
 * Edits go through the note-editing functions and then rebuild the lists by their current mode.
 * The filling flag keeps list changes made by code from acting as clicks, and the notes and links
 * vectors hold the entries whose indices match the list rows.
 */
#include "quillery/notes/BookMarksF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/find/FindWindowPlacement.h"
#include "quillery/help/HelpForm.h"
#include "quillery/notes/AnchorJump.h"
#include "quillery/notes/AutoAddBmkF.h"
#include "quillery/notes/NoteLinkEditing.h"
#include "quillery/notes/NotesMessage.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <QString>
#include <QStringList>
#include <cmath>

namespace {
// The one window that BookMarksF creates and OpenBookMarksF returns.
SingleWindow<BookMarksWindow> bookMarksWindow;

// ShowListsByChoice matches these by text. StoreShowOnLoadChoice falls back to the first one
// whenever the stored choice is not among them.
const QStringList ShowChoices = {QStringLiteral("all notes"),   QStringLiteral("all links"),
                                 QStringLiteral("bad notes"),   QStringLiteral("empty notes"),
                                 QStringLiteral("empty links"), QStringLiteral("nothing")};

// The design size in twips: it is the window's minimum size and the zero point of the layout
// offsets dW and dH.
constexpr double BookMarksDesignWidth = 4545, BookMarksDesignHeight = 4065;

// Grey boxes serve both for the editable name, href and type and for the read-only counts.
QLineEdit *GreyBox(QWidget *parent, bool readOnly)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(readOnly);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    box->setPalette(palette);
    return box;
}

// The selected rows of a list, first to last.
std::vector<int> SelectedRows(const QListWidget *list)
{
    std::vector<int> rows;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

bool HasSelection(const QListWidget *list)
{
    return !SelectedRows(list).empty();
}

// Rows outside entries are skipped, so a list longer than its entries yields fewer elements rather
// than reading past the vector.
std::vector<HtmlElement> ElementsOf(const AnchorEntries &entries, const std::vector<int> &rows)
{
    std::vector<HtmlElement> elements;
    for (int row : rows)
        if (row >= 0 && row < int(entries.size()))
            elements.push_back(entries[size_t(row)].element);
    return elements;
}

// Every row from 0 to count-1, for the commands that act on a whole list.
std::vector<int> AllRows(const QListWidget *list)
{
    std::vector<int> rows(size_t(list->count()));
    for (int row = 0; row < list->count(); ++row)
        rows[size_t(row)] = row;
    return rows;
}
} // namespace

BookMarksWindow::BookMarksWindow(NotesWindowBook book, QWidget *owner)
    : QWidget(owner, Qt::Window), book(std::move(book))
{
    setObjectName(QStringLiteral("BookMarksF"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Bookmarks and Links"));
    // The design size was made for a small font: the captions fit beside their boxes only so.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    const auto frame = [this](const QString &caption) { return new QGroupBox(caption, this); };
    const auto caption = [this](const char *text) { return new QCheckBox(QString::fromLatin1(text), this); };
    const auto button = [this](const char *text) { return new QPushButton(QString::fromLatin1(text), this); };
    // Page columns take no selection, focus or scroll bar, since they only follow their list;
    // anchor lists allow extended multi-selection.
    const auto list = [this](bool pages) {
        auto *l = new QListWidget(this);
        l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (pages) {
            l->setSelectionMode(QAbstractItemView::NoSelection);
            l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            l->setFocusPolicy(Qt::NoFocus);
        } else {
            l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
        return l;
    };
    FrName = frame({});
    FrBmark = frame(QStringLiteral("bookmarks"));
    FrLink = frame(QStringLiteral("links"));
    FrShowOnLoad = frame({});
    NameL = caption("name");
    NameT = GreyBox(this, false);
    HrefL = caption("href");
    HrefT = GreyBox(this, false);
    TypeT = caption("type");
    AnchorTypeT = GreyBox(this, false);
    SetNewAttributesB = button("set");
    // Set and the focus button stay hidden; the attribute change is reached by Return in the name
    // or href box.
    SetNewAttributesB->hide();
    ButFocusB = button("");
    ButFocusB->hide();
    BookmarksL = list(false);
    BookmarksPageL = list(true);
    AddBookmarkB = button("add");
    RemoveBookmarkB = button("remove");
    ClearAllBookmarksB = button("remove all ");
    Check1 = caption("total");
    TotBookmarksT = GreyBox(this, true);
    BmkSelL = caption("selected");
    BmkSelT = GreyBox(this, true);
    LinksL = list(false);
    LinksPageL = list(true);
    AddLinkB = button("add");
    RemoveLinkB = button("remove");
    ClearAllLinksB = button("remove all");
    Check2 = caption("total");
    TotLinksT = GreyBox(this, true);
    LnkSelL = caption("selected");
    LnkSelT = GreyBox(this, true);
    ShowOnLoadLab = caption("show");
    ShowOnLoadL = new QComboBox(this);
    ShowOnLoadL->setEditable(true);
    RefreshB = button("refresh");
    AutoAddB = button("auto add");
    Help = button("help");
    for (QGroupBox *f : {FrName, FrBmark, FrLink, FrShowOnLoad})
        f->lower();

    // Selection changes made while filling are ignored, so rebuilding one list does not run its
    // click handler and refill the other list.
    connect(BookmarksL, &QListWidget::itemSelectionChanged, this, [this] {
        if (!filling)
            BookmarksL_Click();
    });
    connect(LinksL, &QListWidget::itemSelectionChanged, this, [this] {
        if (!filling)
            LinksL_Click();
    });
    // A double click jumps to the entry in the book, then recounts the selected rows of both
    // lists.
    connect(BookmarksL, &QListWidget::itemDoubleClicked, this, [this] {
        GoToChosenNote();
        ShowSelectedCounts();
    });
    connect(LinksL, &QListWidget::itemDoubleClicked, this, [this] {
        GoToChosenLink();
        ShowSelectedCounts();
    });
    // The page columns keep their list's top row.
    connect(BookmarksL->verticalScrollBar(), &QScrollBar::valueChanged, BookmarksPageL->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(LinksL->verticalScrollBar(), &QScrollBar::valueChanged, LinksPageL->verticalScrollBar(),
            &QScrollBar::setValue);
    // The filter turns Delete in the notes list into removing the selected notes.
    BookmarksL->installEventFilter(this);
    // activated fires only for the user's choice, not for setCurrentText below.
    connect(ShowOnLoadL, &QComboBox::activated, this, &BookMarksWindow::ShowOnLoadL_Click);
    connect(RefreshB, &QPushButton::clicked, this, &BookMarksWindow::ShowListsByChoice);
    connect(Help, &QPushButton::clicked, this, &BookMarksWindow::Help_Click);
    connect(AddBookmarkB, &QPushButton::clicked, this, &BookMarksWindow::AddNote);
    connect(RemoveBookmarkB, &QPushButton::clicked, this, &BookMarksWindow::RemoveSelectedNotes);
    connect(ClearAllBookmarksB, &QPushButton::clicked, this, &BookMarksWindow::RemoveAllNotes);
    connect(AddLinkB, &QPushButton::clicked, this, &BookMarksWindow::AddNoteLink);
    connect(RemoveLinkB, &QPushButton::clicked, this, &BookMarksWindow::RemoveSelectedLinks);
    connect(ClearAllLinksB, &QPushButton::clicked, this, &BookMarksWindow::RemoveAllLinks);
    connect(SetNewAttributesB, &QPushButton::clicked, this, &BookMarksWindow::ChangeAnchorAttributes);
    connect(NameT, &QLineEdit::returnPressed, this, &BookMarksWindow::ChangeAnchorAttributes);
    connect(HrefT, &QLineEdit::returnPressed, this, &BookMarksWindow::ChangeAnchorAttributes);
    connect(AutoAddB, &QPushButton::clicked, this, [] { ShowAutoAddBmkF(); });

    // Form_Load: the design size is the smallest; the window stands right of the main window.
    setMinimumSize(TwipsToPixelsX(BookMarksDesignWidth), TwipsToPixelsY(BookMarksDesignHeight));
    resize(minimumSize());
    ShowOnLoadL->addItems(ShowChoices);
    LayoutControls();
    // The window is placed beside the owner only when there is one.
    if (owner)
        PlaceFormRelativeTo(owner, this, 0);
    // Replaces an unknown remembered choice by the first one before it is shown, so
    // ShowListsByChoice meets one of the six choices.
    StoreShowOnLoadChoice(false);
    ShowOnLoadL->setCurrentText(NotesShownOnLoad);
    ShowListsByChoice();
}

HtmlView *BookMarksWindow::bookView() const
{
    // Null when the book gives no view function or the function returns none; commands check this
    // before touching the book.
    return book.view ? book.view() : nullptr;
}

void BookMarksWindow::BeginBusyCaption(const QString &text)
{
    // The screen pointer changes while the caption tells what is being done; EndBusyCaption sets
    // both back.
    SetScreenMousePointer(11);
    setWindowTitle(QLatin1Char(' ') + text);
}

void BookMarksWindow::EndBusyCaption()
{
    SetScreenMousePointer(0);
    setWindowTitle(QStringLiteral(" Notes and Links"));
}

void BookMarksWindow::StoreShowOnLoadChoice(bool fromList)
{
    // The list's text is taken only when the window closes; the stored value is checked in both
    // cases.
    if (fromList)
        NotesShownOnLoad = ShowOnLoadL->currentText();
    if (!ShowChoices.contains(NotesShownOnLoad))
        NotesShownOnLoad = ShowChoices.front();
}

void BookMarksWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

void BookMarksWindow::LayoutControls()
{
    if (isMinimized())
        return;
    // Every control moves or stretches by the change from the design size: the
    // lists and their frames share the width half and half and take the height.
    const double dW = std::max(0.0, ScaleWidthTw(this) - BookMarksDesignWidth - PixelsToTwipsX(widenedForTexts));
    // Clamped at zero, so a window at design size keeps every control at its design place.
    const double dH = std::max(0.0, ScaleHeightTw(this) - BookMarksDesignHeight);
    const double h = dW / 2;
    struct Place
    {
        QWidget *control;
        double left, top, width, height;
    };
    // Controls right of the notes list shift by h, those at the far right by dW, and everything
    // below the lists by dH. LinksPageL starts two pixels inside the right edge of LinksL.
    const Place places[] = {
        {FrName, 20, -90, 4520 + dW, 525},
        {NameL, 50, 75, 850, 285},
        {NameT, 510, 75, 1210 + h, 285},
        {HrefL, 1720 + h, 75, 850, 285},
        {HrefT, 2050 + h, 75, 1210 + h, 285},
        {TypeT, 3290 + dW, 75, 850, 285},
        {AnchorTypeT, 3660 + dW, 75, 810, 285},
        {SetNewAttributesB, 5190 + dW, 60, 375, 345},
        {ButFocusB, 7320 + dW, 90, 405, 315},
        {FrBmark, 0, 450, 2250 + h, 3135 + dH},
        {BookmarksL, 70, 690, 1650 + h, 2190 + dH},
        {BookmarksPageL, 1710 + h, 690, 990, 2190 + dH},
        {AddBookmarkB, 70, 2910 + dH, 530, 285},
        {RemoveBookmarkB, 620, 2910 + dH, 680, 285},
        {ClearAllBookmarksB, 1320, 2910 + dH, 880, 285},
        {Check1, 40, 3240 + dH, 795, 285},
        {TotBookmarksT, 420, 3240 + dH, 550, 285},
        {BmkSelL, 980, 3240 + dH, 945, 285},
        {BmkSelT, 1650, 3240 + dH, 550, 285},
        {FrLink, 2280 + h, 450, 2250 + h, 3135 + dH},
        {LinksL, 2350 + h, 690, 1650 + h, 2190 + dH},
        {LinksPageL, 2350 + h + 1650 + h - 2 * TwipsPerPixelX, 690, 990, 2190 + dH},
        {AddLinkB, 2350 + h, 2910 + dH, 530, 285},
        {RemoveLinkB, 2890 + h, 2910 + dH, 680, 285},
        {ClearAllLinksB, 3600 + h, 2910 + dH, 880, 285},
        {Check2, 2330 + h, 3240 + dH, 855, 285},
        {TotLinksT, 2700 + h, 3240 + dH, 550, 285},
        {LnkSelL, 3260 + h, 3240 + dH, 945, 285},
        {LnkSelT, 3930 + h, 3240 + dH, 550, 285},
        {FrShowOnLoad, 0, 3510 + dH, 4530 + dW, 525},
        {ShowOnLoadLab, 40, 3670 + dH, 1240, 285},
        {ShowOnLoadL, 490, 3660 + dH, 1600, 315},
        {RefreshB, 2160, 3660 + dH, 650, 315},
        {AutoAddB, 2900, 3660 + dH, 800, 315},
        {Help, 3900 + dW, 3660 + dH, 570, 315},
    };
    for (const Place &p : places)
        MoveTw(p.control, p.left, p.top, p.width, p.height);
    // FitControlsToText returns the width it added this time; the running total feeds dW on the
    // next layout.
    widenedForTexts += FitControlsToText(this, widenedForTexts);
    // A page column shows only the part inside its frame, so its own edge stays hidden.
    for (auto [frame, list, pages] : {std::tuple{FrBmark, BookmarksL, BookmarksPageL}, std::tuple{FrLink, LinksL, LinksPageL}}) {
        // From the list's right edge to the frame's right edge, less two pixels. Example: a frame
        // at 0 of width 2250 and a list at 70 of width 1650 give 530 less two pixels, cutting the
        // 990-wide column at the frame.
        const double visible = LeftTw(frame) + WidthTw(frame) - LeftTw(list) - WidthTw(list) - 2 * TwipsPerPixelX;
        // At least one pixel wide, even when the frame ends before the list.
        pages->resize(std::max(1, TwipsToPixelsX(visible)), pages->height());
        // Raised so the column lies over the list's edge, which it overlaps, instead of under it.
        pages->raise();
    }
}

void BookMarksWindow::closeEvent(QCloseEvent *event)
{
    // The shown choice is stored so the next window the constructor builds opens with it; the help
    // form closes along with this window.
    StoreShowOnLoadChoice(true);
    CloseHelpForm();
    QWidget::closeEvent(event);
}

bool BookMarksWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Delete acts only on the notes list and is consumed there.
    if (watched == BookmarksL && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        RemoveSelectedNotes();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BookMarksWindow::setFrameCaption(QGroupBox *frame, const QString &mode, bool red)
{
    frame->setTitle(mode);
    // Red marks the problem modes; an empty style sheet restores the default caption colour.
    frame->setStyleSheet(red ? QStringLiteral("QGroupBox { color: #ff0000; }") : QString());
}

void BookMarksWindow::fillNotes(AnchorEntries entries)
{
    // The entries are moved in before the rows are rebuilt, so row i always matches notes[i], and
    // filling stops clear and addItem from running the click handler.
    filling = true;
    notes = std::move(entries);
    BookmarksL->clear();
    BookmarksPageL->clear();
    for (const AnchorEntry &entry : notes) {
        BookmarksL->addItem(entry.text);
        BookmarksPageL->addItem(entry.page);
    }
    // The total counts what the list shows, also after a note was added or removed here.
    TotBookmarksT->setText(QString::number(BookmarksL->count()));
    filling = false;
}

void BookMarksWindow::fillLinks(AnchorEntries entries)
{
    filling = true;
    links = std::move(entries);
    LinksL->clear();
    LinksPageL->clear();
    for (const AnchorEntry &entry : links) {
        LinksL->addItem(entry.text);
        LinksPageL->addItem(entry.page);
    }
    TotLinksT->setText(QString::number(LinksL->count()));
    filling = false;
}

// A selection made here acts as the user's click on the entry.
void BookMarksWindow::selectEntry(QListWidget *list, int row)
{
    // Out-of-range rows, including 0 on an empty list, select nothing and run no handler.
    if (row < 0 || row >= list->count())
        return;
    // The flag mutes the selection signal and the handler is then called directly, so it runs
    // once, even when the row was already selected.
    filling = true;
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    filling = false;
    if (list == BookmarksL)
        BookmarksL_Click();
    else
        LinksL_Click();
}

void BookMarksWindow::ShowListsByChoice()
{
    // The combo is editable, so the text can be typed; text that matches none of the choices
    // rebuilds nothing and only rereads the boxes.
    const QString choice = ShowOnLoadL->currentText();
    if (choice == QLatin1String("all notes")) {
        ShowAllNotes(false);
    } else if (choice == QLatin1String("all links")) {
        ShowAllLinks();
    } else if (choice == QLatin1String("bad notes")) {
        ShowBadNotes();
    } else if (choice == QLatin1String("empty notes")) {
        ShowEmptyNotes();
    } else if (choice == QLatin1String("empty links")) {
        ShowEmptyLinks();
    } else if (choice == QLatin1String("nothing")) {
        // "nothing" empties both lists and the attribute boxes and gives both frames plain
        // captions.
        fillNotes({});
        fillLinks({});
        NotesListMode = QStringLiteral("notes");
        LinksListMode = QStringLiteral("links");
        setFrameCaption(FrBmark, NotesListMode, false);
        setFrameCaption(FrLink, LinksListMode, false);
        for (QLineEdit *box : {NameT, HrefT, AnchorTypeT})
            box->clear();
    }
    if (ShowChoices.contains(choice)) {
        TotBookmarksT->setText(QString::number(BookmarksL->count()));
        TotLinksT->setText(QString::number(LinksL->count()));
    }
    // What the boxes show after the rebuild becomes the baseline that ChangeAnchorAttributes
    // compares new input against.
    ShownName = NameT->text();
    ShownHref = HrefT->text();
}

void BookMarksWindow::ShowAllNotes(bool selectRemembered)
{
    HtmlView *view = bookView();
    // The lists are emptied under filling before the busy caption, so old entries are gone while
    // the notes are collected.
    filling = true;
    BookmarksL->clear();
    BookmarksPageL->clear();
    filling = false;
    // The busy caption shows only when the book has anchors; EndBusyCaption runs in every case.
    if (view && view->document().anchors().length() > 0)
        BeginBusyCaption(QStringLiteral("...getting all notes..."));
    fillNotes(view ? AllNotes(view->document(), VScrollPageSize) : AnchorEntries());
    // Row 0 by default. With selectRemembered, the note whose name equals noteToSelect is chosen
    // instead, such as the one AddNote just made; with no match the choice stays on row 0.
    int row = notes.empty() ? -1 : 0;
    if (selectRemembered && !noteToSelect.isEmpty())
        for (size_t i = 0; i < notes.size(); ++i)
            if (NoteName(notes[i].element) == noteToSelect) {
                row = int(i);
                break;
            }
    NotesListMode = QStringLiteral("all notes");
    setFrameCaption(FrBmark, NotesListMode, false);
    selectEntry(BookmarksL, row);
    if (row >= 0)
        BookmarksL->scrollToItem(BookmarksL->item(row), QAbstractItemView::PositionAtTop);
    // Cleared so that a later rebuild does not pick the same note again.
    noteToSelect.clear();
    ShowLinksOfChosenNote();
    EndBusyCaption();
}

void BookMarksWindow::ShowBadNotes()
{
    HtmlView *view = bookView();
    // Links are emptied and no note is selected here, so ShowLinksOfChosenNote finds no selection
    // and the links list stays empty.
    fillLinks({});
    if (view && view->document().anchors().length() > 0)
        BeginBusyCaption(QStringLiteral("...getting bad notes..."));
    fillNotes(view ? BadNotes(view->document(), VScrollPageSize) : AnchorEntries());
    NotesListMode = QStringLiteral("bad notes");
    setFrameCaption(FrBmark, NotesListMode, true);
    ShowLinksOfChosenNote();
    EndBusyCaption();
}

void BookMarksWindow::ShowEmptyNotes()
{
    HtmlView *view = bookView();
    fillLinks({});
    if (view && view->document().anchors().length() > 0)
        BeginBusyCaption(QStringLiteral("...getting empty notes..."));
    fillNotes(view ? EmptyNotes(view->document(), VScrollPageSize) : AnchorEntries());
    NotesListMode = QStringLiteral("empty notes");
    setFrameCaption(FrBmark, NotesListMode, true);
    // Unlike bad notes, the first empty note is chosen, and its links are listed.
    selectEntry(BookmarksL, 0);
    ShowLinksOfChosenNote();
    EndBusyCaption();
}

void BookMarksWindow::ShowAllLinks()
{
    HtmlView *view = bookView();
    fillNotes({});
    if (view && view->document().links().length() > 0)
        BeginBusyCaption(QStringLiteral("...getting all links..."));
    fillLinks(view ? AllLinks(view->document(), VScrollPageSize) : AnchorEntries());
    LinksListMode = QStringLiteral("all links");
    setFrameCaption(FrLink, LinksListMode, false);
    // Choosing the first link runs LinksL_Click. ShowNotesOfChosenLink then fills the notes list
    // from that link.
    selectEntry(LinksL, 0);
    ShowNotesOfChosenLink();
    EndBusyCaption();
}

void BookMarksWindow::ShowEmptyLinks()
{
    HtmlView *view = bookView();
    fillNotes({});
    if (view && view->document().links().length() > 0)
        BeginBusyCaption(QStringLiteral("...getting empty links..."));
    fillLinks(view ? EmptyLinks(view->document(), VScrollPageSize) : AnchorEntries());
    // The caption turns red only after the list, the choice and the notes are done.
    LinksListMode = QStringLiteral("empty links");
    selectEntry(LinksL, 0);
    ShowNotesOfChosenLink();
    EndBusyCaption();
    setFrameCaption(FrLink, LinksListMode, true);
}

void BookMarksWindow::ShowLinksOfChosenNote()
{
    HtmlView *view = bookView();
    const int row = BookmarksL->currentRow();
    AnchorEntries found;
    // Links are looked up by the chosen note's name. No view, no selection, or a row beyond notes
    // gives an empty list.
    if (view && HasSelection(BookmarksL) && row >= 0 && row < int(notes.size()))
        found = LinksOfNote(view->document(), NoteName(notes[size_t(row)].element), VScrollPageSize);
    fillLinks(std::move(found));
    // The mode is set even when nothing was found, so later clicks on notes keep refreshing this
    // list.
    LinksListMode = QStringLiteral("links of chosen note");
    setFrameCaption(FrLink, LinksListMode, false);
}

void BookMarksWindow::ShowNotesOfChosenLink()
{
    HtmlView *view = bookView();
    const int row = LinksL->currentRow();
    AnchorEntries found;
    if (view && HasSelection(LinksL) && row >= 0 && row < int(links.size()))
        found = NotesOfLink(view->document(), LinkTarget(links[size_t(row)].element), VScrollPageSize);
    fillNotes(std::move(found));
    NotesListMode = QStringLiteral("notes of chosen link");
    setFrameCaption(FrBmark, NotesListMode, false);
    // Both frame captions are reset, which removes a red caption left on the links frame.
    setFrameCaption(FrLink, LinksListMode, false);
}

void BookMarksWindow::ShowAnchorAttributes(const QString &kind)
{
    for (QLineEdit *box : {NameT, HrefT, AnchorTypeT})
        box->clear();
    ShownName.clear();
    ShownHref.clear();
    // Only "note" and "link" fill the boxes; any other kind leaves them cleared.
    const bool note = kind == QLatin1String("note");
    if (!note && kind != QLatin1String("link"))
        return;
    const QListWidget *list = note ? BookmarksL : LinksL;
    const AnchorEntries &entries = note ? notes : links;
    const int row = list->currentRow();
    if (row < 0 || row >= int(entries.size()))
        return;
    const HtmlElement &anchor = entries[size_t(row)].element;
    const QString name = NoteName(anchor);
    const QString target = LinkTarget(anchor);
    // An anchor with neither a name nor an href shows nothing.
    if (name.isEmpty() && target.isEmpty())
        return;
    NameT->setText(name);
    HrefT->setText(target);
    // A name alone gives "note", an href alone gives "link", and both give "mixed".
    AnchorTypeT->setText(QLatin1String(name.isEmpty() ? "link" : target.isEmpty() ? "note" : "mixed"));
    // The values shown before editing; ChangeAnchorAttributes uses them to spot a change and
    // passes them as the old values.
    ShownName = name;
    ShownHref = target;
}

void BookMarksWindow::ShowSelectedCounts()
{
    BmkSelT->setText(QString::number(SelectedRows(BookmarksL).size()));
    LnkSelT->setText(QString::number(SelectedRows(LinksL).size()));
}

void BookMarksWindow::BookmarksL_Click()
{
    // LastClickedList decides which list ChangeAnchorAttributes edits.
    LastClickedList = QStringLiteral("notes");
    // In "all links" mode the links list stays whole; otherwise it follows the chosen note.
    if (LinksListMode != QLatin1String("all links"))
        ShowLinksOfChosenNote();
    ShowAnchorAttributes(QStringLiteral("note"));
    ShowSelectedCounts();
}

void BookMarksWindow::LinksL_Click()
{
    LastClickedList = QStringLiteral("links");
    // Likewise the notes list follows the chosen link unless it shows all notes.
    if (NotesListMode != QLatin1String("all notes"))
        ShowNotesOfChosenLink();
    ShowAnchorAttributes(QStringLiteral("link"));
    ShowSelectedCounts();
}

void BookMarksWindow::ShowOnLoadL_Click()
{
    ButFocusB->setFocus();
    ShowListsByChoice();
    ShowSelectedCounts();
}

void BookMarksWindow::Help_Click()
{
    Show_CurrentHelp(ProgramFolder + QStringLiteral("/help/LeafwrightBookmarksHelpRus.htm"),
                     ProgramFolder + QStringLiteral("/help/LeafwrightBookmarksHelpEng.htm"),
                     QStringLiteral("Notes and Links \"Quick Help\""), 0, 0, QString(), 0, 0, 0);
}

void BookMarksWindow::goTo(const AnchorEntry &entry, bool windowFirst)
{
    HtmlView *view = bookView();
    // Nothing happens without a view, or when GoToAnchor refuses an anchor that is no longer in
    // the book.
    if (!view || !GoToAnchor(*view, entry.element))
        return;
    // book.jumped, when set, runs after the jump.
    const auto followBar = [this] {
        if (book.jumped)
            book.jumped();
    };
    // The window steps up or down when it covers the selection it went to.
    const auto clearOfSelection = [this, view] {
        // No move without a selection, or while this window is hidden.
        const TextRange range = selectionOf(view->document()).createRange();
        if (range.isNull() || !isVisible())
            return;
        const QRect inView = range.getBoundingClientRect();
        ClearOfRangeRequest clear;
        clear.window = frameGeometry();
        // The range's rectangle is mapped from the viewport to the screen so it can be compared
        // with this window's frame geometry.
        clear.range = QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
        const QWidget *main = view->window();
        // The limits are the main window's bottom and right edges plus one.
        clear.bottomLimit = main->frameGeometry().bottom() + 1;
        clear.rightLimit = main->frameGeometry().right() + 1;
        clear.screenHeight = screen() ? screen()->geometry().height() : 0;
        clear.titleHeight = frameGeometry().height() - height();
        const int top = WindowTopClearOfRange(clear);
        // The window moves only up or down, and only when WindowTopClearOfRange returns a
        // different top.
        if (top != clear.window.top())
            move(x(), top);
    };
    // Links move the window before jumped runs; notes run jumped first.
    if (windowFirst) {
        clearOfSelection();
        followBar();
    } else {
        followBar();
        clearOfSelection();
    }
}

void BookMarksWindow::GoToChosenNote()
{
    const int row = BookmarksL->currentRow();
    // A note needs only a current row.
    if (row >= 0 && row < int(notes.size()))
        goTo(notes[size_t(row)], false);
}

void BookMarksWindow::GoToChosenLink()
{
    const int row = LinksL->currentRow();
    // A link also needs a selection, not just a current row.
    if (HasSelection(LinksL) && row >= 0 && row < int(links.size()))
        goTo(links[size_t(row)], true);
}

void BookMarksWindow::AddNote()
{
    // Cleared first so a failed add leaves no name to select.
    noteToSelect.clear();
    HtmlView *view = bookView();
    if (!view)
        return;
    QString name;
    // name receives the new note's name, which is used to select it after the rebuild.
    const NoteEditOutcome outcome = ::AddNote(EditingContextOf(*view), name);
    // Only NoSelection shows a message; any other outcome rebuilds all notes and selects the named
    // one.
    if (outcome == NoteEditOutcome::NoSelection) {
        ShowNotesMessage("\"add note\" operation failed: no word selected in the main window.\n"
                "In order to perform this operation\nselect first some word in the main window.",
                "Сноска не добавлена.\nДля того, чтобы добавить новую сноску,\n"
                "надо сначала выбрать в главном окне слово, на которое Вы хотите поставить сноску.");
        return;
    }
    noteToSelect = name;
    ShowAllNotes(true);
}

void BookMarksWindow::AddNoteLink()
{
    HtmlView *view = bookView();
    const int row = BookmarksL->currentRow();
    // The chosen note is checked before the view, so this message shows even when there is no
    // book.
    if (row < 0 || row >= int(notes.size())) {
        ShowNotesMessage("\"add note link\" operation failed: no note has been selected.\n"
                "In order to perform this operation\nselect first some note from the \"note name\" list.",
                "Ссылка не добавлена: не выбрана сноска.\nДля того, чтобы добавить новую ссылку к сноске,\n"
                "надо сначала выбрать сноску в окне \"note name\".");
        return;
    }
    if (!view)
        return;
    const NoteEditOutcome outcome = ::AddNoteLink(EditingContextOf(*view), notes[size_t(row)].element);
    // Only NoText shows a message; otherwise the chosen note's links are read again so the new
    // link appears.
    if (outcome == NoteEditOutcome::NoText) {
        ShowNotesMessage("\"add link\" operation failed: nothing selected in the main window.\n"
                "In order to perform this operation\nselect first some text in the main window.",
                "Ссылка не добавлена: не выбран текст ссылки в главном окне.\n"
                "Для того, чтобы добавить новую ссылку,\nнадо сначала выбрать какой-либо текст в главном окне.");
        return;
    }
    ShowLinksOfChosenNote();
}

// Any other mode, including "notes of chosen link", rebuilds as all notes.
void BookMarksWindow::rebuildNotesByMode()
{
    if (NotesListMode == QLatin1String("bad notes"))
        ShowBadNotes();
    else if (NotesListMode == QLatin1String("empty notes"))
        ShowEmptyNotes();
    else
        ShowAllNotes(false);
}

// Any mode but "empty links" rebuilds as all links, including "links of chosen note".
void BookMarksWindow::rebuildLinksByMode()
{
    if (LinksListMode == QLatin1String("empty links"))
        ShowEmptyLinks();
    else
        ShowAllLinks();
}

void BookMarksWindow::RemoveSelectedNotes()
{
    HtmlView *view = bookView();
    // An empty list or a missing view returns silently; a list with no selection shows a message.
    if (BookmarksL->count() == 0 || !view)
        return;
    const std::vector<int> rows = SelectedRows(BookmarksL);
    if (rows.empty()) {
        ShowNotesMessage("\"remove note\" operation failed: no note has been selected.",
                "сноска не удалена, т.к. она не была выбрана в окне \"notes\".");
        return;
    }
    BeginBusyCaption(QStringLiteral("...removing selected notes..."));
    // The elements are taken from notes by row before the rebuild renumbers the rows.
    RemoveNotes(EditingContextOf(*view), ElementsOf(notes, rows));
    rebuildNotesByMode();
    EndBusyCaption();
}

void BookMarksWindow::RemoveAllNotes()
{
    HtmlView *view = bookView();
    // Every listed note is removed, selected or not. The boxes and totals are cleared in every
    // case.
    if (BookmarksL->count() > 0 && view) {
        BeginBusyCaption(QStringLiteral("...removing all notes..."));
        RemoveNotes(EditingContextOf(*view), ElementsOf(notes, AllRows(BookmarksL)));
        rebuildNotesByMode();
        EndBusyCaption();
    }
    ClearAnchorBoxes();
}

void BookMarksWindow::RemoveSelectedLinks()
{
    HtmlView *view = bookView();
    if (LinksL->count() == 0 || !view)
        return;
    const std::vector<int> rows = SelectedRows(LinksL);
    if (rows.empty()) {
        ShowNotesMessage("\"remove link\" operation failed: no link has been selected.",
                "ссылка не удалена, т.к. она не была выбрана в окне \"links\".");
        return;
    }
    BeginBusyCaption(QStringLiteral("...removing selected links..."));
    RemoveLinks(EditingContextOf(*view), ElementsOf(links, rows));
    // The links list is rebuilt by its own mode after the removal.
    rebuildLinksByMode();
    EndBusyCaption();
}

void BookMarksWindow::RemoveAllLinks()
{
    HtmlView *view = bookView();
    if (LinksL->count() > 0 && view) {
        if (!HasSelection(LinksL)) {
            ShowNotesMessage("\"remove links\" operation failed: no links have been selected.",
                    "ссылки не удалены, т.к. они не были выбраны в окне \"links\".");
        } else {
            BeginBusyCaption(QStringLiteral("...removing selected links..."));
            RemoveLinks(EditingContextOf(*view), ElementsOf(links, AllRows(LinksL)));
            rebuildLinksByMode();
            EndBusyCaption();
        }
    }
    ClearAnchorBoxes();
}

void BookMarksWindow::ClearAnchorBoxes()
{
    // The totals are cleared too; the next fill writes them again.
    for (QLineEdit *box : {NameT, HrefT, AnchorTypeT, TotBookmarksT, TotLinksT})
        box->clear();
}

void BookMarksWindow::ChangeAnchorAttributes()
{
    HtmlView *view = bookView();
    // Input is trimmed of blanks. Both fields empty, or both equal to ShownName and ShownHref,
    // changes nothing.
    const QString newName = TrimBlanks(NameT->text());
    const QString newHref = TrimBlanks(HrefT->text());
    if (!view || (newName.isEmpty() && newHref.isEmpty()) || (newName == ShownName && newHref == ShownHref))
        return;
    // Only the last clicked list is edited, and only its current row while it has a selection.
    const bool onNotes = LastClickedList == QLatin1String("notes");
    if (!onNotes && LastClickedList != QLatin1String("links"))
        return;
    QListWidget *list = onNotes ? BookmarksL : LinksL;
    const AnchorEntries &entries = onNotes ? notes : links;
    const int row = list->currentRow();
    if (!HasSelection(list) || row < 0 || row >= int(entries.size()))
        return;
    // Each list's chosen and top rows come back after the rebuild.
    struct Kept
    {
        QListWidget *list;
        int current, top;
    };
    std::vector<Kept> kept;
    // For each list this keeps the current row when something is selected, else -1, and the scroll
    // value when the list is not empty, else -1.
    for (QListWidget *l : {BookmarksL, LinksL})
        kept.push_back({l, HasSelection(l) ? l->currentRow() : -1, l->count() ? l->verticalScrollBar()->value() : -1});
    BeginBusyCaption(QStringLiteral("...changing anchor attributes..."));
    const bool changed = ::ChangeAnchorAttributes(EditingContextOf(*view), entries[size_t(row)].element, ShownName,
                                                  ShownHref, newName, newHref);
    // The lists are rebuilt only when the edit reports a change.
    if (changed) {
        // Rebuilt by the show choice. Each list's row is then reselected through selectEntry,
        // which reruns its click handler and ignores rows the rebuild no longer has. Last, the
        // list is scrolled back.
        ShowListsByChoice();
        for (const Kept &k : kept) {
            if (k.current >= 0)
                selectEntry(k.list, k.current);
            if (k.top >= 0)
                k.list->verticalScrollBar()->setValue(k.top);
        }
    }
    EndBusyCaption();
}

BookMarksWindow *BookMarksF(const NotesWindowBook &book, QWidget *owner)
{
    // book and owner reach only a window that the creating function makes.
    return bookMarksWindow.instance([&] { return new BookMarksWindow(book, owner); });
}

BookMarksWindow *OpenBookMarksF()
{
    // No creating function is passed, so this call cannot build a window.
    return bookMarksWindow.existing();
}
