#include "platform/web/HtmlInputBounds.h"

#include "platform/htmlsource/HtmlSourceReader.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace HtmlInputBounds {

namespace {

using HtmlSource::Piece;
using HtmlSource::PieceKind;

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
    QString name;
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

    bool isHtml(QStringView tag) const { return space == Space::Html && name == tag; }
};

QSet<QString> nameSet(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *n : names)
        set.insert(QString::fromLatin1(n));
    return set;
}

const QSet<QString> &voidElements()
{
    static const QSet<QString> s = nameSet({"area", "base", "br", "col", "embed", "hr", "img", "input", "keygen",
                                            "link", "meta", "param", "source", "track", "wbr", "frame", "image",
                                            "isindex", "bgsound"});
    return s;
}

const QSet<QString> &closesParagraph()
{
    static const QSet<QString> s = nameSet(
        {"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div", "dl",
         "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header",
         "hgroup", "main", "menu", "nav", "ol", "p", "pre", "listing", "section", "summary", "ul", "li", "dd", "dt"});
    return s;
}

// HTML elements where the search for an open element to close stops.
const QSet<QString> &htmlScopeBoundaries()
{
    static const QSet<QString> s
        = nameSet({"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"});
    return s;
}

// HTML elements that end the search of an end tag for an ordinary or list element.
const QSet<QString> &htmlSpecialElements()
{
    static const QSet<QString> s = [] {
        QSet<QString> set = closesParagraph();
        set.unite(htmlScopeBoundaries());
        set.unite(nameSet({"button", "tbody", "thead", "tfoot", "tr", "select", "colgroup", "frameset",
                           "noscript", "lwbasefont"}));
        return set;
    }();
    return s;
}

const QSet<QString> &mathTokenElements()
{
    static const QSet<QString> s = nameSet({"mi", "mo", "mn", "ms", "mtext"});
    return s;
}

bool isScopeBoundary(const OpenElement &o)
{
    switch (o.space) {
    case Space::Html:
        return htmlScopeBoundaries().contains(o.name);
    case Space::MathMl:
        return mathTokenElements().contains(o.name) || o.name == u"annotation-xml";
    case Space::Svg:
        return o.name == u"foreignobject" || o.name == u"desc" || o.name == u"title";
    }
    return false;
}

bool isSpecial(const OpenElement &o)
{
    if (o.space == Space::Html)
        return htmlSpecialElements().contains(o.name);
    return isScopeBoundary(o) && !(o.space == Space::Svg && o.name == u"title");
}

const QSet<QString> &formattingElements()
{
    static const QSet<QString> s = nameSet(
        {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
    return s;
}

// Opening one of these starts a fresh list of formatting elements; closing a
// cell, a caption or a template drops that list, and so does the end tag of
// one of the others (an applet the parser closes otherwise leaves it).
const QSet<QString> &formattingMarkers()
{
    static const QSet<QString> s = nameSet({"applet", "object", "marquee", "td", "th", "caption", "template"});
    return s;
}

// HTML start tags that end svg or math content: the parser closes their
// elements and reads the tag as HTML.
const QSet<QString> &leavesForeignContent()
{
    static const QSet<QString> s = nameSet(
        {"b",  "big", "blockquote", "body",    "br",   "center", "code", "dd",   "div",    "dl",    "dt",
         "em", "embed", "h1",       "h2",      "h3",   "h4",     "h5",   "h6",   "head",   "hr",    "i",
         "img", "li",  "listing",   "menu",    "meta", "nobr",   "ol",   "p",    "pre",    "ruby",  "s",
         "small", "span", "strong", "strike",  "sub",  "sup",    "table", "tt",  "u",      "ul",    "var"});
    return s;
}

// Table parts that end a select inside a table.
const QSet<QString> &tableParts()
{
    static const QSet<QString> s = nameSet({"caption", "table", "tbody", "tfoot", "thead", "tr", "td", "th"});
    return s;
}

// Start tags before which the parser does not reopen the formatting elements closed before them.
const QSet<QString> &keepsFormattingClosed()
{
    static const QSet<QString> s = [] {
        QSet<QString> set = closesParagraph();
        set.unite(nameSet({"h1", "h2", "h3", "h4", "h5", "h6", "hr", "table", "param", "source", "track", "rb",
                           "rtc", "rp", "rt", "frameset"}));
        return set;
    }();
    return s;
}

bool isHeading(const QString &name)
{
    return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
}

// Where the search of an end tag (or of a start tag that closes one) for an open element stops.
enum class Scope { Element, Button, ListItem, Table, Row, Root, Special };

bool endsScope(const OpenElement &o, Scope scope)
{
    switch (scope) {
    case Scope::Element:
        return isScopeBoundary(o);
    case Scope::Button:
        return isScopeBoundary(o) || o.isHtml(u"button");
    case Scope::ListItem:
        return isScopeBoundary(o) || o.isHtml(u"ol") || o.isHtml(u"ul");
    case Scope::Table:
        return o.isHtml(u"table") || o.isHtml(u"html") || o.isHtml(u"template");
    case Scope::Row:
        return o.isHtml(u"tr") || endsScope(o, Scope::Table);
    case Scope::Root:
        return o.isHtml(u"html") || o.isHtml(u"template");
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
        for (HtmlSource::Piece piece; reader.next(piece);) {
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
                startTag(piece, reader);
                break;
            case PieceKind::EndTag:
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
        QString name;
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
        return std::any_of(open.begin(), open.end(), [](const OpenElement &o) { return o.isHtml(u"template"); });
    }

    bool topIs(QStringView name) const { return !open.empty() && open.back().isHtml(name); }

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
                push({formatting[i].name, Space::Html, formatting[i].id});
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

    // The index of the innermost open HTML element `name` within the scope; -1 when none.
    int findOpen(QStringView name, Scope scope) const
    {
        for (int i = int(open.size()) - 1; i >= 0; --i) {
            if (open[size_t(i)].isHtml(name))
                return i;
            if (endsScope(open[size_t(i)], scope))
                return -1;
        }
        return -1;
    }

    void popTo(int index)
    {
        while (int(open.size()) > index) {
            const OpenElement &top = open.back();
            if (top.isHtml(u"td") || top.isHtml(u"th") || top.isHtml(u"caption") || top.isHtml(u"template"))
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

    // Whether a start tag named `tag` goes by the HTML rules at the current element.
    bool startTagIsHtml(const QString &tag) const
    {
        if (open.empty())
            return true;
        const OpenElement &current = open.back();
        if (current.space == Space::Html || current.takesHtml)
            return true;
        if (current.takesHtmlTags)
            return tag != u"mglyph" && tag != u"malignmark";
        return current.space == Space::MathMl && current.name == u"annotation-xml" && tag == u"svg";
    }

    // The index of the select whose insertion mode the parser is in, or -1.
    int openSelect() const
    {
        int i = int(open.size()) - 1;
        while (i >= 0 && (open[size_t(i)].isHtml(u"option") || open[size_t(i)].isHtml(u"optgroup")))
            --i;
        return i >= 0 && open[size_t(i)].isHtml(u"select") ? i : -1;
    }

    bool selectIsInTable(int select) const
    {
        for (int i = select - 1; i >= 0; --i) {
            if (open[size_t(i)].isHtml(u"table"))
                return true;
        }
        return false;
    }

    void closeImplied(const Piece &tag)
    {
        const QString &name = tag.name;
        static const QSet<QString> keepsItems = nameSet({"address", "div", "p"});
        // An item closes the open item first, then the paragraph around it.
        if (name == u"li" || name == u"dd" || name == u"dt") {
            for (int i = int(open.size()) - 1; i >= 0; --i) {
                const OpenElement &o = open[size_t(i)];
                bool item = name == u"li" ? o.isHtml(u"li") : (o.isHtml(u"dd") || o.isHtml(u"dt"));
                if (item) {
                    popTo(i);
                    break;
                }
                if (isSpecial(o) && !(o.space == Space::Html && keepsItems.contains(o.name)))
                    break;
            }
        }
        // (A table leaves the paragraph open: pages without a doctype are parsed in quirks mode.)
        if (closesParagraph().contains(name) || name == u"hr") {
            if (int p = findOpen(u"p", Scope::Button); p >= 0)
                popTo(p);
        }
        if (isHeading(name) && !open.empty() && open.back().space == Space::Html && isHeading(open.back().name))
            popTo(int(open.size()) - 1);
        if ((name == u"rp" || name == u"rt") && findOpen(u"ruby", Scope::Element) >= 0) {
            // Inside a ruby the elements whose end tags the parser implies end first.
            static const QSet<QString> implied = nameSet({"dd", "dt", "li", "option", "optgroup", "p", "rp", "rt"});
            while (!open.empty() && open.back().space == Space::Html && implied.contains(open.back().name))
                popTo(int(open.size()) - 1);
        }
        if ((name == u"option" || name == u"optgroup") && topIs(u"option"))
            popTo(int(open.size()) - 1);
        if (name == u"button") {
            // A second one closes the first.
            if (int o = findOpen(name, Scope::Element); o >= 0)
                popTo(o);
        }
        if (name == u"a" || name == u"nobr") {
            // A second one closes the first: the elements above it stay open
            // when a block stands among them (the parser moves them out of it).
            for (size_t i = formatting.size(); i > lastMarker(); --i) {
                if (formatting[i - 1].name != name)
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

    TablePlace tablePlace() const
    {
        static const QHash<QString, TableMode> modes = {
            {QStringLiteral("template"), TableMode::Template}, {QStringLiteral("table"), TableMode::Table},
            {QStringLiteral("tbody"), TableMode::Section},     {QStringLiteral("thead"), TableMode::Section},
            {QStringLiteral("tfoot"), TableMode::Section},     {QStringLiteral("tr"), TableMode::Row},
            {QStringLiteral("td"), TableMode::Cell},           {QStringLiteral("th"), TableMode::Cell},
            {QStringLiteral("caption"), TableMode::Caption},   {QStringLiteral("colgroup"), TableMode::ColumnGroup}};
        for (int i = int(open.size()) - 1; i >= 0; --i) {
            const OpenElement &o = open[size_t(i)];
            if (o.space != Space::Html)
                continue;
            if (const auto mode = modes.find(o.name); mode != modes.end()) {
                // Inside a template only its children follow the table rules.
                if (*mode == TableMode::Template && i != int(open.size()) - 1)
                    return {};
                return {*mode, i};
            }
        }
        return {};
    }

    // A table part goes where the parser's table rules put it, with the
    // sections and rows they imply; outside a table the parser ignores it.
    bool placeTablePart(const Piece &tag)
    {
        const QString &name = tag.name;
        const bool cell = name == u"td" || name == u"th";
        // Each round closes a table part, so a few rounds place the tag.
        for (int round = 0; round < 8; ++round) {
            const TablePlace place = tablePlace();
            switch (place.mode) {
            case TableMode::None:
            case TableMode::Cell:
            case TableMode::Caption:
                if (name == u"table") { // a table inside the body, a cell or a caption
                    closeImplied(tag);
                    return placeOrdinary(tag, Space::Html);
                }
                if (place.mode == TableMode::None)
                    return true;
                popTo(place.at); // the cell or caption ends
                break;
            case TableMode::ColumnGroup:
                if (name == u"col")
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
                if (name == u"tr" || cell) {
                    popTo(place.at + 1);
                    if (cell)
                        push({QStringLiteral("tr")});
                    return placeOrdinary(tag, Space::Html);
                }
                popTo(place.at); // the section ends
                break;
            case TableMode::Template: // table parts as in a table; a table inside it is its content
                if (name == u"table")
                    return placeOrdinary(tag, Space::Html);
                [[fallthrough]];
            case TableMode::Table:
                popTo(place.at + 1);
                if (name == u"table") {
                    popTo(place.at); // a table directly in a table ends it
                    break;
                }
                if (name == u"col") {
                    push({QStringLiteral("colgroup")});
                    return true;
                }
                if (name == u"tr" || cell) {
                    push({QStringLiteral("tbody")});
                    break;
                }
                return placeOrdinary(tag, Space::Html); // caption, column group or section
            }
        }
        return true;
    }

    void drop(const Piece &tag)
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
        for (qsizetype at = from; (at = stretch.indexOf(u"&#", at)) >= 0;) {
            const NumericReference reference = readNumericReference(stretch, at);
            if (reference.pastLastCharacter)
                replace(at, reference.end, u"&#65533");
            at = std::max(reference.end, at + 2);
        }
    }

    void startTag(Piece &tag, HtmlSource::Reader &reader)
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
    bool placeStartTag(Piece &tag, HtmlSource::Reader &reader)
    {
        struct Saved
        {
            std::vector<OpenElement> open;
            std::vector<Formatting> formatting;
            bool formOpen;
        };
        std::optional<Saved> saved;
        if (depth() + 4 >= MaxDepth
            || (formattingElements().contains(tag.name) && formattingCount(false) >= MaxOpenFormatting))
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

    bool placeStartTagAt(Piece &tag, HtmlSource::Reader &reader)
    {
        if (!startTagIsHtml(tag.name)) {
            const bool leaves = leavesForeignContent().contains(tag.name)
                || (tag.name == u"font"
                    && (HtmlSource::AttributeValue(html, tag, u"color") || HtmlSource::AttributeValue(html, tag, u"face")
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

    bool placeForeign(const Piece &tag)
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

    OpenElement foreignElement(const Piece &tag, Space space) const
    {
        OpenElement e {tag.name, space};
        if (space == Space::Svg) {
            e.takesHtml = tag.name == u"foreignobject" || tag.name == u"desc" || tag.name == u"title";
        } else if (tag.name == u"annotation-xml") {
            const QString encoding = HtmlSource::AttributeValue(html, tag, u"encoding").value_or(QString());
            e.takesHtml = encoding.compare(u"text/html", Qt::CaseInsensitive) == 0
                || encoding.compare(u"application/xhtml+xml", Qt::CaseInsensitive) == 0;
        } else {
            e.takesHtmlTags = mathTokenElements().contains(tag.name);
        }
        return e;
    }

    // A select takes options, a script and little else; a field or (in a
    // table) a table part ends it, other tags it ignores.
    bool placeInSelect(Piece &tag, HtmlSource::Reader &reader, int select)
    {
        const QString &name = tag.name;
        if (name == u"option" || name == u"optgroup") {
            if (topIs(u"option"))
                popTo(int(open.size()) - 1);
            if (name == u"optgroup" && topIs(u"optgroup"))
                popTo(int(open.size()) - 1);
            return placeOrdinary(tag, Space::Html);
        }
        if (name == u"script")
            return openRawText(tag, reader);
        if (name == u"template")
            return placeOrdinary(tag, Space::Html);
        if (name == u"select") {
            popTo(select);
            return true;
        }
        if (name == u"textarea") { // one that never ends is left out before it can end the select
            if (!openRawText(tag, reader))
                return false;
            popTo(select);
            return true;
        }
        if (name == u"input" || name == u"keygen" || (tableParts().contains(name) && selectIsInTable(select))) {
            popTo(select);
            return placeHtml(tag, reader);
        }
        return true;
    }

    bool openRawText(Piece &tag, HtmlSource::Reader &reader)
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

    bool placeHtml(Piece &tag, HtmlSource::Reader &reader)
    {
        const QString &name = tag.name;
        if (name == u"html" || name == u"head" || name == u"body")
            return true;
        if (topIs(u"colgroup") && name != u"col" && name != u"template")
            popTo(int(open.size()) - 1); // a column group holds only columns
        if (HtmlSource::IsRawTextElement(name))
            return openRawText(tag, reader);
        if (tableParts().contains(name) || name == u"col" || name == u"colgroup")
            return placeTablePart(tag);
        if (name == u"form" && formOpen && !templateOpen())
            return true; // a form inside a form is ignored
        closeImplied(tag);
        if (!keepsFormattingClosed().contains(name))
            reconstructFormatting();
        if (voidElements().contains(name))
            return true;
        const Space space = name == u"svg" ? Space::Svg : name == u"math" ? Space::MathMl : Space::Html;
        if (space != Space::Html && tag.selfClosing)
            return true;
        const bool placed = placeOrdinary(tag, space);
        formOpen = formOpen || (placed && name == u"form" && !templateOpen());
        return placed;
    }

    bool placeOrdinary(const Piece &tag, Space space)
    {
        const QString &name = tag.name;
        if (depth() >= MaxDepth) {
            drop(tag);
            return false;
        }
        if (space == Space::Html && formattingElements().contains(name)) {
            qsizetype attributesStart = tag.start + 1 + name.size();
            qsizetype attributesEnd = tag.attributes.empty() ? attributesStart : tag.attributes.back().stop;
            QString key = name + html.mid(attributesStart, attributesEnd - attributesStart);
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
            push({name, space, lastId});
        } else {
            push({name, space});
        }
        if (space == Space::Html && formattingMarkers().contains(name))
            formatting.push_back({name, {}, true});
        return true;
    }

    void endTag(const Piece &tag)
    {
        const QString &name = tag.name;
        if (name == u"html" || name == u"head" || name == u"body")
            return;
        if (auto d = dropped.find(name); d != dropped.end() && *d > 0) {
            --*d;
            replace(tag.start, tag.stop, {});
            return;
        }
        // In svg or math an end tag closes the element it names among those
        // above the nearest HTML element; without one there, the HTML rules hold.
        for (int i = int(open.size()) - 1; i >= 0 && open[size_t(i)].space != Space::Html; --i) {
            if (open[size_t(i)].name == name) {
                popTo(i);
                return;
            }
        }
        if (const int select = openSelect(); select >= 0)
            endTagInSelect(name, select);
        else
            htmlEndTag(name);
    }

    void endTagInSelect(const QString &name, int select)
    {
        if (name == u"option" && topIs(u"option"))
            popTo(int(open.size()) - 1);
        if (name == u"optgroup") {
            if (topIs(u"option") && open.size() >= 2 && open[open.size() - 2].isHtml(u"optgroup"))
                popTo(int(open.size()) - 1);
            if (topIs(u"optgroup"))
                popTo(int(open.size()) - 1);
        }
        if (name == u"select")
            popTo(select);
        if (tableParts().contains(name) && selectIsInTable(select) && findOpen(name, Scope::Table) >= 0) {
            popTo(select);
            htmlEndTag(name);
        }
    }

    void htmlEndTag(const QString &name)
    {
        if (name == u"form") {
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
                if (formatting[i - 1].name == name) {
                    formatting.erase(formatting.begin() + long(i - 1));
                    break;
                }
            }
            if (o >= 0)
                popTo(o);
            return;
        }
        int o = -1;
        if (name == u"table")
            o = findOpen(name, Scope::Root);
        else if (name == u"tr" || name == u"tbody" || name == u"thead" || name == u"tfoot" || name == u"td"
                 || name == u"th" || name == u"caption")
            o = findOpen(name, Scope::Table);
        else if (name == u"li")
            o = findOpen(name, Scope::ListItem);
        else if (name == u"p")
            o = findOpen(name, Scope::Button);
        else if (htmlSpecialElements().contains(name))
            o = findOpen(name, Scope::Element);
        else
            o = findOpen(name, Scope::Special);
        if (o >= 0)
            popTo(o);
        if (o >= 0 && (name == u"applet" || name == u"marquee" || name == u"object"))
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
