/*
 * String routines built on the platform RegExp, plain searching and counting, number reading,
 * random identifiers, table-tag removal, and readers that cut nested elements out of an open file.
 * The regular-expression wrappers each build a RegExp through makeRegExp and pass its status back;
 * RemoveEnclosedText, RemoveTableTags and ReadNestedElement_Fb2 do their pattern work through
 * RegExpReplace. The two number readers share cleanNumberText and leadingNumber, and the random
 * texts share one generator. The nested-element readers share matchingEndTag and then read bytes
 * from the file at the positions found in `text`, so positions in `text` must equal byte offsets
 * in the file.
 */
#include "quillery/text/StringOperations.h"

#include "platform/codepage/CodePage.h"
#include "platform/regexp/RegExp.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/text/HtmlSnippetToText.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/TextFunctions.h"

#include <algorithm>

#include <QRandomGenerator>
#include <QStringView>
#include <QSet>
#include <QUuid>

#include <QString>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

// Any mode other than 0, not only 1, compares without case.
Qt::CaseSensitivity caseOfMode(int comparisonMode)
{
    return comparisonMode == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// RegExp takes an ignore-case flag, so matchCase is passed negated; `global` asks for every match
// rather than the first.
RegExp makeRegExp(const QString &pattern, bool matchCase, bool global, bool multiLine)
{
    return RegExp(pattern, !matchCase, global, multiLine);
}

// One generator for the whole run, seeded once from the system's entropy, so
// that names drawn in quick succession never repeat each other.
QRandomGenerator &runGenerator()
{
    // A function-local static is initialised once, on the first call, and every later call
    // continues the same sequence.
    static QRandomGenerator generator = QRandomGenerator::securelySeeded();
    return generator;
}

// The number a text begins with: sign, digits, "." and fraction, exponent.
// Reading stops at the first character that cannot continue the number.
double leadingNumber(const QString &text)
{
    // Traces: "12.5e3x" reads through the "3" and gives 12500; "-.5" gives -0.5; "3e+" leaves the
    // exponent out and gives 3. Integer and fraction digits are counted together, so a lone "." or
    // "+" has no digits.
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    // Returning here, before the exponent is looked at, keeps a text such as "e5" from being read
    // as a number.
    if (digits == 0)
        return 0;
    qsizetype end = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype k = i + 1;
        if (k < n && (text[k] == u'+' || text[k] == u'-'))
            ++k;
        // The exponent counts only with at least one digit; otherwise `end` stays at `i`.
        if (isDigit(k)) {
            while (isDigit(k))
                ++k;
            end = k;
        }
    }
    return text.left(end).toDouble();
}

// The text cleaned for reading as a number; false when it is empty.
bool cleanNumberText(QString &text)
{
    if (IsEmptyText(text))
        return false;
    // Blanks inside go too, and a comma becomes a point: " 1 234,6 " becomes "1234.6". A text with
    // both, "1,234.5", becomes "1.234.5", and leadingNumber then reads 1.234.
    text = TrimBlanks(text);
    text.remove(u' ');
    text.replace(u',', u'.');
    return true;
}

QString readBytes(QIODevice &file, qint64 from, qint64 count)
{
    // A count of 0 or less, or a failed seek, gives an empty text; near the end of the file the
    // read may return fewer bytes than asked for.
    if (count <= 0 || !file.seek(from))
        return QString();
    return BytesToByteText(file.read(count));
}

QString readToEnd(QIODevice &file, qint64 from)
{
    if (!file.seek(from))
        return QString();
    return BytesToByteText(file.readAll());
}

// The walk shared by the nested-element readers: from the first end tag and
// the next start tag after `startPosition`, both move on together until no
// start tag lies before the end tag. Gives the position of the matching end
// tag, or -1 when the end tags run out.
int matchingEndTag(const QString &text, int startPosition, int endPosition, const QString &startTag,
                   const QString &endTag)
{
    // The search starts one past startPosition so that the element's own start tag is not counted.
    // Trace with "<a><a></a></a>", start 0, first end 6: the next start at 3 lies before 6, so the
    // walk moves on to end 10 and the next start, which no longer exists, and 10 is returned.
    qsizetype nextStart = text.indexOf(startTag, startPosition + 1);
    qsizetype end = endPosition;
    while (end >= 0) {
        if (nextStart < 0 || nextStart > end)
            return int(end);
        // Each step pairs one more end tag with one more start tag, so end tags inside nested
        // elements are passed over.
        end = text.indexOf(endTag, end + 1);
        nextStart = text.indexOf(startTag, nextStart + 1);
    }
    return -1;
}

} // namespace

QString RegExpReplace(const QString &text, const QString &pattern, const QString &replacement, bool matchCase,
                      bool countWanted, int *count, bool multiLine, RegExpStatus *status)
{
    // Global, so that Execute gives every match for the count and Replace rewrites every match.
    const RegExp re = makeRegExp(pattern, matchCase, true, multiLine);
    QString result = text;
    int matches = 0;
    // The counting run happens only when the caller asks for a count and gives somewhere to put
    // it.
    if (countWanted && count)
        matches = int(re.Execute(text).size());
    // A search that gave up while counting would give up again.
    if (re.Status() == RegExpStatus::Done)
        result = re.Replace(text, replacement);
    if (countWanted && count)
        *count = re.Status() == RegExpStatus::Done ? matches : 0;
    if (status)
        *status = re.Status();
    return result;
}

int RegExpMatchCount(const QString &pattern, const QString &text, bool matchCase, RegExpStatus *status)
{
    const RegExp re = makeRegExp(pattern, matchCase, true, false);
    const int count = int(re.Execute(text).size());
    if (status)
        *status = re.Status();
    return count;
}

bool RegExpTest(const QString &text, const QString &pattern, bool matchCase, RegExpStatus *status)
{
    // Not global: the test only needs to know whether there is a match.
    const RegExp re = makeRegExp(pattern, matchCase, false, false);
    const bool found = re.Test(text);
    if (status)
        *status = re.Status();
    return found;
}

QString EscapeTagsInRegExpMatches(QString &text, const QString &pattern, bool matchCase, RegExpStatus *status)
{
    const RegExp re = makeRegExp(pattern, matchCase, true, false);
    const QList<RegExpMatch> matches = re.Execute(text);
    if (status)
        *status = re.Status();
    // Each distinct value is replaced only once, since text.replace already rewrites every
    // occurrence of it in the whole text. Values without "<" or ">" are left alone.
    QSet<QString> done;
    for (const RegExpMatch &match : matches) {
        const QString &value = match.Value;
        if (done.contains(value) || (!value.contains(u'<') && !value.contains(u'>')))
            continue;
        done.insert(value);
        QString escaped = value;
        escaped.replace(u"<"_qs, u"&lt;"_qs).replace(u">"_qs, u"&gt;"_qs);
        text.replace(value, escaped);
    }
    return text;
}

void RemoveEnclosedText(QString &text, const QString &startMarker, const QString &endMarker, bool matchCase)
{
    // U+0002 stands in for a long end marker, so that one character class can stop at the first
    // end marker. With a short end marker the pattern is built directly, "{" and "}" giving
    // "{[^\}]*}".
    const QChar mark(2);
    if (endMarker.size() < 2) {
        text = RegExpReplace(text, startMarker + QStringLiteral("[^\\") + endMarker + QStringLiteral("]*") + endMarker,
                             QString(), matchCase);
    } else {
        // A search that cannot be completed must not leave the end markers deleted.
        const QString original = text;
        // After this step no end marker longer than one character is left in the text; the mark
        // removal at the end then deletes the end markers that no start marker preceded.
        text.replace(endMarker, QString(mark), CaseSensitivityOf(matchCase));
        RegExpStatus status = RegExpStatus::Done;
        text = RegExpReplace(text, startMarker + QStringLiteral("[^\\x02]*\\x02"), QString(), matchCase, false,
                             nullptr, false, &status);
        if (status != RegExpStatus::Done) {
            text = original;
            return;
        }
    }
    // This runs on both branches, so it also removes any U+0002 the text already held.
    text.remove(mark);
}

QString GetEnclosedText(const QString &text, const QString &startMarker, const QString &endMarker, bool matchCase)
{
    // The end marker is searched for from the start marker's own position, so the two may overlap:
    // with "<" for both markers, the result is just "<".
    const qsizetype start = text.indexOf(startMarker, 0, CaseSensitivityOf(matchCase));
    if (start < 0)
        return QString();
    const qsizetype end = text.indexOf(endMarker, start, CaseSensitivityOf(matchCase));
    if (end < 0)
        return QString();
    return text.mid(start, end + endMarker.size() - start);
}

qsizetype IndexOfIgnoringCase(QStringView text, QStringView needle, qsizetype from)
{
    // Only itself matches a character of the ASCII range that is no letter.
    const auto anchor = std::find_if(needle.begin(), needle.end(), [](QChar c) { return c.unicode() < 0x80 && !c.isLetter(); });
    if (anchor == needle.end())
        return text.indexOf(needle, from, Qt::CaseInsensitive);
    const qsizetype offset = anchor - needle.begin();
    // Searching from from + offset keeps every candidate start at or after `from`.
    for (qsizetype at = text.indexOf(*anchor, from + offset); at >= 0; at = text.indexOf(*anchor, at + 1)) {
        const qsizetype start = at - offset;
        // Every later anchor lies further right, so once one candidate runs past the end, no later
        // one can fit.
        if (start + needle.size() > text.size())
            return -1;
        if (text.sliced(start, needle.size()).compare(needle, Qt::CaseInsensitive) == 0)
            return start;
    }
    return -1;
}

int CountOccurrences(const QString &text, const QString &substring, bool matchCase)
{
    // An empty substring would be found again at the same place on every pass, so the loop would
    // never end.
    if (substring.isEmpty())
        return 0;
    int count = 0;
    qsizetype pos = 0;
    while ((pos = text.indexOf(substring, pos, CaseSensitivityOf(matchCase))) >= 0) {
        ++count;
        // Moving past the whole match keeps the counted matches from overlapping: "aaaa" holds
        // "aa" twice.
        pos += substring.size();
    }
    return count;
}

bool OccursAtLeast(const QString &text, const QString &substring, int n, int startPosition, int comparisonMode)
{
    if (substring.isEmpty())
        return false;
    int count = 0;
    // A negative start is treated as 0. With n of 0 or less the first occurrence already gives
    // true, but a text without any occurrence gives false.
    qsizetype pos = qMax(0, startPosition);
    while ((pos = text.indexOf(substring, pos, caseOfMode(comparisonMode))) >= 0) {
        if (++count >= n)
            return true;
        pos += substring.size();
    }
    return false;
}

int FindArrayItemInText(const QString &text, const QStringList &items, int comparisonMode)
{
    for (const QString &item : items) {
        if (item.isEmpty())
            continue;
        // The first item in list order wins, even when a later item occurs earlier in the text.
        const qsizetype pos = text.indexOf(item, 0, caseOfMode(comparisonMode));
        if (pos >= 0)
            return int(pos);
    }
    return -1;
}

bool ArrayIndexOf(const QString &value, const QStringList &items, int &index)
{
    // The comparison is exact and case-sensitive, and the first equal item gives the index.
    const qsizetype found = items.indexOf(value);
    if (found < 0)
        return false;
    index = int(found);
    return true;
}

QStringList SplitNonEmpty(const QString &text, int separatorCode, int &count, bool trim)
{
    // With trim, the whole text is trimmed first and then each piece; pieces that IsEmptyText
    // finds empty are dropped.
    const QString whole = trim ? TrimBlanks(text) : text;
    QStringList items;
    for (const QString &piece : whole.split(QChar(separatorCode))) {
        const QString item = trim ? TrimBlanks(piece) : piece;
        if (!IsEmptyText(item))
            items.append(item);
    }
    count = int(items.size());
    return items;
}

QStringList SplitIntoWords(const QString &text, int &count, bool splitAtDashes, bool keepPunctuation)
{
    QString t = text;
    // Tabs and CRLF pairs become blanks; a lone line feed is not replaced and stays inside its
    // word.
    t.replace(u'\t', u' ').replace(u"\r\n"_qs, u" "_qs);
    if (splitAtDashes) {
        // The characters replaced are the underscore, en dash, em dash and hyphen.
        for (char16_t dash : {u'_', u'\u2013', u'\u2014', u'-'})
            t.replace(QChar(dash), u' ');
    }
    t = TrimBlanks(t);
    QStringList words;
    // Consecutive blanks give empty pieces, which the IsEmptyText check below drops.
    for (QString word : t.split(u' ')) {
        if (!keepPunctuation) {
            for (char16_t c : {u',', u'.', u'%', u'/', u'\\', u'!', u'?', u'~'})
                word.remove(QChar(c));
            if (splitAtDashes)
                word.remove(u'-').remove(u'_');
        }
        word = TrimBlanks(word);
        if (!IsEmptyText(word))
            words.append(word);
    }
    count = int(words.size());
    return words;
}

qint16 TextToInteger(QString &text)
{
    if (!cleanNumberText(text))
        return 0;
    // Halves go to the even neighbour, so "2,5" gives 2 and "3,5" gives 4; a value outside qint16,
    // such as "40000", gives 0.
    const double value = std::nearbyint(leadingNumber(text)); // halves to the even neighbour
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return 0;
    return qint16(value);
}

float TextToSingle(QString &text)
{
    if (!cleanNumberText(text))
        return 0;
    const double value = leadingNumber(text);
    // A value that a float cannot hold gives 0 rather than an infinity.
    if (std::abs(value) > double(std::numeric_limits<float>::max()))
        return 0;
    return float(value);
}

QString AsciiCodesToText(const QString &codeList, int separatorCode, bool rangeCheck, QString &status)
{
    status.clear();
    QStringList codes = codeList.split(QChar(separatorCode));
    // "72 105 " loses its trailing empty piece, but "72  105" keeps an empty piece in the middle,
    // which fails toInt and empties the result. An empty list gives an empty text with status
    // "ok".
    if (!codes.isEmpty() && codes.last().isEmpty())
        codes.removeLast(); // the stretch after the last separator counts only when not empty
    QString result;
    for (const QString &code : codes) {
        bool ok = false;
        const int value = code.toInt(&ok);
        // Out of range ends the conversion with the range check and without it alike.
        if (!ok || value < 0 || value > 255)
            return QString();
        result += ByteTextChar(value);
    }
    status = u"ok"_qs;
    return result;
}

QString RandomString(int length, bool withUpperCase)
{
    QRandomGenerator &gen = runGenerator();
    const int wanted = qMax(1, length);
    QString result;
    // Draws are from '0' through 'z' (48 to 122); the punctuation between the digit and letter
    // ranges, and capitals unless asked for, are drawn and thrown away. The loop stops after 300
    // draws, and any characters still missing are added as lower-case letters.
    for (int draw = 0; draw < 300 && result.size() < wanted; ++draw) {
        const char16_t c = char16_t(gen.bounded(48, 123));
        const bool accepted
            = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (withUpperCase && c >= u'A' && c <= u'Z');
        if (accepted)
            result += QChar(c);
    }
    while (result.size() < wanted)
        result += QChar(u'a' + gen.bounded(26));
    return result;
}

QString RandomDigitString(int length)
{
    QRandomGenerator &gen = runGenerator();
    const int wanted = qMax(1, length);
    QString result;
    QChar last;
    // The default QChar is not a digit, so the first digit drawn always passes the check against
    // `last`.
    for (int draw = 0; draw < 600 && result.size() < wanted; ++draw) {
        const QChar c(char16_t(gen.bounded(48, 123)));
        if (c.isDigit() && c != last) {
            result += c;
            last = c;
        }
    }
    while (result.size() < wanted)
        result += QChar(u'a' + gen.bounded(26));
    return result;
}

QString NewGuidString()
{
    const QUuid uuid = QUuid::createUuid();
    // A null UUID means none could be made, and the result is then empty.
    if (uuid.isNull())
        return QString();
    // data1, data2 and data3 give 8, 4 and 4 hexadecimal digits; the eight data4 bytes add 16
    // more, 32 in all.
    QString hex = QStringLiteral("%1%2%3")
                      .arg(uuid.data1, 8, 16, QLatin1Char('0'))
                      .arg(uuid.data2, 4, 16, QLatin1Char('0'))
                      .arg(uuid.data3, 4, 16, QLatin1Char('0'));
    for (unsigned char byte : uuid.data4)
        hex += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    hex = hex.toUpper();
    QString result;
    qsizetype pos = 0;
    // The groups add up to 32 digits, and with six dashes the result has 38 characters. This
    // grouping is not the usual 8-4-4-4-12.
    for (int group : {6, 4, 4, 4, 4, 4, 6}) {
        if (pos > 0)
            result += u'-';
        result += hex.mid(pos, group);
        pos += group;
    }
    return result;
}

void RemoveTableTags(QString &text, bool matchCase)
{
    // Each tag first leaves a mark, so that the words of two cells, or of a
    // cell and the text beside the table, stay apart once the tags are gone.
    const QChar mark(0xFDD0); // a noncharacter: no text holds it
    // A tag name must be followed by whitespace or ">", so "<tr>" and "<td class=x>" match but
    // "<track>" does not.
    text = RegExpReplace(text,
                         QStringLiteral("</?(?:table|tbody|thead|tfoot|tr|td|th|caption|colgroup|col)(?:\\s[^>]*)?>"),
                         QString(mark), matchCase);
    qsizetype i = text.indexOf(mark);
    if (i < 0)
        return;
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    // A run of adjacent marks, as from "</td><td>", becomes at most one blank.
    // WhiteSpacePartsWords decides from the run's bounds and InlineTags whether a blank goes in.
    for (; i >= 0; i = text.indexOf(mark, i)) {
        out += QStringView(text).mid(copied, i - copied);
        const qsizetype start = i;
        while (i < text.size() && text[i] == mark)
            ++i;
        if (WhiteSpacePartsWords(text, start, i, InlineTags))
            out += u' ';
        copied = i;
    }
    out += QStringView(text).mid(copied);
    text = out;
}

qint16 CountCapitalizedWords(const QString &text)
{
    QString copy = text;
    // The marks are removed before splitting at blanks, so a word such as "(Paris" is judged by
    // its "P".
    for (char16_t c : {u'"', u'.', u'*', u'-', u'(', u')'})
        copy.remove(QChar(c));
    if (copy.isEmpty())
        return 0;
    int count = 0;
    for (const QString &word : copy.split(u' ')) {
        // A word counts when its first character equals its upper-case form, so words starting
        // with a digit count too.
        if (word.isEmpty() || word[0] == word[0].toUpper())
            ++count;
    }
    // The count is capped at the largest qint16 instead of wrapping around.
    return qint16(qMin(count, int(std::numeric_limits<qint16>::max())));
}

void ReadNestedElement_Fb2(QIODevice &file, int startPosition, int &endPosition, QString &element, const QString &text,
                           const QString &startTag, const QString &endTag)
{
    element.clear();
    // Without any end tag after startPosition, nothing is read from the file.
    const qsizetype firstEnd = text.indexOf(endTag, startPosition);
    if (firstEnd < 0) {
        endPosition = -1;
        return;
    }
    const int end = matchingEndTag(text, startPosition, int(firstEnd), startTag, endTag);
    if (end >= 0) {
        endPosition = end;
        // The element is read from the file at byte offsets, and its length runs through the whole
        // end tag.
        element = readBytes(file, startPosition, end + endTag.size() - startPosition);
        return;
    }
    endPosition = int(text.size()) - 1;
    // The rest of the file is stripped of every tag, with case ignored, before it is wrapped in a
    // paragraph.
    const QString rest = RegExpReplace(readToEnd(file, startPosition), u"<[^>]*>"_qs, QString(), false);
    element = QStringLiteral("<p>") + TrimBlanks(rest) + QStringLiteral("</p>");
}

void ReadNestedElement_Word(QIODevice &file, int startPosition, int &endPosition, QString &element, const QString &text,
                            const QString &startTag, const QString &endTag)
{
    element.clear();
    const qsizetype firstEnd = text.indexOf(endTag, startPosition);
    // Unlike the FB2 reader, a text with no end tag at all also takes the rest-of-file path.
    const int end = firstEnd < 0 ? -1 : matchingEndTag(text, startPosition, int(firstEnd), startTag, endTag);
    if (end >= 0) {
        endPosition = end;
        element = readBytes(file, startPosition, end + endTag.size() - startPosition);
        return;
    }
    endPosition = int(text.size()) - 1;
    element = readToEnd(file, startPosition);
    HtmlSnippetToText(element, false, true);
}

void ReadNestedElementContent_Word(QIODevice &file, int startPosition, int &endPosition, QString &content,
                                   const QString &text, const QString &startTag, const QString &endTag)
{
    content.clear();
    // `contentStart` is taken before `endPosition` is overwritten with the matching end tag's
    // position.
    const int contentStart = endPosition + 1; // just behind the start tag's ">"
    const qsizetype firstEnd = text.indexOf(endTag, startPosition);
    const int end = firstEnd < 0 ? -1 : matchingEndTag(text, startPosition, int(firstEnd), startTag, endTag);
    if (end >= 0) {
        endPosition = end;
        // The length stops right before the end tag, so the end tag is left out of the content.
        content = readBytes(file, contentStart, end - contentStart);
        return;
    }
    endPosition = int(text.size()) - 1;
    content = readToEnd(file, contentStart);
    HtmlSnippetToText(content, false, true);
}
