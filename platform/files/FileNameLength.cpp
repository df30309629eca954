/*
 * Measures names in UTF-8 bytes and cuts them without splitting a letter.
 */
#include "platform/files/FileNameLength.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>

#include <unistd.h>

namespace {
constexpr int UsualLongestName = 255;
} // namespace

int LongestNameIn(const QString &folder)
{
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? int(longest) : UsualLongestName;
}

QString CutNameToBytes(const QString &name, int bytes)
{
    const QByteArray utf8 = name.toUtf8();
    if (utf8.size() <= bytes)
        return name;
    qsizetype end = std::max(bytes, 0);
    // Back to the first byte of the letter that would be cut.
    while (end > 0 && (uchar(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(utf8.first(end));
}
