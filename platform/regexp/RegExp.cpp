/*
 * Implements RegExp over PCRE2. compiled() translates the VBScript pattern, compiles it and shares
 * the result through a process-wide cache keyed by the flags and the pattern text. Test, Execute
 * and ReplaceInto all go through forEachMatch, which drives one PatternSearch from offset 0 and
 * resumes at nextOffset() after each match when all are wanted. It also stores the search's error
 * for Status() and ErrorText(). A replacement string is parsed once into pieces, which become text
 * for each match, taken from the live search or, in ExpandReplacement, from a stored RegExpMatch.
 */
#include "platform/regexp/RegExp.h"

#include "platform/regexp/PatternSearch.h"
#include "platform/regexp/VBScriptPattern.h"

#include <QHash>
#include <QMutex>
#include <vector>

// Owns the compiled code, which the destructor frees once since copying is deleted. pattern and
// the two flags record what it was built from, so compiled() can tell when the RegExp's members
// have changed since.
struct RegExp::Compiled
{
    QString pattern;
    bool ignoreCase = false;
    bool multiLine = false;
    pcre2_code *code = nullptr; // null when the pattern was rejected
    int errorCode = 0;
    // The capture count of the translated pattern. It stays 0 for a rejected pattern, so no group
    // is ever read from one.
    int groupCount = 0;

    Compiled() = default;
    Compiled(const Compiled &) = delete;
    Compiled &operator=(const Compiled &) = delete;
    ~Compiled() { pcre2_code_free(code); }
};

namespace {

// pcre2_get_error_message returns a negative value for an unknown code or a buffer too small. The
// text then falls back to "error " and the number. The buffer holds 16-bit units, read as
// char16_t.
QString engineMessage(int errorCode)
{
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(errorCode, buffer, std::size(buffer));
    return length < 0 ? QStringLiteral("error %1").arg(errorCode)
                      : QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), length);
}

// A group that took no part in the match starts at -1 and gives an empty string, which is how
// SubMatches holds "" for it.
QString captured(const QString &text, const PatternSearch &search, int group)
{
    const qsizetype start = search.start(group);
    return start < 0 ? QString() : text.mid(start, search.end(group) - start);
}

// One piece of an expanded replacement: a run of the replacement's own text, a
// group of the match (0 for all of it), or the subject before or after the match.
struct ReplacementPiece
{
    // Literal uses from and length, Group uses group, and Before and After use neither.
    enum Kind { Literal, Group, Before, After };
    Kind kind = Literal;
    qsizetype from = 0; // a literal's run in the replacement
    qsizetype length = 0;
    int group = 0;
};

// The "$" forms of a replacement read once, not again at every match.
std::vector<ReplacementPiece> replacementPieces(const QString &replacement, int groupCount)
{
    // Adjacent literal runs merge. "a$$b" gives Literal(0,1), then the kept second "$" at index 2,
    // which the "b" at 3 extends to Literal(2,2), so the output is "a" then "$b".
    std::vector<ReplacementPiece> pieces;
    const auto literal = [&pieces](qsizetype at, qsizetype length) {
        if (!pieces.empty() && pieces.back().kind == ReplacementPiece::Literal
            && pieces.back().from + pieces.back().length == at)
            pieces.back().length += length;
        else
            pieces.push_back({ReplacementPiece::Literal, at, length, 0});
    };
    const auto special = [&pieces](ReplacementPiece::Kind kind, int group) { pieces.push_back({kind, 0, 0, group}); };
    const qsizetype n = replacement.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = replacement.at(i);
        // A "$" that ends the replacement is plain text.
        if (c != u'$' || i + 1 >= n) {
            literal(i, 1);
            continue;
        }
        const QChar next = replacement.at(i + 1);
        if (next == u'$') {
            literal(i + 1, 1);
            ++i;
        } else if (next == u'&') {
            special(ReplacementPiece::Group, 0);
            ++i;
        } else if (next == u'`') {
            special(ReplacementPiece::Before, 0);
            ++i;
        } else if (next == u'\'') {
            special(ReplacementPiece::After, 0);
            ++i;
        } else if (next.isDigit() && next.unicode() < 128) {
            // Two digits when they name a group, else one digit when it does, else a plain "$".
            const int first = next.digitValue();
            // With ten groups "$10" is group 10. With one group it is group 1 followed by a
            // literal "0", which the next iteration copies.
            const bool twoDigits
                = i + 2 < n && replacement.at(i + 2).unicode() < 128 && replacement.at(i + 2).isDigit();
            const int both = twoDigits ? first * 10 + replacement.at(i + 2).digitValue() : 0;
            if (both >= 1 && both <= groupCount) {
                special(ReplacementPiece::Group, both);
                i += 2;
            } else if (first >= 1 && first <= groupCount) {
                special(ReplacementPiece::Group, first);
                ++i;
            } else {
                // Only the "$" is taken here. A following digit, as in "$0", or "$5" with fewer
                // groups, is copied as text on the next iteration.
                literal(i, 1);
            }
        } else {
            literal(i, 1);
        }
    }
    return pieces;
}

// Before and After take the whole subject up to the match start or from the match end, not just
// the part since the previous match.
void appendReplacement(QString &out, const std::vector<ReplacementPiece> &pieces, QStringView replacement,
                       QStringView text, const PatternSearch &search)
{
    for (const ReplacementPiece &piece : pieces) {
        switch (piece.kind) {
        case ReplacementPiece::Literal:
            out += replacement.mid(piece.from, piece.length);
            break;
        case ReplacementPiece::Group:
            if (const qsizetype start = search.start(piece.group); start >= 0)
                out += text.mid(start, search.end(piece.group) - start);
            break;
        case ReplacementPiece::Before:
            out += text.left(search.start(0));
            break;
        case ReplacementPiece::After:
            out += text.mid(search.end(0));
            break;
        }
    }
}

} // namespace

RegExp::RegExp(const QString &pattern, bool ignoreCase, bool global, bool multiLine)
    : Pattern(pattern)
    , IgnoreCase(ignoreCase)
    , Global(global)
    , MultiLine(multiLine)
{
    compiled(); // so that a const RegExp is only read from, also by several threads
}

const RegExp::Compiled &RegExp::compiled() const
{
    // Global and TimeLimitMs play no part in the compiled code, so changing them keeps it.
    if (m_compiled && m_compiled->pattern == Pattern && m_compiled->ignoreCase == IgnoreCase
        && m_compiled->multiLine == MultiLine)
        return *m_compiled;
    // A command runs the same few patterns on each of thousands of elements,
    // and compiling one to machine code costs more than matching it there: the
    // latest ones are kept for the process (the code is only read by matches).
    static QMutex recentLock;
    // Entries are shared_ptr, so clearing the cache never frees code that a RegExp still holds in
    // m_compiled.
    static QHash<QString, std::shared_ptr<const Compiled>> recent;
    constexpr qsizetype KeptPatterns = 64;
    // Two flag characters, then the pattern. IgnoreCase alone on "ab" gives "i-ab", and MultiLine
    // alone gives "-mab".
    const QString key = QString(QLatin1Char(IgnoreCase ? 'i' : '-')) + QLatin1Char(MultiLine ? 'm' : '-') + Pattern;
    {
        const QMutexLocker locker(&recentLock);
        if (auto hit = recent.constFind(key); hit != recent.constEnd()) {
            m_compiled = *hit;
            // A different compiled pattern starts with status Done. The failure of the old
            // pattern's last search no longer applies.
            m_lastError.code = 0;
            return *m_compiled;
        }
    }
    // Compiling happens outside the lock, so two threads may compile the same key at once. The
    // later insert replaces the earlier, both built from the same input.
    auto fresh = std::make_shared<Compiled>();
    fresh->pattern = Pattern;
    fresh->ignoreCase = IgnoreCase;
    fresh->multiLine = MultiLine;
    const QString translated = TranslateVBScriptPattern(Pattern, MultiLine);
    // Windows of start positions need the offset limit (see PatternSearch.cpp).
    uint32_t options = PCRE2_UTF | PCRE2_USE_OFFSET_LIMIT;
    if (IgnoreCase)
        options |= PCRE2_CASELESS;
    PCRE2_SIZE errorOffset = 0;
    // The length is in 16-bit code units. errorOffset is not kept.
    fresh->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.utf16()), PCRE2_SIZE(translated.size()),
                                options, &fresh->errorCode, &errorOffset, nullptr);
    if (fresh->code) {
        pcre2_jit_compile(fresh->code, PCRE2_JIT_COMPLETE); // without it the interpreter matches the same
        uint32_t groups = 0;
        pcre2_pattern_info(fresh->code, PCRE2_INFO_CAPTURECOUNT, &groups);
        fresh->groupCount = int(groups);
    }
    m_compiled = std::move(fresh);
    m_lastError.code = 0;
    const QMutexLocker locker(&recentLock);
    // When full, the cache is emptied at once rather than one entry dropped: the 65th distinct key
    // starts it over.
    if (recent.size() >= KeptPatterns)
        recent.clear();
    // A rejected pattern is cached too, with its errorCode, so using it again does not compile it
    // again.
    recent.insert(key, m_compiled);
    return *m_compiled;
}

bool RegExp::IsValid() const
{
    return compiled().code != nullptr;
}

// Rejected is checked first. Otherwise TimedOut (1) is told apart from PCRE2's negative codes, and
// any other nonzero code means GivenUp.
RegExpStatus RegExp::Status() const
{
    if (!IsValid())
        return RegExpStatus::Rejected;
    // Relaxed, since only this value is shared: threads using one RegExp see whichever search
    // stored last.
    const int error = m_lastError.code.load(std::memory_order_relaxed);
    if (error == PatternSearch::TimedOut)
        return RegExpStatus::TimedOut;
    return error == 0 ? RegExpStatus::Done : RegExpStatus::GivenUp;
}

QString RegExp::ErrorText() const
{
    switch (Status()) {
    case RegExpStatus::Rejected:
        return engineMessage(compiled().errorCode);
    case RegExpStatus::GivenUp:
        return QStringLiteral("search given up: ") + engineMessage(m_lastError.code.load(std::memory_order_relaxed));
    case RegExpStatus::TimedOut:
        return QStringLiteral("search given up: no result within %1 ms").arg(TimeLimitMs);
    case RegExpStatus::Done:
        break;
    }
    return QString();
}

// Calls `onMatch` for each match, all of them or only the first; false when the
// search could not be completed.
template<typename OnMatch>
bool RegExp::forEachMatch(const QString &text, bool all, OnMatch onMatch) const
{
    // Compiles, or looks up the cache, when the members changed since the last call.
    const Compiled &pattern = compiled();
    if (!pattern.code)
        return false;
    PatternSearch search(pattern.code, text, TimeLimitMs);
    qsizetype offset = 0;
    // False means either no further match or a search that was given up; only error() tells them
    // apart.
    while (search.findFrom(offset)) {
        onMatch(search);
        if (!all)
            break;
        // After an empty match this is one character further: "x*" on "abc" matches empty at 0, 1,
        // 2 and 3, giving "-a-b-c-" on replacement.
        offset = search.nextOffset();
    }
    // Stored on success too, so a failure from the previous call is cleared.
    m_lastError.code.store(search.error(), std::memory_order_relaxed);
    return search.error() == 0;
}

bool RegExp::Test(const QString &text) const
{
    bool found = false;
    forEachMatch(text, false, [&](const PatternSearch &) { found = true; });
    return found;
}

QList<RegExpMatch> RegExp::Execute(const QString &text) const
{
    QList<RegExpMatch> matches;
    const int groupCount = compiled().groupCount;
    const bool completed = forEachMatch(text, Global, [&](const PatternSearch &search) {
        RegExpMatch match;
        match.FirstIndex = int(search.start(0));
        match.Length = int(search.end(0) - search.start(0));
        match.Value = text.mid(match.FirstIndex, match.Length);
        // One entry for each group of the pattern, empty for an unset group.
        for (int group = 1; group <= groupCount; ++group)
            match.SubMatches << captured(text, search, group);
        matches << match;
    });
    // A search that gave up keeps none of the matches it found before stopping.
    if (!completed)
        matches.clear();
    return matches;
}

QString RegExp::Replace(const QString &text, const QString &replacement) const
{
    QString out;
    // When ReplaceInto returns false, `out` may be partly written or untouched, so the input is
    // returned instead.
    return ReplaceInto(text, replacement, out) ? out : text;
}

bool RegExp::ReplaceInto(const QString &text, const QString &replacement, QString &out) const
{
    const std::vector<ReplacementPiece> pieces = replacementPieces(replacement, compiled().groupCount);
    // The index in `text` up to which the output has been written.
    qsizetype copied = 0;
    bool matched = false;
    const bool completed = forEachMatch(text, Global, [&](const PatternSearch &search) {
        if (!matched) {
            // A large enough buffer `out` already owns is written over; else a
            // new one is taken for the whole result (neither reallocated at each
            // doubling nor copied for its old contents).
            const qsizetype needed = text.size() + text.size() / 8;
            // A buffer shared with another QString is never written into, so that other string
            // keeps its contents.
            if (!out.isDetached() || out.capacity() < needed) {
                out = QString();
                out.reserve(needed + needed / 8);
            } else {
                out.resize(0);
            }
        }
        matched = true;
        // The unmatched stretch between the previous match's end and this match's start.
        out += QStringView(text).mid(copied, search.start(0) - copied);
        appendReplacement(out, pieces, replacement, text, search);
        copied = search.end(0);
    });
    // With no match `out` has not been touched at all.
    if (!completed || !matched)
        return false;
    // The text after the last match.
    out += QStringView(text).mid(copied);
    return true;
}

QString ExpandReplacement(const QString &text, const RegExpMatch &match, const QString &replacement)
{
    QString out;
    // Groups are counted from the match itself, so a "$n" beyond its SubMatches stays literal.
    // Group n reads SubMatches[n - 1], which is "" for a group that took no part.
    for (const ReplacementPiece &piece : replacementPieces(replacement, int(match.SubMatches.size()))) {
        switch (piece.kind) {
        case ReplacementPiece::Literal:
            out += QStringView(replacement).mid(piece.from, piece.length);
            break;
        case ReplacementPiece::Group:
            out += piece.group == 0 ? match.Value : match.SubMatches.at(piece.group - 1);
            break;
        case ReplacementPiece::Before:
            // FirstIndex and Length index into `text`, so the match must have been found in this
            // same text.
            out += QStringView(text).left(match.FirstIndex);
            break;
        case ReplacementPiece::After:
            out += QStringView(text).mid(match.FirstIndex + match.Length);
            break;
        }
    }
    return out;
}
