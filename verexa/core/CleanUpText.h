// The book cleaner's rules run over the markup of whole view lines, as a
// string: the view's colour markup is stripped first, the rules see the plain
// DuredirBook source with its tag brackets as U+0001 and U+0002 (so that a rule
// never matches the view's own tags), and the brackets become "&lt;" and "&gt;"
// again afterwards. The file's own bare "&"s are left out of the rules' reach
// as ViewBareAmpersand (SourceView.h). The caller gives the result its colours
// back, theirs too.
#pragma once

#include "quillery/cleaner/RuleTable.h"

#include <QList>
#include <QString>

#include <functional>

namespace verexa {

struct CleanUpFailure
{
    int row = 0; // from 1, as the table shows it
    QString reason;
};

// Status texts while the rows run, in order.
using CleanUpStatus = std::function<void(const QString &text)>;

// Runs every used row (use ticked, find text not empty) in table order over
// the markup of view lines. The "uni(...)" notation is expanded in both texts
// of a plain row, and only in the replacement of a regular-expression row.
// Every used pattern is compiled before anything runs; a rejected pattern, or a
// search given up at the engine's limits, fails the run: false, `markup` as it
// was, and `failure` names the row.
[[nodiscard]] bool CleanUpViewMarkup(QString &markup, const QList<CleanerRow> &rows,
                                     CleanUpFailure *failure = nullptr, const CleanUpStatus &status = {});

} // namespace verexa
