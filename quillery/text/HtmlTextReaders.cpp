/*
 * Reads pieces of HTML as plain strings: attribute and style values inside a tag, the encoding an
 * XML declaration names, an element between start and end markers (optionally balanced for nesting
 * and reduced to plain text), the tag around a position, a stretch between markers, elements whose
 * id begins with a prefix, and whether white space would part words. GetAttributeValue normalises
 * the tag text and hands it to RawAttributeValue, whose `ok` flag tells an unreadable value from
 * an empty one; GetXmlEncoding and CollectElementsById build on it. The two GetElementContent
 * functions share ElementContent and differ only in the no-break space text. tagNameStartingAt and
 * tagNameEndingAt feed WhiteSpacePartsWords.
 */
#include "quillery/text/HtmlTextReaders.h"

#include "platform/regexp/RegExp.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

namespace {


// Out of range gives a null QChar, so lookahead past either end compares unequal to every
// delimiter tested below.
QChar CharAt(const QString &s, qsizetype i)
{
    return i >= 0 && i < s.size() ? s.at(i) : QChar();
}

// The value as written after the name; `ok` false when it cannot be read.
QString RawAttributeValue(const QString &s, const QString &name, bool matchCase, bool &ok)
{
    ok = false;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype p = s.indexOf(name, 0, cs);
    if (p <= 0) // absent, or at the very start with no character before it
        return {};
    const qsizetype e = p + name.size();
    // Safe because p > 0 here; the blank test on this character picks out the unquoted form.
    const QChar before = s.at(p - 1);
    const QChar c1 = CharAt(s, e);
    const QChar c2 = CharAt(s, e + 1);

    // Sets `ok` only when a closing delimiter was found at or after `from`; an end of -1 leaves
    // the value unreadable. Example: "a href='x'" with name "href" gives p=2, e=6, and upTo(8, 9)
    // returns "x".
    auto upTo = [&](qsizetype from, qsizetype end) -> QString {
        if (end < from)
            return {};
        ok = true;
        return s.mid(from, end - from);
    };

    if (c1 == u'=' && c2 == u'\'')
        return upTo(e + 2, s.indexOf(u'\'', e + 2));
    // A style property such as "color: red;" ends at ";", else at a single quote, a double quote
    // or ">", in that order.
    if (c1 == u':' && c2 == u' ') {
        qsizetype end = s.indexOf(u';', e);
        if (end < 0)
            end = s.indexOf(u'\'', e);
        if (end < 0 && s.contains(u'"'))
            end = s.indexOf(u'"', e);
        if (end < 0)
            end = s.indexOf(u'>', e);
        return upTo(e + 2, end);
    }
    if (c1 == u'=' && c2 == u'"')
        return upTo(e + 2, s.indexOf(u'"', e + 2));
    // An unquoted value runs to the next blank or ">": "<IMG width=20>" with name "width" gives
    // "20".
    if (before == u' ' && c1 == u'=') {
        qsizetype end = s.indexOf(u' ', e + 1);
        if (end < 0)
            end = s.indexOf(u'>', e + 1);
        return upTo(e + 1, end);
    }
    // The result keeps both quotes; it is returned when it holds only quotes and blanks, or has no
    // ":", ";" or inner blank, and otherwise comes back empty with `ok` true.
    if (c1 == u'"' && name.endsWith(u'=')) {
        const qsizetype q = s.indexOf(u'"', e + 2);
        if (q < 0)
            return {};
        QString r = s.mid(e, q - e + 1);
        ok = true;
        if (QString(r).remove(u' ').size() == 2)
            return r;
        if (!r.contains(u':') && !r.contains(u';') && !r.trimmed().contains(u' '))
            return r;
        return {};
    }
    return {};
}

} // namespace

QString GetAttributeValue(const QString &tagText, const QString &name, bool matchCase)
{
    QString s = tagText;
    // "%20" and CRLF become blanks and runs collapse to one, so the single-blank test for the
    // unquoted form sees the normalised text.
    s.replace(QLatin1String("%20"), QLatin1String(" "));
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s = CollapseBlanks(s);

    bool ok = false;
    QString value = RawAttributeValue(s, name, matchCase, ok);
    if (!ok)
        return {};

    const QString lowerName = name.toLower();
    // Quotes stay only for "value" and "id=", so the quoted "id=" form keeps what
    // RawAttributeValue returned.
    if (lowerName != QLatin1String("value") && lowerName != QLatin1String("id="))
        value.remove(u'"');
    value.remove(u'%');
    // A local file address becomes a plain path; the separators stay "/" here.
    if (value.contains(QLatin1String("file://"), Qt::CaseInsensitive))
        value.remove(QLatin1String("file://"), Qt::CaseInsensitive);
    // Only the part after the last "#" stays: "book.htm#n5" gives "n5".
    if (name.contains(QLatin1String("href"), matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive)) {
        const qsizetype hash = value.lastIndexOf(u'#');
        if (hash >= 0)
            value = value.mid(hash + 1);
    }
    // "120px" gives "120".
    if (lowerName == QLatin1String("height") || lowerName == QLatin1String("width"))
        value = value.remove(QLatin1String("px"), Qt::CaseInsensitive).trimmed();
    return value;
}

QString GetXmlEncoding(const QString &text)
{
    const qsizetype start = text.indexOf(QLatin1String("<?xml"));
    if (start < 0)
        return QString();
    const qsizetype end = text.indexOf(QLatin1Char('>'), start);
    if (end <= start)
        return QString();
    // The declaration runs from "<?xml" through its first ">"; `encoding="UTF-8"` gives "utf-8".
    const QString value = GetAttributeValue(text.mid(start, end - start + 1), QStringLiteral("encoding"), false).toLower();
    return value.isEmpty() ? QStringLiteral("windows-1251") : value;
}

namespace {

// GetElementContent with the no-break space given as text: U+00A0 for wide text,
// its two UTF-8 bytes for UTF-8 byte text.
void ElementContent(const QString &text, const QString &startMarker, const QString &endMarker, int &position,
                    int &endPosition, QString &element, QString &plainText, bool makePlainText, bool matchCase,
                    bool balanceNested, bool collapseBlanks, bool noBreakSpace, const QString &noBreakSpaceText)
{
    // Outputs are cleared first, so an early return leaves them empty unless balancing already set
    // `element`.
    element.clear();
    plainText.clear();
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Without ">" the start pattern also counts start tags that carry attributes, e.g. "<DIV" for
    // "<DIV>".
    const QString startPattern = QString(startMarker).remove(u'>');

    // A negative position stays -1 without any search.
    position = position < 0 ? -1 : int(text.indexOf(startMarker, position, cs));
    if (position < 0) {
        endPosition = -1;
        return;
    }

    qsizetype from = position;
    for (;;) {
        // The end marker is searched from one past the previous start, so it cannot begin at the
        // start marker itself.
        const qsizetype end = text.indexOf(endMarker, from + 1, cs);
        if (end < 0) { // an unbalanced element keeps what the previous pass found
            endPosition = -1;
            return;
        }
        endPosition = int(end + endMarker.size());
        element = text.mid(position, endPosition - position);
        if (!balanceNested)
            break;
        // Example: "<DIV><DIV>x</DIV></DIV>" first yields two starts against one end; from =
        // endPosition - 1 makes the next search begin right after that end marker, and the outer
        // end balances two against two.
        if (RegExpMatchCount(startPattern, element, matchCase) == RegExpMatchCount(endMarker, element, matchCase))
            break;
        from = endPosition - 1;
    }

    if (!makePlainText)
        return;
    // Tags become blanks rather than nothing, so words parted only by tags stay apart.
    plainText = RegExpReplace(element, QStringLiteral("<[^>]*>"), QStringLiteral(" "), false);
    plainText.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    if (noBreakSpace)
        plainText.replace(noBreakSpaceText, QLatin1String(" "));
    if (collapseBlanks)
        plainText = TrimAsciiBlanks(CollapseBlanks(TrimAsciiBlanks(plainText)));
}

} // namespace

void GetElementContent(const QString &text, const QString &startMarker, const QString &endMarker, int &position,
                       int &endPosition, QString &element, QString &plainText, bool makePlainText, bool matchCase,
                       bool balanceNested, bool collapseBlanks, bool noBreakSpace)
{
    ElementContent(text, startMarker, endMarker, position, endPosition, element, plainText, makePlainText, matchCase,
                   balanceNested, collapseBlanks, noBreakSpace, QString(QChar(0xA0)));
}

void GetElementContent1(const QString &text, const QString &startMarker, const QString &endMarker, int &position,
                        int &endPosition, QString &element, QString &plainText, bool makePlainText, bool matchCase,
                        bool balanceNested, bool collapseBlanks, bool noBreakSpace)
{
    // The no-break space is taken from the table's entry 160 instead of U+00A0.
    ElementContent(text, startMarker, endMarker, position, endPosition, element, plainText, makePlainText, matchCase,
                   balanceNested, collapseBlanks, noBreakSpace, Win1251Utf8Table.at(160));
}

QString GetTagAtPosition(const QString &text, int position)
{
    if (position < 0 || position >= text.size())
        return {};
    // The search includes `position` itself, so a position on "<" yields the tag starting there.
    const qsizetype open = text.lastIndexOf(u'<', position);
    const qsizetype close = text.indexOf(u'>', position);
    if (open < 0 || close < 0)
        return {};
    return text.mid(open, close - open + 1);
}

QString GetDelimitedAt(const QString &text, const QString &startMarker, const QString &endMarker, int startPosition,
                       bool matchCase)
{
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (startPosition < 0 || startMarker.isEmpty() || endMarker.isEmpty())
        return {};
    const qsizetype start = text.indexOf(startMarker, startPosition, cs);
    if (start < 0)
        return {};
    // The end marker may overlap the start marker from its second character on.
    const qsizetype end = text.indexOf(endMarker, start + 1, cs);
    if (end < 0)
        return {};
    return text.mid(start, end + endMarker.size() - start);
}

namespace {

// A tag or inner text on one line: blanks before line ends dropped, other line ends as blanks.
QString JoinLines(QString text)
{
    // The blank-plus-line-end pair goes first; the reverse order would leave two blanks there.
    text.replace(QLatin1String(" \r\n"), QString());
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return text;
}

QString InnerTextOf(const QString &html)
{
    QString text = TrimAsciiBlanks(JoinLines(html));
    // Brackets are unescaped before tags are stripped, so an escaped tag vanishes as well; every
    // other entity becomes a blank.
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text = RegExpReplace(text, QStringLiteral("&[^;]*;"), QStringLiteral(" "), false);
    text = RegExpReplace(text, QStringLiteral("<[^>]*>"), QStringLiteral(" "), false);
    return TrimAsciiBlanks(CollapseBlanks(text));
}

} // namespace

void CollectElementsById(const QString &text, const QString &idPrefix, int &count, const QString &what, bool tagOnly,
                         QStringList &list, bool matchCase)
{
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString idStart = QStringLiteral("id=") + idPrefix;
    count = 0;
    // The list starts with one empty entry, which the first collected value overwrites.
    list = QStringList {QString()};
    auto add = [&](const QString &entry) {
        if (count == 0)
            list[0] = entry;
        else
            list.append(entry);
        ++count;
    };

    qsizetype from = 0;
    // Stops once MaxCollectedElements entries are held.
    while (count <= MaxCollectedElements - 1) {
        const qsizetype p = text.indexOf(idStart, from, cs);
        if (p < 0)
            return;
        // The tag holding the id starts at the last "<" before it; an id with no "<" before it is
        // skipped.
        const qsizetype open = text.lastIndexOf(u'<', p);
        if (open < 0) {
            from = p + 1;
            continue;
        }
        const qsizetype close = text.indexOf(u'>', p);
        // With no ">" after the id no later tag can close either, so the search ends.
        if (close < 0)
            return;
        if (tagOnly) {
            add(GetAttributeValue(JoinLines(text.mid(open, close - open + 1)).trimmed(), what, matchCase));
            from = close;
            continue;
        }
        // The tag name runs to the first blank after "<"; a tag with no blank after it is skipped.
        const qsizetype blank = text.indexOf(u' ', open);
        if (blank < 0) {
            from = p + 1;
            continue;
        }
        const QString name = text.mid(open + 1, blank - open - 1).trimmed();
        // The first end tag of that name closes the element, so a nested element of the same name
        // cuts it short.
        const qsizetype endTag = text.indexOf(QStringLiteral("</") + name + u'>', open, cs);
        if (endTag < 0) {
            from = p + 1;
            continue;
        }
        const QString content = text.mid(close + 1, endTag - close - 1);
        add(what == QLatin1String("InnerText") ? InnerTextOf(content) : content);
        // The search resumes inside the end tag, so ids within the collected content are never
        // reached.
        from = endTag + 1;
    }
}

namespace {

// The upper-case name of the tag whose "<" stands at `lt`, without a leading
// "/"; empty when no tag starts there.
QString tagNameStartingAt(const QString &text, qsizetype lt)
{
    if (lt >= text.size() || text[lt] != u'<')
        return {};
    qsizetype at = lt + 1;
    if (at < text.size() && text[at] == u'/')
        ++at;
    qsizetype end = at;
    // Only letters and digits form the name: "<BR/>" gives "BR".
    while (end < text.size() && text[end].isLetterOrNumber())
        ++end;
    return text.mid(at, end - at).toUpper();
}

// The same for the tag whose ">" stands just before `end`.
QString tagNameEndingAt(const QString &text, qsizetype end)
{
    if (end <= 0 || text[end - 1] != u'>')
        return {};
    const qsizetype lt = text.lastIndexOf(u'<', end - 1);
    // The "<" must be the last one before `end` and its first ">" must be the one at end - 1, so a
    // stray ">" in text gives no name.
    if (lt < 0 || text.indexOf(u'>', lt) != end - 1)
        return {};
    return tagNameStartingAt(text, lt);
}

} // namespace

bool WhiteSpacePartsWords(const QString &text, qsizetype start, qsizetype end, const QStringList &inlineTags)
{
    // The text's edges and white space on either side never part words.
    if (start <= 0 || end >= text.size() || text[start - 1].isSpace() || text[end].isSpace())
        return false;
    const auto textOrInline = [&](const QString &tag) { return tag.isEmpty() || inlineTags.contains(tag); };
    return textOrInline(tagNameEndingAt(text, start)) && textOrInline(tagNameStartingAt(text, end));
}
