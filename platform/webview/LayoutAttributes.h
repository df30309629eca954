#pragma once

// Small helpers shared by the layout engine's files: presentational
// attributes as the layout reads them, and rounding of box edges.

#include "platform/web/DomNode.h"
#include "platform/webview/CssCascade.h"

#include <QRect>
#include <QString>
#include <cmath>

namespace layout {

inline bool isBlockDisplay(BoxDisplay d)
{
    return d != BoxDisplay::Inline && d != BoxDisplay::None;
}

inline int intAttribute(const Node &e, QStringView name, int fallback)
{
    bool ok = false;
    QString v = e.attributeValue(name).trimmed();
    if (v.endsWith(u"px", Qt::CaseInsensitive))
        v.chop(2);
    int n = v.toInt(&ok);
    return ok ? n : fallback;
}

// A width attribute: px, or % of `available`; -1 when absent.
inline double widthAttribute(const Node &e, double available)
{
    QString v = e.attributeValue(u"width").trimmed();
    if (v.isEmpty())
        return -1;
    bool ok = false;
    if (v.endsWith(u'%')) {
        double p = v.chopped(1).toDouble(&ok);
        return ok ? available * p / 100.0 : -1;
    }
    if (v.endsWith(u"px", Qt::CaseInsensitive))
        v.chop(2);
    double n = v.toDouble(&ok);
    return ok && n >= 0 ? n : -1;
}

// Edges are rounded, not sizes, so that adjacent boxes stay adjacent.
inline QRect toRect(const QRectF &r)
{
    int left = int(std::lround(r.left()));
    int top = int(std::lround(r.top()));
    return QRect(left, top, int(std::lround(r.right())) - left, int(std::lround(r.bottom())) - top);
}

} // namespace layout
