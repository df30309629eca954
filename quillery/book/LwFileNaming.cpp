/*
 * Builds the proposed Leafwright file name. SeriesShortTag turns a series line in parentheses into
 * a short tag. MakeLwFileName puts that tag between the first author's name and the title, then
 * makes the result a safe file name, in Latin letters on request.
 */
#include "quillery/book/LwFileNaming.h"

#include "quillery/text/AuthorNames.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TitleAuthorHeuristics.h"
#include "quillery/text/Transliteration.h"

QString SeriesShortTag(const QString &seriesLine)
{
    QString s = seriesLine;
    RemoveQuoteMarks(s);
    s = s.trimmed();
    // "(a)" and anything shorter is rejected: the parentheses leave at most one character, nothing
    // to shorten.
    if (!s.startsWith(u'(') || !s.endsWith(u')') || s.size() <= 3)
        return QString();
    QString inner = s.mid(1, s.size() - 2).trimmed();
    // Articles do not make initials; the match is loose on purpose, as a word
    // ending in "a" before a blank loses that "a" too.
    for (const char *article : {"the ", "a "}) {
        inner.replace(QLatin1String(article), QStringLiteral(" "), Qt::CaseInsensitive);
        inner = inner.trimmed();
    }
    int count = 0;
    const QStringList words = SplitIntoWords(inner, count, true, false);
    if (words.isEmpty() || inner.isEmpty())
        return QString();
    QString last = words.last();
    if (last.size() > 3)
        last.clear();
    // The first letter comes from the text itself, not from the first word. If "Dark Tower 4"
    // splits into "Dark", "Tower", "4", that is "d", the next-to-last word gives "t" and the last
    // gives "4", making "(dt4)". A last word over three characters is dropped, so "(Dark Tower)"
    // gives "(d)".
    const QString first = inner.left(1).toLower();
    if (words.size() == 2)
        return QStringLiteral("(") + first + last + QStringLiteral(")");
    const QString nextToLast = words.size() >= 2 ? words.at(words.size() - 2).left(1).toLower() : QString();
    return QStringLiteral("(") + first + nextToLast + last + QStringLiteral(")");
}

QString MakeLwFileName(const QString &title, const QString &author, const QString &seriesTag, bool latin)
{
    QString name = title.trimmed();
    // The author is looked at only for a non-empty title, so "untitled" never carries an author.
    if (name.isEmpty()) {
        name = QStringLiteral("untitled");
    } else if (!author.trimmed().isEmpty()) {
        const AuthorNameTable authors = ParseAuthorNames(author.trimmed());
        if (!authors.isEmpty()) {
            const AuthorName &first = authors.first();
            QString part = first.last;
            // Of a last name with a blank, only what follows the first blank is kept: "van Dyke"
            // with first name "John" gives "Dyke John_Title".
            const qsizetype blank = part.indexOf(u' ');
            if (blank >= 0)
                part = part.mid(blank + 1).trimmed();
            if (!first.first.isEmpty())
                part += u' ' + first.first;
            name = seriesTag.isEmpty() ? part + u'_' + name : part + u'_' + seriesTag + u' ' + name;
        }
    }
    MakeSafeFileName(name, false);
    if (latin)
        name = TransliterateCyrillic(name);
    return name;
}
