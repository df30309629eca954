#pragma once

// Successive matches of a compiled PCRE2 pattern in one subject, within a time
// limit. Internal to RegExp; includes PCRE2, so keep it out of other headers.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QString>

#include <chrono>

class PatternSearch
{
public:
    // What error() gives when the time limit ran out (PCRE2's own codes are negative).
    static constexpr int TimedOut = 1;

    PatternSearch(const pcre2_code *code, const QString &subject, int timeLimitMs);
    ~PatternSearch();
    PatternSearch(const PatternSearch &) = delete;
    PatternSearch &operator=(const PatternSearch &) = delete;

    // Finds the first match that starts at or after `offset`. False when there
    // is none, or when the search was given up: error() then tells why.
    bool findFrom(qsizetype offset);
    int error() const { return m_error; }

    // Where group `group` (0 for the whole match) starts and ends in the subject; -1 when unset.
    qsizetype start(int group) const;
    qsizetype end(int group) const;
    // Where a search for the next match goes on after this one: one character
    // further after an empty match.
    qsizetype nextOffset() const;

private:
    int matchAt(qsizetype offset, qsizetype offsetLimit, pcre2_match_context *context);
    bool timeIsUp();
    qsizetype characterStart(qsizetype position) const;

    const pcre2_code *m_code;
    const QString m_subject;
    pcre2_match_data *m_matchData;
    const PCRE2_SIZE *m_ovector;
    std::chrono::steady_clock::time_point m_deadline;
    qsizetype m_positionsSinceClock = 0;
    int m_error = 0;
};
