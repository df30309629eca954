/*
 * Tests the recent-books list kept by the core: adding the current book, removing and moving
 * entries, turning non-finite reading positions into zero, storing the current view into entry 0,
 * and stepping through the list from either end. Each test opens numbered books with OpenBook(n).
 * The checks show what a book carries: its name "bookn", its zoom n, and a saved position such as
 * 0.21 for book21. Every per-entry list must stay the same length and order as RecentBookNames,
 * and the menu actions in Form1()->mnuRecDocs must match the names.
 */
#include "SettingsFixture.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/mainwin/Form1.h"

#include <QAction>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

class RecentBooksTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs before the main window is made.
        SettingsFixture::SetUp();
        Form1(); // the main window installs what the core needs of it
    }
    // Collects the text of each recent-books menu action in menu order, so a test can compare the
    // visible menu with RecentBookNames.
    QStringList MenuCaptions()
    {
        QStringList captions;
        for (QAction *item : Form1()->mnuRecDocs)
            captions << item->text();
        return captions;
    }
    // The range is inclusive, and each book goes to the front. AddBooks(1, 3) therefore leaves
    // book3, book2, book1.
    void AddBooks(int from, int to)
    {
        for (int n = from; n <= to; ++n) {
            OpenBook(n);
            AddCurrentBookToRecent();
        }
    }
};

} // namespace

TEST_F(RecentBooksTest, FirstBookReplacesTheEmptyEntry)
{
    // A fresh list holds one placeholder entry. The first added book replaces it, so the count is
    // 1, not 2.
    ASSERT_EQ(RecentBookNames, QStringList {"Empty"});
    OpenBook(1);
    AddCurrentBookToRecent();
    EXPECT_EQ(RecentBookNames, QStringList {"book1"});
    EXPECT_EQ(RecentCount, 1);
    EXPECT_EQ(RecentSavedCount, 1);
    EXPECT_EQ(RecentHtml0Files[0], "/desk/1.html0");
    EXPECT_EQ(RecentReaderLineHeights[0], 101);
    EXPECT_EQ(MenuCaptions(), QStringList {"book1"});
    EXPECT_TRUE(Form1()->mnuRecDocs[0]->isChecked());
    EXPECT_TRUE(Form1()->mnuRecDocs[0]->isEnabled());
}

TEST_F(RecentBooksTest, NewBooksGoInFrontAndOnlyTwentyAreShown)
{
    AddBooks(1, 21);
    EXPECT_EQ(RecentBookNames.size(), 21);
    EXPECT_EQ(RecentCount, 21);
    // The list keeps all 21 entries, but only the first 20 are saved and shown. The menu therefore
    // ends at book2, and book1 at index 20 has no action.
    EXPECT_EQ(RecentSavedCount, 20);
    EXPECT_EQ(RecentBookNames.first(), "book21");
    EXPECT_EQ(RecentBookNames.last(), "book1");
    // A later entry takes its position from the saved copy of the reading position.
    EXPECT_DOUBLE_EQ(RecentScrollPositions[0], 0.21);
    const QStringList menu = MenuCaptions();
    ASSERT_EQ(menu.size(), 20);
    EXPECT_EQ(menu.first(), "book21");
    EXPECT_EQ(menu.last(), "book2");
    // Only action 0, the book just added, is checked.
    for (int k = 1; k < 20; ++k)
        EXPECT_FALSE(Form1()->mnuRecDocs[k]->isChecked());
    // All 23 lists grow together.
    EXPECT_EQ(RecentReaderLineHeights.size(), 21);
    EXPECT_EQ(RecentViewFontWeights.size(), 21);
}

TEST_F(RecentBooksTest, RemovingKeepsTheListsParallelAndTheOpenBookCurrent)
{
    AddBooks(1, 3); // book3, book2, book1
    RemoveRecentEntry(1);
    EXPECT_EQ(RecentBookNames, (QStringList {"book3", "book1"}));
    // Zooms follow book numbers, so {3, 1} shows the zoom list dropped the same index as the name
    // list.
    EXPECT_EQ(RecentViewZooms, (QList<qint32> {3, 1}));
    EXPECT_EQ(RecentCount, 2);
    EXPECT_EQ(CurrentBookName, "book3");
    EXPECT_EQ(MenuCaptions(), (QStringList {"book3", "book1"}));

    // Removing the last entry only shortens the lists.
    RemoveRecentEntry(1);
    EXPECT_EQ(RecentBookNames, QStringList {"book3"});
    EXPECT_EQ(RecentScrollModes.size(), 1);

    // Removing the only real entry leaves its values and names it "Empty".
    RemoveRecentEntry(0);
    EXPECT_EQ(RecentBookNames, QStringList {"Empty"});
    EXPECT_EQ(RecentBookFiles, QStringList {"/books/3.txt"});
    EXPECT_EQ(MenuCaptions(), QStringList {"Empty"});

    // The empty list stays as it is; an index outside the list removes nothing.
    RemoveRecentEntry(0);
    EXPECT_EQ(RecentBookNames, QStringList {"Empty"});
    AddBooks(4, 5);
    // With two entries, index 7 is outside the list and nothing is removed.
    RemoveRecentEntry(7);
    EXPECT_EQ(RecentBookNames, (QStringList {"book5", "book4"}));
}

TEST_F(RecentBooksTest, MoveToTopRotatesTheEntriesAboveIt)
{
    AddBooks(1, 4); // book4 book3 book2 book1
    // Entry 2 goes to the front and entries 0 and 1 each move down one. book4 book3 book2 book1
    // becomes book2 book4 book3 book1.
    MoveRecentEntryToTop(2);
    EXPECT_EQ(RecentBookNames, (QStringList {"book2", "book4", "book3", "book1"}));
    EXPECT_EQ(RecentViewZooms, (QList<qint32> {2, 4, 3, 1}));
    EXPECT_EQ(MenuCaptions(), RecentBookNames);
    EXPECT_EQ(CurrentBookName, "book4"); // the current book is not changed
    MoveRecentEntryToTop(0);
    EXPECT_EQ(RecentBookNames, (QStringList {"book2", "book4", "book3", "book1"}));
}

TEST_F(RecentBooksTest, PositionsThatAreNotNumbersBecomeZero)
{
    AddBooks(1, 2);
    struct Case
    {
        double stored;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and both infinities are reset to 0 in the entry, the reading position and the saved
    // position. A finite 0.5 is kept, and DocScrollTop drops to 0 only for non-finite values.
    for (const Case &c : {Case {nan, 0}, Case {inf, 0}, Case {-inf, 0}, Case {0.5, 0.5}}) {
        RecentScrollPositions[0] = c.stored;
        DocScrollTop = 77;
        FixInvalidRecentPositions();
        EXPECT_EQ(RecentScrollPositions[0], c.expected);
        EXPECT_EQ(ReadingPosition, c.expected);
        EXPECT_EQ(SavedReadingPosition, c.expected);
        EXPECT_EQ(DocScrollTop, std::isfinite(c.stored) ? 77 : 0);
    }
    // The view state of entry 0 becomes the current one, the file and name stay.
    CurrentBookName = "other";
    FixInvalidRecentPositions();
    EXPECT_EQ(CurrentBookName, "other");
    // The zoom is 2 because entry 0 is book2, which AddBooks(1, 2) put in front.
    EXPECT_EQ(ViewZoom, 2);
}

TEST_F(RecentBooksTest, StoringThePositionMeasuresTheBookView)
{
    AddBooks(1, 2);
    OpenBook(9);
    DocScrollHeight = 400;
    // The view reports a top of 100. With a height of 400 the stored position is 100 / 400 = 0.25.
    Form1()->BookViewScrollTop = [](double &top) {
        top = 100;
        return true;
    };
    StoreRecentScrollPosition();
    EXPECT_EQ(RecentBookNames[0], "book9");
    EXPECT_DOUBLE_EQ(RecentScrollPositions[0], 0.25);
    EXPECT_EQ(RecentViewZooms[0], 9);

    // A zero height keeps the book's last place.
    DocScrollHeight = 0;
    StoreRecentScrollPosition();
    EXPECT_DOUBLE_EQ(RecentScrollPositions[0], 0.25);

    // A view without a document: the names are copied, the rest stays.
    Form1()->BookViewScrollTop = nullptr;
    OpenBook(8);
    StoreRecentScrollPosition();
    EXPECT_EQ(RecentBookNames[0], "book8");
    // The zoom stays 9 from book9; only the names follow book8.
    EXPECT_EQ(RecentViewZooms[0], 9);
}

TEST_F(RecentBooksTest, StoringWithoutABookOnlyMarksAOneEntryListEmpty)
{
    AddBooks(1, 1);
    CurrentBookName.clear();
    // With one entry and no current book, the entry is renamed "Empty". With two or more entries
    // nothing changes.
    StoreRecentScrollPosition();
    EXPECT_EQ(RecentBookNames, QStringList {"Empty"});
    AddBooks(2, 3);
    CurrentBookName.clear();
    StoreRecentScrollPosition();
    EXPECT_EQ(RecentBookNames, (QStringList {"book3", "book2"}));
}

TEST_F(RecentBooksTest, LoadingFirstAndLastRotatesTheList)
{
    AddBooks(1, 3); // book3 book2 book1
    // The first entry goes to the end and the new first entry is loaded. book3 book2 book1 becomes
    // book2 book1 book3, with book2's zoom 2. LoadLastRecentEntry then brings the last entry back
    // to the front and loads it.
    LoadFirstRecentEntry();
    EXPECT_EQ(RecentBookNames, (QStringList {"book2", "book1", "book3"}));
    EXPECT_EQ(CurrentBookName, "book2");
    EXPECT_EQ(ViewZoom, 2);
    LoadLastRecentEntry();
    EXPECT_EQ(RecentBookNames, (QStringList {"book3", "book2", "book1"}));
    EXPECT_EQ(CurrentBookName, "book3");
    EXPECT_EQ(MenuCaptions(), RecentBookNames);
}
