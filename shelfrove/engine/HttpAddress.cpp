#include "shelfrove/engine/HttpAddress.h"

qint64 LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 0x7fffffff)
            return 0x7fffffff;
    }
    return value;
}

bool HasControlCharacter(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

bool SplitHttpAddress(const QString &address, QString &host, int &port)
{
    // Control characters (line ends above all) would add request lines of their own.
    if (HasControlCharacter(address))
        return false;
    const QString lower = address.toLower();
    const qsizetype scheme = lower.indexOf(QLatin1String("://"));
    if (scheme < 0 || lower.left(scheme) != QLatin1String("http"))
        return false;
    const qsizetype start = scheme + 3;
    qsizetype end = lower.indexOf(QLatin1Char('/'), start);
    if (end < 0)
        end = lower.size();
    QString hostPart = lower.mid(start, end - start);
    int hostPort = 80;
    const qsizetype colon = hostPart.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const qint64 value = LeadingNumber(QStringView(hostPart).mid(colon + 1));
        if (value < 1 || value > 65535)
            return false;
        hostPort = static_cast<int>(value);
        hostPart.truncate(colon);
    }
    if (hostPart.isEmpty())
        return false;
    host = hostPart;
    port = hostPort;
    return true;
}
