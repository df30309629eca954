/*
 * Works out each element's style from inherited values, tag defaults, presentational attributes,
 * simple style-sheet rules and the style attribute. reloadSheets gathers STYLE blocks and linked
 * sheets into rules sorted by specificity. styleOf computes an element after its element ancestors
 * and memoises the result per node. Equal results are stored once in looks and shared through
 * cache pointers. A changed subtree must be passed to forget, and reloadSheets and setDefaultFont
 * empty both caches.
 */
#include "platform/webview/CssCascade.h"

#include "platform/web/DomNode.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "platform/webview/PageFiles.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Points for HTML font sizes 1 to 7, indexed by size minus one, so size 3 is 10 pt.
const double PointsPerHtmlSize[7] = {8, 9, 10, 12, 14, 18, 24};
// SizeKeywords[i] names the same size as PointsPerHtmlSize[i], so "medium" is size 4, 12 pt.
const char *const SizeKeywords[7] = {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"};

// CSS sets 96 px to 72 pt, so 12 pt gives 16 px.
double pointsToPx(double pt)
{
    return pt * 4.0 / 3.0;
}

// A CSS length in px; `percentOf` resolves "%", `em` resolves "em". False when not a length.
bool parseLength(QString v, double em, double percentOf, double &px)
{
    v = v.trimmed().toLower();
    if (v.isEmpty())
        return false;
    double factor = 1;
    if (v.endsWith(u"px")) {
        v.chop(2);
    } else if (v.endsWith(u"pt")) {
        v.chop(2);
        factor = 4.0 / 3.0;
    } else if (v.endsWith(u"em")) {
        v.chop(2);
        factor = em;
    } else if (v.endsWith(u'%')) {
        v.chop(1);
        factor = percentOf / 100.0;
    }
    bool ok = false;
    double n = v.trimmed().toDouble(&ok);
    if (!ok)
        return false;
    px = n * factor;
    return true;
}

// Rounds to whole pixels, so "1.2em" at 15 px gives 18. Empty or unparsable text such as "auto"
// returns fallback.
int parsePx(const QString &v, double em, int fallback)
{
    double px = 0;
    return parseLength(v, em, 0, px) ? int(std::lround(px)) : fallback;
}

QColor parseColour(const QString &value)
{
    QString v = value.trimmed();
    if (v.isEmpty())
        return {};
    QColor c = QColor::fromString(v);
    // Legacy attributes often give hex without the hash, so "ff0000" is retried as "#ff0000". An
    // empty value yields an invalid colour, which callers treat as leaving the old one.
    if (!c.isValid() && !v.startsWith(u'#'))
        c = QColor::fromString(QStringLiteral("#") + v);
    return c;
}

QString firstFamily(const QString &list)
{
    QString f = list.section(u',', 0, 0).trimmed();
    // Only the first family of the list is kept, with one pair of quotes removed: "'Arial Black',
    // sans-serif" gives Arial Black.
    if (f.size() >= 2 && (f.startsWith(u'"') || f.startsWith(u'\'')))
        f = f.mid(1, f.size() - 2);
    return f;
}

bool inList(QStringView tag, std::initializer_list<QStringView> tags)
{
    for (QStringView t : tags) {
        if (tag == t)
            return true;
    }
    return false;
}

// Treats "middle" like "center". Any unknown or empty value returns fallback unchanged.
TextAlign alignOf(const QString &value, TextAlign fallback)
{
    QString v = value.trimmed().toLower();
    if (v == u"center" || v == u"middle")
        return TextAlign::Center;
    if (v == u"right")
        return TextAlign::Right;
    if (v == u"justify")
        return TextAlign::Justify;
    if (v == u"left")
        return TextAlign::Left;
    return fallback;
}

void setFontHtmlSize(ComputedStyle &s, const QString &value)
{
    QString v = value.trimmed();
    bool ok = false;
    int n = v.toInt(&ok);
    if (!ok)
        return;
    // A signed value is relative to the inherited base size, so with baseFontSize 3, "+2" gives 5,
    // which is 14 pt. The clamp turns "-5" into size 1.
    if (v.startsWith(u'+') || v.startsWith(u'-'))
        n += s.baseFontSize;
    n = std::clamp(n, 1, 7);
    s.fontSizePx = pointsToPx(PointsPerHtmlSize[n - 1]);
}

// Applies one CSS property to s and ignores unknown properties. Font-size keywords, em and %
// resolve against parent, while other em lengths use s as built so far.
void applyDeclaration(ComputedStyle &s, const QString &name, const QString &rawValue, const ComputedStyle &parent)
{
    QString value = rawValue;
    // The marker is only stripped so that the value parses. Precedence still comes from the order
    // in which compute applies declarations.
    if (value.contains(u'!')) {
        static const QRegularExpression important(QStringLiteral("\\s*!important\\s*$"),
                                                  QRegularExpression::CaseInsensitiveOption);
        value.remove(important);
    }
    QString v = value.trimmed().toLower();
    // In "font-size: 20px; margin: 1em" the margin is 20 px, because the earlier declaration has
    // already changed s.
    double em = s.fontSizePx;
    if (name == u"color") {
        if (QColor c = parseColour(value); c.isValid())
            s.color = c;
    } else if (name == u"background-color" || name == u"background") {
        // Only the shorthand's first word is tried as a colour, so "red url(a.png)" sets red while
        // "url(a.png) red" leaves the background unchanged.
        if (QColor c = parseColour(value.section(u' ', 0, 0)); c.isValid())
            s.background = c;
    } else if (name == u"background-image") {
        QString url = value.trimmed();
        // url("a.png") and url(a.png) both give a.png, and "none" clears the image.
        if (url.startsWith(u"url(", Qt::CaseInsensitive) && url.endsWith(u')'))
            url = url.mid(4, url.size() - 5).trimmed();
        if (url.size() >= 2 && (url.startsWith(u'"') || url.startsWith(u'\'')))
            url = url.mid(1, url.size() - 2);
        s.backgroundImage = url.compare(u"none", Qt::CaseInsensitive) == 0 ? QString() : url;
    } else if (name == u"font") {
        // The shorthand: [style] [weight] size[/line-height] family.
        QStringList parts = value.simplified().split(u' ');
        s.italic = s.bold = false;
        while (!parts.isEmpty()) {
            QString word = parts.takeFirst();
            QString lower = word.toLower();
            if (lower == u"italic" || lower == u"oblique") {
                s.italic = true;
            } else if (lower == u"bold" || lower == u"bolder" || lower == u"700") {
                s.bold = true;
            } else if (lower == u"normal") {
                continue;
            } else {
                // The first word that is not a style or weight keyword is the size. Any
                // /line-height part is dropped, and the remaining words form the family list.
                // "italic bold 12pt/14pt Arial, serif" gives italic, bold, 16 px and Arial.
                applyDeclaration(s, QStringLiteral("font-size"), word.section(u'/', 0, 0), parent);
                if (!parts.isEmpty())
                    s.fontFamily = firstFamily(parts.join(u' '));
                break;
            }
        }
    } else if (name == u"font-family") {
        s.fontFamily = firstFamily(value);
    } else if (name == u"font-size") {
        // HtmlSizeForKeyword returns 0 for a non-keyword, so this branch runs only for names such
        // as "large", which is size 5, 14 pt.
        if (int n = HtmlSizeForKeyword(v)) {
            s.fontSizePx = pointsToPx(PointsPerHtmlSize[n - 1]);
        } else if (v == u"larger") {
            // Scales the parent size by 1.2, so 16 px becomes 19.2 px, or about 13.3 px for
            // smaller.
            s.fontSizePx = parent.fontSizePx * 1.2;
        } else if (v == u"smaller") {
            s.fontSizePx = parent.fontSizePx / 1.2;
        } else {
            double px = 0;
            // em and % both resolve against the parent size, so "150%" under 16 px gives 24 px.
            // Zero or negative results are ignored.
            if (parseLength(v, parent.fontSizePx, parent.fontSizePx, px) && px > 0)
                s.fontSizePx = px;
        }
    } else if (name == u"font-weight") {
        bool ok = false;
        int w = v.toInt(&ok);
        // Numeric weights count as bold from 600. Among keywords only bold and bolder set it, so
        // "lighter" clears it.
        s.bold = ok ? w >= 600 : (v == u"bold" || v == u"bolder");
    } else if (name == u"font-style") {
        s.italic = v == u"italic" || v == u"oblique";
    } else if (name == u"text-decoration") {
        // Both flags come from the one value, so "none" clears underline and strike together.
        s.underline = v.contains(u"underline");
        s.strike = v.contains(u"line-through");
    } else if (name == u"text-align") {
        s.textAlign = alignOf(v, s.textAlign);
    } else if (name == u"line-height") {
        double px = 0;
        // Stored as a percentage of the font size, with 0 meaning normal. "150%", "1.5" and, at a
        // 16 px font, "24px" all give 150. The comma expression fills ok before testing it.
        if (v == u"normal")
            s.lineHeightPercent = 0;
        else if (v.endsWith(u'%'))
            s.lineHeightPercent = v.chopped(1).toInt();
        else if (bool ok = false; v.toDouble(&ok), ok)
            s.lineHeightPercent = int(v.toDouble() * 100);
        else if (parseLength(v, em, 0, px) && em > 0)
            s.lineHeightPercent = int(px * 100 / em);
    } else if (name == u"margin") {
        QStringList parts = v.split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return;
        // Missing values follow CSS, so "5px 10px" gives 5, 10, 5, 10. A part that does not parse,
        // such as "auto", keeps that side's old margin.
        QString t = parts[0], r = parts.value(1, t), b = parts.value(2, t), l = parts.value(3, r);
        s.marginTop = parsePx(t, em, s.marginTop);
        s.marginRight = parsePx(r, em, s.marginRight);
        s.marginBottom = parsePx(b, em, s.marginBottom);
        s.marginLeft = parsePx(l, em, s.marginLeft);
    } else if (name == u"margin-top") {
        s.marginTop = parsePx(v, em, s.marginTop);
    } else if (name == u"margin-bottom") {
        s.marginBottom = parsePx(v, em, s.marginBottom);
    } else if (name == u"margin-left") {
        s.marginLeft = parsePx(v, em, s.marginLeft);
    } else if (name == u"margin-right") {
        s.marginRight = parsePx(v, em, s.marginRight);
    } else if (name == u"padding-left") {
        s.paddingLeft = parsePx(v, em, s.paddingLeft);
    } else if (name == u"border-width") {
        s.borderWidth = parsePx(v, em, s.borderWidth);
    } else if (name == u"width") {
        s.width = parsePx(v, em, s.width);
    } else if (name == u"height") {
        s.height = parsePx(v, em, s.height);
    } else if (name == u"visibility") {
        s.hidden = v == u"hidden";
    } else if (name == u"display") {
        // Other display values keep whatever the tag defaults chose, such as TableCell.
        if (v == u"none")
            s.display = BoxDisplay::None;
        else if (v == u"block")
            s.display = BoxDisplay::Block;
        else if (v == u"inline")
            s.display = BoxDisplay::Inline;
    } else if (name == u"cursor") {
        s.pointingCursor = v == u"hand" || v == u"pointer";
    } else if (name == u"white-space") {
        s.preserveWhitespace = v == u"pre";
    } else if (name == u"vertical-align") {
        if (v == u"sub")
            s.verticalAlign = VerticalAlign::Sub;
        else if (v == u"super")
            s.verticalAlign = VerticalAlign::Super;
    }
}

// Browser defaults and presentational attributes of one element.
void applyTagDefaults(ComputedStyle &s, const Node &e)
{
    const QString &t = e.tag();
    // em is the inherited size, so heading margins use the parent's size. Under 16 px, H1 gets 32
    // px text and margins of lround(10.72) = 11.
    double em = s.fontSizePx;
    auto blockMargins = [&](double factor) { s.marginTop = s.marginBottom = int(std::lround(s.fontSizePx * factor)); };
    // A first guess that later branches may replace, as LI, TABLE and TD do.
    if (HtmlTags::isBlock(t))
        s.display = BoxDisplay::Block;
    // Non-rendering elements return before align and bgcolor are read. compute then skips sheet
    // rules for them, so no style can show them.
    if (inList(t,
               {u"HEAD", u"SCRIPT", u"STYLE", u"TITLE", u"META", u"LINK", u"NOSCRIPT", u"AREA", u"MAP", u"PARAM",
                u"NOFRAMES", u"TEMPLATE"})
        || (t == u"INPUT" && e.attributeValue(u"type").compare(u"hidden", Qt::CaseInsensitive) == 0)) {
        s.display = BoxDisplay::None;
        return;
    }
    if (t.size() == 2 && t[0] == u'H' && t[1] >= u'1' && t[1] <= u'6') {
        static const double sizes[6] = {2.0, 1.5, 1.17, 1.0, 0.83, 0.67};
        static const double margins[6] = {0.67, 0.83, 1.0, 1.33, 1.67, 2.33};
        int level = t[1].unicode() - u'1';
        s.fontSizePx = em * sizes[level];
        s.bold = true;
        s.marginTop = s.marginBottom = int(std::lround(em * margins[level]));
    } else if (t == u"P" || t == u"DL") {
        blockMargins(1.0);
    } else if (t == u"UL" || t == u"OL") {
        blockMargins(1.0);
        s.paddingLeft = 40;
    } else if (t == u"LI") {
        s.display = BoxDisplay::ListItem;
    } else if (t == u"DD") {
        s.marginLeft = 40;
    } else if (t == u"BLOCKQUOTE") {
        blockMargins(1.0);
        s.marginLeft = s.marginRight = 40;
    } else if (t == u"PRE" || t == u"XMP" || t == u"LISTING" || t == u"PLAINTEXT") {
        blockMargins(1.0);
        s.preserveWhitespace = true;
        s.fontFamily = QStringLiteral("monospace");
        // 13/16 of the inherited size, so 16 px becomes 13 px.
        s.fontSizePx = em * 13.0 / 16.0;
    } else if (t == u"TT" || t == u"CODE" || t == u"KBD" || t == u"SAMP") {
        s.fontFamily = QStringLiteral("monospace");
    } else if (t == u"TEXTAREA") {
        s.preserveWhitespace = true;
    } else if (t == u"CENTER") {
        s.textAlign = TextAlign::Center;
    } else if (t == u"HR") {
        s.marginTop = s.marginBottom = 7;
    } else if (t == u"TABLE") {
        s.display = BoxDisplay::Table;
        s.textAlign = TextAlign::Left;
    } else if (t == u"TR") {
        s.display = BoxDisplay::TableRow;
    } else if (t == u"TD" || t == u"TH") {
        s.display = BoxDisplay::TableCell;
        if (t == u"TH") {
            s.bold = true;
            s.textAlign = TextAlign::Center;
        }
    } else if (t == u"CAPTION") {
        s.display = BoxDisplay::TableCaption;
        s.textAlign = TextAlign::Center;
    } else if (t == u"B" || t == u"STRONG") {
        s.bold = true;
    } else if (t == u"I" || t == u"EM" || t == u"CITE" || t == u"VAR" || t == u"DFN" || t == u"ADDRESS") {
        s.italic = true;
    } else if (t == u"U" || t == u"INS") {
        s.underline = true;
    } else if (t == u"STRIKE" || t == u"S" || t == u"DEL") {
        s.strike = true;
    } else if (t == u"SUB" || t == u"SUP") {
        s.verticalAlign = t == u"SUB" ? VerticalAlign::Sub : VerticalAlign::Super;
        s.fontSizePx = em * 0.83;
    } else if (t == u"BIG") {
        s.fontSizePx = em * 1.2;
    } else if (t == u"SMALL") {
        s.fontSizePx = em / 1.2;
    } else if (t == u"A") {
        // Only anchors with an href attribute get link styling. A bare named anchor keeps its
        // parent's look.
        if (e.attribute(u"href")) {
            s.color = QColor(0, 0, 255);
            s.underline = true;
            s.pointingCursor = true;
        }
    } else if (t == u"FONT" || t == u"BASEFONT") {
        if (QString face = e.attributeValue(u"face"); !face.isEmpty())
            s.fontFamily = firstFamily(face);
        if (QColor c = parseColour(e.attributeValue(u"color")); c.isValid())
            s.color = c;
        // "+1" is taken relative to the base size inherited from a BASEFONT ancestor. BASEFONT
        // also records its own size as the base its descendants inherit.
        if (e.attribute(u"size")) {
            setFontHtmlSize(s, e.attributeValue(u"size"));
            if (t == u"BASEFONT")
                s.baseFontSize = std::clamp(e.attributeValue(u"size").trimmed().toInt(), 1, 7);
        }
    } else if (t == u"BODY") {
        s.display = BoxDisplay::Block;
        // Empty attributes fall back through parsePx to 10 px at the sides and 15 px at top and
        // bottom.
        s.marginLeft = parsePx(e.attributeValue(u"leftmargin"), em, 10);
        s.marginRight = parsePx(e.attributeValue(u"rightmargin"), em, 10);
        s.marginTop = parsePx(e.attributeValue(u"topmargin"), em, 15);
        s.marginBottom = parsePx(e.attributeValue(u"bottommargin"), em, 15);
        if (QColor c = parseColour(e.attributeValue(u"text")); c.isValid())
            s.color = c;
        if (QColor c = parseColour(e.attributeValue(u"bgcolor")); c.isValid())
            s.background = c;
    }
    // Read after the tag branches, so <TH align=left> overrides the centring set above.
    if (inList(t, {u"P", u"DIV", u"H1", u"H2", u"H3", u"H4", u"H5", u"H6", u"TD", u"TH", u"TR", u"CAPTION"})) {
        if (const Attribute *a = e.attribute(u"align"))
            s.textAlign = alignOf(a->value, s.textAlign);
    }
    if (inList(t, {u"TD", u"TH", u"TR", u"TABLE"})) {
        if (QColor c = parseColour(e.attributeValue(u"bgcolor")); c.isValid())
            s.background = c;
    }
}

} // namespace

// Out-of-range sizes are clamped, so 0 gives 8 pt and 9 gives 24 pt.
double FontPointsForHtmlSize(int size)
{
    return PointsPerHtmlSize[std::clamp(size, 1, 7) - 1];
}

// Case is ignored, so "X-Large" gives 6. Non-keywords give 0.
int HtmlSizeForKeyword(const QString &keyword)
{
    for (int i = 0; i < 7; ++i) {
        if (keyword.compare(QLatin1String(SizeKeywords[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

// A rule matches when each of its non-empty parts matches the element.
struct CssCascade::Rule
{
    QString tag; // upper case, "" = any
    QString cls;
    QString id;
    int specificity = 0;
    std::vector<StyleDeclaration> declarations;
};

CssCascade::CssCascade(HtmlDocument &document)
    : doc(document)
{
    // Times New Roman at 12 pt makes the root font 16 px.
    setDefaultFont(QStringLiteral("Times New Roman"), 12);
}

CssCascade::~CssCascade() = default;

void CssCascade::setDefaultFont(const QString &family, double pointSize)
{
    // root holds what top-level elements inherit. The caches are dropped because every computed
    // style derives from it.
    root = ComputedStyle();
    root.fontFamily = family;
    root.fontSizePx = pointsToPx(pointSize);
    root.display = BoxDisplay::Block;
    clear();
}

size_t ComputedStyleHash::operator()(const ComputedStyle &s) const
{
    const int flags = int(s.bold) | int(s.italic) << 1 | int(s.underline) << 2 | int(s.strike) << 3
                      | int(s.preserveWhitespace) << 4 | int(s.hidden) << 5 | int(s.pointingCursor) << 6;
    // Equal styles must hash equal for looks to share them, so every field hashed here must also
    // take part in ComputedStyle equality.
    return qHashMulti(0, s.fontFamily, s.fontSizePx, flags, s.color.rgba(), int(s.textAlign), s.lineHeightPercent,
                      s.baseFontSize, int(s.display), int(s.verticalAlign), s.background.rgba(),
                      s.textBackground.rgba(), s.backgroundImage, s.marginTop, s.marginRight, s.marginBottom,
                      s.marginLeft, s.paddingLeft, s.borderWidth, s.width, s.height);
}

void CssCascade::clear()
{
    // cache holds pointers into looks, so the two are emptied together.
    cache.clear();
    looks.clear();
}

void CssCascade::forget(const Node &top)
{
    // Children inherit from their parent's style, so the whole subtree leaves cache, walked with
    // an explicit stack. Entries in looks stay until clear.
    if (cache.isEmpty())
        return;
    std::vector<const Node *> stack {&top};
    while (!stack.empty()) {
        const Node *n = stack.back();
        stack.pop_back();
        cache.remove(n);
        for (const auto &c : n->children)
            stack.push_back(c.get());
    }
}

void CssCascade::reloadSheets()
{
    // Cached styles reflect the old rules, so they go as well.
    rules.clear();
    clear();
    for (Node *e : doc.elementOrder()) {
        if (e->is(u"STYLE")) {
            QString text;
            for (const auto &c : e->children)
                text += c->data();
            parseSheet(text);
        } else if (e->is(u"LINK") && e->attributeValue(u"rel").compare(u"stylesheet", Qt::CaseInsensitive) == 0) {
            // Like its pictures, a page's style sheets come from its own folder and below.
            const QString sheet = PageFile(doc, e->attributeValue(u"href"));
            QFile file(sheet);
            // An empty path or a file that fails to open adds no rules. Contents are decoded as
            // UTF-8.
            if (!sheet.isEmpty() && file.open(QIODevice::ReadOnly))
                parseSheet(QString::fromUtf8(file.readAll()));
        }
    }
}

void CssCascade::parseSheet(const QString &source)
{
    // Comments are matched non-greedily, so text between two comments survives. HTML comment
    // markers around a STYLE block are dropped as well.
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    // Matches only tag, .class and #id in that order, each optional: "P.note#x" gives P, note and
    // x.
    static const QRegularExpression simple(QStringLiteral("^([A-Za-z][A-Za-z0-9]*)?(?:\\.([\\w-]+))?(?:#([\\w-]+))?$"));
    QString text = source;
    text.remove(comments);
    text.remove(QStringLiteral("<!--"));
    text.remove(QStringLiteral("-->"));
    qsizetype pos = 0;
    while (true) {
        qsizetype open = text.indexOf(u'{', pos);
        if (open < 0)
            break;
        qsizetype close = text.indexOf(u'}', open);
        // A block without a closing brace runs to the end of the text.
        if (close < 0)
            close = text.size();
        QString selectors = text.mid(pos, open - pos).trimmed();
        auto declarations = ParseStyleDeclarations(text.mid(open + 1, close - open - 1));
        pos = close + 1;
        // At-rules are skipped together with their text up to the first closing brace.
        if (selectors.startsWith(u'@'))
            continue;
        for (const QString &one : selectors.split(u',')) {
            QRegularExpressionMatch m = simple.match(one.trimmed());
            // The pattern matches an empty string, so the emptiness test keeps "P," from making a
            // rule that matches every element.
            if (!m.hasMatch() || one.trimmed().isEmpty())
                continue; // descendant and other complex selectors: not used by our pages
            Rule r;
            r.tag = m.captured(1).toUpper();
            r.cls = m.captured(2);
            r.id = m.captured(3);
            // Scores 100 for an id, 10 for a class and 1 for a tag, so "P.note" is 11.
            r.specificity = (r.id.isEmpty() ? 0 : 100) + (r.cls.isEmpty() ? 0 : 10) + (r.tag.isEmpty() ? 0 : 1);
            r.declarations = declarations;
            rules.push_back(std::move(r));
        }
    }
    // Stable sorting keeps source order among equal specificity. compute therefore applies the
    // later rule last, and it wins.
    std::stable_sort(rules.begin(), rules.end(),
                     [](const Rule &a, const Rule &b) { return a.specificity < b.specificity; });
}

const ComputedStyle &CssCascade::styleOf(const Node &element)
{
    // Returns a reference into looks that stays valid until clear. The key is the node's address,
    // so a changed node must be forgotten first.
    auto it = cache.constFind(&element);
    if (it != cache.constEnd())
        return **it;
    const Node *parent = element.parent;
    // Ancestors are computed first by recursion. An element whose parent is missing or not an
    // element inherits from root.
    const ComputedStyle &parentStyle = parent && parent->isElement() ? styleOf(*parent) : root;
    // Equal styles collapse to one entry in looks. Set elements do not move on insertion, so the
    // cached pointer stays valid.
    const ComputedStyle *shared = &*looks.insert(compute(element, parentStyle)).first;
    cache.insert(&element, shared);
    return *shared;
}

ComputedStyle CssCascade::compute(const Node &e, const ComputedStyle &parent) const
{
    // Only inherited properties come from parent. Margins, sizes, display and backgrounds start
    // from ComputedStyle's defaults.
    ComputedStyle s;
    s.fontFamily = parent.fontFamily;
    s.fontSizePx = parent.fontSizePx;
    s.bold = parent.bold;
    s.italic = parent.italic;
    s.underline = parent.underline;
    s.strike = parent.strike;
    s.color = parent.color;
    s.textAlign = parent.textAlign;
    s.lineHeightPercent = parent.lineHeightPercent;
    s.preserveWhitespace = parent.preserveWhitespace;
    s.hidden = parent.hidden;
    s.pointingCursor = parent.pointingCursor;
    s.baseFontSize = parent.baseFontSize;
    // Precedence follows order: tag defaults first, then sheet rules by ascending specificity,
    // then the style attribute.
    applyTagDefaults(s, e);
    if (s.display == BoxDisplay::None)
        return s;
    QString classes = e.attributeValue(u"class");
    QString id = e.attributeValue(u"id");
    for (const Rule &r : rules) {
        // Rule tags are upper-cased while e.tag() is compared as it is. Ids and classes compare
        // without case.
        if (!r.tag.isEmpty() && r.tag != e.tag())
            continue;
        if (!r.id.isEmpty() && r.id.compare(id, Qt::CaseInsensitive) != 0)
            continue;
        if (!r.cls.isEmpty()) {
            bool found = false;
            // class is a space-separated list, and any member may match.
            for (QStringView c : QStringView(classes).split(u' ', Qt::SkipEmptyParts))
                found = found || c.compare(r.cls, Qt::CaseInsensitive) == 0;
            if (!found)
                continue;
        }
        for (const auto &d : r.declarations)
            applyDeclaration(s, d.name, d.value, parent);
    }
    if (const Attribute *style = e.attribute(u"style")) {
        for (const auto &d : ParseStyleDeclarations(style->value))
            applyDeclaration(s, d.name, d.value, parent);
    }
    // A visible inline box without its own background passes on its parent's text background, so
    // nested SPANs keep an outer highlight.
    if (s.display == BoxDisplay::Inline && !s.hidden)
        s.textBackground = s.background.isValid() ? s.background : parent.textBackground;
    return s;
}
