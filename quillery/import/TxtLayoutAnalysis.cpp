#include "quillery/import/TxtLayoutAnalysis.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/TxtLookAhead.h"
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
constexpr QChar HyphenKeepMark = QChar(28);

void JoinHyphenatedLineEnds(QString &text)
{
    const QString dashEnd = QStringLiteral(" -\r\n");
    text.replace(dashEnd, QString(HyphenKeepMark));
    text.remove(QStringLiteral("-\r\n"));
    text.replace(HyphenKeepMark, dashEnd);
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

bool EmptyLinesPartParagraphs(QStringView text)
{
    // A wrapped line holds a good part of a paragraph, and many of them go on
    // a sentence in lower case; the lines of a verse, a list or a dialogue are
    // short or begin anew.
    constexpr double EmptyLineShare = 0.05;
    constexpr int MinWrappedLines = 3;
    constexpr double LowerCaseShare = 0.3;
    constexpr double MinWrappedLength = 40;
    qsizetype lines = 0;
    qsizetype emptyLines = 0;
    qsizetype goingOn = 0; // lines that are not the first of their block
    qsizetype goingOnLowerCase = 0;
    double wrappedLengths = 0; // of the lines that are not the last of their block
    QStringView previous;
    // The line end of the last line begins no line of its own.
    if (text.endsWith(u"\r\n"))
        text.chop(2);
    for (const QStringView line : text.tokenize(u"\r\n")) {
        ++lines;
        const QStringView trimmed = TrimBlanks(line);
        if (trimmed.isEmpty()) {
            ++emptyLines;
        } else if (!previous.isEmpty()) {
            ++goingOn;
            if (trimmed.front().isLower())
                ++goingOnLowerCase;
            wrappedLengths += double(previous.size());
        }
        previous = trimmed;
    }
    return emptyLines > 0 && double(emptyLines) >= EmptyLineShare * double(lines) && goingOnLowerCase >= MinWrappedLines
        && double(goingOnLowerCase) >= LowerCaseShare * double(goingOn)
        && wrappedLengths >= MinWrappedLength * double(goingOn);
}

LayoutChoice AnalyzeTextLayout(QString &workText, const QString &indentString, const QString &sourceExt,
                               bool emptyLinesPartParagraphs)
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
    choice.paragraphMode = QStringLiteral("advanced");
    const bool lit = sourceExt == QLatin1String("lit");
    // Where empty lines part the paragraphs, a line the wrapping ended goes
    // on into the next whatever that begins with (a capital after a full stop,
    // a name, a dash), in every layout; the lines their writer ended are left
    // to the layout's rules.
    const bool textLinesOnly = emptyLinesPartParagraphs && !lit;
    if (workText.size() < MeasuredTextBytes) {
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

int MeasureWrapWidth(QStringView text)
{
    // Fewer lines than this that go on tell no width.
    constexpr qsizetype MinGoingOnLines = 5;
    QList<qsizetype> lengths;
    qsizetype previous = 0;
    for (const QStringView line : text.tokenize(u"\r\n")) {
        const bool empty = TrimBlanks(line).isEmpty();
        if (!empty && previous > 0)
            lengths.append(previous);
        previous = empty ? 0 : line.size();
    }
    if (lengths.size() < MinGoingOnLines)
        return 0;
    std::sort(lengths.begin(), lengths.end());
    return int(lengths.at(lengths.size() * 4 / 5));
}

bool WrappingEndedLine(QStringView line, QStringView nextLine, int wrapWidth, qsizetype lost)
{
    const QStringView next = TrimBlanks(nextLine);
    qsizetype word = next.indexOf(u' ');
    if (word < 0)
        word = next.size();
    return wrapWidth > 0 && line.size() + lost + 1 + word > wrapWidth;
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

qsizetype LeadingBlanks(QStringView line)
{
    qsizetype blanks = 0;
    while (blanks < line.size() && line.at(blanks) == u' ')
        ++blanks;
    return blanks;
}

} // namespace

int JoinLinesEndedByWrapping(QString &text)
{
    const int width = MeasureWrapWidth(text);
    if (width <= 0)
        return 0;
    QString result;
    result.reserve(text.size());
    QStringView previous; // the last line, while it holds text
    bool first = true;
    for (const QStringView line : QStringView(text).tokenize(u"\r\n")) {
        // A picture or a tag of a page stays on its own line.
        const bool plain = !TrimBlanks(line).isEmpty() && !line.contains(u'<');
        // A line indented deeper than the one before begins a paragraph
        // (but under a list item's "*", which the cleaning drew to the
        // margin), and a numbered line may be the next line of the contents;
        // a word hyphenated at the line end is left to the hyphen rule.
        if (plain && !previous.isEmpty()
            && (LeadingBlanks(line) <= LeadingBlanks(previous) || BeginsWithListMark(previous))
            && !BeginsWithSectionNumber(line) && !EndsWithHyphenatedWord(previous)
            && WrappingEndedLine(previous, line, width, IndentLost(previous))) {
            result += u' ';
            result += TrimBlanks(line);
        } else {
            if (!first)
                result += QStringLiteral("\r\n");
            result += line;
        }
        first = false;
        previous = plain ? line : QStringView();
    }
    text = result;
    return width;
}
