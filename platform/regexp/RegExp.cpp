#include "RegExp.h"

// Skeleton: plain QRegularExpression until the VBScript translation lands.

RegExp::RegExp(const QString &pattern, bool ignoreCase, bool global, bool multiLine)
    : Pattern(pattern)
    , IgnoreCase(ignoreCase)
    , Global(global)
    , MultiLine(multiLine)
{
}

const QRegularExpression &RegExp::compiled() const
{
    QRegularExpression::PatternOptions options;
    if (IgnoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (MultiLine)
        options |= QRegularExpression::MultilineOption;
    m_regex = QRegularExpression(Pattern, options);
    return m_regex;
}

bool RegExp::IsValid() const
{
    return compiled().isValid();
}

QString RegExp::ErrorText() const
{
    return compiled().isValid() ? QString() : compiled().errorString();
}

bool RegExp::Test(const QString &text) const
{
    return compiled().isValid() && compiled().match(text).hasMatch();
}

QList<RegExpMatch> RegExp::Execute(const QString &text) const
{
    QList<RegExpMatch> matches;
    if (!compiled().isValid())
        return matches;
    auto it = m_regex.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        RegExpMatch r;
        r.Value = m.captured(0);
        r.FirstIndex = int(m.capturedStart(0));
        r.Length = int(m.capturedLength(0));
        for (int i = 1; i <= m_regex.captureCount(); ++i)
            r.SubMatches << m.captured(i);
        matches << r;
        if (!Global)
            break;
    }
    return matches;
}

QString RegExp::Replace(const QString &text, const QString &replacement) const
{
    if (!compiled().isValid())
        return text;
    QString result = text;
    return result.replace(m_regex, replacement);
}
