// The small canonical book of the fixtures: every structure element once, in
// the form the editor writes it. Tests of any subsystem may read it.
#pragma once

#include "quillery/core/FileOperations.h"

#include <QString>

#include <ostream>

inline QString CanonicalBookPath()
{
    return QStringLiteral(LW_TEST_DATA "/CanonicalBook.html0");
}

inline QString ReadCanonicalBook()
{
    return ReadWholeFile(CanonicalBookPath());
}

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
