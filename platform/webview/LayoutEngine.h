#pragma once

// Lays a document out and answers every geometric question of the object
// model: element boxes (offsetTop...), the body's scroll metrics, hit tests,
// caret and range rectangles. It works without a window (a default viewport
// of 800 x 600), so paging and positions are testable headless; the view
// feeds it its real client size.
//
// The body's content is a list of top-level entries laid out in order and
// only as far as a question needs (the first screen, an element, a point);
// scrollHeight lays out the rest. A change relays out only the entry it
// touched and moves the entries behind it.

#include "platform/webview/CssCascade.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/DomMutation.h"
#include "platform/web/ElementGeometry.h"
#include "platform/webview/LayoutBox.h"
#include "platform/webview/LayoutImages.h"

#include <QHash>
#include <QObject>
#include <QRectF>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class HtmlDocument;

// A caret place in the layout: a string position in a run, or the empty line of a block.
struct LayoutLocation
{
    LayoutBox *box = nullptr;
    int index = 0;
    bool isNull() const { return !box; }
};

class LayoutEngine : public QObject, public ElementGeometry, public RangeGeometry, public MutationListener
{
    Q_OBJECT

public:
    explicit LayoutEngine(HtmlDocument &document, QObject *parent = nullptr);
    ~LayoutEngine() override;

    HtmlDocument &document() { return doc; }
    CssCascade &cascade() { return css; }
    LayoutImages &images() { return pictures; }

    // The viewport: the client area without and with the scroll bars.
    void setViewport(QSize client, QSize outer = {});
    QSize clientSize() const { return client; }
    QSize outerSize() const { return outer; }

    // Text-size levels 0..4 (2 = normal); fonts only, pictures keep their size.
    static double zoomFactor(int level);
    void setZoomLevel(int level);
    int zoomLevel() const { return zoom; }
    void setDefaultFont(const QString &family, double pointSize);

    // The body's scroll position (clamped); `scrolled` follows every change.
    QPoint scrollPos() const { return scroll; }
    bool scrollTo(QPoint position);
    // The content size with the body's margins (lays out everything).
    QSize documentSize();
    // The height as far as laid out, plus an estimate for the rest (for a scroll bar).
    int estimatedHeight();
    // Lays out up to `count` more entries; false when everything is laid out.
    bool layoutMore(int count);
    // Lays out what a rectangle of the document needs.
    void ensureLaidOutTo(double documentY);

    // Hit test at a client point: the innermost element, BODY beside the
    // content, null outside the viewport.
    Node *elementFromPoint(QPoint clientPoint);
    // The border box of an element in document coordinates (its first line fragment for inline elements).
    QRectF documentRect(Node &element);
    // Caret places and their rectangles (document coordinates).
    LayoutLocation locate(const DomPoint &point);
    QRectF caretRect(const LayoutLocation &location);
    LayoutLocation locationAtPoint(QPointF documentPoint);
    DomPoint domPointAt(const LayoutLocation &location);

    // Walks the laid-out entries that intersect [top, bottom) in document order.
    void forEachEntry(double top, double bottom, const std::function<void(LayoutEntry &)> &visit);
    // The document y of a box's top.
    double boxTop(const LayoutBox &box) const;
    // The order of two locations: <0, 0, >0.
    int compareLocations(const LayoutLocation &a, const LayoutLocation &b);
    const ComputedStyle &bodyStyle();

    // ElementGeometry
    QRect offsetBox(const Node &element) override;
    Node *offsetParent(const Node &element) override;
    QRect clientBox(const Node &element) override;
    QSize scrollSize(const Node &element) override;
    QPoint scrollPosition(const Node &element) override;
    void setScrollPosition(const Node &element, QPoint position) override;
    void scrollIntoView(const Node &element, bool alignTop) override;

    // RangeGeometry
    int positionAtPoint(QPoint client) override;
    std::vector<QRect> clientRects(int from, int to) override;
    void ensureVisible(int from, int to) override;
    void scrollIntoView(int from, int to, bool alignTop) override;

    void mutated(const MutationRecord &record) override;

signals:
    void scrolled();
    // The laid-out picture changed (a repaint is due).
    void changed();

private:
    struct FlowItem
    {
        Node *block = nullptr;
        std::vector<Node *> inlines;
    };

    Node *bodyNode() const;
    bool isViewportElement(const Node &element) const;
    void resetAll();
    void dropBoxes();
    void dropEntry(LayoutEntry &entry);
    void forgetRegistered(LayoutEntry &entry); // the node maps of its boxes
    void markDirty(Node *node);
    void ensureEntries();
    // Lays out the entries before and the entry itself; whole, unless `firstLinesWillDo` (a long
    // paragraph laid out for the screen keeps its first lines).
    bool ensureEntryLaidOut(LayoutEntry *entry, bool firstLinesWillDo = false);
    // Places up to `count` more entries. Placed for a screen whose bottom is `screenBottom`, a long
    // paragraph may keep only the lines that reach it; then its entry is the last placed.
    void placeEntries(int count, double screenBottom);
    // The last placed entry, laid out again whole when only its first lines are.
    void completePartEntry();
    bool morePending() const;
    LayoutEntry *entryFor(const Node *node);
    // The entry that held the node (or its nearest ancestor) at the last build,
    // without rebuilding: while the entries wait for a rebuild after a change,
    // a further change must still drop the boxes it touches, and rebuilding
    // the whole list for each change of a burst costs a scan of the book each.
    LayoutEntry *builtEntryFor(const Node *node) const;
    int entryIndex(const LayoutEntry *entry) const;
    void layoutEntry(LayoutEntry &entry);
    double contentLeft();
    double contentWidth();

    void collectFlow(Node *container, std::vector<FlowItem> &out);
    bool isTransparentInline(Node *element);
    std::unique_ptr<LayoutBox> layoutBlock(Node *element, double x, double width, LayoutEntry &entry);
    void layoutChildren(LayoutBox &box, Node *element, double x, double width, LayoutEntry &entry);
    const ComputedStyle &runBlockStyle(const std::vector<Node *> &nodes); // of an entry that is a run
    bool heightsFollowContent(const std::vector<Node *> &nodes); // no block around the nodes has a set height
    void noteRight(const LayoutBox &runBox, const ComputedStyle &blockStyle); // its lines' right ends
    std::unique_ptr<LayoutBox> makeRunBox(const std::vector<Node *> &nodes, const ComputedStyle &blockStyle, double x,
                                          double width, LayoutEntry &entry);
    std::unique_ptr<LayoutBox> layoutTable(Node *table, double x, double width, LayoutEntry &entry);
    double maxContentWidth(Node *element);
    void registerBox(LayoutBox &box, LayoutEntry &entry);

    LayoutLocation locateNode(Node *node, bool atEnd, bool firstLinesWillDo);
    LayoutLocation locateIn(const DomPoint &point, bool firstLinesWillDo);
    bool isLaidOut(const LayoutLocation &location) const; // false beyond the first lines of a long paragraph
    LayoutLocation firstLocationIn(LayoutBox &box, bool last);
    QRectF spanRect(LayoutBox &runBox, const InlineElementSpan &span);
    QRectF objectRect(LayoutBox &runBox, const InlineObject &object);
    Node *hitBox(LayoutBox &box, QPointF point, double top);
    int runOrder(const LayoutBox &box);
    QPoint clampScroll(QPoint position);

    HtmlDocument &doc;
    CssCascade css;
    LayoutImages pictures;
    QSize client {800, 600};
    QSize outer {800, 600};
    int zoom = 2;
    QPoint scroll;

    std::vector<std::unique_ptr<LayoutEntry>> entries;
    bool entriesValid = false;
    size_t validCount = 0; // entries [0, validCount) are laid out and placed
    double maxRight = 0;
    QHash<const Node *, LayoutEntry *> entryOfNode;
    QHash<const Node *, LayoutBox *> blockBoxOf;
    QHash<const Node *, std::pair<LayoutBox *, int>> textOf; // run box, segment
    QHash<const Node *, std::pair<LayoutBox *, int>> inlineOf; // run box, span (first fragment)
    static constexpr int MaxBoxDepth = 600;
    int childrenDepth = 0; // nesting of layoutChildren calls
    double partRoom = std::numeric_limits<double>::infinity(); // where a long paragraph may stop, from its top
    QHash<const Node *, double> maxContentOf; // table cells measured in the entry being laid out
};
