#pragma once

// A regular expression with the surface of VBScript's RegExp object, built on
// QRegularExpression (PCRE2).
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
//   exhaust PCRE's stack on a long text and silently find nothing.
// With Global, after an empty match the search resumes one character further.
//
// A pattern the engine rejects makes IsValid() false and ErrorText() tell why;
// then Test() is false, Execute() is empty and Replace() returns its input
// unchanged. A match that PCRE abandons at its resource limits (only a pattern
// with catastrophic backtracking gets there) counts as no match.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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
    RegExp() = default;
    explicit RegExp(const QString &pattern, bool ignoreCase = false, bool global = false, bool multiLine = false);

    QString Pattern;
    bool IgnoreCase = false;
    bool Global = false;
    bool MultiLine = false;

    bool IsValid() const;
    QString ErrorText() const;

    bool Test(const QString &text) const;
    // All matches when Global, else at most the first.
    QList<RegExpMatch> Execute(const QString &text) const;
    // Replaces every match when Global, else the first. In `replacement`: $1..$99,
    // $& (the match), $` (text before it), $' (text after it), $$ (a dollar);
    // any other "$" stands for itself.
    QString Replace(const QString &text, const QString &replacement) const;

private:
    const QRegularExpression &compiled() const;

    mutable QRegularExpression m_regex;
    mutable QString m_compiledPattern;
    mutable bool m_compiledIgnoreCase = false;
    mutable bool m_compiledMultiLine = false;
    mutable bool m_isCompiled = false;
};
