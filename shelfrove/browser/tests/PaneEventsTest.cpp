// The window's handling of its panes' events, driven on stand-in panes with a clock the test sets.
#include "BrowserFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

using namespace Shelfrove;

namespace {

// Each test starts from a started window whose search pane reports the title "Engine", so a search
// navigation the window records shows up under that title.
class PaneEventsTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Start();
        Search()->title = QStringLiteral("Engine");
    }

    // A search pane navigation as the pane reports it, start to completion.
    bool SearchGoesTo(const QString &address, bool linkClick = false)
    {
        // If the window cancels the navigation, none of the later events are sent and false comes
        // back. Otherwise the pane takes the new address before the begin and completion events,
        // as a pane would hold it by then.
        bool cancel = false;
        window->WebSearch_BeforeNavigate2(address, linkClick, cancel);
        if (cancel)
            return false;
        Search()->url = address;
        window->WebSearch_DownloadBegin();
        window->WebSearch_DocumentComplete(address);
        return true;
    }

    QString Panel1() const { return window->StatusPanel(1)->text(); }
};

TEST_F(PaneEventsTest, ANineCharacterSearchAddressIsCancelledYetShownLoadingAndNeverRecorded)
{
    SearchUserNavigation = true;
    bool cancel = false;
    window->WebSearch_BeforeNavigate2(QStringLiteral("http://ab"), false, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Panel1(), QStringLiteral("...loading http://ab..."));
    window->WebSearch_DocumentComplete(QStringLiteral("http://ab"));
    EXPECT_EQ(SearchRecentUrls, QStringList {QString()});
    EXPECT_TRUE(SearchUserNavigation);
}

TEST_F(PaneEventsTest, ANavigationIsTheUsersWithinAHundredMillisecondsOfAMouseDownOrOnALinkClick)
{
    // 99 ms after a mouse-down counts as the user's and 100 ms does not, so the limit is strictly
    // under 100. A link click counts even 5000 ms later. A recorded navigation heads the recent
    // list and fills the address box.
    const struct
    {
        qint32 sinceMouseDown;
        bool linkClick;
        bool recorded;
    } cases[] = {{99, false, true}, {100, false, false}, {5000, true, true}};
    // Numbering the pages gives each case its own address, so a record left by an earlier case
    // cannot match the current one.
    int page = 0;
    for (const auto &c : cases) {
        // The mouse-down takes the clock's current reading, and the clock then moves on by the
        // case's delay before the navigation starts.
        window->HTDS_onmousedown();
        now += c.sinceMouseDown;
        const QString address = QStringLiteral("http://127.0.0.1/page%1").arg(++page);
        ASSERT_TRUE(SearchGoesTo(address, c.linkClick));
        EXPECT_EQ(SearchRecentUrls.first() == address, c.recorded) << c.sinceMouseDown;
        EXPECT_EQ(window->AddressBox->text() == address, c.recorded) << c.sinceMouseDown;
    }
}

TEST_F(PaneEventsTest, TheLibraryPaneRecordsTheUsersNavigationsButNotThePagesOwn)
{
    // Enter (key code 13) in the address box makes the next library navigation the user's, and it
    // is recorded with the pane's title.
    window->AddressBox->setText(QStringLiteral("http://127.0.0.1/catalogue"));
    window->AddressBox_KeyPress(13);
    bool cancel = false;
    window->Browser_BeforeNavigate2(QStringLiteral("http://127.0.0.1/catalogue"), false, cancel);
    Library()->title = QStringLiteral("Catalogue");
    window->Browser_DocumentComplete(QStringLiteral("http://127.0.0.1/catalogue"));
    EXPECT_EQ(RecentTitles.first(), QStringLiteral("Catalogue"));
    EXPECT_FALSE(cancel);

    // Five seconds on, with no key or mouse input, the redirect counts as the page's own, so the
    // list does not grow.
    now += 5000;
    window->Browser_BeforeNavigate2(QStringLiteral("http://127.0.0.1/redirected"), false, cancel);
    window->Browser_DocumentComplete(QStringLiteral("http://127.0.0.1/redirected"));
    EXPECT_EQ(RecentUrls.size(), 2); // the catalogue and the initial empty entry
}

TEST_F(PaneEventsTest, CaptionsFollowTheTitlesAndTheBlankPageIsJustShelfrove)
{
    // Only the title "ShelfroveBlank" turns into the bare caption. A search pane title takes over
    // the caption with its own prefix.
    window->Browser_TitleChange(QStringLiteral("ShelfroveBlank"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Shelfrove"));
    window->Browser_TitleChange(QStringLiteral("Catalogue"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Shelfrove: Catalogue"));
    window->WebSearch_TitleChange(QStringLiteral("Results"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Web Search: Results"));
}

TEST_F(PaneEventsTest, AfterCompletionLinksBecomeTheTooltipAndDoneLeavesIt)
{
    // Before any completion, status text goes to the panel and is saved. After completion an
    // address becomes the pane's tooltip instead, and "Done" changes neither the tooltip nor the
    // panel.
    window->Browser_StatusTextChange(QStringLiteral("Connecting"));
    EXPECT_EQ(Panel1(), QStringLiteral("Connecting"));
    EXPECT_EQ(window->SavedStatusText, QStringLiteral("Connecting"));
    window->Browser_DocumentComplete(QStringLiteral("http://127.0.0.1/catalogue"));
    EXPECT_EQ(Panel1(), QStringLiteral("Shelfrove Done: http://127.0.0.1/catalogue"));
    window->Browser_StatusTextChange(QStringLiteral("http://127.0.0.1/book"));
    EXPECT_EQ(window->Browser->toolTip(), QStringLiteral("http://127.0.0.1/book"));
    window->Browser_StatusTextChange(QStringLiteral("Done"));
    EXPECT_EQ(window->Browser->toolTip(), QStringLiteral("http://127.0.0.1/book"));
    EXPECT_EQ(Panel1(), QStringLiteral("Shelfrove Done: http://127.0.0.1/catalogue"));
}

TEST_F(PaneEventsTest, FocusRestoresCaptionAndStatusOnlyAfterAFirstCompletion)
{
    // The library pane has completed nothing yet, so focusing it flips the active flag but keeps
    // the search caption and status.
    window->WebSearch_GotFocus();
    EXPECT_FALSE(window->LibraryPaneActive);
    EXPECT_EQ(window->ToolbarButton(QStringLiteral("Add"))->toolTip(), QStringLiteral("add to search engines list"));
    window->WebSearch_TitleChange(QStringLiteral("Results"));
    window->StatusPanel(1)->setText(QStringLiteral("search status"));

    window->Browser_GotFocus();
    EXPECT_TRUE(window->LibraryPaneActive);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Web Search: Results"));
    EXPECT_EQ(Panel1(), QStringLiteral("search status"));

    // Once the library pane has completed a page, focusing it brings back its caption, its
    // completion status and the Add button's library tooltip, even after a later search
    // navigation.
    window->Browser_TitleChange(QStringLiteral("Catalogue"));
    window->Browser_DocumentComplete(QStringLiteral("http://127.0.0.1/catalogue"));
    ASSERT_TRUE(SearchGoesTo(QStringLiteral("http://127.0.0.1/results")));
    window->Browser_GotFocus();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Shelfrove: Catalogue"));
    EXPECT_EQ(Panel1(), QStringLiteral("Shelfrove Done: http://127.0.0.1/catalogue"));
    EXPECT_EQ(window->ToolbarButton(QStringLiteral("Add"))->toolTip(), QStringLiteral("add to library list"));
}

TEST_F(PaneEventsTest, AnEngineOpenedForTheUserIsRecordedThePagesOwnNavigationIsNot)
{
    // Opening an engine through the window marks the next search navigation as the user's without
    // a mouse-down. The one a second later is the page's own, so the list holds the engine and the
    // initial empty entry.
    window->NavigateSearch(QStringLiteral("http://127.0.0.1/engine"));
    ASSERT_TRUE(SearchGoesTo(QStringLiteral("http://127.0.0.1/engine")));
    EXPECT_EQ(SearchRecentTitles.first(), QStringLiteral("Engine"));
    EXPECT_FALSE(SearchShowsStartPage);
    now += 1000;
    ASSERT_TRUE(SearchGoesTo(QStringLiteral("http://127.0.0.1/by-itself")));
    EXPECT_EQ(SearchRecentUrls.size(), 2);
}

} // namespace
