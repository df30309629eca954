/*
 * Reads the plain lines of a text import and spots verses written without stanza breaks. The two
 * line readers share ReadLineCopyingMarkup, which copies each markup line straight to the output
 * and hands back the next plain line. TryVerseBlock gathers the lines from a given first line up
 * to the next blank line, writes them as a verse or as paragraphs, and otherwise rewinds the input
 * to where it started.
 */
#include "quillery/import/TxtLineReaders.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/TaggedTextMarks.h"
#include "quillery/import/TxtBlockWriters.h"
#include "quillery/import/TxtCharCodes.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/TxtLookAhead.h"
#include "quillery/text/TextFunctions.h"

#include <QString>
#include <QStringList>

namespace {

constexpr int MaxVerseRunLines = 35;

bool IsMarkupLine(const QString &line)
{
    return line.contains(u'<');
}

// Loops until a plain line turns up; lineCount is raised only after the end-mark check, so the end
// mark itself is never counted.
bool ReadLineCopyingMarkup(TxtInputFile &in, TxtOutputFile &out, qint64 &lineCount, QString &line, QString *pending,
                           bool *flushed)
{
    for (;;) {
        if (!in.ReadLine(line) || IsTxtEndMarkLine(line))
            return false;
        ++lineCount;
        if (!IsMarkupLine(line))
            return true;
        // The pending paragraph is written before the markup line so that the output keeps the
        // order of the input.
        if (pending && !pending->isEmpty()) {
            WriteTxtParagraph(out, *pending);
            *flushed = true;
            pending->clear();
        }
        out.WriteLine(line);
    }
}

// Adds one line to the run; false when it cannot belong to a verse.
bool TakeVerseLine(const QString &line, QStringList &run, int &blankStarts, bool &tooLong)
{
    if (line.startsWith(u' '))
        ++blankStarts;
    const QString trimmed = TrimBlanks(line);
    if (trimmed.size() > MaxVerseLength)
        tooLong = true;
    const int c = FirstCode(trimmed);
    if (!IsUpperLetterCode(c) && c != EllipsisCode)
        return false;
    run.append(trimmed);
    return true;
}

bool EndsWithAny(const QString &line, std::initializer_list<int> codes)
{
    const int last = LastCode(line);
    return std::find(codes.begin(), codes.end(), last) != codes.end();
}

// A last line ending in an ellipsis, "!", "?", ":", ";" or "-" still reads as verse, so it is
// never taken as an author line.
bool VerseRunHasAuthor(const QString &last)
{
    if (EndsWithAny(last, {EllipsisCode, '!', '?', ':', ';', '-'}))
        return false;
    return HasAuthorMarkPosition(last) || BeginsAsAuthorLine(last) || CountUpperLetters(last, 2) >= 2;
}

} // namespace

bool TryVerseBlock(TxtInputFile &in, TxtOutputFile &out, const QString &line)
{
    if (!SwitchOn(FindVerses))
        return false;
    // Every rejection goes through fail, which restores the position saved here before the first
    // extra line was read.
    const qint64 saved = in.Position();
    const auto fail = [&] {
        in.SetPosition(saved);
        return false;
    };
    QStringList run;
    int blankStarts = 0;
    bool tooLong = false;
    if (!TakeVerseLine(line, run, blankStarts, tooLong))
        return fail();
    QString next;
    for (;;) {
        if (!in.ReadLine(next))
            return false;
        if (IsTxtEndMarkLine(next) || (TxtTaggedText && LineHasImgTag(next)))
            return fail();
        if (IsOnlySpaces(next))
            break;
        if (run.size() >= MaxVerseRunLines || !TakeVerseLine(next, run, blankStarts, tooLong))
            return fail();
    }
    // Either every line or no line may begin with a blank: a run of four lines with two indented
    // gives 2, neither 0 nor 4, and fails.
    if (run.size() < 4 || (blankStarts != 0 && blankStarts != run.size()))
        return fail();
    // A line longer than MaxVerseLength keeps the lines apart as paragraphs but does not make them
    // a verse.
    if (tooLong) {
        for (const QString &verseLine : run)
            WriteTxtParagraph(out, verseLine);
        // Moves the input back two positions from just past the blank line that closed the run.
        in.SetPosition(in.Position() - 2);
        return true;
    }
    const QString &last = run.last();
    const int lastFirst = FirstCode(last);
    if (std::any_of(run.cbegin(), run.cend() - 1, [](const QString &l) { return CountUpperLetters(l, 3) >= 3; })
        || !(IsUpperLetterCode(lastFirst) || lastFirst == '(' || lastFirst == '[' || lastFirst == '{'
             || lastFirst == LeftGuillemetCode))
        return fail();
    bool rejected = false;
    if (!IsVerseLikeBlock(run, rejected) || rejected || HasRepeatedMarkBeforeLast(run))
        return fail();
    bool author = VerseRunHasAuthor(last);
    WriteTxtVerse(out, run, false, author, 0);
    in.SetPosition(in.Position() - 2);
    return true;
}

bool ReadPlainTextLine(TxtInputFile &in, TxtOutputFile &out, qint64 &lineCount)
{
    return ReadLineCopyingMarkup(in, out, lineCount, TxtCurrentParagraph, nullptr, nullptr);
}

bool ReadNextPlainTextLine(TxtInputFile &in, TxtOutputFile &out, qint64 &lineCount, QString &pending, bool &flushed)
{
    return ReadLineCopyingMarkup(in, out, lineCount, TxtNextLine, &pending, &flushed);
}
