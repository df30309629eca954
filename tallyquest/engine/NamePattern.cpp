/*
 * Matches names against a stored pattern. The pattern is case-folded and turned into code points
 * once, in the constructor; each name is turned into code points on every call. A "?" therefore
 * takes one code point even where UTF-16 uses two units. WildcardMatch then compares the two
 * code-point strings.
 */
#include "tallyquest/engine/NamePattern.h"

#include <QList>

namespace {

std::u32string FoldedCodePoints(const QString &text)
{
    const QList<uint> ucs4 = text.toCaseFolded().toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// Greedy match with one backtrack point: the last "*" seen takes one more character on a mismatch.
bool WildcardMatch(const std::u32string &pattern, const std::u32string &name)
{
    size_t p = 0, n = 0;
    size_t starP = std::u32string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP != std::u32string::npos) {
            p = starP + 1;
            // Example, pattern "*b" against name "ab": the star is recorded, "b" fails on "a", the
            // star takes "a" (n=1), "b" matches "b", and the match succeeds.
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

} // namespace

NamePattern::NamePattern(const QString &pattern)
    : folded(FoldedCodePoints(pattern))
{
}

bool NamePattern::Matches(const QString &name) const
{
    return WildcardMatch(folded, FoldedCodePoints(name));
}
