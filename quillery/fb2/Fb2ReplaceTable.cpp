/*
 * Does a table of literal replacements in one left-to-right scan, building a new text only once
 * some find matches.
 */
#include "quillery/fb2/Fb2ReplaceTable.h"

#include <bitset>
#include <memory>

void Fb2ReplaceInOnePass(QString &text, const QList<Fb2TextReplacement> &rows)
{
    // Most characters start no find: a table of first characters skips them.
    const auto firsts = std::make_unique<std::bitset<0x10000>>();
    for (const Fb2TextReplacement &row : rows) {
        if (!row.find.isEmpty())
            firsts->set(row.find.front().unicode());
    }
    const QStringView whole(text);
    QString out;
    bool changed = false;
    qsizetype pos = 0;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (!firsts->test(whole[i].unicode()))
            continue;
        const QStringView rest = whole.mid(i);
        for (const Fb2TextReplacement &row : rows) {
            if (row.find.isEmpty() || !rest.startsWith(row.find))
                continue;
            if (!changed) {
                out.reserve(text.size() + text.size() / 16);
                changed = true;
            }
            out += whole.mid(pos, i - pos);
            out += row.by;
            pos = i + row.find.size();
            // Scanning resumes right after the match, so replaced text is never scanned again:
            // with "a"→"aa", "ab" becomes "aab".
            i = pos - 1;
            break;
        }
    }
    if (!changed)
        return;
    out += whole.mid(pos);
    text = out;
}
