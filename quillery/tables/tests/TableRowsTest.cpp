/*
 * Tests the row-level table commands and the paragraph-to-table conversion on the test book:
 * deleting selected rows, the mouse helpers for table tags and double clicks, turning paragraphs
 * into table markup, copying or cutting rows to the clipboard, and moving dragged rows. Selections
 * are made with Between, from one cell's text to another's. Each change must be taken back by one
 * undo, and each refusal must leave the book unchanged and saved.
 */
#include "TablesBookView.h"
#include "platform/clipboard/LwClipboard.h"
#include "platform/sound/Sound.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/tables/ElementsToTable.h"
#include "quillery/tables/TableMouseHandling.h"
#include "quillery/tables/TableRowCommands.h"

#include <QString>

class TableRows : public TablesBookView
{
};

// The selection must lie within one table; across two tables, or starting outside any table,
// nothing happens. Selecting every row of the nested table removes that table, so the case checks
// for one TABLE fewer instead of a shape.
TEST_F(TableRows, DeleteTakesTheSelectedRowsOfOneTable)
{
    struct Case
    {
        const char *name;
        const char *from, *to;
        int table;
        const char *shape; // "" when the table is gone, nullptr when nothing may change
    };
    const Case cases[] = {
        {"one row", "a21", "a22", 0, "a11|a12/a31|a32|a33"},
        {"two rows", "a12", "a23", 0, "a31|a32|a33"},
        {"nested rows only", "n11", "n22", 2, ""},
        {"across two tables", "a33", "b11", 0, nullptr},
        {"from outside a table", "First paragraph", "a11", 0, nullptr},
    };
    for (const Case &c : cases) {
        // Counted before each case, so the check for a removed table compares against the book as
        // undo restored it.
        const int tables = Doc().getElementsByTagName("TABLE").length();
        Select(Between(c.from, 1, c.to, 1));
        DeleteTableRows(Context(), menuAt);
        if (!c.shape) {
            ExpectUnchanged(c.name);
            continue;
        }
        if (*c.shape)
            EXPECT_EQ(Shape(Table(c.table)), c.shape) << c.name;
        else
            EXPECT_EQ(Doc().getElementsByTagName("TABLE").length(), tables - 1) << c.name;
        ExpectUndoRestores(c.name);
    }
    // Without a selection the row at the context point goes.
    Select(CaretIn("b22"));
    RightClickOn("b21");
    DeleteTableRows(Context(), menuAt);
    EXPECT_EQ(Shape(Table(1)), "b11|b12");
}

// CancelTableControlSelect gives false for the five table tag names and true for other tags. A
// double click selects the whole table only when the tag is TABLE and the selection type is None;
// the new selection then spans table 1's text, from b11 through b22.
TEST_F(TableRows, MouseOverTables)
{
    for (const char *name : {"TABLE", "TBODY", "TR", "TD", "TH"})
        EXPECT_FALSE(CancelTableControlSelect(name)) << name;
    EXPECT_TRUE(CancelTableControlSelect("IMG"));
    EXPECT_TRUE(CancelTableControlSelect("DIV"));

    Select(CaretIn("First"));
    EXPECT_FALSE(SelectTableOnDoubleClick(Context(), "TD", "None", Table(1)));
    EXPECT_FALSE(SelectTableOnDoubleClick(Context(), "TABLE", "Text", Table(1)));
    EXPECT_TRUE(SelectTableOnDoubleClick(Context(), "TABLE", "None", Table(1)));
    EXPECT_TRUE(Sel().createRange().text().contains("b11"));
    EXPECT_TRUE(Sel().createRange().text().contains("b22"));
}

// Each paragraph becomes a row once its four leading non-breaking spaces are dropped. Cells split
// at &nbsp; gaps, even a single one, and at NbspMark. Every row is padded to the widest line's
// count, here three, and a one-cell line still gets an empty second cell. A heading makes its own
// row, appearing as " Title more". A line of only gaps is dropped, and input with nothing else
// gives an empty string. Pictures and links stay, but the B inside the link goes.
TEST_F(TableRows, ParagraphsBecomeRowsSplitAtNbspRuns)
{
    struct Case
    {
        const char *name;
        QString html;
        QString table;
    };
    const QString start = "<TABLE border=1><TBODY>\r\n";
    const QString end = "</TBODY></TABLE>";
    const Case cases[] = {
        {"plain paragraphs get an empty second cell",
         "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;one</DIV>\r\n<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;two</DIV>",
         start + "<TR><TD>one</TD><TD></TD></TR><TR><TD>two</TD><TD></TD></TR>" + end},
        {"the widest line sets the cells; titles end rows; marks split; blank lines go",
         "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;a&nbsp;&nbsp;b&nbsp;c</DIV><H2>Title<BR>more</H2>"
         "<DIV align=justify>&nbsp;&nbsp; &nbsp;</DIV><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;x"
             + NbspMark + "y</DIV>",
         start + "<TR><TD>a</TD><TD>b</TD><TD>c</TD></TR><TR><TD> Title more</TD><TD></TD><TD></TD></TR>"
             + "<TR><TD>x</TD><TD>y</TD><TD></TD></TR>" + end},
        {"pictures and links stay",
         "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Name&nbsp;&nbsp;&nbsp;Value <IMG src=\"pic.png\"> <A href=\"#x\">"
         "<B>link</B></A></DIV>",
         start + "<TR><TD>Name</TD><TD>Value <IMG src=\"pic.png\"> <A href=\"#x\"> link </A></TD></TR>" + end},
        {"nothing but gaps", "<DIV align=justify>&nbsp;&nbsp;</DIV>", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ElementsHtmlToTable(c.html).toStdString(), c.table.toStdString()) << c.name;
}

// A selection inside one paragraph turns that whole paragraph into a table placed between the
// book's neighbouring tables. The picture keeps its size attributes, and the selection is left on
// the new table's text. Selecting from the first to the last paragraph replaces the body with a
// single table and leaves no other TABLE, nested ones included.
TEST_F(TableRows, ElementsToTableReplacesExactlyTheTouchedElements)
{
    // Partly selected: the whole paragraph goes into the table, nothing else changes.
    Select(Between("Name", 2, "Value", 2));
    ElementsToTable(Context());
    const QString body = Doc().body().innerHTML().remove(CrLf);
    EXPECT_TRUE(body.contains("</TABLE><TABLE border=1><TBODY><TR><TD>Name</TD><TD>Value <IMG src=\"pic.png\" width=10 "
                              "height=10> <A href=\"#x\">link</A></TD></TR></TBODY></TABLE><TABLE border=1>"))
        << body.toStdString();
    EXPECT_EQ(Sel().createRange().text().left(4), "Name");
    ExpectUndoRestores("one paragraph");

    Select(Between("First paragraph", 3, "Last paragraph", 3));
    ElementsToTable(Context());
    EXPECT_EQ(Doc().body().children().length(), 1);
    EXPECT_EQ(Doc().getElementsByTagName("TABLE").length(), 1);
    ExpectUndoRestores("the whole book");
}

// Copying refuses a drag and also markup that starts with TABLE rather than TR. A copy stores,
// under the LW clipboard owner, a new table holding only the selected rows with the source table's
// width, align and border but not its id, style or cellpadding, and the book stays unchanged. With
// cut set, the rows also leave the table. A selection spanning two tables is refused.
TEST_F(TableRows, CopiedRowsBecomeATableOfTheirOwnAndCutRemovesThem)
{
    Select(Between("a21", 1, "a32", 1));
    const TextRange range = Sel().createRange();
    EXPECT_FALSE(CopyTableRowsToClipboard(Context(), range, "<TR><TD>a21", false, true)); // a drag
    EXPECT_FALSE(CopyTableRowsToClipboard(Context(), range, "<TABLE><TR>", false, false));
    EXPECT_TRUE(CopyTableRowsToClipboard(Context(), range, "<TR><TD>a21", false, false));
    bool found = false;
    const QString record = GetClipboardDataOwner("LW", found).toString().remove(CrLf);
    EXPECT_EQ(record, "<TABLE width=80% align=center border=1><TBODY><TR><TD>a21</TD><TD>a22</TD><TD>a23</TD></TR>"
                      "<TR><TD>a31</TD><TD>a32</TD><TD>a33</TD></TR></TBODY></TABLE>");
    ExpectUnchanged("copy");

    EXPECT_TRUE(CopyTableRowsToClipboard(Context(), range, "<TR><TD>a21", true, false));
    EXPECT_EQ(Shape(Table(0)), "a11|a12");
    ExpectUndoRestores("cut");

    Select(Between("a33", 1, "b11", 1));
    EXPECT_FALSE(CopyTableRowsToClipboard(Context(), Sel().createRange(), "<TR><TD>a33", false, false));
}

// Dropped rows move to follow the row under the drop point: a21's row dropped on a32's goes after
// row 3, and a31's row dropped on a11's gives the same order. A drop on the selection itself or on
// the row just above returns true, changes nothing and beeps. Drops on another table or a
// paragraph, and nested rows dropped on the outer table, return false and beep. A selection
// outside any table returns false silently.
TEST_F(TableRows, DraggedRowsFollowTheRowTheyAreDroppedOn)
{
    struct Case
    {
        const char *name;
        const char *from, *to; // the dragged selection, from cell text to cell text
        const char *dropOn;
        bool taken;
        const char *shape; // nullptr when nothing may change
        bool beeps;
    };
    const Case cases[] = {
        {"one row down", "a21", "a22", "a32", true, "a11|a12/a31|a32|a33/a21|a22|a23", false},
        {"one row up", "a31", "a31", "a11", true, "a11|a12/a31|a32|a33/a21|a22|a23", false},
        {"two rows down", "a11", "a22", "a33", true, "a31|a32|a33/a11|a12/a21|a22|a23", false},
        {"onto itself", "a21", "a21", "a22", true, nullptr, true},
        {"onto the row above", "a21", "a21", "a12", true, nullptr, true},
        {"two rows onto the row above", "a21", "a32", "a11", true, nullptr, true},
        {"onto another table", "a21", "a21", "b21", false, nullptr, true},
        {"onto a paragraph", "a21", "a21", "Name", false, nullptr, true},
        {"nested rows onto the outer table", "n11", "n21", "b21", false, nullptr, true},
        {"from outside a table", "First paragraph", "First paragraph", "a11", false, nullptr, false},
    };
    for (const Case &c : cases) {
        Select(Between(c.from, 1, c.to, 1));
        // Read before the call, so each case counts only its own beep.
        const int beeps = BeepCount();
        const QPoint drop = PointOn(c.dropOn);
        EXPECT_EQ(MoveTableRows(Context(), "<TR><TD>", drop.x(), drop.y()), c.taken) << c.name;
        EXPECT_EQ(BeepCount() - beeps, c.beeps ? 1 : 0) << c.name;
        if (!c.shape) {
            ExpectUnchanged(c.name);
            continue;
        }
        EXPECT_EQ(Shape(Table(0)), c.shape) << c.name;
        // The moved rows are selected.
        const QString selected = Sel().createRange().text();
        EXPECT_TRUE(selected.contains(c.from) && selected.contains(c.to)) << c.name;
        ExpectUndoRestores(c.name);
    }
    // A drag of anything but table markup is left to the editor.
    Select(Between("a21", 1, "a21", 2));
    const QPoint drop = PointOn("a32");
    EXPECT_FALSE(MoveTableRows(Context(), "a2", drop.x(), drop.y()));
    ExpectUnchanged("plain text");
}
