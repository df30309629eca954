#include "quillery/import/TxtTitlePass.h"

#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/TaggedTextMarks.h"
#include "quillery/import/TxtBlockWriters.h"
#include "quillery/import/TxtCharCodes.h"
#include "quillery/import/TxtHeadLines.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/TxtLineReaders.h"
#include "quillery/import/TxtLookAhead.h"
#include "quillery/text/TextFunctions.h"

#include <QString>

namespace {

// Longest trimmed line offered to the verse finder.
constexpr qsizetype VerseCandidateLength = 35;

bool IsEmptyLine(const QString &line)
{
    return IsEmptyText(line, false, true);
}

void WriteHeadingWithBlocks(TxtInputFile &in, TxtOutputFile &out, const QString &line)
{
    WriteTxtHeading(in, out, line, false, TxtSubtitleWanted, false);
    bool written = false;
    const bool titleFollowed = TryTitleBlock(in, out, 1, 60, written);
    TryEpigraphOrVerseBlock(in, out, 16, 0, false, titleFollowed);
}

enum class LineStep { Next, End, Runaway };

// One line taken at the top of the loop (or the line after empty lines).
LineStep HandleLine(TxtEngineState &state, TxtInputFile &in, TxtOutputFile &out, QString line)
{
    for (;;) {
        if (CheckTitleLine(in, out, line, QStringLiteral("JustCheck"))) {
            WriteHeadingWithBlocks(in, out, line);
            return LineStep::Next;
        }
        if (!IsEmptyLine(line)) {
            if (SwitchOn(FindVerses) && TrimBlanks(line).size() <= VerseCandidateLength && TryVerseBlock(in, out, line))
                return LineStep::Next;
            out.WriteLine(line);
            TxtAfterTitleBlock = false;
            return LineStep::Next;
        }
        bool written = false;
        TryTitleBlock(in, out, 2, 60, written);
        if (TryEpigraphOrVerseBlock(in, out, 16, 0, false, true))
            return LineStep::Next;
        do {
            if (!in.ReadLine(line))
                return LineStep::Runaway;
            if (IsTxtEndMarkLine(line))
                return LineStep::End;
            ++state.lineCount;
            if (TxtTaggedText && WriteTxtImportImage(out, line))
                return LineStep::Next;
        } while (IsEmptyLine(line));
        TxtCurrentParagraph = line;
        // Where empty lines part the paragraphs, a block that begins in lower
        // case after them (a command, the next item) is a block of its own.
        if (state.paragraphMode != QLatin1String("line ends") && !TxtEmptyLinesPartParagraphs
            && IsLowerLetterCode(FirstCode(line))) {
            // The line goes on with the paragraph that the empty lines broke.
            out.WriteLine(line);
            TxtAfterTitleBlock = false;
            return LineStep::Next;
        }
        out.WriteLine(QStringLiteral("<BR>"));
    }
}

} // namespace

TxtPassResult RunTxtTitlePass(TxtEngineState &state)
{
    ShowStatusMessage(QStringLiteral("...txt to html0...looking for titles..."), false, false);
    TxtInputFile in;
    in.OpenText(state.workText);
    state.workText.clear();
    TxtOutputFile out;
    // Headings and blank-line marks add a little to the text.
    out.Open(in.Size() + in.Size() / 16);

    int blankCount = 0;
    if (state.kind == TxtEngineKind::PdfText)
        WriteBookAuthorTitleHeadings(in, out, state.lineCount, blankCount);
    else
        DetectBookHeadLines(in, out, state.lineCount, blankCount, state.linesAreParagraphs);
    TxtHeadPassDone = true;
    bool written = false;
    TryTitleBlock(in, out, 1, 60, written);
    TryEpigraphOrVerseBlock(in, out, 16, 0, false, false);

    LineStep step = LineStep::Next;
    while (step == LineStep::Next) {
        ShowTxtPassProgress(state);
        if (!in.ReadLine(TxtCurrentParagraph)) {
            step = LineStep::Runaway;
            break;
        }
        if (IsTxtEndMarkLine(TxtCurrentParagraph)) {
            step = LineStep::End;
            break;
        }
        ++state.lineCount;
        // A picture line of tagged text is written where it stands.
        if (TxtTaggedText && WriteTxtImportImage(out, TxtCurrentParagraph))
            continue;
        step = HandleLine(state, in, out, TxtCurrentParagraph);
    }
    state.spentText = in.TakeText();
    if (step == LineStep::Runaway) {
        // The work file ended without its end mark: what was read is not the whole text.
        out.Discard();
        return TxtPassResult::Runaway;
    }
    state.workText = out.Text();
    out.Discard();
    state.workText += CrLf + QString(2, TxtEndMarkChar);
    // The formatting pass measures its progress against the lines it will read.
    state.lineCount = state.workText.count(CrLf) + 1;
    return TxtPassResult::Finished;
}
