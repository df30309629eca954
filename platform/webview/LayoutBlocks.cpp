// Block layout: an entry's box tree, block boxes and their children, runs of inline content.

#include "platform/webview/LayoutEngine.h"

#include "platform/web/HtmlDocument.h"
#include "platform/webview/LayoutAttributes.h"
#include "platform/webview/InlineLayout.h"

#include <QFontMetricsF>
#include <QTextLine>
#include <algorithm>
#include <cmath>
#include <utility>

using namespace layout;

// Builds the entry's box tree again: a lone block-level element becomes a block box, anything else
// one anonymous run styled by the nodes' parent. The old node maps are cleared first, and the new
// tree is numbered and registered last.
void LayoutEngine::layoutEntry(LayoutEntry &entry)
{
    forgetRegistered(entry);
    // Table cell measurements belong to the entry being laid out; those of another entry must not
    // be reused.
    maxContentOf.clear();
    double x = contentLeft();
    double width = contentWidth();
    if (entry.nodes.size() == 1 && entry.nodes.front()->isElement()
        && isBlockDisplay(css.styleOf(*entry.nodes.front()).display)) {
        entry.box = layoutBlock(entry.nodes.front(), x, width, entry);
    } else {
        entry.box = makeRunBox(entry.nodes, runBlockStyle(entry.nodes), x, width, entry);
    }
    // Coordinates in the tree are relative to the entry's top; placeEntries adds the root's top
    // margin when it sets entry.y.
    entry.box->rect.moveTop(0);
    int boxCounter = 0;
    // Pre-order, so runOrder follows document order: a block holding a run, an empty block and
    // another run numbers them 0, 1, 2; blocks with content take no number.
    std::function<void(LayoutBox &)> number = [&](LayoutBox &b) {
        if (b.run || b.emptyLine)
            b.runOrder = boxCounter++;
        for (auto &c : b.children)
            number(*c);
    };
    number(*entry.box);
    registerBox(*entry.box, entry);
    entry.dirty = false;
}

// Each mapped node is listed in entry.registered for forgetRegistered. Text and inline element
// nodes keep the first run found, which in this pre-order walk is their first fragment; the walk
// also sets every parent pointer, which completePartEntry climbs.
void LayoutEngine::registerBox(LayoutBox &box, LayoutEntry &entry)
{
    box.entry = &entry;
    if (box.node) {
        blockBoxOf.insert(box.node, &box);
        entry.registered.push_back(box.node);
    }
    if (box.run) {
        for (int i = 0; i < int(box.run->segments.size()); ++i) {
            Node *t = box.run->segments[size_t(i)].node;
            if (!textOf.contains(t)) {
                textOf.insert(t, {&box, i});
                entry.registered.push_back(t);
            }
        }
        for (int i = 0; i < int(box.run->spans.size()); ++i) {
            Node *e = box.run->spans[size_t(i)].node;
            if (!inlineOf.contains(e)) {
                inlineOf.insert(e, {&box, i});
                entry.registered.push_back(e);
            }
        }
    }
    for (auto &c : box.children) {
        c->parent = &box;
        registerBox(*c, entry);
    }
}

const ComputedStyle &LayoutEngine::runBlockStyle(const std::vector<Node *> &nodes)
{
    Node *parent = nodes.front()->parent;
    return parent && parent->isElement() ? css.styleOf(*parent) : bodyStyle();
}

// A height of -1 means none is set; the walk stops below the body, whose own height does not
// count.
bool LayoutEngine::heightsFollowContent(const std::vector<Node *> &nodes)
{
    for (Node *n = nodes.front()->parent; n && n != bodyNode(); n = n->parent) {
        if (n->isElement() && css.styleOf(*n).height >= 0)
            return false;
    }
    return true;
}

// Raises maxRight to the furthest right end of the run's lines, in absolute x since a box's x is
// absolute; documentSize widens the page to it.
void LayoutEngine::noteRight(const LayoutBox &runBox, const ComputedStyle &blockStyle)
{
    // A justified line reaches at most its width; asking Qt for its text rectangle
    // would justify every line of the book now, not only the lines painted.
    const bool justified = blockStyle.textAlign == TextAlign::Justify;
    InlineRun &run = *runBox.run;
    for (const LineBox &l : run.lines) {
        const QTextLine line = run.layout().lineAt(l.qtLine);
        const double right = justified ? line.x() + std::max(line.width(), line.naturalTextWidth())
                                       : line.naturalTextRect().right();
        maxRight = std::max(maxRight, runBox.rect.x() + right);
    }
}

// partRoom is infinite except while placeEntries lays an entry out for a screen, and is measured
// from the entry's top; with a finite room layoutLines may stop once the lines fill it, leaving
// partLength above 0.
std::unique_ptr<LayoutBox> LayoutEngine::makeRunBox(const std::vector<Node *> &nodes, const ComputedStyle &blockStyle,
                                                    double x, double width, LayoutEntry &entry)
{
    auto box = std::make_unique<LayoutBox>();
    box->kind = LayoutBox::Kind::Run;
    box->entry = &entry;
    double factor = zoomFactor(zoom);
    box->run = InlineLayout::build(nodes, blockStyle, css, pictures, factor);
    // One long paragraph of an entry at most keeps only its first lines (the rest are laid out
    // whole), and only where the blocks around it grow with it when it is made whole.
    const bool mayStop = !entry.partRun && heightsFollowContent(nodes);
    const double room = mayStop ? partRoom : std::numeric_limits<double>::infinity();
    double height = InlineLayout::layoutLines(*box->run, width, blockStyle, factor, room);
    // Once this is set, mayStop is false for the rest of this entry's runs.
    if (box->run->partLength > 0)
        entry.partRun = box.get();
    box->rect = QRectF(x, 0, width, height);
    noteRight(*box, blockStyle);
    return box;
}

std::unique_ptr<LayoutBox> LayoutEngine::layoutBlock(Node *element, double x, double width, LayoutEntry &entry)
{
    const ComputedStyle &s = css.styleOf(*element);
    if (s.display == BoxDisplay::Table) {
        // A table's columns are measured from its cells' whole lines.
        const double room = std::exchange(partRoom, std::numeric_limits<double>::infinity());
        auto table = layoutTable(element, x, width, entry);
        partRoom = room;
        return table;
    }
    auto box = std::make_unique<LayoutBox>();
    box->node = element;
    box->entry = &entry;
    box->marginTop = s.marginTop;
    box->marginBottom = s.marginBottom;
    double bx = x + s.marginLeft;
    double bw = std::max(1.0, width - s.marginLeft - s.marginRight);
    // A width narrower than the box shrinks the rule and aligns it, centred by default: with 600
    // available and width=50% it is 300 wide and moved 150 right. Its height is the size
    // attribute, 2 by default, never below 1.
    if (element->is(u"HR")) {
        box->kind = LayoutBox::Kind::Rule;
        double w = widthAttribute(*element, bw);
        if (w >= 0 && w < bw) {
            QString align = element->attributeValue(u"align").toLower();
            bx += align == u"left" ? 0 : align == u"right" ? bw - w : (bw - w) / 2;
            bw = w;
        }
        box->rect = QRectF(bx, 0, bw, std::max(1, intAttribute(*element, u"size", 2)));
        return box;
    }
    box->kind = LayoutBox::Kind::Block;
    // -1 outside a UL or OL, 0 for a bullet in a UL; in an OL the count of LI children up to this
    // element, so the third LI gets 3.
    if (s.display == BoxDisplay::ListItem) {
        box->listNumber = -1;
        if (Node *list = element->parent) {
            if (list->is(u"UL"))
                box->listNumber = 0;
            else if (list->is(u"OL")) {
                int n = 0;
                for (const auto &c : list->children) {
                    if (c->is(u"LI"))
                        ++n;
                    if (c.get() == element)
                        break;
                }
                box->listNumber = n;
            }
        }
    }
    box->border = s.borderWidth;
    box->padding = s.paddingLeft;
    box->rect = QRectF(bx, 0, bw, 0);
    layoutChildren(*box, element, bx + s.borderWidth + s.paddingLeft,
                   std::max(1.0, bw - 2 * s.borderWidth - s.paddingLeft), entry);
    return box;
}

void LayoutEngine::layoutChildren(LayoutBox &box, Node *element, double x, double width, LayoutEntry &entry)
{
    const ComputedStyle &s = css.styleOf(*element);
    std::vector<FlowItem> items;
    // As browsers do, boxes nested deeper than a fixed depth are not laid out
    // (their content does not show), so that the box tree, and every walk
    // over it, stays shallow whatever the document. Parsed pages never get
    // this deep (the parser bounds their depth below it); edits might.
    struct DepthGuard
    {
        int &depth;
        // Decrements on every way out of layoutChildren, returns included.
        explicit DepthGuard(int &d)
            : depth(++d)
        {
        }
        ~DepthGuard() { --depth; }
    } guard(childrenDepth);
    // Past the limit nothing is collected, and the box is laid out as empty.
    if (childrenDepth <= MaxBoxDepth)
        collectFlow(element, items);
    double y = box.border;
    int previousMargin = 0;
    bool first = true;
    for (auto &item : items) {
        std::unique_ptr<LayoutBox> child
            = item.block ? layoutBlock(item.block, x, width, entry) : makeRunBox(item.inlines, s, x, width, entry);
        // The first child's top margin counts in full; between siblings only the larger one does,
        // so 10 below and 20 above leave a gap of 20.
        y += first ? child->marginTop : std::max(previousMargin, child->marginTop);
        child->rect.moveTop(y);
        y += child->rect.height();
        previousMargin = child->marginBottom;
        first = false;
        box.children.push_back(std::move(child));
    }
    // An empty block other than a cell keeps one line for the caret: ascent 11.2 and descent 2.6
    // give 12 + 3 = 15.
    if (items.empty() && box.kind != LayoutBox::Kind::Cell) {
        box.emptyLine = true;
        QFontMetricsF metrics(InlineLayout::fontFor(s, zoomFactor(zoom)));
        box.emptyLineHeight = std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
        y += box.emptyLineHeight;
    } else if (!items.empty()) {
        y += previousMargin;
    }
    // A set height smaller than the content does not shrink the box; -1 leaves the content's
    // height.
    int h = s.height >= 0 ? s.height : -1;
    box.rect.setHeight(std::max(y + box.border, double(h)));
}
