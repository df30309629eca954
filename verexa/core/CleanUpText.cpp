#include "verexa/core/CleanUpText.h"

#include "platform/regexp/RegExp.h"
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/find/FindReplaceFunctions.h"
#include "quillery/text/StringOperations.h"
#include "verexa/core/SourceView.h"

#include <optional>
#include <vector>

namespace verexa {

namespace {

constexpr QChar OpenBracket = QChar(0x0001);
constexpr QChar CloseBracket = QChar(0x0002);

// The view's colour markup goes; the DuredirBook brackets become the stand-ins. The file's own bare
// "&"s are no colour: they stay ViewBareAmpersand, which no rule asked for changes, and the caller's
// colours mark them again.
void reduceViewMarkup(QString &markup)
{
    UnmarkBareAmpersands(markup);
    markup.remove(OpenBracket).remove(CloseBracket);
    // This happens before the view's tags are stripped: the book's own tags then hold no "<" or
    // ">", so the FONT and SPAN patterns can match only the view's markup.
    markup.replace(QLatin1String("&lt;"), OpenBracket).replace(QLatin1String("&gt;"), CloseBracket);
    markup = RegExpReplace(markup, QStringLiteral("<FONT[^>]*>"), QString(), false);
    markup.remove(QStringLiteral("</FONT>"));
    markup = RegExpReplace(markup, QStringLiteral("<SPAN[^>]*>"), QString(), false);
    markup.remove(QStringLiteral("</SPAN>"));
    markup.remove(QStringLiteral("<B>")).remove(QStringLiteral("</B>"));
}

void restoreViewMarkup(QString &markup)
{
    markup.replace(OpenBracket, QLatin1String("&lt;")).replace(CloseBracket, QLatin1String("&gt;"));
}

void bracketsToStandIns(QString &text)
{
    text.replace(u'<', OpenBracket).replace(u'>', CloseBracket);
}

// A row ready to run: texts as the rules apply them, and the compiled pattern
// of a regular-expression row.
struct PreparedRow
{
    int index = 0;
    QString find;
    QString replacement;
    bool matchCase = false;
    std::optional<RegExp> pattern;
};

std::optional<PreparedRow> prepare(const CleanerRow &row, int index)
{
    if (!row.enabled || row.find.isEmpty())
        return std::nullopt;
    PreparedRow prepared{index, row.find, row.replacement, row.matchCase, std::nullopt};
    ConvertUniNotation(prepared.replacement);
    bracketsToStandIns(prepared.replacement);
    if (row.regExp) {
        prepared.find.replace(u'<', QLatin1String("\\x01")).replace(u'>', QLatin1String("\\x02"));
        prepared.pattern.emplace(prepared.find, !row.matchCase, true, false);
        prepared.pattern->TimeLimitMs = CleanerRowTimeLimitMs;
    } else {
        ConvertUniNotation(prepared.find);
        bracketsToStandIns(prepared.find);
    }
    return prepared;
}

QString statusText(const CleanerRow &row)
{
    return (row.regExp ? QStringLiteral("user clean-up: RegExp ") : QStringLiteral("user clean-up: replacing "))
        + row.find + QStringLiteral(" -> ") + row.replacement;
}

} // namespace

bool CleanUpViewMarkup(QString &markup, const QList<CleanerRow> &rows, CleanUpFailure *failure,
                       const CleanUpStatus &status)
{
    std::vector<PreparedRow> prepared;
    for (int i = 0; i < rows.size(); ++i) {
        std::optional<PreparedRow> row = prepare(rows.at(i), i);
        if (!row)
            continue;
        // A pattern that did not compile stops the run before the markup is touched. Rows are
        // counted from 1, so the third row of the table reports 3.
        if (row->pattern && !row->pattern->IsValid()) {
            if (failure)
                *failure = {i + 1, QStringLiteral("bad regular expression")};
            return false;
        }
        prepared.push_back(std::move(*row));
    }

    QString working = markup;
    reduceViewMarkup(working);
    QString spare;
    for (const PreparedRow &row : prepared) {
        if (status) {
            status(QString::number(row.index + 1) + QStringLiteral("...user-defined book clean up..."));
            status(statusText(rows.at(row.index)));
        }
        if (!row.pattern) {
            ReplaceEveryOccurrence(working, row.find, row.replacement, row.matchCase, spare);
            continue;
        }
        // The result lands in spare and is swapped in. False with status Done leaves working as it
        // was; any other status fails the run, and the markup is unchanged because only the copy
        // was edited.
        if (row.pattern->ReplaceInto(working, row.replacement, spare))
            working.swap(spare);
        else if (row.pattern->Status() != RegExpStatus::Done) {
            if (failure)
                *failure = {row.index + 1, QStringLiteral("regular expression given up (too slow)")};
            return false;
        }
    }
    restoreViewMarkup(working);
    markup = working;
    return true;
}

} // namespace verexa
