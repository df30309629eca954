#include "platform/regexp/PatternSearch.h"

#include <algorithm>

namespace {

// PCRE2 bounds the work of one match attempt (its match limit, counted afresh
// at every start position), not of one call: a call that tries thousands of
// start positions, each costly, can run for minutes and cannot be interrupted.
// So a search looks at a window of start positions per call, under a match
// limit far below PCRE2's default, and reads the clock between calls; a
// window that reaches that low limit is searched again one start position per
// call under the default limits. The outcome is exactly that of one call with
// the default limits, as a limit only ever aborts a match attempt. A window
// costs at most Window * ProbeMatchLimit steps, about a quarter of a second.
constexpr qsizetype Window = 1024;
constexpr uint32_t ProbeMatchLimit = 20000;

// The JIT stack (reserved, touched only as far as a match needs it) and the
// match settings, one set per thread.
struct MatchResources
{
    pcre2_jit_stack *jitStack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
    pcre2_match_context *probe = pcre2_match_context_create(nullptr);
    pcre2_match_context *full = pcre2_match_context_create(nullptr);

    MatchResources()
    {
        pcre2_jit_stack_assign(probe, nullptr, jitStack);
        pcre2_jit_stack_assign(full, nullptr, jitStack);
        pcre2_set_match_limit(probe, ProbeMatchLimit);
    }
    ~MatchResources()
    {
        pcre2_match_context_free(full);
        pcre2_match_context_free(probe);
        pcre2_jit_stack_free(jitStack);
    }
    MatchResources(const MatchResources &) = delete;
    MatchResources &operator=(const MatchResources &) = delete;
};

MatchResources &matchResources()
{
    thread_local MatchResources resources;
    return resources;
}

bool isSurrogate(char16_t unit)
{
    return char16_t(unit - 0xD800) < 0x800;
}

// The first surrogate at or after `p`. Whole blocks are checked without an early
// exit, a form the compiler turns into vector code: a search reads the subject
// once more through this, so it must be as quick as the search itself.
const char16_t *firstSurrogate(const char16_t *p, const char16_t *end)
{
    constexpr int Block = 64;
    while (end - p >= Block) {
        unsigned any = 0;
        for (int k = 0; k < Block; ++k)
            any |= unsigned(isSurrogate(p[k]));
        if (any)
            break;
        p += Block;
    }
    return std::find_if(p, end, isSurrogate);
}

// PCRE2 refuses a subject with an unpaired surrogate (it would simply find no
// match), so such units are matched as U+FFFD; the length stays the same, so
// every index still points into the caller's text.
QString matchableSubject(const QString &text)
{
    const char16_t *begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = begin + text.size();
    QString copy;
    for (const char16_t *p = firstSurrogate(begin, end); p != end; p = firstSurrogate(p, end)) {
        if (QChar::isHighSurrogate(*p) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
            p += 2;
            continue;
        }
        if (copy.isNull())
            copy = text;
        copy[p - begin] = QChar::ReplacementCharacter; // the copy detaches; `text` stays as it was
        ++p;
    }
    return copy.isNull() ? text : copy;
}

} // namespace

PatternSearch::PatternSearch(const pcre2_code *code, const QString &subject, int timeLimitMs)
    : m_code(code)
    , m_subject(matchableSubject(subject))
    , m_matchData(pcre2_match_data_create_from_pattern(code, nullptr))
    , m_ovector(pcre2_get_ovector_pointer(m_matchData))
    , m_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs))
{
}

PatternSearch::~PatternSearch()
{
    pcre2_match_data_free(m_matchData);
}

int PatternSearch::matchAt(qsizetype offset, qsizetype offsetLimit, pcre2_match_context *context)
{
    pcre2_set_offset_limit(context, PCRE2_SIZE(offsetLimit));
    return pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(m_subject.utf16()), PCRE2_SIZE(m_subject.size()),
                       PCRE2_SIZE(offset), PCRE2_NO_UTF_CHECK, m_matchData, context);
}

// Reading the clock costs about as much as a short match, so it is read once
// the start positions tried since the last reading fill a window.
bool PatternSearch::timeIsUp()
{
    if (m_positionsSinceClock < Window)
        return false;
    m_positionsSinceClock = 0;
    if (std::chrono::steady_clock::now() < m_deadline)
        return false;
    m_error = TimedOut;
    return true;
}

// A window ends at any position; the low half of a surrogate pair starts no character.
qsizetype PatternSearch::characterStart(qsizetype position) const
{
    if (position > 0 && position < m_subject.size() && m_subject.at(position).isLowSurrogate()
        && m_subject.at(position - 1).isHighSurrogate())
        return position + 1;
    return position;
}

bool PatternSearch::findFrom(qsizetype offset)
{
    MatchResources &resources = matchResources();
    const qsizetype size = m_subject.size();
    m_error = 0;
    while (offset <= size) {
        if (timeIsUp())
            return false;
        const qsizetype windowEnd = std::min(offset + Window - 1, size);
        int rc = matchAt(offset, windowEnd, resources.probe);
        m_positionsSinceClock += (rc >= 0 ? std::max(qsizetype(m_ovector[0]), offset) : windowEnd) - offset + 1;
        if (rc == PCRE2_ERROR_MATCHLIMIT) {
            for (qsizetype position = offset; position <= windowEnd; position = characterStart(position + 1)) {
                if (timeIsUp())
                    return false;
                rc = matchAt(position, position, resources.full);
                m_positionsSinceClock += Window; // one attempt may take all of PCRE2's limits
                if (rc != PCRE2_ERROR_NOMATCH)
                    break;
            }
        }
        if (rc >= 0)
            return true;
        if (rc != PCRE2_ERROR_NOMATCH) {
            m_error = rc;
            return false;
        }
        offset = characterStart(windowEnd + 1);
    }
    return false;
}

qsizetype PatternSearch::start(int group) const
{
    const PCRE2_SIZE value = m_ovector[2 * group];
    return value == PCRE2_UNSET ? -1 : qsizetype(value);
}

qsizetype PatternSearch::end(int group) const
{
    const PCRE2_SIZE value = m_ovector[2 * group + 1];
    return value == PCRE2_UNSET ? -1 : qsizetype(value);
}

qsizetype PatternSearch::nextOffset() const
{
    const qsizetype matchEnd = end(0);
    if (matchEnd != start(0))
        return matchEnd;
    return matchEnd < m_subject.size() ? characterStart(matchEnd + 1) : matchEnd + 1;
}
