// Several plain replacements done in one pass over the text.
#pragma once

#include <QList>
#include <QString>

struct Fb2TextReplacement {
    QString find;
    QString by;
};

// Replaces every occurrence of each row's find by its `by` in one
// left-to-right pass; where two finds start at the same place, the earlier
// row wins. The same as one replace pass per row only where no row's
// occurrence overlaps another's and no `by` can make or break a match.
void Fb2ReplaceInOnePass(QString &text, const QList<Fb2TextReplacement> &rows);
