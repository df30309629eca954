#include "quillery/cleaner/CleanerRun.h"

#include "quillery/cleaner/RuleFile.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/StatusLine.h"
#include "quillery/find/FindReplaceFunctions.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"
#include "platform/regexp/RegExp.h"

namespace {

// A row gives up after this long: real rows over a whole book take a few
// hundredths of a second, and a runaway row must not hold an import or the
// window for long.
constexpr int CleanerRowTimeLimitMs = 1500;

QString failureReason(RegExpStatus status)
{
    return status == RegExpStatus::Rejected ? QStringLiteral("bad regular expression")
                                            : QStringLiteral("regular expression given up (too slow)");
}

} // namespace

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
            const QString replaced = expression.Replace(result, replacement);
            if (expression.Status() == RegExpStatus::Done)
                result = replaced;
            else if (failures)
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
            result.replace(find, replacement, row.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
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
