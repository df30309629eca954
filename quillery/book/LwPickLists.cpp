/*
 * Keeps the genre and language pick lists. It gives their defaults and loads and saves them as
 * own-text files. It keeps the most recently added or picked item at the top.
 */
#include "quillery/book/LwPickLists.h"

#include "platform/codepage/OwnText.h"

#include <QFile>

QStringList DefaultLwGenres()
{
    return {QStringLiteral("art"),          QStringLiteral("adventure"), QStringLiteral("detective"),
            QStringLiteral("duredir"),      QStringLiteral("fantasy"),   QStringLiteral("history"),
            QStringLiteral("alternative history"), QStringLiteral("novel"), QStringLiteral("romantic novel"),
            QStringLiteral("childish"),     QStringLiteral("religion"),  QStringLiteral("animals")};
}

QStringList DefaultLwLanguages()
{
    return {QStringLiteral("English"), QStringLiteral("Russian"), QStringLiteral("French"), QStringLiteral("Spanish"),
            QStringLiteral("German")};
}

QStringList LoadPickList(const QString &path)
{
    QString text;
    if (!ReadOwnTextFile(path, text))
        return {};
    QStringList items;
    // Splitting on LF alone also reads CR LF files, because trimming takes off the CR.
    for (const QString &line : text.split(u'\n')) {
        const QString item = line.trimmed();
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

bool SavePickList(const QString &path, const QStringList &items)
{
    // True when no file is left, whether there was none or it was removed.
    if (items.isEmpty())
        return !QFile::exists(path) || QFile::remove(path);
    return WriteOwnTextFile(path, items.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

PickListAdd AddToPickList(QStringList &items, const QString &text)
{
    const QString item = text.trimmed();
    if (item.isEmpty())
        return PickListAdd::EmptyText;
    // Items are compared lowercased, so "Fantasy" is not added beside "fantasy", and the spelling
    // already in the list is kept.
    for (const QString &listed : std::as_const(items))
        if (listed.toLower() == item.toLower())
            return PickListAdd::AlreadyListed;
    items.prepend(item);
    return PickListAdd::Added;
}

QString PickFromList(QStringList &items, int index)
{
    // An index out of range leaves the list unchanged and returns an empty string.
    if (index < 0 || index >= items.size())
        return QString();
    const QString item = items.takeAt(index);
    items.prepend(item);
    return item;
}
