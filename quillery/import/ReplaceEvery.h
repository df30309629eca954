// Replacing every occurrence of a text in a whole book in one pass.
#pragma once

#include <QList>
#include <QString>

// Every occurrence of `from` (exact case) becomes `to`. Unlike QString::replace,
// a longer `to` does not move the rest of the text again for each thousand
// occurrences, so a pass over a book of many megabytes stays linear.
void ReplaceEvery(QString &text, const QString &from, const QString &to);

struct TextReplacement
{
    QString from;
    QString to;
};

// Every occurrence of each rule's `from` becomes its `to`, in one pass over the
// text; where two rules start at the same place the earlier rule wins. This
// gives the same text as calling ReplaceEvery for each rule in turn as long as
// no `to` holds a later rule's `from` and no two `from`s can overlap, which
// holds for whole tags ("<p>", "</cite>") replaced by markup of other names.
void ReplaceEveryOf(QString &text, const QList<TextReplacement> &rules);
