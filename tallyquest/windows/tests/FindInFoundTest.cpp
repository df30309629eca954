/*
 * Tests the search window's find-in-found button on rows put straight into the result list. They
 * check which row the marker lands on, the text and selection it shows, the search state after a
 * miss, the messages for an empty table or field, and that moving the list hides the marker. Each
 * test starts with a fresh window and no search folders.
 */
#include "TallyquestWindowFixture.h"

#include "tallyquest/engine/BookRow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

class FindInFoundTest : public TallyquestWindowFixture
{
protected:
    void SetUp() override
    {
        TallyquestWindowFixture::SetUp();
        SaveSettings({});
        w = TallyquestF();
        w->show();
    }
    void Fill(const QStringList &authors, const QString &title = "Winter Road")
    {
        for (const QString &author : authors) {
            BookRow row;
            row[CellAuthor] = author;
            row[CellTitle] = title;
            w->Rows()->AddPending(std::move(row));
        }
        w->Rows()->FlushPending();
    }
    // Presses the find-in-list button; the row of the hit (1-based), 0 when the marker stays hidden.
    int Press()
    {
        // A miss leaves the marker hidden, so it reads as 0 whatever row was found last.
        w->FindNameB->click();
        return w->EdCellT->isVisible() ? w->LastFoundRow : 0;
    }
    TallyquestForm *w = nullptr;
};

TEST_F(FindInFoundTest, RowsTwoAndFourThenABeepThenAgainFromRowThree)
{
    Fill({"one", "marsh two", "three", "marsh four", "five"});
    w->FindNameT->setText("marsh");
    EXPECT_EQ(Press(), 2);
    EXPECT_EQ(w->EdCellT->text(), "marsh two");
    EXPECT_EQ(w->EdCellT->selectedText(), "marsh");
    EXPECT_EQ(Press(), 4);
    // The third press finds nothing after row 4, so the state goes back to "find". The next search
    // then starts one row above the current row 4, at row 3, and hits row 4 again.
    EXPECT_EQ(Press(), 0);
    EXPECT_EQ(w->FindState, "find");
    EXPECT_EQ(Press(), 4);
    // Index 3 is row 4, the new hit; index 1 is row 2, the earlier hit, which is no longer
    // selected.
    EXPECT_TRUE(w->FileListL->selectionModel()->isRowSelected(3, QModelIndex()));
    EXPECT_FALSE(w->FileListL->selectionModel()->isRowSelected(1, QModelIndex()));
}

TEST_F(FindInFoundTest, ASecondHitInOneCellComesFirst)
{
    Fill({"ab ab", "ab"});
    w->FindNameT->setText("ab");
    EXPECT_EQ(Press(), 1);
    EXPECT_EQ(w->LastFoundPos, 1);
    // The state is "next", so the search stays in row 1 and starts at position 2, finding the
    // second "ab" at 4. The author column gets no blanks, so the selection starts one less, at 3.
    EXPECT_EQ(Press(), 1);
    EXPECT_EQ(w->LastFoundPos, 4);
    EXPECT_EQ(w->EdCellT->selectionStart(), 3);
    EXPECT_EQ(Press(), 2);
}

TEST_F(FindInFoundTest, AfterClickingRowThreeTheSearchStartsAtRowTwo)
{
    Fill({"marsh", "marsh", "x", "marsh"});
    w->FindNameT->setText("marsh");
    const QRect row3 = w->FileListL->visualRect(w->Rows()->index(2, 0));
    QTest::mouseClick(w->FileListL->viewport(), Qt::LeftButton, {}, row3.center());
    EXPECT_EQ(w->CurrentListItem, 3);
    // The click makes row 3 current while the state is still "find", so the search starts at row
    // 2.
    EXPECT_EQ(Press(), 2);
}

TEST_F(FindInFoundTest, TheTitleMarkerShowsTwoBlanksFirst)
{
    Fill({"a", "b"}, "Winter Road");
    w->FindWhereL->setEditText("title");
    w->FindNameT->setText("Road");
    EXPECT_EQ(Press(), 1);
    // Outside the author column two blanks go in front, so "Road" moves from position 8 to 10 and
    // the selection starts at 9.
    EXPECT_EQ(w->EdCellT->text(), "  Winter Road");
    EXPECT_EQ(w->EdCellT->selectionStart(), 9);
    EXPECT_EQ(w->EdCellT->selectedText(), "Road");
    EXPECT_EQ(w->EdCellT->palette().color(QPalette::Base), QColor(0, 255, 255));
}

TEST_F(FindInFoundTest, MessagesAndMisses)
{
    QString message;
    AnswerMessage(message);
    w->FindNameT->setText("x");
    EXPECT_EQ(Press(), 0);
    EXPECT_EQ(message, "table is empty");

    Fill({"x"});
    w->FindNameT->clear();
    AnswerMessage(message);
    EXPECT_EQ(Press(), 0);
    EXPECT_EQ(message, "\"find\" field is empty");

    w->FindNameT->setText("x");
    w->FindWhereL->setEditText("nowhere");
    // An unknown column misses with no message box.
    EXPECT_EQ(Press(), 0);
    EXPECT_EQ(UnansweredModals(), 0);
}

TEST_F(FindInFoundTest, ScrollingOrResizingTheListHidesTheMarker)
{
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QString("book %1").arg(i);
    Fill(many);
    w->FindNameT->setText("book 100");
    // The rows run from "book 0" to "book 199", so "book 100" is row 101.
    ASSERT_EQ(Press(), 101);
    QWheelEvent wheel(QPointF(5, 5), w->FileListL->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w->FileListL->viewport(), &wheel);
    EXPECT_FALSE(w->EdCellT->isVisible());

    // Resetting the state and the current row makes the next press start again from row 1.
    w->FindState = "find";
    w->CurrentListItem = 0;
    w->LastFoundRow = 0;
    ASSERT_EQ(Press(), 101);
    // A press on the scroll bar, which is not the viewport, counts as the list moving.
    QTest::mouseClick(w->FileListL->verticalScrollBar(), Qt::LeftButton);
    EXPECT_FALSE(w->EdCellT->isVisible());

    ASSERT_EQ(Press(), 0); // the state went on to "next" after the last hit
    w->FindState = "find";
    w->CurrentListItem = 0;
    ASSERT_EQ(Press(), 101);
    w->resize(w->width(), w->height() + 40);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->EdCellT->isVisible());
}

} // namespace
