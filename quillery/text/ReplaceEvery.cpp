#include "quillery/text/ReplaceEvery.h"

#include "quillery/text/TextFunctions.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace {

// Rewrites the text within its own buffer. `forEachEdit(input, visit)` calls
// visit(at, length, replacement) for each edit of `input` in text order; it is
// run twice, first to measure, then over the input moved up by the largest
// growth any prefix of the edits reaches. Written output then never passes
// the part of the input still to be read, so one buffer serves both, and a
// book-sized pass costs no second book-sized allocation, whose fresh pages are
// dear on a virtual machine.
template<typename ForEachEdit>
void rewriteInPlace(QString &text, ForEachEdit forEachEdit)
{
    const qsizetype size = text.size();
    qsizetype growth = 0;
    qsizetype shift = 0;
    bool edited = false;
    forEachEdit(QStringView(text), [&](qsizetype, qsizetype length, QStringView replacement) {
        edited = true;
        growth += replacement.size() - length;
        shift = std::max(shift, growth);
    });
    if (!edited)
        return;
    if (shift > 0) {
        if (text.capacity() < size + shift)
            text.reserve(size + shift + size / 4);
        text.resize(size + shift);
    }
    QChar *data = text.data();
    if (shift > 0)
        std::memmove(data + shift, data, size * sizeof(QChar));
    qsizetype read = 0;
    qsizetype written = 0;
    const auto keep = [&](qsizetype end) {
        std::memmove(data + written, data + shift + read, (end - read) * sizeof(QChar));
        written += end - read;
    };
    forEachEdit(QStringView(data + shift, size), [&](qsizetype at, qsizetype length, QStringView replacement) {
        keep(at);
        // An empty replacement may carry no buffer at all; memcpy from null is undefined even for 0 bytes.
        if (!replacement.isEmpty())
            std::memcpy(data + written, replacement.data(), replacement.size() * sizeof(QChar));
        written += replacement.size();
        read = at + length;
    });
    keep(size);
    text.truncate(written);
}

// A cheap look at a rule's first characters before the whole comparison: most
// tags at a candidate place differ from a rule within three characters.
bool sharesHead(QStringView input, qsizetype at, const QString &from, Qt::CaseSensitivity cs)
{
    const qsizetype head = std::min<qsizetype>({from.size(), input.size() - at, 3});
    for (qsizetype i = 0; i < head; ++i) {
        const QChar a = input[at + i];
        const QChar b = from[i];
        if (a != b && (cs == Qt::CaseSensitive || a.toCaseFolded() != b.toCaseFolded()))
            return false;
    }
    return true;
}

} // namespace

void ReplaceEvery(QString &text, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return;
    rewriteInPlace(text, [&](QStringView input, const auto &visit) {
        for (qsizetype at = FindExact(input, from); at >= 0; at = FindExact(input, from, at + from.size()))
            visit(at, from.size(), to);
    });
}

void ReplaceEveryOf(QString &text, const QList<TextReplacement> &rules, Qt::CaseSensitivity cs)
{
    // The characters that start a rule; a letter that case may change starts
    // it in either case when case is ignored.
    QList<QChar> firsts;
    for (const TextReplacement &rule : rules) {
        if (rule.from.isEmpty())
            continue;
        const QChar first = rule.from.front();
        for (const QChar variant : {first, cs == Qt::CaseInsensitive ? first.toLower() : first,
                                    cs == Qt::CaseInsensitive ? first.toUpper() : first})
            if (!firsts.contains(variant))
                firsts.append(variant);
    }
    if (firsts.isEmpty())
        return;
    // Where few characters start the rules ("<" of tags, "&" of entities) the
    // vectorised character search jumps between candidates; else a table
    // filter keeps the scan to one comparison for most characters.
    constexpr qsizetype FewStarts = 4;
    bool startsRule[128] = {};
    bool wideStart = false;
    for (const QChar c : std::as_const(firsts)) {
        if (c.unicode() < 128)
            startsRule[c.unicode()] = true;
        else
            wideStart = true;
    }
    // The rules each second character may begin, as bits in rule order (the
    // first 64 rules; later ones are always tried).
    const auto fold = [cs](QChar c) { return cs == Qt::CaseSensitive ? c.unicode() : c.toCaseFolded().unicode(); };
    quint64 bySecond[128] = {};
    quint64 anySecond = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(rules.size(), 64); ++i) {
        const QString &from = rules[i].from;
        const char16_t second = from.size() > 1 ? fold(from[1]) : 128;
        if (second < 128)
            bySecond[second] |= quint64(1) << i;
        else
            anySecond |= quint64(1) << i;
    }
    rewriteInPlace(text, [&](QStringView input, const auto &visit) {
        const qsizetype size = input.size();
        // The next place of each starting character at or after the scan, -1 past the last.
        QVarLengthArray<qsizetype, FewStarts> next(firsts.size(), qsizetype(-2));
        const auto nextCandidate = [&](qsizetype from) -> qsizetype {
            if (firsts.size() > FewStarts) {
                for (; from < size; ++from) {
                    const char16_t c = input[from].unicode();
                    if (c < 128 ? startsRule[c] : wideStart)
                        return from;
                }
                return -1;
            }
            qsizetype nearest = -1;
            for (qsizetype k = 0; k < firsts.size(); ++k) {
                if (next[k] != -1 && next[k] < from)
                    next[k] = input.indexOf(firsts[k], from);
                if (next[k] >= 0 && (nearest < 0 || next[k] < nearest))
                    nearest = next[k];
            }
            return nearest;
        };
        for (qsizetype at = nextCandidate(0); at >= 0; at = nextCandidate(at + 1)) {
            const char16_t second = at + 1 < size ? fold(input[at + 1]) : 0;
            const quint64 candidates = second < 128 ? bySecond[second] | anySecond : ~quint64(0);
            for (qsizetype i = 0; i < rules.size(); ++i) {
                const TextReplacement &rule = rules[i];
                if ((i < 64 && !(candidates >> i & 1)) || rule.from.isEmpty()
                    || !sharesHead(input, at, rule.from, cs) || !input.mid(at).startsWith(rule.from, cs))
                    continue;
                visit(at, rule.from.size(), rule.to);
                at += rule.from.size() - 1;
                break;
            }
        }
    });
}

void ApplyTextEdits(QString &text, const QList<TextEdit> &edits)
{
    rewriteInPlace(text, [&](QStringView, const auto &visit) {
        for (const TextEdit &edit : edits)
            visit(edit.at, edit.length, edit.replacement);
    });
}
