#include "quillery/import/TxtHeadLines.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/KeywordLists.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/TaggedTextMarks.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/TxtLookAhead.h"
#include "quillery/text/AuthorNames.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/TitleAuthorHeuristics.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <QStringList>

namespace {

constexpr int HeaderReads = 10;
constexpr int SearchReads = 20;
constexpr int AuthorLinesExamined = 6;
constexpr int TitleLinesExamined = 3;
constexpr int LongestHeadLine = 80;

enum class Read { Line, Stop };

// Reads a line; false at the stop line or the end mark, which stay unread.
bool ReadHeadLine(TxtInputFile &in, QString &line)
{
    const qint64 before = in.Position();
    if (!in.ReadLine(line))
        return false;
    if (IsTxtEndMarkLine(line) || TrimBlanks(line).startsWith(TxtStopLine)) {
        in.SetPosition(before);
        return false;
    }
    return true;
}

QString Tidied(const QString &line)
{
    return CollapseRepeated(TrimBlanks(line), QStringLiteral(" "), QString(), true);
}

// The next non-blank line within `maxReads` reads; every line read is counted.
// A picture line of tagged text in a header is passed over and dropped.
Read ReadNonBlank(TxtInputFile &in, QString &line, qint64 &lineCount, int *blankCount)
{
    for (int reads = 0; reads < HeaderReads; ++reads) {
        if (!ReadHeadLine(in, line))
            return Read::Stop;
        ++lineCount;
        if (TxtTaggedText && LineHasImgTag(line)) {
            if (blankCount)
                *blankCount = 0;
            continue;
        }
        if (!IsOnlySpaces(line))
            return Read::Line;
        if (blankCount)
            ++*blankCount;
    }
    return Read::Stop;
}

void ReadHeaderForm(TxtInputFile &in, qint64 &lineCount, int &blankCount)
{
    QString line;
    for (QString *target : {&CurrentBookAuthor, &CurrentBookTitle}) {
        if (ReadNonBlank(in, line, lineCount, nullptr) == Read::Stop)
            return;
        *target = Tidied(line);
        TxtAfterTitleBlock = true;
    }
    const qint64 saved = in.Position();
    if (ReadNonBlank(in, line, lineCount, &blankCount) == Read::Stop)
        return;
    if (TrimBlanks(line).startsWith(u'('))
        TxtBookSubtitle = Tidied(line);
    else
        in.SetPosition(saved);
}

// A head line taken out of the body: the line as it stood, where it stood
// among the lines written, and whether empty lines stood before and after it.
struct TakenLine
{
    QString line;
    qsizetype outputOffset = -1;
    bool blankBefore = false;
    bool blankAfter = false;
};

// The empty lines of the head region. The search passes over them, and the
// lines it takes leave the body, yet two lines of the body that empty lines
// parted stay parted: a "<BR>" goes between them, as the title pass writes
// for a run of empty lines.
struct HeadRegion
{
    bool pageLines = false; // each line a paragraph of a page: the first line of the story ends the head
    bool storyBegun = false;
    bool bodyWritten = false;
    bool breakPending = false; // empty lines since the last body line
    TakenLine *lastTaken = nullptr; // the line taken just before, while only empty lines follow it
    bool lineBefore = false; // a text line stands right before the next line read

    void Blank()
    {
        breakPending = bodyWritten;
        lineBefore = false;
        if (lastTaken)
            lastTaken->blankAfter = true;
    }
    void BodyLine(TxtOutputFile &out, const QString &line)
    {
        if (breakPending)
            out.WriteLine(QStringLiteral("<BR>"));
        out.WriteLine(line);
        bodyWritten = true;
        breakPending = false;
        lastTaken = nullptr;
        lineBefore = true;
    }
    // At the end of the region: the body goes on with the line after it, which
    // the title pass joins to the body when it is not empty.
    void End(TxtInputFile &in, TxtOutputFile &out) const
    {
        const qint64 at = in.Position();
        QString next;
        if (breakPending && in.ReadLine(next) && !IsOnlySpaces(next))
            out.WriteLine(QStringLiteral("<BR>"));
        in.SetPosition(at);
    }
};

// Whether a head line stands alone, outside any sentence of the text: the
// line right before it, if any, does not go on into it, nor does it go on
// into the line right after it (that begins in lower case).
bool StandsAlone(TxtInputFile &in, const QString &line, bool lineBefore)
{
    if (lineBefore && IsLowerLetterCode(FirstCode(line)))
        return false;
    const qint64 at = in.Position();
    QString next;
    const bool goesOn = ReadHeadLine(in, next) && !IsOnlySpaces(next) && IsLowerLetterCode(FirstCode(next));
    in.SetPosition(at);
    return !goesOn;
}

// How a search judges a line (trimmed, blanks collapsed): unfit lines are copied.
using HeadLineUnfit = bool (*)(const QString &candidate, bool titleSearch);

bool IsUnfitBookHeadLine(const QString &candidate, bool)
{
    return IsNotTitleLine(candidate);
}

bool HoldsAnyKeyword(const QString &line, const QStringList &keywords)
{
    return std::any_of(keywords.cbegin(), keywords.cend(), [&](const QString &word) {
        return !word.isEmpty() && line.contains(word, Qt::CaseInsensitive);
    });
}

bool IsUnfitPdfHeadLine(const QString &candidate, bool titleSearch)
{
    return candidate.startsWith(u'-')
        || HoldsAnyKeyword(candidate, titleSearch ? JunkLineKeywords2 : JunkLineKeywords3);
}

// One search of the first lines: the first line fit to be a heading goes to
// `target`. False when the stop line ended the reading.
bool SearchHeadLine(TxtInputFile &in, TxtOutputFile &out, qint64 &lineCount, int &blankCount, int maxExamined,
                    QString &target, bool &found, TakenLine &taken, HeadRegion &region,
                    HeadLineUnfit unfit = IsUnfitBookHeadLine, bool titleSearch = false)
{
    found = false;
    blankCount = 0;
    int examined = 0;
    QString line;
    for (int reads = 0; reads < SearchReads && examined < maxExamined && !region.storyBegun; ++reads) {
        if (!ReadHeadLine(in, line))
            return false;
        if (IsOnlySpaces(line)) {
            ++lineCount;
            ++blankCount;
            region.Blank();
            continue;
        }
        ++examined;
        if (TxtTaggedText && WriteTxtImportImage(out, line)) {
            ++lineCount;
            blankCount = 0;
            region.lastTaken = nullptr;
            region.lineBefore = false;
            continue;
        }
        QString candidate = Tidied(line);
        // A line of a sentence never leaves it for the head of the book.
        const bool tooLong = line.size() >= LongestHeadLine;
        const bool story = region.pageLines && (tooLong || IsStoryLine(DecodeByteText(candidate, GetInputCodePage1())));
        if (story || tooLong || unfit(candidate, titleSearch) || !StandsAlone(in, line, region.lineBefore)) {
            region.BodyLine(out, line);
            region.storyBegun = story;
            continue;
        }
        if (unfit == IsUnfitBookHeadLine)
            TidyTitleText(candidate);
        target = candidate;
        taken = {line, out.Text().size(), region.breakPending};
        region.lastTaken = &taken;
        region.lineBefore = true;
        TxtAfterTitleBlock = true;
        found = true;
        return true;
    }
    return true;
}

// The exchange test of author and title reads them as UTF-8; the engine holds
// them in the input's code page.
bool ExchangeTitleAndAuthorIfNeeded()
{
    const int codePage = GetInputCodePage1();
    ConvertCodePageToUtf8(CurrentBookAuthor, codePage);
    ConvertCodePageToUtf8(CurrentBookTitle, codePage);
    const bool exchanged = SwapTitleAndAuthorIfNeeded();
    ConvertUtf8ToCodePage(CurrentBookAuthor, codePage);
    ConvertUtf8ToCodePage(CurrentBookTitle, codePage);
    return exchanged;
}

// A head line taken out of the body goes back, where it stood and as it was.
void ReturnTakenLineToBody(TxtOutputFile &out, const TakenLine &taken)
{
    // It goes back parted from the body as the empty lines around it parted it. A "<BR>" written
    // where it stood stands for the empty lines before or after it (merged while it was out): the
    // line goes on the side it stood of that mark.
    const QString mark = QStringLiteral("<BR>\r\n");
    const bool markThere = QStringView(out.Text()).mid(taken.outputOffset).startsWith(mark);
    const bool markBefore = markThere && taken.blankBefore;
    const qsizetype at = taken.outputOffset + (markBefore ? mark.size() : 0);
    const bool breakBefore = taken.blankBefore && !markThere;
    const bool breakAfter = taken.blankAfter && (markThere ? markBefore : out.Text().size() > at);
    if (breakAfter)
        out.InsertLine(at, QStringLiteral("<BR>"));
    out.InsertLine(at, taken.line);
    if (breakBefore)
        out.InsertLine(at, QStringLiteral("<BR>"));
}

// A line taken as the author that does not read as names (a sentence that
// happens to look like a heading) or is a chapter title is no author: it goes back into the body.
// A page's line is read as a page's byline is: the names of authors, or one
// name that a title follows (one word alone may as well be a heading or the
// story's first word); a date or a word alone stays in the story.
void ReturnUnfitAuthorToBody(TxtOutputFile &out, const TakenLine &taken, bool pageLines)
{
    const QString author = DecodeByteText(CurrentBookAuthor, GetInputCodePage1());
    const bool byline = !pageLines || IsAuthorLine(author) || (IsOneNameLine(author) && !CurrentBookTitle.isEmpty());
    if (CurrentBookAuthor.isEmpty() || taken.outputOffset < 0
        || (byline && ReadsAsAuthorNames(CurrentBookAuthor) && !IsChapterTitleLine(taken.line)))
        return;
    ReturnTakenLineToBody(out, taken);
    CurrentBookAuthor.clear();
}

// Where the table of contents goes, when the book gets one.
void WriteContentsMarker(TxtOutputFile &out)
{
    if (SwitchOn(ImportMakeContents)) {
        TxtContentsMarkerWritten = true;
        out.WriteLine(BookContentMarker);
    }
}

} // namespace

void DetectBookHeadLines(TxtInputFile &in, TxtOutputFile &out, qint64 &lineCount, int &blankCount, bool pageLines)
{
    TxtBookSubtitle.clear();
    const qint64 start = in.Position();
    lineCount = 0;
    blankCount = 0;
    QString first;
    const bool stopped = !ReadHeadLine(in, first);
    if (!stopped) {
        ++lineCount;
        if (TrimBlanks(first).startsWith(u'^')) {
            ReadHeaderForm(in, lineCount, blankCount);
        } else {
            in.SetPosition(start);
            if (!InputTitleFound) {
                bool found = false;
                TakenLine authorLine;
                TakenLine titleLine;
                HeadRegion region;
                region.pageLines = pageLines;
                bool goOn = SearchHeadLine(in, out, lineCount, blankCount, AuthorLinesExamined, CurrentBookAuthor,
                                           found, authorLine, region);
                const bool both = goOn && found && SplitAuthorTitleAtDash();
                if (goOn && !both)
                    goOn = SearchHeadLine(in, out, lineCount, blankCount, TitleLinesExamined, CurrentBookTitle, found,
                                          titleLine, region);
                region.End(in, out);
                if (goOn && ExchangeTitleAndAuthorIfNeeded())
                    std::swap(authorLine, titleLine);
                if (!both)
                    ReturnUnfitAuthorToBody(out, authorLine, pageLines);
            } else {
                // The page's title named the book: no line of the text is read for its author.
                ExchangeTitleAndAuthorIfNeeded();
            }
        }
    }
    WriteContentsMarker(out);
    NormalizeAuthorList();
}

void WriteBookAuthorTitleHeadings(TxtInputFile &in, TxtOutputFile &out, qint64 &lineCount, int &blankCount)
{
    TxtBookSubtitle.clear();
    const qint64 start = in.Position();
    lineCount = 0;
    blankCount = 0;
    QString first;
    if (ReadHeadLine(in, first)) {
        ++lineCount;
        if (TrimBlanks(first).startsWith(u'^')) {
            ReadHeaderForm(in, lineCount, blankCount);
        } else {
            in.SetPosition(start);
            bool found = false;
            TakenLine taken;
            HeadRegion region;
            if (SearchHeadLine(in, out, lineCount, blankCount, AuthorLinesExamined, CurrentBookAuthor, found, taken,
                               region, IsUnfitPdfHeadLine, false))
                SearchHeadLine(in, out, lineCount, blankCount, TitleLinesExamined, CurrentBookTitle, found, taken,
                               region, IsUnfitPdfHeadLine, true);
            region.End(in, out);
        }
    }
    WriteContentsMarker(out);
}
