#pragma once

// Readable QString values in test failure messages.

#include <QString>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n\n"));
    *os << '"' << shown.toStdString() << '"';
}
