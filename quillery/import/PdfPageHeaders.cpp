/*
 * Finds and strips running page headers in converted PDF text that is split into CRLF lines.
 * CollectPdfPageHeadLines fills a table with the first five non-anchor lines after each of the
 * first ten page marks. AnalysePdfPageHeadLines tests the first four positions against three rules
 * and records a rank and page-1 and page-2 exemptions for each. RemovePdfPageHeaders then drops
 * the ranked positions from every page, so the three must run in that order on the same text.
 * RemovePdfPageMarks strips only the marks and the anchor line after each run of them.
 */
#include "quillery/import/PdfPageHeaders.h"

#include "quillery/core/StatusLine.h"
#include "quillery/text/TextFunctions.h"

#include <QString>
#include <QStringList>

namespace {

// Every search and split uses CRLF, so text with only LF line ends makes CollectPdfPageHeadLines
// return false.
const QString HeadLineEnd = QStringLiteral("\r\n");

// Head-line positions judged: the fifth is collected for its neighbours only.
constexpr int JudgedPositions = 4;

// An anchor line takes no head-line position when collecting, and is passed over right after a
// page mark when removing.
bool IsPageAnchorLine(const QString &line)
{
    return line.contains(QLatin1String("<A name"));
}

// Repeated spaces are collapsed and edge blanks trimmed, so headers that differ only in spacing
// compare equal.
QString TidyHeadLine(const QString &line)
{
    return TrimAsciiBlanks(CollapseRepeated(line, QStringLiteral(" "), QString(), true));
}

// This is a substring test on the decimal form, so "Page 12" holds both 1 and 2, and "13" holds 3.
bool HoldsAny(const QString &line, std::initializer_list<int> numbers)
{
    for (int n : numbers) {
        if (line.contains(QString::number(n)))
            return true;
    }
    return false;
}

// Rule 1: the same text on pages 3 to 10.
bool IsSameTextHeader(const PdfHeadLines &t, int i, PdfHeaderAnalysis &a)
{
    const auto &row = t.lines[i];
    // Compares neighbours from page index 2 to 9, so pages 3 to 10 must match exactly while pages
    // 1 and 2 may differ.
    for (int page = 2; page + 1 < PdfHeadPages; ++page) {
        if (row[page] != row[page + 1])
            return false;
    }
    // Page 10's line stands for the header; where page 1 or 2 has a different line, that line is
    // kept when removing.
    a.firstPageExempt[i] = row[9] != row[0];
    a.secondPageExempt[i] = row[9] != row[1];
    return true;
}

// Rule 2: the printed page number, equal to the page or up to two more.
bool IsPageNumberHeader(const PdfHeadLines &t, int i, PdfHeaderAnalysis &a)
{
    const auto &row = t.lines[i];
    // j is the one-based page and row[j-1] its line; pages 3 to 9 are checked. Example: page 5's
    // line passes with "5", "6" or "7".
    for (int j = 3; j <= 9; ++j) {
        if (!HoldsAny(row[j - 1], {j, j + 1, j + 2}))
            return false;
    }
    // Page 1 may show 1 or 2 and page 2 may show 1 to 3; otherwise its line at this position is
    // kept.
    a.firstPageExempt[i] = !HoldsAny(row[0], {1, 2});
    a.secondPageExempt[i] = !HoldsAny(row[1], {1, 2, 3});
    return true;
}

// Rule 3: the file name ("file" in any case) on pages 3 to 10.
bool IsFileNameHeader(const PdfHeadLines &t, int i, PdfHeaderAnalysis &a)
{
    const auto &row = t.lines[i];
    // The test is a case-insensitive substring match, so "File", "PROFILE" or "filename" all
    // count.
    const auto holdsFile = [](const QString &line) { return line.contains(QLatin1String("file"), Qt::CaseInsensitive); };
    for (int page = 2; page < PdfHeadPages; ++page) {
        if (!holdsFile(row[page]))
            return false;
    }
    a.firstPageExempt[i] = !holdsFile(row[0]);
    a.secondPageExempt[i] = !holdsFile(row[1]);
    return true;
}

} // namespace

bool CollectPdfPageHeadLines(const QString &text, PdfHeadLines &table, int pageCount)
{
    // Ten pages are needed to judge; pageCount is not checked against the marks actually found.
    if (pageCount < PdfHeadPages)
        return false;
    // Cleared first, so a false return leaves no rows from an earlier call, though it may leave
    // this call's partial rows.
    table = {};
    qsizetype from = 0;
    for (int page = 0; page < PdfHeadPages; ++page) {
        const qsizetype mark = text.indexOf(PdfPageMark, from);
        if (mark < 0)
            return false;
        // The rest of the line holding the mark is skipped, so head lines start on the next line.
        qsizetype lineStart = text.indexOf(HeadLineEnd, mark);
        if (lineStart < 0)
            return false;
        lineStart += HeadLineEnd.size();
        int position = 0;
        // Reads lines until five non-anchor lines are taken; anchor lines are read but take no
        // position.
        while (position < PdfHeadPositions) {
            const qsizetype lineEnd = text.indexOf(HeadLineEnd, lineStart);
            if (lineEnd < 0)
                return false;
            const QString line = TidyHeadLine(text.mid(lineStart, lineEnd - lineStart));
            if (!IsPageAnchorLine(line))
                table.lines[position++][page] = line;
            lineStart = lineEnd + HeadLineEnd.size();
            // The search for the next page's mark resumes after the last line read, not after this
            // page's mark.
            from = lineEnd;
        }
    }
    return true;
}

bool AnalysePdfPageHeadLines(const PdfHeadLines &table, PdfHeaderAnalysis &analysis)
{
    // The reset gives every position rank 0 and no exemptions.
    analysis = {};
    bool any = false;
    for (int i = 0; i < JudgedPositions; ++i) {
        // The rules are tried in order; the first that matches sets the exemptions, and the later
        // rules are not run.
        const bool header = IsSameTextHeader(table, i, analysis) || IsPageNumberHeader(table, i, analysis)
            || IsFileNameHeader(table, i, analysis);
        // The rank is the one-based position for a header and -1 otherwise. The fifth position
        // keeps 0 from the reset.
        analysis.headerRank[i] = header ? i + 1 : -1;
        if (!header)
            analysis.firstPageExempt[i] = analysis.secondPageExempt[i] = false;
        any = any || header;
    }
    return any;
}

void RemovePdfPageHeaders(QString &text, const PdfHeaderAnalysis &analysis, int pageCount)
{
    ShowStatusMessage(QStringLiteral("...converting pdf to html0: removing pdf page headers..."), false, false);
    // Works on the CRLF split and rebuilds the text, giving each kept line its CRLF back.
    const QStringList lines = text.split(HeadLineEnd);
    QString kept;
    kept.reserve(text.size());
    int page = 0;
    qsizetype i = 0;
    const auto keep = [&](const QString &line) { kept += line + HeadLineEnd; };
    while (i < lines.size()) {
        // Lines outside a page's head are kept, including everything before the first mark.
        if (!lines.at(i).contains(PdfPageMark)) {
            keep(lines.at(i++));
            continue;
        }
        // A page starts: its head lines, position by position.
        ++i;
        // The mark line itself is dropped. Pages count from 1 for the exemptions and the status
        // line.
        ++page;
        ShowStatusMessage(QStringLiteral("...converting pdf to html0: removing pdf page headers... page ")
                              + QString::number(page) + QStringLiteral(" of ") + QString::number(pageCount),
                          false, false);
        // Only the four judged positions are looked at; lines after them fall to the outer loop
        // and are kept.
        for (int position = 0; position < JudgedPositions && i < lines.size(); ++position) {
            if (position == 0) {
                // Anchor lines right after the mark are dropped and take no position; anchor lines
                // further down are judged like text.
                while (i < lines.size() && IsPageAnchorLine(lines.at(i)))
                    ++i;
                if (i >= lines.size())
                    break;
            }
            const QString &line = lines.at(i);
            if (line.contains(PdfPageMark))
                break; // a page without text: the mark starts the next one
            ++i;
            const bool exempt = (page == 1 && analysis.firstPageExempt[position])
                || (page == 2 && analysis.secondPageExempt[position]);
            if (analysis.headerRank[position] <= 0 || exempt)
                keep(line);
        }
    }
    // Takes off the CRLF added after the last line. Empty text splits into one empty line, giving
    // "\r\n", which is chopped back to empty.
    kept.chop(HeadLineEnd.size());
    text = kept;
}

void RemovePdfPageMarks(QString &text)
{
    ShowStatusMessage(QStringLiteral("...converting pdf to html0: removing pdf page headers..."), false, false);
    const QStringList lines = text.split(HeadLineEnd);
    QString kept;
    kept.reserve(text.size());
    qsizetype i = 0;
    while (i < lines.size()) {
        if (!lines.at(i).contains(PdfPageMark)) {
            kept += lines.at(i++) + HeadLineEnd;
            continue;
        }
        // A run of consecutive mark lines is dropped together, then at most one anchor line
        // directly after it.
        while (i < lines.size() && lines.at(i).contains(PdfPageMark))
            ++i;
        if (i < lines.size() && IsPageAnchorLine(lines.at(i)))
            ++i;
    }
    kept.chop(HeadLineEnd.size());
    text = kept;
}
