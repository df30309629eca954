/*
 * Drives the table commands of the test book from a context-menu point: each case sets menuAt with
 * RightClickOn, runs a command with Context() and that point, then checks the result through
 * Shape, the start tag or the body's markup. ExpectUndoRestores requires the book to be marked
 * changed, undoes once and rebases, so every case starts again from the original book;
 * ExpectUnchanged covers commands that must do nothing. Tables are numbered in document order, so
 * the outer Table(1) comes before Table(2), which is nested inside it, and Table(3) is the
 * one-cell table.
 */
#include "TablesBookView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/tables/TableAttributeCommands.h"
#include "quillery/tables/TableHitTests.h"
#include "quillery/tables/TableStructureCommands.h"

#include <QString>
#include <functional>

// An empty subclass that only gives these tests their own suite name; the book, the helpers and
// menuAt all come from TablesBookView.
class TableCommands : public TablesBookView
{
};

// The digits in a cell's text are its row and then its column, and the expected column and row
// count from one, so "a23" is column 3 of row 2. A point in the nested table reports that table
// and its own cell, not the enclosing cell of table 1; points outside any table give -1 and no
// table under the mouse.
TEST_F(TableCommands, HitTestsFindTheInnermostTableAndItsOwnCell)
{
    struct Case
    {
        const char *text;
        int table; // in document order, -1 none
        int column, row;
        bool tableMenu;
    };
    const Case cases[] = {
        {"a23", 0, 3, 2, true},
        {"a12", 0, 2, 1, true},
        {"b12", 1, 2, 1, true},
        {"n22", 2, 2, 2, true},
        {"b22", 1, 2, 2, true},
        {"First paragraph", -1, -1, -1, false},
        {"link", -1, -1, -1, false},
    };
    for (const Case &c : cases) {
        const QPoint p = PointOn(c.text);
        // The index function returns the table element's sourceIndex, so the case's document-order
        // number is turned into that before comparing; -1 stays -1.
        const int expected = c.table < 0 ? -1 : Table(c.table).sourceIndex();
        EXPECT_EQ(GetTableIndexAtPoint(Context(), p.x(), p.y()), expected) << c.text;
        EXPECT_EQ(GetTableColumnAtPoint(Context(), p.x(), p.y()), c.column) << c.text;
        EXPECT_EQ(GetTableRowAtPoint(Context(), p.x(), p.y()), c.row) << c.text;
        // The menu check reads menuAt, so the right click first moves it onto the same text.
        RightClickOn(c.text);
        EXPECT_EQ(GetTableUnderMouse(Context(), menuAt), c.tableMenu) << c.text;
    }
}

// AddTableColumn with false adds an empty first cell to every row even though a22 in column 2 is
// clicked. With true the new cell follows the clicked cell's index in each row, so the two-cell
// first row gets it at its end. Deleting also goes by cell index: removing column 3 leaves the
// two-cell first row as it is.
TEST_F(TableCommands, StructureCommandsUseTheTablesOwnRowsAndCells)
{
    struct Case
    {
        const char *name;
        const char *at;
        std::function<void()> run;
        int table;
        QString shape;
    };
    const auto ctx = [this] { return Context(); };
    const Case cases[] = {
        {"first column", "a22", [&] { AddTableColumn(ctx(), menuAt, false); }, 0, "|a11|a12/|a21|a22|a23/|a31|a32|a33"},
        {"column after the second", "a22", [&] { AddTableColumn(ctx(), menuAt, true); }, 0,
         "a11|a12|/a21|a22||a23/a31|a32||a33"},
        {"column after the last, short row too", "a33", [&] { AddTableColumn(ctx(), menuAt, true); }, 0,
         "a11|a12|/a21|a22|a23|/a31|a32|a33|"},
        {"column after, nested table untouched", "b11", [&] { AddTableColumn(ctx(), menuAt, true); }, 1, "b11||b12/b21||b22"},
        {"delete first column", "a21", [&] { DeleteTableColumn(ctx(), menuAt); }, 0, "a12/a22|a23/a32|a33"},
        {"delete third column, short row kept", "a33", [&] { DeleteTableColumn(ctx(), menuAt); }, 0, "a11|a12/a21|a22/a31|a32"},
        {"first row", "a33", [&] { AddTableRow(ctx(), menuAt, false); }, 0, "||/a11|a12/a21|a22|a23/a31|a32|a33"},
        {"row after the second", "a22", [&] { AddTableRow(ctx(), menuAt, true); }, 0, "a11|a12/a21|a22|a23/||/a31|a32|a33"},
        {"row after, of the nested table", "n11", [&] { AddTableRow(ctx(), menuAt, true); }, 2, "n11|n12/|/n21|n22"},
        {"delete row", "a22", [&] { DeleteTableRowAtPoint(ctx(), menuAt); }, 0, "a11|a12/a31|a32|a33"},
        {"delete row of the outer table", "b12", [&] { DeleteTableRowAtPoint(ctx(), menuAt); }, 1, "b21|b22"},
    };
    for (const Case &c : cases) {
        RightClickOn(c.at);
        c.run();
        // Shape takes the first three characters of each cell, so new empty cells show as nothing
        // between separators, e.g. "||" for a three-cell row.
        EXPECT_EQ(Shape(Table(c.table)), c.shape) << c.name;
        // What the command does not touch keeps its attributes.
        EXPECT_TRUE(Doc().body().innerHTML().contains("<TD id=c11>a11</TD>") || QString(c.name).contains("delete first"))
            << c.name;
        // Undo and rebase before the next case, so each command runs on the original table and not
        // on the previous case's result.
        ExpectUndoRestores(c.name);
    }
}

// A row added after the last row of table 0 takes align=right and gets three empty cells, while
// the one-cell table's new row gets one cell and no align. The second part runs on the restored
// book, because the first addition has already been undone.
TEST_F(TableCommands, RowsCopyTheFirstRowsAlignmentAndCellCount)
{
    RightClickOn("a31");
    AddTableRow(Context(), menuAt, true);
    const HtmlElement added = Table(0).rows().item(3);
    EXPECT_EQ(added.outerHTML().remove(CrLf), "<TR align=right><TD></TD><TD></TD><TD></TD></TR>");
    ExpectUndoRestores("row after the last");
    RightClickOn("d11");
    AddTableRow(Context(), menuAt, true);
    EXPECT_EQ(Table(3).rows().item(1).outerHTML().remove(CrLf), "<TR><TD></TD></TR>");
}

// On a one-cell table either delete removes the whole TABLE, leaving three of the book's four.
// Both pointers share one signature, so the braced list deduces a single type, and the undo
// between them brings d11 back for the second command.
TEST_F(TableCommands, LastColumnOrRowDeletesTheTable)
{
    for (auto command : {&DeleteTableColumn, &DeleteTableRowAtPoint}) {
        RightClickOn("d11");
        command(Context(), menuAt);
        EXPECT_EQ(Doc().getElementsByTagName("TABLE").length(), 3);
        EXPECT_FALSE(Doc().body().innerText().contains("d11"));
        ExpectUndoRestores("one-cell table");
    }
}

// Eight commands run with the menu point on a plain paragraph, and each must leave the body as it
// was and the book still marked saved.
TEST_F(TableCommands, NothingHappensOutsideATable)
{
    RightClickOn("First paragraph");
    // The list names std::function outright because each lambda has its own type, and a braced
    // list of them could not be deduced.
    for (const std::function<void()> &run : std::initializer_list<std::function<void()>>{
             [&] { AddTableColumn(Context(), menuAt, true); }, [&] { AddTableColumn(Context(), menuAt, false); },
             [&] { DeleteTableColumn(Context(), menuAt); }, [&] { AddTableRow(Context(), menuAt, false); },
             [&] { DeleteTableRowAtPoint(Context(), menuAt); }, [&] { AlignTable(Context(), menuAt, "center"); },
             [&] { SetTableBorder(Context(), menuAt, 3); }, [&] { AddTableCaption(Context(), menuAt); }}) {
        run();
        ExpectUnchanged("outside");
    }
}

// A null QString asks for left alignment, which drops align from the tag. Asking for the value a
// table already has, or border 0 on a table with none, counts as no change and keeps the book
// saved. A changed attribute is written last in the start tag, so border=3 ends up after
// align=center.
TEST_F(TableCommands, AttributeCommandsChangeOnlyTheirAttribute)
{
    struct Case
    {
        const char *name;
        const char *at;
        std::function<void()> run;
        int table;
        const char *startTag; // "" when nothing may change
    };
    const auto ctx = [this] { return Context(); };
    const Case cases[] = {
        {"left on a centred table", "a22", [&] { AlignTable(ctx(), menuAt, QString()); }, 0,
         "<TABLE id=grid style=\"COLOR: red\" cellpadding=2 width=80% border=1>"},
        {"centre on a centred table", "a22", [&] { AlignTable(ctx(), menuAt, "center"); }, 0, ""},
        {"left on a table without align", "b22", [&] { AlignTable(ctx(), menuAt, QString()); }, 1, ""},
        {"centre", "b22", [&] { AlignTable(ctx(), menuAt, "center"); }, 1, "<TABLE border=1 align=center>"},
        {"border 3 keeps the rest", "a22", [&] { SetTableBorder(ctx(), menuAt, 3); }, 0,
         "<TABLE id=grid style=\"COLOR: red\" cellpadding=2 width=80% align=center border=3>"},
        {"same border", "a22", [&] { SetTableBorder(ctx(), menuAt, 1); }, 0, ""},
        {"border 0 without a border", "d11", [&] { SetTableBorder(ctx(), menuAt, 0); }, 3, ""},
        {"border 2 without a border", "d11", [&] { SetTableBorder(ctx(), menuAt, 2); }, 3, "<TABLE border=2>"},
        {"caption on a table that has one", "a22", [&] { AddTableCaption(ctx(), menuAt); }, 0, ""},
        {"no caption to remove", "b21", [&] { RemoveTableCaption(ctx(), menuAt); }, 1, ""},
    };
    for (const Case &c : cases) {
        RightClickOn(c.at);
        c.run();
        // An empty start tag means the command must leave the book untouched, so no undo is tried.
        if (QString(c.startTag).isEmpty()) {
            ExpectUnchanged(c.name);
            continue;
        }
        EXPECT_TRUE(Table(c.table).outerHTML().startsWith(c.startTag)) << c.name << " " << Table(c.table).outerHTML().left(120).toStdString();
        ExpectUndoRestores(c.name);
    }
}

// Adding a caption to table 1 puts a bold default caption, centred both ways, before its rows.
// Removing table 0's caption drops its text and keeps the start tag. Text alignment goes only to
// the rows of the clicked table: centring table 1 gives two centred TR tags while the nested rows
// get none, and left on table 0 marks all three rows, replacing the align they had.
TEST_F(TableCommands, CaptionsAndTextAlignment)
{
    RightClickOn("b21");
    AddTableCaption(Context(), menuAt);
    EXPECT_TRUE(Table(1).outerHTML().remove(CrLf).startsWith(
        "<TABLE border=1><CAPTION align=center valign=center><B>Table Caption</B></CAPTION>"));
    EXPECT_EQ(Shape(Table(1)), "b11|b12/b21|b22"); // the nested table keeps its caption-less start
    ExpectUndoRestores("add caption");

    RightClickOn("a21");
    RemoveTableCaption(Context(), menuAt);
    EXPECT_FALSE(Doc().body().innerHTML().contains("Grid caption"));
    EXPECT_TRUE(Table(0).outerHTML().startsWith("<TABLE id=grid"));
    ExpectUndoRestores("remove caption");

    RightClickOn("b11");
    AlignTableText(Context(), menuAt, "center");
    const QString html = Doc().body().innerHTML().remove(CrLf);
    EXPECT_EQ(html.count("<TR align=center>"), 2); // the nested table's rows keep theirs
    EXPECT_TRUE(html.contains("<TR><TD>n11"));
    ExpectUndoRestores("text centred");
    RightClickOn("a11");
    AlignTableText(Context(), menuAt, "left");
    EXPECT_EQ(Doc().body().innerHTML().count("<TR align=left>"), 3);
}
