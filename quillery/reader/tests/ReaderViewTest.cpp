// Reader mode on a real view, offscreen: paging a book with paragraphs, a
// picture taller than the page and tables by whole lines; the temporary
// bookmark across re-flows; the switch between editor and reader.
#include "platform/forms/ModalSeam.h"
#include "platform/sound/Sound.h"
#include "platform/testing/UndoAroundMark.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/BookChanges.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/ColourTargets.h"
#include "quillery/reader/GoToElement.h"
#include "quillery/reader/LineStepping.h"
#include "quillery/reader/PageGeometry.h"
#include "quillery/reader/PageStepping.h"
#include "quillery/reader/ReaderGlobals.h"
#include "quillery/reader/ReaderScreen.h"
#include "quillery/reader/ReadingProgress.h"
#include "quillery/reader/TemporalBookmark.h"
#include "quillery/reader/ViewPageSurface.h"
#include "quillery/windows/MsgForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString Paragraph(int i)
{
    QString words;
    for (int w = 0; w < 8 + (i * 7) % 40; ++w)
        words += QStringLiteral("word%1 ").arg(i * 100 + w);
    return QStringLiteral("<P>") + words + QStringLiteral("</P>");
}

// Paragraphs, empty paragraphs, a picture taller than the page, a table with
// attributes and one without, a heading and a rule.
QString FixtureBook()
{
    QString html = QStringLiteral("<HTML><BODY><H1>Chapter one</H1>");
    for (int i = 0; i < 60; ++i) {
        html += Paragraph(i);
        if (i == 12)
            html += QStringLiteral("<P><IMG src=\"missing.png\" width=200 height=700></P>");
        if (i == 25)
            html += QStringLiteral("<TABLE border=1 cellpadding=4><TR><TD>a cell</TD><TD>another cell with more "
                                   "words in it</TD></TR><TR><TD>two</TD><TD>rows</TD></TR></TABLE>");
        if (i == 30)
            html += QStringLiteral("<TABLE><TR><TD>plain</TD><TD>table</TD></TR></TABLE><P></P><HR>");
    }
    return html + QStringLiteral("</BODY></HTML>");
}

class ReaderView : public ::testing::Test
{
protected:
    HtmlView view;
    ViewPageSurface page {view};

    void SetUp() override
    {
        view.layout().setDefaultFont(QStringLiteral("DejaVu Sans"), 12);
        view.resize(520, 400);
        view.show();
        view.setDocumentHTML(FixtureBook());
        QApplication::processEvents();
        ReaderMode = true;
        ScrollMode = QStringLiteral("PM");
        AutoScrollOn = 0;
        HideReadingProgress = -1; // no progress bar over this view
        measure(8);
    }
    void measure(int margin)
    {
        PageTopMargin = margin;
        MeasureViewHeight(page);
        HalfPageHeight = static_cast<int>(VScrollPageSize / 2);
        view.layout().documentSize();
        SetScrollBarRange(page);
    }
    // Every line of the book in document coordinates.
    std::vector<LineBand> allLines()
    {
        page.scrollTo(0);
        std::vector<LineBand> lines;
        for (LineBand line = page.lineAt(0); line.found; line = page.lineAfter(line))
            lines.push_back(line);
        return lines;
    }
    // The caret place at the start of the line at the margin.
    DomPoint topLinePoint()
    {
        TextRange range = TextRange::create(view.document());
        range.collapse(true);
        range.moveToPoint(0, PageTopMargin);
        return range.startPoint();
    }
};

TEST_F(ReaderView, PagesShowEveryLineWholeDownToTheEndAndBack)
{
    const std::vector<LineBand> lines = allLines();
    ASSERT_GT(lines.size(), 100u);
    // The picture's line and the rows of both tables, with and without attributes, are never cut.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const LineBand &l) { return l.pictureOrTable; }), 4);
    const int t = PageTopMargin, p = static_cast<int>(VScrollPageSize);
    std::vector<bool> shown(lines.size(), false);
    std::vector<int> starts;
    for (int guard = 0; guard < 500 && !AtDocumentEnd(page); ++guard) {
        const int s = page.scrollTop();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].top >= s + t && lines[i].bottom <= s + p - t)
                shown[i] = true;
        starts.push_back(s);
        ScrollPageDown(page);
        const LineBand first = page.lineAt(t);
        if (!AtDocumentEnd(page) && !IsTallPictureOrTable(first.height(), first.pictureOrTable)
            && first.height() < p - 2 * t) {
            EXPECT_EQ(first.top, t) << "after the step from " << s;
        }
    }
    ASSERT_TRUE(AtDocumentEnd(page));
    const int s = page.scrollTop();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].top >= s + t && lines[i].bottom <= s + p)
            shown[i] = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].height() < p - 2 * t) {
            EXPECT_TRUE(shown[i]) << "line at " << lines[i].top << " never shown whole";
        }
    }

    // Down and up again from pages in the middle gives the same first line.
    for (size_t k = 1; k + 2 < starts.size(); k += 3) {
        page.scrollTo(starts[k]);
        const DomPoint before = topLinePoint();
        ScrollPageDown(page);
        ScrollPageUp(page);
        EXPECT_EQ(page.scrollTop(), starts[k]) << k;
        EXPECT_EQ(topLinePoint(), before) << k;
    }
    // Up from the end: every page starts with a whole line, and the last step reaches the top.
    page.scrollTo(s);
    for (int guard = 0; guard < 500 && page.scrollTop() > 0; ++guard) {
        ScrollPageUp(page);
        const LineBand first = page.lineAt(t);
        if (page.scrollTop() > 0 && !IsTallPictureOrTable(first.height(), first.pictureOrTable)
            && first.height() < p - 2 * t) {
            EXPECT_EQ(first.top, t) << page.scrollTop();
        }
    }
    EXPECT_EQ(page.scrollTop(), 0);
}

TEST_F(ReaderView, TheTemporaryBookmarkBringsTheSameLineBackAndLeavesNoTrace)
{
    HtmlDocument &doc = view.document();
    doc.setDesignMode(QStringLiteral("On"));
    QApplication::processEvents();
    QSignalSpy changes(&doc, &HtmlDocument::contentChanged);
    UndoStack &undo = DocumentEditing::of(doc).undoStack();
    const int undoDepth = undo.undoCount();

    // At the top nothing is set.
    page.scrollTo(0);
    EXPECT_FALSE(SetTemporalBookmark(doc, {0, PageTopMargin, true}));
    EXPECT_EQ(doc.getElementsByName(TemporalBookmarkId).length(), 0);

    page.scrollTo(2600);
    ScrollToVisibleTextTop(page, false);
    // After each re-flow the character that began the top line stands on the top line again.
    const auto reflow = [&](const std::function<void()> &change) {
        const DomPoint first = topLinePoint();
        // The caret stands a few characters into the top line: it stays on its character.
        TextRange caret = TextRange::fromPoints(doc, first, first);
        caret.move(QStringLiteral("character"), 5);
        caret.select();
        const DomPoint caretBefore = selectionOf(doc).focusPoint();
        ASSERT_TRUE(SetTemporalBookmark(doc, {0, PageTopMargin, true}));
        change();
        measure(PageTopMargin);
        GoToRequest request;
        request.primaryName = TemporalBookmarkId;
        EXPECT_TRUE(GoToElement(page, request));
        RemoveTemporalBookmark(doc);
        const LineBand line = page.lineAt(PageTopMargin);
        EXPECT_EQ(line.top, PageTopMargin);
        const QRect firstRect = TextRange::fromPoints(doc, first, first).getBoundingClientRect();
        EXPECT_GE(firstRect.top(), line.top);
        EXPECT_LT(firstRect.top(), line.bottom);
        EXPECT_EQ(selectionOf(doc).focusPoint(), caretBefore);
    };
    reflow([&] { view.layout().setDefaultFont(QStringLiteral("DejaVu Serif"), 14); }); // face and size
    reflow([&] { view.layout().setZoomLevel(3); });
    reflow([&] { PageTopMargin = 20; }); // margins
    reflow([&] {
        view.resize(700, 500); // window size
        QApplication::processEvents();
    });
    EXPECT_EQ(doc.getElementsByName(TemporalBookmarkId).length(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(undo.undoCount(), undoDepth);
    EXPECT_FALSE(doc.documentHTML().contains(TemporalBookmarkId));

    // Two strays go in one call.
    TextRange range = TextRange::create(doc);
    range.collapse(true);
    range.pasteHTML(QStringLiteral("<A id=") + TemporalBookmarkId + QStringLiteral("></A>"));
    range.move(QStringLiteral("character"), 40);
    range.pasteHTML(QStringLiteral("<A id=") + TemporalBookmarkId + QStringLiteral("></A>"));
    ASSERT_EQ(doc.getElementsByName(TemporalBookmarkId).length(), 2);
    RemoveTemporalBookmark(doc);
    EXPECT_EQ(doc.getElementsByName(TemporalBookmarkId).length(), 0);
}

// The mark splits the text node at the top line's place in two; taking it away
// joins those halves again and nothing else: not text an edit put beside it
// while it stood, and, after a new page, not the two halves of a word that a
// stray anchor pasted there split (the edits' undo steps name those nodes).
TEST_F(ReaderView, TheTemporaryBookmarkJoinsOnlyTheTextItSplit)
{
    HtmlDocument &doc = view.document();
    doc.setDesignMode(QStringLiteral("On"));
    const QString strayAnchor = QStringLiteral("<A id=") + TemporalBookmarkId + QStringLiteral("></A>");
    // The nodes beside the mark.
    const auto besideMark = [&] {
        const HtmlElement mark = doc.getElementById(TemporalBookmarkId);
        EXPECT_TRUE(mark);
        Node *parent = mark.node()->parent;
        const size_t at = size_t(mark.node()->indexInParent());
        EXPECT_TRUE(at > 0 && at + 1 < parent->children.size());
        return std::pair {parent->children[at - 1], parent->children[at + 1]};
    };
    const auto setSplittingMark = [&] {
        page.scrollTo(2600);
        EXPECT_TRUE(SetTemporalBookmark(doc, {100, PageTopMargin, false}));
        const auto [head, tail] = besideMark();
        EXPECT_TRUE(head->isText() && tail->isText());
        return std::pair {head, tail};
    };

    // Alone, the halves become one node again: the head, with the whole text.
    {
        const auto [head, tail] = setSplittingMark();
        const QString whole = head->data() + tail->data();
        RemoveTemporalBookmark(doc);
        EXPECT_EQ(head->data(), whole);
        EXPECT_TRUE(head->ownerDocument());
        EXPECT_FALSE(tail->ownerDocument());
    }
    // Text pasted over the tail, right after the mark, stays a node of its own.
    {
        const NodePtr tail = setSplittingMark().second;
        TextRange range = TextRange::fromPoints(doc, {tail, 0}, {tail, int(tail->data().size())});
        range.pasteHTML(QStringLiteral("fresh words"));
        const NodePtr pasted = besideMark().second;
        ASSERT_EQ(pasted->data(), "fresh words");
        RemoveTemporalBookmark(doc);
        EXPECT_TRUE(pasted->ownerDocument());
        EXPECT_EQ(pasted->data(), "fresh words");
    }
    // A new page takes the mark away unjoined; an anchor pasted later, again and
    // again where a freed one may have lain, is never taken for it.
    (void)setSplittingMark();
    view.setDocumentHTML(FixtureBook());
    QApplication::processEvents();
    for (int i = 0; i < 20; ++i) {
        TextRange range = TextRange::create(doc);
        ASSERT_TRUE(range.findText(QStringLiteral("word1611")));
        range.collapse(true);
        range.move(QStringLiteral("character"), 4);
        range.pasteHTML(strayAnchor);
        const auto [before, after] = besideMark();
        RemoveTemporalBookmark(doc);
        EXPECT_TRUE(before->ownerDocument() && after->ownerDocument());
        EXPECT_TRUE(before->data().endsWith(QStringLiteral("word")) && after->data().startsWith(QStringLiteral("1611")));
    }
}

class ReaderSwitch : public ReaderView
{
protected:
    QWidget window;
    QStatusBar status {&window};
    QLabel pages, top {&window}, bottom {&window};
    QLineEdit pageNumB, arPgNumB {&status};
    QScrollBar bar;
    QLabel progressBar {&window}, readPart {&window}, indicator {&window}, clock {&window}, pageCount {&window},
        alarm {&window};
    QTimer progressTimer, autoScrollTimer;
    bool empty = false;
    std::unique_ptr<ReaderScreen> screen;

    void SetUp() override
    {
        ReaderView::SetUp();
        ReaderMode = false;
        SavedScrollMode.clear();
        ReaderControls controls;
        controls.view = &view;
        controls.status = &status;
        controls.pageCountPanel = &pages;
        controls.pageNumB = &pageNumB;
        controls.arPgNumB = &arPgNumB;
        controls.vScroll = &bar;
        controls.topScreen = &top;
        controls.bottomScreen = &bottom;
        controls.bookEmpty = [this] { return empty; };
        controls.progress = {&progressBar, &readPart, &indicator, &clock, &pageCount, &alarm, &progressTimer, &view};
        controls.autoScrollTimer = &autoScrollTimer;
        window.resize(600, 500);
        HideReadingProgress = 0;
        screen = std::make_unique<ReaderScreen>(controls);
    }
};

TEST_F(ReaderSwitch, ScrollTypesFollowTheModes)
{
    struct Row
    {
        const char *editorType;
        const char *key;
        bool reader;
        const char *type;
    };
    const Row rows[] = {{"MS", "LwReader", true, "PM"}, {nullptr, "LwEditor", false, "MS"},
                        {"PM", "LwReader", true, "PM"}, {nullptr, "LwEditor", false, "PM"},
                        {"MS", "lwreader", false, "MS"}, {"PM", "", false, "MS"}};
    for (const Row &row : rows) {
        if (row.editorType)
            ScrollMode = QLatin1String(row.editorType);
        if (row.editorType && QLatin1String(row.key) != QLatin1String("LwReader"))
            SavedScrollMode.clear(); // the editor before the reader was ever entered
        screen->SwitchEditorReaderMode(QLatin1String(row.key));
        EXPECT_EQ(ReaderMode, row.reader) << row.key;
        EXPECT_EQ(ScrollMode, QLatin1String(row.type)) << row.key;
    }
}

TEST_F(ReaderSwitch, TheProgressBarsStripIsNoPartOfThePage)
{
    // The view fills the window and the bar lies over its bottom, as in the main window.
    view.setParent(&window);
    const auto ownView = qScopeGuard([this] { view.setParent(nullptr); });
    view.setGeometry(0, 0, 600, 500);
    ReaderZoom = 2; // the normal text size: no table grows wider than the view
    ReaderLineHeight = 120;
    window.show();
    QApplication::processEvents();
    screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
    screen->ReturnToTemporalBookmark();
    ASSERT_EQ(page.scrollTop(), 0);
    const int stripTop = clock.geometry().top() - view.geometry().top();
    EXPECT_EQ(stripTop, view.height() - ProgressStripHeight());
    const int t = PageTopMargin;
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        ASSERT_FALSE(bottom.isHidden());
        const int coverTop = bottom.geometry().top() - view.geometry().top() - EdgePlusBorderPx;
        // Every line above the cover is shown whole, clear of the bar; the first one under it starts the next page.
        LineBand next;
        bool tall = false; // the picture taller than a page is paged by other rules
        for (LineBand line = page.lineAt(t); line.found && line.top < view.height(); line = page.lineAfter(line)) {
            tall = tall || line.height() >= PageHeightPx() - 2 * t;
            if (tall)
                break;
            if (line.top < coverTop) {
                EXPECT_LE(line.bottom, stripTop) << "a line at " << line.top << " runs under the bar uncovered";
            } else {
                next = line;
                break;
            }
        }
        if (tall)
            break;
        ASSERT_TRUE(next.found);
        const int nextTop = page.scrollTop() + next.top;
        ScrollPageDown(page);
        screen->UpdatePageMasks();
        EXPECT_EQ(page.scrollTop() + t, nextTop);
    }
}

TEST_F(ReaderSwitch, ThePageCountFollowsTheFinishedBackgroundLayout)
{
    // More paragraphs than the first screen leave the rest to the background layout; the view
    // takes the book's width only when that is done, so the word wider than the view brings the
    // horizontal bar then, and the bar shortens every page.
    QString html = QStringLiteral("<HTML><BODY>");
    for (int i = 0; i < 300; ++i)
        html += QStringLiteral("<P>line %1</P>").arg(i);
    view.setDocumentHTML(html + QStringLiteral("<P>") + QString(400, u'w') + QStringLiteral("</P></BODY></HTML>"));
    ScrollMode = QStringLiteral("MS");
    QSignalSpy completed(&view, &HtmlView::layoutCompleted);
    screen->ApplyScrollType(); // the count as the load takes it, from the first screen
    const int firstPageHeight = page.pageHeight();
    ASSERT_TRUE(completed.wait());
    ASSERT_LT(page.pageHeight(), firstPageHeight);
    EXPECT_EQ(pages.text().toStdString(), std::to_string(page.scrollHeight() / page.pageHeight()) + " pages");
}

TEST_F(ReaderSwitch, TheBottomCoverFollowsTheWindowAsItGrows)
{
    // The editor's own paging: the cover hides the line cut by the view's bottom. Grown a pixel at
    // a time, the view's bottom edge passes every place within a line, the top of the next line too,
    // where that line leaves no room for a cover: a cover left where it was lies over the page.
    view.setParent(&window);
    const auto ownView = qScopeGuard([this] { view.setParent(nullptr); });
    window.show();
    measure(0);
    const int lineHeight = page.lineAt(0).height();
    int hidden = 0;
    for (int height = 300; height < 300 + 2 * lineHeight; ++height) {
        SCOPED_TRACE(height);
        view.setGeometry(0, 0, 520, height);
        QApplication::processEvents();
        MeasureViewHeight(page);
        screen->UpdatePageMasks();
        if (bottom.isHidden()) {
            ++hidden;
            EXPECT_EQ(BottomCoverHeight, 0);
            continue;
        }
        EXPECT_EQ(bottom.geometry().bottom(), view.geometry().bottom());
        EXPECT_GE(bottom.geometry().top(), page.lineAt(view.height() - 1).top);
    }
    EXPECT_GT(hidden, 0); // the case of no room was met
}

TEST_F(ReaderSwitch, AnEmptyBookIsRefusedBeforeAnythingChanges)
{
    empty = true;
    for (int russian : {0, 1}) {
        RussianInterface = static_cast<qint16>(russian);
        ScrollMode = QStringLiteral("MS");
        QString shown;
        AnswerNextModal([&](QDialog *w) {
            shown = MsgForm()->text1->text();
            w->close();
        });
        screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
        EXPECT_EQ(shown, russian ? QStringLiteral("Нет книги - нечего читать") : QStringLiteral("Empty book: nothing to read"));
        EXPECT_FALSE(ReaderMode);
        EXPECT_EQ(ScrollMode, QStringLiteral("MS"));
        EXPECT_TRUE(SavedScrollMode.isEmpty());
    }
    RussianInterface = 0;
}

} // namespace

namespace {

TEST_F(ReaderSwitch, EachModeKeepsItsZoomAndTheLookIsNoEdit)
{
    view.document().setDesignMode(QStringLiteral("On"));
    QSignalSpy changes(&view.document(), &HtmlDocument::contentChanged);
    const int undoDepth = DocumentEditing::of(view.document()).undoStack().undoCount();
    ViewZoom = 1;
    ReaderZoom = 3;
    ReaderLineHeight = 150;
    DefaultReaderLineHeight = 120;
    for (const char *key : {"LwReader", "LwEditor", "LwReader"}) {
        screen->SwitchEditorReaderMode(QLatin1String(key));
        EXPECT_EQ(view.layout().zoomLevel(), ReaderMode ? 3 : 1) << key;
        EXPECT_EQ(view.document().body().style().lineHeight(), ReaderMode ? QStringLiteral("150%")
                                                                          : QStringLiteral("normal"));
    }
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(DocumentEditing::of(view.document()).undoStack().undoCount(), undoDepth);
}

} // namespace

namespace {

TEST_F(ReaderSwitch, TheProgressBarShowsInTheReaderAndADragScrollsOnTheTimer)
{
    const auto shown = [this] { return !progressBar.isHidden() && !readPart.isHidden() && !pageCount.isHidden(); };
    screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
    EXPECT_TRUE(shown());
    EXPECT_EQ(progressBar.geometry().bottom(), window.height() - 11);
    EXPECT_EQ(pageCount.text(), QString::number(PageCount));
    EXPECT_TRUE(clock.text().contains(u':'));

    screen->ShowEditorCover(QStringLiteral("show")); // long work: the status line is free
    EXPECT_FALSE(shown());
    EXPECT_TRUE(arPgNumB.isHidden());
    screen->ShowEditorCover(QStringLiteral("hide"));
    EXPECT_TRUE(shown());
    EXPECT_FALSE(arPgNumB.isHidden());

    // A press in the middle of the bar: the view follows at the first tick, not before.
    view.layout().documentSize(); // the exact height, so the middle is known
    ReaderProgressBar &progress = screen->progressBar();
    const int top = page.scrollTop();
    progress.barDown(progressBar.width() / 2.0);
    EXPECT_EQ(page.scrollTop(), top);
    EXPECT_TRUE(progressTimer.isActive());
    EXPECT_EQ(progressTimer.interval(), 10);
    progress.ProgressScrollStep();
    const int height = page.scrollHeight();
    EXPECT_NEAR(page.scrollTop(), height / 2, VScrollPageSize);
    EXPECT_EQ(page.lineAt(PageTopMargin).top, PageTopMargin); // a whole line on top
    progress.up();
    progress.ProgressScrollStep();
    EXPECT_FALSE(progressTimer.isActive());
    EXPECT_NEAR(ReadingPosition, 0.5, VScrollPageSize / height);

    HideReadingProgress = 1;
    screen->LayoutReaderScreen();
    EXPECT_FALSE(shown());
    HideReadingProgress = 0;
    screen->SwitchEditorReaderMode(QStringLiteral("LwEditor"));
    EXPECT_FALSE(shown());
    screen->ShowEditorCover(QStringLiteral("hide")); // the editor has no reader decorations to bring back
    EXPECT_FALSE(shown());
}

// The bar follows the page shown: after the last page, the first page (Home) and a new font
// at the top of the book both show the bar at its start, beside the page number 1.
TEST_F(ReaderSwitch, TheProgressBarFollowsThePageShown)
{
    screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
    QApplication::processEvents();
    const auto call = [this](const auto &entry) {
        for (EntryOwner &owner : screen->entryOwners())
            if (owner.name == entry.Name())
                return owner.run(entry.Pack());
        return false;
    };
    const auto atStart = [&](const char *after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(page.scrollTop(), 0);
        EXPECT_EQ(CurrentPage, 1);
        EXPECT_LE(readPart.width(), 1);
        EXPECT_LE(indicator.x(), readPart.x() + 1);
    };
    ASSERT_TRUE(call(Entries::GoToLastPage));
    EXPECT_GT(readPart.width(), progressBar.width() / 2);
    ASSERT_TRUE(call(Entries::GoToFirstPage));
    atStart("Home");

    ASSERT_TRUE(call(Entries::GoToLastPage));
    ASSERT_GT(readPart.width(), progressBar.width() / 2);
    page.scrollTo(0); // a new font puts the view back at the top of the book
    view.layout().setDefaultFont(QStringLiteral("DejaVu Serif"), 16);
    screen->UpdateScrollRangeAndPages();
    atStart("a new font");
}

TEST_F(ReaderSwitch, PreviousAndNextPositionReturnToWhereReadingStopped)
{
    screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
    QApplication::processEvents();
    const auto call = [this](const auto &entry, auto... args) {
        for (EntryOwner &owner : screen->entryOwners())
            if (owner.name == entry.Name())
                return owner.run(entry.Pack(args...));
        return false;
    };
    page.scrollTo(0);
    ScrollToVisibleTextTop(page, true);
    const int first = page.scrollTop();
    call(Entries::TrackScrollPosition, true, true);
    ScrollPageDown(page);
    ScrollPageDown(page);
    const int stopped = page.scrollTop();
    call(Entries::TrackScrollPosition, false, false);
    ScrollPageDown(page);
    call(Entries::TrackScrollPosition, false, false);
    EXPECT_EQ(screen->positionHistory().count(), 3);

    const int beeps = BeepCount();
    call(Entries::PageUpDown, QStringLiteral("up"));
    EXPECT_EQ(page.scrollTop(), stopped);
    call(Entries::PageUpDown, QStringLiteral("up"));
    EXPECT_EQ(page.scrollTop(), first);
    call(Entries::PageUpDown, QStringLiteral("up"));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(page.scrollTop(), first);
    call(Entries::PageUpDown, QStringLiteral("down"));
    EXPECT_EQ(page.scrollTop(), stopped);
}

} // namespace

namespace {

TEST_F(ReaderSwitch, PickedColoursRecolourTheViewTheSelectionOrTheProgressBar)
{
    screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
    HtmlDocument &doc = view.document();
    doc.setDesignMode(QStringLiteral("On"));
    MarkBookChangedByEdits(doc, &view); // as in the main window
    EXPECT_EQ(ColourTargetsFor(true).size(), 4);
    EXPECT_EQ(ColourTargetsFor(false), (QStringList {QStringLiteral("foreground"), QStringLiteral("background")}));

    BookSaved = true;
    ApplyColourToTarget(*screen, QStringLiteral("progress (left)"), QStringLiteral("#0000FF"));
    EXPECT_EQ(ProgressBarColor, QStringLiteral("16711680"));
    EXPECT_TRUE(BookSaved); // a setting, not the book

    HideReadingProgress = 1;
    screen->LayoutReaderScreen();
    ApplyColourToTarget(*screen, QStringLiteral("progress (right)"), QStringLiteral("#FF0000"));
    EXPECT_EQ(HideReadingProgress, 0);
    EXPECT_FALSE(progressBar.isHidden());
    EXPECT_EQ(progressBar.palette().color(QPalette::Window), QColor(255, 0, 0));

    ReaderTextColor = QStringLiteral("#000000");
    ApplyColourToTarget(*screen, QStringLiteral("foreground"), QStringLiteral("#B90000"));
    EXPECT_EQ(doc.fgColor().toUpper(), QStringLiteral("#B90000"));
    EXPECT_EQ(ReaderTextColor, QStringLiteral("#B90000"));
    EXPECT_FALSE(BookSaved);

    // With text selected only the selection takes the colour; the stored one stays.
    TextRange words = TextRange::create(doc);
    words.moveToElementText(doc.getElementsByTagName(QStringLiteral("P")).item(0));
    words.select();
    ApplyColourToTarget(*screen, QStringLiteral("foreground"), QStringLiteral("#00FF00"));
    EXPECT_EQ(ReaderTextColor, QStringLiteral("#B90000"));
    EXPECT_TRUE(doc.body().innerHTML().contains(QStringLiteral("00ff00"), Qt::CaseInsensitive));
}

} // namespace

namespace {

// The edges of page stepping and typed pages in the reader, through the commands the window
// runs: a book with a picture taller than the page and blank paragraphs at its end.
TEST_F(ReaderSwitch, PageStepsAndTypedPagesAtTheEdges)
{
    QString html = QStringLiteral("<HTML><BODY>");
    for (int i = 0; i < 40; ++i) {
        html += Paragraph(i);
        if (i == 5)
            html += QStringLiteral("<P><IMG src=\"missing.png\" width=200 height=700></P>");
    }
    view.setDocumentHTML(html + QStringLiteral("<DIV>&nbsp;&nbsp;&nbsp;&nbsp;</DIV><P></P></BODY></HTML>"));
    screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
    screen->ReturnToTemporalBookmark();
    view.layout().documentSize();
    screen->UpdateScrollRangeAndPages();
    const auto call = [this](const auto &entry, auto... args) {
        for (EntryOwner &owner : screen->entryOwners())
            if (owner.name == entry.Name())
                return owner.run(entry.Pack(args...));
        return false;
    };
    const int t = PageTopMargin, p = PageHeightPx();
    LineBand picture, lastText;
    for (const LineBand &line : allLines()) {
        if (line.pictureOrTable)
            picture = line;
        if (!line.blank)
            lastText = line;
    }
    ASSERT_TRUE(picture.found && lastText.found);
    ASSERT_GT(picture.height(), p);
    const int height = page.scrollHeight();

    struct StepRow
    {
        const char *edge;
        int start;
        Entry<> command;
        int end; // -1: the end of the book
    };
    const int lastShows = lastText.bottom - (p - t); // only blank lines and the margin below
    ASSERT_LT(lastShows + page.pageHeight(), height); // the view could still scroll on
    const StepRow steps[] = {
        {"page up near the top", p + 30 + t, Entries::ScrollPageUp, 0},
        {"page down with the last text shown", lastShows, Entries::ScrollPageDown, lastShows},
        {"page down onto the end", lastText.top - (p - t) + 1, Entries::ScrollPageDown, -1},
        {"a picture cut by the bottom edge", picture.top - (p - t) + 20, Entries::ScrollPageDown,
         picture.top - (p - t) + 20 + p - t},
    };
    for (const StepRow &row : steps) {
        SCOPED_TRACE(row.edge);
        page.scrollTo(row.start);
        ASSERT_TRUE(call(row.command));
        if (row.end >= 0) {
            EXPECT_EQ(page.scrollTop(), row.end);
            EXPECT_DOUBLE_EQ(ReadingPosition, double(page.scrollTop()) / height);
        } else {
            EXPECT_TRUE(AtDocumentEnd(page));
            EXPECT_EQ(DocScrollTop, DocScrollHeight);
            EXPECT_EQ(ReadingPosition, 1.0);
            EXPECT_LE(lastText.bottom, page.scrollTop() + page.pageHeight()); // wholly shown
        }
    }

    // A typed page is the page the box shows after the jump, and the bar stands at its share of
    // the book: the first page at the start, the last at the end.
    ASSERT_GE(PageCount, 5);
    const auto type = [&](const QString &text) {
        arPgNumB.setText(text);
        EXPECT_TRUE(call(Entries::GoToTypedPage, 13));
        screen->UpdatePageCount(); // as the window does after the scroll
    };
    // A page inside the book starts with a whole line, a little above its even share.
    const double quarterPage = progressBar.width() / (PageCount - 1) / 4.0;
    for (int n = 1; n <= PageCount; ++n) {
        SCOPED_TRACE(n);
        type(ReaderPageNumberText(n));
        EXPECT_EQ(arPgNumB.text(), ReaderPageNumberText(n));
        EXPECT_NEAR(readPart.width(), progressBar.width() * FractionOfPage(n, PageCount), quarterPage);
    }
    EXPECT_EQ(page.scrollTop() + page.pageHeight(), height);
    EXPECT_EQ(readPart.width(), progressBar.width());

    struct TypedRow
    {
        const char *typed;
        const char *box; // nullptr: the last page
        bool moves;
    };
    const TypedRow typedRows[] = {{"0", "- 3 -", false}, {"abc", "- 3 -", false}, {"40000", "- 3 -", false},
                                  {"99", nullptr, true}};
    for (const TypedRow &row : typedRows) {
        SCOPED_TRACE(row.typed);
        type(QStringLiteral("3"));
        const int before = page.scrollTop();
        arPgNumB.setText(QLatin1String(row.typed));
        EXPECT_TRUE(call(Entries::GoToTypedPage, 13));
        EXPECT_EQ(arPgNumB.text(), row.box ? QLatin1String(row.box) : QString::number(PageCount));
        EXPECT_EQ(page.scrollTop() != before, row.moves);
    }
    // Any other key is the box's own typing.
    page.scrollTo(0);
    arPgNumB.setText(QStringLiteral("7"));
    EXPECT_FALSE(call(Entries::GoToTypedPage, 'A'));
    EXPECT_EQ(page.scrollTop(), 0);
    EXPECT_EQ(arPgNumB.text(), QStringLiteral("7"));
}

} // namespace

namespace {

// "default" in the reader's windows: the view and everything around it take the default colours.
TEST_F(ReaderSwitch, ALookResetRecoloursTheCoversAndTheStatusDecorations)
{
    view.setParent(&window);
    const auto ownView = qScopeGuard([this] { view.setParent(nullptr); });
    window.show();
    DefaultReaderBackColor = QStringLiteral("#F0F8FF");
    DefaultReaderTextColor = QStringLiteral("000000");
    screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
    ApplyColourToTarget(*screen, QStringLiteral("background"), QStringLiteral("#303030"));
    ApplyColourToTarget(*screen, QStringLiteral("foreground"), QStringLiteral("#E0E0E0"));
    ASSERT_EQ(top.palette().color(QPalette::Window), QColor(0x30, 0x30, 0x30));

    screen->ApplyReaderPreferences(true);
    EXPECT_EQ(ReaderBackColor, DefaultReaderBackColor);
    for (QWidget *part : std::initializer_list<QWidget *> {&top, &bottom, &clock, &pageCount, &arPgNumB})
        EXPECT_EQ(part->palette().color(QPalette::Window), QColor(0xF0, 0xF8, 0xFF)) << part->objectName().toStdString();
    EXPECT_EQ(arPgNumB.palette().color(QPalette::Text), QColor(Qt::black));
}

// After a re-flow asked for from a window beside the main one, the next key is the book's.
TEST_F(ReaderSwitch, TheReturnToTheBookmarkGivesTheKeysToTheBook)
{
    view.setParent(&window);
    const auto ownView = qScopeGuard([this] { view.setParent(nullptr); });
    window.show();
    screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
    QWidget fonts;
    QLineEdit list(&fonts);
    fonts.show();
    fonts.activateWindow();
    list.setFocus();
    ASSERT_TRUE(WaitFor([&] { return list.hasFocus(); }));
    screen->ReturnToTemporalBookmark();
    EXPECT_TRUE(WaitFor([&] { return view.hasFocus(); }));
}

} // namespace

namespace {

// A new width re-flows the view: the reading mark goes into the text of the top line and a
// timer takes it away again. Edits by keys there, before the mark or while it stands, are
// undone and redone exactly, whenever Ctrl+Z comes.
TEST_F(ReaderSwitch, UndoAndRedoAroundTheReflowMarkGiveBackExactlyTheBook)
{
    HtmlDocument &doc = view.document();
    doc.setDesignMode(QStringLiteral("On"));
    QApplication::processEvents();
    auto *clip = new QMimeData;
    clip->setHtml(QStringLiteral("<B>pasted</B> words"));
    QGuiApplication::clipboard()->setMimeData(clip);
    const auto emptyClipboard = qScopeGuard([] { QGuiApplication::clipboard()->clear(); });
    const auto caretPast = [&](const DomPoint &at) {
        TextRange caret = TextRange::fromPoints(doc, at, at);
        caret.move(QStringLiteral("character"), 5);
        caret.select();
    };
    MarkRounds rounds;
    rounds.view = &view;
    rounds.document = &doc;
    rounds.markId = TemporalBookmarkId;
    rounds.placeCaret = [&] {
        page.scrollTo(2600);
        caretPast(topLinePoint());
    };
    rounds.setMark = [&] {
        view.resize(view.width() == 520 ? 560 : 520, view.height());
        ASSERT_TRUE(TemporalBookmarkSet);
        const Node &mark = *doc.getElementById(TemporalBookmarkId).node();
        caretPast({mark.parent->shared_from_this(), mark.indexInParent() + 1});
    };
    rounds.markGone = [] { return WaitFor([] { return !TemporalBookmarkSet; }); };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&view, k, modifiers);
    };
    const auto selectBackOverTheMark = [&] {
        for (int i = 0; i < 8; ++i)
            key(Qt::Key_Left, Qt::ShiftModifier);
    };
    CheckUndoAroundMark(rounds, {{"a paste", [&] { key(Qt::Key_V, Qt::ControlModifier); }},
                                 {"typing", [&] { QTest::keyClicks(&view, QStringLiteral("typed")); }},
                                 {"a new paragraph", [&] { key(Qt::Key_Return); }},
                                 {"bold over the mark's place",
                                  [&] {
                                      selectBackOverTheMark();
                                      key(Qt::Key_B, Qt::ControlModifier);
                                  }},
                                 {"a deletion over the mark's place", [&] {
                                      selectBackOverTheMark();
                                      key(Qt::Key_Delete);
                                  }}});
}

} // namespace
