#pragma once

#include <QString>

#include <cmath>

// The whole number a stored value begins with, after leading blanks; 0 when it begins with no
// number. Fractions go to the nearest whole number.
inline int StoredWholeNumber(const QString &value)
{
    const QString text = value.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    bool point = false;
    while (end < text.size() && (text[end].isDigit() || (text[end] == u'.' && !point))) {
        point = point || text[end] == u'.';
        ++end;
    }
    const double number = text.left(end).toDouble();
    if (!std::isfinite(number) || std::fabs(number) > 1e9)
        return 0;
    return static_cast<int>(std::nearbyint(number));
}
