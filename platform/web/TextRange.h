#pragma once

// A text range of the old object model: two live DOM boundary points in one
// document, compared and moved by caret positions (CaretUnits). Handles are
// shared: copying a TextRange gives the same range, duplicate() a new one.
// Every editing member is one undo unit. No member throws; on a null range
// a getter gives a neutral value and a mutating call returns false.
//
// Units for move/moveStart/moveEnd/expand: "character", "word", "textedit"
// (any case). Endpoint names: "StartToStart", "StartToEnd", "EndToStart",
// "EndToEnd" (this range's end first, the other range's end second).

#include "platform/web/CaretUnits.h"
#include "platform/web/HtmlElement.h"

#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class HtmlDocument;
struct RangeData;

class TextRange
{
public:
    TextRange() = default;
    // A range over the element's content (document.body.createTextRange()).
    static TextRange create(const HtmlElement &element);
    static TextRange create(HtmlDocument &document);
    // A range at the given points, tracked like any other.
    static TextRange fromPoints(HtmlDocument &document, const DomPoint &start, const DomPoint &end);

    bool isNull() const;
    HtmlDocument *document() const;

    TextRange duplicate() const;
    void collapse(bool toStart = true);
    int move(const QString &unit, int count = 1);
    int moveStart(const QString &unit, int count = 1);
    int moveEnd(const QString &unit, int count = 1);
    bool expand(const QString &unit);
    bool moveToElementText(const HtmlElement &element);
    bool moveToPoint(int x, int y);
    bool setEndPoint(const QString &how, const TextRange &other);
    int compareEndPoints(const QString &how, const TextRange &other) const;
    bool isEqual(const TextRange &other) const;
    HtmlElement parentElement() const;

    QString text() const;
    bool setText(const QString &value);
    QString htmlText() const;
    bool pasteHTML(const QString &html);
    bool findText(const QString &needle, int count = 1, int flags = 0);

    bool select();
    bool scrollIntoView(bool alignTop = true);
    bool execCommand(const QString &command, bool showUi = false, const QString &value = {});

    // Geometry from the view's RangeGeometry (0 and empty without one).
    std::vector<QRect> getClientRects() const;
    QRect getBoundingClientRect() const;
    int boundingLeft() const { return getBoundingClientRect().left(); }
    int boundingTop() const { return getBoundingClientRect().top(); }
    int boundingWidth() const { return getBoundingClientRect().width(); }
    int boundingHeight() const { return getBoundingClientRect().height(); }
    int offsetLeft() const { return boundingLeft(); }
    int offsetTop() const { return boundingTop(); }

    // Engine access: the boundary points and their caret positions.
    DomPoint startPoint() const;
    DomPoint endPoint() const;
    void setPoints(const DomPoint &start, const DomPoint &end);
    int startPosition() const;
    int endPosition() const;
    bool isCollapsed() const;
    // Deletes the content (joining the blocks it spans) and collapses the
    // range; `tidy` for a plain deletion (see RangeEdit::deleteContents).
    void deleteContents(bool tidy);

private:
    explicit TextRange(std::shared_ptr<RangeData> data);
    CaretUnits *units() const;
    int moveBoundary(bool start, const QString &unit, int count);

    std::shared_ptr<RangeData> d;
};

// A selection of whole objects (a picture, a table): the control range.
class ControlRange
{
public:
    ControlRange() = default;
    explicit ControlRange(std::vector<HtmlElement> elements)
        : elements(std::move(elements))
    {
    }
    int length() const { return int(elements.size()); }
    HtmlElement item(int index) const
    {
        return index >= 0 && index < length() ? elements[size_t(index)] : HtmlElement();
    }

private:
    std::vector<HtmlElement> elements;
};

// Maps an offset in a range's text (a line break being CR LF) to the units
// from the range's start (a line break or block boundary being 1).
int unitsFromTextOffset(const QString &text, int textOffset);
