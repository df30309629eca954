#pragma once

// A regular expression with the surface of VBScript's RegExp object, built on
// PCRE2 (its 16-bit library, compiled to machine code where it can be).
//
// The pattern is translated before compiling so that it behaves as VBScript's:
// - `\uXXXX` becomes `\x{XXXX}`;
// - `.` matches any character but "\n" (it does match "\r");
// - without MultiLine `$` matches only at the very end of the text; with it `^`
//   and `$` also match after / before every "\r" and "\n", as VBScript's do: a
//   line of "\r\n" text ends before its "\r" (and, as in VBScript, `^` also
//   matches between that "\r" and its "\n");
// - `\w`, `\b`, `\d`, `\s` stay ASCII as in VBScript, while IgnoreCase folds case
//   over all of Unicode (Cyrillic included);
// - loops of "any character" written as a group (the block-cutting idiom
//   `(.*?|\n)*`, and `(.|\n)*`) become single-character repeats that try the same
//   lengths in the same order and leave the same captures; as groups they would
//   exhaust the engine's stack on a long text.
// With Global, after an empty match the search resumes one character further.
//
// A search that cannot be completed leaves everything as it was: Test() is
// false, Execute() is empty and Replace() returns its input unchanged. Status()
// and ErrorText() then tell why: a pattern the engine rejects (IsValid() is
// false), a search the engine gave up at its limits (only a pattern with
// catastrophic backtracking gets there), or a call that ran past TimeLimitMs.

#include "platform/regexp/RegExpStatus.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

struct RegExpMatch
{
    QString Value;
    int FirstIndex = 0; // from 0
    int Length = 0;
    QStringList SubMatches; // a group that took no part in the match is an empty string
};

// The pattern is compiled by the constructor that takes it and again on first use
// after a member changes; a RegExp that is not changed may be shared by threads.
class RegExp
{
public:
    // Far beyond any real search (a replacement over a 5 MB book takes a few
    // hundredths of a second), short enough that a runaway pattern does not
    // freeze a window for long.
    static constexpr int DefaultTimeLimitMs = 5000;

    RegExp() = default;
    explicit RegExp(const QString &pattern, bool ignoreCase = false, bool global = false, bool multiLine = false);

    QString Pattern;
    bool IgnoreCase = false;
    bool Global = false;
    bool MultiLine = false;
    int TimeLimitMs = DefaultTimeLimitMs; // for each Test, Execute or Replace

    bool IsValid() const;
    // Rejected for a pattern that does not compile, else how the last Test,
    // Execute or Replace ended (Done before any).
    RegExpStatus Status() const;
    // Why the pattern was rejected or the last search gave up; empty otherwise.
    QString ErrorText() const;

    bool Test(const QString &text) const;
    // All matches when Global, else at most the first.
    QList<RegExpMatch> Execute(const QString &text) const;
    // Replaces every match when Global, else the first. In `replacement`: $1..$99,
    // $& (the match), $` (text before it), $' (text after it), $$ (a dollar);
    // any other "$" stands for itself.
    QString Replace(const QString &text, const QString &replacement) const;
    // As Replace, written into `out`, whose buffer is reused when it owns one
    // (a caller replacing over and over spares fresh memory). False, with
    // `out` of no use, when nothing was replaced or the search was given up.
    bool ReplaceInto(const QString &text, const QString &replacement, QString &out) const;

private:
    struct Compiled;
    // How the last search ended: 0, or the error the search gave up with.
    // Atomic so that threads sharing a RegExp do not race on it.
    struct LastError
    {
        std::atomic<int> code {0};
        LastError() = default;
        LastError(const LastError &other)
            : code(other.code.load())
        {
        }
        LastError &operator=(const LastError &other)
        {
            code = other.code.load();
            return *this;
        }
    };

    const Compiled &compiled() const;
    template<typename OnMatch>
    bool forEachMatch(const QString &text, bool all, OnMatch onMatch) const;

    mutable std::shared_ptr<const Compiled> m_compiled;
    mutable LastError m_lastError;
};

// The replacement of one match that Execute found in `text`: "$1".."$99", "$&",
// "$`", "$'" and "$$" taken from that match and its own groups, as Replace
// would put it.
QString ExpandReplacement(const QString &text, const RegExpMatch &match, const QString &replacement);
