/*
 * Tests of TableColumnResizer and ApplyTableColumnWidths on the TablesBookView fixture: the resize
 * handle showing near a first-row cell border, the width box and guide line during a drag, widths
 * written into every row of the table on release, and cell attributes and spans kept when widths
 * are applied directly.
 */
#include "TablesBookView.h"
#include "quillery/core/TextConstants.h"
#include "quillery/tables/TableColumnResize.h"

#include <QLabel>
#include <QMouseEvent>
#include <QString>

class TableColumnResize : public TablesBookView
{
protected:
    // The right border of the cell in client pixels, and a row of its text.
    QPoint BorderOf(const QString &text)
    {
        // Summing offsetLeft along the offsetParent chain up to BODY gives the cell's left edge;
        // adding offsetWidth gives its right border.
        const HtmlElement cell = Element("<TD", text);
        int left = 0;
        for (HtmlElement e = cell; e && e.tagName() != "BODY"; e = e.offsetParent())
            left += e.offsetLeft();
        return {left + cell.offsetWidth(), PointOn(text).y()};
    }
    void Mouse(QEvent::Type type, QPoint global)
    {
        QWidget *handle = TableColumnResizer::Of(view).handle();
        // Moves carry no button; press and move report the left button held, the release reports
        // none.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The global point is mapped into the handle's own coordinates and the event goes straight
        // to the handle.
        QMouseEvent event(type, handle->mapFromGlobal(global), global, button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton),
                          Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    }
};

TEST_F(TableColumnResize, HandleShowsWithinThreePixelsOfAFirstRowBorder)
{
    TableColumnResizer &resizer = TableColumnResizer::Of(view);
    const QPoint border = BorderOf("a11");
    // ShowTableResizeHandle answers true for a TD at every offset; the handle itself shows only
    // for offsets under 4 pixels.
    for (const int dx : {-4, -3, 0, 3, 4}) {
        EXPECT_TRUE(resizer.ShowTableResizeHandle("TD", border.x() + dx, border.y()));
        EXPECT_EQ(resizer.handle()->isVisible(), std::abs(dx) < 4) << dx;
    }
    EXPECT_FALSE(resizer.ShowTableResizeHandle("DIV", border.x(), border.y()));
}

TEST_F(TableColumnResize, DragWritesTheWidthsIntoTheTable)
{
    TableColumnResizer &resizer = TableColumnResizer::Of(view);
    const QPoint border = BorderOf("b11");
    ASSERT_TRUE(resizer.ShowTableResizeHandle("TD", border.x(), border.y()));
    const int cellWidth = Element("<TD", "b11").offsetWidth();
    const int secondWidth = Element("<TD", "b12").offsetWidth();
    const QPoint start = view.viewport()->mapToGlobal(border);

    // A press and release without a move changes nothing.
    Mouse(QEvent::MouseButtonPress, start);
    EXPECT_TRUE(resizer.widthBox()->isVisible());
    EXPECT_TRUE(resizer.guideLine()->isVisible());
    EXPECT_EQ(resizer.guideLine()->geometry(), QRect(border.x(), 0, 1, view.viewport()->height()));
    EXPECT_TRUE(resizer.widthBox()->text().startsWith(QString::number(cellWidth) + " ("));
    Mouse(QEvent::MouseButtonRelease, start);
    ExpectUnchanged("click");

    ASSERT_TRUE(resizer.ShowTableResizeHandle("TD", border.x(), border.y()));
    Mouse(QEvent::MouseButtonPress, start);
    Mouse(QEvent::MouseMove, start + QPoint(30, 0));
    // A 30-pixel move shows the width 26 more than before, e.g. 100 becomes "126 (".
    EXPECT_TRUE(resizer.widthBox()->text().startsWith(QString::number(cellWidth + 30 - 4) + " ("));
    const QString shown = resizer.widthBox()->text();
    // Below the floor the box keeps its last value.
    Mouse(QEvent::MouseMove, start - QPoint(cellWidth, 0));
    EXPECT_EQ(resizer.widthBox()->text(), shown);
    // Releasing hides the box and writes the widths into both rows; the nested table's cell n11
    // gets none.
    Mouse(QEvent::MouseButtonRelease, start + QPoint(30, 0));
    EXPECT_FALSE(resizer.widthBox()->isVisible());
    const QString outer = Table(1).outerHTML().remove(CrLf);
    const QString first = QString::number(cellWidth + 26), second = QString::number(secondWidth - 4);
    EXPECT_TRUE(outer.startsWith("<TABLE border=1><TBODY><TR><TD width=" + first + ">b11</TD><TD width=" + second
                                 + ">b12<TABLE border=1><TBODY><TR><TD>n11</TD>"))
        << outer.toStdString();
    EXPECT_TRUE(outer.contains("<TR><TD width=" + first + ">b21</TD><TD width=" + second + ">b22</TD></TR>"));
    ExpectUndoRestores("drag");
}

TEST_F(TableColumnResize, WidthsKeepCellAttributesAndSkipSpans)
{
    // Existing table and cell attributes stay, and the colspan cell gets no width, while the third
    // row gets all three.
    EXPECT_TRUE(ApplyTableColumnWidths(Context(), Table(0), {50, 60, 70}));
    const QString html = Table(0).outerHTML().remove(CrLf);
    EXPECT_TRUE(html.startsWith("<TABLE id=grid style=\"COLOR: red\" cellpadding=2 align=center border=1>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<TD id=c11 width=50>a11</TD><TD colspan=2>a12</TD></TR>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<TD width=50>a31</TD><TD width=60>a32</TD><TD width=70>a33</TD>"));
    ExpectUndoRestores("widths");

    // One width on Table(3) still answers true, and its TABLE start tag stays "<TABLE border=0>".
    EXPECT_TRUE(ApplyTableColumnWidths(Context(), Table(3), {20}));
    EXPECT_TRUE(Table(3).outerHTML().startsWith("<TABLE border=0>"));
}
