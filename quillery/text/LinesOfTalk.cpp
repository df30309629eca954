#include "quillery/text/LinesOfTalk.h"

#include "quillery/text/TextFunctions.h"

#include <QChar>
#include <QStringView>
#include <algorithm>

namespace {

constexpr QChar TalkEllipsis(0x2026);

// Whether the words of talk begin `s`: a capital or an ellipsis, also
// written with points ("...", not "./configure").
bool BeginsWordsOfTalk(QStringView s)
{
    return !s.isEmpty() && (s.front().isUpper() || s.front() == TalkEllipsis || s.startsWith(u".."));
}

bool OpensQuotationOfTalk(QChar c)
{
    return c == u'"' || c == QChar(0x201C) || c == QChar(0x201E) || c == QChar(0x00AB);
}

// Whether `c` closes the quotation `open` opened: "…", “…” (also closed by
// a straight mark), „…“ or „…”, «…».
bool ClosesQuotationOfTalk(QChar open, QChar c)
{
    switch (open.unicode()) {
    case u'"':
        return c == u'"';
    case 0x201C:
        return c == QChar(0x201D) || c == u'"';
    case 0x201E:
        return c == QChar(0x201C) || c == QChar(0x201D);
    case 0x00AB:
        return c == QChar(0x00BB);
    default:
        return false;
    }
}

QStringView WithoutLeadingBlanks(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    return s.sliced(i);
}

// How `s` (trimmed) opens talk in quotation marks. The author's words after
// the closing mark begin with a dash, or in lower case after the talk's own
// punctuation ('"Home," she said.', '"Иди!" крикнул он.'), or after a comma
// with a name ('"Home," John said.').
TalkOpening QuotedTalkOpening(QStringView s)
{
    const QChar open = s.front();
    if (!OpensQuotationOfTalk(open) || !BeginsWordsOfTalk(s.sliced(1)))
        return TalkOpening::None;
    // A quotation of talk closes within a few lines; one that runs on past
    // this reach goes on past the line. The reach also keeps a paragraph
    // built line by line from being searched whole at each of its lines.
    constexpr qsizetype QuotationReach = 1000;
    const auto end = s.cbegin() + std::min(s.size(), QuotationReach);
    const auto closing = std::find_if(s.cbegin() + 1, end, [&](QChar q) { return ClosesQuotationOfTalk(open, q); });
    if (closing == end)
        return TalkOpening::QuotationAlone;
    const QChar ownMark = *(closing - 1);
    QStringView after = WithoutLeadingBlanks(s.sliced(closing - s.cbegin() + 1));
    bool comma = ownMark == u',';
    if (after.startsWith(u',')) {
        comma = true;
        after = WithoutLeadingBlanks(after.sliced(1));
    }
    // The author's words after a dash, or the next quotation of talk (the
    // lines of a dialogue taken together).
    if (!after.isEmpty()
        && (IsDashChar(after.front()) || (OpensQuotationOfTalk(after.front()) && BeginsWordsOfTalk(after.sliced(1)))))
        return TalkOpening::Quoted;
    if (std::none_of(after.cbegin(), after.cend(), [](QChar q) { return q.isLetterOrNumber(); }))
        return TalkOpening::QuotationAlone;
    const bool punctuated = comma || ownMark == u'!' || ownMark == u'?' || ownMark == u'.' || ownMark == TalkEllipsis;
    return (punctuated && after.front().isLower()) || (comma && after.front().isUpper()) ? TalkOpening::Quoted
                                                                                         : TalkOpening::None;
}

} // namespace

bool IsDashChar(QChar c)
{
    return c == u'-' || (c >= QChar(0x2012) && c <= QChar(0x2015));
}

qsizetype TalkDashLength(QStringView s)
{
    if (s.isEmpty() || !IsDashChar(s.front()))
        return 0;
    return s.startsWith(u"--") ? 2 : 1;
}

bool BeginsLineOfTalk(QStringView line)
{
    const QStringView s = TrimBlanks(line);
    const qsizetype dash = TalkDashLength(s);
    if (dash == 0 || s.size() < 2)
        return false;
    const QStringView words = WithoutLeadingBlanks(s.sliced(dash));
    if (words.isEmpty())
        return false;
    const QChar c = words.front();
    return c.isUpper() || c == TalkEllipsis || c == u'.' || OpensQuotationOfTalk(c);
}

TalkOpening HowLineOpensTalk(QStringView line)
{
    const QStringView s = TrimBlanks(line);
    if (s.size() < 2)
        return TalkOpening::None;
    if (BeginsLineOfTalk(s))
        return TalkOpening::Dash;
    return QuotedTalkOpening(s);
}

bool OpensTalk(QStringView line)
{
    return HowLineOpensTalk(line) != TalkOpening::None;
}
