/*
 * Tests of the browser's toolbar commands on a started, shown window whose library pane has the
 * focus. Each button is reached through ToolbarButton by its key and triggered as a click. The
 * effects are read from the panes' recorded calls, BeepCount, the two check buttons' states, and
 * the visibility of the search pane and its separator. Modal messages are answered ahead of time
 * with AnswerNextModal.
 */
#include "BrowserFixture.h"

#include "shelfrove/browser/BrowserHistory.h"
#include "shelfrove/browser/FindTextDialog.h"
#include <QLineEdit>
#include <QMenu>

#include "platform/forms/FormGeometry.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/sound/Sound.h"
#include "quillery/windows/MsgForm.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>

using namespace Shelfrove;

namespace {

class BrowserToolbarTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        // The fixture's setup runs before Start. Focus then goes to the library pane, so every
        // command acts on it unless a test moves the focus.
        BrowserFixture::SetUp();
        Start();
        window->show();
        window->Browser_GotFocus();
    }

    // Clicks a button as the toolbar does: a check button changes its state first.
    void Click(const QString &key) { window->ToolbarButton(key)->trigger(); }
    bool Pressed(const QString &key) const { return window->ToolbarButton(key)->isChecked(); }
};

TEST_F(BrowserToolbarTest, ZoomStopsAtOneAndFourWithABeep)
{
    // Zoom runs from 1 to 4. Smaller at 1 and Bigger at 4 keep the level and beep once, and Bigger
    // from -1 goes to 1 without a beep.
    const struct
    {
        int from;
        const char *key;
        int to;
        int beeps;
    } cases[] = {{2, "Smaller", 1, 0}, {1, "Smaller", 1, 1}, {3, "Bigger", 4, 0}, {4, "Bigger", 4, 1},
                 {-1, "Bigger", 1, 0}};
    for (const auto &c : cases) {
        Library()->zoom = c.from;
        // The beep count carries over between cases, so each case checks only the difference.
        const int beeps = BeepCount();
        Click(QString::fromLatin1(c.key));
        EXPECT_EQ(Library()->zoom, c.to) << c.from << c.key;
        EXPECT_EQ(BeepCount() - beeps, c.beeps) << c.from << c.key;
    }
}

TEST_F(BrowserToolbarTest, BackAndForwardBeepWithoutHistoryAndActOnTheActivePane)
{
    // With only the start page in its history, the library pane has nowhere to go back to, so Back
    // beeps.
    int beeps = BeepCount();
    Click(QStringLiteral("Back"));
    EXPECT_EQ(BeepCount(), beeps + 1);

    // After a second page, Back returns to the first navigation, which is the start page, and
    // Forward returns to the second page.
    Library()->Navigate(QStringLiteral("http://127.0.0.1/second"));
    beeps = BeepCount();
    Click(QStringLiteral("Back"));
    EXPECT_EQ(BeepCount(), beeps);
    EXPECT_EQ(Library()->url, Library()->navigations.first());
    Click(QStringLiteral("Forward"));
    EXPECT_EQ(Library()->url, QStringLiteral("http://127.0.0.1/second"));

    // With focus on the search pane, which has no history, Back beeps and leaves the library
    // pane's page alone.
    window->WebSearch_GotFocus();
    Click(QStringLiteral("Back"));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(Library()->url, QStringLiteral("http://127.0.0.1/second"));
}

TEST_F(BrowserToolbarTest, TheTwoCheckButtonsKeepInStepAsTheCommandsSay)
{
    // Each row: the button clicked, then "Search", "Show search window" and the pane's visibility.
    const struct
    {
        const char *key;
        bool search, showWindow, paneShown;
    } steps[] = {
        {"Search", true, false, true},
        {"Show search window", true, true, true},
        {"Show search window", false, false, false},
        {"Show search window", false, true, true},
        {"Search", true, true, true},
        {"Search", false, true, false},
    };
    // Each row starts from the states the previous row left. Pressing either button shows the
    // pane. Releasing "Show search window" also releases "Search" and hides the pane. Releasing
    // "Search" hides the pane but leaves "Show search window" pressed. The separator always
    // follows the pane.
    for (const auto &step : steps) {
        Click(QString::fromLatin1(step.key));
        EXPECT_EQ(Pressed(QStringLiteral("Search")), step.search) << step.key;
        EXPECT_EQ(Pressed(QStringLiteral("Show search window")), step.showWindow) << step.key;
        EXPECT_EQ(window->WebSearch->isVisibleTo(window), step.paneShown) << step.key;
        EXPECT_EQ(window->Separator->isVisibleTo(window), step.paneShown) << step.key;
    }
}

TEST_F(BrowserToolbarTest, SearchOpensTheEngineListBesideTheWindowAndClosingItReleasesTheButton)
{
    // Pressing Search also opens the engine list window.
    Click(QStringLiteral("Search"));
    ASSERT_TRUE(SearchF()->isVisible());
    // Placed by its frame to come: a test screen frames no window, so the inner area is where the frame
    // would have left it.
    const SystemMetrics frame = ReadSystemMetrics();
    // The expected place is 100 pixels right of and 54 pixels below the window's corner, plus the
    // frame and caption sizes, converted to twips. One pixel of error is allowed.
    EXPECT_NEAR(LeftTw(SearchF()), LeftTw(window) + (100 + frame.SizeFrameWidth) * TwipsPerPixelX, TwipsPerPixelX);
    EXPECT_NEAR(TopTw(SearchF()), TopTw(window) + (54 + frame.SizeFrameHeight + frame.CaptionHeight) * TwipsPerPixelY,
                TwipsPerPixelY);
    // Closing the engine list releases Search, but the pane stays shown.
    SearchF()->close();
    EXPECT_FALSE(Pressed(QStringLiteral("Search")));
    EXPECT_TRUE(window->WebSearch->isVisibleTo(window));
}

TEST_F(BrowserToolbarTest, AddOnTheBlankPageIsRefusedWithAMessage)
{
    // The library pane is set to the program's blank page by its address and title.
    Library()->url = QStringLiteral("file://") + File(QStringLiteral("ShelfroveBlank.htm"));
    Library()->title = QStringLiteral("ShelfroveBlank");
    QString shown, caption;
    // The box's text and caption are recorded, and clicking BoxBut lets the modal return.
    AnswerNextModal([&](QDialog *box) {
        shown = static_cast<MsgFormWindow *>(box)->text1->text();
        caption = box->windowTitle();
        static_cast<MsgFormWindow *>(box)->BoxBut->click();
    });
    const int beeps = BeepCount();
    Click(QStringLiteral("Add"));
    EXPECT_EQ(shown, QStringLiteral("bad link, nothing added"));
    EXPECT_EQ(caption, QStringLiteral("Shelfrove"));
    EXPECT_EQ(BeepCount(), beeps + 1);
    // No answer left pending shows that a message box was indeed shown.
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_FALSE(LibsF()->isVisible());
}

TEST_F(BrowserToolbarTest, StopEmptiesTheStatusAndEndsTheSearchPanesUserNavigation)
{
    window->WebSearch_GotFocus();
    // Stop on the active search pane makes one stop call, clears the user-navigation flag, empties
    // both status panels and does not beep.
    SearchUserNavigation = true;
    window->StatusPanel(1)->setText(QStringLiteral("...loading"));
    const int beeps = BeepCount();
    Click(QStringLiteral("Stop"));
    EXPECT_EQ(Search()->stops, 1);
    EXPECT_FALSE(SearchUserNavigation);
    EXPECT_TRUE(window->StatusPanel(1)->text().isEmpty());
    EXPECT_TRUE(window->StatusPanel(2)->text().isEmpty());
    EXPECT_EQ(BeepCount(), beeps);
}

TEST_F(BrowserToolbarTest, FindFocusesTheActivePaneAndSearchesIt)
{
    Click(QStringLiteral("Find"));
    // Find asks the active pane for focus and opens a FindTextDialog under the window; FindNext
    // then hands its text to that pane.
    EXPECT_GT(Library()->focusRequests, 0);
    auto *find = window->findChild<FindTextDialog *>();
    ASSERT_NE(find, nullptr);
    find->FindText->setText(QStringLiteral("truth"));
    find->FindNext();
    EXPECT_EQ(Library()->found, QStringList {QStringLiteral("truth")});
}

TEST_F(BrowserToolbarTest, HistoryChoiceMovesTheEntryUpAndOpensItInTheActivePane)
{
    window->WebSearch_GotFocus();
    // Choosing the third menu entry moves it to the top while the others keep their order, so one,
    // two, three becomes three, one, two. It opens in the search pane because that pane is active.
    SearchRecentTitles = QStringList {"one", "two", "three"};
    SearchRecentUrls = QStringList {"http://h/one", "http://h/two", "http://h/three"};
    FillSearchRecentMenu(*window->mnuRecent);
    window->mnuRecent->actions()[2]->trigger();
    EXPECT_EQ(SearchRecentTitles, (QStringList {"three", "one", "two"}));
    EXPECT_EQ(SearchRecentUrls.first(), QStringLiteral("http://h/three"));
    EXPECT_EQ(Search()->navigations, QStringList {QStringLiteral("http://h/three")});
    EXPECT_TRUE(SearchUserNavigation);
}

} // namespace
