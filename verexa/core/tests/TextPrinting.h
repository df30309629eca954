// Failures show texts as text rather than as code units.
#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    QString shown = text;
    shown.replace(u'\r', QLatin1String("\\r")).replace(QChar(0x7F), QLatin1String("\\x7F"));
    *os << '"' << shown.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}
