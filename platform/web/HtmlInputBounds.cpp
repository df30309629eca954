#include "platform/web/HtmlInputBounds.h"

#include "platform/htmlsource/HtmlSourceReader.h"

#include <QHash>
#include <algorithm>
#include <bitset>
#include <gumbo.h>
#include <optional>
#include <vector>

namespace HtmlInputBounds {

namespace {

using HtmlSource::PieceKind;

// Tags are told apart by gumbo's numbers for their names, read once for each
// tag, so that testing a tag against the parser's lists of names compares no
// strings. Two names gumbo does not know have numbers of their own here.
enum : int { TagDialog = GUMBO_TAG_LAST + 1, TagLwBaseFont, TagCount };

int tagNumber(QStringView name)
{
    char ascii[24];
    if (name.size() >= qsizetype(sizeof ascii))
        return GUMBO_TAG_UNKNOWN;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].unicode() >= 0x80)
            return GUMBO_TAG_UNKNOWN;
        ascii[i] = char(name[i].unicode());
    }
    const GumboTag tag = gumbo_tagn_enum(ascii, unsigned(name.size()));
    if (tag != GUMBO_TAG_UNKNOWN)
        return tag;
    if (name == u"dialog")
        return TagDialog;
    return name == u"lwbasefont" ? int(TagLwBaseFont) : int(GUMBO_TAG_UNKNOWN);
}

// A tag of the page, with the number of its name.
struct Tag : HtmlSource::Piece
{
    int number = GUMBO_TAG_UNKNOWN;
};

// The pass follows the tree builder's stack of open elements closely enough
// to know the depth: it reads tags as the tokenizer reads them (skipping
// comments and the content of script, style and the like where the parser
// makes them HTML elements), applies the end tags that a start tag implies (a
// block closes an open P, an LI the open LI, a cell the open cell, ...), and
// pops to the element an end tag names within the scope where the parser
// would find it. Formatting elements also count while they wait to be
// reopened; as in the parser, a fourth identical one replaces the earliest.
// Inside svg and math every start tag opens an element of theirs (a style or
// a title holds markup, an input holds what follows it) until one of the
// HTML tags that leave them; a select ignores most tags. Where the estimate
// is off, it is mostly off by a few levels; the tree's own bound
// (MaxTreeDepth) holds where the parser's rarer turns take it further.

enum class Space : unsigned char { Html, Svg, MathMl };

struct OpenElement
{
    int tag = GUMBO_TAG_UNKNOWN;
    QString name; // its name where it has no number of its own
    Space space = Space::Html;
    int formattingId = 0; // its entry in the list of formatting elements, or 0
    // Its content takes start tags and text by the HTML rules: svg's
    // foreignObject, desc and title, math's annotation-xml that holds HTML.
    bool takesHtml = false;
    // Math's token elements (mi, mo, mn, ms, mtext): start tags other than
    // mglyph and malignmark, and text, go by the HTML rules.
    bool takesHtmlTags = false;
    // Its depth in the tree, which an element that leaves the stack in its
    // middle does not change.
    int depth = 0;

    bool isHtml(int number) const { return space == Space::Html && tag == number; }
    // Whether it is an element of the name `t` has, in any space.
    bool is(const Tag &t) const { return tag == t.number && (tag != GUMBO_TAG_UNKNOWN || name == t.name); }
};

OpenElement openElement(const Tag &tag, Space space, int formattingId = 0)
{
    return {tag.number, tag.number == GUMBO_TAG_UNKNOWN ? tag.name : QString(), space, formattingId};
}

// A set of the names of elements, each of which has a number.
class TagSet
{
public:
    TagSet(std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            const int number = tagNumber(QString::fromLatin1(name));
            Q_ASSERT(number != GUMBO_TAG_UNKNOWN);
            bits.set(size_t(number));
        }
    }
    TagSet &unite(const TagSet &other)
    {
        bits |= other.bits;
        return *this;
    }
    bool contains(int number) const { return number != GUMBO_TAG_UNKNOWN && bits.test(size_t(number)); }

private:
    std::bitset<TagCount> bits;
};

const TagSet &voidElements()
{
    static const TagSet s({"area", "base", "br", "col", "embed", "hr", "img", "input", "keygen", "link", "meta",
                           "param", "source", "track", "wbr", "frame", "image", "isindex", "bgsound"});
    return s;
}

const TagSet &closesParagraph()
{
    static const TagSet s({"address", "article", "aside",    "blockquote", "center", "details", "dialog",  "dir",
                           "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "form",    "h1",
                           "h2",      "h3",      "h4",       "h5",         "h6",     "header",  "hgroup",  "main",
                           "menu",    "nav",     "ol",       "p",          "pre",    "listing", "section", "summary",
                           "ul",      "li",      "dd",       "dt"});
    return s;
}

// HTML elements where the search for an open element to close stops.
const TagSet &htmlScopeBoundaries()
{
    static const TagSet s({"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"});
    return s;
}

// HTML elements that end the search of an end tag for an ordinary or list element.
const TagSet &htmlSpecialElements()
{
    static const TagSet s = [] {
        TagSet set = closesParagraph();
        set.unite(htmlScopeBoundaries());
        set.unite(TagSet(
            {"button", "tbody", "thead", "tfoot", "tr", "select", "colgroup", "frameset", "noscript", "lwbasefont"}));
        return set;
    }();
    return s;
}

const TagSet &mathTokenElements()
{
    static const TagSet s({"mi", "mo", "mn", "ms", "mtext"});
    return s;
}

bool isScopeBoundary(const OpenElement &o)
{
    switch (o.space) {
    case Space::Html:
        return htmlScopeBoundaries().contains(o.tag);
    case Space::MathMl:
        return mathTokenElements().contains(o.tag) || o.tag == GUMBO_TAG_ANNOTATION_XML;
    case Space::Svg:
        return o.tag == GUMBO_TAG_FOREIGNOBJECT || o.tag == GUMBO_TAG_DESC || o.tag == GUMBO_TAG_TITLE;
    }
    return false;
}

bool isSpecial(const OpenElement &o)
{
    if (o.space == Space::Html)
        return htmlSpecialElements().contains(o.tag);
    return isScopeBoundary(o) && !(o.space == Space::Svg && o.tag == GUMBO_TAG_TITLE);
}

const TagSet &formattingElements()
{
    static const TagSet s(
        {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
    return s;
}

// Opening one of these starts a fresh list of formatting elements; closing a
// cell, a caption or a template drops that list, and so does the end tag of
// one of the others (an applet the parser closes otherwise leaves it).
const TagSet &formattingMarkers()
{
    static const TagSet s({"applet", "object", "marquee", "td", "th", "caption", "template"});
    return s;
}

// HTML start tags that end svg or math content: the parser closes their
// elements and reads the tag as HTML.
const TagSet &leavesForeignContent()
{
    static const TagSet s({"b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
                           "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
                           "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
                           "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
                           "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"});
    return s;
}

// Table parts that end a select inside a table.
const TagSet &tableParts()
{
    static const TagSet s({"caption", "table", "tbody", "tfoot", "thead", "tr", "td", "th"});
    return s;
}

// Start tags before which the parser does not reopen the formatting elements closed before them.
const TagSet &keepsFormattingClosed()
{
    static const TagSet s = [] {
        TagSet set = closesParagraph();
        set.unite(TagSet({"h1", "h2", "h3", "h4", "h5", "h6", "hr", "table", "param", "source", "track", "rb", "rtc",
                          "rp", "rt", "frameset"}));
        return set;
    }();
    return s;
}

bool isHeading(int tag)
{
    return tag >= GUMBO_TAG_H1 && tag <= GUMBO_TAG_H6;
}

// Where the search of an end tag (or of a start tag that closes one) for an open element stops.
enum class Scope { Element, Button, ListItem, Table, Row, Root, Special };

bool endsScope(const OpenElement &o, Scope scope)
{
    switch (scope) {
    case Scope::Element:
        return isScopeBoundary(o);
    case Scope::Button:
        return isScopeBoundary(o) || o.isHtml(GUMBO_TAG_BUTTON);
    case Scope::ListItem:
        return isScopeBoundary(o) || o.isHtml(GUMBO_TAG_OL) || o.isHtml(GUMBO_TAG_UL);
    case Scope::Table:
        return o.isHtml(GUMBO_TAG_TABLE) || o.isHtml(GUMBO_TAG_HTML) || o.isHtml(GUMBO_TAG_TEMPLATE);
    case Scope::Row:
        return o.isHtml(GUMBO_TAG_TR) || endsScope(o, Scope::Table);
    case Scope::Root:
        return o.isHtml(GUMBO_TAG_HTML) || o.isHtml(GUMBO_TAG_TEMPLATE);
    case Scope::Special:
        return isSpecial(o);
    }
    return true;
}

class Bounder
{
public:
    explicit Bounder(const QString &text)
        : html(text)
    {
    }

    QString run()
    {
        HtmlSource::Reader reader(html, HtmlSource::RawTextStarts::WhenOpened);
        for (Tag piece; reader.next(piece);) {
            switch (piece.kind) {
            case PieceKind::Text:
                if (textIsHtml())
                    reconstructFormatting(); // text reopens the formatting elements closed before it
                boundReferences(piece.start, piece.stop);
                break;
            case PieceKind::EscapableRawText:
                boundReferences(piece.start, piece.stop);
                break;
            case PieceKind::StartTag:
                piece.number = tagNumber(piece.name);
                startTag(piece, reader);
                break;
            case PieceKind::EndTag:
                piece.number = tagNumber(piece.name);
                endTag(piece);
                break;
            default: // comments, declarations and raw text: the parser reads no references there
                break;
            }
            reader.setForeignContent(!open.empty() && open.back().space != Space::Html);
        }
        if (!changed)
            return html;
        out.append(QStringView(html).mid(copied));
        return out;
    }

private:
    struct Formatting
    {
        int tag = GUMBO_TAG_UNKNOWN;
        QString key; // name and attributes as written: identical elements share it
        bool marker = false;
        int id = 0;
        bool isOpen = false; // on the stack of open elements
    };

    void replace(qsizetype from, qsizetype to, QStringView with)
    {
        if (!changed) {
            out.reserve(html.size());
            changed = true;
        }
        out.append(QStringView(html).mid(copied, from - copied));
        out.append(with);
        copied = to;
    }

    int formattingCount(bool onlyClosed) const
    {
        int count = 0;
        for (const Formatting &f : formatting)
            count += f.marker || (onlyClosed && f.isOpen) ? 0 : 1;
        return count;
    }

    // The depth of the current element, the formatting elements waiting to be reopened included.
    int depth() const { return (open.empty() ? 0 : open.back().depth) + formattingCount(true); }

    bool templateOpen() const
    {
        return std::any_of(open.begin(), open.end(), [](const OpenElement &o) { return o.isHtml(GUMBO_TAG_TEMPLATE); });
    }

    bool topIs(int tag) const { return !open.empty() && open.back().isHtml(tag); }

    void push(OpenElement element)
    {
        element.depth = (open.empty() ? 0 : open.back().depth) + 1;
        open.push_back(std::move(element));
    }

    void reconstructFormatting()
    {
        for (size_t i = lastMarker(); i < formatting.size(); ++i) {
            if (!formatting[i].isOpen) {
                formatting[i].isOpen = true;
                push({formatting[i].tag, {}, Space::Html, formatting[i].id});
            }
        }
    }

    void dropFormattingToMarker() { formatting.resize(lastMarker() > 0 ? lastMarker() - 1 : 0); }

    size_t lastMarker() const
    {
        for (size_t i = formatting.size(); i > 0; --i) {
            if (formatting[i - 1].marker)
                return i;
        }
        return 0;
    }

    // The index of the innermost open HTML element of the name `tag` has,
    // within the scope; -1 when none.
    int findOpen(const Tag &tag, Scope scope) const
    {
        for (int i = int(open.size()) - 1; i >= 0; --i) {
            if (open[size_t(i)].space == Space::Html && open[size_t(i)].is(tag))
                return i;
            if (endsScope(open[size_t(i)], scope))
                return -1;
        }
        return -1;
    }

    // The same for an element whose name has a number of its own.
    int findOpen(int tag, Scope scope) const
    {
        Tag named;
        named.number = tag;
        return findOpen(named, scope);
    }

    void popTo(int index)
    {
        while (int(open.size()) > index) {
            const OpenElement &top = open.back();
            if (top.isHtml(GUMBO_TAG_TD) || top.isHtml(GUMBO_TAG_TH) || top.isHtml(GUMBO_TAG_CAPTION)
                || top.isHtml(GUMBO_TAG_TEMPLATE))
                dropFormattingToMarker();
            if (int id = top.formattingId) {
                for (Formatting &f : formatting)
                    f.isOpen = f.isOpen && f.id != id;
            }
            open.pop_back();
        }
    }

    // Whether text goes by the HTML rules at the current element.
    bool textIsHtml() const
    {
        return open.empty() || open.back().space == Space::Html || open.back().takesHtml
            || open.back().takesHtmlTags;
    }

    // Whether a start tag `tag` (its number) goes by the HTML rules at the current element.
    bool startTagIsHtml(int tag) const
    {
        if (open.empty())
            return true;
        const OpenElement &current = open.back();
        if (current.space == Space::Html || current.takesHtml)
            return true;
        if (current.takesHtmlTags)
            return tag != GUMBO_TAG_MGLYPH && tag != GUMBO_TAG_MALIGNMARK;
        return current.space == Space::MathMl && current.tag == GUMBO_TAG_ANNOTATION_XML && tag == GUMBO_TAG_SVG;
    }

    // The index of the select whose insertion mode the parser is in, or -1.
    int openSelect() const
    {
        int i = int(open.size()) - 1;
        while (i >= 0 && (open[size_t(i)].isHtml(GUMBO_TAG_OPTION) || open[size_t(i)].isHtml(GUMBO_TAG_OPTGROUP)))
            --i;
        return i >= 0 && open[size_t(i)].isHtml(GUMBO_TAG_SELECT) ? i : -1;
    }

    bool selectIsInTable(int select) const
    {
        for (int i = select - 1; i >= 0; --i) {
            if (open[size_t(i)].isHtml(GUMBO_TAG_TABLE))
                return true;
        }
        return false;
    }

    void closeImplied(const Tag &tag)
    {
        const int name = tag.number;
        static const TagSet keepsItems({"address", "div", "p"});
        // An item closes the open item first, then the paragraph around it.
        if (name == GUMBO_TAG_LI || name == GUMBO_TAG_DD || name == GUMBO_TAG_DT) {
            for (int i = int(open.size()) - 1; i >= 0; --i) {
                const OpenElement &o = open[size_t(i)];
                bool item = name == GUMBO_TAG_LI ? o.isHtml(GUMBO_TAG_LI)
                                                 : (o.isHtml(GUMBO_TAG_DD) || o.isHtml(GUMBO_TAG_DT));
                if (item) {
                    popTo(i);
                    break;
                }
                if (isSpecial(o) && !(o.space == Space::Html && keepsItems.contains(o.tag)))
                    break;
            }
        }
        // (A table leaves the paragraph open: pages without a doctype are parsed in quirks mode.)
        if (closesParagraph().contains(name) || name == GUMBO_TAG_HR) {
            if (int p = findOpen(GUMBO_TAG_P, Scope::Button); p >= 0)
                popTo(p);
        }
        if (isHeading(name) && !open.empty() && open.back().space == Space::Html && isHeading(open.back().tag))
            popTo(int(open.size()) - 1);
        if ((name == GUMBO_TAG_RP || name == GUMBO_TAG_RT) && findOpen(GUMBO_TAG_RUBY, Scope::Element) >= 0) {
            // Inside a ruby the elements whose end tags the parser implies end first.
            static const TagSet implied({"dd", "dt", "li", "option", "optgroup", "p", "rp", "rt"});
            while (!open.empty() && open.back().space == Space::Html && implied.contains(open.back().tag))
                popTo(int(open.size()) - 1);
        }
        if ((name == GUMBO_TAG_OPTION || name == GUMBO_TAG_OPTGROUP) && topIs(GUMBO_TAG_OPTION))
            popTo(int(open.size()) - 1);
        if (name == GUMBO_TAG_BUTTON) {
            // A second one closes the first.
            if (int o = findOpen(name, Scope::Element); o >= 0)
                popTo(o);
        }
        if (name == GUMBO_TAG_A || name == GUMBO_TAG_NOBR) {
            // A second one closes the first: the elements above it stay open
            // when a block stands among them (the parser moves them out of it).
            for (size_t i = formatting.size(); i > lastMarker(); --i) {
                if (formatting[i - 1].tag != name)
                    continue;
                const int id = formatting[i - 1].id;
                formatting.erase(formatting.begin() + long(i - 1));
                closeFormatting(id);
                break;
            }
        }
    }

    // Closes the open element of formatting entry `id`: with a block above
    // it that element alone leaves the stack (what stood inside it stays
    // inside it in the tree), otherwise everything from it up goes.
    void closeFormatting(int id)
    {
        int at = int(open.size()) - 1;
        while (at >= 0 && open[size_t(at)].formattingId != id)
            --at;
        if (at < 0)
            return;
        bool blockAbove = false;
        for (size_t i = size_t(at) + 1; i < open.size(); ++i)
            blockAbove = blockAbove || isSpecial(open[i]);
        if (blockAbove)
            open.erase(open.begin() + at);
        else
            popTo(at);
    }

    // Where the parser's table rules stand at the current element: the
    // nearest open table part (`at` its index), or none when the body's rules hold.
    enum class TableMode { None, Template, Table, Section, Row, Cell, Caption, ColumnGroup };
    struct TablePlace
    {
        TableMode mode = TableMode::None;
        int at = -1;
    };

    static TableMode tableMode(int tag)
    {
        switch (tag) {
        case GUMBO_TAG_TEMPLATE:
            return TableMode::Template;
        case GUMBO_TAG_TABLE:
            return TableMode::Table;
        case GUMBO_TAG_TBODY:
        case GUMBO_TAG_THEAD:
        case GUMBO_TAG_TFOOT:
            return TableMode::Section;
        case GUMBO_TAG_TR:
            return TableMode::Row;
        case GUMBO_TAG_TD:
        case GUMBO_TAG_TH:
            return TableMode::Cell;
        case GUMBO_TAG_CAPTION:
            return TableMode::Caption;
        case GUMBO_TAG_COLGROUP:
            return TableMode::ColumnGroup;
        default:
            return TableMode::None;
        }
    }

    TablePlace tablePlace() const
    {
        for (int i = int(open.size()) - 1; i >= 0; --i) {
            const OpenElement &o = open[size_t(i)];
            if (o.space != Space::Html)
                continue;
            if (const TableMode mode = tableMode(o.tag); mode != TableMode::None) {
                // Inside a template only its children follow the table rules.
                if (mode == TableMode::Template && i != int(open.size()) - 1)
                    return {};
                return {mode, i};
            }
        }
        return {};
    }

    // A table part goes where the parser's table rules put it, with the
    // sections and rows they imply; outside a table the parser ignores it.
    bool placeTablePart(const Tag &tag)
    {
        const int name = tag.number;
        const bool cell = name == GUMBO_TAG_TD || name == GUMBO_TAG_TH;
        // Each round closes a table part, so a few rounds place the tag.
        for (int round = 0; round < 8; ++round) {
            const TablePlace place = tablePlace();
            switch (place.mode) {
            case TableMode::None:
            case TableMode::Cell:
            case TableMode::Caption:
                if (name == GUMBO_TAG_TABLE) { // a table inside the body, a cell or a caption
                    closeImplied(tag);
                    return placeOrdinary(tag, Space::Html);
                }
                if (place.mode == TableMode::None)
                    return true;
                popTo(place.at); // the cell or caption ends
                break;
            case TableMode::ColumnGroup:
                if (name == GUMBO_TAG_COL)
                    return true;
                popTo(place.at);
                break;
            case TableMode::Row:
                if (cell) {
                    popTo(place.at + 1);
                    return placeOrdinary(tag, Space::Html);
                }
                popTo(place.at); // the row ends
                break;
            case TableMode::Section:
                if (name == GUMBO_TAG_TR || cell) {
                    popTo(place.at + 1);
                    if (cell)
                        push({GUMBO_TAG_TR});
                    return placeOrdinary(tag, Space::Html);
                }
                popTo(place.at); // the section ends
                break;
            case TableMode::Template: // table parts as in a table; a table inside it is its content
                if (name == GUMBO_TAG_TABLE)
                    return placeOrdinary(tag, Space::Html);
                [[fallthrough]];
            case TableMode::Table:
                popTo(place.at + 1);
                if (name == GUMBO_TAG_TABLE) {
                    popTo(place.at); // a table directly in a table ends it
                    break;
                }
                if (name == GUMBO_TAG_COL) {
                    push({GUMBO_TAG_COLGROUP});
                    return true;
                }
                if (name == GUMBO_TAG_TR || cell) {
                    push({GUMBO_TAG_TBODY});
                    break;
                }
                return placeOrdinary(tag, Space::Html); // caption, column group or section
            }
        }
        return true;
    }

    void drop(const Tag &tag)
    {
        replace(tag.start, tag.stop, {});
        ++dropped[tag.name];
        ++drops;
    }

    // The parser adds up a numeric reference's digits in 32 bits, which wrap:
    // "&#4294967356;" would read as "<" and could open a tag. A reference past
    // Unicode's last character stands for the replacement character, so it is
    // written as that one's, wherever the parser reads references.
    void boundReferences(qsizetype from, qsizetype to)
    {
        const QStringView stretch = QStringView(html).first(to);
        // "&" is looked for, which is quicker than looking for "&#".
        for (qsizetype at = from; (at = stretch.indexOf(u'&', at)) >= 0;) {
            if (at + 1 == to || stretch[at + 1] != u'#') {
                ++at;
                continue;
            }
            const NumericReference reference = readNumericReference(stretch, at);
            if (reference.pastLastCharacter)
                replace(at, reference.end, u"&#65533");
            at = std::max(reference.end, at + 2);
        }
    }

    void startTag(Tag &tag, HtmlSource::Reader &reader)
    {
        if (!tag.ends) // cut short by the page's end: the parser drops it
            return;
        if (!placeStartTag(tag, reader))
            return;
        const bool tooMany = int(tag.attributes.size()) > MaxAttributes;
        const qsizetype keptEnd = tooMany ? tag.attributes[size_t(MaxAttributes - 1)].stop : tag.stop;
        boundReferences(tag.start, keptEnd);
        if (tooMany) // the first attributes and the tag's own end
            replace(keptEnd, tag.stop, tag.selfClosing ? u"/>" : u">");
    }

    // False when the tag is left out. The parser never sees a tag left out
    // for the bounds, so the end tags it implied are taken back with it.
    bool placeStartTag(Tag &tag, HtmlSource::Reader &reader)
    {
        struct Saved
        {
            std::vector<OpenElement> open;
            std::vector<Formatting> formatting;
            bool formOpen;
        };
        std::optional<Saved> saved;
        if (depth() + 4 >= MaxDepth
            || (formattingElements().contains(tag.number) && formattingCount(false) >= MaxOpenFormatting))
            saved = Saved {open, formatting, formOpen};
        const int dropsBefore = drops;
        const bool placed = placeStartTagAt(tag, reader);
        if (saved && drops != dropsBefore) {
            open = std::move(saved->open);
            formatting = std::move(saved->formatting);
            formOpen = saved->formOpen;
        }
        return placed;
    }

    bool placeStartTagAt(Tag &tag, HtmlSource::Reader &reader)
    {
        if (!startTagIsHtml(tag.number)) {
            const bool leaves = leavesForeignContent().contains(tag.number)
                || (tag.number == GUMBO_TAG_FONT
                    && (HtmlSource::AttributeValue(html, tag, u"color")
                        || HtmlSource::AttributeValue(html, tag, u"face")
                        || HtmlSource::AttributeValue(html, tag, u"size")));
            if (!leaves)
                return placeForeign(tag);
            while (!textIsHtml())
                popTo(int(open.size()) - 1);
        }
        if (const int select = openSelect(); select >= 0)
            return placeInSelect(tag, reader, select);
        return placeHtml(tag, reader);
    }

    bool placeForeign(const Tag &tag)
    {
        if (tag.selfClosing)
            return true;
        if (depth() >= MaxDepth) {
            drop(tag);
            return false;
        }
        push(foreignElement(tag, open.back().space));
        return true;
    }

    OpenElement foreignElement(const Tag &tag, Space space) const
    {
        OpenElement e = openElement(tag, space);
        if (space == Space::Svg) {
            e.takesHtml = tag.number == GUMBO_TAG_FOREIGNOBJECT || tag.number == GUMBO_TAG_DESC
                || tag.number == GUMBO_TAG_TITLE;
        } else if (tag.number == GUMBO_TAG_ANNOTATION_XML) {
            const QString encoding = HtmlSource::AttributeValue(html, tag, u"encoding").value_or(QString());
            e.takesHtml = encoding.compare(u"text/html", Qt::CaseInsensitive) == 0
                || encoding.compare(u"application/xhtml+xml", Qt::CaseInsensitive) == 0;
        } else {
            e.takesHtmlTags = mathTokenElements().contains(tag.number);
        }
        return e;
    }

    // A select takes options, a script and little else; a field or (in a
    // table) a table part ends it, other tags it ignores.
    bool placeInSelect(Tag &tag, HtmlSource::Reader &reader, int select)
    {
        const int name = tag.number;
        if (name == GUMBO_TAG_OPTION || name == GUMBO_TAG_OPTGROUP) {
            if (topIs(GUMBO_TAG_OPTION))
                popTo(int(open.size()) - 1);
            if (name == GUMBO_TAG_OPTGROUP && topIs(GUMBO_TAG_OPTGROUP))
                popTo(int(open.size()) - 1);
            return placeOrdinary(tag, Space::Html);
        }
        if (name == GUMBO_TAG_SCRIPT)
            return openRawText(tag, reader);
        if (name == GUMBO_TAG_TEMPLATE)
            return placeOrdinary(tag, Space::Html);
        if (name == GUMBO_TAG_SELECT) {
            popTo(select);
            return true;
        }
        if (name == GUMBO_TAG_TEXTAREA) { // one that never ends is left out before it can end the select
            if (!openRawText(tag, reader))
                return false;
            popTo(select);
            return true;
        }
        if (name == GUMBO_TAG_INPUT || name == GUMBO_TAG_KEYGEN
            || (tableParts().contains(name) && selectIsInTable(select))) {
            popTo(select);
            return placeHtml(tag, reader);
        }
        return true;
    }

    bool openRawText(Tag &tag, HtmlSource::Reader &reader)
    {
        reader.openRawText(tag);
        if (!tag.ends) {
            // A script, style sheet or title that never ends would take the
            // rest of the page into it, out of sight: the text after it stays the page's.
            replace(tag.start, tag.stop, {});
            return false;
        }
        return true;
    }

    bool placeHtml(Tag &tag, HtmlSource::Reader &reader)
    {
        const int name = tag.number;
        if (name == GUMBO_TAG_HTML || name == GUMBO_TAG_HEAD || name == GUMBO_TAG_BODY)
            return true;
        if (topIs(GUMBO_TAG_COLGROUP) && name != GUMBO_TAG_COL && name != GUMBO_TAG_TEMPLATE)
            popTo(int(open.size()) - 1); // a column group holds only columns
        if (HtmlSource::IsRawTextElement(tag.name))
            return openRawText(tag, reader);
        if (tableParts().contains(name) || name == GUMBO_TAG_COL || name == GUMBO_TAG_COLGROUP)
            return placeTablePart(tag);
        if (name == GUMBO_TAG_FORM && formOpen && !templateOpen())
            return true; // a form inside a form is ignored
        closeImplied(tag);
        if (!keepsFormattingClosed().contains(name))
            reconstructFormatting();
        if (voidElements().contains(name))
            return true;
        const Space space = name == GUMBO_TAG_SVG ? Space::Svg : name == GUMBO_TAG_MATH ? Space::MathMl : Space::Html;
        if (space != Space::Html && tag.selfClosing)
            return true;
        const bool placed = placeOrdinary(tag, space);
        formOpen = formOpen || (placed && name == GUMBO_TAG_FORM && !templateOpen());
        return placed;
    }

    bool placeOrdinary(const Tag &tag, Space space)
    {
        const int name = tag.number;
        if (depth() >= MaxDepth) {
            drop(tag);
            return false;
        }
        if (space == Space::Html && formattingElements().contains(name)) {
            qsizetype attributesStart = tag.start + 1 + tag.name.size();
            qsizetype attributesEnd = tag.attributes.empty() ? attributesStart : tag.attributes.back().stop;
            QString key = tag.name + html.mid(attributesStart, attributesEnd - attributesStart);
            size_t identical = 0;
            size_t earliest = 0;
            for (size_t i = formatting.size(); i > lastMarker(); --i) {
                if (formatting[i - 1].key == key) {
                    ++identical;
                    earliest = i - 1;
                }
            }
            if (identical >= 3)
                formatting.erase(formatting.begin() + long(earliest));
            else if (formattingCount(false) >= MaxOpenFormatting) {
                drop(tag);
                return false;
            }
            formatting.push_back({name, key, false, ++lastId, true});
            push(openElement(tag, space, lastId));
        } else {
            push(openElement(tag, space));
        }
        if (space == Space::Html && formattingMarkers().contains(name))
            formatting.push_back({name, {}, true});
        return true;
    }

    void endTag(const Tag &tag)
    {
        const int name = tag.number;
        if (name == GUMBO_TAG_HTML || name == GUMBO_TAG_HEAD || name == GUMBO_TAG_BODY)
            return;
        if (auto d = dropped.find(tag.name); d != dropped.end() && *d > 0) {
            --*d;
            replace(tag.start, tag.stop, {});
            return;
        }
        // In svg or math an end tag closes the element it names among those
        // above the nearest HTML element; without one there, the HTML rules hold.
        for (int i = int(open.size()) - 1; i >= 0 && open[size_t(i)].space != Space::Html; --i) {
            if (open[size_t(i)].is(tag)) {
                popTo(i);
                return;
            }
        }
        if (const int select = openSelect(); select >= 0)
            endTagInSelect(tag, select);
        else
            htmlEndTag(tag);
    }

    void endTagInSelect(const Tag &tag, int select)
    {
        const int name = tag.number;
        if (name == GUMBO_TAG_OPTION && topIs(GUMBO_TAG_OPTION))
            popTo(int(open.size()) - 1);
        if (name == GUMBO_TAG_OPTGROUP) {
            if (topIs(GUMBO_TAG_OPTION) && open.size() >= 2 && open[open.size() - 2].isHtml(GUMBO_TAG_OPTGROUP))
                popTo(int(open.size()) - 1);
            if (topIs(GUMBO_TAG_OPTGROUP))
                popTo(int(open.size()) - 1);
        }
        if (name == GUMBO_TAG_SELECT)
            popTo(select);
        if (tableParts().contains(name) && selectIsInTable(select) && findOpen(name, Scope::Table) >= 0) {
            popTo(select);
            htmlEndTag(tag);
        }
    }

    void htmlEndTag(const Tag &tag)
    {
        const int name = tag.number;
        if (name == GUMBO_TAG_FORM) {
            // The form alone leaves the stack: what it holds stays open inside it.
            formOpen = false;
            if (const int form = findOpen(name, Scope::Element); form >= 0)
                open.erase(open.begin() + form);
            return;
        }
        if (formattingElements().contains(name)) {
            int o = findOpen(name, Scope::Element);
            bool blockAbove = false;
            for (size_t i = size_t(std::max(o, 0)) + 1; o >= 0 && i < open.size(); ++i)
                blockAbove = blockAbove || isSpecial(open[i]);
            // With a block inside it, the parser puts a copy of the element
            // into that block in its place: the depth stays.
            if (blockAbove)
                return;
            for (size_t i = formatting.size(); i > lastMarker(); --i) {
                if (formatting[i - 1].tag == name) {
                    formatting.erase(formatting.begin() + long(i - 1));
                    break;
                }
            }
            if (o >= 0)
                popTo(o);
            return;
        }
        int o = -1;
        if (name == GUMBO_TAG_TABLE)
            o = findOpen(name, Scope::Root);
        else if (tableParts().contains(name))
            o = findOpen(name, Scope::Table);
        else if (name == GUMBO_TAG_LI)
            o = findOpen(name, Scope::ListItem);
        else if (name == GUMBO_TAG_P)
            o = findOpen(name, Scope::Button);
        else if (htmlSpecialElements().contains(name))
            o = findOpen(name, Scope::Element);
        else
            o = findOpen(tag, Scope::Special);
        if (o >= 0)
            popTo(o);
        if (o >= 0 && (name == GUMBO_TAG_APPLET || name == GUMBO_TAG_MARQUEE || name == GUMBO_TAG_OBJECT))
            dropFormattingToMarker();
    }

    const QString &html;
    QString out;
    qsizetype copied = 0;
    bool changed = false;
    std::vector<OpenElement> open; // below HTML and BODY
    std::vector<Formatting> formatting;
    int lastId = 0;
    bool formOpen = false; // a form has started and not yet ended: the parser ignores another
    int drops = 0; // start tags left out for the bounds
    QHash<QString, int> dropped; // start tags left out whose end tags are still to come
};

} // namespace

NumericReference readNumericReference(QStringView text, qsizetype at)
{
    constexpr qint64 LastCharacter = 0x10FFFF;
    const auto digitValue = [](QChar c, bool hex) {
        if (c >= u'0' && c <= u'9')
            return c.unicode() - u'0';
        if (hex && c >= u'a' && c <= u'f')
            return c.unicode() - u'a' + 10;
        if (hex && c >= u'A' && c <= u'F')
            return c.unicode() - u'A' + 10;
        return -1;
    };
    const qsizetype n = text.size();
    qsizetype i = at + 2;
    const bool hex = i < n && (text[i] == u'x' || text[i] == u'X');
    i += hex ? 1 : 0;
    const qsizetype digits = i;
    qint64 value = 0;
    for (int d; i < n && (d = digitValue(text[i], hex)) >= 0; ++i)
        value = std::min<qint64>(value * (hex ? 16 : 10) + d, LastCharacter + 1);
    return {i, i > digits && value > LastCharacter};
}

QString bound(const QString &html)
{
    return Bounder(html).run();
}

} // namespace HtmlInputBounds
