#include "quillery/text/HtmlTextRewriters.h"

#include "platform/htmlsource/HtmlSourceReader.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <algorithm>
#include <vector>

namespace {



QString FragmentToText(const QString &fragment, bool collapseLineEnds, bool unescapeBrackets,
                       const QString &noBreakSpace)
{
    QString text = fragment;
    if (collapseLineEnds) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        text = CollapseBlanks(text);
    }
    if (unescapeBrackets) {
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    }
    text = RegExpReplace(text, QStringLiteral("<[^>]*>"), QString(), true);
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(noBreakSpace, QLatin1String(" "));
    return RegExpReplace(text, QStringLiteral("&[^;]{0,8};"), QString(), false);
}

// True when `marker` occurs at `at` of the text that `view` is a part of.
bool MarkerAt(QStringView view, qsizetype at, const QString &marker, Qt::CaseSensitivity cs)
{
    return at >= 0 && at + marker.size() <= view.size() && view.mid(at, marker.size()).compare(marker, cs) == 0;
}

} // namespace

QString HtmlFragmentToText(const QString &fragment, bool collapseLineEnds)
{
    return FragmentToText(fragment, collapseLineEnds, true, QString(QChar(0xA0)));
}

QString HtmlFragmentToText1(const QString &fragment, bool collapseLineEnds)
{
    return FragmentToText(fragment, collapseLineEnds, false, Win1251Utf8Table.at(160));
}

QString GetBodyPlainText(const QString &page)
{
    QString text = page;
    for (const char *marker : {"<BASEFONT", "<BODY", "</HEAD"}) {
        const qsizetype at = page.indexOf(QLatin1String(marker));
        const qsizetype close = at < 0 ? -1 : page.indexOf(u'>', at);
        if (close < 0)
            continue;
        const qsizetype start = page.mid(close + 1, 2) == QLatin1String("\r\n") ? close + 3 : close + 1;
        text = page.mid(start);
        break;
    }
    text = RegExpReplace(text, QStringLiteral("<[^>]*>"), QString(), true);
    text.replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)));
    text.replace(QLatin1String(" \r\n"), QLatin1String(" "));
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    return text;
}

QString RemoveAnchorTags1(QString &text)
{
    // Only A itself: ABBR, ADDRESS, AREA and the other tags beginning with "A" stay.
    text = RegExpReplace(text, QStringLiteral("<A(\\s[^>]*)?>"), QStringLiteral(" "), false);
    text = RegExpReplace(text, QStringLiteral("</A\\s*>"), QStringLiteral(" "), false);
    text = CollapseBlanks(text);
    text = TrimAsciiBlanks(text);
    return text;
}

void RemoveAnchorTags(QString &text)
{
    RemoveAnchorTags1(text);
    RemoveBlanksBetweenTags(text, true, true);
}

void ReplaceEnclosedText(QString &text, const QString &startMarker, const QString &endMarker,
                         const QString &replacement, bool matchCase)
{
    const Qt::CaseSensitivity cs = CaseSensitivityOf(matchCase);
    if (startMarker.isEmpty() || endMarker.isEmpty())
        return;
    // The rewritten text is `out` followed by text[pos..]. The search resumes at
    // the last character of `out` (the end of the inserted replacement), so a
    // start marker may begin there and run on into the rest of the text.
    qsizetype a = text.indexOf(startMarker, 0, cs);
    if (a <= 0)
        return;
    QString out;
    qsizetype pos = 0;
    for (;;) {
        bool inOut = false;
        if (!out.isEmpty()) {
            const QString seam = out.right(1) + text.mid(pos, startMarker.size() - 1);
            inOut = MarkerAt(seam, 0, startMarker, cs);
            if (inOut && out.size() == 1)
                break; // a start marker at the very first character ends the work
        }
        if (!inOut) {
            a = text.indexOf(startMarker, pos, cs);
            if (a < 0)
                break;
        }
        qsizetype stretchEnd; // where the rest of the text resumes after the end marker
        if (inOut) {
            const QString seam = out.right(1) + text.mid(pos, endMarker.size() - 1);
            if (MarkerAt(seam, 0, endMarker, cs)) {
                stretchEnd = pos + endMarker.size() - 1;
                if (stretchEnd == pos)
                    break; // the stretch would be the replacement's own last character again and again
            } else {
                const qsizetype b = text.indexOf(endMarker, pos, cs);
                if (b < 0)
                    break;
                stretchEnd = b + endMarker.size();
            }
            out.chop(1);
        } else {
            const qsizetype b = text.indexOf(endMarker, a, cs);
            if (b < 0)
                break;
            stretchEnd = b + endMarker.size();
            out += QStringView(text).mid(pos, a - pos);
        }
        out += replacement;
        pos = stretchEnd;
    }
    out += QStringView(text).mid(pos);
    text = out;
}

void RemoveNestedElements(QString &text, const QString &startMarker, const QString &endMarker, bool matchCase,
                          int maxCount, int maxDepth, bool noFallback)
{
    const Qt::CaseSensitivity cs = CaseSensitivityOf(matchCase);
    if (startMarker.isEmpty() || endMarker.isEmpty())
        return;
    // The text so far is `out` followed by text[pos..]: removed elements are
    // skipped instead of cut out one by one, which keeps long books linear.
    QString out;
    qsizetype pos = 0;
    auto materialize = [&] {
        if (out.isEmpty() && pos == 0)
            return;
        out += QStringView(text).mid(pos);
        text = out;
        out.clear();
        pos = 0;
    };
    auto fallback = [&] {
        materialize();
        RemoveEnclosedText(text, startMarker, endMarker, matchCase);
    };

    for (int count = 0;; ++count) {
        if (count >= maxCount) {
            if (noFallback)
                return materialize();
            return fallback();
        }
        // `out` holds no start marker, but one may begin in its tail and end in the rest.
        if (!out.isEmpty() && startMarker.size() > 1) {
            const QString seam = out.right(startMarker.size() - 1) + text.mid(pos, startMarker.size() - 1);
            if (seam.indexOf(startMarker, 0, cs) >= 0)
                materialize();
        }
        const qsizetype a = text.indexOf(startMarker, pos, cs);
        if (a < 0)
            return materialize();
        qsizetype b = text.indexOf(endMarker, a, cs);
        if (b <= a)
            return fallback();
        // Each start marker met before the current end marker pushes the end one further.
        qsizetype from = a + 1;
        for (int depth = 0;; ++depth) {
            if (depth > maxDepth)
                return fallback();
            const qsizetype c = text.indexOf(startMarker, from, cs);
            if (c < 0 || c >= b)
                break;
            b = text.indexOf(endMarker, b + 1, cs);
            if (b < 0)
                return fallback();
            from = c + 1;
        }
        out += QStringView(text).mid(pos, a - pos);
        pos = b + endMarker.size();
    }
}

void RemoveEmptyDivs(QString &text, int &limit)
{
    text.replace(QLatin1String("<DIV> </DIV>"), QLatin1String("<DIV></DIV>"));
    const QLatin1String empty("<DIV></DIV>");
    const qsizetype p = text.indexOf(empty);
    if (p < 0)
        return;
    if (limit == 0)
        limit = 400;
    if (p + 1 < limit) // the limit counts positions from 1
        text.remove(p, empty.size());
}

void ReplaceTagsStartingWith(QString &text, QLatin1String start, const QString &replacement, bool matchCase)
{
    const Qt::CaseSensitivity cs = CaseSensitivityOf(matchCase);
    qsizetype at = text.indexOf(u'<');
    qsizetype close = -1;
    auto nextMatch = [&] {
        for (; at >= 0; at = text.indexOf(u'<', at + 1)) {
            if (QStringView(text).mid(at).startsWith(start, cs)) {
                close = text.indexOf(u'>', at + start.size());
                if (close < 0)
                    at = -1; // no later tag can end either
                return at >= 0;
            }
        }
        return false;
    };
    if (!nextMatch())
        return;
    // No match is shorter than the start and its ">": a replacement that long
    // at most is written over the book's own buffer, which then only shrinks.
    if (replacement.size() <= start.size() + 1) {
        QChar *data = text.data();
        qsizetype written = at;
        for (;;) {
            std::copy(replacement.cbegin(), replacement.cend(), data + written);
            written += replacement.size();
            const qsizetype from = close + 1;
            at = text.indexOf(u'<', from);
            const bool more = nextMatch();
            const qsizetype to = more ? at : text.size();
            std::copy(data + from, data + to, data + written);
            written += to - from;
            if (!more)
                break;
        }
        text.truncate(written);
        return;
    }
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype copied = 0;
    do {
        out += QStringView(text).mid(copied, at - copied);
        out += replacement;
        copied = close + 1;
        at = text.indexOf(u'<', copied);
    } while (nextMatch());
    out += QStringView(text).mid(copied);
    text = std::move(out);
}

namespace {

const QLatin1String BlankKeepingTags[] = {
    QLatin1String("<B>"),   QLatin1String("</B>"),   QLatin1String("<I>"),   QLatin1String("</I>"),
    QLatin1String("<SUP>"), QLatin1String("</SUP>"), QLatin1String("<SUB>"), QLatin1String("</SUB>"),
    QLatin1String("<U>"),   QLatin1String("</U>"),   QLatin1String("</A>"),  QLatin1String("</FONT>")};

// Without match case the marking replacements also write each tag they meet
// beside a blank in upper case, which callers rely on: done step by step.
void RemoveBlanksBetweenTagsIgnoringCase(QString &text, bool leaveParagraphEnds)
{
    const QChar keep(8); // marks a blank that must survive the "> <" removal
    auto markBefore = [&](const QString &tag, Qt::CaseSensitivity sensitivity) {
        text.replace(u' ' + tag, keep + tag, sensitivity);
    };
    for (const QLatin1String name : BlankKeepingTags) {
        const QString tag = name;
        markBefore(tag, Qt::CaseInsensitive);
        text.replace(tag + u' ', tag + keep, Qt::CaseInsensitive);
    }
    if (!leaveParagraphEnds)
        markBefore(QStringLiteral("</p>"), Qt::CaseSensitive);
    markBefore(QStringLiteral("<A"), Qt::CaseInsensitive);
    markBefore(QStringLiteral("<FONT"), Qt::CaseInsensitive);
    text.replace(QLatin1String("> <"), QLatin1String("><"));
    text.replace(keep, u' ');
}

} // namespace

void RemoveBlanksBetweenTags(QString &text, bool matchCase, bool leaveParagraphEnds)
{
    if (!matchCase) {
        RemoveBlanksBetweenTagsIgnoringCase(text, leaveParagraphEnds);
        return;
    }
    // One pass over the book: a blank between ">" and "<" goes unless it
    // touches one of the kept tags; character 8 (the mark callers use for a
    // blank that must stay) becomes a blank.
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
    const QStringView view(text);
    const auto keptBlank = [&](qsizetype blank) {
        const QStringView before = view.left(blank);
        const QStringView after = view.mid(blank + 1);
        for (const QLatin1String tag : BlankKeepingTags) {
            if (after.startsWith(tag, cs) || before.endsWith(tag, cs))
                return true;
        }
        return after.startsWith(QLatin1String("<A"), cs) || after.startsWith(QLatin1String("<FONT"), cs)
            || (!leaveParagraphEnds && after.startsWith(QLatin1String("</p>")));
    };
    // The blanks to drop are found first, then squeezed out within the book's
    // own buffer (finding them reads back to the tag before each).
    std::vector<qsizetype> dropped;
    for (qsizetype at = view.indexOf(QLatin1String("> <")); at >= 0; at = view.indexOf(QLatin1String("> <"), at + 2)) {
        if (!keptBlank(at + 1))
            dropped.push_back(at + 1);
    }
    if (!dropped.empty()) {
        QChar *data = text.data();
        qsizetype written = dropped.front();
        for (size_t i = 0; i < dropped.size(); ++i) {
            const qsizetype from = dropped[i] + 1;
            const qsizetype to = i + 1 < dropped.size() ? dropped[i + 1] : text.size();
            std::copy(data + from, data + to, data + written);
            written += to - from;
        }
        text.truncate(written);
    }
    text.replace(QChar(8), u' ');
}

void MoveSpacesOutsideInlineTags(QString &text)
{
    static const QString start = QStringLiteral("(<(?:B|I|SUP|SUB|U)>|<(?:A|FONT)\\s[^>]*>) ");
    static const QString end = QStringLiteral(" (</(?:B|I|SUP|SUB|U|A|FONT)>)");
    // Each pass moves a blank past one tag; nested tags need a pass each.
    for (;;) {
        const QString before = text;
        text = RegExpReplace(text, start, QStringLiteral(" $1"), true);
        text = RegExpReplace(text, end, QStringLiteral("$1 "), true);
        if (text == before)
            break;
    }
    RemoveBlanksBetweenTags(text, true, true);
}

void WhiteSpaceRunsToBlanks(QString &text, const QStringList &inlineTags)
{
    const auto isSpace = [](QChar c) { return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t'; };
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!isSpace(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool breaks = false;
        while (end < text.size() && isSpace(text[end]))
            breaks = text[end++] != u' ' || breaks;
        if (breaks) {
            if (copied == 0)
                out.reserve(text.size());
            out += QStringView(text).mid(copied, i - copied);
            if (WhiteSpacePartsWords(text, i, end, inlineTags))
                out += u' ';
            copied = end;
        }
        i = end;
    }
    if (copied == 0)
        return;
    out += QStringView(text).mid(copied);
    text = out;
}

void RemoveCommentsAndDeclarations(QString &html)
{
    HtmlSource::Reader reader(html);
    QString result;
    qsizetype copied = 0;
    for (HtmlSource::Piece piece; reader.next(piece);) {
        const bool declaration = piece.kind == HtmlSource::PieceKind::Declaration;
        if (!declaration && piece.kind != HtmlSource::PieceKind::Comment)
            continue;
        qsizetype stop = piece.stop;
        if (!piece.ends) {
            // The parser would take the rest of the page into it: only its
            // opener through the next ">" goes, and the page is read on from there.
            const qsizetype close = declaration ? -1 : reader.nextTagClose(piece.start + 4);
            if (close < 0)
                continue;
            stop = close + 1;
            reader.seek(stop);
        }
        if (result.isNull())
            result.reserve(html.size());
        result += QStringView(html).mid(copied, piece.start - copied);
        copied = stop;
    }
    if (result.isNull())
        return;
    result += QStringView(html).mid(copied);
    html = result;
}
