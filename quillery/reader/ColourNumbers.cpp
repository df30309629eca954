/*
 * Parses decimal text, or hexadecimal after "&H". The low byte is red, the next green and the
 * third blue, so &H0000FF is red; text outside 0..0xFFFFFF gives QColor().
 */
#include "quillery/reader/ColourNumbers.h"

QColor ColourFromNumberText(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qlonglong number = trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)
        ? trimmed.mid(2).toLongLong(&ok, 16)
        : trimmed.toLongLong(&ok, 10);
    if (!ok || number < 0 || number > 0xFFFFFF)
        return {};
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                  static_cast<int>((number >> 16) & 0xFF));
}
