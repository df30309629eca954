// Mouse and scrolling in the book view: the points the commands work at, context menus,
// the triple click, the own drag selection, the element drag's marker, and the
// page scroll bar of the "PM" mode beside the view's own scrolling.
#include "BookViewFixture.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/MouseState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/mainwin/ToolFloatWindow.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace {

QByteArray ThreeHundredParagraphs()
{
    QByteArray body;
    for (int i = 1; i <= 300; ++i)
        body += "<DIV>Paragraph number " + QByteArray::number(i) + " of the long book.</DIV>";
    return "<HTML><BODY>" + body + "</BODY></HTML>";
}

const QByteArray TwoLineStory = "<HTML><BODY><DIV id=FirstPar>Once upon a time there was a story.</DIV>"
                             "<DIV>My name is Ann and I write.</DIV></BODY></HTML>";

class MouseAndScrollTest : public BookViewTest
{
public:
    RecordingEntries entries;
    QString savedScrollMode = ScrollMode;
    bool savedAdvanced = AdvancedMouseSelection;

    void TearDown() override
    {
        ScrollMode = savedScrollMode;
        AdvancedMouseSelection = savedAdvanced;
        ReaderMode = false;
        VScrollPixelsPerUnit = 0;
        BookViewTest::TearDown();
    }
    // The client point in the middle of the first occurrence of `text`.
    QPoint At(const QString &text)
    {
        TextRange range = selectionOf(*form->FileDoc).createRange();
        range.moveToElementText(form->FileDoc->body());
        EXPECT_TRUE(range.findText(text));
        return range.getBoundingClientRect().center();
    }
    QString Selected() { return selectionOf(*form->FileDoc).createRange().text(); }
};

} // namespace

TEST_F(MouseAndScrollTest, CommandsWorkWhereTheClickWasAndRightClicksOpenTheirMenuThere)
{
    StartOn("Story.html0", TwoLineStory);
    form->resize(800, 600);
    const QPoint ann = At("Ann"), once = At("Once");

    // The right release asks for a table under it; without one the editor's menu opens.
    Click(ann, Qt::RightButton);
    EXPECT_EQ(entries.argsOf("GetTableUnderMouse"), QVariantList{ann});
    EXPECT_TRUE(entries.names().contains("ShowEditorContextMenu"));
    EXPECT_EQ(Msg(), "not available yet: ShowEditorContextMenu");

    // Over a table the table menu opens, and its commands work at that point.
    entries.clear();
    entries.owners.insert("GetTableUnderMouse", true);
    Click(ann, Qt::RightButton);
    EXPECT_EQ(entries.argsOf("ShowTableContextMenu"), QVariantList{ann});
    entries.owners.remove("GetTableUnderMouse");

    entries.clear();
    ReaderMode = true;
    Click(ann, Qt::RightButton);
    EXPECT_TRUE(entries.names().contains("ShowReaderContextMenu"));
    ReaderMode = false;

    // Alt+press keeps the caret where it was; the release asks for the properties at the press point.
    Click(once);
    const int caretBefore = selectionOf(*form->FileDoc).focusPosition();
    entries.clear();
    Mouse(QEvent::MouseButtonPress, ann, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(selectionOf(*form->FileDoc).focusPosition(), caretBefore);
    Mouse(QEvent::MouseButtonRelease, ann, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(entries.argsOf("GetElementProperties"), (QVariantList{ann.x(), ann.y()}));

    // A key's element command works at the last left click; a right click in between does not move it.
    Click(once);
    Click(ann, Qt::RightButton);
    entries.clear();
    Press(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(entries.argsOf("FormatSelectionAs").value(0), QVariant(once));
    Press(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(entries.argsOf("PasteClipboardFormatted"), (QVariantList{true, false}));

    // A drag is no click: the paste is told so.
    Mouse(QEvent::MouseButtonPress, once, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, ann, Qt::LeftButton);
    entries.clear();
    Press(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(entries.argsOf("PasteClipboardFormatted"), (QVariantList{true, true}));
}

// A left press forgets the element named in the tool window; a right press keeps it.
TEST_F(MouseAndScrollTest, ALeftPressClearsTheToolWindowsElementName)
{
    StartOn("Story.html0", TwoLineStory);
    form->resize(800, 600);
    const ScopedChange shown(ShowToolFloat, qint16(-1));
    QLabel *name = ToolFloatF(form)->ElNameL;
    const QPoint ann = At("Ann");

    name->setText("<H2>");
    Mouse(QEvent::MouseButtonPress, ann, Qt::RightButton);
    EXPECT_EQ(name->text(), "<H2>");
    Mouse(QEvent::MouseButtonRelease, ann, Qt::RightButton);
    Mouse(QEvent::MouseButtonPress, ann, Qt::LeftButton);
    EXPECT_EQ(name->text(), "");
    Mouse(QEvent::MouseButtonRelease, ann, Qt::LeftButton);
    UnloadToolFloatF();
}

TEST_F(MouseAndScrollTest, ATripleClickSelectsTheDoubleClickedWordAgainUnlessShiftOrTheClockEndsIt)
{
    StartOn("Story.html0", TwoLineStory);
    form->resize(800, 600);
    const QPoint ann = At("Ann");
    const auto doubleClick = [&] {
        Mouse(QEvent::MouseButtonPress, ann, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, ann, Qt::LeftButton);
        Mouse(QEvent::MouseButtonDblClick, ann, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, ann, Qt::LeftButton);
    };
    doubleClick();
    ASSERT_TRUE(TripleClickPending);
    Click(ann);
    EXPECT_FALSE(TripleClickPending);
    EXPECT_TRUE(WaitFor([&] { return Selected().trimmed() == "Ann"; })) << Selected().toStdString();

    // The clock runs out: the next click is an ordinary one.
    doubleClick();
    QSignalSpy ranOut(form->TimerTripleClick, &QTimer::timeout);
    form->TimerTripleClick->start(0); // the clock runs out at once
    ASSERT_TRUE(ranOut.wait(2000));
    EXPECT_FALSE(TripleClickPending);
    Click(ann);
    EXPECT_TRUE(Selected().isEmpty());

    // Shift+click within the time is no triple click; a key disarms it too.
    doubleClick();
    Click(ann, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(TripleClickPending);
    Press(Qt::Key_Left);
    EXPECT_FALSE(TripleClickPending);
}

TEST_F(MouseAndScrollTest, OwnDragSelectionRunsFromTheAnchorToThePointerOnEitherSide)
{
    StartOn("Story.html0", TwoLineStory);
    form->resize(800, 600);
    AdvancedMouseSelection = false;
    // Each point lies mid-word: "up|on" and "An|n".
    const struct
    {
        const char *from;
        const char *to;
    } cases[] = {{"upon", "Ann"}, {"Ann", "upon"}};
    for (const auto &c : cases) {
        Click(At("Once")); // no selection to drag from
        const QPoint from = At(c.from), to = At(c.to);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + QPoint(3, 0), Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !form->TimerSel->isActive(); }));
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        EXPECT_TRUE(Selected().startsWith("on a time there was a story.")) << Selected().toStdString();
        EXPECT_TRUE(Selected().contains("My name is")) << Selected().toStdString();
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
    }
}

TEST_F(MouseAndScrollTest, TheDragMarkerScrollsTheBookNearTheViewsEdges)
{
    StartOn("Long.html0", ThreeHundredParagraphs());
    form->resize(800, 600);
    form->show();
    entries.owners.insert("CopyCutSelectionToClipboard", true);
    DomEvent start;
    start.type = "dragstart";
    start.x = 50;
    start.y = 100;
    DomWindow::of(*form->FileDoc).fire(start);
    ASSERT_TRUE(form->DragInProgress);
    ASSERT_TRUE(form->CurDragP->isVisible());

    HtmlElement body = form->FileDoc->body();
    body.setScrollTop(400);
    const QPoint bottom(50, form->HTMLread->height() - 5);
    Mouse(QEvent::MouseMove, bottom, Qt::LeftButton);
    EXPECT_EQ(body.scrollTop(), 410);
    Mouse(QEvent::MouseMove, QPoint(50, 3), Qt::LeftButton);
    EXPECT_EQ(body.scrollTop(), 400);

    // The release drops wherever it is delivered.
    entries.clear();
    Mouse(QEvent::MouseButtonRelease, QPoint(60, 200), Qt::LeftButton);
    EXPECT_FALSE(form->DragInProgress);
    EXPECT_FALSE(form->CurDragP->isVisible());
    EXPECT_TRUE(entries.names().contains("MoveCompleteElements"));
}

TEST_F(MouseAndScrollTest, PageModeShowsOneScrollBarThatMovesTheBook)
{
    StartOn("Long.html0", ThreeHundredParagraphs());
    ScrollMode = "PM"; // after the start, which reads the settings
    form->resize(800, 600);
    form->show();
    form->SetPageScrollBarShown(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->VScroll->isVisible());
    EXPECT_FALSE(form->HTMLread->verticalScrollBar()->isVisible()) << "one scroll bar at a time";
    ASSERT_GT(form->VScroll->maximum(), 0);

    HtmlElement body = form->FileDoc->body();
    // Without the reader's paging the bar's new place is shown; the end of the bar is the end of the book.
    form->VScroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(body.scrollTop(), form->VScroll->value());
    EXPECT_GT(body.scrollTop(), 0);
    form->VScroll->setValue(form->VScroll->maximum());
    EXPECT_EQ(body.scrollTop(), form->VScroll->maximum());

    // Scrolling the view moves the bar with it, without paging again.
    entries.clear();
    body.setScrollTop(100);
    EXPECT_TRUE(WaitFor([&] { return form->VScroll->value() == 100; }));
    ASSERT_TRUE(WaitFor([&] { return !form->TimerScroll->isActive(); }));
    EXPECT_FALSE(entries.names().contains("ScrollLineUp"));
    EXPECT_TRUE(entries.names().contains("UpdatePageCount"));

    form->SetPageScrollBarShown(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->VScroll->isVisible());
    EXPECT_TRUE(form->HTMLread->verticalScrollBar()->isVisible());
}

TEST_F(MouseAndScrollTest, BarChangesPageByTheSignOfTheDifference)
{
    StartOn("Long.html0", ThreeHundredParagraphs());
    ScrollMode = "PM";
    form->resize(800, 600);
    // The reader measures the bar's range once it is there.
    entries.owners.insert("UpdateScrollRangeAndPages", true);
    form->VScroll->setRange(0, 1000);
    form->VScroll->setValue(500);
    form->VScroll->setRange(0, 1000);
    const struct
    {
        int from, to;
        const char *paging; // empty: no paging routine
    } cases[] = {{100, 120, "ScrollPageDown"}, {120, 100, "ScrollPageUp"}, {100, 101, "ScrollLineDown"},
                 {101, 100, "ScrollLineUp"},   {100, 103, "ScrollLineDown"}, {103, 100, "ScrollLineUp"},
                 {100, 100, ""},               {100, 200, ""}};
    for (const auto &c : cases) {
        LastScrollBarValue = c.from;
        {
            const QSignalBlocker quiet(form->VScroll);
            form->VScroll->setValue(c.from);
        }
        entries.clear();
        for (const char *routine : {"ScrollPageDown", "ScrollPageUp", "ScrollLineDown", "ScrollLineUp"})
            entries.owners.insert(routine, true);
        form->VScroll->setValue(c.to);
        if (c.from == c.to)
            emit form->VScroll->valueChanged(c.to);
        const QStringList paging = entries.names().filter(QRegularExpression("^Scroll(Page|Line)"));
        EXPECT_EQ(paging, *c.paging ? QStringList{c.paging} : QStringList{}) << c.from << "->" << c.to;
        EXPECT_EQ(LastScrollBarValue, c.to);
    }

    // A page key that paged already makes the bar's next change page nothing.
    entries.clear();
    PageKeyScrolled = true;
    form->VScroll->setValue(300);
    EXPECT_FALSE(PageKeyScrolled);
    EXPECT_TRUE(entries.names().filter("Scroll").isEmpty());
}

TEST_F(MouseAndScrollTest, TheReadingPositionFollowsEveryScrollInTheBrowsersMode)
{
    StartOn("Long.html0", ThreeHundredParagraphs());
    ScrollMode = "MS";
    form->resize(800, 600);
    HtmlElement body = form->FileDoc->body();
    RecentScrollPositions = {0.5};

    // The reader has not measured the book: the position stays.
    VScrollPixelsPerUnit = 0;
    body.setScrollTop(200);
    QTest::qWait(30); // a change that must not come has no condition to wait for: the scroll report gets its moment
    EXPECT_EQ(RecentScrollPositions.value(0), 0.5);

    VScrollPixelsPerUnit = 4000;
    body.setScrollTop(1000);
    ASSERT_TRUE(WaitFor([&] { return VScrollValue > 0.2; }));
    EXPECT_DOUBLE_EQ(VScrollValue, 0.25);
    EXPECT_DOUBLE_EQ(RecentScrollPositions.value(0), 0.25);
}

TEST_F(MouseAndScrollTest, TheScrollTimerWaitsWhileTheButtonIsHeld)
{
    ScrollMode = "MS";
    StartOn("Long.html0", ThreeHundredParagraphs());
    RelayoutPending = true;
    form->TimerScroll->start();
    QTest::mousePress(form->HTMLread->verticalScrollBar(), Qt::LeftButton, {}, QPoint(3, 30));
    QTest::qWait(50); // the pause is what is tested: the timer outlasts it while the button is held
    ASSERT_TRUE(QGuiApplication::mouseButtons() & Qt::LeftButton);
    EXPECT_TRUE(form->TimerScroll->isActive());
    EXPECT_TRUE(RelayoutPending);
    QTest::mouseRelease(form->HTMLread->verticalScrollBar(), Qt::LeftButton, {}, QPoint(3, 30));
    ASSERT_TRUE(WaitFor([&] { return !form->TimerScroll->isActive(); }));
    EXPECT_FALSE(RelayoutPending);
    EXPECT_TRUE(entries.names().contains("MeasureViewHeight"));
}

TEST_F(MouseAndScrollTest, CtrlEndGoesToTheEndOfTheBookAndCtrlHomeToItsTop)
{
    ScrollMode = "MS";
    StartOn("Long.html0", ThreeHundredParagraphs());
    form->resize(800, 600);
    form->show();
    HtmlElement body = form->FileDoc->body();
    Press(Qt::Key_End, Qt::ControlModifier);
    const int end = body.scrollHeight() - form->HTMLread->viewport()->height();
    EXPECT_GT(end, 0);
    EXPECT_EQ(body.scrollTop(), end);
    EXPECT_TRUE(BookSaved);
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(body.scrollTop(), 0);
}

TEST_F(MouseAndScrollTest, LosingTheFocusKeepsTheSelectionAndTheScrolledView)
{
    StartOn("Long.html0", ThreeHundredParagraphs());
    form->resize(800, 600);
    form->show();
    TextRange words = selectionOf(*form->FileDoc).createRange();
    ASSERT_TRUE(words.findText("Paragraph number 3 "));
    words.select();
    HtmlElement body = form->FileDoc->body();
    body.setScrollTop(2000);
    // The book view loses the focus, then the main window its activation.
    emit form->HTMLread->focusLost();
    QEvent deactivation(QEvent::ActivationChange);
    QApplication::sendEvent(form, &deactivation);
    EXPECT_EQ(body.scrollTop(), 2000);
    EXPECT_EQ(Selected(), "Paragraph number 3 ");
}
