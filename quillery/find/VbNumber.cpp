#include "quillery/find/VbNumber.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

bool isSkipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int digit = -1;
    if (u >= u'0' && u <= u'9')
        digit = u - u'0';
    else if (u >= u'a' && u <= u'f')
        digit = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        digit = u - u'A' + 10;
    // A digit too large for the base ends the number, as "8" does in octal.
    return digit < base ? digit : -1;
}

// Digits of `base` after "&H" or "&O". A value that fits 32 bits is taken as
// a 32-bit pattern, as the language reads "&HFFFFFFFF" as -1.
double radixNumber(const QString &text, qsizetype i, int base)
{
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSkipped(c))
            continue;
        const int digit = digitValue(c, base);
        if (digit < 0)
            break;
        value = value * quint64(base) + quint64(digit);
        // Past 32 bits the value is returned unsigned and is not wrapped: "&H100000000" gives
        // 4294967296.
        if (value > 0xFFFFFFFFull)
            return double(value);
    }
    // A value that fits 32 bits and has the top bit set becomes negative: "&HFFFFFFFF" gives -1
    // and "&H80000000" gives -2147483648.
    if (value > 0x7FFFFFFFull)
        return double(qint32(quint32(value)));
    return double(value);
}

} // namespace

double LeadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && isSkipped(text.at(i)))
        ++i;
    if (i + 1 < text.size() && text.at(i) == u'&') {
        const QChar kind = text.at(i + 1).toUpper();
        if (kind == u'H')
            return radixNumber(text, i + 2, 16);
        if (kind == u'O')
            return radixNumber(text, i + 2, 8);
        // "&" followed by anything else reads as 0. A lone "&" at the end falls through to the
        // decimal loop, which also gives 0.
        return 0;
    }
    QString literal;
    bool digits = false;
    bool fraction = false;
    bool exponent = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSkipped(c))
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            literal += c;
            digits = true;
        } else if ((c == u'+' || c == u'-') && (literal.isEmpty() || literal.endsWith(u'e'))) {
            literal += c;
        } else if (c == u'.' && !fraction && !exponent) {
            literal += c;
            fraction = true;
        } else if ((c.toUpper() == u'E' || c.toUpper() == u'D') && digits && !exponent) {
            literal += u'e';
            exponent = true;
        } else {
            break;
        }
    }
    // A dangling exponent or sign is not part of the number.
    while (!literal.isEmpty() && !literal.back().isDigit() && literal.back() != u'.')
        literal.chop(1);
    bool ok = false;
    const double value = literal.toDouble(&ok);
    return ok ? value : 0;
}

bool RoundToInt32(double value, int &result)
{
    if (!std::isfinite(value))
        return false;
    // nearbyint rounds in the current mode, so the mode is set to nearest (ties to even: 2.5 gives
    // 2, 3.5 gives 4) and the caller's mode is restored afterwards.
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(oldMode);
    if (rounded < double(std::numeric_limits<int>::min()) || rounded > double(std::numeric_limits<int>::max()))
        return false;
    result = int(rounded);
    return true;
}
