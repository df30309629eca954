#include "quillery/import/TxtLookAhead.h"

#include "quillery/core/KeywordLists.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/TaggedTextMarks.h"
#include "quillery/import/TxtBlockWriters.h"
#include "quillery/import/TxtCharCodes.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/TitleAuthorHeuristics.h"

#include <QString>
#include <QStringList>

namespace {

// At most this many blank lines are read before a block must begin.
constexpr int MaxBlankLines = 10;

bool IsOpeningBracketCode(int code)
{
    return code == '(' || code == '[' || code == '{';
}

// Reads a line; false at the end of the input (`failed` stays false) or at the
// end mark or a picture line of tagged text (`failed` set).
bool ReadBlockLine(TxtInputFile &in, QString &line, bool &failed)
{
    failed = false;
    if (!in.ReadLine(line))
        return false;
    if (IsTxtEndMarkLine(line) || (TxtTaggedText && LineHasImgTag(line))) {
        failed = true;
        return false;
    }
    return true;
}

enum class Step { Go, Fail, End };

// Skips blank lines; `counter` counts them and may not pass MaxBlankLines.
Step SkipBlankLines(TxtInputFile &in, QString &line, int &counter, bool *resultToClear = nullptr)
{
    while (IsOnlySpaces(line)) {
        if (resultToClear)
            *resultToClear = false;
        if (++counter > MaxBlankLines)
            return Step::Fail;
        bool failed = false;
        if (!ReadBlockLine(in, line, failed))
            return failed ? Step::Fail : Step::End;
    }
    return Step::Go;
}

// Reads the lines after the current one up to a blank line into `block`
// (trimmed). Fails when the block would pass `maxLines`.
Step ReadBlock(TxtInputFile &in, QString &line, int maxLines, QStringList &block, int *blankStarts = nullptr,
               int *otherStarts = nullptr)
{
    block.clear();
    for (;;) {
        if (block.size() >= maxLines)
            return Step::Fail;
        if (blankStarts && otherStarts)
            ++(line.startsWith(u' ') ? *blankStarts : *otherStarts);
        block.append(TrimBlanks(line));
        bool failed = false;
        if (!ReadBlockLine(in, line, failed))
            return failed ? Step::Fail : Step::End;
        if (IsOnlySpaces(line))
            return Step::Go;
    }
}

qsizetype LongestLine(const QStringList &lines)
{
    qsizetype longest = 0;
    for (const QString &line : lines)
        longest = qMax(longest, line.size());
    return longest;
}

bool EndsWithAnyCode(const QString &line, std::initializer_list<int> codes)
{
    const int last = LastCode(line);
    for (int code : codes) {
        if (last == code)
            return true;
    }
    return false;
}

// A numbered question or section heading may run this long on its line.
constexpr qsizetype LongestNumberedHeading = 200;

// The line without the section number it begins with ("3.1.2. ").
QString WithoutSectionNumber(const QString &line)
{
    if (!BeginsWithSectionNumber(line))
        return line;
    return line.mid(line.indexOf(u' ') + 1);
}

// Where empty lines part the paragraphs, what no heading begins with: a
// list item's "*", a command's "#", "$" or "/", a note's "^", a rule.
bool BeginsLikeListOrCommand(const QString &line)
{
    const QStringView s = TrimBlanks(QStringView(line));
    return !s.isEmpty()
        && (s.front() == u'#' || s.front() == u'$' || s.front() == u'/' || s.front() == u'^' || s.front() == u'_'
            || (s.front() == u'*' && s.size() > 1 && s.at(1) == u' '));
}

// "3.1. Title" or "Chapter 14. Title": a line that a number marks as a heading.
bool BeginsWithHeadingNumber(const QString &line)
{
    if (BeginsWithSectionNumber(line))
        return true;
    const QStringView s = TrimBlanks(QStringView(line));
    return std::any_of(ChapterKeywords.cbegin(), ChapterKeywords.cend(), [&](const QString &keyword) {
        return !keyword.isEmpty() && s.startsWith(keyword + u' ', Qt::CaseInsensitive) && s.size() > keyword.size() + 1
            && s.at(keyword.size() + 1).isDigit();
    });
}

bool RejectTitleBlock(const QStringList &block, int maxLength)
{
    // Where empty lines part the paragraphs, a heading stands between them as
    // a short paragraph does: a numbered question or section may be a long
    // line, but one that ends a sentence or a clause, begins in lower case, or
    // has a line that goes on its sentence in lower case is a paragraph, and
    // a list item or a command is none.
    const bool numbered = TxtEmptyLinesPartParagraphs && block.size() == 1 && BeginsWithHeadingNumber(block.first());
    if (LongestLine(block) >= (numbered && !block.first().endsWith(u'.') ? LongestNumberedHeading : maxLength))
        return true;
    if (TxtEmptyLinesPartParagraphs) {
        if ((!numbered && EndsWithAnyCode(block.last(), {'.', ',', ':', ';'}))
            || EndsWithAnyCode(block.last(), {',', ':', ';'}) || BeginsLikeListOrCommand(block.first()))
            return true;
        if (std::any_of(block.cbegin(), block.cend(),
                        [](const QString &line) { return IsLowerLetterCode(FirstCode(line)); }))
            return true;
    }
    // A numbered question may hold sentences of its own; the points of its
    // number are no sentence's.
    if (numbered && !block.first().endsWith(u'.'))
        return false;
    for (const QString &blockLine : block) {
        const QString line = numbered ? WithoutSectionNumber(blockLine) : blockLine;
        if (!AfterHeadingLine
            && (line.startsWith(u'-') || line.endsWith(u',') || line.endsWith(u':') || line.endsWith(u';')))
            return true;
        if (line.contains(u'.') && line.contains(u','))
            return true;
    }
    return (numbered ? WithoutSectionNumber(block.last()) : block.last()).count(u'.') >= 2;
}

// Where empty lines part the paragraphs, whether the block just read leads
// into the next one ("Then run", "Rather, do"): that begins in lower case or
// is a command or a list. The reading position stays where it was.
bool LeadsIntoNextBlock(TxtInputFile &in)
{
    if (!TxtEmptyLinesPartParagraphs)
        return false;
    const qint64 at = in.Position();
    QString line;
    bool failed = false;
    int blanks = 0;
    while (ReadBlockLine(in, line, failed) && IsOnlySpaces(line) && ++blanks <= MaxBlankLines) { }
    const bool leads
        = !failed && !IsOnlySpaces(line) && (IsLowerLetterCode(FirstCode(line)) || BeginsLikeListOrCommand(line));
    in.SetPosition(at);
    return leads;
}

// The single left angle quotation mark of tagged text (the source's "&lt;").
constexpr int TaggedLessThanCode = 139;

bool IsOpeningQuoteCode(int code)
{
    return code == LeftGuillemetCode || (TxtTaggedText && code == TaggedLessThanCode);
}

bool BeginsWithCapitalOrOpening(const QString &line)
{
    const int c = FirstCode(line);
    return IsUpperLetterCode(c) || IsOpeningBracketCode(c) || IsOpeningQuoteCode(c);
}

// The author tests of an epigraph's last line, from the position rule on.
bool HasTrailingAuthorSigns(const QString &line)
{
    return HasAuthorMarkPosition(line) || BeginsAsAuthorLine(line) || CountUpperLetters(line, 2) >= 2;
}

bool VerseHasAuthor(const QString &line)
{
    if (line.contains(u'?') || line.contains(u'!'))
        return false;
    if (EndsWithAnyCode(line, {EllipsisCode, '!', '?', ':', ';', '-'}))
        return false;
    return HasTrailingAuthorSigns(line);
}

bool EpigraphHasAuthor(const QString &line)
{
    if (line.size() > 40 || EndsWithAnyCode(line, {EllipsisCode}))
        return false;
    if (IsUpperLetterCode(FirstCode(line)) && !line.contains(u' '))
        return true;
    return HasTrailingAuthorSigns(line);
}

// The lines before the last joined into one, hyphens at line ends cut.
QStringList JoinEpigraphLines(const QStringList &block)
{
    QString joined;
    bool previousCut = false;
    for (qsizetype i = 0; i + 1 < block.size(); ++i) {
        QString line = block.at(i);
        bool cut = false;
        const QString piece = CutLineEndHyphen(line, cut);
        if (i == 0)
            joined = piece;
        else if (previousCut)
            joined += piece;
        else
            joined += QStringLiteral(" ") + piece;
        previousCut = cut;
    }
    return {joined, block.last()};
}

// True when the text equals its upper-case form (digits and punctuation count).
bool IsUpperCaseText(const QString &text)
{
    for (QChar c : text) {
        if (c.toUpper() != c)
            return false;
    }
    return true;
}

// The heading rules take a chapter title only when it is shorter than this.
constexpr qsizetype ChapterTitleLength = 40;

// What follows a chapter keyword in a title: a number, a capital, or one word
// ("Chapter 2", "Глава II", "Глава первая"), but not a sentence ("Part of it").
bool IsTitleAfterKeyword(QStringView rest)
{
    if (rest.isEmpty())
        return true;
    if (rest.front() != u' ')
        return false;
    const QStringView after = TrimAsciiBlanks(rest);
    return after.isEmpty() || after.front().isDigit() || after.front().isUpper() || !after.contains(u' ');
}

// "2. Title", "4.1. Title", "10.2.3 Title": numbers with points, then a capital.
bool IsNumberedTitle(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && (s.at(i).isDigit() || s.at(i) == u'.'))
        ++i;
    if (i == 0 || !s.front().isDigit() || i >= s.size() || s.at(i) != u' ')
        return false;
    const QStringView title = TrimAsciiBlanks(s.mid(i));
    return !title.isEmpty() && title.front().isUpper();
}

} // namespace

bool IsChapterTitleLine(const QString &line)
{
    // Asked for every line a paragraph takes in: a view, so a long paragraph is never copied.
    const QStringView s = TrimBlanks(QStringView(line));
    if (s.isEmpty() || s.size() >= ChapterTitleLength)
        return false;
    for (const QString &keyword : ChapterKeywords) {
        if (!keyword.isEmpty() && s.startsWith(keyword, Qt::CaseInsensitive)
            && IsTitleAfterKeyword(s.mid(keyword.size())))
            return true;
    }
    return IsNumberedTitle(s);
}

bool BeginsWithSectionNumber(QStringView line)
{
    const QStringView s = TrimBlanks(line);
    qsizetype i = 0;
    bool numbered = false;
    for (;;) {
        const qsizetype start = i;
        while (i < s.size() && i - start < 3 && s.at(i).isDigit())
            ++i;
        const qsizetype digits = i - start;
        if (digits == 0 || digits > 2 || i >= s.size() || s.at(i) != u'.')
            break;
        ++i;
        numbered = true;
    }
    if (!numbered || i >= s.size() || s.at(i) != u' ')
        return false;
    const QStringView title = TrimAsciiBlanks(s.mid(i));
    return !title.isEmpty()
        && (title.front().isLetter() || BeginsAsAuthorLine(title.toString()) || title.front() == u'"');
}

bool HasAuthorMarkPosition(const QString &line)
{
    qsizetype at = line.indexOf(u'"');
    if (at < 0)
        at = line.indexOf(ByteTextChar(LeftGuillemetCode));
    if (at < 0 && TxtTaggedText)
        at = line.indexOf(ByteTextChar(TaggedLessThanCode));
    if (at < 0)
        at = line.indexOf(u'.', 1);
    const qsizetype position = at + 1; // counted from 1
    return at >= 0 && position >= 2 && position <= line.size() - 3;
}

bool BeginsAsAuthorLine(const QString &line)
{
    const int c = FirstCode(line);
    return IsOpeningBracketCode(c) || IsOpeningQuoteCode(c);
}

bool IsVerseLikeBlock(const QStringList &lines, bool &rejected)
{
    rejected = false;
    bool verse = true;
    for (qsizetype i = 0; i < lines.size() && verse; ++i) {
        const int c = FirstCode(lines.at(i));
        if (!IsUpperLetterCode(c)) {
            verse = false;
            if (c == '-' || c == LeftGuillemetCode)
                verse = true;
        }
        if (i == lines.size() - 1 && IsOpeningBracketCode(c))
            verse = true;
        if (i == 0) {
            if (IsOpeningBracketCode(c)) {
                rejected = true;
                return false;
            }
            if (c == '"' || c == '.' || c == EllipsisCode)
                verse = true;
        }
    }
    return verse;
}

bool HasRepeatedMarkBeforeLast(const QStringList &lines)
{
    static const QString marks = QStringLiteral("!?:;-.") + ByteTextChar(EllipsisCode);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        for (QChar mark : marks) {
            if (lines.at(i).count(mark) >= 2)
                return true;
        }
    }
    return false;
}

QString CutLineEndHyphen(QString &line, bool &hyphenCut)
{
    hyphenCut = false;
    QString copy = line;
    copy.replace(CrLf, QStringLiteral(" "));
    CollapseRepeated(copy, QStringLiteral(" "), QString(), true);
    while (copy.endsWith(u' '))
        copy.chop(1);
    if (copy.size() >= 2 && copy.endsWith(u'-') && copy.at(copy.size() - 2) != u' ') {
        line = copy.left(copy.size() - 1);
        hyphenCut = true;
    }
    return line;
}

bool CheckTitleLine(TxtInputFile &in, TxtOutputFile &out, const QString &line, const QString &mode)
{
    TxtSubtitleWanted = false;
    if (TxtTaggedText && WriteTxtImportImage(out, line)) {
        AfterHeadingLine = false;
        return false;
    }
    const bool writeMode = mode.isEmpty();
    const QString s = TrimBlanks(line);
    const qsizetype n = s.size();
    const int c = n == 0 ? 32 : CodeOf(s.at(0));
    enum { No, Heading, Separator } kind = No;

    if (s.contains(QLatin1String("LW JOINED FILE N="))) {
        TxtSubtitleWanted = true;
        kind = Heading;
    } else if (n == 0 || s.endsWith(u':') || s.endsWith(u';')) {
        kind = No;
    } else if ((n <= 40 && s.startsWith(QLatin1String("_______")))
               || (n <= 20 && (s.startsWith(QLatin1String("---")) || s.startsWith(QLatin1String("- - -"))))) {
        // Where empty lines part the paragraphs, a rule stands between them
        // as a line of its own, not as a heading with no words.
        kind = TxtEmptyLinesPartParagraphs ? No : Separator;
    } else if (c == '-' || c == EllipsisCode) {
        kind = No;
    } else if (n <= 4 && c >= '1' && c <= '9') {
        kind = Heading;
    } else if (n <= 20
               && (s.startsWith(QLatin1String("***")) || s.startsWith(QLatin1String("* * *"))
                   || s.startsWith(QLatin1String("xxx"), Qt::CaseInsensitive)
                   || s.startsWith(QLatin1String("x x x"), Qt::CaseInsensitive))) {
        TxtSubtitleWanted = true;
        kind = Heading;
    } else if (s.count(u'*') > 2 && n <= 20) {
        if (!s.contains(u'/') && !IsLowerLetterCode(c)) {
            TxtSubtitleWanted = true;
            kind = Heading;
        }
    } else if (n < 40 && !SpecialWords.isEmpty()
               && std::any_of(SpecialWords.cbegin(), SpecialWords.cend(),
                              [&](const QString &word) { return !word.isEmpty() && s.startsWith(word); })) {
        kind = Heading;
    } else if (n < 15 && std::any_of(ChapterKeywords.cbegin(), ChapterKeywords.cend(), [&](const QString &word) {
                   return s.startsWith(word, Qt::CaseInsensitive);
               })) {
        kind = Heading;
    } else if (n <= 80 && IsUpperCaseText(s)
               && (c == '"' || c == '*' || c == LeftGuillemetCode || (c >= '0' && c <= '9') || IsUpperLetterCode(c))) {
        kind = Heading;
    } else if (n > 40 || n <= 4) {
        kind = No;
    } else {
        // A numbered line: "3.", "11. ..." but not "10. ..." (here only 1 to 9 count as digits).
        const auto digit = [&](qsizetype i) { return i < n && s.at(i) >= u'1' && s.at(i) <= u'9'; };
        const auto point = [&](qsizetype i) { return i < n && s.at(i) == u'.'; };
        const auto space = [&](qsizetype i) { return i < n && s.at(i) == u' '; };
        const int points = int(s.count(u'.'));
        bool numbered = digit(0) && points <= 2 && !(points == 2 && s.count(u',') > 1);
        if (numbered && !point(1))
            numbered = digit(1) && point(2) && space(3);
        kind = numbered ? Heading : No;
    }

    if (kind == No)
        return false;
    if (kind == Separator)
        TxtSubtitleWanted = true;
    if (writeMode)
        WriteTxtHeading(in, out, s, false, TxtSubtitleWanted, kind == Separator);
    AfterHeadingLine = true;
    return true;
}

bool TryTitleBlock(TxtInputFile &in, TxtOutputFile &out, int maxLines, int maxLength, bool &blockWritten)
{
    bool result = true;
    qint64 saved = in.Position();
    QString line;
    bool failed = false;
    Step step = Step::Go;
    int counter = 1;
    if (!ReadBlockLine(in, line, failed))
        step = failed ? Step::Fail : Step::End;
    else if (blockWritten && !IsOnlySpaces(line))
        step = Step::Fail;

    while (step == Step::Go) {
        step = SkipBlankLines(in, line, counter);
        if (step != Step::Go)
            break;
        if (TxtFirstLineCheck) {
            TxtFirstLineCheck = false;
            const QString trimmed = TrimBlanks(line);
            if (IsEnclosedLine(trimmed) && trimmed.size() < maxLength) {
                AfterHeadingLine = false;
                bool subtitle = true;
                WriteTxtHeading(in, out, trimmed, true, subtitle, true);
                step = Step::End;
                break;
            }
        }
        if (CheckTitleLine(in, out, line, QString())) {
            saved = in.Position();
            if (!ReadBlockLine(in, line, failed)) {
                step = failed ? Step::Fail : Step::End;
                break;
            }
            AfterHeadingLine = true;
            counter = 1;
            continue;
        }
        QStringList block;
        step = ReadBlock(in, line, maxLines, block);
        if (step == Step::End)
            break;
        if (step == Step::Fail || RejectTitleBlock(block, maxLength)
            || (!BeginsWithHeadingNumber(block.first()) && LeadsIntoNextBlock(in))) {
            step = Step::Fail;
            break;
        }
        for (const QString &title : block) {
            bool subtitle = false;
            WriteTxtHeading(in, out, title, false, subtitle, false);
        }
        blockWritten = true;
        result = true;
        saved = in.Position() - 2;
        line.clear();
        counter = -1;
    }
    if (step == Step::Fail) {
        result = false;
        in.SetPosition(saved);
    }
    AfterHeadingLine = false;
    return result;
}

bool TryEpigraphOrVerseBlock(TxtInputFile &in, TxtOutputFile &out, int maxLines, int maxLength, bool startFlag,
                             bool afterTitle)
{
    bool result = false;
    if (!SwitchOn(FindEpigraphs))
        return false;
    const int limit = maxLength == 0 ? MaxEpigraphLength : maxLength;
    int lineLimit = maxLines;
    qint64 saved = in.Position();
    QString line;
    bool failed = false;
    bool written = false;
    int lastBlockCount = 0;
    int counter = 1;
    Step step = Step::Go;
    if (!ReadBlockLine(in, line, failed))
        step = failed ? Step::Fail : Step::End;
    else if (startFlag && !IsOnlySpaces(line))
        step = Step::Fail;

    while (step == Step::Go) {
        step = SkipBlankLines(in, line, counter, &result);
        if (step != Step::Go)
            break;
        if (!afterTitle && counter == 1)
            lineLimit = 3;
        if (CheckTitleLine(in, out, TrimBlanks(line), QString())) {
            bool unused = false;
            TryTitleBlock(in, out, 1, 60, unused);
            return false;
        }
        QStringList block;
        int blankStarts = 0;
        int otherStarts = 0;
        step = ReadBlock(in, line, lineLimit, block, &blankStarts, &otherStarts);
        if (step == Step::End)
            break;
        if (step == Step::Fail)
            break;
        lastBlockCount = int(block.size());
        const QString last = block.last();
        if ((blankStarts >= 2 && otherStarts >= 2) || block.size() < 2 || !BeginsWithCapitalOrOpening(last)
            || std::any_of(block.cbegin(), block.cend() - 1,
                           [](const QString &l) { return CountUpperLetters(l, 4) > 4; })) {
            step = Step::Fail;
            break;
        }
        bool rejected = false;
        const bool verseLike = IsVerseLikeBlock(block, rejected);
        if (rejected) {
            step = Step::Fail;
            break;
        }
        bool epigraph = (TxtAfterTitleBlock && block.size() <= 3) || !verseLike;
        if (!epigraph) {
            if ((block.size() == 2 && CountUpperLetters(last, 2) >= 2) || HasRepeatedMarkBeforeLast(block)) {
                epigraph = true;
            } else {
                bool author = VerseHasAuthor(last);
                WriteTxtVerse(out, block, false, author, 0);
                TxtAfterTitleBlock = false;
            }
        }
        if (epigraph) {
            if (block.size() > 6 || LongestLine(block) > limit) {
                step = Step::Fail;
                break;
            }
            if (LongestLine(block) > 40 && !verseLike) {
                block = JoinEpigraphLines(block);
                lastBlockCount = 2;
            }
            bool author = EpigraphHasAuthor(block.last());
            if (TxtAfterTitleBlock) {
                WriteTxtEpigraph(out, block, false, author, int(block.size()));
            } else if (verseLike) {
                WriteTxtVerse(out, block, false, author, 0);
                TxtAfterTitleBlock = false;
            } else {
                step = Step::Fail;
                break;
            }
        }
        saved = in.Position() - 2;
        written = true;
        counter = -1;
    }
    if (step == Step::Fail) {
        in.SetPosition(saved);
        if (written && (lastBlockCount == 1 || lastBlockCount == 2)) {
            bool unused = false;
            return TryTitleBlock(in, out, lastBlockCount, 60, unused);
        }
        return false;
    }
    return result;
}
