/*
 * Replaces the text right after each matching opening tag in one scan, copying into a new string
 * only from the first match on.
 */
#include "quillery/fb2/Fb2IdOpenings.h"

void Fb2ReplaceAfterIdOpening(QString &text, QStringView opening, QStringView after, QStringView by)
{
    const QStringView whole(text);
    QString out;
    bool changed = false;
    qsizetype pos = 0;
    for (qsizetype at = whole.indexOf(opening); at >= 0;) {
        // The tag ends at the first ">" after the opening; a tag without one
        // leaves nothing further to match.
        const qsizetype gt = whole.indexOf(u'>', at + opening.size());
        if (gt < 0)
            break;
        const qsizetype tail = gt + 1;
        // Without a match the search resumes one past this opening; after a replacement it resumes
        // past the replaced text.
        if (!whole.mid(tail).startsWith(after)) {
            at = whole.indexOf(opening, at + 1);
            continue;
        }
        if (!changed) {
            out.reserve(text.size() + 64);
            changed = true;
        }
        out += whole.mid(pos, tail - pos);
        out += by;
        pos = tail + after.size();
        at = whole.indexOf(opening, pos);
    }
    if (!changed)
        return;
    out += whole.mid(pos);
    text = out;
}
