#pragma once

// The small CSS cascade of the layout: the browser's defaults for each tag,
// presentational attributes (align, FONT, BASEFONT, BODY colours and margins),
// the rules of <STYLE> elements and linked local style sheets (type, .class,
// type.class and #id selectors), then the inline style. Sizes are in pixels
// at text-size level 2; the layout applies the zoom factor to fonts only.

#include <QColor>
#include <QHash>
#include <QString>
#include <unordered_set>
#include <vector>

class HtmlDocument;
class Node;

enum class BoxDisplay { Inline, Block, ListItem, Table, TableRow, TableCell, TableCaption, None };
enum class TextAlign { Left, Center, Right, Justify };
enum class VerticalAlign { Baseline, Sub, Super, Middle };

struct ComputedStyle
{
    // Inherited.
    QString fontFamily;
    double fontSizePx = 16;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor color = Qt::black;
    TextAlign textAlign = TextAlign::Left;
    int lineHeightPercent = 0; // 0 = normal
    bool preserveWhitespace = false;
    bool hidden = false; // visibility:hidden
    bool pointingCursor = false;
    int baseFontSize = 3; // BASEFONT/FONT size 1..7 of the context

    // Not inherited.
    BoxDisplay display = BoxDisplay::Inline;
    VerticalAlign verticalAlign = VerticalAlign::Baseline;
    QColor background; // invalid = transparent
    // Behind the text of an inline element: its own background, else that of the
    // inline element around it. Block backgrounds are painted as their boxes.
    QColor textBackground;
    QString backgroundImage; // the url() of background-image, as written
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    int marginLeft = 0;
    int paddingLeft = 0;
    int borderWidth = 0;
    int width = -1; // px, -1 = auto
    int height = -1;

    bool operator==(const ComputedStyle &) const = default;
};

struct ComputedStyleHash
{
    size_t operator()(const ComputedStyle &style) const;
};

// The font-size table shared with the editor: size 1..7 <-> points.
double FontPointsForHtmlSize(int size);
int HtmlSizeForKeyword(const QString &keyword); // 0 when not a keyword

class CssCascade
{
public:
    explicit CssCascade(HtmlDocument &document);
    ~CssCascade();

    // Gathers the style sheets again (after a load or a change of a STYLE or LINK element).
    void reloadSheets();
    // Forgets all computed styles.
    void clear();
    // Forgets the computed styles of `top` and everything under it: a style
    // depends only on the element and its parent's style, so a changed
    // attribute or a new place in the tree touches no other element's.
    void forget(const Node &top);

    void setDefaultFont(const QString &family, double pointSize);

    // The computed style of an element; cached until clear().
    const ComputedStyle &styleOf(const Node &element);

private:
    struct Rule;
    ComputedStyle compute(const Node &element, const ComputedStyle &parent) const;
    void parseSheet(const QString &text);

    HtmlDocument &doc;
    std::vector<Rule> rules;
    // One style for each look, shared by every element that has it: a page of
    // a hundred thousand lines has only a handful of looks.
    std::unordered_set<ComputedStyle, ComputedStyleHash> looks;
    QHash<const Node *, const ComputedStyle *> cache; // into looks
    ComputedStyle root;
};
