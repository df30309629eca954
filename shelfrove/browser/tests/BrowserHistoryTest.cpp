/*
 * Tests the two panes' recent-page lists: moving an entry up, adding cleaned pages, and filling a
 * menu, which also prunes the list. SetUp resets the program-wide lists and start-page flags
 * before each test.
 */
#include "shelfrove/browser/BrowserHistory.h"
#include "shelfrove/browser/ShelfroveDefinition.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

using namespace Shelfrove;

namespace {

QStringList Numbered(const QString &prefix, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << prefix + QString::number(i);
    return list;
}

QStringList Captions(const QMenu &menu)
{
    QStringList captions;
    for (const QAction *item : menu.actions())
        captions << item->text();
    return captions;
}

class BrowserHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each list starts as one empty entry, which the menu shows as a disabled Empty item.
        RecentTitles = RecentUrls = SearchRecentTitles = SearchRecentUrls = QStringList {QString()};
        LibraryShowsStartPage = SearchShowsStartPage = true;
    }
    QMenu menu;
};

TEST_F(BrowserHistoryTest, MovingToTheTopShiftsOnlyTheEntriesAbove)
{
    const struct
    {
        int index;
        const char *expected;
    } cases[] = {{1, "abcde"}, {3, "cabde"}, {5, "eabcd"}, {6, "abcde"}};
    for (const auto &c : cases) {
        QStringList list {"a", "b", "c", "d", "e"};
        MoveListItemToTop(list, c.index);
        EXPECT_EQ(list.join(QString()), QString::fromLatin1(c.expected)) << c.index;
    }
}

TEST_F(BrowserHistoryTest, AnAddressAlreadyListedMovesUpWithItsOldTitleAnotherCaseIsNew)
{
    RecentTitles = Numbered(QStringLiteral("t"), 6);
    RecentUrls = Numbered(QStringLiteral("http://h/"), 6);
    AddToRecentList(QStringLiteral("new title"), QStringLiteral("http://h/5"));
    EXPECT_EQ(RecentTitles, (QStringList {"t5", "t1", "t2", "t3", "t4", "t6"}));
    EXPECT_EQ(RecentUrls.first(), QStringLiteral("http://h/5"));
    // These addresses differ only in case, so both are added: 6 entries plus 2 make 8.
    AddToRecentList(QStringLiteral("upper"), QStringLiteral("http://h/Abc"));
    AddToRecentList(QStringLiteral("lower"), QStringLiteral("http://h/abc"));
    EXPECT_EQ(RecentTitles.mid(0, 2), (QStringList {"lower", "upper"}));
    EXPECT_EQ(RecentUrls.size(), 8);
}

TEST_F(BrowserHistoryTest, UntrustedTitlesAndAddressesAreMadeToFitTheListFilesKeepingEveryLetter)
{
    AddToSearchRecentList(QStringLiteral("two\r\nlines\tand \u4E66 Книги"), QStringLiteral("http://h/книги x"));
    // The carriage return and line feed become two blanks and the tab one, and the Chinese and
    // Cyrillic letters are kept; in the address the Cyrillic is percent-encoded as UTF-8 and the
    // space as %20.
    EXPECT_EQ(SearchRecentTitles.first(), QStringLiteral("two  lines and \u4E66 Книги"));
    EXPECT_EQ(SearchRecentUrls.first(), QStringLiteral("http://h/%D0%BA%D0%BD%D0%B8%D0%B3%D0%B8%20x"));
    // A line break in the address refuses the page: the list keeps only the starting entry and the
    // one added above.
    AddToSearchRecentList(QStringLiteral("bad"), QStringLiteral("http://h/a\nb"));
    EXPECT_EQ(SearchRecentTitles.size(), 2);
}

TEST_F(BrowserHistoryTest, TheInitialListShowsOneDisabledEmptyItemAndAnAddedPageDropsIt)
{
    FillRecentMenu(menu);
    ASSERT_EQ(Captions(menu), QStringList {QStringLiteral("Empty")});
    EXPECT_FALSE(menu.actions().first()->isEnabled());

    AddToRecentList(QStringLiteral("Catalogue"), QStringLiteral("http://127.0.0.1/cat"));
    EXPECT_EQ(RecentUrls.size(), 2);
    FillRecentMenu(menu);
    EXPECT_EQ(Captions(menu), QStringList {QStringLiteral("Catalogue  URL: http://127.0.0.1/cat")});
    EXPECT_TRUE(menu.actions().first()->isEnabled());
    // Filling the menu dropped the empty starting entry from the list, leaving only the added
    // page.
    EXPECT_EQ(RecentUrls.size(), 1);
}

TEST_F(BrowserHistoryTest, ShortAddressesAreDroppedOnlyWhenALongerOneRemains)
{
    RecentTitles = QStringList {"a", "b", "c"};
    RecentUrls = QStringList {"http://h/1", "", "http://h/12"};
    FillRecentMenu(menu);
    EXPECT_EQ(RecentUrls, QStringList {"http://h/12"});

    SearchRecentTitles = QStringList {"a", "b"};
    SearchRecentUrls = QStringList {"http://h/1", "ftp://x"};
    FillSearchRecentMenu(menu);
    EXPECT_EQ(Captions(menu), (QStringList {"a  URL: http://h/1", "b  URL: ftp://x"}));
}

TEST_F(BrowserHistoryTest, CaptionsCutAtFortyCharactersAndShowAmpersands)
{
    const QString forty(40, QLatin1Char('x'));
    RecentTitles = QStringList {forty, forty + QStringLiteral("y"), QString(), QStringLiteral("R&D")};
    RecentUrls = QStringList {"http://h/long/1", "http://h/long/2", "http://h/long/3", "http://h/long/4"};
    FillRecentMenu(menu);
    const QStringList captions = Captions(menu);
    EXPECT_EQ(captions[0], forty + QStringLiteral("  URL: http://h/long/1"));
    // A 41-character title keeps 40 characters plus an ellipsis, and an empty title leaves the
    // caption starting with the two blanks.
    EXPECT_EQ(captions[1], forty + QStringLiteral("...  URL: http://h/long/2"));
    EXPECT_EQ(captions[2], QStringLiteral("  URL: http://h/long/3"));
    // The ampersand is doubled so that the menu shows it instead of taking it as a shortcut mark.
    EXPECT_EQ(captions[3], QStringLiteral("R&&D  URL: http://h/long/4"));
}

TEST_F(BrowserHistoryTest, TwentyFiveEntriesShowTwentyItemsAndStayInMemory)
{
    RecentTitles = Numbered(QStringLiteral("t"), 25);
    RecentUrls = Numbered(QStringLiteral("http://host/"), 25);
    FillRecentMenu(menu);
    EXPECT_EQ(menu.actions().size(), 20);
    EXPECT_EQ(RecentUrls.size(), 25);
    // The last item's data is 19, the zero-based row of the twentieth entry.
    EXPECT_EQ(menu.actions().last()->data().toInt(), 19);
}

TEST_F(BrowserHistoryTest, TheFirstItemIsCheckedOnceThePaneLeftItsStartPageAndStaysSo)
{
    RecentTitles = SearchRecentTitles = QStringList {"a", "b"};
    RecentUrls = SearchRecentUrls = QStringList {"http://h/one", "http://h/two"};
    FillRecentMenu(menu);
    EXPECT_FALSE(menu.actions().first()->isChecked());
    SearchShowsStartPage = false;
    FillSearchRecentMenu(menu);
    EXPECT_TRUE(menu.actions().first()->isChecked());
    EXPECT_FALSE(menu.actions()[1]->isChecked());
    // The library menu's first item is checked as well, though LibraryShowsStartPage is still
    // true.
    FillRecentMenu(menu);
    EXPECT_TRUE(menu.actions().first()->isChecked());
}

} // namespace
