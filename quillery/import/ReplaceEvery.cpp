/*
 * Replaces text in one pass, for one pattern or for a list of rules, and builds a new string only
 * when something matches.
 */
#include "quillery/import/ReplaceEvery.h"

void ReplaceEvery(QString &text, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return;
    // Only a `to` longer than `from` takes the copying path below.
    if (to.size() <= from.size()) {
        text.replace(from, to, Qt::CaseSensitive);
        return;
    }
    qsizetype at = text.indexOf(from);
    if (at < 0)
        return;
    QString out;
    // A quarter more than the text is reserved as a guess at growth; out grows past it when
    // needed.
    out.reserve(text.size() + text.size() / 4);
    qsizetype copied = 0;
    for (; at >= 0; at = text.indexOf(from, copied)) {
        out += QStringView(text).mid(copied, at - copied);
        out += to;
        copied = at + from.size();
    }
    out += QStringView(text).mid(copied);
    text = out;
}

void ReplaceEveryOf(QString &text, const QList<TextReplacement> &rules)
{
    // A first-character filter keeps the scan to one comparison for most characters.
    bool startsRule[128] = {};
    bool wideStart = false;
    for (const TextReplacement &rule : rules) {
        if (rule.from.isEmpty())
            continue;
        const char16_t first = rule.from.front().unicode();
        if (first < 128)
            startsRule[first] = true;
        else
            wideStart = true;
    }
    const QStringView view(text);
    const qsizetype size = view.size();
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t c = view[at].unicode();
        if (c < 128 ? !startsRule[c] : !wideStart)
            continue;
        for (const TextReplacement &rule : rules) {
            if (rule.from.isEmpty() || !view.mid(at).startsWith(rule.from))
                continue;
            if (out.isNull())
                out.reserve(size + size / 4);
            out += view.mid(copied, at - copied);
            out += rule.to;
            copied = at + rule.from.size();
            // Set one before copied so the loop's ++at resumes right after the match and matches
            // never overlap: with "<p>" found at 0, copied is 3 and the scan goes on at 3.
            at = copied - 1;
            break;
        }
    }
    // out is still null when nothing matched, so the text is not copied.
    if (out.isNull())
        return;
    out += view.mid(copied);
    text = out;
}
