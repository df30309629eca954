#pragma once

#include <QString>
#include <QStringView>

// The number at the start of a text: leading blanks skipped, reading stops at the first character that is no
// digit; 0 when there are no digits. Values beyond `largest` (the 32-bit signed range unless given) are held
// at it.
qint64 LeadingNumber(QStringView text, qint64 largest = 0x7fffffff);

// True when the text holds a character below 32 or DEL.
bool HasControlCharacter(QStringView text);

// Takes an "http://" address apart: the host in lower case and the port (80 when none is given).
// False for another scheme, a missing "://", an empty host, a port that is not 1 to 65535, or an address
// holding control characters.
bool SplitHttpAddress(const QString &address, QString &host, int &port);

// True when the address opens with a scheme other than "http" ("https:", "ftp:", "blob:"): an address the
// downloader, which speaks plain HTTP only, cannot fetch however it is written.
bool NamesOtherScheme(const QString &address);

// The address as it goes on the wire, in ASCII: a character outside printable ASCII (a blank, a letter of
// another script) is sent percent-encoded as UTF-8; escapes already in the address stay as they are.
QString WireAddress(const QString &address);

// The request target of an "http://" address without a proxy: its path and query ("/" when it has none),
// without the fragment.
QString OriginForm(const QString &address);

// An address that a redirect's location names, read against the "http://" address it came from: an
// absolute "http://" address as it is, "//host/path" on that host over HTTP, a path from "/" on the same
// server, any other text beside the last segment of the path. Empty when the location names another
// scheme ("https:", "ftp:"): the downloader speaks plain HTTP only and cannot fetch it.
QString ResolveLocation(const QString &base, const QString &location);
