#pragma once

// The text of a form field being edited, laid out as it is painted: lines
// wrapped to the box for a textarea, one line scrolled to keep the caret in view
// for an input. Painting and mouse hits share it so a click lands where the
// text shows.

#include <QRectF>
#include <QTextLayout>

class Node;
class LayoutEngine;

class FieldTextLayout
{
public:
    // `text` is the field's value; `caret` a position in it (CR LF counts twice).
    FieldTextLayout(const QString &text, const QRectF &box, const QFont &font, bool multiLine, int caret);

    // The box the field's text is painted in, in document coordinates, and its font.
    static QRectF textBox(LayoutEngine &engine, Node &field);
    static QFont fontOf(LayoutEngine &engine, Node &field);

    QTextLayout &layout() { return lines; }
    QPointF origin() const { return topLeft; }
    // A position in the value as a position in the laid-out text, where each CR LF is one line end.
    int shownPosition(int position) const;
    // The value position of the character boundary nearest to `point`.
    int positionAt(const QPointF &point) const;

private:
    QString value;
    QTextLayout lines;
    QPointF topLeft;
};
