#include "quillery/import/TxtLayoutAnalysis.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/TxtCharCodes.h"
#include "quillery/import/TxtLookAhead.h"
#include "quillery/text/LinesOfTalk.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <cmath>

namespace {

// Texts shorter than this are not measured.
constexpr qsizetype MeasuredTextBytes = 5000;
// Joins the halves of words hyphenated at line ends. Only a hyphen after a
// letter is a word's: a dash after a blank, a punctuation mark or another
// dash (a rule "---", a scene break) keeps its line end.
void JoinHyphenatedLineEnds(QString &text)
{
    const QString hyphenEnd = QStringLiteral("-\r\n");
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(hyphenEnd); at >= 0; at = text.indexOf(hyphenEnd, at + hyphenEnd.size())) {
        if (at > 0 && text.at(at - 1).isLetter()) {
            result += QStringView(text).mid(from, at - from);
            from = at + hyphenEnd.size();
        }
    }
    result += QStringView(text).mid(from);
    text = result;
}

void RemoveLeadingBlanks(QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QStringLiteral("\r\n"), start);
        if (end < 0)
            end = text.size();
        qsizetype first = start;
        while (first < end && text.at(first) == u' ')
            ++first;
        result += QStringView(text).mid(first, end - first);
        result += QStringLiteral("\r\n");
        start = end + 2;
    }
    text = result;
}

// Lines this short that each begin anew, a block of three or more, are the
// lines of a verse, an epigraph or a dialogue, not a wrapped paragraph.
constexpr qsizetype VerseLineLength = 40;
constexpr qsizetype VerseBlockLines = 3;

// Indents every line but the first of each block that holds such lines, so
// that a reading which joins the lines between empty lines keeps them apart.
void IndentVerseLines(QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    qsizetype start = 0;
    while (start < lines.size()) {
        qsizetype end = start;
        bool verse = true;
        for (; end < lines.size(); ++end) {
            const QStringView trimmed = TrimBlanks(QStringView(lines.at(end)));
            if (trimmed.isEmpty())
                break;
            if (trimmed.size() >= VerseLineLength || (end > start && trimmed.front().isLower()))
                verse = false;
        }
        if (verse && end - start >= VerseBlockLines) {
            for (qsizetype i = start + 1; i < end; ++i)
                lines[i].prepend(u' ');
        }
        start = end + 1;
    }
    text = lines.join(QStringLiteral("\r\n"));
}

QString MappedFormatType(const QString &formatType)
{
    if (formatType == QLatin1String("tabulators"))
        return QStringLiteral("tabulators");
    if (formatType == QLatin1String("simple"))
        return QStringLiteral("spaces");
    if (formatType == QLatin1String("line ends"))
        return QStringLiteral("line ends");
    return QStringLiteral("advanced");
}

} // namespace

LayoutStats MeasureTextLayout(const QString &text, const QString &indentString, bool textLinesOnly)
{
    LayoutStats st;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        start = end;
        if (start < size && text.at(start) == u'\r')
            ++start;
        if (start < size && text.at(start) == u'\n')
            ++start;
        if (textLinesOnly && TrimBlanks(line).isEmpty())
            continue;
        st.n += 1;
        if (!line.isEmpty() && line.at(0) == u' ')
            st.indentCount += 1;
        if (line.startsWith(indentString))
            st.indentStart += 1;
        const double x = double(line.size());
        st.sumX += x;
        st.sumX2 += x * x;
    }
    st.r = st.indentCount / st.n;
    st.m = st.sumX / st.n;
    // A text of empty lines has no spread to measure.
    if (st.m > 0)
        st.s = std::sqrt(std::max(0.0, st.sumX2 - st.sumX * st.sumX / st.n)) / st.n / st.m;
    return st;
}

namespace {

// Where the lines of a text go on from one to the next.
struct LineMeasures
{
    qsizetype lines = 0;
    qsizetype emptyLines = 0;
    qsizetype indented = 0; // text lines that begin with a blank
    qsizetype goingOn = 0; // lines that are not the first of their block
    qsizetype goingOnLowerCase = 0;
    qsizetype shortLines = 0; // text lines as short as a verse's
    double wrappedLengths = 0; // of the lines that are not the last of their block

    // A wrapped line holds a good part of a paragraph, and many of them go
    // on a sentence in lower case; the lines of a verse, a list or a dialogue
    // are short or begin anew.
    bool ReadAsWrappedProse() const
    {
        constexpr int MinWrappedLines = 3;
        constexpr double LowerCaseShare = 0.3;
        constexpr double MinWrappedLength = 40;
        return goingOnLowerCase >= MinWrappedLines && double(goingOnLowerCase) >= LowerCaseShare * double(goingOn)
            && wrappedLengths >= MinWrappedLength * double(goingOn);
    }

    // A verse as it comes, one verse line a line: most lines are short, and
    // nearly every line that follows another begins anew, never going on a
    // sentence in lower case as wrapped prose does.
    bool ReadAsVerse() const
    {
        constexpr qsizetype MinVerseLines = 16;
        constexpr double LowerCaseShare = 0.1;
        constexpr double ShortShare = 0.75;
        return goingOn >= MinVerseLines && double(goingOnLowerCase) <= LowerCaseShare * double(goingOn)
            && double(shortLines) >= ShortShare * double(lines - emptyLines);
    }
};

// Empty lines at least this share of the lines part paragraphs.
constexpr double EmptyLineShare = 0.05;

LineMeasures MeasureLines(QStringView text)
{
    LineMeasures m;
    QStringView previous;
    // The line end of the last line begins no line of its own.
    if (text.endsWith(u"\r\n"))
        text.chop(2);
    for (const QStringView line : text.tokenize(u"\r\n")) {
        ++m.lines;
        const QStringView trimmed = TrimBlanks(line);
        if (trimmed.isEmpty()) {
            ++m.emptyLines;
        } else {
            if (line.front() == u' ')
                ++m.indented;
            if (trimmed.size() < VerseLineLength)
                ++m.shortLines;
            if (!previous.isEmpty()) {
                ++m.goingOn;
                if (trimmed.front().isLower())
                    ++m.goingOnLowerCase;
                m.wrappedLengths += double(previous.size());
            }
        }
        previous = trimmed;
    }
    return m;
}

} // namespace

bool EmptyLinesPartParagraphs(QStringView text)
{
    const LineMeasures m = MeasureLines(text);
    return m.emptyLines > 0 && double(m.emptyLines) >= EmptyLineShare * double(m.lines) && m.ReadAsWrappedProse();
}

bool WrappingAlonePartsParagraphs(QStringView text)
{
    // An indent this share of the text lines may begin paragraphs.
    constexpr double IndentShare = 0.1;
    const LineMeasures m = MeasureLines(text);
    if (double(m.emptyLines) >= EmptyLineShare * double(m.lines)
        || double(m.indented) > IndentShare * double(m.lines - m.emptyLines) || !m.ReadAsWrappedProse())
        return false;
    const int width = MeasureWrapWidth(text);
    if (width <= 0)
        return false;
    // The lines the writer ended are the last of their paragraphs: what
    // follows them begins anew. A text wrapped by hand ends lines early
    // inside its sentences too.
    constexpr qsizetype EarlyEndsGoingOnPerMille = 100;
    qsizetype endedEarly = 0;
    qsizetype goingOnAfterEarlyEnd = 0;
    QStringView previous;
    for (const QStringView line : text.tokenize(u"\r\n")) {
        const QStringView trimmed = TrimBlanks(line);
        if (!trimmed.isEmpty() && !previous.isEmpty() && !WrappingEndedLine(previous, line, width)) {
            ++endedEarly;
            if (trimmed.front().isLower())
                ++goingOnAfterEarlyEnd;
        }
        previous = trimmed.isEmpty() ? QStringView() : line;
    }
    return endedEarly > 0 && goingOnAfterEarlyEnd * 1000 <= EarlyEndsGoingOnPerMille * endedEarly;
}

qsizetype LeadingBlanks(QStringView line)
{
    qsizetype blanks = 0;
    while (blanks < line.size() && line.at(blanks) == u' ')
        ++blanks;
    return blanks;
}

bool TalkFollowsColon(QStringView previous, QStringView line)
{
    return TrimBlanks(previous).endsWith(u':') && OpensTalk(line);
}

bool EndsSentence(QStringView line)
{
    QStringView s = TrimBlanks(line);
    while (!s.isEmpty() && IsClosingMarkCode(CodeOf(s.back())))
        s.chop(1);
    if (s.isEmpty())
        return false;
    const int c = CodeOf(s.back());
    return c == '.' || c == '!' || c == '?' || c == EllipsisCode;
}

LayoutChoice AnalyzeTextLayout(QString &workText, const QString &indentString, const QString &sourceExt,
                               bool emptyLinesPartParagraphs, bool wrappingAlonePartsParagraphs,
                               bool linesAreParagraphs)
{
    LayoutChoice choice;
    const QString crLf = QStringLiteral("\r\n");
    if (sourceExt == QLatin1String("kml")) {
        choice.paragraphMode = QStringLiteral("tabulators");
        choice.lineCount = workText.count(crLf);
        workText += crLf + crLf;
        return choice;
    }
    double hyphenRatio = 0;
    if (!workText.isEmpty())
        hyphenRatio = RegExpMatchCount(QStringLiteral("-\r"), workText, true) * 100.0 / double(workText.size());
    workText += crLf + crLf;

    if (LastFormatType != QLatin1String("auto")) {
        choice.paragraphMode = MappedFormatType(LastFormatType);
        choice.lineCount = workText.count(crLf);
        return choice;
    }
    // A page's markup ended its lines where its paragraphs end: the rules
    // for plain texts would join a short paragraph (a byline, a date) to a
    // long one after it, as they join the lines of a wrapped paragraph.
    if (linesAreParagraphs) {
        choice.paragraphMode = QStringLiteral("line ends");
        choice.lineCount = workText.count(crLf);
        return choice;
    }
    choice.paragraphMode = QStringLiteral("advanced");
    const bool lit = sourceExt == QLatin1String("lit");
    // Where empty lines part the paragraphs, a line the wrapping ended goes
    // on into the next whatever that begins with (a capital after a full stop,
    // a name, a dash), in every layout; the lines their writer ended are left
    // to the layout's rules.
    const bool textLinesOnly = emptyLinesPartParagraphs && !lit;
    // Where nothing but the wrapping parts the paragraphs, every line the
    // writer ended ends its paragraph once the lines the wrapping ended are
    // joined, whatever its punctuation.
    if (wrappingAlonePartsParagraphs && !textLinesOnly && !lit) {
        choice.wrapWidth = JoinLinesEndedByWrapping(workText);
        if (hyphenRatio >= 0.002)
            JoinHyphenatedLineEnds(workText);
        choice.paragraphMode = QStringLiteral("line ends");
        choice.lineCount = workText.count(crLf);
        return choice;
    }
    // A short text is measured only where its lines read as wrapped prose:
    // a few lines of anything else tell no layout.
    if (workText.size() < MeasuredTextBytes && (textLinesOnly || !MeasureLines(workText).ReadAsWrappedProse())) {
        if (textLinesOnly)
            choice.wrapWidth = JoinLinesEndedByWrapping(workText);
        choice.lineCount = workText.count(crLf);
        return choice;
    }
    ShowStatusMessage(QStringLiteral("...analyzing text structure..."), false, false);
    // Empty lines that part the paragraphs are no lines of the layout:
    // counted, they would hide an indent that every text line has.
    const LayoutStats st = MeasureTextLayout(workText, indentString, textLinesOnly);
    if (textLinesOnly)
        choice.wrapWidth = JoinLinesEndedByWrapping(workText);
    if (st.s < 0.07 && hyphenRatio >= 0.002)
        JoinHyphenatedLineEnds(workText);

    // Such an indent is a margin, not the start of each line's paragraph:
    // it goes before the indent rules could read every line as a paragraph.
    if (textLinesOnly && st.r > 0.85) {
        ShowStatusMessage(QStringLiteral("...removing leading spaces..."), false, false);
        RemoveLeadingBlanks(workText);
        choice.lineCount = qint64(st.n);
        return choice;
    }
    if (st.r > 0.1 && st.s < 0.07) {
        choice.paragraphMode = QStringLiteral("tabulators");
    } else if (st.r > 0.9 && st.r < 1.1) {
        choice.paragraphMode = QStringLiteral("line ends");
    } else if (st.m > 160) {
        choice.paragraphMode = QStringLiteral("line ends");
    } else if (!lit && st.r > 0.85) {
        ShowStatusMessage(QStringLiteral("...removing leading spaces..."), false, false);
        RemoveLeadingBlanks(workText);
    } else {
        const double q = st.indentStart / st.n;
        choice.paragraphMode = q > 0.1 && q < 0.5 ? QStringLiteral("spaces") : QStringLiteral("advanced");
        // Every line of a verse is a line of its own: the punctuation rules
        // would join a long one ending in a comma, a row of dots or a
        // dedication to the line before. The prose of a verse book (a
        // preface, notes) keeps its paragraphs where a wrapping made lines
        // of them.
        if (!lit && choice.paragraphMode == QLatin1String("advanced") && MeasureLines(workText).ReadAsVerse()) {
            choice.paragraphMode = QStringLiteral("line ends");
            JoinProseLinesAmongVerse(workText);
        }
        if (lit) {
            if (st.indentStart < 1) {
                choice.paragraphMode = QStringLiteral("advanced");
            } else {
                choice.paragraphMode = QStringLiteral("spaces");
                choice.lineCount = workText.count(crLf);
                return choice;
            }
        }
    }
    // The tabulators layout joins every line at the margin to the one before:
    // the short lines of a verse, an epigraph or a dialogue between two empty
    // lines keep apart by an indent of their own.
    if (textLinesOnly && choice.paragraphMode == QLatin1String("tabulators"))
        IndentVerseLines(workText);
    choice.lineCount = qint64(st.n);
    return choice;
}

namespace {

// The first word of a line as a wrapping program saw it: a dash counts with
// the word after it and a word with the dash after it, and a one-letter
// abbreviation with the word after it, which a no-break space (a blank since
// the cleaning) kept together ("- Yes", "said. - Come", "т. д.").
qsizetype FirstWordLength(QStringView line)
{
    const auto blanksFrom = [&](qsizetype i) {
        while (i < line.size() && line.at(i) == u' ')
            ++i;
        return i;
    };
    const auto wordEnd = [&](qsizetype i) {
        const qsizetype end = line.indexOf(u' ', i);
        return end < 0 ? line.size() : end;
    };
    // A dash, "-" or "--", alone between blanks.
    const auto dashFrom = [&](qsizetype i) {
        const qsizetype dash = TalkDashLength(line.sliced(i));
        return dash > 0 && wordEnd(i) == i + dash;
    };
    qsizetype end = wordEnd(0);
    if (dashFrom(0))
        end = wordEnd(blanksFrom(end));
    if (end == 2 && line.front().isLetter() && line.at(1) == u'.' && blanksFrom(end) < line.size())
        end = wordEnd(blanksFrom(end));
    const qsizetype next = blanksFrom(end);
    if (next < line.size() && dashFrom(next))
        end = wordEnd(next);
    return end;
}

} // namespace

int MeasureWrapWidth(QStringView text, qsizetype shortestLine)
{
    // Fewer lines than this that go on tell no width.
    constexpr qsizetype MinGoingOnLines = 5;
    QList<qsizetype> lengths;
    // The room each line that goes on a sentence in lower case needed for
    // the next line's first word to fit.
    QList<qsizetype> roomNeeded;
    QStringView previous;
    for (const QStringView line : text.tokenize(u"\r\n")) {
        const QStringView trimmed = TrimBlanks(line);
        if (!trimmed.isEmpty() && !previous.isEmpty() && TrimBlanks(previous).size() >= shortestLine) {
            lengths.append(previous.size());
            if (trimmed.front().isLower())
                roomNeeded.append(previous.size() + 1 + FirstWordLength(trimmed));
        }
        previous = trimmed.isEmpty() ? QStringView() : line;
    }
    if (lengths.size() < MinGoingOnLines)
        return 0;
    std::sort(lengths.begin(), lengths.end());
    const int fourInFive = int(lengths.at(lengths.size() * 4 / 5));
    // A program wraps every line that goes on a sentence in lower case so
    // full that the next word would not have fitted (one in a hundred may be
    // a hand's), and fills some lines to the width itself: where that tells
    // a wider width, it is the width.
    if (roomNeeded.isEmpty())
        return fourInFive;
    std::sort(roomNeeded.begin(), roomNeeded.end());
    const qsizetype filled = std::min(roomNeeded.at(roomNeeded.size() / 100) - 1, lengths.last());
    return std::max(fourInFive, int(filled));
}

bool WrappingEndedLine(QStringView line, QStringView nextLine, int wrapWidth, qsizetype lost)
{
    return wrapWidth > 0 && line.size() + lost + 1 + FirstWordLength(TrimBlanks(nextLine)) > wrapWidth;
}

namespace {

bool EndsWithHyphenatedWord(QStringView line)
{
    return line.size() >= 2 && line.back() == u'-' && line.at(line.size() - 2).isLetter();
}

// A list item's "*" drawn to the margin by the cleaning.
bool BeginsWithListMark(QStringView line)
{
    return line.startsWith(u'*');
}

// The reading of the text leaves one blank of an indent, and none before a
// list item's "*": the lines of an indented block (a list item, a quotation)
// were wrapped that much shorter.
qsizetype IndentLost(QStringView line)
{
    constexpr qsizetype IndentBlanksLost = 4;
    return line.startsWith(u' ') || BeginsWithListMark(line) ? IndentBlanksLost : 0;
}

// A line that holds only a chapter's number ("IV", "XII.", "12"): it stands
// alone, however full the line before it.
bool IsChapterNumberLine(QStringView line)
{
    constexpr qsizetype LongestRomanNumber = 8;
    constexpr qsizetype LongestNumber = 3;
    QStringView s = TrimBlanks(line);
    if (s.endsWith(u'.'))
        s.chop(1);
    const auto all = [&](auto test) { return std::all_of(s.cbegin(), s.cend(), test); };
    return !s.isEmpty()
        && ((s.size() <= LongestRomanNumber && all([](QChar c) { return QStringView(u"IVXLC").contains(c); }))
            || (s.size() <= LongestNumber && all([](QChar c) { return c >= u'0' && c <= u'9'; })));
}

// A picture or a tag of a page stays on its own line.
bool IsPlainTextLine(QStringView line)
{
    return !TrimBlanks(line).isEmpty() && !line.contains(u'<');
}

// Whether the text sets its lines of talk apart: a line of talk follows a
// line that its writer ended within a block, as in a dialogue whose lines
// stand together or a text that only its wrapping parts.
bool TalkStandsApart(QStringView text, int width)
{
    QStringView previous;
    for (const QStringView line : text.tokenize(u"\r\n")) {
        const bool plain = IsPlainTextLine(line);
        if (plain && !previous.isEmpty() && OpensTalk(line) && LeadingBlanks(line) <= LeadingBlanks(previous)
            && !WrappingEndedLine(previous, line, width, IndentLost(previous)))
            return true;
        previous = plain ? line : QStringView();
    }
    return false;
}

} // namespace

bool GoesOnWrappedParagraph(QStringView paragraphStart, QStringView previous, QStringView line, int wrapWidth,
                            bool talkStandsApart)
{
    // A line indented deeper than the one before begins a paragraph (but
    // under a list item's "*", which the cleaning drew to the margin), and a
    // numbered line may be the next line of the contents; a word hyphenated
    // at the line end is left to the hyphen rule.
    if ((LeadingBlanks(line) > LeadingBlanks(previous) && !BeginsWithListMark(previous))
        || BeginsWithSectionNumber(line) || EndsWithHyphenatedWord(previous) || IsChapterNumberLine(line)
        || TalkFollowsColon(previous, line))
        return false;
    // In a paragraph of talk a line of talk after a sentence end begins the
    // next one; where the text sets its talk apart, so it does after any
    // sentence end, and, as writers leave a line of talk without its full
    // stop too ("...Leave me" / "- Why?"), after any line of talk but one
    // ending in a comma, after which the author's remark goes on.
    if (OpensTalk(line)) {
        const bool talking = OpensTalk(paragraphStart);
        const bool afterLineOfTalk = talking && !TrimBlanks(previous).endsWith(u',');
        if ((talking && EndsSentence(previous)) || (talkStandsApart && (afterLineOfTalk || EndsSentence(previous))))
            return false;
    }
    return WrappingEndedLine(previous, line, wrapWidth, IndentLost(previous));
}

namespace {

// Joins each line that goes on its paragraph in a text wrapped at `width`
// with the one before; only lines at least `shortestLine` long are gone on.
void JoinWrappedLines(QString &text, int width, qsizetype shortestLine)
{
    const bool talkApart = TalkStandsApart(text, width);
    QString result;
    result.reserve(text.size());
    QStringView previous; // the last line, while it holds text
    QStringView paragraphStart; // the first line of the paragraph the last line ends
    bool first = true;
    for (const QStringView line : QStringView(text).tokenize(u"\r\n")) {
        const bool plain = IsPlainTextLine(line);
        if (plain && !previous.isEmpty() && TrimBlanks(previous).size() >= shortestLine
            && GoesOnWrappedParagraph(paragraphStart, previous, line, width, talkApart)) {
            result += u' ';
            result += TrimBlanks(line);
        } else {
            if (!first)
                result += QStringLiteral("\r\n");
            result += line;
            paragraphStart = line;
        }
        first = false;
        previous = plain ? line : QStringView();
    }
    text = result;
}

} // namespace

int JoinLinesEndedByWrapping(QString &text)
{
    const int width = MeasureWrapWidth(text);
    if (width > 0)
        JoinWrappedLines(text, width, 0);
    return width;
}

void JoinProseLinesAmongVerse(QString &text)
{
    // The lines as long as no verse line is, and how many of them go on a
    // sentence in lower case into the next line, as wrapped prose does and
    // the few long lines of a verse do not.
    constexpr qsizetype MinProseLines = 5;
    constexpr double LowerCaseShare = 0.3;
    qsizetype goingOn = 0;
    qsizetype goingOnLowerCase = 0;
    QStringView previous;
    for (const QStringView line : QStringView(text).tokenize(u"\r\n")) {
        const QStringView trimmed = TrimBlanks(line);
        if (!trimmed.isEmpty() && previous.size() >= VerseLineLength) {
            ++goingOn;
            if (trimmed.front().isLower())
                ++goingOnLowerCase;
        }
        previous = trimmed;
    }
    if (goingOnLowerCase < MinProseLines || double(goingOnLowerCase) < LowerCaseShare * double(goingOn))
        return;
    const int width = MeasureWrapWidth(text, VerseLineLength);
    if (width > 0)
        JoinWrappedLines(text, width, VerseLineLength);
}
