#include "quillery/text/TitleAuthorHeuristics.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/KeywordLists.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/AuthorNames.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/LinesOfTalk.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

bool BeginsWithCapital(const QString &text)
{
    return !text.isEmpty() && text.at(0) == text.at(0).toUpper();
}

bool IsUpperCase(const QString &text)
{
    return text == UpperCaseText(text);
}

bool IsLowerCase(const QString &text)
{
    return text == LowerCaseText(text);
}

// At least one name, and every part it has begins with a capital.
bool ReadsAsNames(const AuthorNameTable &names)
{
    if (names.isEmpty())
        return false;
    for (const AuthorName &n : names) {
        for (const QString *part : {&n.first, &n.middle, &n.last}) {
            if (!part->isEmpty() && !BeginsWithCapital(*part))
                return false;
        }
    }
    return true;
}

bool Swap()
{
    std::swap(CurrentBookAuthor, CurrentBookTitle);
    return true;
}

void ReplaceEach(QString &text, std::initializer_list<const char *> items, const QString &with, bool ignoreCase)
{
    for (const char *item : items)
        text.replace(QString::fromUtf8(item), with, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// The words of an author line without punctuation and the joining words.
QStringList NameWords(QString text)
{
    text.replace(u',', u' ').remove(u'.');
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    words.removeAll(QStringLiteral("and"));
    words.removeAll(QStringLiteral("и"));
    return words;
}

// A sentence of the story: at least five words, ending in a full stop, an
// ellipsis or an exclamation, with words in lower case among them (a line of
// names, "Ivan Petrov and Maria Petrova.", is none).
bool IsSentence(const QString &line)
{
    QString text = line;
    while (!text.isEmpty() && QStringLiteral("\"'»”“)]").contains(text.back()))
        text.chop(1);
    if (text.isEmpty() || !(text.back() == u'.' || text.back() == u'!' || text.back() == QChar(0x2026)))
        return false;
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 5)
        return false;
    int lowerWords = 0;
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (words[i].front().isLower() && !IsNameLinkWord(words[i]))
            ++lowerWords;
    }
    return lowerWords >= 2;
}

// The line without the years of its author's life that end it, set in
// brackets or after a comma ("Антон Чехов (1860–1904)", "Voltaire, 1694-1778");
// the line, trimmed, when it ends in no such years.
QString WithoutLifeDates(const QString &line)
{
    static const QString years = QStringLiteral("\\d{1,4}\\??\\s*[-\u2013\u2014]\\s*\\d{1,4}\\??");
    static const QRegularExpression lifeDates(QStringLiteral("^(.*?)\\s*(?:\\(\\s*") + years
                                              + QStringLiteral("\\s*\\)|\\[\\s*") + years
                                              + QStringLiteral("\\s*\\]|,\\s*") + years + QStringLiteral(")$"));
    const QString text = line.trimmed();
    const QRegularExpressionMatch match = lifeDates.match(text);
    return match.hasMatch() ? match.captured(1) : text;
}

// The words of a line that may name authors; initials written close to a
// name ("А.П.Чехов") are words of their own.
QStringList NameLineWords(QString line)
{
    for (qsizetype i = line.size() - 2; i >= 0; --i) {
        if (line.at(i) == u'.' && line.at(i + 1).isLetter())
            line.insert(i + 1, u' ');
    }
    return line.split(u' ', Qt::SkipEmptyParts);
}

// Words of names: letters with the dots of initials, hyphens and apostrophes,
// each word but the joining words and the particles beginning with a capital.
bool AreNameWords(const QStringList &words)
{
    for (const QString &word : words) {
        for (const QChar c : word) {
            if (!c.isLetter() && c != u'.' && c != u'-' && c != u',' && c != u'\'' && c != QChar(0x2019))
                return false;
        }
        if (!word.front().isUpper() && !IsNameLinkWord(word))
            return false;
    }
    return true;
}

} // namespace

QString StripHtmlToText(QString &text)
{
    text = RegExpReplace(text, QStringLiteral("<[^>]*>"), QString(), true);
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text = RegExpReplace(text, QStringLiteral("&[^;]{0,8};"), QStringLiteral(" "), false);
    text = CollapseBlanksAndTrim(text);
    return text;
}

void RemoveQuoteMarks(QString &text)
{
    text.replace(u'\t', u' ');
    for (int code : {34, 171, 187, 132, 145, 146, 147, 148, 139, 155})
        text.remove(ByteTextChar(code));
    text = CollapseBlanksAndTrim(text);
}

bool IsNotTitleLine(const QString &line)
{
    const QString s = TrimBlanks(line);
    if (IsEmptyText(s, false) || s.size() < 2)
        return true;
    const qsizetype copyright = s.indexOf(QLatin1String("(C)"), 0, Qt::CaseInsensitive);
    if (copyright == 0 || copyright == 1)
        return true;
    if (QStringLiteral("-_+%$").contains(s.at(0)))
        return true;
    if ((s.front() == u'"' && s.back() == u'"') || (s.front() == u'(' && s.back() == u')'))
        return true;

    // A line of several words naming a novel or a story may be a title even with a marker in it.
    const bool namesGenre = s.contains(QStringLiteral("Роман"), Qt::CaseInsensitive)
        || s.contains(QStringLiteral("Повесть"), Qt::CaseInsensitive);
    for (const QString &keyword : JunkLineKeywords2) {
        if (s.contains(keyword, Qt::CaseInsensitive) && (!namesGenre || !s.contains(u' ')))
            return true;
    }

    return s.size() > 40
        && (IsLowerLetterCode(ByteTextCode(s.at(0))) || CountCapitalizedWords(s) == 0 || s.endsWith(u','));
}

void TidyTitleText(QString &title)
{
    if (!title.contains(u'.'))
        return;
    title.replace(QLatin1String(" ."), QLatin1String("."));
    if (title.endsWith(u'.')) {
        const QStringList words = title.split(u' ');
        const qsizetype lastLength = words.last().size();
        QString asNames = title;
        if (words.size() >= 2 && lastLength >= 1 && lastLength <= 3 && IsAuthorNameLike(asNames))
            return; // it ends with an initial
        title.chop(1);
    }
    if (title.contains(u'.')) {
        // A point between two digits belongs to a number ("Version 11.0").
        QString spaced;
        spaced.reserve(title.size() + 8);
        for (qsizetype i = 0; i < title.size(); ++i) {
            spaced += title.at(i);
            const bool inNumber = i > 0 && i + 1 < title.size() && title.at(i - 1).isDigit() && title.at(i + 1).isDigit();
            if (title.at(i) == u'.' && !inNumber)
                spaced += u' ';
        }
        title = CollapseBlanksAndTrim(spaced);
    }
}

bool IsEnclosedLine(const QString &line)
{
    const QString s = TrimBlanks(line);
    if (IsEmptyText(s, false) || s.size() < 2)
        return false;
    return (s.front() == u'(' && s.back() == u')') || (s.front() == u'"' && s.back() == u'"');
}

bool HasOtherWorksSuffix()
{
    const qsizetype at = CurrentBookAuthor.indexOf(QStringLiteral(": Другие Произведения"), 0, Qt::CaseInsensitive);
    if (CurrentBookAuthor.isEmpty() || at < 0)
        return false;
    const QString before = TrimBlanks(CurrentBookAuthor.left(at));
    if (before.isEmpty())
        return false;
    CurrentBookAuthor = before;
    return true;
}

bool NormalizeAuthorList()
{
    if (CurrentBookAuthor.isEmpty())
        return false;
    const bool surnameFirst = HasOtherWorksSuffix();
    const AuthorNameTable names = ParseAuthorNames(CurrentBookAuthor);
    // Names begin with capitals: a line that only holds a joining word
    // ("Толстый и тонкий", "The Fat and the Thin") is no pair of names to
    // take apart and turn round.
    if (!ReadsAsNames(names))
        return false;

    QString list;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const AuthorName &n = names.at(i);
        // "??" marks letters lost in a code-page conversion: better the line as it was.
        if (n.first.contains(QLatin1String("??")) || n.middle.contains(QLatin1String("??"))
            || n.last.contains(QLatin1String("??")))
            return false;
        QString name = CollapseBlanksAndTrim(n.first + u' ' + n.middle + u' ' + n.last);
        if (surnameFirst)
            MoveFirstWordToEnd(name);
        list = i == 0 ? name : list + QLatin1String(", ") + name;
    }
    list = CollapseBlanksAndTrim(list);
    if (list.isEmpty())
        return false;
    // A heading that only looked like two names ("Users and Groups in the System")
    // would lose words as a list: it stays as it was.
    const QStringList kept = NameWords(list);
    for (const QString &word : NameWords(CurrentBookAuthor)) {
        if (!kept.contains(word))
            return false;
    }
    CurrentBookAuthor = list;
    return true;
}

bool IsNameLinkWord(const QString &word)
{
    static const QStringList links = {QStringLiteral("and"), QStringLiteral("и"),  QStringLiteral("van"),
                                      QStringLiteral("von"), QStringLiteral("de"), QStringLiteral("du"),
                                      QStringLiteral("le"),  QStringLiteral("da"), QStringLiteral("di"),
                                      QStringLiteral("der"), QStringLiteral("ван"), QStringLiteral("фон"),
                                      QStringLiteral("де"),  QStringLiteral("дю"), QStringLiteral("ле")};
    return links.contains(word);
}

bool IsAuthorLine(const QString &line)
{
    const QString names = WithoutLifeDates(line);
    const QStringList words = NameLineWords(names);
    // The years of a life tell a person: one name before them is enough.
    const int fewest = names.size() < line.trimmed().size() ? 1 : 2;
    return words.size() >= fewest && AreNameWords(words);
}

bool IsOneNameLine(const QString &line)
{
    const QStringList words = NameLineWords(line);
    // A Roman number ("IV") numbers a chapter.
    static const QRegularExpression romanNumber(QStringLiteral("^[IVXLCDM]+\\.?$"));
    return words.size() == 1 && AreNameWords(words) && !romanNumber.match(words.first()).hasMatch();
}

bool IsStoryLine(const QString &line)
{
    const QString text = line.simplified();
    if (text.isEmpty())
        return false;
    // A line that begins with a dash is talk or an option of a manual
    // ("-s, --standard"). A quotation standing alone reads as a title in
    // quotation marks does: only the author's words or more talk after it
    // tell talk.
    return IsDashChar(text.front()) || HowLineOpensTalk(text) == TalkOpening::Quoted || IsSentence(text);
}

void MoveTitleHeadingsToTop(QString &html)
{
    for (const char *marker : {"<H2 id=BookTitle", "<H2 id=BookAuthor"}) {
        const qsizetype start = html.indexOf(QLatin1String(marker));
        if (start < 0)
            continue;
        const qsizetype close = html.indexOf(QLatin1String("</H2>"), start);
        if (close < 0)
            continue;
        const QString block = html.mid(start, close + 5 - start);
        html.remove(start, block.size());
        html.prepend(block);
    }
}

bool ReadsAsAuthorNames(const QString &text)
{
    return ReadsAsNames(ParseAuthorNames(text));
}

bool SwapTitleAndAuthorIfNeeded()
{
    QString a = CurrentBookAuthor;
    QString t = CurrentBookTitle;
    if (a.isEmpty() || t.isEmpty())
        return false;
    ConvertUtf8ToCodePage(a, GetInputCodePage());
    ConvertUtf8ToCodePage(t, GetInputCodePage());
    if ((IsUpperCase(a) && IsUpperCase(t)) || (IsLowerCase(a) && IsLowerCase(t)))
        return false;

    if (!ReadsAsNames(ParseAuthorNames(a)) && ReadsAsNames(ParseAuthorNames(t)))
        return Swap();

    // A title in capitals beside an author written "Ivan PETROV".
    if (!IsUpperCase(a))
        return false;
    for (const AuthorName &n : ParseAuthorNames(t)) {
        if (n.first.isEmpty() || !BeginsWithCapital(n.first))
            return false;
        if (!n.last.isEmpty() && IsUpperCase(n.last))
            return Swap();
    }
    return false;
}

void StripNameParticles(QString &name)
{
    ReplaceEach(name, {",", ".", ";", "!", "?"}, QStringLiteral(" "), false);
    ReplaceEach(name, {" and ", "van ", "de ", "d'"}, QStringLiteral(" "), true);
    name = CollapseBlanksAndTrim(name);
    if (BookLanguage == QLatin1String("auto") || BookLanguage == QLatin1String("English")
        || BookLanguage == QLatin1String("Russian")) {
        ReplaceEach(name, {" и ", "ван ", "де ", "д'"}, QStringLiteral(" "), true);
        name = CollapseBlanksAndTrim(name);
    }
}

void MoveFirstWordToEnd(QString &text)
{
    QString work = text;
    work.replace(QLatin1String("&nbsp;"), QLatin1String(" ")).replace(ByteTextChar(160), u' ');
    const QStringList words = CollapseBlanksAndTrim(work).split(u' ');
    if (words.size() < 2)
        return;
    text = TrimBlanks(words.mid(1).join(u' ') + u' ' + words.first());
}
