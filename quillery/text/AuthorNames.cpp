/*
 * Splits an author line into first, middle and last names. ParseNames tidies the blanks, sends a
 * line joined by " и " or " and " to ParsePair and anything else to ParseList, then tidies each
 * last name. ParseAuthorNamesFb2 adds the description editor's reading of a pair and a UTF-8
 * conversion. IsAuthorNameLike and SplitAuthorTitleAtDash build on ParseAuthorNames; the latter
 * also works on the global current-book author and title.
 */
#include "quillery/text/AuthorNames.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/TitleAuthorHeuristics.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <QStringList>

namespace {

// Words at single blanks; an empty text has no words.
QStringList Words(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(u' ');
}

QString WordAt(const QStringList &words, qsizetype i)
{
    // An index past the end gives an empty word, so a missing part yields empty fields rather than
    // a failure.
    return i < words.size() ? TrimAsciiBlanks(words.at(i)) : QString();
}

bool IsParticle(const QString &word)
{
    static const QStringList particles
        = {QStringLiteral("ван"), QStringLiteral("де"), QStringLiteral("дю"), QStringLiteral("ле"),
           QStringLiteral("van"), QStringLiteral("de"), QStringLiteral("du"), QStringLiteral("le")};
    // Compared in lower case, so "Van" and "DE" count as particles too.
    return particles.contains(word.toLower());
}

// "Петровы" names two Петров, "Новые" two Новый.
QString SingularFamilyName(QString name)
{
    if (name.isEmpty())
        return name;
    const QChar lastChar = name.back();
    // Only the last letter changes: "Петровы" loses its "ы", "Новые" ends in "й", and "НОВЫЕ"
    // becomes "НОВЫЙ".
    if (lastChar.toLower() == u'ы')
        name.chop(1);
    else if (lastChar.toLower() == u'е')
        name.back() = lastChar == u'Е' ? u'Й' : u'й';
    return name;
}

QString TidyLastName(QString last)
{
    // A hyphen after the first character is joined without blanks around it: "Римский - Корсаков"
    // becomes "Римский-Корсаков".
    if (last.indexOf(u'-') >= 1) {
        QStringList pieces = last.split(u'-');
        for (QString &piece : pieces)
            piece = TrimAsciiBlanks(piece);
        last = pieces.join(u'-');
    }
    // Traced: "Петров(ред.)" becomes "Петров ( ред.)", then "Петров (ред.)", giving back the blank
    // ParseNames took out.
    if (last.indexOf(u'(') >= 1) {
        last.replace(QLatin1String("("), QLatin1String(" ( "));
        last.replace(QLatin1String("( "), QLatin1String("("));
        last = TrimAsciiBlanks(CollapseBlanks(last));
    }
    return last;
}

// `fb2` selects the description editor's reading of a shared family name: a
// middle name only from a part of three or more words, and the first author's
// own last word as their last name when they are written with two or more.
AuthorNameTable ParsePair(const QString &text, bool fb2)
{
    const QChar separator(15);
    QString cut = text;
    cut.replace(QStringLiteral(" и "), separator).replace(QLatin1String(" and "), separator);
    const QStringList parts = cut.split(separator);
    auto part = [&](int i) { return i < parts.size() ? TrimAsciiBlanks(parts.at(i)) : QString(); };
    auto withoutDots = [](QString s) { return s.remove(u'.'); };

    AuthorNameTable rows(2);
    // "Иван Петров и Мария Петрова" leaves two blanks, one inside each author, so each part is
    // read as a first and a last name.
    if (cut.count(u' ') == 2) { // each author written as two words
        for (int i = 0; i < 2; ++i) {
            const QStringList words = Words(part(i));
            rows[i].first = withoutDots(WordAt(words, 0));
            rows[i].last = withoutDots(WordAt(words, 1));
        }
        return rows;
    }
    // One family name written once for both authors.
    bool firstIsSingleWord = false;
    for (int i = 0; i < 2; ++i) {
        const QStringList words = Words(part(i));
        rows[i].first = withoutDots(WordAt(words, 0));
        if (i == 0 && words.size() <= 1)
            firstIsSingleWord = true;
        // Without fb2 both authors get a middle name whenever the first author has two or more
        // words; with fb2 only a part of at least three words does.
        if (fb2 ? words.size() >= 3 : !firstIsSingleWord)
            rows[i].middle = withoutDots(WordAt(words, 1));
    }
    const QStringList firstWords = Words(part(0));
    const QStringList secondWords = Words(part(1));
    // Traced: "Иван и Мария Петровы" gives first names Иван and Мария and last name Петров for
    // both; only the second part's last word supplies the family name.
    const QString family = SingularFamilyName(secondWords.isEmpty() ? QString() : TrimAsciiBlanks(secondWords.last()));
    rows[0].last = fb2 && firstWords.size() >= 2 ? TrimAsciiBlanks(firstWords.last()) : family;
    rows[1].last = family;
    return rows;
}

AuthorNameTable ParseList(const QString &text)
{
    AuthorNameTable rows;
    if (text.isEmpty())
        return rows;
    // An empty part between two commas still gives a row, with every field empty.
    for (const QString &part : text.split(u',')) {
        const QStringList words = Words(TrimAsciiBlanks(part));
        const qsizetype k = words.size();
        AuthorName name;
        name.first = WordAt(words, 0);
        if (k == 2) {
            name.last = words.at(1);
        } else if (k == 3 && IsParticle(words.at(1))) {
            name.last = words.at(1) + u' ' + words.at(2);
        } else if (k == 3) {
            name.middle = words.at(1);
            name.last = words.at(2);
        } else if (k == 4 && IsParticle(words.at(2))) {
            name.middle = words.at(1);
            name.last = words.at(2) + u' ' + words.at(3);
        } else if (k != 1 && k > 0) {
            name.last = TrimAsciiBlanks(words.last());
            for (qsizetype i = 1; i < k - 1; ++i)
                name.middle += u' ' + TrimAsciiBlanks(words.at(i));
        }
        rows << name;
    }
    return rows;
}

AuthorNameTable ParseNames(const QString &text, bool fb2)
{
    QString t = TrimAsciiBlanks(CollapseBlanks(text));
    // Joining "Петров (ред.)" into "Петров(ред.)" keeps the addition in the last-name word;
    // TidyLastName restores the blank.
    if (t.indexOf(u'(') >= 1) // a bracketed addition sticks to the word before it
        t.replace(QLatin1String(" ("), QLatin1String("("));
    const QString lower = t.toLower();
    AuthorNameTable rows = lower.contains(QStringLiteral(" и ")) || lower.contains(QLatin1String(" and "))
        ? ParsePair(t, fb2)
        : ParseList(t);
    for (AuthorName &row : rows)
        row.last = TidyLastName(row.last);
    return rows;
}

} // namespace

AuthorNameTable ParseAuthorNames(const QString &text)
{
    return ParseNames(text, false);
}

AuthorNameTable ParseAuthorNamesFb2(const QString &text)
{
    AuthorNameTable rows = ParseNames(text, true);
    for (AuthorName &row : rows) {
        ConvertStringToUtf8(row.first);
        ConvertStringToUtf8(row.middle);
        ConvertStringToUtf8(row.last);
    }
    return rows;
}

bool IsAuthorNameLike(QString &text)
{
    const AuthorNameTable names = ParseAuthorNames(text);
    QStringList parts;
    for (const AuthorName &n : names)
        parts << n.last + u' ' + n.first + u' ' + n.middle;
    const QString result = TrimAsciiBlanks(CollapseBlanks(parts.join(QLatin1String(", "))));
    if (names.isEmpty() || IsEmptyText(result))
        return false;
    text = result;
    return true;
}

bool SplitAuthorTitleAtDash()
{
    // Only the first " - " splits; the title keeps any later dashes.
    const qsizetype dash = CurrentBookAuthor.indexOf(QLatin1String(" - "));
    if (dash < 0)
        return false;
    const QString author = TrimAsciiBlanks(CurrentBookAuthor.left(dash));
    const QString title = TrimAsciiBlanks(CurrentBookAuthor.mid(dash + 3));
    // Only names pass: every word left after the particles has a capital and then small letters.
    QString names = author;
    StripNameParticles(names);
    QString proper = names;
    if (names != ToProperCase(proper, QString()))
        return false;
    CurrentBookAuthor = author;
    CurrentBookTitle = title;
    return true;
}
