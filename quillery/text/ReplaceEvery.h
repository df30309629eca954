// Replacing every occurrence of a text in a whole book in one pass.
#pragma once

#include <QList>
#include <QString>

// Every occurrence of `from` (exact case) becomes `to`. The text is rewritten
// within its own buffer (grown once where `to` is longer), so a pass over a
// book of many megabytes stays linear and maps no fresh memory for a copy.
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
// Ignoring case, the rules' texts are matched in any letter case.
void ReplaceEveryOf(QString &text, const QList<TextReplacement> &rules, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// One change of a text: `length` characters at `at` become `replacement`.
struct TextEdit
{
    qsizetype at = 0;
    qsizetype length = 0;
    QString replacement;
};

// Applies edits given in text order, none overlapping the next, within the
// text's own buffer, as ReplaceEvery does.
void ApplyTextEdits(QString &text, const QList<TextEdit> &edits);
