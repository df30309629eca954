#include "verexa/core/CaretPosition.h"

#include "platform/codepage/CodePage.h"
#include "platform/web/DomNode.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlSerializer.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "verexa/core/FileLines.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/ViewAmpersands.h"
#include "verexa/core/ViewText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace verexa {

namespace {

const QString character = QStringLiteral("character");

// The line's shift in tree levels, or -1 when it is not shown.
int LineShift(const HtmlElement &line, int nodeShift)
{
    if (!line.node() || !line.node()->is(u"DIV"))
        return -1;
    const QString style = line.getAttribute(QStringLiteral("style"));
    const qsizetype at = style.indexOf(QLatin1String("MARGIN-LEFT:"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    if (nodeShift <= 0)
        return -1;
    const qsizetype from = at + 12;
    const qsizetype end = style.indexOf(QLatin1String("px"), from, Qt::CaseInsensitive);
    const double pixels = style.mid(from, end < 0 ? -1 : end - from).trimmed().toDouble();
    return int(std::nearbyint(pixels / nodeShift)); // halves go to the even neighbour
}

// Where the view line `line` (a BODY child) begins in the book's text, and the line of the text it
// is, counted from 1: the view's lines up to it made into text, as validation and saving make them.
// A line the screen wraps is still one line.
struct TextLineStart {
    qsizetype position = 0;
    int line = 1;
    QString text; // the line's own
};

TextLineStart TextLineOfViewLine(const HtmlDocument &document, const Node *line)
{
    const HtmlElement body = document.body();
    if (!line || !body.node())
        return {};
    QStringList lines;
    for (const NodePtr &child : body.node()->children) {
        lines += HtmlSerializer::outerHTML(*child);
        if (child.get() == line)
            break;
    }
    const QString upToLine = Fb2TextFromViewLines(lines);
    const QString ownText = Fb2TextFromViewLines({lines.constLast()});
    return {upToLine.size() - ownText.size(), int(upToLine.count(u'\n')) + 1, ownText};
}

} // namespace

namespace {

// The sourceIndex of the BODY child that holds `point`, or -1. A point at BODY level
// between two lines counts for the line after it (`after`) or the one before it.
int LineHolding(const DomPoint &point, bool after)
{
    Node *node = point.node.get();
    if (node && node->is(u"BODY")) {
        const int count = int(node->children.size());
        const int child = after ? point.offset : point.offset - 1;
        if (child < 0 || child >= count)
            return -1;
        node = node->children[size_t(child)].get();
    } else {
        while (node && node->parent && !node->parent->is(u"BODY"))
            node = node->parent;
        if (!node || !node->parent)
            return -1;
    }
    return node->is(u"DIV") ? HtmlElement(node).sourceIndex() : -1;
}

// A boundary in no line (the blank text between two lines, the end of the page)
// moves one character at a time, forward for a start and back for an end, at most 20 times.
int FindLine(const TextRange &range, bool atStart)
{
    if (range.isNull())
        return -1;
    TextRange probe = range.duplicate();
    probe.collapse(atStart);
    for (int attempt = 0; attempt <= 20; ++attempt) {
        const int line = LineHolding(probe.startPoint(), atStart);
        if (line >= 1)
            return line;
        if (attempt == 20 || probe.move(character, atStart ? 1 : -1) == 0)
            break;
    }
    return -1;
}

} // namespace

int FindLineAtRangeStart(const TextRange &range)
{
    return FindLine(range, true);
}

int FindLineAtRangeEnd(const TextRange &range)
{
    return FindLine(range, false);
}

QString CaretPositionText(HtmlDocument &document, int nodeShift, const FileLineMap &fileLines)
{
    TextRange range = selectionOf(document).createRange();
    if (range.isNull() || range.boundingWidth() > 0)
        return {};
    range.collapse();

    QString codes;
    TextRange under = range.duplicate();
    under.moveEnd(character, 1);
    const QString text = under.text();
    if (!text.isEmpty()) {
        const QChar c = text.at(0);
        if (under.htmlText() == QLatin1String("&nbsp;") || c == QChar(NbspPlaceholderCode)) {
            codes = QStringLiteral(", ansi:160 (nbsp), unicode:160 (nbsp)");
        } else {
            const int ansi = ByteTextCode(c);
            codes = QStringLiteral(", ansi:%1, unicode:%2").arg(ansi < 0 ? int(u'?') : ansi).arg(c.unicode());
        }
    }

    // Line and column of the text, not of the screen: a wrapped line goes on counting its characters.
    const HtmlElement lineElement = document.all().item(FindLineAtRangeStart(range));
    int column = 1;
    if (lineElement.node()) {
        TextRange lineStart = range.duplicate();
        lineStart.moveToElementText(lineElement);
        lineStart.collapse(true);
        column = std::max(1, range.startPosition() - lineStart.startPosition() + 1);
    }
    const TextLineStart start = TextLineOfViewLine(document, lineElement.node());
    qsizetype line = start.line;
    qsizetype shownColumn = column;
    if (const std::optional<FilePlace> place
        = fileLines.PlaceOf(start.position + TextOffsetOfViewOffset(start.text, column - 1))) {
        line = place->line;
        shownColumn = place->column;
    }

    QString panel;
    const int shift = LineShift(lineElement, nodeShift);
    if (shift >= 0)
        panel = QStringLiteral("sh:%1, ").arg(shift);
    return panel + QStringLiteral("ln:%1, col:%2").arg(line).arg(shownColumn) + codes;
}

} // namespace verexa
