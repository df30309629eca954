#include "platform/webview/InlineLayout.h"

#include "platform/web/DomNode.h"
#include "platform/web/SpareRoom.h"
#include "platform/webview/LayoutImages.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <list>

// The short runs that hold a QTextLayout, the most recently used last. Longer
// runs keep theirs: their formats weigh little beside their text, and making
// their lines again would cost as much as the first layout.
class ShapedRuns
{
public:
    static constexpr int ShortRun = 4096; // characters
    static constexpr size_t Kept = 1024;

    static ShapedRuns &instance()
    {
        static ShapedRuns runs;
        return runs;
    }

    void used(InlineRun &run)
    {
        if (run.text.size() > ShortRun)
            return;
        if (run.listed)
            order.erase(place.take(&run));
        order.push_back(&run);
        place.insert(&run, std::prev(order.end()));
        run.listed = true;
        while (order.size() > Kept) {
            InlineRun *oldest = order.front();
            order.pop_front();
            place.remove(oldest);
            oldest->listed = false;
            oldest->shaped.reset();
        }
    }

    void forget(InlineRun &run)
    {
        if (run.listed)
            order.erase(place.take(&run));
        run.listed = false;
    }

private:
    std::list<InlineRun *> order;
    QHash<const InlineRun *, std::list<InlineRun *>::iterator> place;
};

namespace {

std::unique_ptr<QTextLayout> newLayout(const InlineRun &run)
{
    auto layout = std::make_unique<QTextLayout>();
    if (run.partLength > 0) {
        layout->setText(run.text.first(run.partLength));
        QList<QTextLayout::FormatRange> formats;
        for (const QTextLayout::FormatRange &f : run.formats) {
            if (f.start < run.partLength)
                formats.append({f.start, std::min(f.length, run.partLength - f.start), f.format});
        }
        layout->setFormats(formats);
    } else {
        layout->setText(run.text);
        layout->setFormats(run.formats);
    }
    layout->setFont(run.font);
    layout->setTextOption(run.option);
    // No glyphs are kept once the lines are placed (painting shapes the lines it draws, and lets
    // them go): kept for a whole book they cost some 30 bytes a character, 1.5 GB for 34 MB of text.
    layout->setCacheEnabled(false);
    return layout;
}

} // namespace

InlineRun::InlineRun() = default;

InlineRun::~InlineRun()
{
    ShapedRuns::instance().forget(*this);
}

QTextLayout &InlineRun::layout()
{
    if (!shaped) {
        shaped = newLayout(*this);
        shaped->beginLayout();
        for (const LineBox &l : lines) {
            QTextLine line = shaped->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(l.qtWidth);
            line.setPosition(l.qtPosition);
        }
        shaped->endLayout();
    }
    ShapedRuns::instance().used(*this);
    return *shaped;
}

void InlineRun::laidOut(std::unique_ptr<QTextLayout> made)
{
    shaped = std::move(made);
    ShapedRuns::instance().used(*this);
}

namespace {

// The format ranges of [from, to) of a run's string, counted from `from`.
QList<QTextLayout::FormatRange> formatsWithin(const QList<QTextLayout::FormatRange> &formats, int from, int to)
{
    QList<QTextLayout::FormatRange> within;
    for (const QTextLayout::FormatRange &f : formats) {
        const int start = std::max(f.start, from);
        const int end = std::min(f.start + f.length, to);
        if (start < end)
            within.append({start - from, end - start, f.format});
    }
    return within;
}

} // namespace

// A long paragraph's whole QTextLayout readies all of its text for every line it draws (0.2 s a
// megabyte, more when justified). Its painted lines are drawn from a layout of their own text and
// that of the two lines after them (the last line of a layout is not justified, and the first
// line after the painted ones may touch the clip), placed as they were; should a line break
// elsewhere there, the whole layout draws instead.
void InlineRun::draw(QPainter &painter, QPointF origin, const QList<QTextLayout::FormatRange> &selections, QRectF clip)
{
    constexpr int LongRun = 65536; // characters
    const auto below = [&](const LineBox &l) { return l.top + l.height < clip.top() - origin.y(); };
    const auto first = std::partition_point(lines.begin(), lines.end(), below);
    const auto end = std::partition_point(first, lines.end(), [&](const LineBox &l) {
        return l.top < clip.bottom() - origin.y();
    });
    if (text.size() <= LongRun || partLength > 0 || !objects.empty() || first == end) {
        layout().draw(&painter, origin, selections, clip);
        return;
    }
    const int from = first->textStart;
    const auto last = std::min(end + 2, lines.end()) - 1;
    const int to = last->textStart + last->textLength;
    QTextLayout window(text.sliced(from, to - from), font);
    window.setFormats(formatsWithin(formats, from, to));
    QTextOption windowOption = option; // the paragraph's direction, not that of the window's first letters
    if (windowOption.textDirection() == Qt::LayoutDirectionAuto)
        windowOption.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    window.setTextOption(windowOption);
    window.setCacheEnabled(false);
    window.beginLayout();
    bool same = true;
    for (auto l = first; l <= last && same; ++l) {
        QTextLine line = window.createLine();
        line.setLineWidth(l->qtWidth);
        line.setPosition(l->qtPosition);
        same = line.textStart() + from == l->textStart && line.textLength() == l->textLength;
    }
    window.endLayout();
    if (!same) {
        layout().draw(&painter, origin, selections, clip);
        return;
    }
    window.draw(&painter, origin, formatsWithin(selections, from, to), clip);
}

int TextSegment::stringIndexOf(int dataOffset) const
{
    if (!map)
        return start + std::clamp(dataOffset - dataStart, 0, length);
    auto it = std::lower_bound(map->begin(), map->end(), dataOffset);
    return start + std::min(int(it - map->begin()), length);
}

int InlineRun::lineIndexAt(int position) const
{
    auto it = std::upper_bound(lines.begin(), lines.end(), position,
                               [](int p, const LineBox &l) { return p < l.textStart; });
    return it == lines.begin() ? 0 : int(it - lines.begin()) - 1;
}

int InlineRun::segmentAt(int position) const
{
    auto it = std::upper_bound(segments.begin(), segments.end(), position,
                               [](int p, const TextSegment &s) { return p < s.start; });
    if (it == segments.begin())
        return -1;
    --it;
    return position < it->start + it->length ? int(it - segments.begin()) : -1;
}

const InlineObject *InlineRun::objectAt(int position) const
{
    auto it = std::lower_bound(objects.begin(), objects.end(), position,
                               [](const InlineObject &o, int p) { return o.position < p; });
    return it != objects.end() && it->position == position ? &*it : nullptr;
}

namespace InlineLayout {

namespace {

// The first part of a long paragraph laid out for a screen, in characters (a screen of small
// print holds some 15,000); a paragraph of less than four times this is laid out whole. Lines
// that a megabyte does not fill (words too long for a line) are laid out from the whole text.
constexpr int FirstPart = 16384;
constexpr int LastPart = 1 << 20;

bool isCollapsible(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

int pxAttribute(const Node &e, QStringView name, int fallback)
{
    QString v = e.attributeValue(name).trimmed();
    if (v.endsWith(u"px", Qt::CaseInsensitive))
        v.chop(2);
    bool ok = false;
    int n = v.toInt(&ok);
    return ok && n >= 0 ? n : fallback;
}

QSizeF replacedSize(const Node &e, const ComputedStyle &s, LayoutImages &images, double zoom)
{
    int w = s.width >= 0 ? s.width : pxAttribute(e, u"width", -1);
    int h = s.height >= 0 ? s.height : pxAttribute(e, u"height", -1);
    if (e.is(u"IMG")) {
        QSize natural = images.imageFor(e).size();
        if (natural.isEmpty())
            natural = QSize(28, 30);
        if (w < 0 && h < 0)
            return natural;
        if (w < 0)
            w = natural.height() > 0 ? h * natural.width() / natural.height() : natural.width();
        if (h < 0)
            h = natural.width() > 0 ? w * natural.height() / natural.width() : natural.height();
        return QSizeF(w, h);
    }
    double lineH = QFontMetricsF(fontFor(s, zoom)).height();
    QString type = e.attributeValue(u"type").toLower();
    if (e.is(u"INPUT") && (type == u"checkbox" || type == u"radio"))
        return QSizeF(w >= 0 ? w : 13, h >= 0 ? h : 13);
    if (e.is(u"BUTTON") || (e.is(u"INPUT") && (type == u"button" || type == u"submit" || type == u"reset"))) {
        QString label = e.is(u"BUTTON") ? QString() : e.attributeValue(u"value");
        if (e.is(u"BUTTON")) {
            for (const auto &c : e.children)
                label += c->data();
        }
        double textW = QFontMetricsF(fontFor(s, zoom)).horizontalAdvance(label.simplified());
        return QSizeF(w >= 0 ? w : textW + 16, h >= 0 ? h : lineH + 8);
    }
    if (e.is(u"TEXTAREA")) {
        int cols = pxAttribute(e, u"cols", 20);
        int rows = pxAttribute(e, u"rows", 2);
        return QSizeF(w >= 0 ? w : cols * 8 + 6, h >= 0 ? h : rows * lineH + 6);
    }
    if (e.is(u"INPUT")) {
        int size = pxAttribute(e, u"size", 20);
        return QSizeF(w >= 0 ? w : size * 7 + 8, h >= 0 ? h : lineH + 6);
    }
    return QSizeF(w >= 0 ? w : 100, h >= 0 ? h : lineH + 6);
}

QTextCharFormat makeCharFormat(const ComputedStyle &s, double zoom)
{
    QTextCharFormat f;
    f.setFont(fontFor(s, zoom));
    f.setForeground(s.hidden ? QColor(Qt::transparent) : s.color);
    if (s.textBackground.isValid())
        f.setBackground(s.textBackground);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    if (s.verticalAlign == VerticalAlign::Super)
        f.setBaselineOffset(40);
    else if (s.verticalAlign == VerticalAlign::Sub)
        f.setBaselineOffset(-25);
    return f;
}

// The look of a text piece, shared by every run with the same values: a book's paragraphs each have
// their own computed style but only a few looks, and making a format with its font is not cheap.
struct FormatKey
{
    QString family;
    int pixelSize;
    QRgb color;
    int flags;
    QRgb background = 0;
    bool operator==(const FormatKey &) const = default;
};

size_t qHash(const FormatKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.family, k.pixelSize, k.color, k.flags, k.background);
}

// The value made for a look, made once; a page with more looks than a book has starts afresh.
template<typename Value, typename Make> Value byLook(QHash<FormatKey, Value> &made, const FormatKey &key, Make make)
{
    if (const auto it = made.constFind(key); it != made.constEnd())
        return *it;
    if (made.size() > 1024)
        made.clear();
    return *made.insert(key, make());
}

QTextCharFormat charFormat(const ComputedStyle &s, double zoom)
{
    static QHash<FormatKey, QTextCharFormat> formats;
    const FormatKey key{s.fontFamily, int(std::lround(s.fontSizePx * zoom)), s.hidden ? 0u : s.color.rgba(),
                        int(s.bold) | int(s.italic) << 1 | int(s.underline) << 2 | int(s.strike) << 3
                            | int(s.hidden) << 4 | int(s.verticalAlign) << 5,
                        s.textBackground.isValid() ? s.textBackground.rgba() : 0u};
    return byLook(formats, key, [&] { return makeCharFormat(s, zoom); });
}

class Builder
{
public:
    Builder(InlineRun &run, CssCascade &cascade, LayoutImages &images, double zoom)
        : run(run)
        , cascade(cascade)
        , images(images)
        , zoom(zoom)
    {
    }

    // Depth first with an explicit stack: inline elements may nest as deep as a page likes.
    void visit(Node *root, const ComputedStyle &rootParentStyle)
    {
        struct Open
        {
            Node *element;
            const ComputedStyle *style;
            size_t next;
            int start;
        };
        std::vector<Open> open;
        auto enter = [&](Node *n, const ComputedStyle &parentStyle) {
            if (n->isText()) {
                addText(n, parentStyle);
                return;
            }
            if (!n->isElement())
                return;
            const ComputedStyle &s = cascade.styleOf(*n);
            if (s.display == BoxDisplay::None)
                return;
            int start = int(run.text.size());
            if (n->is(u"BR")) {
                run.text.append(QChar::LineSeparator);
                formats.push_back({start, 1, formatOf(s)});
                lastSpace = true;
            } else if (HtmlTags::isReplaced(n->tag())) {
                addObject(n, s);
            } else {
                open.push_back({n, &s, 0, start});
                return;
            }
            run.spans.push_back({n, start, int(run.text.size())});
        };
        enter(root, rootParentStyle);
        while (!open.empty()) {
            Open &top = open.back();
            if (top.next < top.element->children.size()) {
                Node *child = top.element->children[top.next++].get();
                enter(child, *top.style);
                continue;
            }
            run.spans.push_back({top.element, top.start, int(run.text.size())});
            open.pop_back();
        }
    }

    void finish()
    {
        // A blank that ends the block stays in the string: it takes no room in
        // the line (trailing blanks hang), but the caret can stand after it,
        // where the next typed character goes.
        int size = int(run.text.size());
        for (auto &span : run.spans) {
            span.start = std::min(span.start, size);
            span.end = std::min(span.end, size);
        }
        // Spans were pushed in post-order; document order is by start, parents first.
        std::stable_sort(run.spans.begin(), run.spans.end(),
                         [](const InlineElementSpan &a, const InlineElementSpan &b) {
                             return a.start < b.start || (a.start == b.start && a.end > b.end);
                         });
        QList<QTextLayout::FormatRange> ranges;
        for (auto &f : formats) {
            f.length = std::min(f.start + f.length, size) - f.start;
            if (f.length > 0)
                ranges.append(f);
        }
        // The string is the layout's too (shared): without the slack of its appends, and never
        // written again, for a write would copy a whole paragraph. A run that is one text shown
        // as it stands (most paragraphs of a book) shares that node's string instead: its own
        // copy, kept while the page is shown, cost a long book as much again as its text.
        const TextSegment *only = run.segments.size() == 1 ? &run.segments.front() : nullptr;
        if (only && only->start == 0 && QStringView(run.text) == QStringView(only->node->data()))
            run.text = only->node->data();
        else
            run.text.squeeze();
        run.formats = std::move(ranges);
        dropSpareRoom(run.segments);
        dropSpareRoom(run.spans);
    }

private:
    const QTextCharFormat &formatOf(const ComputedStyle &s)
    {
        auto it = formatCache.find(&s);
        if (it == formatCache.end())
            it = formatCache.insert(&s, charFormat(s, zoom));
        return *it;
    }

    // Unchanged stretches of the data go to the string at once, and the offset map is made only
    // from the first dropped character on: a paragraph of megabytes is mostly such a stretch.
    void addText(Node *n, const ComputedStyle &s)
    {
        const QString &data = n->data();
        const int size = int(data.size());
        TextSegment seg;
        seg.node = n;
        seg.start = int(run.text.size());
        QString &out = run.text;
        std::vector<int> map; // the data offset of each character, once one was dropped
        bool identity = true;
        int pending = 0; // data [pending, i) goes to the string as it stands
        const auto flush = [&](int end) {
            out.append(QStringView(data).sliced(pending, end - pending));
            for (int k = pending; !identity && k < end; ++k)
                map.push_back(k);
        };
        for (int i = 0; i < size; ++i) {
            const QChar c = data[i];
            QChar to = c;
            bool drop = false;
            if (s.preserveWhitespace) {
                if (c == u'\r' || c == u'\n') {
                    if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
                        drop = true; // CR LF is one break, at the LF
                    else
                        to = QChar::LineSeparator;
                }
                lastSpace = false;
            } else if (isCollapsible(c)) {
                drop = lastSpace;
                to = u' ';
                lastSpace = true;
            } else {
                lastSpace = false;
            }
            if (c == QChar(0x7F))
                to = QChar(0xB7); // the "show non-breaking spaces" mark, as wide as a blank
            if (!drop && to == c)
                continue;
            flush(i);
            pending = i + 1;
            if (drop) {
                if (identity) {
                    identity = false;
                    map.reserve(size_t(size) + 1);
                    for (int k = 0; k < i; ++k)
                        map.push_back(k);
                }
                continue;
            }
            if (c == QChar(0x7F)) {
                QTextCharFormat mark = charFormat(s, zoom);
                QFontMetricsF metrics(mark.font());
                mark.setFontLetterSpacingType(QFont::AbsoluteSpacing);
                mark.setFontLetterSpacing(metrics.horizontalAdvance(u' ') - metrics.horizontalAdvance(to));
                marks.push_back({int(out.size()), 1, mark});
            }
            if (!identity)
                map.push_back(i);
            out.append(to);
        }
        flush(size);
        seg.length = int(out.size()) - seg.start;
        if (!identity) {
            map.push_back(size);
            seg.map = std::make_unique<const std::vector<int>>(std::move(map));
        }
        formats.push_back({seg.start, seg.length, formatOf(s)});
        formats.append(marks);
        marks.clear();
        run.segments.push_back(std::move(seg));
    }

    void addObject(Node *n, const ComputedStyle &s)
    {
        InlineObject o;
        o.node = n;
        o.position = int(run.text.size());
        o.size = replacedSize(*n, s, images, zoom);
        if (n->is(u"IMG")) {
            o.border = pxAttribute(*n, u"border", 0);
            o.hspace = pxAttribute(*n, u"hspace", 0);
            o.vspace = pxAttribute(*n, u"vspace", 0);
            QString align = n->attributeValue(u"align").trimmed().toLower();
            o.middle = align == u"middle" || align == u"absmiddle";
            o.floatSide = align == u"left" ? 1 : align == u"right" ? 2 : 0;
        } else {
            o.hspace = 1;
        }
        QTextCharFormat f = charFormat(s, zoom);
        double advance = QFontMetricsF(f.font()).horizontalAdvance(ObjectChar);
        // A floated picture takes no room in its line; the lines beside it get narrower.
        double width = o.floatSide ? 0 : o.size.width() + 2 * o.border + 2 * o.hspace;
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(width - advance);
        f.setForeground(QColor(Qt::transparent));
        f.setFontUnderline(false);
        f.setFontStrikeOut(false);
        run.text.append(ObjectChar);
        formats.push_back({o.position, 1, f});
        run.objects.push_back(o);
        lastSpace = false;
    }

    InlineRun &run;
    CssCascade &cascade;
    LayoutImages &images;
    double zoom;
    bool lastSpace = true;
    QList<QTextLayout::FormatRange> formats;
    QList<QTextLayout::FormatRange> marks;
    QHash<const ComputedStyle *, QTextCharFormat> formatCache; // a run has few styles, met many times
};

bool nodeHasContent(const Node *root, CssCascade &cascade)
{
    std::vector<const Node *> pending {root};
    while (!pending.empty()) {
        const Node *n = pending.back();
        pending.pop_back();
        if (n->isText()) {
            const ComputedStyle *s = n->parent && n->parent->isElement() ? &cascade.styleOf(*n->parent) : nullptr;
            if (s && s->preserveWhitespace ? !n->data().isEmpty()
                                           : std::any_of(n->data().begin(), n->data().end(),
                                                         [](QChar c) { return !isCollapsible(c); }))
                return true;
            continue;
        }
        if (!n->isElement() || cascade.styleOf(*n).display == BoxDisplay::None)
            continue;
        if (n->is(u"BR") || HtmlTags::isReplaced(n->tag()))
            return true;
        for (const auto &c : n->children)
            pending.push_back(c.get());
    }
    return false;
}

} // namespace

// Copies of one font share its loaded font engine; a font made afresh for each
// paragraph would look its engine up in the font database again every time.
QFont fontFor(const ComputedStyle &style, double zoom)
{
    static QHash<FormatKey, QFont> fonts;
    const FormatKey key{style.fontFamily, std::max(1, int(std::lround(style.fontSizePx * zoom))), 0,
                        int(style.bold) | int(style.italic) << 1};
    return byLook(fonts, key, [&] {
        QFont f;
        f.setFamilies({style.fontFamily});
        f.setPixelSize(key.pixelSize);
        f.setBold(style.bold);
        f.setItalic(style.italic);
        f.setStyleStrategy(QFont::PreferNoShaping);
        return f;
    });
}

bool hasContent(const std::vector<Node *> &nodes, CssCascade &cascade)
{
    return std::any_of(nodes.begin(), nodes.end(), [&](const Node *n) { return nodeHasContent(n, cascade); });
}

std::unique_ptr<InlineRun> build(const std::vector<Node *> &nodes, const ComputedStyle &blockStyle, CssCascade &cascade,
                                 LayoutImages &images, double zoom)
{
    auto run = std::make_unique<InlineRun>();
    Builder builder(*run, cascade, images, zoom);
    for (Node *n : nodes) {
        const ComputedStyle &parentStyle
            = n->parent && n->parent->isElement() ? cascade.styleOf(*n->parent) : blockStyle;
        builder.visit(n, parentStyle);
    }
    builder.finish();
    run->font = fontFor(blockStyle, zoom);
    return run;
}

namespace {

// Places the lines of `layout` (the run's text, or its first part) from y = 0; returns their height.
double placeLines(InlineRun &run, QTextLayout &layout, double width, const ComputedStyle &blockStyle, double zoom)
{
    run.lines.clear();
    double fontPx = blockStyle.fontSizePx * zoom;
    const QString &text = layout.text();
    int textSize = int(text.size());
    bool endsWithBreak = textSize > 0 && text.at(textSize - 1) == QChar::LineSeparator;
    double y = 0;
    size_t nextObject = 0;
    size_t nextFloat = 0;
    struct Float
    {
        int side;
        double bottom;
        double width;
    };
    std::vector<Float> floats;
    auto placeFloat = [&](InlineObject &o) {
        double w = o.size.width() + 2 * o.border;
        double h = o.size.height() + 2 * o.border;
        double inset = 0;
        for (const Float &f : floats)
            inset += f.side == o.floatSide && f.bottom > y ? f.width : 0;
        double x = o.floatSide == 1 ? inset + o.hspace : width - inset - o.hspace - w;
        o.floatRect = QRectF(x, y + o.vspace, w, h);
        floats.push_back({o.floatSide, y + h + 2 * o.vspace, w + 2 * o.hspace});
    };
    layout.beginLayout();
    for (int index = 0;; ++index) {
        // Floats that start the line are placed before it, so the line already goes around them.
        int lineStart = run.lines.empty() ? 0 : run.lines.back().textStart + run.lines.back().textLength;
        for (; nextFloat < run.objects.size(); ++nextFloat) {
            InlineObject &o = run.objects[nextFloat];
            if (!o.floatSide)
                continue;
            if (o.position > lineStart)
                break;
            placeFloat(o);
        }
        double left = 0;
        double right = 0;
        for (const Float &f : floats) {
            if (f.bottom > y)
                (f.side == 1 ? left : right) += f.width;
        }
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        const double lineWidth = std::max(1.0, width - left - right);
        line.setLineWidth(lineWidth);
        int start = line.textStart();
        int end = start + line.textLength();
        if (start >= textSize && endsWithBreak && index > 0) {
            line.setPosition(QPointF(left, y));
            break; // the empty line after a final BR does not show
        }
        // Whole pixels, as the old engine had them: boxes then meet without gaps or overlaps.
        double ascent = std::ceil(line.ascent() - 0.01);
        double descent = std::ceil(line.descent() - 0.01);
        if (blockStyle.lineHeightPercent > 0) {
            double extra = std::round(fontPx * blockStyle.lineHeightPercent / 100.0) - (ascent + descent);
            ascent += std::floor(extra / 2);
            descent += extra - std::floor(extra / 2);
        }
        for (; nextObject < run.objects.size() && run.objects[nextObject].position < end; ++nextObject) {
            const InlineObject &o = run.objects[nextObject];
            if (o.floatSide)
                continue;
            double h = o.size.height() + 2 * o.border + 2 * o.vspace;
            if (o.middle) {
                ascent = std::max(ascent, std::ceil(h / 2 + line.ascent() / 3));
                descent = std::max(descent, std::ceil(h / 2 - line.ascent() / 3));
            } else {
                ascent = std::max(ascent, h);
            }
        }
        double height = std::max(1.0, ascent + descent);
        const QPointF position(left, y + ascent - line.ascent());
        line.setPosition(position);
        run.lines.push_back({y, height, y + ascent, start, end - start, index, position, lineWidth});
        y += height;
        // Floats met inside the line start below it.
        for (; nextFloat < run.objects.size() && run.objects[nextFloat].position < end; ++nextFloat) {
            if (run.objects[nextFloat].floatSide)
                placeFloat(run.objects[nextFloat]);
        }
    }
    for (; nextFloat < run.objects.size(); ++nextFloat) {
        if (run.objects[nextFloat].floatSide)
            placeFloat(run.objects[nextFloat]);
    }
    // The block holds its floats (nothing flows around them into the next block).
    for (const Float &f : floats)
        y = std::max(y, f.bottom);
    layout.endLayout();
    return y;
}

} // namespace

double layoutLines(InlineRun &run, double width, const ComputedStyle &blockStyle, double zoom, double enough)
{
    QTextOption option;
    option.setWrapMode(blockStyle.preserveWhitespace ? QTextOption::NoWrap : QTextOption::WordWrap);
    switch (blockStyle.textAlign) {
    case TextAlign::Center:
        option.setAlignment(Qt::AlignHCenter);
        break;
    case TextAlign::Right:
        option.setAlignment(Qt::AlignRight);
        break;
    case TextAlign::Justify:
        option.setAlignment(Qt::AlignJustify);
        break;
    case TextAlign::Left:
        option.setAlignment(Qt::AlignLeft);
        break;
    }
    option.setUseDesignMetrics(true);
    run.option = option;
    // QTextLayout readies the whole text before its first line (some 30 bytes a character, cleared,
    // and the line-break analysis): 0.2-0.6 s a megabyte. For a screen, a long paragraph of text is
    // laid out from a first part, doubled until its lines reach `enough`. The last two lines of a
    // part are left out: the last ends where the part was cut, and the one before may have taken
    // a cut word's first letters; every line before breaks as in the whole text.
    if (enough < std::numeric_limits<double>::infinity() && run.objects.empty()) {
        for (int part = FirstPart; part <= LastPart && part < run.text.size() / 2; part *= 2) {
            run.partLength = part;
            double height = placeLines(run, *newLayout(run), width, blockStyle, zoom);
            if (run.lines.size() > 2) {
                run.lines.resize(run.lines.size() - 2);
                height = run.lines.back().top + run.lines.back().height;
                if (height >= enough)
                    return height; // the part's layout is made again from the lines kept, when used
            }
        }
    }
    run.partLength = 0;
    std::unique_ptr<QTextLayout> layout = newLayout(run);
    double y = placeLines(run, *layout, width, blockStyle, zoom);
    run.laidOut(std::move(layout));
    if (run.lines.empty()) {        QFontMetricsF metrics(fontFor(blockStyle, zoom));
        double h = std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
        run.lines.push_back({0, h, std::ceil(metrics.ascent()), 0, 0, 0, QPointF(), 0});
        y = h;
    }
    return y;
}

} // namespace InlineLayout
