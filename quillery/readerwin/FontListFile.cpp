#include "quillery/readerwin/FontListFile.h"

#include "platform/files/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

QStringList InstalledFonts(const QStringList &names)
{
    QStringList installed;
    for (const QString &name : names)
        if (QFontDatabase::hasFamily(name))
            installed.append(name);
    return installed;
}

QStringList BuiltInFontNames()
{
    return {QStringLiteral("Arial"),          QStringLiteral("Arial Black"),         QStringLiteral("Arial Narrow"),
            QStringLiteral("Bookman Old Style"), QStringLiteral("Comic Sans Ms"),     QStringLiteral("Courier New"),
            QStringLiteral("Georgia"),        QStringLiteral("Impact"),              QStringLiteral("Lucida Console"),
            QStringLiteral("Lucida Sans Unicode"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
            QStringLiteral("Times New Roman"), QStringLiteral("Verdana")};
}

QStringList StartingFontList()
{
    QStringList names = InstalledFonts(BuiltInFontNames());
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::hasFamily(family) && !QFontDatabase::isPrivateFamily(family)
            && !names.contains(family, Qt::CaseInsensitive))
            names.append(family);
    return names;
}

QStringList ParseFontListLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.append(QString::fromLocal8Bit(bytes.mid(start, i - start)));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(QString::fromLocal8Bit(bytes.mid(start)));
    return lines;
}

bool WriteFontList(const QString &path, const QStringList &names)
{
    QByteArray bytes;
    for (const QString &name : names)
        bytes += name.toLocal8Bit() + "\r\n";
    return WriteFileSafely(path, bytes);
}

QStringList LoadFontList(const QString &folder, bool useDefault)
{
    const QDir dir(folder);
    for (const QString &name : {DefaultFontListName, UserFontListName})
        if (!QFileInfo::exists(dir.filePath(name)))
            (void)WriteFontList(dir.filePath(name), StartingFontList());
    QFile file(dir.filePath(useDefault ? DefaultFontListName : UserFontListName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseFontListLines(file.readAll());
}
