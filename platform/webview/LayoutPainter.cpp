/*
 * Paints the laid-out document with a QPainter. `paint` fills the view with the body's background,
 * moves the painter into document coordinates and gives every layout entry in the painted area to
 * a `Painter`. The `Painter` walks each entry's box tree depth first. For each box it paints the
 * background, rule, table or cell bevel, list marker and inline run, and each run draws its inline
 * pictures and form controls after its text. The one `PaintSelection` is read all through: its
 * range picks the highlighted text, its `control` gets a frame with handles over its content, and
 * its `field` is drawn with caret and selection instead of a plain label.
 */
#include "platform/webview/LayoutPainter.h"

#include "platform/web/DomNode.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/FieldTextLayout.h"
#include "platform/webview/InlineLayout.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QTextLayout>
#include <QTextLine>

namespace LayoutPainter {

namespace {

class Painter
{
public:
    // Holds references to the painter, engine and selection, so it must not outlive any of them;
    // `area` is in document coordinates.
    Painter(QPainter &p, LayoutEngine &engine, const PaintSelection &selection, const QRectF &area)
        : p(p)
        , engine(engine)
        , selection(selection)
        , area(area)
    {
        // A range is highlighted only when `compareLocations` puts `from` strictly before `to`; a
        // collapsed or reversed range paints no highlight at all.
        hasSelection = !selection.from.isNull() && !selection.to.isNull()
            && engine.compareLocations(selection.from, selection.to) < 0;
    }

    // Depth first with an explicit stack; a control's frame goes over its content.
    void paintTree(LayoutBox &root, double rootTop)
    {
        // A frame of the walk: `top` is the box's document y, found by adding each child's
        // `rect.top()` to its parent's, while x is taken from `rect` as it stands; `next` is the
        // index of the next child to visit.
        struct Open
        {
            LayoutBox *box;
            double top;
            size_t next;
        };
        std::vector<Open> open;
        paintBox(root, rootTop);
        open.push_back({&root, rootTop, 0});
        while (!open.empty()) {
            // `o` is not touched after `push_back`, which may move the vector's storage and leave
            // the reference dangling.
            Open &o = open.back();
            if (o.next < o.box->children.size()) {
                LayoutBox &child = *o.box->children[o.next++];
                double top = o.top + child.rect.top();
                // Each box is painted before its children, so a child's background and text cover
                // the parent's background.
                paintBox(child, top);
                open.push_back({&child, top, 0});
                continue;
            }
            // All children are done here, so the control frame drawn next lies over everything
            // inside the control.
            LayoutBox &box = *o.box;
            if (box.node && box.node == selection.control)
                drawControlFrame(QRectF(box.rect.x(), o.top, box.rect.width(), box.rect.height()));
            open.pop_back();
        }
    }

private:
    // One box without its children.
    void paintBox(LayoutBox &box, double top)
    {
        QRectF r(box.rect.x(), top, box.rect.width(), box.rect.height());
        // A box without a node, such as an anonymous box, gets no background and no list marker.
        const ComputedStyle *s = box.node ? &engine.cascade().styleOf(*box.node) : nullptr;
        if (s && s->background.isValid())
            p.fillRect(r, s->background);
        switch (box.kind) {
        // Grey top edge and white bottom edge give the rule a sunken two-line look.
        case LayoutBox::Kind::Rule:
            p.setPen(QColor(160, 160, 160));
            p.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
            p.setPen(QColor(255, 255, 255));
            p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
            break;
        case LayoutBox::Kind::Table:
        case LayoutBox::Kind::Cell:
            // Tables are drawn raised and cells sunken, each with as many rings as its `border`.
            if (box.border > 0)
                drawFrame(r, box.border, box.kind == LayoutBox::Kind::Table);
            break;
        default:
            break;
        }
        if (box.listNumber >= 0 && s) {
            QFont font = InlineLayout::fontFor(*s, LayoutEngine::zoomFactor(engine.zoomLevel()));
            p.setFont(font);
            p.setPen(s->color);
            // `listNumber` 0 gives a bullet, a positive number gives "3." for 3, and a negative
            // one gives no marker.
            QString marker = box.listNumber == 0 ? QStringLiteral("\u2022") : QString::number(box.listNumber) + u'.';
            double ascent = QFontMetricsF(font).ascent();
            // The marker ends 6 px left of the box and sits on the first line's baseline, at `top`
            // plus the font's ascent.
            p.drawText(QPointF(r.left() - QFontMetricsF(font).horizontalAdvance(marker) - 6, top + ascent), marker);
        }
        if (box.run)
            paintRun(box, top);
    }

    void drawFrame(const QRectF &r, int width, bool outset)
    {
        QColor light(230, 230, 230);
        QColor dark(128, 128, 128);
        for (int i = 0; i < width; ++i) {
            // Ring i is inset by i on each side; the extra -1 keeps the right and bottom lines
            // inside `r`. With width 2 there are rings at insets 0 and 1.
            QRectF f = r.adjusted(i, i, -i - 1, -i - 1);
            // Outset puts light on the top and left and dark on the bottom and right; inset swaps
            // them.
            p.setPen(outset ? light : dark);
            p.drawLine(f.topLeft(), f.topRight());
            p.drawLine(f.topLeft(), f.bottomLeft());
            p.setPen(outset ? dark : light);
            p.drawLine(f.bottomLeft(), f.bottomRight());
            p.drawLine(f.topRight(), f.bottomRight());
        }
    }

    void drawControlFrame(const QRectF &r)
    {
        p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The dashed outline starts one pixel up and left so it sits just outside the top and left
        // edges.
        p.drawRect(r.adjusted(-1, -1, 0, 0));
        p.setBrush(Qt::white);
        p.setPen(Qt::black);
        // Eight 6x6 handles, one centred on each corner and each edge midpoint.
        for (QPointF c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), QPointF(r.center().x(), r.top()),
                          QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y()),
                          QPointF(r.right(), r.center().y())})
            p.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
        // The brush is cleared so later fills from `drawRect` calls do not come out white.
        p.setBrush(Qt::NoBrush);
    }

    void paintRun(LayoutBox &box, double top)
    {
        InlineRun &run = *box.run;
        QList<QTextLayout::FormatRange> highlight;
        if (hasSelection) {
            int from = -1;
            int to = -1;
            // `startCmp` < 0 means the selection starts before this run; `endCmp` > 0 means it
            // ends after it.
            int startCmp = engine.compareLocations(selection.from, {&box, 0});
            int endCmp = engine.compareLocations(selection.to, {&box, int(run.text.size())});
            bool startsHere = selection.from.box == &box;
            bool endsHere = selection.to.box == &box;
            // When the selection starts at index 3 of this run and ends in a later box, the range
            // is 3 up to the run's length; a run lying wholly inside the range gets all of its
            // text; otherwise `from` and `to` stay -1 and no range is added.
            if (startsHere || endsHere || (startCmp < 0 && endCmp > 0)) {
                from = startsHere ? selection.from.index : 0;
                to = endsHere ? selection.to.index : int(run.text.size());
            }
            if (to > from) {
                QTextLayout::FormatRange range;
                range.start = from;
                range.length = to - from;
                // Highlight colours come from the application palette, so they follow the platform
                // theme.
                QPalette palette = QGuiApplication::palette();
                range.format.setBackground(palette.color(QPalette::Highlight));
                range.format.setForeground(palette.color(QPalette::HighlightedText));
                highlight.append(range);
            }
        }
        QPointF origin(box.rect.x(), top);
        // Only the lines in the painted area: a paragraph of a megabyte has some ten thousand lines,
        // and each one drawn is shaped (and justified) afresh. The area is widened a little for
        // glyphs that reach past their line's box.
        const double overhang = 2 * QFontMetricsF(run.font).height();
        run.draw(p, origin, highlight, area.adjusted(0, -overhang, 0, overhang));
        for (const InlineObject &o : run.objects)
            paintObject(box, o);
    }

    void paintObject(LayoutBox &box, const InlineObject &o)
    {
        QRectF r = engine.documentRect(*o.node);
        // documentRect gives document coordinates; the painter is translated to them.
        const ComputedStyle &s = engine.cascade().styleOf(*o.node);
        if (s.hidden)
            return;
        // Two-pixel overhang is not the point here; pictures and controls are placed by
        // `documentRect`, not relative to `box`.
        Q_UNUSED(box);
        if (o.node->is(u"IMG")) {
            // The picture fills the area inside its border; when there is no image, a grey outline
            // stands in for it.
            QRectF inner = r.adjusted(o.border, o.border, -o.border, -o.border);
            const QImage &image = engine.images().imageFor(*o.node);
            if (!image.isNull()) {
                p.drawImage(inner, image);
            } else {
                p.setPen(QColor(128, 128, 128));
                p.setBrush(Qt::NoBrush);
                p.drawRect(inner.adjusted(0, 0, -1, -1));
            }
            if (o.border > 0) {
                p.setPen(QPen(s.color, o.border));
                // A pen `border` wide is centred on the path, so an inset of half the width keeps
                // the stroke inside `r`: border 4 is drawn 2 px in and covers 0 to 4.
                p.drawRect(r.adjusted(o.border / 2.0, o.border / 2.0, -o.border / 2.0, -o.border / 2.0));
            }
            return;
        }
        paintControl(*o.node, r, s);
    }

    void paintControl(Node &e, const QRectF &r, const ComputedStyle &s)
    {
        QString type = e.attributeValue(u"type").toLower();
        QFont font = InlineLayout::fontFor(s, LayoutEngine::zoomFactor(engine.zoomLevel()));
        p.setFont(font);
        // Radio buttons go through the same path as checkboxes, so both are drawn as a square with
        // a two-stroke tick when checked.
        if (e.is(u"INPUT") && (type == u"checkbox" || type == u"radio")) {
            p.setPen(QColor(100, 100, 100));
            p.setBrush(Qt::white);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (HtmlElement(&e).checked()) {
                p.setPen(QPen(Qt::black, 2));
                p.drawLine(r.topLeft() + QPointF(3, r.height() / 2), r.bottomLeft() + QPointF(r.width() / 2, -3));
                p.drawLine(r.bottomLeft() + QPointF(r.width() / 2, -3), r.topRight() + QPointF(-3, 3));
            }
            p.setBrush(Qt::NoBrush);
            return;
        }
        // BUTTON elements and inputs of type button, submit or reset get a light grey face unless
        // the style sets a background; other fields default to white.
        bool button = e.is(u"BUTTON") || type == u"button" || type == u"submit" || type == u"reset";
        p.setBrush(s.background.isValid() ? s.background : (button ? QColor(225, 225, 225) : QColor(Qt::white)));
        p.setPen(QColor(120, 120, 120));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (!s.backgroundImage.isEmpty()) {
            const QImage &image = engine.images().imageForUrl(s.backgroundImage);
            p.save();
            // The background image is clipped to the inside of the 1 px frame and drawn unscaled
            // from its top-left.
            p.setClipRect(r.adjusted(1, 1, -1, -1));
            p.drawImage(r.topLeft() + QPointF(1, 1), image);
            p.restore();
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(s.color);
        QString label;
        if (e.is(u"BUTTON")) {
            // A BUTTON's label is the text of its direct children with whitespace collapsed; for
            // other elements that are neither TEXTAREA nor INPUT the label stays empty.
            for (const auto &c : e.children)
                label += c->data();
            label = label.simplified();
        } else if (e.is(u"TEXTAREA") || e.is(u"INPUT")) {
            label = HtmlElement(&e).value();
        }
        QRectF textRect = FieldTextLayout::textBox(engine, e);
        // The edited field is handed off whole; it does not also get the plain label.
        if (&e == selection.field) {
            paintEditedField(label, textRect, font, s, e.is(u"TEXTAREA"));
            return;
        }
        // Single-line fields are left-aligned and vertically centred, buttons are centred, and
        // textareas wrap from the top left.
        int flags = int(Qt::AlignLeft | Qt::AlignVCenter);
        if (button)
            flags = int(Qt::AlignCenter);
        else if (e.is(u"TEXTAREA"))
            flags = int(Qt::AlignLeft | Qt::AlignTop) | int(Qt::TextWordWrap);
        p.drawText(textRect, flags, label);
    }

    // The field being edited: its text laid out in lines (one for an input), the
    // selection highlighted, the caret drawn; an input scrolls to keep the caret in view.
    void paintEditedField(const QString &text, const QRectF &box, const QFont &font, const ComputedStyle &s, bool multiLine)
    {
        // `FieldTextLayout` is given the caret so that it can choose the horizontal scroll of a
        // single-line input.
        FieldTextLayout field(text, box, font, multiLine, selection.fieldCaret);
        QTextLayout &layout = field.layout();
        const QPointF origin = field.origin();
        // Caret and anchor are turned into positions of the shown text before they are used as
        // layout indices.
        const int caret = field.shownPosition(selection.fieldCaret);
        const int anchor = field.shownPosition(selection.fieldAnchor);
        p.save();
        // The clip is one pixel wider than the box on each side, so a caret at the first or last
        // position still shows.
        p.setClipRect(box.adjusted(-1, -1, 1, 1));
        QList<QTextLayout::FormatRange> ranges;
        // Caret and anchor may be in either order; min and abs turn, say, caret 2 and anchor 7
        // into start 2, length 5.
        if (caret != anchor) {
            QTextLayout::FormatRange range;
            range.start = std::min(caret, anchor);
            range.length = std::abs(caret - anchor);
            range.format.setBackground(QColor(51, 153, 255));
            range.format.setForeground(Qt::white);
            ranges.append(range);
        }
        p.setPen(s.color);
        layout.draw(&p, origin, ranges);
        // The caret is drawn only when `fieldCaretShown` is set, so blinking needs only that flag
        // to change.
        if (selection.fieldCaretShown)
            layout.drawCursor(&p, origin, caret, 1);
        p.restore();
    }

    QPainter &p;
    LayoutEngine &engine;
    const PaintSelection &selection;
    // Used by `paintRun` to skip lines outside the painted part.
    const QRectF area; // the painted part of the document
    bool hasSelection = false;
};

} // namespace

// Paints the document part that `clientRect` covers, scrolled by the engine's scroll position.
void paint(QPainter &painter, LayoutEngine &engine, const QRect &clientRect, const PaintSelection &selection)
{
    QPoint scroll = engine.scrollPos();
    const ComputedStyle &body = engine.bodyStyle();
    // The fill happens before the painter is translated, so it covers the client rectangle as
    // given, in view coordinates.
    painter.fillRect(clientRect, body.background.isValid() ? body.background : QColor(Qt::white));
    painter.save();
    // After this translation everything is drawn in document coordinates; `save`/`restore` give
    // the caller its transform back.
    painter.translate(-scroll);
    // With client rect (0,0,800,600) and scroll (0,1200), `area` is y 1200 to 1800 in the
    // document.
    QRectF area = QRectF(clientRect).translated(scroll);
    Painter p(painter, engine, selection, area);
    // Asks for the entries from the area's top to one pixel past its bottom and paints each tree
    // from its entry's y.
    engine.forEachEntry(area.top(), area.bottom() + 1, [&](LayoutEntry &entry) { p.paintTree(*entry.box, entry.y); });
    painter.restore();
}

} // namespace LayoutPainter
