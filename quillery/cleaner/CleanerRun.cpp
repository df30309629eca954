#include "quillery/cleaner/CleanerRun.h"

#include "platform/regexp/RegExp.h"
#include "quillery/cleaner/RuleFile.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/find/FindReplaceFunctions.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

QString failureReason(RegExpStatus status)
{
    return status == RegExpStatus::Rejected ? QStringLiteral("bad regular expression")
                                            : QStringLiteral("regular expression given up (too slow)");
}

// The case folding of every UTF-16 unit, built once: a look-up costs far less
// than the Unicode tables for each unit of a book.
const std::array<char16_t, 0x10000> &caseFoldingTable()
{
    static const std::array<char16_t, 0x10000> table = [] {
        std::array<char16_t, 0x10000> units {};
        for (int u = 0; u < 0x10000; ++u)
            units[u] = QChar(char16_t(u)).toCaseFolded().unicode();
        return units;
    }();
    return table;
}

QString caseFolded(const QString &text)
{
    const std::array<char16_t, 0x10000> &table = caseFoldingTable();
    QString folded(text.size(), Qt::Uninitialized);
    std::transform(text.cbegin(), text.cend(), folded.begin(), [&table](QChar c) { return QChar(table[c.unicode()]); });
    return folded;
}

// A find text folded, with the few units of a text that fold to its first
// unit: a search looks for those among the plain units, far quicker than
// folding every unit of a book.
struct FoldedNeedle
{
    QString folded;
    std::array<char16_t, 3> firstUnits {}; // repeated to fill
    bool fewFirstUnits = false;
};

FoldedNeedle foldedNeedle(const QString &find)
{
    const std::array<char16_t, 0x10000> &table = caseFoldingTable();
    FoldedNeedle needle {caseFolded(find)};
    int count = 0;
    for (int u = 0; u < 0x10000; ++u) {
        if (table[u] == needle.folded.front().unicode() && count++ < int(needle.firstUnits.size()))
            needle.firstUnits[count - 1] = char16_t(u);
    }
    needle.fewFirstUnits = count >= 1 && count <= int(needle.firstUnits.size());
    for (int k = std::max(count, 1); k < int(needle.firstUnits.size()); ++k)
        needle.firstUnits[k] = needle.firstUnits[0];
    return needle;
}

// The first of `units` from `p` on; `end` when none. Whole blocks are checked
// without an early exit, a form the compiler turns into vector code.
const char16_t *firstOf(const char16_t *p, const char16_t *end, const std::array<char16_t, 3> &units)
{
    constexpr int Block = 32;
    const char16_t a = units[0], b = units[1], c = units[2];
    while (end - p >= Block) {
        unsigned any = 0;
        for (int k = 0; k < Block; ++k)
            any |= unsigned(p[k] == a) | unsigned(p[k] == b) | unsigned(p[k] == c);
        if (any)
            break;
        p += Block;
    }
    return std::find_if(p, end, [=](char16_t u) { return u == a || u == b || u == c; });
}

// Where `needle` first occurs from `from` on in `text` compared case-blind; -1 when nowhere.
qsizetype indexOfFolded(QStringView text, const FoldedNeedle &needle, qsizetype from)
{
    const std::array<char16_t, 0x10000> &table = caseFoldingTable();
    const qsizetype length = needle.folded.size();
    if (from < 0 || text.size() - from < length)
        return -1;
    const char16_t *units = text.utf16();
    const char16_t *folded = reinterpret_cast<const char16_t *>(needle.folded.utf16());
    const char16_t *end = units + text.size() - length + 1; // past the last place an occurrence can start
    for (const char16_t *p = units + from; p < end; ++p) {
        if (needle.fewFirstUnits) {
            p = firstOf(p, end, needle.firstUnits);
            if (p == end)
                break;
        }
        qsizetype k = 0;
        while (k < length && table[p[k]] == folded[k])
            ++k;
        if (k == length)
            return p - units;
    }
    return -1;
}

} // namespace

// A replacement no longer than `find` is written within `text`'s own buffer (only the text
// after an occurrence is ever read, and nothing is written past it); a longer
// one is written into `spare`, which then changes places with `text`.
void ReplaceEveryOccurrence(QString &text, const QString &find, const QString &replacement, bool matchCase, QString &spare)
{
    const FoldedNeedle folded = matchCase ? FoldedNeedle {find} : foldedNeedle(find);
    const QString &needle = folded.folded;
    const auto next = [&](QStringView in, qsizetype from) {
        return matchCase ? in.indexOf(needle, from) : indexOfFolded(in, folded, from);
    };
    qsizetype at = next(text, 0);
    if (at < 0)
        return;
    const qsizetype size = text.size();
    if (replacement.size() <= needle.size()) {
        QChar *data = text.data();
        const QStringView whole(data, size);
        qsizetype read = 0;
        qsizetype written = 0;
        for (; at >= 0; at = next(whole, read)) {
            std::memmove(data + written, data + read, (at - read) * sizeof(QChar));
            written += at - read;
            std::memcpy(data + written, replacement.constData(), replacement.size() * sizeof(QChar));
            written += replacement.size();
            read = at + needle.size();
        }
        std::memmove(data + written, data + read, (size - read) * sizeof(QChar));
        text.truncate(written + size - read);
        return;
    }
    // The spare buffer is kept from row to row: on a whole book, touching
    // fresh memory costs more than the replacing itself.
    const qsizetype needed = size + size / 8;
    if (!spare.isDetached() || spare.capacity() < needed) {
        spare = QString();
        spare.reserve(needed + needed / 8);
    } else {
        spare.resize(0);
    }
    qsizetype from = 0;
    for (; at >= 0; at = next(text, from)) {
        spare.append(QStringView(text).mid(from, at - from)).append(replacement);
        from = at + needle.size();
    }
    spare.append(QStringView(text).mid(from));
    text.swap(spare);
}

QString GetCleanUpFunctionArgument(const QString &text, const QString &functionName)
{
    const QString opening = functionName + u'(';
    const qsizetype start = text.indexOf(opening);
    if (start < 0)
        return QString();
    const qsizetype end = text.indexOf(u')', start);
    if (end < 0)
        return QString();
    QString part = text.mid(start, end - start + 1);
    part.remove(opening);
    part.remove(u')');
    if (part.isEmpty())
        return QString();
    ConvertUniNotation(part);
    ConvertChrNotation(part);
    return part;
}

void ConvertRuleTextsToCodePage(QString &findText, QString &replaceText, int codePage)
{
    if (codePage < 0)
        return;
    EncodeStringInCodePage(findText, codePage, false, false);
    EncodeStringInCodePage(replaceText, codePage, false, false);
}

QString ApplyCleanerRows(const QString &text, const QList<CleanerRow> &rows, const CleanerRunOptions &options,
                         QList<CleanerRowFailure> *failures)
{
    QString result = text;
    // What the rows write into by turns with `result` (see ReplaceEveryOccurrence).
    QString spare;
    for (int i = 0; i < rows.size(); ++i) {
        const CleanerRow &row = rows.at(i);
        if (options.beforeRow)
            options.beforeRow(i, row);
        if (!row.enabled || row.find.isEmpty())
            continue;
        QString find = row.find;
        QString replacement = row.replacement;
        if (row.regExp) {
            ConvertRuleTextsToCodePage(find, replacement, options.codePage);
            RegExp expression(find, !row.matchCase, true, false);
            expression.TimeLimitMs = CleanerRowTimeLimitMs;
            if (expression.ReplaceInto(result, replacement, spare))
                result.swap(spare);
            else if (expression.Status() != RegExpStatus::Done && failures)
                failures->append({i + 1, failureReason(expression.Status())});
            continue;
        }
        const QString unit = GetCleanUpFunctionArgument(find, QStringLiteral("RemoveRepeatedSymbols"));
        if (!unit.isEmpty()) {
            CollapseRepeated(result, unit, QString(), row.matchCase);
            continue;
        }
        ConvertUniNotation(find);
        ConvertUniNotation(replacement);
        ConvertChrNotation(find);
        ConvertChrNotation(replacement);
        ConvertRuleTextsToCodePage(find, replacement, options.codePage);
        if (!find.isEmpty())
            ReplaceEveryOccurrence(result, find, replacement, row.matchCase, spare);
    }
    return result;
}

void RunCleanerRules(const QString &ruleSetName, QString &text, int &codePage, bool checkCodePage, const QString &spare)
{
    Q_UNUSED(spare);
    if (ruleSetName == QLatin1String("none"))
        return;
    const QString path = BookCleanerFolder + u'/' + ruleSetName;
    if (ruleSetName.isEmpty() || !FileExists(path))
        return;
    RuleTable table;
    const QString name = FileOperation(FoFileName, path);
    const RuleFileRead read = ReadRuleFile(path, table);
    if (read == RuleFileRead::Damaged)
        ShowStatusMessage(QStringLiteral("...BookCleaner: ") + name + QStringLiteral(": cannot read file ") + path);
    if (read != RuleFileRead::Read || table.rows.isEmpty())
        return;
    if (codePage < 0)
        codePage = GetInputCodePage1();
    if (checkCodePage && !IsCodePageAvailable(codePage))
        codePage = -1;

    CleanerRunOptions options;
    options.codePage = codePage;
    options.beforeRow = [&name](int row, const CleanerRow &) {
        ShowStatusMessage(QStringLiteral("...BookCleaner: ") + name + u' ' + QString::number(row + 1)
                          + QStringLiteral("..."));
    };
    QList<CleanerRowFailure> failures;
    text = ApplyCleanerRows(text, table.rows, options, &failures);
    if (!failures.isEmpty()) {
        QStringList said;
        for (const CleanerRowFailure &failure : failures)
            said << QString::number(failure.row) + QStringLiteral(": ") + failure.reason;
        ShowStatusMessage(QStringLiteral("...BookCleaner: ") + name + u' ' + said.join(QStringLiteral("; ")));
    }
}
