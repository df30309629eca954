#include "platform/web/HtmlInputBounds.h"

#include "platform/htmlsource/HtmlSourceReader.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace HtmlInputBounds {

namespace {

using HtmlSource::Piece;
using HtmlSource::PieceKind;

// The pass follows the tree builder's stack of open elements closely enough
// to know the depth: it reads tags as the tokenizer reads them (skipping
// comments and the content of script, style and the like), applies the end
// tags that a start tag implies (a block closes an open P, an LI the open LI,
// a cell the open cell, ...), and pops to the element an end tag names within
// the scope where the parser would find it. Formatting elements also count while they wait to be
// reopened; as in the parser, a fourth identical one replaces the earliest.
// Where the estimate is off, it is off by a few levels, far below the bounds.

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

// Where the search for an open element to close stops.
const QSet<QString> &scopeBoundaries()
{
    static const QSet<QString> s = nameSet({"applet", "caption", "html", "table", "td", "th", "marquee", "object",
                                            "template", "svg", "math", "foreignobject"});
    return s;
}

// Elements that end the search of an end tag for an ordinary or list element.
const QSet<QString> &specialElements()
{
    static const QSet<QString> s = [] {
        QSet<QString> set = closesParagraph();
        set.unite(scopeBoundaries());
        set.unite(nameSet({"button", "tbody", "thead", "tfoot", "tr", "select", "colgroup", "frameset",
                           "noscript", "lwbasefont"}));
        return set;
    }();
    return s;
}

const QSet<QString> &formattingElements()
{
    static const QSet<QString> s = nameSet(
        {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
    return s;
}

// Opening one of these starts a fresh list of formatting elements; closing it drops that list.
const QSet<QString> &formattingMarkers()
{
    static const QSet<QString> s = nameSet({"applet", "object", "marquee", "td", "th", "caption", "template"});
    return s;
}

bool isHeading(const QString &name)
{
    return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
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
        HtmlSource::Reader reader(html);
        for (HtmlSource::Piece piece; reader.next(piece);) {
            switch (piece.kind) {
            case PieceKind::Text:
                reconstructFormatting(); // text reopens the formatting elements closed before it
                boundReferences(piece.start, piece.stop);
                break;
            case PieceKind::EscapableRawText:
                boundReferences(piece.start, piece.stop);
                break;
            case PieceKind::StartTag:
                startTag(piece);
                break;
            case PieceKind::EndTag:
                endTag(piece);
                break;
            default: // comments, declarations and raw text: the parser reads no references there
                break;
            }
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

    // The depth a new element would get, the formatting elements waiting to be reopened included.
    int depth() const { return int(open.size()) + formattingCount(true); }

    void push(const QString &name, int formattingId = 0)
    {
        open.push_back(name);
        openFormattingId.push_back(formattingId);
    }

    void reconstructFormatting()
    {
        for (size_t i = lastMarker(); i < formatting.size(); ++i) {
            if (!formatting[i].isOpen) {
                formatting[i].isOpen = true;
                push(formatting[i].name, formatting[i].id);
            }
        }
    }

    size_t lastMarker() const
    {
        for (size_t i = formatting.size(); i > 0; --i) {
            if (formatting[i - 1].marker)
                return i;
        }
        return 0;
    }

    // The index of the innermost open `name`, searching no further than a boundary; -1 when none.
    int findOpen(const QString &name, const QSet<QString> &boundaries, const QSet<QString> &alsoStop = {}) const
    {
        for (int i = int(open.size()) - 1; i >= 0; --i) {
            if (open[size_t(i)] == name)
                return i;
            if (boundaries.contains(open[size_t(i)]) || alsoStop.contains(open[size_t(i)]))
                return -1;
        }
        return -1;
    }

    void popTo(int index)
    {
        while (int(open.size()) > index) {
            if (formattingMarkers().contains(open.back()))
                formatting.resize(lastMarker() > 0 ? lastMarker() - 1 : 0);
            if (int id = openFormattingId.back()) {
                for (Formatting &f : formatting)
                    f.isOpen = f.isOpen && f.id != id;
            }
            open.pop_back();
            openFormattingId.pop_back();
        }
    }

    void closeImplied(const Piece &tag)
    {
        const QString &name = tag.name;
        static const QSet<QString> none;
        static const QSet<QString> rootScope = nameSet({"html", "template"});
        static const QSet<QString> buttonScope = nameSet({"button"});
        static const QSet<QString> tableScope = nameSet({"table", "html", "template"});
        static const QSet<QString> rowScope = nameSet({"tr", "table", "html", "template"});
        static const QSet<QString> keepsItems = nameSet({"address", "div", "p"});
        // (A table leaves the paragraph open: pages without a doctype are parsed in quirks mode.)
        if (closesParagraph().contains(name) || name == u"hr") {
            if (int p = findOpen(QStringLiteral("p"), scopeBoundaries(), buttonScope); p >= 0)
                popTo(p);
        }
        if (isHeading(name) && !open.empty() && isHeading(open.back()))
            popTo(int(open.size()) - 1);
        if (name == u"li" || name == u"dd" || name == u"dt") {
            for (int i = int(open.size()) - 1; i >= 0; --i) {
                const QString &o = open[size_t(i)];
                bool item = name == u"li" ? o == u"li" : (o == u"dd" || o == u"dt");
                if (item) {
                    popTo(i);
                    break;
                }
                if (specialElements().contains(o) && !keepsItems.contains(o))
                    break;
            }
        }
        if ((name == u"option" || name == u"optgroup") && !open.empty() && open.back() == u"option")
            popTo(int(open.size()) - 1);
        if (name == u"optgroup" && !open.empty() && open.back() == u"optgroup")
            popTo(int(open.size()) - 1);
        if (name == u"tr") {
            if (int r = findOpen(QStringLiteral("tr"), tableScope); r >= 0)
                popTo(r);
        }
        if (name == u"td" || name == u"th") {
            int cell = std::max(findOpen(QStringLiteral("td"), rowScope), findOpen(QStringLiteral("th"), rowScope));
            if (cell >= 0)
                popTo(cell);
        }
        if (name == u"tbody" || name == u"thead" || name == u"tfoot" || name == u"caption" || name == u"colgroup") {
            if (int t = findOpen(QStringLiteral("table"), none, rootScope); t >= 0)
                popTo(t + 1);
        }
        if (name == u"a" || name == u"nobr" || name == u"button") {
            // A second one closes the first.
            if (int o = findOpen(name, scopeBoundaries()); o >= 0)
                popTo(o);
            for (size_t i = formatting.size(); i > lastMarker(); --i) {
                if (formatting[i - 1].name == name) {
                    formatting.erase(formatting.begin() + long(i - 1));
                    break;
                }
            }
        }
    }

    // A row directly in a table gets a body, a cell a row.
    void openImpliedTableParts(const QString &name)
    {
        bool cell = name == u"td" || name == u"th";
        if ((cell || name == u"tr") && !open.empty() && open.back() == u"table")
            push(QStringLiteral("tbody"));
        if (cell && !open.empty()
            && (open.back() == u"tbody" || open.back() == u"thead" || open.back() == u"tfoot"))
            push(QStringLiteral("tr"));
    }

    bool inForeignContent() const
    {
        for (const QString &o : open) {
            if (o == u"svg" || o == u"math")
                return true;
        }
        return false;
    }

    void drop(const Piece &tag)
    {
        replace(tag.start, tag.stop, {});
        ++dropped[tag.name];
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

    void startTag(const Piece &tag)
    {
        if (!tag.ends && HtmlSource::IsRawTextElement(tag.name)) {
            // A script, style sheet or title that never ends would take the
            // rest of the page into it, out of sight: the text after it stays the page's.
            replace(tag.start, tag.stop, {});
            return;
        }
        if (!placeStartTag(tag))
            return;
        const bool tooMany = int(tag.attributeEnds.size()) > MaxAttributes;
        const qsizetype keptEnd = tooMany ? tag.attributeEnds[size_t(MaxAttributes - 1)] : tag.stop;
        boundReferences(tag.start, keptEnd);
        if (tooMany) // the first attributes and the tag's own end
            replace(keptEnd, tag.stop, tag.selfClosing ? u"/>" : u">");
    }

    // False when the tag is left out.
    bool placeStartTag(const Piece &tag)
    {
        const QString &name = tag.name;
        if (name == u"html" || name == u"head" || name == u"body" || HtmlSource::IsRawTextElement(name))
            return true;
        closeImplied(tag);
        if (voidElements().contains(name) || (tag.selfClosing && inForeignContent()))
            return true;
        openImpliedTableParts(name);
        if (!specialElements().contains(name))
            reconstructFormatting();
        if (depth() >= MaxDepth) {
            drop(tag);
            return false;
        }
        if (formattingElements().contains(name)) {
            qsizetype attributesStart = tag.start + 1 + name.size();
            qsizetype attributesEnd = tag.attributeEnds.empty() ? attributesStart : tag.attributeEnds.back();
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
            push(name, lastId);
        } else {
            push(name);
        }
        if (formattingMarkers().contains(name))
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
        static const QSet<QString> none;
        static const QSet<QString> rootScope = nameSet({"html", "template"});
        static const QSet<QString> tableScope = nameSet({"table", "html", "template"});
        static const QSet<QString> listScope = nameSet({"ol", "ul"});
        static const QSet<QString> buttonScope = nameSet({"button"});
        if (formattingElements().contains(name)) {
            int o = findOpen(name, scopeBoundaries());
            bool blockAbove = false;
            for (size_t i = size_t(std::max(o, 0)) + 1; o >= 0 && i < open.size(); ++i)
                blockAbove = blockAbove || specialElements().contains(open[i]);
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
            o = findOpen(name, none, rootScope);
        else if (name == u"tr" || name == u"tbody" || name == u"thead" || name == u"tfoot" || name == u"td"
                 || name == u"th" || name == u"caption")
            o = findOpen(name, none, tableScope);
        else if (name == u"li")
            o = findOpen(name, scopeBoundaries(), listScope);
        else if (name == u"p")
            o = findOpen(name, scopeBoundaries(), buttonScope);
        else if (specialElements().contains(name))
            o = findOpen(name, scopeBoundaries());
        else
            o = findOpen(name, specialElements());
        if (o >= 0)
            popTo(o);
    }

    const QString &html;
    QString out;
    qsizetype copied = 0;
    bool changed = false;
    std::vector<QString> open; // below HTML and BODY
    std::vector<int> openFormattingId; // for each open element: its formatting entry, or 0
    std::vector<Formatting> formatting;
    int lastId = 0;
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
