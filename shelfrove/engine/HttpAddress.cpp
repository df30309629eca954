/*
 * Parses and rewrites addresses for the plain-HTTP downloader: the host and port of a request, the
 * target as it goes on the wire, and where a redirect leads. The routines work on text only and
 * touch no network. SplitHttpAddress, WireAddress and OriginForm shape a request; ResolveLocation
 * and NamesScheme read a redirect and turn away any scheme but http.
 */
#include "shelfrove/engine/HttpAddress.h"

qint64 LeadingNumber(QStringView text, qint64 largest)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    qint64 value = 0;
    // The unicode check keeps to ASCII digits, since isDigit also accepts digits of other scripts.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        const int digit = text[i].unicode() - '0';
        // Tested before the multiply so the sum cannot overflow: with the default limit,
        // "2147483648" reaches 214748364 and digit 8, (2147483647 - 8) / 10 is 214748363, so
        // 2147483647 is returned.
        if (value > (largest - digit) / 10)
            return largest;
        value = value * 10 + digit;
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

namespace {

// Whether the text opens with a scheme name and its ":" ("https:", "ftp:"), which no relative path does.
bool NamesScheme(const QString &location)
{
    for (qsizetype i = 0; i < location.size(); ++i) {
        const QChar c = location[i];
        if (c == QLatin1Char(':'))
            return i > 0;
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        const bool other = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
                           || c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!letter && (i == 0 || !other))
            return false;
    }
    // Text with no colon names no scheme.
    return false;
}

} // namespace

bool NamesOtherScheme(const QString &address)
{
    // The prefix includes the colon, so "https:" is not taken for "http:".
    return NamesScheme(address) && !address.startsWith(QLatin1String("http:"), Qt::CaseInsensitive);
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
        // "host:8080x" gives 8080; "host:" gives 0 and a huge number is held at the 32-bit limit,
        // both outside 1 to 65535 and so refused.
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

QString WireAddress(const QString &address)
{
    QString wire;
    wire.reserve(address.size());
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address[i];
        // A blank (0x20) and DEL fall outside this range and are encoded; "%" is kept, so escapes
        // already there survive.
        if (c.unicode() > 0x20 && c.unicode() < 0x7f) {
            wire += c;
            continue;
        }
        // A character of two UTF-16 units is encoded whole.
        const qsizetype length = c.isHighSurrogate() && i + 1 < address.size() && address[i + 1].isLowSurrogate() ? 2 : 1;
        // Each UTF-8 byte becomes "%XX" in capitals: "é" goes out as "%C3%A9".
        const QByteArray bytes = address.mid(i, length).toUtf8();
        i += length - 1;
        for (unsigned char byte : bytes)
            wire += QStringLiteral("%%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return wire;
}

QString OriginForm(const QString &address)
{
    const qsizetype scheme = address.indexOf(QLatin1String("://"));
    const qsizetype start = scheme < 0 ? 0 : scheme + 3;
    qsizetype path = address.indexOf(QLatin1Char('/'), start);
    const qsizetype query = address.indexOf(QLatin1Char('?'), start);
    if (query >= 0 && (path < 0 || query < path))
        path = query;
    QString target = path < 0 ? QString() : address.mid(path);
    const qsizetype fragment = target.indexOf(QLatin1Char('#'));
    if (fragment >= 0)
        target.truncate(fragment);
    if (!target.startsWith(QLatin1Char('/')))
        target.prepend(QLatin1Char('/'));
    return target;
}

QString ResolveLocation(const QString &base, const QString &location)
{
    if (location.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return location;
    if (location.startsWith(QLatin1String("//")))
        return QStringLiteral("http:") + location;
    if (NamesScheme(location))
        return QString();
    const qsizetype scheme = base.indexOf(QLatin1String("://"));
    const qsizetype start = scheme < 0 ? 0 : scheme + 3;
    qsizetype pathStart = base.indexOf(QLatin1Char('/'), start);
    if (pathStart < 0)
        pathStart = base.size();
    // The scheme and host, with any port, up to the first "/" of the path.
    const QString server = base.left(pathStart);
    if (location.startsWith(QLatin1Char('/')))
        return server + location;
    QString path = OriginForm(base);
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    if (query >= 0)
        path.truncate(query);
    return server + path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + location;
}
