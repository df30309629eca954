#include "quillery/reader/ReaderScreen.h"

#include "platform/sound/Sound.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/AutoScroll.h"
#include "quillery/reader/GoToElement.h"
#include "quillery/reader/LineStepping.h"
#include "quillery/reader/PageCovers.h"
#include "quillery/reader/PageGeometry.h"
#include "quillery/reader/PageStepping.h"
#include "quillery/reader/ReaderFonts.h"
#include "quillery/reader/ReaderGlobals.h"
#include "quillery/reader/ReaderLook.h"
#include "quillery/reader/TemporalBookmark.h"
#include "quillery/windows/MsgForm.h"

#include <QFontMetrics>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cmath>

namespace {

constexpr int BookmarkReturnMs = 50; // after the view's layout has settled
constexpr int PageNumberPadding = 12;

QColor ColourOf(const QString &text, const QColor &fallback)
{
    QString name = text.trimmed();
    if (name.isEmpty())
        return fallback;
    if (!name.startsWith(u'#') && name.size() == 6)
        name.prepend(u'#');
    const QColor colour = QColor::fromString(name);
    return colour.isValid() ? colour : fallback;
}

void Paint(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The mode's colour and the open book's entry of the recent list.
void StoreColour(QString &value, QStringList &recent, const QString &colour)
{
    value = colour;
    if (recent.isEmpty())
        recent.append(colour);
    else
        recent[0] = colour;
}

} // namespace

ReaderScreen::ReaderScreen(const ReaderControls &controls, QObject *parent)
    : QObject(parent)
    , TmpBookmarkTimer(new QTimer(this))
    , c(controls)
    , page(*controls.view)
    , progress(new ReaderProgressBar(controls.progress, page, this))
{
    TmpBookmarkTimer->setSingleShot(true);
    TmpBookmarkTimer->setInterval(BookmarkReturnMs);
    connect(TmpBookmarkTimer, &QTimer::timeout, this, &ReaderScreen::ReturnToTemporalBookmark);
    connect(c.view, &HtmlView::layoutCompleted, this, &ReaderScreen::onLayoutCompleted);
    c.view->installEventFilter(this);
    // Bars shown or hidden change the page: its height, the page count and the covers follow.
    connect(progress, &ReaderProgressBar::stripChanged, this, [this] {
        if (ReaderMode && hasBook()) {
            MeasureViewHeight(page);
            UpdatePageMasks();
        }
    });
    page.barValueSink = [this](int value) {
        const QSignalBlocker quiet(c.vScroll); // the paging's own moves are no change of the user's
        c.vScroll->setValue(value);
        LastScrollBarValue = c.vScroll->value();
    };
}

bool ReaderScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == c.view && event->type() == QEvent::Resize && hasBook()) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->oldSize().width() != resize->size().width() && resize->oldSize().isValid()) {
            SetTemporalBookmark();
            StartTemporalBookmarkTimer();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ReaderScreen::hasBook() const
{
    return !c.view->document().body().isNull();
}

// In the editor the caret goes to the book's start or end with the view, so that
// the next key edits where the user looks. Placed before the page step, which
// then sets the view exactly.
void ReaderScreen::caretWithTheView(bool toStart)
{
    if (!hasBook() || !c.view->document().isDesignMode())
        return;
    HtmlDocument &book = c.view->document();
    selectionOf(book).moveCaretTo(toStart ? 0 : DocumentEditing::of(book).units().length(), false);
}

std::vector<EntryOwner> ReaderScreen::entryOwners()
{
    // A paging step runs on a book only; the covers and the page number follow at once.
    const auto step = [this](void (*routine)(PageSurface &)) {
        return [this, routine] {
            if (!hasBook())
                return false;
            routine(page);
            UpdatePageMasks();
            UpdatePageCount();
            return true;
        };
    };
    std::vector<EntryOwner> owners = {
        Entries::ScrollPageDown.Own(step(&ScrollPageDown)),
        Entries::ScrollPageUp.Own(step(&ScrollPageUp)),
        Entries::ScrollLineDown.Own(step(&ScrollLineDown)),
        Entries::ScrollLineUp.Own(step(&ScrollLineUp)),
        Entries::GoToFirstPage.Own([this, step] {
            caretWithTheView(true);
            return step(&GoToFirstPage)();
        }),
        Entries::GoToLastPage.Own([this, step] {
            // The last page needs the exact height: the rest of the book is laid out now.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            c.view->layout().documentSize();
            QGuiApplication::restoreOverrideCursor();
            applyBarRange(false);
            caretWithTheView(false);
            return step(&GoToLastPage)();
        }),
        Entries::PageByMouseButton.Own([this](int button) {
            if (!hasBook())
                return false;
            PageByMouseButton(page, button);
            UpdatePageMasks();
            UpdatePageCount();
            return true;
        }),
        Entries::GoToTypedPage.Own([this](int key) {
            if (key != 13 || !hasBook())
                return false;
            QLineEdit *box = ReaderMode ? c.arPgNumB : c.pageNumB;
            box->setText(GoToTypedPage(page, box->text(), !ReaderMode));
            UpdatePageMasks();
            c.view->setFocus();
            return true;
        }),
        Entries::ScrollToVisibleTextTop.Own([this](bool keepLine, bool placeCovers) {
            if (!hasBook())
                return false;
            std::function<void()> covers;
            if (placeCovers)
                covers = [this] { UpdatePageMasks(); };
            ScrollToVisibleTextTop(page, keepLine, covers);
            return true;
        }),
        Entries::SwitchEditorReaderMode.Own([this](const QString &mode) { SwitchEditorReaderMode(mode); }),
        Entries::ShowEditorCover.Own([this](const QString &action) { ShowEditorCover(action); }),
        Entries::UpdatePageMasks.Own([this] { UpdatePageMasks(); }),
        Entries::UpdatePageCount.Own([this] { UpdatePageCount(); }),
        Entries::UpdateScrollRangeAndPages.Own([this] { UpdateScrollRangeAndPages(); }),
        Entries::MeasureViewHeight.Own([this] { MeasureViewHeight(page); }),
        Entries::SetScrollBarRange.Own([this] { applyBarRange(true); }),
        Entries::ApplyScrollType.Own([this] { ApplyScrollType(); }),
        Entries::ToggleScrollType.Own([this] { ToggleScrollType(); }),
        Entries::RestoreScrollTop.Own([this] {
            if (hasBook())
                page.scrollBy(page.scrollTop() > 5 ? -1 : 1);
        }),
        Entries::RefreshScrollBarOnResize.Own([this] {
            if (ScrollMode == QLatin1String("MS") || BookSaved || !hasBook())
                return;
            applyBarRange(true);
            MeasureViewHeight(page);
            UpdatePageCount();
        }),
        Entries::FinishReaderLoading.Own(
            [this](const QString &place, bool lookFromBook) { FinishReaderLoading(place, lookFromBook); }),
        Entries::SetTemporalBookmark.Own([this] { SetTemporalBookmark(); }),
        Entries::StartTemporalBookmarkTimer.Own([this] { StartTemporalBookmarkTimer(); }),
        Entries::LayoutReaderScreen.Own([this] { LayoutReaderScreen(); }),
        Entries::ApplyReaderPreferences.Own([this](bool reset) { ApplyReaderPreferences(reset); }),
        Entries::PageUpDown.Own([this](const QString &direction) {
            if (!hasBook())
                return false;
            if (!StepPositionHistory(history, page, direction == QLatin1String("down"), true))
                Beep();
            UpdatePageMasks();
            UpdatePageCount();
            return true;
        }),
        // (True, True) starts a new history, (False, False) records where reading stopped.
        Entries::TrackScrollPosition.Own([this](bool newHistory, bool) {
            if (!hasBook())
                return false;
            DocScrollHeight = page.scrollHeight();
            if (newHistory)
                history.reset(page.scrollTop(), DocScrollHeight);
            else
                history.record(page.scrollTop(), DocScrollHeight);
            return true;
        }),
        Entries::StartStopAutoScroll.Own([this] {
            if (!hasBook())
                return false;
            StartStopAutoScroll();
            return true;
        }),
        Entries::AutoScrollStep.Own([this] { AutoScrollTick(); }),
    };
    for (EntryOwner &owner : progress->entryOwners())
        owners.push_back(std::move(owner));
    return owners;
}

void ReaderScreen::SwitchEditorReaderMode(const QString &mode)
{
    const bool toReader = mode == QLatin1String("LwReader");
    if (toReader && (!hasBook() || (c.bookEmpty && c.bookEmpty()))) {
        // Checked before anything changes: a refused switch leaves the screen as it was.
        MyMsgBox(RussianInterface ? QStringLiteral("Нет книги - нечего читать")
                                  : QStringLiteral("Empty book: nothing to read"));
        return;
    }
    // Automatic scrolling is the reader's: the editor has no means to stop it.
    if (!toReader && AutoScrollOn)
        StartStopAutoScroll();
    emit modeSwitching(toReader);
    ReaderMode = toReader;
    SetTemporalBookmark();
    LayoutReaderScreen();
    if (toReader) {
        SavedScrollMode = ScrollMode;
        SetScrollType(QStringLiteral("PM"));
    } else {
        SetScrollType(SavedScrollMode == QLatin1String("PM") ? QStringLiteral("PM") : QStringLiteral("MS"));
    }
    UpdateScrollTypeButton();
    c.view->setFocus();
    StartTemporalBookmarkTimer();
}

void ReaderScreen::LayoutReaderScreen()
{
    if (c.toolbar)
        c.toolbar->setVisible(!ReaderMode);
    if (ReaderMode) {
        if (!readerLaidOut) // the editor's page box comes back as it was
            editorPageBoxShown = !c.pageNumB->isHidden();
        readerLaidOut = true;
        c.pageNumB->hide();
        c.vScroll->hide();
        if (c.statusCover)
            c.statusCover->show();
        c.arPgNumB->show();
    } else {
        if (readerLaidOut)
            c.pageNumB->setVisible(editorPageBoxShown);
        readerLaidOut = false;
        if (c.statusCover)
            c.statusCover->hide();
        c.arPgNumB->hide();
        c.topScreen->hide();
        c.bottomScreen->hide();
    }
    // The mode's look, and its colours on the covers and the reader's status decorations.
    ApplyReaderPreferences(false);
    progress->ShowProgressBars(QLatin1String(ReaderMode ? "show" : "hide"));
    progress->LayoutProgressBars();
    UpdatePageCount();
}

void ReaderScreen::ShowEditorCover(const QString &action)
{
    if (!ReaderMode || ReopeningLastBook())
        return;
    const bool show = action != QLatin1String("show");
    if (c.statusCover)
        c.statusCover->setVisible(show);
    c.arPgNumB->setVisible(show);
    if (show)
        c.arPgNumB->repaint();
    progress->SetPartsVisible(show);
}

void ReaderScreen::SetScrollType(const QString &mode)
{
    ScrollMode = mode;
    ApplyScrollType();
}

void ReaderScreen::ToggleScrollType()
{
    SetScrollType(ScrollMode == QLatin1String("PM") ? QStringLiteral("MS") : QStringLiteral("PM"));
    UpdateScrollTypeButton();
    if (!RecentScrollModes.isEmpty())
        RecentScrollModes[0] = ScrollMode;
    c.view->setFocus();
}

void ReaderScreen::UpdateScrollTypeButton()
{
    if (c.showScrollTypeOnButton)
        c.showScrollTypeOnButton();
    if (ScrollMode != QLatin1String("MS"))
        UpdatePageMasks();
}

void ReaderScreen::ApplyScrollType()
{
    MeasureViewHeight(page);
    if (ScrollMode != QLatin1String("PM")) {
        ScrollMode = QStringLiteral("MS");
        c.vScroll->hide();
        c.view->setVerticalScrollBarHidden(ReaderMode);
        TopCoverHeight = 0;
        BottomCoverHeight = 0;
        c.topScreen->hide();
        c.bottomScreen->hide();
    } else {
        applyBarRange(true);
        // The reader pages without a visible bar; the editor shows the page bar in place of the view's own.
        c.vScroll->setVisible(!ReaderMode);
        c.view->setVerticalScrollBarHidden(true);
    }
    if (!hasBook())
        return;
    DocScrollTop = page.scrollTop();
    UpdateReadingPosition();
    page.setBarValue(BarValueFor(DocScrollTop));
    UpdatePageCount();
}

void ReaderScreen::applyBarRange(bool withSteps)
{
    if (!hasBook())
        return;
    const BarRange range = SetScrollBarRange(page);
    const QSignalBlocker quiet(c.vScroll);
    c.vScroll->setRange(0, range.maximum);
    if (withSteps) {
        c.vScroll->setPageStep(range.largeStep);
        c.vScroll->setSingleStep(range.smallStep);
    }
}

void ReaderScreen::UpdateScrollRangeAndPages()
{
    MeasureViewHeight(page);
    applyBarRange(false);
    UpdatePageCount();
}

void ReaderScreen::UpdatePageCount()
{
    if (!hasBook())
        return;
    if (ReaderMode) {
        if (!ProgressBarsCurrent)
            progress->UpdateReadingProgress();
        ProgressBarsCurrent = false;
    } else {
        CountEditorPages(page.scrollTop(), page.scrollHeight(), static_cast<int>(std::lround(VScrollPageSize)));
    }
    ClampPageNumbers();
    if (c.pageCountPanel)
        c.pageCountPanel->setText(QString::number(PageCount) + QStringLiteral(" pages"));
    if (ReaderMode) {
        UpdateReaderPageNumberBox();
        progress->ShowTotalPages();
    } else {
        // Counted pages end whatever long operation locked the box (a load among them).
        ShowStatusMessage(QString());
        c.pageNumB->setText(QString::number(CurrentPage));
        c.pageNumB->setEnabled(true);
        c.pageNumB->repaint();
    }
}

void ReaderScreen::UpdateReaderPageNumberBox()
{
    // The number follows the book's base font: small books get the small size. A book without a
    // base font gets the small size as well (a two-point number could not be read).
    const HtmlElement baseFont = c.view->document().getElementsByTagName(QStringLiteral("BASEFONT")).item(0);
    QFont font = c.arPgNumB->font();
    font.setPointSize(ReaderPageNumberFontSize(baseFont.isNull() ? QString() : baseFont.getAttribute(QStringLiteral("size"))));
    c.arPgNumB->setFont(font);
    const QString text = ReaderPageNumberText(CurrentPage);
    const int width = QFontMetrics(font).horizontalAdvance(text) + PageNumberPadding;
    c.arPgNumB->setMaximumWidth(QWIDGETSIZE_MAX);
    c.arPgNumB->setAlignment(Qt::AlignCenter);
    c.arPgNumB->setFrame(false);
    if (c.statusCover) {
        c.statusCover->setGeometry(c.status->rect());
        c.statusCover->raise();
    }
    c.arPgNumB->setGeometry((c.status->width() - width) / 2, 1, width, std::max(1, c.status->height() - 2));
    c.arPgNumB->setText(text);
    c.arPgNumB->raise();
}

void ReaderScreen::paintReaderDecorations()
{
    const HtmlDocument &doc = c.view->document();
    const QColor back = ColourOf(ReaderBackColor, ColourOf(doc.bgColor(), Qt::white));
    const QColor text = ColourOf(doc.fgColor(), ColourOf(ReaderTextColor, Qt::black));
    for (QLabel *cover : {c.statusCover, c.progress.clock, c.progress.pages})
        if (cover)
            Paint(cover, back);
    Paint(c.arPgNumB, back);
    QPalette palette = c.arPgNumB->palette();
    palette.setColor(QPalette::Text, text);
    c.arPgNumB->setPalette(palette);
}

void ReaderScreen::SetViewTextColor(const QString &colour)
{
    StoreColour(ReaderMode ? ReaderTextColor : ViewTextColor,
                ReaderMode ? RecentReaderTextColors : RecentViewTextColors, colour);
    if (ReaderMode)
        paintReaderDecorations();
}

void ReaderScreen::SetViewBackColor(const QString &colour)
{
    StoreColour(ReaderMode ? ReaderBackColor : ViewBackColor,
                ReaderMode ? RecentReaderBackColors : RecentViewBackColors, colour);
    const QColor back = ColourOf(colour, ColourOf(c.view->document().bgColor(), Qt::white));
    for (QLabel *cover : {c.topScreen, c.bottomScreen})
        Paint(cover, back);
    if (ReaderMode)
        paintReaderDecorations();
}

void ReaderScreen::ApplyReaderPreferences(bool reset)
{
    ::ApplyReaderPreferences(*c.view, reset);
    SetViewBackColor(ReaderMode ? ReaderBackColor : ViewBackColor);
    SetViewTextColor(ReaderMode ? ReaderTextColor : ViewTextColor);
}

void ReaderScreen::placeCover(QLabel *cover, const CoverPlace &place)
{
    switch (place.action) {
    case CoverPlace::Action::Hide:
        cover->hide();
        break;
    case CoverPlace::Action::Place:
        cover->setGeometry(place.rect);
        cover->show();
        cover->raise();
        break;
    }
}

void ReaderScreen::UpdatePageMasks()
{
    if (!hasBook())
        return;
    const QRect view = c.view->geometry();
    CoverFrame frame;
    frame.viewTop = view.top();
    frame.statusTop = view.bottom() + 1;
    frame.width = view.width() - 2;
    frame.border = EdgePlusBorderPx;
    const CoverPlan plan = ::UpdatePageMasks(page, frame, AutoScrollOn != 0);
    placeCover(c.topScreen, plan.top);
    placeCover(c.bottomScreen, plan.bottom);
    progress->RaiseAboveCovers();
}

void ReaderScreen::SetTemporalBookmark()
{
    if (!hasBook())
        return;
    BookmarkProbe probe;
    probe.y = PageTopMargin;
    probe.wholeLines = ScrollMode == QLatin1String("PM");
    if (::SetTemporalBookmark(c.view->document(), probe))
        TemporalBookmarkSet = true;
}

void ReaderScreen::StartTemporalBookmarkTimer()
{
    TmpBookmarkTimer->start();
}

void ReaderScreen::ReturnToTemporalBookmark()
{
    TmpBookmarkTimer->stop();
    if (!hasBook())
        return;
    MeasureViewHeight(page);
    HalfPageHeight = HalfPageFor(VScrollPageSize);
    applyBarRange(false);
    GoToRequest request;
    request.primaryName = TemporalBookmarkId;
    GoToElement(page, request);
    DocScrollTop = page.scrollTop();
    TemporalBookmarkSet = false;
    UpdateReadingPosition();
    giveKeysToTheBook();
    RemoveTemporalBookmark(c.view->document());
    page.setBarValue(BarValueFor(DocScrollTop));
    UpdatePageMasks();
    UpdatePageCount();
}

void ReaderScreen::giveKeysToTheBook()
{
    // A re-flow is mostly asked for from a window beside the main one (fonts, zoom, colours): the
    // next key is for the book, not for that window's list. A modal window keeps the keys.
    if (!QApplication::activeModalWidget())
        c.view->window()->activateWindow();
    c.view->setFocus();
}

void ReaderScreen::takePositionFromView()
{
    DocScrollTop = page.scrollTop();
    UpdateReadingPosition();
    page.setBarValue(BarValueFor(DocScrollTop));
    UpdatePageCount();
    UpdatePageMasks();
}

void ReaderScreen::FinishReaderLoading(const QString &place, bool lookFromBook)
{
    if (!hasBook())
        return;
    // The book's stored place; laying the screen out reads the view, still at the top.
    const double storedPosition = ReadingPosition;
    // Otherwise the mode's own preferences stand: a new book or the start must not
    // put the look a file happens to carry into the user's settings.
    if (lookFromBook)
        ReadReaderFontsFromDocument(c.view->document(), ReaderMode);
    if (ReaderMode) {
        LayoutReaderScreen();
        if (ScrollMode != QLatin1String("PM"))
            SavedScrollMode = ScrollMode;
        SetScrollType(QStringLiteral("PM"));
    } else {
        LayoutReaderScreen();
        ApplyScrollType();
    }
    if (place == QLatin1String("remember")) {
        ReadingPosition = storedPosition;
        RememberReadingPosition();
    } else {
        RestoreReadingPosition(place == QLatin1String("browser"));
    }
    progress->SetReadingProgressToPosition(DocScrollTop);
    DocScrollHeight = page.scrollHeight();
    history.reset(page.scrollTop(), DocScrollHeight);
    if (SwitchOn(Fb2SectionsImport) && c.showSectionMarks) {
        // The marks re-flow the book: the same line comes back afterwards.
        SetTemporalBookmark();
        c.showSectionMarks(QStringLiteral("show"));
        StartTemporalBookmarkTimer();
    }
}

void ReaderScreen::RememberReadingPosition()
{
    if (!hasBook())
        return;
    MeasureViewHeight(page);
    applyBarRange(true);
    openedPosition = ReadingPosition;
    page.scrollTo(static_cast<int>(std::lround(ReadingPosition * DocScrollHeight)));
    if (ScrollMode == QLatin1String("PM") && page.scrollTop() > 0)
        ScrollToVisibleTextTop(page, true);
    takePositionFromView();
    openedTop = page.scrollTop();
    exactPlacePending = openedTop > 0;
}

void ReaderScreen::RestoreReadingPosition(bool forceBrowserScrolling)
{
    if (!hasBook())
        return;
    if (forceBrowserScrolling) {
        ScrollMode = QStringLiteral("MS");
        if (c.showScrollTypeOnButton) // the tool window may already show the book's former type
            c.showScrollTypeOnButton();
    }
    // Applying the type hides or shows the bar and the covers and takes the place from the view.
    ApplyScrollType();
    if (ScrollMode == QLatin1String("PM"))
        UpdatePageMasks();
    exactPlacePending = false;
}

void ReaderScreen::onLayoutCompleted()
{
    // The exact height replaces the estimate once; the page stays where it is, unless a
    // reopened book still stands where the estimate put it. The book's width is known only now:
    // a line wider than the view brings the horizontal bar, which shortens the page, so the page
    // height is measured again before the page count follows.
    if (!hasBook())
        return;
    // A book still opening stands at its top, which is not its place: a short book can be laid
    // out whole before its loading ends, and taking the place from the view then would lose the
    // stored one that the loading's end scrolls to.
    if (ShownBook.opening)
        return;
    MeasureViewHeight(page);
    applyBarRange(false);
    if (exactPlacePending && page.scrollTop() == openedTop) {
        page.scrollTo(static_cast<int>(std::lround(openedPosition * DocScrollHeight)));
        if (ScrollMode == QLatin1String("PM"))
            ScrollToVisibleTextTop(page, true);
    }
    exactPlacePending = false;
    takePositionFromView();
}

void ReaderScreen::StartStopAutoScroll()
{
    if (!c.autoScrollTimer)
        return;
    if (AutoScrollOn == 0) {
        AutoScrollOn = 1;
        if (const std::optional<int> interval = AutoScrollIntervalMs(AutoScrollRate()))
            c.autoScrollTimer->setInterval(*interval);
        c.autoScrollTimer->start();
        UpdatePageMasks();
        return;
    }
    c.autoScrollTimer->stop();
    AutoScrollOn = 0;
    // One more line, so the page starts with a whole one.
    ScrollLineDown(page);
    UpdatePageMasks();
    UpdatePageCount();
    c.view->setFocus();
}

void ReaderScreen::AutoScrollTick()
{
    if (!hasBook())
        return;
    const std::optional<int> interval = AutoScrollStep(page, [this] { UpdatePageCount(); });
    if (interval && c.autoScrollTimer)
        c.autoScrollTimer->setInterval(*interval);
}
