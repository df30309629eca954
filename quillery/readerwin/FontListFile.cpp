/*
 * Builds, reads and writes the Change Font window's font-name lists. A missing list file is filled
 * with the installed built-in names, followed by the other installed families. Reading splits the
 * decoded own text into lines.
 */
#include "quillery/readerwin/FontListFile.h"

#include "platform/codepage/OwnText.h"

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
    // The installed built-in names come first, in their fixed order. The case-insensitive check
    // against the growing list keeps out a family that differs from one already taken only in
    // letter case, such as "arial" after "Arial".
    QStringList names = InstalledFonts(BuiltInFontNames());
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::hasFamily(family) && !QFontDatabase::isPrivateFamily(family)
            && !names.contains(family, Qt::CaseInsensitive))
            names.append(family);
    return names;
}

QStringList ParseFontListLines(const QByteArray &bytes)
{
    const QString text = DecodeOwnText(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only CR and LF end a line. Every other character, a tab included, stays inside the name.
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // A CR LF pair counts as one end, so "a\r\nb" gives "a", "b". Two CRs are two ends, so
        // "a\r\rb" gives "a", "", "b".
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A final line end adds no empty entry: "a\r\n" gives just "a". Empty input gives an empty
    // list.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool WriteFontList(const QString &path, const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += name + QStringLiteral("\r\n");
    return WriteOwnTextFile(path, text);
}

QStringList LoadFontList(const QString &folder, bool useDefault)
{
    const QDir dir(folder);
    // A failed write is ignored here. The open below then fails and the result is empty.
    for (const QString &name : {DefaultFontListName, UserFontListName})
        if (!QFileInfo::exists(dir.filePath(name)))
            (void)WriteFontList(dir.filePath(name), StartingFontList());
    QFile file(dir.filePath(useDefault ? DefaultFontListName : UserFontListName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseFontListLines(file.readAll());
}
