#include "platform/regexp/RegExp.h"

#include "platform/regexp/VBScriptPattern.h"

namespace {

// PCRE refuses a subject with an unpaired surrogate (it would simply find no
// match), so such units are matched as U+FFFD; the length stays the same, so
// every index still points into the caller's text.
QString matchableSubject(const QString &text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        QString copy = text;
        for (qsizetype j = i; j < n; ++j) {
            const QChar d = copy.at(j);
            if (d.isHighSurrogate() && j + 1 < n && copy.at(j + 1).isLowSurrogate())
                ++j;
            else if (d.isSurrogate())
                copy[j] = QChar::ReplacementCharacter;
        }
        return copy;
    }
    return text;
}

// Calls `onMatch` for each match, all of them or only the first. After an empty
// match the search goes on one character further, as VBScript's does.
template<typename OnMatch>
void forEachMatch(const QRegularExpression &regex, const QString &text, bool all, OnMatch onMatch)
{
    const QString subject = matchableSubject(text);
    qsizetype offset = 0;
    while (offset <= subject.size()) {
        const QRegularExpressionMatch m = regex.match(subject, offset, QRegularExpression::NormalMatch,
                                                      QRegularExpression::DontCheckSubjectStringMatchOption);
        if (!m.hasMatch())
            return;
        onMatch(m);
        if (!all)
            return;
        offset = m.capturedEnd(0);
        if (m.capturedLength(0) == 0) {
            const bool pair = offset + 1 < subject.size() && subject.at(offset).isHighSurrogate()
                && subject.at(offset + 1).isLowSurrogate();
            offset += pair ? 2 : 1;
        }
    }
}

QString captured(const QString &text, const QRegularExpressionMatch &m, int group)
{
    const qsizetype start = m.capturedStart(group);
    return start < 0 ? QString() : text.mid(start, m.capturedLength(group));
}

// Expands "$" forms of a replacement for one match of `text`.
void appendReplacement(QString &out, const QString &replacement, const QString &text, const QRegularExpressionMatch &m,
                       int groupCount)
{
    const qsizetype n = replacement.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = replacement.at(i);
        if (c != u'$' || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar next = replacement.at(i + 1);
        if (next == u'$') {
            out += u'$';
            ++i;
        } else if (next == u'&') {
            out += captured(text, m, 0);
            ++i;
        } else if (next == u'`') {
            out += QStringView(text).left(m.capturedStart(0));
            ++i;
        } else if (next == u'\'') {
            out += QStringView(text).mid(m.capturedEnd(0));
            ++i;
        } else if (next.isDigit() && next.unicode() < 128) {
            // Two digits when they name a group, else one digit when it does, else a plain "$".
            const int first = next.digitValue();
            const bool twoDigits
                = i + 2 < n && replacement.at(i + 2).unicode() < 128 && replacement.at(i + 2).isDigit();
            const int both = twoDigits ? first * 10 + replacement.at(i + 2).digitValue() : 0;
            if (both >= 1 && both <= groupCount) {
                out += captured(text, m, both);
                i += 2;
            } else if (first >= 1 && first <= groupCount) {
                out += captured(text, m, first);
                ++i;
            } else {
                out += c;
            }
        } else {
            out += c;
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

const QRegularExpression &RegExp::compiled() const
{
    if (m_isCompiled && m_compiledPattern == Pattern && m_compiledIgnoreCase == IgnoreCase
        && m_compiledMultiLine == MultiLine)
        return m_regex;
    QRegularExpression::PatternOptions options;
    if (IgnoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    m_regex = QRegularExpression(TranslateVBScriptPattern(Pattern, MultiLine), options);
    m_compiledPattern = Pattern;
    m_compiledIgnoreCase = IgnoreCase;
    m_compiledMultiLine = MultiLine;
    m_isCompiled = true;
    return m_regex;
}

bool RegExp::IsValid() const
{
    return compiled().isValid();
}

QString RegExp::ErrorText() const
{
    return IsValid() ? QString() : m_regex.errorString();
}

bool RegExp::Test(const QString &text) const
{
    if (!IsValid())
        return false;
    bool found = false;
    forEachMatch(m_regex, text, false, [&](const QRegularExpressionMatch &) { found = true; });
    return found;
}

QList<RegExpMatch> RegExp::Execute(const QString &text) const
{
    QList<RegExpMatch> matches;
    if (!IsValid())
        return matches;
    const int groupCount = m_regex.captureCount();
    forEachMatch(m_regex, text, Global, [&](const QRegularExpressionMatch &m) {
        RegExpMatch match;
        match.FirstIndex = int(m.capturedStart(0));
        match.Length = int(m.capturedLength(0));
        match.Value = text.mid(match.FirstIndex, match.Length);
        for (int group = 1; group <= groupCount; ++group)
            match.SubMatches << captured(text, m, group);
        matches << match;
    });
    return matches;
}

QString RegExp::Replace(const QString &text, const QString &replacement) const
{
    if (!IsValid())
        return text;
    const int groupCount = m_regex.captureCount();
    QString out;
    qsizetype copied = 0;
    forEachMatch(m_regex, text, Global, [&](const QRegularExpressionMatch &m) {
        out += QStringView(text).mid(copied, m.capturedStart(0) - copied);
        appendReplacement(out, replacement, text, m, groupCount);
        copied = m.capturedEnd(0);
    });
    out += QStringView(text).mid(copied);
    return out;
}
