#pragma once

#include <QString>
#include <QStringView>

// The number at the start of a text: leading blanks skipped, reading stops at the first character that is no
// digit; 0 when there are no digits. Values beyond the 32-bit signed range are held at its top.
qint64 LeadingNumber(QStringView text);

// True when the text holds a character below 32 or DEL.
bool HasControlCharacter(QStringView text);

// Takes an "http://" address apart: the host in lower case and the port (80 when none is given).
// False for another scheme, a missing "://", an empty host, a port that is not 1 to 65535, or an address
// holding control characters.
bool SplitHttpAddress(const QString &address, QString &host, int &port);
