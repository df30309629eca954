// Running the rows of a cleaner table over a text: on import (a named rule
// set from the rule-file folder) and on the loaded book (the rows shown).
#pragma once

#include "quillery/cleaner/RuleTable.h"

#include <QList>
#include <QString>

#include <functional>

// A row that could not run: its regular expression was rejected or its search
// given up. The text stays as the rows before it made it.
struct CleanerRowFailure
{
    int row = 0; // from 1, as the user counts
    QString reason;
};

// A row gives up after this long: real rows over a whole book take a few
// hundredths of a second, and a runaway row must not hold an import or the
// window for long.
constexpr int CleanerRowTimeLimitMs = 1500;

// Every occurrence of `find`, left to right without overlaps, replaced in one
// pass; without case, units are compared by their case folding. `spare` is a
// buffer the caller keeps from call to call.
void ReplaceEveryOccurrence(QString &text, const QString &find, const QString &replacement, bool matchCase,
                            QString &spare);

struct CleanerRunOptions
{
    // Rule texts are turned into bytes of this code page (one character per
    // byte) to meet a text held so; below 0 they stay as they are.
    int codePage = -1;
    // Called before each row (from 0), for progress texts.
    std::function<void(int row, const CleanerRow &)> beforeRow;
};

// Applies `rows` in order; each works on the text as the rows before left it.
// A disabled row or one without find text is skipped.
QString ApplyCleanerRows(const QString &text, const QList<CleanerRow> &rows, const CleanerRunOptions &options,
                         QList<CleanerRowFailure> *failures = nullptr);

// The argument of `functionName(...)` in `text` with its notations expanded;
// empty when there is none.
QString GetCleanUpFunctionArgument(const QString &text, const QString &functionName);
// Both texts as bytes of `codePage` (one character per byte); a negative code page leaves them.
void ConvertRuleTextsToCodePage(QString &findText, QString &replaceText, int codePage);

// Runs the rule set `ruleSetName` (a file name in the rule-file folder, or
// "none") over `text`. A code page below 0 becomes the input language's; with
// `checkCodePage` one the system lacks becomes -1. A missing or empty rule set
// leaves the text; a damaged rule file or a failing row is said on the status
// line, never in a dialog.
void RunCleanerRules(const QString &ruleSetName, QString &text, int &codePage, bool checkCodePage,
                     const QString &spare);
