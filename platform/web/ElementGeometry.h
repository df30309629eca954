#pragma once

// Where element geometry comes from. The document model lays nothing out; the
// view (or a headless layout) installs an implementation on the document, and
// the element members offsetTop, clientWidth, scrollTop... ask it. Without one
// they give 0.

#include <QPoint>
#include <QRect>
#include <QSize>

class Node;

class ElementGeometry
{
public:
    virtual ~ElementGeometry() = default;

    // offsetLeft/Top (relative to offsetParent) and offsetWidth/Height.
    virtual QRect offsetBox(const Node &element) = 0;
    // The nearest TD, TH or TABLE ancestor, else BODY; null for BODY itself.
    virtual Node *offsetParent(const Node &element) = 0;
    // clientLeft/Top (border widths) and clientWidth/Height.
    virtual QRect clientBox(const Node &element) = 0;
    // scrollWidth/Height.
    virtual QSize scrollSize(const Node &element) = 0;
    // scrollLeft/Top, get and set (the set clamps).
    virtual QPoint scrollPosition(const Node &element) = 0;
    virtual void setScrollPosition(const Node &element, QPoint position) = 0;
    virtual void scrollIntoView(const Node &element, bool alignTop) = 0;
};
