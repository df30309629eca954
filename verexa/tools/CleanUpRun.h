// The book cleaner run over the source view: the whole lines that the scope
// covers are taken as one piece of markup, the rules rewrite it as a string,
// and the coloured result takes the lines' place in one removal and one
// insertion, so that one Undo takes the run back.
#pragma once

#include "quillery/cleaner/RuleTable.h"
#include "verexa/core/CleanUpText.h"

#include <QList>
#include <QString>

namespace verexa {

struct CleanUpRunResult
{
    bool done = false;
    QString statusText; // "user-defined replacements done" or what failed
};

// `scope` is the scope box's text; any text but the whole book and the two
// cursor scopes works on the selection (a caret: its line). A failure leaves
// the view unchanged.
CleanUpRunResult CleanUpBookFragment(const QList<CleanerRow> &rows, const QString &scope,
                                     const CleanUpStatus &status = {});

} // namespace verexa
