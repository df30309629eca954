// The genre drop-down of the description page: the genre codes of the genre
// schema, and the user's recent genres (bold at the top, at most six kept once
// the user picks) that the user-genre file carries between runs.
#pragma once

#include <QString>
#include <QStringList>

// The "value" of every "<xs:enumeration" tag, in file order.
QStringList Fb2SchemaGenres(const QString &schemaText);

class Fb2RecentGenres
{
public:
    static constexpr int MaxKept = 6;

    // The file's entries, split at ";" and trimmed, most recent first.
    void read(const QString &fileText);
    // The picked genre becomes entry 1; an equal entry moves up instead of
    // doubling; a seventh pushes the sixth out.
    void pick(const QString &genre);
    // The kept entries joined with "; "; empty when there is none.
    QString fileText() const;

    // Shown in bold: the kept entries and, before the first pick, the extra ones of a long file.
    QStringList shown() const { return entries; }
    int count() const { return kept; }
    QString first() const { return entries.value(0); }

private:
    QStringList entries;
    int kept = 0;
};

// The list page: the recent genres in bold, then the schema's.
QString Fb2GenreListPageHtml(const QStringList &recent, const QStringList &schema);

// The genre field's text after a pick: the genre, then ", " and the old text when there was one.
QString Fb2GenreFieldAfterPick(const QString &genre, const QString &oldText);
