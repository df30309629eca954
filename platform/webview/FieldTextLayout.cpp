/*
 * Lays out a field's value with QTextLayout the way the view paints it, and maps points back to
 * positions in the value. The constructor turns line ends into line separators for a textarea or
 * blanks for an input, lays the lines out top down, and for an input shifts the origin left so the
 * caret stays inside the box and centres the line vertically. shownPosition and positionAt convert
 * between the value, where CR LF takes two places, and the laid-out text, where it takes one.
 * textBox and fontOf take the box and font from the field's computed style and the engine's zoom.
 */
#include "platform/webview/FieldTextLayout.h"

#include "platform/web/DomNode.h"
#include "platform/webview/InlineLayout.h"
#include "platform/webview/LayoutEngine.h"

#include <QTextLine>

#include <algorithm>

FieldTextLayout::FieldTextLayout(const QString &text, const QRectF &box, const QFont &font, bool multiLine, int caret)
    : value(text)
{
    QString shown = text;
    // A line end breaks a textarea's line (the layout breaks only at a line separator); an input shows it as a blank.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    shown.replace(u'\n', multiLine ? QChar(QChar::LineSeparator) : QChar(u' '));
    lines.setText(shown);
    lines.setFont(font);
    QTextOption option;
    option.setWrapMode(multiLine ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    lines.setTextOption(option);
    lines.beginLayout();
    double y = 0;
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
        // An input's line gets a width no text reaches, so it never wraps.
        line.setLineWidth(multiLine ? box.width() : 1e6);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    lines.endLayout();
    const int shownCaret = std::min(shownPosition(caret), int(shown.size()));
    const QTextLine caretLine = lines.lineForTextPosition(shownCaret);
    double dx = 0;
    if (!multiLine && caretLine.isValid())
        dx = std::min(0.0, box.width() - 2 - caretLine.cursorToX(shownCaret));
    // An input's single line is centred vertically: a 24 px box and a 16 px line put the text 4 px
    // down; a textarea starts at the box's corner.
    topLeft = multiLine ? box.topLeft() : QPointF(box.left() + dx, box.top() + (box.height() - y) / 2);
}

QRectF FieldTextLayout::textBox(LayoutEngine &engine, Node &field)
{
    const ComputedStyle &s = engine.cascade().styleOf(field);
    // The text sits 3 px in from each side plus the element's padding-left, and 2 px in from the
    // top and bottom.
    return engine.documentRect(field).adjusted(3 + s.paddingLeft, 2, -3, -2);
}

QFont FieldTextLayout::fontOf(LayoutEngine &engine, Node &field)
{
    return InlineLayout::fontFor(engine.cascade().styleOf(field), LayoutEngine::zoomFactor(engine.zoomLevel()));
}

int FieldTextLayout::shownPosition(int position) const
{
    // Each CR LF before the position counts once less: in "a\r\nb", value position 4 is shown
    // position 3.
    return position - int(value.left(position).count(QLatin1String("\r\n")));
}

int FieldTextLayout::positionAt(const QPointF &point) const
{
    if (lines.lineCount() == 0)
        return 0;
    const QPointF local = point - topLeft;
    QTextLine line = lines.lineAt(0);
    for (int i = 1; i < lines.lineCount() && lines.lineAt(i).y() <= local.y(); ++i)
        line = lines.lineAt(i);
    int shown = line.xToCursor(local.x(), QTextLine::CursorBetweenCharacters);
    // A click past a wrapped line's end stays on that line, before its line end.
    if (line.lineNumber() + 1 < lines.lineCount() && shown >= line.textStart() + line.textLength()) {
        const QChar last = lines.text().at(line.textStart() + line.textLength() - 1);
        if (last == QChar::LineSeparator)
            shown = line.textStart() + line.textLength() - 1;
    }
    // Back to the value: each CR LF before the position takes two places there.
    int position = 0;
    // Walks the value one shown character at a time, stepping two places over each CR LF, so the
    // result never falls between a CR and its LF.
    for (int seen = 0; seen < shown && position < value.size(); ++seen)
        position += value.mid(position, 2) == QLatin1String("\r\n") ? 2 : 1;
    return position;
}
