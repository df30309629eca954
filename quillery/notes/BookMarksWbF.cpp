/*
 * Shows the open book's bookmarks in one HTML list and the links of a chosen bookmark, or the
 * book's outer links, in another, each with a page column beside it. An entry is chosen by
 * painting its DIV's background, so the choice lives in each list's DOM, and the getters read it
 * back from the painted colours. A single click on a bookmark paints it and rebuilds the links
 * list from the first painted bookmark. A double click also jumps the book view to the anchor and
 * then calls `book.jumped`. The constructor builds and lays out the controls, then loads the
 * bookmarks; every load ends by listing the outer links.
 */
#include "quillery/notes/BookMarksWbF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/SingleWindow.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/help/HelpForm.h"
#include "quillery/notes/AnchorJump.h"
#include "quillery/notes/BookmarkEditing.h"
#include "quillery/notes/BookmarkPages.h"
#include "quillery/windows/InfoWindows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QString>

namespace {
// Holds the one window that BookMarksWbF and OpenBookMarksWbF hand out.
SingleWindow<BookMarksWbWindow> bookMarksWbWindow;

// Design size in twips; LayoutControls places every control against it and adds only the height
// the window gains beyond it.
constexpr double WbDesignWidth = 7605, WbDesignHeight = 3375;
// The links column's caption while outer links are listed; because it lacks the word "bookmark",
// setLinkHeader shows the hint asking for a click on a bookmark name.
const QString OuterLinkHeader = QStringLiteral("       outer link name");

// The list position of the entry holding `element` (the id of its DIV), -1 beside the entries.
int EntryHolding(HtmlElement element)
{
    // Walks up from the clicked element to the nearest DIV, itself included. A click on text
    // inside <div id="3"> gives 3, a DIV with a non-numeric id gives -1, and a click that meets no
    // DIV at all also gives -1.
    for (; element; element = element.parentElement())
        if (element.tagName() == QLatin1String("DIV")) {
            bool number = false;
            const int entry = element.id().toInt(&number);
            return number ? entry : -1;
        }
    return -1;
}

HtmlElement EntryElement(HtmlView *list, int entry)
{
    // Entry DIVs carry their list position as their id, so entry 5 is looked up as "5"; an element
    // with that id that is not a DIV yields an empty element.
    const HtmlElement div = list->document().getElementById(QString::number(entry));
    return div.tagName() == QLatin1String("DIV") ? div : HtmlElement();
}

void PaintEntry(HtmlView *list, int entry, bool chosen)
{
    HtmlStyle style = EntryElement(list, entry).style();
    style.setBackgroundColor(QLatin1String(chosen ? ChosenEntryBack : EntryBack));
    style.setColor(QLatin1String(chosen ? ChosenEntryText : EntryText));
}

bool Chosen(HtmlView *list, int entry)
{
    // Being chosen is read from the painted background, not from a field. The comparison ignores
    // letter case, so the colour matches however its hex digits come back.
    return EntryElement(list, entry).style().backgroundColor().compare(QLatin1String(ChosenEntryBack),
                                                                       Qt::CaseInsensitive)
        == 0;
}

int FirstChosen(HtmlView *list, size_t count)
{
    // Only the first `count` ids are checked, so this returns the lowest painted entry, or -1 when
    // none is painted.
    for (int entry = 0; entry < int(count); ++entry)
        if (Chosen(list, entry))
            return entry;
    return -1;
}
} // namespace

BookMarksWbWindow::BookMarksWbWindow(NotesWindowBook book, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint), book(std::move(book))
{
    setObjectName(QStringLiteral("BookMarksWbF"));
    // Closing destroys the window, so the next call to BookMarksWbF builds and loads a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Leafwright \"Bookmarks\" (MultiLanguage)"));
    // The design size was made for a small font: the captions fit their places only so.
    QFont small = font();
    // The twip positions in LayoutControls were made for this size; a larger font would make
    // captions overrun their places.
    small.setPointSize(8);
    setFont(small);
    const auto label = [this](const char *text) { return new QLabel(QString::fromLatin1(text), this); };
    const auto button = [this](const char *text) { return new QPushButton(QString::fromLatin1(text), this); };
    Label2 = label("page");
    Label1 = label("bookmark name");
    Label3 = label("page");
    Label4 = label("bookmark link name");
    Label5 = label("click on bookmark name to see its links");
    Label5->setStyleSheet(QStringLiteral("color: #ff0000;"));
    Label5->setCursor(Qt::PointingHandCursor);
    // Label5 is a plain label; eventFilter turns its left-button release into Label5_Click.
    Label5->installEventFilter(this);
    // Page columns are made without scroll bars and cannot take focus; listen scrolls each one
    // together with the list it belongs to.
    BookmarkPosL = listView(true, false);
    BookmarksNamesL = listView(false, true);
    RefsPage = listView(true, false);
    BookmarksRefL = listView(false, true);
    Help = button("help");
    Add = button("add");
    Remove = button("remove");
    ClearAll = button("clear all");
    AddRef = button("add");
    RemoveRef = button("remove");
    ClearAllRef = button("clear all");
    nameL = label("name");
    urlL = label("URL");
    nameT = listView(false, false);
    urlT = listView(false, false);
    doneLink = button("done");
    CancelLink = button("cancel");
    // The outer-link name and URL fields and their buttons start hidden; LayoutControls still
    // places them.
    for (QWidget *hidden : {static_cast<QWidget *>(nameL), static_cast<QWidget *>(urlL),
                            static_cast<QWidget *>(nameT), static_cast<QWidget *>(urlT),
                            static_cast<QWidget *>(doneLink), static_cast<QWidget *>(CancelLink)})
        hidden->hide();
    listen(BookmarksNamesL, BookmarkPosL, true);
    listen(BookmarksRefL, RefsPage, false);
    // The name field takes focus only once its document has loaded and only while it is visible.
    connect(nameT, &HtmlView::DocumentComplete, this, [this] {
        if (nameT->isVisible())
            nameT->setFocus();
    });

    connect(Help, &QPushButton::clicked, this, &BookMarksWbWindow::Help_Click);
    connect(Add, &QPushButton::clicked, this, &BookMarksWbWindow::Add_Click);
    connect(Remove, &QPushButton::clicked, this, &BookMarksWbWindow::RemoveChosenBookmark);
    connect(ClearAll, &QPushButton::clicked, this, &BookMarksWbWindow::ClearAllBookmarks);
    connect(AddRef, &QPushButton::clicked, this, &BookMarksWbWindow::AddRef_Click);
    connect(RemoveRef, &QPushButton::clicked, this, &BookMarksWbWindow::RemoveChosenLink);
    connect(ClearAllRef, &QPushButton::clicked, this, &BookMarksWbWindow::ClearListedLinks);
    connect(doneLink, &QPushButton::clicked, this, &BookMarksWbWindow::doneLink_Click);
    connect(CancelLink, &QPushButton::clicked, this, &BookMarksWbWindow::CancelLink_Click);

    // Form_Load: the width stays that of the design, the height grows only.
    setFixedWidth(TwipsToPixelsX(WbDesignWidth));
    // The width is fixed while the height has only a floor, so the user can stretch the lists down
    // but never narrow them.
    setMinimumHeight(TwipsToPixelsY(WbDesignHeight));
    resize(width(), minimumHeight());
    // Design list height and button top in twips. LayoutControls adds the height growth to both: a
    // window 3675 twips high gives d = 300, so the lists are 2505 tall and the buttons sit at
    // 3270.
    loadListHeight = 2205;
    loadButtonTop = 2970;
    LayoutControls();
    // false: on the first load no bookmark is highlighted.
    GetBookmarks(false);
}

HtmlView *BookMarksWbWindow::listView(bool pageColumn, bool scrollBars)
{
    auto *view = new HtmlView(this);
    view->setScrollBarsEnabled(scrollBars);
    if (pageColumn)
        view->setFocusPolicy(Qt::NoFocus);
    // The lists never navigate: an entry's href is only there to show the hand pointer.
    connect(view, &HtmlView::BeforeNavigate2, view, [](const QString &, bool *cancel) { *cancel = true; });
    return view;
}

// Clicks and double clicks choose entries; scrolling the list scrolls its page column with it.
void BookMarksWbWindow::listen(HtmlView *list, HtmlView *pages, bool bookmarkList)
{
    // Handlers are set on the list's own document, so they must be set again whenever that
    // document is replaced.
    DomWindow &events = DomWindow::of(list->document());
    const auto choose = [this, list, bookmarkList](DomEvent &event, bool go) {
        const int entry = EntryHolding(event.srcElement);
        if (bookmarkList) {
            // A double click never extends the choice, even with Ctrl held, so the jump goes to
            // the single entry under the pointer.
            ChooseBookmarkEntry(entry, event.ctrlKey && !go, go);
            if (!go) {
                // A single click switches the right-hand list to the first painted bookmark's
                // links, and the hint then offers the outer links.
                setLinkHeader(BookmarkLinkHeader);
                GetBookmarkLinks();
            }
        } else {
            ChooseLinkEntry(entry, go);
        }
        // A double click selects the word under it before it reaches here: the highlight is the choice.
        if (go)
            selectionOf(list->document()).empty();
        return false;
    };
    events.setDocumentHandler(QStringLiteral("onclick"), [choose](DomEvent &event) { return choose(event, false); });
    events.setDocumentHandler(QStringLiteral("ondblclick"), [choose](DomEvent &event) { return choose(event, true); });
    events.setWindowHandler(QStringLiteral("onscroll"), [list, pages](DomEvent &) {
        // Copies the list's scroll offset to its page column, which has no scroll bars of its own,
        // so page numbers stay level with their entries.
        DomWindow::of(pages->document()).scrollTo(0, list->document().body().scrollTop());
        return true;
    });
}

HtmlView *BookMarksWbWindow::bookView() const
{
    return book.view ? book.view() : nullptr;
}

void BookMarksWbWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

void BookMarksWbWindow::LayoutControls()
{
    // Clamped at zero, so a window shorter than the design still uses the design sizes instead of
    // shrinking the lists.
    const double d = std::max(0.0, ScaleHeightTw(this) - WbDesignHeight);
    const double listHeight = loadListHeight + d, buttonTop = loadButtonTop + d;
    struct Place
    {
        QWidget *control;
        double left, top, width, height;
    };
    const Place places[] = {
        {Label2, 150, 420, 420, 225},
        {Label1, 1560, 420, 1245, 225},
        {Label3, 3900, 420, 420, 225},
        {Label4, 5010, 435, 1695, 225},
        {Label5, LeftTw(Label5), 75, 2775, 195},
        {BookmarkPosL, 90, 720, 495, listHeight},
        {BookmarksNamesL, 570, 720, 3195, listHeight},
        {RefsPage, 3840, 720, 495, listHeight},
        {BookmarksRefL, 4320, 720, 3195, listHeight},
        {Help, 90, buttonTop, 525, 348},
        {Add, 930, buttonTop, 708, 345},
        {Remove, 1860, buttonTop, 720, 345},
        {ClearAll, 2760, buttonTop, 720, 345},
        {AddRef, 4590, buttonTop, 720, 345},
        {RemoveRef, 5520, buttonTop, 720, 345},
        {ClearAllRef, 6450, buttonTop, 720, 345},
        {nameL, 64, 36, 480, 228},
        {urlL, 64, 432, 408, 228},
    };
    for (const Place &p : places)
        MoveTw(p.control, p.left, p.top, p.width, p.height);
    // Labels are sized to their text after being placed, so the outer-link fields below can start
    // right where nameL's text ends.
    for (QLabel *caption : {Label1, Label2, Label3, Label4, nameL, urlL})
        caption->adjustSize();
    // The outer-link entry: the fields right of the name label, "done" and "cancel" right of them.
    const double fieldLeft = LeftTw(nameL) + WidthTw(nameL);
    MoveTw(nameT, fieldLeft, TopTw(nameL), 6135, 345);
    // urlT sits one pixel below nameT, and urlL is then moved level with it.
    MoveTw(urlT, fieldLeft, TopTw(nameL) + HeightTw(nameT) + TwipsPerPixelY, 6135, 345);
    MoveTw(urlL, LeftTw(urlL), TopTw(urlT), 408, 228);
    const double buttonLeft = fieldLeft + WidthTw(nameT) + 4 * TwipsPerPixelX;
    MoveTw(doneLink, buttonLeft, TopTw(nameT), 780, 345);
    MoveTw(CancelLink, buttonLeft, TopTw(urlT), 780, 345);
    centreHint();
}

void BookMarksWbWindow::centreHint()
{
    Label5->adjustSize();
    // Centres the hint across the window and keeps its height, so a longer caption stays centred.
    Label5->move(width() / 2 - Label5->width() / 2, Label5->y());
}

void BookMarksWbWindow::closeEvent(QCloseEvent *event)
{
    CloseHelpForm();
    QWidget::closeEvent(event);
}

bool BookMarksWbWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label5 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label5_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BookMarksWbWindow::setLinkHeader(const QString &caption)
{
    Label4->setText(caption);
    Label4->adjustSize();
    // The hint offers whichever list is not shown: when the caption names bookmarks, the outer
    // links are offered; otherwise it asks for a click on a bookmark name.
    Label5->setText(caption.contains(QLatin1String("bookmark")) ? QStringLiteral("click here to see outer links")
                                                                : QStringLiteral("click on bookmark name to see its links"));
    centreHint();
}

void BookMarksWbWindow::beginWait(const QString &what)
{
    // Called only before long work; endWait puts the pointer back and must follow every call.
    SetScreenMousePointer(11);
    SpellInfoFWindow *wait = SpellInfoF();
    wait->setWindowTitle(QStringLiteral("Leafwright"));
    wait->SpellReport->setText(CrLf + what + CrLf + QStringLiteral("wait please"));
    wait->show();
    // Repaints at once so the message is drawn before the blocking work starts.
    wait->repaint();
}

void BookMarksWbWindow::endWait()
{
    UnloadSpellInfoF();
    SetScreenMousePointer(0);
}

void BookMarksWbWindow::GetBookmarks(bool highlightNewest)
{
    HtmlView *view = bookView();
    // The wait window appears only when the document has anchors, and the matching endWait at the
    // end uses the same test.
    const bool anchors = view && view->document().anchors().length() > 0;
    if (anchors)
        beginWait(QStringLiteral("...getting bookmarks..."));
    bookmarks = anchors ? AllBookmarks(view->document(), VScrollPageSize) : AnchorEntries();
    BookmarkCounter = BookmarkCounterOf(bookmarks);
    // With no bookmarks the hint is hidden, since there is nothing to click.
    Label5->setVisible(!bookmarks.empty());
    BookmarksNamesL->setDocumentHTML(BookmarkEntriesPage(bookmarks));
    // Both lists are built from the same entries, so row k of the names matches row k of the page
    // column.
    BookmarkPosL->setDocumentHTML(BookmarkPageColumn(bookmarks));
    // The new documents have nothing painted yet, so the remembered choice is cleared.
    ChosenBookmarkEntry = -1;
    if (highlightNewest && BookmarkCounter > 0) {
        // The newest bookmark is the one whose name carries the counter.
        AnchorEntries one(1);
        // Each entry is wrapped alone in `one` so BookmarkCounterOf gives that entry's own
        // counter; the first entry that matches the overall counter is highlighted.
        for (size_t k = 0; k < bookmarks.size(); ++k) {
            one[0] = bookmarks[k];
            if (BookmarkCounterOf(one) == BookmarkCounter) {
                HighLightChosenBookmark(int(k));
                break;
            }
        }
    }
    // Every load ends by listing the outer links, replacing any links of a bookmark.
    GetOuterLinks();
    if (anchors)
        endWait();
}

void BookMarksWbWindow::showLinks(AnchorEntries entries, bool outer)
{
    links = std::move(entries);
    outerListed = outer;
    // The rebuilt list has nothing painted, so no link stays chosen.
    ChosenLinkEntry = -1;
    BookmarksRefL->setDocumentHTML(BookmarkEntriesPage(links));
    RefsPage->setDocumentHTML(BookmarkPageColumn(links));
}

void BookMarksWbWindow::GetBookmarkLinks()
{
    HtmlView *view = bookView();
    const int chosen = GetChosenBookmark();
    // With no bookmark chosen the name looked for is empty: only links to "" match.
    const QString name = chosen >= 0 ? NoteName(bookmarks[size_t(chosen)].element) : QString();
    showLinks(view ? LinksOfNote(view->document(), name, VScrollPageSize) : AnchorEntries(), false);
}

void BookMarksWbWindow::GetOuterLinks()
{
    HtmlView *view = bookView();
    AnchorEntries outer = view ? OuterLinks(view->document(), VScrollPageSize) : AnchorEntries();
    // The caption changes only when outer links exist; with none, the previous caption and hint
    // stay.
    if (!outer.empty())
        setLinkHeader(OuterLinkHeader);
    showLinks(std::move(outer), true);
}

int BookMarksWbWindow::GetChosenBookmark() const
{
    return FirstChosen(BookmarksNamesL, bookmarks.size());
}

std::vector<HtmlElement> BookMarksWbWindow::chosenBookmarks() const
{
    std::vector<HtmlElement> chosen;
    // Gives every painted bookmark in list order; Ctrl+click can paint several.
    for (int entry = 0; entry < int(bookmarks.size()); ++entry)
        if (Chosen(BookmarksNamesL, entry))
            chosen.push_back(bookmarks[size_t(entry)].element);
    return chosen;
}

int BookMarksWbWindow::GetChosenLink() const
{
    return FirstChosen(BookmarksRefL, links.size());
}

void BookMarksWbWindow::ClearBookmarkHighlights()
{
    for (int entry = 0; entry < int(bookmarks.size()); ++entry)
        PaintEntry(BookmarksNamesL, entry, false);
}

void BookMarksWbWindow::HighLightChosenBookmark(int entry)
{
    // An index out of range leaves the old highlights painted and no entry remembered.
    ChosenBookmarkEntry = -1;
    if (entry < 0 || entry >= int(bookmarks.size()))
        return;
    ClearBookmarkHighlights();
    PaintEntry(BookmarksNamesL, entry, true);
    // Scrolls the painted entry to the top of the list; its page column follows through the
    // onscroll handler.
    EntryElement(BookmarksNamesL, entry).scrollIntoView(true);
    ChosenBookmarkEntry = entry;
}

void BookMarksWbWindow::ChooseBookmarkEntry(int entry, bool ctrl, bool go)
{
    ChosenBookmarkEntry = -1;
    if (bookmarks.empty())
        return;
    // Without Ctrl the click replaces the choice. A click beside the entries then clears every
    // highlight and leaves nothing chosen.
    if (!ctrl)
        ClearBookmarkHighlights();
    if (entry < 0 || entry >= int(bookmarks.size()))
        return;
    PaintEntry(BookmarksNamesL, entry, true);
    ChosenBookmarkEntry = entry;
    if (go)
        GoToBookmark(entry);
}

void BookMarksWbWindow::ChooseLinkEntry(int entry, bool go)
{
    ChosenLinkEntry = -1;
    if (links.empty())
        return;
    // Only one link can be chosen: every entry is unpainted before the new one is painted.
    for (int k = 0; k < int(links.size()); ++k)
        PaintEntry(BookmarksRefL, k, false);
    if (entry < 0 || entry >= int(links.size()))
        return;
    PaintEntry(BookmarksRefL, entry, true);
    ChosenLinkEntry = entry;
    if (go)
        GoToLink(entry);
}

void BookMarksWbWindow::Label5_Click()
{
    // Unpaints bookmarks so a later click does not mix old choices in; the outer links are then
    // listed whether or not one was chosen.
    if (GetChosenBookmark() >= 0)
        ClearBookmarkHighlights();
    GetOuterLinks();
}

void BookMarksWbWindow::GoToBookmark(int entry)
{
    HtmlView *view = bookView();
    // `book.jumped` runs only after GoToAnchor reports a jump, and only when the main window
    // supplied it.
    if (view && entry >= 0 && entry < int(bookmarks.size()) && GoToAnchor(*view, bookmarks[size_t(entry)].element)
        && book.jumped)
        book.jumped();
}

void BookMarksWbWindow::GoToLink(int entry)
{
    HtmlView *view = bookView();
    if (view && entry >= 0 && entry < int(links.size()) && GoToAnchor(*view, links[size_t(entry)].element)
        && book.jumped)
        book.jumped();
}

void BookMarksWbWindow::Help_Click()
{
    // Both help pages are handed over, and Show_CurrentHelp decides which one to open.
    Show_CurrentHelp(ProgramFolder + QStringLiteral("/help/LeafwrightBookmarksHelpRus.htm"),
                     ProgramFolder + QStringLiteral("/help/LeafwrightBookmarksHelpEng.htm"),
                     QStringLiteral("Bookmarks \"Quick Help\""), 0, 0, QString(), 0, 0, 0);
}

BookMarksWbWindow *BookMarksWbF(const NotesWindowBook &book, QWidget *owner)
{
    // The lambda builds a new window when the holder needs one; it captures `book` and `owner` by
    // reference, which is enough because it runs within this call.
    return bookMarksWbWindow.instance([&] { return new BookMarksWbWindow(book, owner); });
}

BookMarksWbWindow *OpenBookMarksWbF()
{
    return bookMarksWbWindow.existing();
}
