/*
 * Reads, writes and shapes the user's two tag lists. Both files are read through listFileText, so
 * an unreadable or near-empty file reads as no text. ReadInLineTagsFile splits on blanks and line
 * ends, while LoadListFile splits on CR LF alone. SaveListToFile cleans the entries and hands them
 * to WriteListFile. The other functions turn a typed or stored entry into the form the view
 * inserts.
 */
#include "verexa/core/TagLists.h"

#include "platform/codepage/OwnText.h"

#include <QFile>
#include <QRegularExpression>

namespace verexa {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// A file of 4 characters or fewer holds no tag (not even "<p>" without its line end).
QString listFileText(const QString &path)
{
    QString text;
    return ReadOwnTextFile(path, text) && text.size() > 4 ? text : QString();
}

} // namespace

QStringList ReadInLineTagsFile(const QString &path)
{
    // The leading empty entry is always present, so a missing file returns a list holding just one
    // empty string.
    QStringList tags{QString()};
    QString text = listFileText(path);
    // Line ends become blanks so that one split serves both separators: "<a> </a>\r\n<b>" gives
    // "", "<a>", "</a>", "<b>". A tab is no separator and stays inside its piece.
    text.replace(LineEnd, QLatin1String(" "));
    for (const QString &piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!piece.trimmed().isEmpty())
            tags += piece.trimmed();
    }
    return tags;
}

QStringList LoadListFile(const QString &path)
{
    QStringList entries;
    // Only CR LF splits entries, so a bare LF stays inside the entry it falls in.
    for (const QString &line : listFileText(path).split(LineEnd)) {
        if (!line.trimmed().isEmpty())
            entries += line.trimmed();
    }
    return entries;
}

bool WriteListFile(const QStringList &entries, const QString &path)
{
    QString text;
    // The last entry also gets CR LF, so a non-empty file always ends with a line end.
    for (const QString &entry : entries)
        text += entry + LineEnd;
    return WriteOwnTextFile(path, text);
}

QStringList SaveListToFile(const QStringList &listEntries, const QString &path)
{
    QStringList entries;
    for (const QString &entry : listEntries) {
        if (!entry.trimmed().isEmpty())
            entries += entry.trimmed();
    }
    // An empty list leaves no file; otherwise the old file is only replaced by a whole new one.
    if (entries.isEmpty())
        QFile::remove(path);
    else
        (void)WriteListFile(entries, path);
    // The write's result is not passed on, so the cleaned entries come back either way.
    return entries;
}

const QStringList &DefaultInLineTags()
{
    static const QStringList tags{
        QStringLiteral("</a>"),     QStringLiteral("</strong>"), QStringLiteral("</emphasis>"),
        QStringLiteral("</style>"), QStringLiteral("</strikethrough>"), QStringLiteral("</sub>"),
        QStringLiteral("</sup>"),   QStringLiteral("<a>"),       QStringLiteral("<strong>"),
        QStringLiteral("<emphasis>"), QStringLiteral("<style>"), QStringLiteral("<strikethrough>"),
        QStringLiteral("<sub>"),    QStringLiteral("<sup>")};
    return tags;
}

const QStringList &DefaultFbTags()
{
    // The bare ":href" entries get the book's own link prefix from WithLinkPrefix.
    static const QStringList tags{
        QStringLiteral("<p>"),       QStringLiteral("<title>"),        QStringLiteral("<subtitle>"),
        QStringLiteral("<epigraph>"), QStringLiteral("<poem>"),        QStringLiteral("<stanza>"),
        QStringLiteral("<section>"), QStringLiteral("<section id=\"\">"), QStringLiteral("<a :href=\"#\">"),
        QStringLiteral("<a :href=\"#\" type=\"\">"), QStringLiteral("<image :href=\"#\"/>"),
        QStringLiteral("<empty-line/>"), QStringLiteral("<strong>"),   QStringLiteral("<emphasis>"),
        QStringLiteral("<sup>"),     QStringLiteral("<sub>")};
    return tags;
}

QString InLineTagFromTyped(const QString &typed)
{
    QString name = typed.trimmed();
    // The slash and letters survive: " /Strong " gives "/Strong", then "</strong>"; "a b" gives
    // "<ab>".
    name.remove(u'<').remove(u'>').remove(u' ');
    return name.isEmpty() ? QString() : (u'<' + name + u'>').toLower();
}

QString NormaliseListTag(const QString &entry)
{
    QString tag = entry;
    // One replace pass only halves a run, because pairs don't overlap, so the loop repeats: four
    // blanks become two, then one.
    while (tag.contains(QLatin1String("  ")))
        tag.replace(QLatin1String("  "), QLatin1String(" "));
    if (!tag.contains(u'<') && !tag.contains(u'>'))
        tag = tag.trimmed();
    // Blanks around a bracketed tag are kept. For example, "<  p >" becomes "< p >" above, then
    // "<p >", then "<p>".
    tag.replace(QLatin1String("< "), QLatin1String("<"));
    tag.replace(QLatin1String(" >"), QLatin1String(">"));
    tag.replace(QLatin1String(" />"), QLatin1String("/>"));
    return tag;
}

QString WithLinkPrefix(const QString &tag, const QString &prefix)
{
    // The colon must follow whitespace and come before a name and "=". So "<a :href=" with prefix
    // l gives "<a l:href=", while "x:href" is left alone.
    static const QRegularExpression bareColon(QStringLiteral("(\\s):(?=[A-Za-z_][\\w.-]*\\s*=)"));
    return QString(tag).replace(bareColon, QStringLiteral("\\1") + prefix + u':');
}

QString ClosingTagName(const QString &tag)
{
    if (tag.contains(QLatin1String("/>")) || tag.contains(QLatin1String("</")))
        return QString();
    QString name = tag;
    name.remove(u'<').remove(u'>');
    // Only the part before the first blank is kept: "<section id=\"\">" gives "section".
    return name.section(u' ', 0, 0);
}

} // namespace verexa
