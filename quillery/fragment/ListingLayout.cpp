/*
 * Lays out a text document as blocks stacked from the top, keeping each laid-out block's height in
 * `heights` and their running sums in `tops`, so a block's top is an array lookup. Blocks are only
 * ever laid out in order from the first: a query that reaches past the laid-out ones lays out as
 * far as it needs, and a zero-interval timer lays out the rest a step at a time. A change lays out
 * again only the blocks it touched and splices their heights in, while a whole new text or page
 * starts over. While the document has no page, nothing is laid out.
 */
#include "quillery/fragment/ListingLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Blocks laid out in one background step: a few milliseconds of work.
constexpr int StepBlocks = 1000;
// The line width when the page has none: the text does not wrap.
constexpr double Unbounded = 1e7;
// A rectangle larger than any listing: the clip when the paint context gives none, and the area
// repainted when everything below a point may have moved.
const QRectF Everything(0, 0, 1e9, 1e9);

} // namespace

ListingLayout::ListingLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    // Each step runs once the event loop is idle and starts the next only while blocks remain, so
    // typing and painting go on between steps.
    background.setSingleShot(true);
    background.setInterval(0);
    connect(&background, &QTimer::timeout, this, &ListingLayout::stepInBackground);
}

double ListingLayout::margin() const
{
    return document()->documentMargin();
}

double ListingLayout::availableWidth() const
{
    const double page = document()->pageSize().width();
    // For a page 800 wide and a margin of 4, lines wrap at 792, less each block's own margins; a
    // page of no width gives lines that never wrap.
    return page > 0 ? std::max(1.0, page - 2 * margin()) : Unbounded;
}

bool ListingLayout::isComplete() const
{
    // Also true with no page, so every loop that lays out until complete ends at once when nothing
    // can be laid out.
    return document()->pageSize().isNull() || heights.size() >= size_t(document()->blockCount());
}

double ListingLayout::layOutBlock(const QTextBlock &block) const
{
    QTextLayout *layout = block.layout();
    const QTextBlockFormat format = block.blockFormat();
    const double left = format.leftMargin();
    const double right = format.rightMargin();
    const double width = std::max(1.0, availableWidth() - left - right);
    layout->setTextOption(document()->defaultTextOption());
    double y = 0;
    double bottom = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        // Line positions are relative to the block; the block itself is placed when it is drawn or
        // measured.
        line.setPosition(QPointF(left, y));
        bottom = y + line.height();
        // Each line advances by a whole number of pixels, so the block heights summed into `tops`
        // stay whole.
        y += std::ceil(line.ascent() + line.descent() + line.leading());
        // The widest line so far, block margins included, widens the document for lines that do
        // not wrap.
        widest = std::max(widest, left + line.naturalTextWidth() + right);
    }
    layout->endLayout();
    return std::max(y, bottom);
}

void ListingLayout::layOutThrough(int block) const
{
    // Heights are only appended at the end of `heights`, in block order; a block already laid out,
    // or any block while there is no page, is left as is.
    if (document()->pageSize().isNull() || block < int(heights.size()))
        return;
    for (QTextBlock b = document()->findBlockByNumber(int(heights.size())); b.isValid() && int(heights.size()) <= block;
         b = b.next())
        heights.push_back(layOutBlock(b));
}

void ListingLayout::layOutToY(double y) const
{
    // Lays out 64 blocks at a time until the laid-out part reaches below `y`: with 100 laid out,
    // the next pass lays out blocks 100 to 163.
    while (!isComplete() && bottom() <= y)
        layOutThrough(int(heights.size()) + 63);
}

void ListingLayout::updateTops() const
{
    // `tops` holds one entry more than `heights`: tops[i] is block i's top and the last entry the
    // bottom of the laid-out part. Only entries from `validTops` on are summed again; with a
    // margin of 4 and heights 16 and 16, tops are 4, 20 and 36.
    tops.resize(heights.size() + 1);
    if (validTops == 0) {
        tops[0] = margin();
        validTops = 1;
    }
    for (; validTops < tops.size(); ++validTops)
        tops[validTops] = tops[validTops - 1] + heights[validTops - 1];
}

double ListingLayout::topOf(int block) const
{
    updateTops();
    return tops[size_t(block)];
}

double ListingLayout::bottom() const
{
    updateTops();
    return tops.back();
}

int ListingLayout::blockAtY(double y) const
{
    updateTops();
    // Searches the first top past `y`, leaving out the final bottom; the block before it holds
    // `y`. With tops 4, 20, 36, y 25 gives block 1, y 0 gives block 0, and y 50 gives the last
    // laid-out block, 1.
    const auto after = std::upper_bound(tops.begin(), tops.end() - 1, y);
    return std::max(0, int(after - tops.begin()) - 1);
}

QSizeF ListingLayout::documentSize() const
{
    if (document()->pageSize().isNull())
        return {};
    // While blocks wait to be laid out, they count at the laid-out ones' mean height: the
    // view's scroll bars then stay as they will be, and the page width with them.
    double height = bottom();
    const size_t blocks = size_t(document()->blockCount());
    if (heights.size() < blocks) {
        // With a margin of 4, 25 blocks laid out down to 404 and 75 waiting, each counts 16 and
        // the height grows by 1200; with none laid out, a line of the default font stands for a
        // block.
        const double each = heights.empty() ? QFontMetricsF(document()->defaultFont()).lineSpacing()
                                            : (height - margin()) / double(heights.size());
        height += each * double(blocks - heights.size());
    }
    return QSizeF(std::max(document()->pageSize().width(), widest + 2 * margin()), std::ceil(height + margin()));
}

QRectF ListingLayout::frameBoundingRect(QTextFrame *) const
{
    return QRectF(QPointF(), documentSize());
}

QRectF ListingLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return {};
    const int index = block.blockNumber();
    // Laying out through the block lets the view ask for the geometry of any block ahead of the
    // background steps.
    layOutThrough(index);
    if (size_t(index) >= heights.size())
        return {};
    const QPointF at(margin(), topOf(index));
    // The block's layout is placed in document coordinates, so caret and selection positions the
    // view reads from it match what is drawn.
    block.layout()->setPosition(at);
    return QRectF(at, QSizeF(std::max(availableWidth(), widest), heights[size_t(index)]));
}

void ListingLayout::draw(QPainter *painter, const PaintContext &context)
{
    const QRectF clip = context.clip.isValid() ? context.clip : Everything;
    // Lays out as far as the clip reaches; blocks below it wait for the background or a later
    // paint.
    layOutToY(clip.bottom());
    if (heights.empty())
        return;
    bool known = false;
    // The caret width from the layout's "cursorWidth" property; when it is missing or zero, one
    // pixel.
    const int cursorWidth = std::max(1, property("cursorWidth").toInt(&known));
    painter->setPen(context.palette.color(QPalette::Text));
    int index = blockAtY(clip.top());
    for (QTextBlock block = document()->findBlockByNumber(index); block.isValid() && size_t(index) < heights.size();
         block = block.next(), ++index) {
        const double top = topOf(index);
        if (top > clip.bottom())
            break;
        QTextLayout *layout = block.layout();
        // Placed again on every paint, since a change above the block may have moved its top since
        // it was last placed.
        layout->setPosition(QPointF(margin(), top));
        const int start = block.position();
        const int end = start + block.length();
        QList<QTextLayout::FormatRange> selections;
        for (const Selection &s : context.selections) {
            // Each selection is cut to this block and made relative to its start, as
            // QTextLayout::draw takes it.
            const int from = std::max(s.cursor.selectionStart(), start);
            const int to = std::min(s.cursor.selectionEnd(), end);
            if (to > from)
                selections.append({from - start, to - from, s.format});
        }
        layout->draw(painter, QPointF(), selections, clip);
        // `end` counts the block's separator, so a caret at the end of a line is drawn in that
        // block.
        if (context.cursorPosition >= start && context.cursorPosition < end)
            layout->drawCursor(painter, QPointF(), context.cursorPosition - start, cursorWidth);
    }
}

int ListingLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    layOutToY(point.y());
    if (heights.empty())
        return -1;
    const int index = blockAtY(point.y());
    const QTextBlock block = document()->findBlockByNumber(index);
    const QTextLayout *layout = block.layout();
    const QPointF local = point - QPointF(margin(), topOf(index));
    int i = 0;
    // Stops at the first line whose bottom lies below the point, or at the block's last line when
    // the point is below all of them.
    while (i + 1 < layout->lineCount() && local.y() >= layout->lineAt(i).rect().bottom())
        ++i;
    const QTextLine line = layout->lineAt(i);
    if (!line.isValid())
        return accuracy == Qt::ExactHit ? -1 : block.position();
    if (accuracy == Qt::ExactHit && !line.naturalTextRect().contains(local))
        return -1;
    return block.position() + line.xToCursor(local.x());
}

void ListingLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    const int blocks = doc->blockCount();
    // `delta`, the blocks gained by this change (negative when lost), maps the changed stretch
    // back to the blocks it replaced.
    const int delta = blocks - knownBlocks;
    knownBlocks = blocks;
    if (doc->pageSize().isNull() || (charsRemoved == 0 && charsAdded == doc->characterCount())) {
        // A new text or a new page width: all is laid out afresh, the visible part when painted.
        heights.clear();
        validTops = 0;
        widest = 0;
        // Without a page nothing is shown. A size reported now would have the view
        // move its scroll bars and hand the document a page in the middle of a change.
        if (doc->pageSize().isNull())
            return;
        background.start();
        emit documentSizeChanged(documentSize());
        emit update(Everything);
        return;
    }
    const auto blockAt = [doc](int position) {
        const QTextBlock block = doc->findBlock(position);
        return block.isValid() ? block.blockNumber() : doc->blockCount() - 1;
    };
    const int first = blockAt(from);
    const int last = blockAt(from + charsAdded);
    // A change below the laid-out part needs nothing: those blocks are laid out when reached.
    if (size_t(first) >= heights.size())
        return; // not laid out yet
    const double oldTop = topOf(first);
    const double oldBottom = bottom();
    // The geometry before the change, kept for the area to repaint and the size to compare.
    const QSizeF oldSize = documentSize();
    // Enter typed in block 10 makes blocks 10 and 11 (first 10, last 11, `delta` 1), so old block
    // 10 alone is replaced by two heights; joining blocks 10 and 11 gives first and last 10 and
    // `delta` -1, so old blocks 10 and 11 become one.
    const int oldLast = last - delta; // the changed stretch's last block before the change
    const bool pastLaidOut = oldLast < first || size_t(oldLast) >= heights.size();
    // When the old stretch reaches past the laid-out part, `heights` is cut at the first changed
    // block and the background lays out again from there.
    if (pastLaidOut) {
        heights.resize(size_t(first));
        background.start();
    } else {
        std::vector<double> changed;
        QTextBlock block = doc->findBlockByNumber(first);
        for (int i = first; i <= last && block.isValid(); ++i, block = block.next())
            changed.push_back(layOutBlock(block));
        heights.erase(heights.begin() + first, heights.begin() + oldLast + 1);
        heights.insert(heights.begin() + first, changed.begin(), changed.end());
    }
    // Tops down to the first changed block are untouched; those below it are summed again on the
    // next query.
    validTops = std::min(validTops, size_t(first) + 1);
    const bool moved = pastLaidOut || delta != 0 || bottom() != oldBottom;
    // Repaints from the stretch's old top: down to the end when blocks below moved, otherwise only
    // the stretch.
    emit update(QRectF(0, oldTop, Everything.width(), moved ? Everything.height() : topOf(last + 1) - oldTop));
    // Signalled only when the size changed, so a key that keeps it leaves the scroll bars alone.
    if (documentSize() != oldSize)
        emit documentSizeChanged(documentSize());
}

void ListingLayout::stepInBackground()
{
    if (isComplete())
        return;
    layOutThrough(int(heights.size()) + StepBlocks - 1);
    // Each step reports the size, so the estimate for the waiting blocks settles toward the real
    // height as they are laid out.
    emit documentSizeChanged(documentSize());
    if (!isComplete())
        background.start();
}
