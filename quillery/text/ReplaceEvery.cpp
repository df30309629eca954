#include "quillery/text/ReplaceEvery.h"

#include "quillery/text/TextFunctions.h"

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
        std::memcpy(data + written, replacement.data(), replacement.size() * sizeof(QChar));
        written += replacement.size();
        read = at + length;
    });
    keep(size);
    text.truncate(written);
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
    // A first-character filter keeps the scan to one comparison for most
    // characters; where every rule starts alike ("<" of tags, "&" of
    // entities) the vectorised character search jumps between candidates.
    bool startsRule[128] = {};
    bool wideStart = false;
    QChar sharedFirst;
    bool firstsDiffer = false;
    for (const TextReplacement &rule : rules) {
        if (rule.from.isEmpty())
            continue;
        const QChar first = rule.from.front();
        const bool caseless = cs == Qt::CaseInsensitive && first.toLower() != first.toUpper();
        // A letter that case may change starts a rule in either case, so the filter takes both.
        for (const QChar variant : {first, caseless ? first.toLower() : first, caseless ? first.toUpper() : first}) {
            if (variant.unicode() < 128)
                startsRule[variant.unicode()] = true;
            else
                wideStart = true;
        }
        firstsDiffer = firstsDiffer || caseless || (!sharedFirst.isNull() && first != sharedFirst);
        sharedFirst = first;
    }
    if (sharedFirst.isNull())
        return;
    rewriteInPlace(text, [&](QStringView input, const auto &visit) {
        const qsizetype size = input.size();
        for (qsizetype at = 0; at < size; ++at) {
            if (!firstsDiffer) {
                at = input.indexOf(sharedFirst, at);
                if (at < 0)
                    break;
            } else {
                const char16_t c = input[at].unicode();
                if (c < 128 ? !startsRule[c] : !wideStart)
                    continue;
            }
            for (const TextReplacement &rule : rules) {
                if (rule.from.isEmpty() || !input.mid(at).startsWith(rule.from, cs))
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
