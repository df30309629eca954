#include "quillery/import/TxtParagraphAssembly.h"

#include "quillery/core/MainWindowServices.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/TxtBlockWriters.h"
#include "quillery/import/TxtBookHeader.h"
#include "quillery/import/TxtCharCodes.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/TxtLayoutAnalysis.h"
#include "quillery/import/TxtLineReaders.h"
#include "quillery/import/TxtLookAhead.h"
#include "quillery/text/LinesOfTalk.h"
#include "quillery/text/TextFunctions.h"

#include <QString>
#include <cmath>
#include <utility>

namespace {

// A paragraph shorter than this that ends with a comma breaks before a capital.
constexpr qsizetype ShortParagraph = 40;

bool IsEndMarkCode(int code)
{
    switch (code) {
    case '!':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?':
    case EllipsisCode:
    case RightGuillemetCode:
        return true;
    default:
        return false;
    }
}

// An end mark also before closing quotation marks and brackets ('."',
// '.)'), or a dash that breaks off a line of talk.
bool EndsClause(const QString &p)
{
    QStringView s = TrimBlanks(QStringView(p));
    while (!s.isEmpty() && IsClosingMarkCode(CodeOf(s.back())))
        s.chop(1);
    return !s.isEmpty() && (IsEndMarkCode(CodeOf(s.back())) || s.back() == u'-');
}

bool IsOneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The quotation rule of Western texts: a quotation that closes one sentence
// and opens the next.
bool QuoteRuleHolds(int f, int l)
{
    return (f == '\'' && IsOneOf(l, {'.', EllipsisCode, '\''})) || (f == '"' && IsOneOf(l, {'.', EllipsisCode, '"'}))
        || (IsOneOf(f, {145, 146}) && IsOneOf(l, {'.', EllipsisCode, 145, 146}))
        || (IsOneOf(f, {147, 148}) && IsOneOf(l, {'.', EllipsisCode, 147, 148}))
        || (f == LeftGuillemetCode && IsOneOf(l, {'.', EllipsisCode, RightGuillemetCode}))
        || (IsUpperLetterCode(f) && IsOneOf(l, {'"', '\'', 145, 146, 147, 148, RightGuillemetCode}));
}

QString WithoutBlanks(const QString &text)
{
    QString s = text;
    s.remove(u' ');
    return s;
}

bool IsCapitalOrQuote(int code)
{
    return IsUpperLetterCode(code) || code == '"' || code == LeftGuillemetCode;
}

// A bracket or a quotation mark that opens, beside those IsCapitalOrQuote
// knows: "(", "„", "“".
bool OpensBracketOrQuote(int code)
{
    return IsOneOf(code, {'(', LowDoubleQuoteCode, LeftDoubleQuoteCode});
}

// A one-character line that is no chapter number ("0".."9", "I", "X", "V", "L").
bool IsLoneNonNumberChar(const QString &text)
{
    const QStringView t = TrimBlanks(QStringView(text));
    return t.size() == 1 && !QStringLiteral("0123456789IXVL").contains(t.at(0));
}

// A line that opens talk after a sentence end or in a paragraph of talk,
// whose line before does not end in a comma (after which the author's remark
// goes on): in a block of talk every such line begins a paragraph, wrapped or
// not, whether its talk opens with a dash or a quotation mark.
bool BreaksBlockOfTalk(const QString &p, const QString &n)
{
    return OpensTalk(n) && (EndsSentence(p) || (OpensTalk(p) && LastCode(p) != ','));
}

void ApplyDecision(TxtJoin decision, TxtOutputFile &out, QString &p, const QString &n)
{
    switch (decision) {
    case TxtJoin::Join: {
        qsizetype first = 0;
        while (first < n.size() && n.at(first) == u' ')
            ++first;
        p += u' ';
        p += QStringView(n).mid(first);
        SingleLineParagraph = false;
        break;
    }
    case TxtJoin::JoinTrimmed: {
        while (p.endsWith(u' '))
            p.chop(1);
        p += u' ';
        p += TrimBlanks(n);
        SingleLineParagraph = false;
        break;
    }
    case TxtJoin::Break:
        WriteTxtParagraph(out, p);
        p = n;
        SingleLineParagraph = true;
        break;
    case TxtJoin::TakeNext:
        p = n;
        break;
    }
}

TxtJoin DecideByMode(const TxtEngineState &state, const QString &p, const QString &n)
{
    const bool win1252 = DefaultTextEncoding == QLatin1String("Win1252");
    if (state.paragraphMode == QLatin1String("tabulators"))
        return DecideTabulatorsJoin(p, n, state.noLowercaseJoin);
    if (state.paragraphMode == QLatin1String("spaces"))
        return DecideSpacesJoin(p, n, SingleLineParagraph, win1252);
    return DecideAdvancedJoin(p, n, win1252, state.kind == TxtEngineKind::PdfText);
}

TxtJoin Decide(const TxtEngineState &state, const QString &p, const QString &n)
{
    // Lines that all go on with their paragraph (the pieces of a broken
    // overlong line, or lines that all begin in lower case) would otherwise
    // make one paragraph of the whole text.
    if (p.size() >= LongestTxtLine)
        return TxtJoin::Break;
    const TxtJoin decision = DecideByMode(state, p, n);
    if (state.wrapWidth <= 0 || decision == TxtJoin::TakeNext)
        return decision;
    // In a wrapped text whose empty lines part the paragraphs, the lines the
    // wrapping ended are joined already. Of the lines their writer ended, a
    // numbered line after a sentence end or another numbered line (the
    // contents) begins anew, and so does talk after a colon and a line of
    // talk after a sentence end or in a paragraph of talk (but after a comma,
    // where the author's remark goes on).
    if (BeginsWithSectionNumber(n) && (IsEndMarkCode(LastCode(p)) || BeginsWithSectionNumber(p)))
        return TxtJoin::Break;
    if (TalkFollowsColon(p, n) || BreaksBlockOfTalk(p, n))
        return TxtJoin::Break;
    // A sentence of an indented block (a list item, a notice) that goes on
    // past a long line its writer ended goes on, as it would at the margin:
    // the paragraph began at the line's indent and ends no clause, and the
    // line is no line of talk.
    if (decision == TxtJoin::Break && state.paragraphMode == QLatin1String("tabulators") && !EndsClause(p)
        && (p.size() >= ShortParagraph || TrimBlanks(n).size() >= ShortParagraph) && LeadingBlanks(p) > 0
        && LeadingBlanks(p) == LeadingBlanks(n) && !BeginsLineOfTalk(n))
        return TxtJoin::Join;
    return decision;
}

void AssembleLineEnds(TxtEngineState &state, TxtInputFile &in, TxtOutputFile &out)
{
    while (ReadPlainTextLine(in, out, state.lineCount)) {
        ShowTxtPassProgress(state);
        WriteTxtParagraph(out, TxtCurrentParagraph);
    }
}

void AssembleParagraphs(TxtEngineState &state, TxtInputFile &in, TxtOutputFile &out)
{
    if (!ReadPlainTextLine(in, out, state.lineCount))
        return;
    bool scratch = false;
    bool more = ReadNextPlainTextLine(in, out, state.lineCount, TxtCurrentParagraph, scratch);
    while (more) {
        ShowTxtPassProgress(state);
        const TxtJoin decision = Decide(state, TxtCurrentParagraph, TxtNextLine);
        // The advanced mode looks at the next line trimmed and keeps it so.
        const bool trimNext = decision == TxtJoin::Break && state.paragraphMode == QLatin1String("advanced");
        ApplyDecision(decision, out, TxtCurrentParagraph, trimNext ? TrimBlanks(TxtNextLine) : TxtNextLine);
        more = ReadNextPlainTextLine(in, out, state.lineCount, TxtCurrentParagraph, SingleLineParagraph);
    }
    if (!IsEmptyText(TxtCurrentParagraph, false, true))
        WriteTxtParagraph(out, TxtCurrentParagraph);
}

// A line that begins with a web address, bare or in brackets or quotes (the
// "<" already written as a reference): it goes on its sentence as a line in
// lower case does, whatever the address's case or the bracket before it.
bool StartsWithWebAddress(const QString &line)
{
    QStringView rest = QStringView(line).trimmed();
    for (const QStringView opening : {u"&lt;", u"(", u"[", u"\"", u"\u00AB"}) {
        if (rest.startsWith(opening)) {
            rest = rest.mid(opening.size());
            break;
        }
    }
    for (const QStringView start : {u"http://", u"https://", u"ftp://", u"www."}) {
        if (rest.startsWith(start, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

void ShowTxtPassProgress(TxtEngineState &state)
{
    const int percent = int(std::nearbyint(float(state.lineCount) * state.progressStep));
    if (percent >= 10 && percent <= 100 && percent != state.shownPercent) {
        state.shownPercent = percent;
        if (StatusServices *status = InstalledStatusServices())
            status->SetStatusPanelText(QStringLiteral("TotPg"), QString::number(percent) + QStringLiteral(" %"));
    }
}

TxtJoin DecideTabulatorsJoin(const QString &p, const QString &n, bool noLowercaseJoin)
{
    Q_UNUSED(p);
    if ((IsLowerLetterCode(FirstCode(n)) || StartsWithWebAddress(n)) && !noLowercaseJoin)
        return TxtJoin::JoinTrimmed;
    const int r = LeadingCode(n);
    return r != 32 && r != EllipsisCode ? TxtJoin::Join : TxtJoin::Break;
}

TxtJoin DecideSpacesJoin(const QString &p, const QString &n, bool singleLineParagraph, bool win1252)
{
    if (LeadingCode(n) != 32)
        return TxtJoin::Join;
    if (singleLineParagraph)
        return TxtJoin::Break;
    const int l = LastCode(p);
    const int f = FirstCode(n);
    if (l == 32)
        return TxtJoin::Join;
    if (f == '[')
        return TxtJoin::Break;
    if (l == '.' && f == '.')
        return TxtJoin::Break;
    if (win1252 && QuoteRuleHolds(f, l))
        return TxtJoin::Break;
    if (f == '"' && IsOneOf(l, {'.', EllipsisCode, '"'}))
        return TxtJoin::Break;
    if (!IsEndMarkCode(l))
        return TxtJoin::Join;
    if (l == ',' && IsUpperLetterCode(f))
        return TrimBlanks(QStringView(p)).size() < ShortParagraph ? TxtJoin::Break : TxtJoin::Join;
    if (f != '-' && f != 32 && !(f == '"' || f == '*' || (f >= '1' && f <= '9') || IsUpperLetterCode(f)))
        return TxtJoin::Join;
    if (f == '-') {
        const QString s = WithoutBlanks(n);
        return s.size() > 2 && !IsUpperLetterCode(CodeOf(s.at(1))) ? TxtJoin::Join : TxtJoin::Break;
    }
    return TxtJoin::Break;
}

TxtJoin DecideAdvancedJoin(const QString &p, const QString &n, bool win1252, bool pdfText)
{
    if (p.isEmpty())
        return TxtJoin::TakeNext;
    const auto lone = [&](const QString &text) {
        return pdfText ? TrimBlanks(QStringView(text)).size() == 1 : IsLoneNonNumberChar(text);
    };
    if (lone(p) || lone(n))
        return TxtJoin::Join;
    const QString next = TrimBlanks(n);
    int f = FirstCode(next);
    const int l = LastCode(p);
    if (f == '[')
        return TxtJoin::Break;
    if (pdfText && IsLowerLetterCode(l))
        return TxtJoin::Join;
    if (TalkFollowsColon(p, next) || (OpensTalk(p) && BreaksBlockOfTalk(p, next)))
        return TxtJoin::Break;
    if (win1252 && QuoteRuleHolds(f, l))
        return TxtJoin::Break;
    if (IsEndMarkCode(l)) {
        if (l == '.' && f == '.')
            return TxtJoin::Break;
        if (l == ',' && IsUpperLetterCode(f))
            return p.size() < ShortParagraph ? TxtJoin::Break : TxtJoin::Join;
        // After a short line that ends a clause, a line that opens a bracket
        // or a quotation is the next line of a verse, as a capital would be.
        if (p.size() < ShortParagraph && OpensBracketOrQuote(f))
            return TxtJoin::Break;
        // A sentence end before a capital, a quotation mark or talk in any
        // of its forms ("“Home,” she said.") ends the paragraph.
        if (IsCapitalOrQuote(f) || OpensTalk(next))
            return TxtJoin::Break;
        const QString s = WithoutBlanks(next);
        if (f == '-' && s.size() > 2) {
            f = CodeOf(s.at(1));
            if (IsCapitalOrQuote(f))
                return TxtJoin::Break;
        }
        if (IsDigitCode(f) && s.size() > 2 && s.at(1) == u'.')
            return TxtJoin::Break;
        return TxtJoin::Join;
    }
    if (p.size() >= ShortParagraph || next.size() >= ShortParagraph)
        return TxtJoin::Join;
    return IsCapitalOrQuote(f) || OpensBracketOrQuote(f) ? TxtJoin::Break : TxtJoin::Join;
}

TxtPassResult RunTxtFormattingPass(TxtEngineState &state)
{
    ShowStatusMessage(QStringLiteral("...txt to html0...formatting paragraphs..."), false, false);
    state.progressStep = state.lineCount > 0 ? 100.0 / double(state.lineCount) : 1;
    state.lineCount = 0;
    state.shownPercent = -1;
    TxtInputFile in;
    in.OpenText(state.workText);
    state.workText.clear();
    TxtOutputFile out;
    // Each paragraph adds its DIV and indent.
    out.Open(in.Size() + in.Size() / 4, std::exchange(state.spentText, QString()));
    WriteTxtBookHeader(out, state.asBookPart, state.leadingEmptyDiv);

    if (state.paragraphMode == QLatin1String("line ends"))
        AssembleLineEnds(state, in, out);
    else
        AssembleParagraphs(state, in, out);
    // The readers stop at the end mark; a work file without one was not read whole.
    const TxtPassResult result = in.PastEnd() ? TxtPassResult::Runaway : TxtPassResult::Finished;
    in.Close();
    if (result == TxtPassResult::Finished)
        state.bookText = out.Text();
    out.Discard();
    return result;
}
