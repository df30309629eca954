/*
 * Builds and runs the element browser window. The constructor creates the kind box, the list, the
 * action box and the counters, connects them, and installs RefreshList as the element-browser
 * refresh callback, which the destructor removes again. A find fills `entries` from
 * CollectBrowserElements and adds their texts to the list in the same order, so list row i always
 * stands for entries[i]. A mouse release in the list selects that row's element in the book,
 * stores the range and scrolls to it. The do button hands the selected elements that are still in
 * the book to ReformatElements, and finds again when auto refresh is on.
 */
#include "quillery/elements/ElementBrowserF.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/ElementBrowserRefresh.h"
#include "quillery/editor/ElementClick.h"
#include "quillery/elements/ElementBrowserRules.h"
#include "quillery/elements/ElementReformat.h"
#include "quillery/find/FindReplaceFunctions.h"
#include "quillery/find/VbNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QString>

namespace {
// ElementBrowserF gets the window from here; the factory it passes builds the window from that
// call's hooks and owner.
SingleWindow<ElementBrowserWindow> browserWindow;

// The client area at design, in twips, below the menu bar.
constexpr double DesignWidth = 3675;
constexpr double DesignHeight = 7035;
// The smallest client height in twips; the minimum window size adds the menu bar's pixel height to
// it.
constexpr double MinHeight = 3000;
// The first text of ShortLenT, which the constructor reads into shortLength.
constexpr int ShortLengthAtLoad = 50;
// UserTextTagT starts with this text, and whatever the box holds when "do" is pressed is passed to
// ReformatElements.
const QString UserTextPrompt = QStringLiteral("Type tag/text here. FOR EXPERTS ONLY");
// Shown while ReformatSelectedElements runs; every path through it ends the status message.
const QString ReformatStatus = QStringLiteral("...re-formatting elements...");

// Going to these shows the element's top just below the view's top; the
// others come to the middle of the view.
bool ShownAtTop(const QString &kind)
{
    return IsPictureKind(kind) || kind == QLatin1String("tables") || kind == QLatin1String("note block");
}

// The number at the start of a text, rounded; 0 when it starts otherwise.
int RoundedLeadingNumber(const QString &text)
{
    int value = 0;
    // When RoundToInt32 fails the result is 0. ReadShortLength ignores 0, so a short length that
    // does not start with a positive number leaves the previous value in place.
    return RoundToInt32(LeadingNumber(text), value) ? value : 0;
}

// The list tells the window of each mouse release after its own handling of it.
class EntryList : public QListWidget
{
public:
    using QListWidget::QListWidget;
    std::function<void()> released;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The base class handles the release first, so the selection already reflects the click
        // when ElementsL_MouseUp counts and reads it.
        QListWidget::mouseReleaseEvent(event);
        if (released)
            released();
    }
};
} // namespace

// The controls are created first, then connected. After that the resolved paragraph ends are
// computed, the counters are cleared and the short length is read. The window is then sized from
// twips plus the menu height, laid out, placed beside the owner, and registered for refreshes.
ElementBrowserWindow::ElementBrowserWindow(ElementBrowserHooks hooks, QWidget *owner)
    : QWidget(owner, Qt::Window), hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("ElementBrowserF"));
    // Closing destroys the window, and the destructor then withdraws the refresh callback.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Element Browser"));

    MenuBar = new QMenuBar(this);
    QMenu *assign = MenuBar->addMenu(QStringLiteral("Assign"));
    assign->setObjectName(QStringLiteral("yMnAssign"));
    QAction *goodEnds = assign->addAction(QStringLiteral("good sentence ends"));
    goodEnds->setObjectName(QStringLiteral("xMnGoodEndsUser"));
    // The member is reached through this->, because the bare name would find the constructor
    // parameter, which has been moved from and is not captured.
    connect(goodEnds, &QAction::triggered, this, [this] {
        if (this->hooks.showGoodEnds)
            this->hooks.showGoodEnds(this);
    });

    ElementTypeL = new QComboBox(this);
    ElementTypeL->setEditable(true);
    // Typed text is not added as an item. A kind typed in that is not in the table collects no
    // entries.
    ElementTypeL->setInsertPolicy(QComboBox::NoInsert);
    ElementTypeL->addItems(ElementBrowserKinds());
    ElementTypeL->setEditText(QStringLiteral("titles"));
    // currentKind starts as the shown kind, so ElementTypeL_Click finds again only when a
    // different kind is activated.
    currentKind = ElementTypeL->currentText();
    FindB = new QPushButton(QStringLiteral("find"), this);
    AutoRefreshB = new QCheckBox(QStringLiteral("auto refresh"), this);
    AutoRefreshB->setChecked(true);
    auto *list = new EntryList(this);
    list->released = [this] { ElementsL_MouseUp(); };
    ElementsL = list;
    // Several entries can be chosen for one re-format. Right after a fill, though, a click keeps
    // only the first selected row (see KeepFirstSelectedEntry).
    ElementsL->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont listFont(QStringLiteral("Times New Roman"));
    listFont.setPointSize(9);
    ElementsL->setFont(listFont);

    Frame1 = new QGroupBox(QStringLiteral("re-format selected elements as"), this);
    DoAsL = new QComboBox(this);
    DoAsL->setEditable(true);
    DoAsL->setInsertPolicy(QComboBox::NoInsert);
    DoAsL->addItems(ElementBrowserActions());
    DoAsL->setEditText(QStringLiteral("title"));
    DoB = new QPushButton(QStringLiteral("do"), this);
    Frame2 = new QGroupBox(this);
    TotalL = new QLabel(QStringLiteral("total"), this);
    TotalT = new QLineEdit(this);
    SelectedL = new QLabel(QStringLiteral("selected"), this);
    SelectedT = new QLineEdit(this);
    ShortLenL = new QLabel(QStringLiteral("short length"), this);
    ShortLenT = new QLineEdit(QString::number(ShortLengthAtLoad), this);
    UserTextTagT = new QLineEdit(UserTextPrompt, this);
    UserTextTagT->hide();
    // The group boxes are siblings of the controls drawn over them, so they go to the bottom of
    // the stacking order to leave those controls visible.
    for (QWidget *w : std::initializer_list<QWidget *>{Frame1, Frame2})
        w->lower();

    connect(ElementTypeL, &QComboBox::textActivated, this, &ElementBrowserWindow::ElementTypeL_Click);
    connect(FindB, &QPushButton::clicked, this, &ElementBrowserWindow::FindB_Click);
    connect(AutoRefreshB, &QCheckBox::clicked, this, [this] { HideUserTextTag(true); });
    connect(DoAsL, &QComboBox::textActivated, this,
            [this](const QString &action) { HideUserTextTag(action != QLatin1String("user text/tag")); });
    connect(DoB, &QPushButton::clicked, this, &ElementBrowserWindow::ReformatSelectedElements);

    ParagraphEndCharsResolved = ParagraphEndChars;
    // ParagraphEndChars stays as the user wrote it. The converted copy is what each collection
    // receives in its settings.
    ConvertChrNotation(ParagraphEndCharsResolved);
    UpdateElementCounts(true);
    shortLength = RoundedLeadingNumber(ShortLenT->text());
    const int menuHeight = MenuBar->sizeHint().height();
    setMinimumSize(TwipsToPixelsX(DesignWidth), TwipsToPixelsY(MinHeight) + menuHeight);
    // The design sizes are client twips below the menu bar, so the menu bar's pixel height is
    // added after the conversion.
    resize(TwipsToPixelsX(DesignWidth), TwipsToPixelsY(DesignHeight) + menuHeight);
    PlaceControls();
    PlaceFormRelativeTo(owner, this, 0);
    // From here until the destructor, each element-browser refresh runs RefreshList on this
    // window.
    InstallElementBrowserRefresh([this] { RefreshList(); });
}

ElementBrowserWindow::~ElementBrowserWindow()
{
    InstallElementBrowserRefresh({});
}

// Lays out every control in twips below the menu bar. The top row keeps its place. The two frames
// and their contents keep their distance from the bottom edge by moving with `shift`, and the list
// takes the height in between. It runs on each resize.
void ElementBrowserWindow::PlaceControls()
{
    const double menu = PixelsToTwipsY(MenuBar->sizeHint().height());
    MenuBar->setGeometry(0, 0, width(), MenuBar->sizeHint().height());
    // The frames keep their distance from the bottom edge; the list takes the rest.
    const double shift = ScaleHeightTw(this) - menu - DesignHeight;
    const double width = ScaleWidthTw(this);
    const auto place = [menu](QWidget *w, double left, double top, double wide, double high) {
        MoveTw(w, left, menu + top, wide, high);
    };
    place(ElementTypeL, 30, 0, 1785, 315);
    place(FindB, 1860, 0, 495, 335);
    place(AutoRefreshB, 2400, 30, 1185, 285);
    place(Frame1, 0, 5970 + shift, 3645, 615);
    place(DoAsL, 60, 6210 + shift, 2235, 315);
    place(DoB, 2340, 6210 + shift, 675, 335);
    place(Frame2, 0, 6510 + shift, 3645, 495);
    place(TotalL, 30, 6660 + shift, 645, 285);
    place(TotalT, 460, 6660 + shift, 465, 285);
    place(SelectedL, 970, 6660 + shift, 1095, 285);
    place(SelectedT, 1720, 6660 + shift, 465, 285);
    place(ShortLenL, 2280, 6660 + shift, 1185, 285);
    place(ShortLenT, 3210, 6660 + shift, 375, 285);
    const double listTop = 360;
    // The list ends just above Frame1. With shift 0 and 15 twips per pixel, the height is 5970 -
    // 315 - 60 - 45 = 5550, so the list spans 360 to 5910, leaving 60 twips above Frame1.
    const double listHeight = 5970 + shift - (30 + 285) - 4 * TwipsPerPixelY - 45;
    place(ElementsL, 0, listTop, width - 8 * TwipsPerPixelX, listHeight);
    // Laid over the counters while it shows.
    place(UserTextTagT, 0, 5970 + shift + 615, width - 8 * TwipsPerPixelX, 495);
    // widenedForTexts adds up the growth FitControlsToText reports, and the total so far is handed
    // back to it at each layout.
    widenedForTexts += FitControlsToText(this, widenedForTexts);
}

void ElementBrowserWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Re-placing also re-runs the text fitting, since that is part of PlaceControls.
    PlaceControls();
}

void ElementBrowserWindow::HideUserTextTag(bool hide)
{
    UserTextTagT->setVisible(!hide);
    // Raised so that it lies over the counters' frame, which it overlaps.
    if (!hide)
        UserTextTagT->raise();
}

void ElementBrowserWindow::UpdateElementCounts(bool clearOnly)
{
    // Both counters are reset first. The total is set only for a real fill that found entries, so
    // an empty list shows 0. The selected count is set again by ElementsL_MouseUp.
    TotalT->setText(QStringLiteral("0"));
    SelectedT->setText(QStringLiteral("0"));
    if (!clearOnly && ElementsL->count() > 0) {
        TotalT->setText(QString::number(ElementsL->count()));
        TotalT->repaint();
    }
}

int ElementBrowserWindow::CountSelectedEntries() const
{
    return int(ElementsL->selectedItems().size());
}

void ElementBrowserWindow::ReadShortLength()
{
    const int value = RoundedLeadingNumber(ShortLenT->text());
    // Only a positive leading number replaces shortLength; "0" or plain text keeps the last good
    // value.
    if (value > 0)
        shortLength = value;
}

// Clears entries and the list together and then refills both in the same order; GoToListElement
// and ReformatSelectedElements depend on this row-for-row match. Without a book the list stays
// empty, but the counters are still updated. The short length is read again only for "short
// paragraphs".
void ElementBrowserWindow::GetElementsWithBrowser(bool keepSelection)
{
    if (!keepSelection)
        rememberedIndex = -1;
    entries.clear();
    ElementsL->clear();
    HtmlView *view = hooks.book ? hooks.book() : nullptr;
    const QString kind = ElementTypeL->currentText();
    if (view) {
        if (kind == QLatin1String("short paragraphs"))
            ReadShortLength();
        entries = CollectBrowserElements(view->document(), kind,
                                         {shortLength, ParagraphEndCharsResolved, BookWorkFolder});
        for (const BrowserEntry &entry : entries)
            ElementsL->addItem(entry.text);
    }
    // Lets the next click in the list cut a multi-selection down to one entry.
    listJustFilled = true;
    UpdateElementCounts(false);
}

void ElementBrowserWindow::FindB_Click()
{
    HideUserTextTag(true);
    // A find from the button forgets the remembered entry and moves focus to the list.
    GetElementsWithBrowser(false);
    ElementsL->setFocus();
}

void ElementBrowserWindow::ElementTypeL_Click()
{
    const QString previousKind = currentKind;
    currentKind = ElementTypeL->currentText();
    // Activating the kind already shown does nothing; the find button collects again.
    if (currentKind != previousKind)
        GetElementsWithBrowser(false);
}

void ElementBrowserWindow::RefreshList()
{
    if (!AutoRefreshB->isChecked())
        return;
    // For example, with remembered row 7 and a list now 5 rows long, row 4 is selected alone. The
    // book's selection does not move, since GoToListElement is not called.
    GetElementsWithBrowser(true);
    if (rememberedIndex >= 0 && ElementsL->count() > 0) {
        const int row = qMin(rememberedIndex, ElementsL->count() - 1);
        ElementsL->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
}

void ElementBrowserWindow::BookLoaded()
{
    rememberedIndex = -1;
    entries.clear();
    ElementsL->clear();
    // listJustFilled is cleared because there is now no fresh fill for a click to trim.
    listJustFilled = false;
    UpdateElementCounts(true);
}

// Works only on the first click after a fill. Of the selected rows, the lowest stays selected and
// the rest are deselected: rows 2, 5 and 9 leave only row 2. Later clicks keep an extended
// selection.
void ElementBrowserWindow::KeepFirstSelectedEntry()
{
    if (ElementsL->count() == 0 || !listJustFilled)
        return;
    bool first = true;
    for (int row = 0; row < ElementsL->count(); ++row) {
        QListWidgetItem *item = ElementsL->item(row);
        if (!item->isSelected())
            continue;
        if (!first)
            item->setSelected(false);
        first = false;
    }
}

void ElementBrowserWindow::ElementsL_MouseUp()
{
    // The order matters. The selection is trimmed before counting, and counted before
    // GoToListElement moves the book's selection. With nothing selected, the book's selection is
    // emptied.
    KeepFirstSelectedEntry();
    const int selected = CountSelectedEntries();
    GoToListElement();
    HtmlView *view = hooks.book ? hooks.book() : nullptr;
    if (selected < 1) {
        SelectedT->setText(QStringLiteral("0"));
        if (view)
            EditingContextOf(*view).selection.empty();
    } else {
        SelectedT->setText(QString::number(selected));
    }
    // Once cleared, later clicks keep extended selections until the next fill.
    listJustFilled = false;
}

// rememberedIndex becomes the lowest selected row, or -1, and RefreshList uses it. The element
// gone to is the one at the current row, which can differ from that row. Any early return leaves
// the book's selection untouched.
void ElementBrowserWindow::GoToListElement()
{
    rememberedIndex = -1;
    HtmlView *view = hooks.book ? hooks.book() : nullptr;
    if (ElementsL->count() == 0 || !view)
        return;
    for (int row = 0; row < ElementsL->count(); ++row)
        if (ElementsL->item(row)->isSelected()) {
            rememberedIndex = row;
            break;
        }
    const int row = ElementsL->currentRow();
    if (row < 0 || row >= int(entries.size()))
        return;
    HtmlDocument &document = view->document();
    HtmlElement element = entries[size_t(row)].element;
    // An entry whose element left the book since the list was made stands for nothing.
    if (!element.isConnected() || element.document() != &document)
        return;
    const QString kind = ElementTypeL->currentText();
    // For picture kinds this can be the picture's surrounding DIV; see EntryTarget.
    element = EntryTarget(element, kind);
    TextRange range = TextRange::create(document);
    range.moveToElementText(element);
    // A range with no width gets one more character, so the selection covers something.
    if (range.boundingWidth() == 0)
        range.moveEnd(QStringLiteral("character"), 1);
    range.select();
    // The selection just made is kept as StoredRange and marked valid.
    StoredRange = EditingContextOf(*view).selection.createRange();
    StoredRangeValid = true;
    // scrollIntoView(true) puts the element's top at the view's top, and the lines below adjust
    // from there.
    element.scrollIntoView(true);
    HtmlElement body = document.body();
    if (ShownAtTop(kind)) {
        body.setScrollLeft(0);
        body.setScrollTop(body.scrollTop() - 10);
    } else {
        // For example, with a client height of 600 the view scrolls up 300 pixels, so the
        // element's top sits mid-view. The top kinds scroll up only 10 pixels instead.
        body.setScrollTop(body.scrollTop() - qRound(body.clientHeight() / 2.0));
        // The jump hook runs only in reader mode and only for the mid-view kinds.
        if (ReaderMode && hooks.jumped)
            hooks.jumped();
    }
}

// With no book, an empty list, no selection, or a typed action that is not in the action table,
// only the status line is cleared. Otherwise the selected rows that are still in this book are
// re-formatted in one call. If anything changed, the list is found again when auto refresh is on,
// and the main window is told.
void ElementBrowserWindow::ReformatSelectedElements()
{
    rememberedIndex = -1;
    HtmlView *view = hooks.book ? hooks.book() : nullptr;
    const QString action = DoAsL->currentText();
    if (!view || ElementsL->count() == 0 || CountSelectedEntries() == 0 || !ElementBrowserActions().contains(action))
        return EndStatusMessage(QString(), true, true);
    ShowStatusMessage(ReformatStatus, true, true);
    std::vector<HtmlElement> chosen;
    for (int row = 0; row < ElementsL->count() && row < int(entries.size()); ++row) {
        const HtmlElement &element = entries[size_t(row)].element;
        // An entry whose element left the book since the list was made is not re-formatted.
        if (ElementsL->item(row)->isSelected() && element.isConnected() && element.document() == &view->document())
            chosen.push_back(element);
    }
    const int changed = ReformatElements(EditingContextOf(*view), ElementTypeL->currentText(), action, chosen,
                                         UserTextTagT->text());
    if (changed > 0) {
        if (AutoRefreshB->isChecked())
            FindB_Click();
        if (hooks.bookChanged)
            hooks.bookChanged();
    }
    EndStatusMessage(QString(), true, true);
}

// Every call shows the window and raises it, whether it was just made or already open.
ElementBrowserWindow *ElementBrowserF(const ElementBrowserHooks &hooks, QWidget *owner)
{
    auto *window = browserWindow.instance([&] { return new ElementBrowserWindow(hooks, owner); });
    window->show();
    window->raise();
    return window;
}

ElementBrowserWindow *OpenElementBrowser()
{
    return browserWindow.existing();
}

void ElementBrowserBookLoaded()
{
    if (ElementBrowserWindow *window = OpenElementBrowser())
        window->BookLoaded();
}

void FindMarksWithElementBrowser(const ElementBrowserHooks &hooks, QWidget *owner)
{
    ElementBrowserWindow *window = ElementBrowserF(hooks, owner);
    // setEditText changes the box's current text, so the find collects "marks"; currentKind is not
    // updated here.
    window->ElementTypeL->setEditText(QStringLiteral("marks"));
    window->FindB_Click();
}
