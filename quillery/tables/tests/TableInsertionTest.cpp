/*
 * Tests inserting a new empty table in two ways. InsertEmptyTable takes a size, builds the markup
 * shown by EmptyTableHtml and places it after the caret's paragraph. InsertTableWindow's hover
 * grid and typed fields pass a size to the callback it was built with. The window tests record
 * those calls in inserted and answer its limit message through the modal seam, so no dialog waits
 * for a user.
 */
#include "TablesBookView.h"
#include "platform/forms/ModalSeam.h"
#include "quillery/tables/InsertTableF.h"
#include "quillery/tables/TableInsertion.h"
#include "quillery/windows/MsgForm.h"

#include <QLineEdit>
#include <QMouseEvent>

// An empty subclass for the suite name; the book and the helpers come from TablesBookView.
class TableInsertion : public TablesBookView
{
};

// EmptyTableHtml takes columns and then rows: 3, 2 gives two rows of three cells, each 40 wide and
// holding a non-breaking space. A caret three characters into the first paragraph puts the 5 x 5
// table right after that paragraph rather than splitting it, and one undo takes all of it back.
TEST_F(TableInsertion, EmptyTableGoesAfterTheCaretsElementAsOneUnit)
{
    EXPECT_EQ(EmptyTableHtml(3, 2), "<TABLE border=1><TBODY>"
                                    "<TR><TD width=40>&nbsp;</TD>\r\n<TD width=40>&nbsp;</TD>\r\n<TD width=40>&nbsp;</TD>\r\n</TR>"
                                    "<TR><TD width=40>&nbsp;</TD>\r\n<TD width=40>&nbsp;</TD>\r\n<TD width=40>&nbsp;</TD>\r\n</TR>"
                                    "</TBODY></TABLE>");
    Select(CaretIn("First paragraph", 3));
    EXPECT_TRUE(InsertEmptyTable(Context(), 5, 5));
    const HtmlElement table = Table(0);
    // all() is in document order, so the element just before the table is the paragraph, or
    // something inside it, whose text is checked.
    EXPECT_TRUE(Doc().all().item(table.sourceIndex() - 1).innerText().contains("First paragraph"));
    EXPECT_EQ(Shape(table), "\u00A0|\u00A0|\u00A0|\u00A0|\u00A0/\u00A0|\u00A0|\u00A0|\u00A0|\u00A0/\u00A0|\u00A0|\u00A0|\u00A0|\u00A0/"
                            "\u00A0|\u00A0|\u00A0|\u00A0|\u00A0/\u00A0|\u00A0|\u00A0|\u00A0|\u00A0");
    ExpectUndoRestores("5 x 5");

    // 101 columns, 1001 rows and zero columns are each refused with false and no change; the
    // limits themselves, tried next, are accepted.
    for (const auto &[columns, rows] : {std::pair {101, 1}, std::pair {1, 1001}, std::pair {0, 2}}) {
        EXPECT_FALSE(InsertEmptyTable(Context(), columns, rows)) << columns << " x " << rows;
        ExpectUnchanged("out of range");
    }
    EXPECT_TRUE(InsertEmptyTable(Context(), MaxInsertedTableColumns, MaxInsertedTableRows));
}

// Drives a real InsertTableWindow by sending mouse events to it directly; the window's callback
// only records the sizes it is asked to insert.
class InsertTableGrid : public ::testing::Test
{
protected:
    // Moves carry no button, while presses and releases carry the left button both as the button
    // and as the held buttons.
    void Move(QWidget *target, QPoint at, QEvent::Type type = QEvent::MouseMove)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, window.mapToGlobal(at), button, button == Qt::NoButton ? Qt::NoButton : button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    // Row1 holds the grid's cells row by row, five to a row, and the arguments here count from
    // one: Cell(4, 3) is item (3 - 1) * 5 + 4 - 1 = 13.
    QPoint Cell(int column, int row) { return window.Row1[(row - 1) * 5 + column - 1]->geometry().center(); }
    QString Boxes() { return window.ColumnsT->text() + " x " + window.RowsT->text(); }

    std::vector<std::pair<int, int>> inserted;
    // inserted is declared first, so it is built before the window whose callback appends to it.
    InsertTableWindow window {[this](int columns, int rows) { inserted.emplace_back(columns, rows); }};
};

// Hovering writes the hovered size into the fields and highlights that rectangle: 4 x 3 lights 12
// cells and 2 x 5 lights 10. The release over cell (5, 5) inserts 2 x 5, the rectangle of the last
// move and not of the release point. A press in the columns field after a hover clears the
// highlight but keeps 1 x 1 in the fields.
TEST_F(InsertTableGrid, HoverLightsTheRectangleAndReleaseInsertsItsSize)
{
    EXPECT_EQ(Boxes(), "3 x 2");
    Move(&window, Cell(4, 3));
    EXPECT_EQ(Boxes(), "4 x 3");
    EXPECT_EQ(window.HighlightedCellCount(), 12);
    Move(&window, Cell(2, 5));
    EXPECT_EQ(window.HighlightedCellCount(), 10);
    Move(&window, Cell(5, 5), QEvent::MouseButtonRelease);
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>> {{2, 5}}));
    // Leaving the grid clears it and sets the size back once.
    Move(&window, QPoint(window.width() - 2, 2));
    EXPECT_EQ(window.HighlightedCellCount(), 0);
    EXPECT_EQ(Boxes(), "3 x 2");
    Move(&window, Cell(1, 1));
    Move(window.ColumnsT, QPoint(2, 2), QEvent::MouseButtonPress);
    EXPECT_EQ(window.HighlightedCellCount(), 0);
    EXPECT_EQ(Boxes(), "1 x 1");
}

// Too large a number is set back to its limit and the user is told the limits;
// other text that is no number alone inserts nothing and says nothing.
TEST_F(InsertTableGrid, ApplyTakesTypedNumbersWithinTheLimits)
{
    // 0 and an empty field become 1 and insert without a message, and text with letters stays as
    // typed and inserts nothing. A value over a limit, such as 100.6, 5e2 or 1e9, is set to 100 or
    // 1000 and refused with the message. 2.5 and " 3" insert, and the fields keep their text.
    struct Case
    {
        const char *columns, *rows;
        const char *boxesAfter;
        bool inserts;
        bool toldTheLimits = false;
    };
    const Case cases[] = {
        {"12", "30", "12 x 30", true},
        {"0", "", "1 x 1", true},
        {"12abc", "2", "12abc x 2", false},
        {"100", "1000", "100 x 1000", true},
        {"101", "2", "100 x 2", false, true},
        {"2", "1001", "2 x 1000", false, true},
        {"100.6", "2", "100 x 2", false, true},
        {"40000", "1e9", "100 x 1000", false, true},
        {"5e2", "2", "100 x 2", false, true},
        {"2.5", " 3", "2.5 x  3", true},
    };
    for (const Case &c : cases) {
        inserted.clear();
        window.ColumnsT->setText(c.columns);
        window.RowsT->setText(c.rows);
        QString message;
        // Only the cases that expect the limits queue an answer; it reads the message and then
        // closes the box through its button.
        if (c.toldTheLimits)
            AnswerNextModal([&](QDialog *box) {
                message = static_cast<MsgFormWindow *>(box)->text1->text();
                static_cast<MsgFormWindow *>(box)->BoxBut_Click();
            });
        // The checks below require the queued answer to be used and no other modal to be left
        // unanswered, so the message must appear exactly when the case says.
        const int unanswered = UnansweredModals();
        window.ApplayB->click();
        EXPECT_EQ(Boxes(), c.boxesAfter) << c.columns << " x " << c.rows;
        EXPECT_EQ(inserted.size(), c.inserts ? 1u : 0u) << c.columns << " x " << c.rows;
        EXPECT_EQ(message, c.toldTheLimits ? "a table can have at most 100 columns and 1000 rows" : "")
            << c.columns << " x " << c.rows;
        EXPECT_EQ(PendingModalAnswers(), 0) << c.columns << " x " << c.rows;
        EXPECT_EQ(UnansweredModals(), unanswered) << c.columns << " x " << c.rows;
    }
    // Halves go to the even neighbour: 2.5 inserts 2 columns and 3.5 inserts 4 rows.
    inserted.clear();
    window.ColumnsT->setText("2.5");
    window.RowsT->setText("3.5");
    window.ApplayB->click();
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>> {{2, 4}}));
}
