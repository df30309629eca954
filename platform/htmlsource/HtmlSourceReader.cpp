/*
 * Splits an HTML source into pieces without building a tree: text, comments, character data,
 * declarations, start and end tags, bogus markup and raw text. Each piece records offsets into the
 * viewed string. Each next() call resets the piece. It first hands out raw text that openRawText
 * queued after a raw-text start tag; otherwise it finds the next "<" that starts markup, returning
 * any text before it as a piece of its own. Memos cache the searches for "-->", "--!>", ">" and
 * each element's end tag, so repeated calls over a long page do not scan it again. seek() moves
 * the position and drops queued raw text, and setForeignContent() decides whether "<![CDATA[" is
 * recognised.
 */
#include "platform/htmlsource/HtmlSourceReader.h"

#include <array>

namespace HtmlSource {

namespace {

// One entry in the table of elements whose content is read as text up to their end tag, not as
// markup.
struct RawTextElement
{
    QLatin1String name;
    bool escapable; // references decoded
};

// Script first: its content has rules of its own.
constexpr int Script = 0;
// Index 6 is "plaintext" in the table below; its content runs to the end of the page.
constexpr int Plaintext = 6;
// Element indices are positions in this table, so Script, Plaintext and the end tag memos depend
// on its order.
const std::array<RawTextElement, 9> RawTextElements = {{{QLatin1String("script"), false},
                                                        {QLatin1String("style"), false},
                                                        {QLatin1String("xmp"), false},
                                                        {QLatin1String("iframe"), false},
                                                        {QLatin1String("noembed"), false},
                                                        {QLatin1String("noframes"), false},
                                                        {QLatin1String("plaintext"), false},
                                                        {QLatin1String("title"), true},
                                                        {QLatin1String("textarea"), true}}};

// The comparison is exact and case-sensitive, so names must already be lower case, as readTag
// makes them; -1 means the name is not a raw-text element.
int rawTextElement(QStringView name)
{
    for (size_t i = 0; i < RawTextElements.size(); ++i) {
        if (name == RawTextElements[i].name)
            return int(i);
    }
    return -1;
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Only A to Z change, for example 'Q' becomes 'q'; every other character, non-ASCII included, is
// returned as it is.
QChar asciiLower(QChar c)
{
    return c >= u'A' && c <= u'Z' ? QChar(char16_t(c.unicode() + ('a' - 'A'))) : c;
}

// What ends the name of an end tag that closes raw text.
bool endsTagName(QChar c)
{
    return isSpace(c) || c == u'/' || c == u'>';
}

// Lower case as the parser makes names: ASCII letters only, so that names the
// parser keeps apart never pair up.
QString asciiLowerName(QStringView name)
{
    QString lower = name.toString();
    for (QChar &c : lower)
        c = asciiLower(c);
    return lower;
}

// Past this much work over a page, a script ends at its first end tag: a page
// of many scripts that never end would otherwise be read once for each.
qsizetype scriptWorkBudget(qsizetype pageSize)
{
    // A 10,000-character page allows 4 * 10000 + 65536 = 105,536 characters of script scanning.
    return 4 * pageSize + 65536;
}

} // namespace

bool IsRawTextElement(QStringView name)
{
    return rawTextElement(name) >= 0;
}

// The attribute name is lowered before the comparison, so `name` must be lower case. The first
// attribute with the name wins, and an attribute without a value yields an empty string, not
// nullopt.
std::optional<QString> AttributeValue(QStringView html, const Piece &tag, QStringView name)
{
    for (const Piece::Attribute &a : tag.attributes) {
        if (asciiLowerName(html.mid(a.nameStart, a.nameStop - a.nameStart)) == name)
            return html.mid(a.valueStart, a.valueStop - a.valueStart).toString();
    }
    return std::nullopt;
}

// The reader keeps one end tag memo for each row of the raw-text table.
Reader::Reader(QStringView html, RawTextStarts rawTextStarts)
    : html_(html)
    , rawTextStarts_(rawTextStarts)
    , endTags_(RawTextElements.size())
{
}

void Reader::setForeignContent(bool foreign)
{
    foreign_ = foreign;
}

// The method acts only on a raw-text start tag that closed with ">" and is the piece just read
// (its stop is the current position). If no end tag exists, the tag is marked as not ending and
// nothing is queued, so the content is read as ordinary pieces.
void Reader::openRawText(Piece &tag)
{
    const int element = rawTextElement(tag.name);
    if (element < 0 || !tag.ends || tag.stop != at_)
        return;
    const qsizetype end = rawTextEnd(element, tag.stop);
    tag.ends = end >= 0;
    if (tag.ends) {
        pendingElement_ = element;
        pendingEnd_ = end;
    }
}

// Queued raw text belongs to the old position, so it is dropped. The memos are kept, because
// nextOf and appropriateEndTag check them against each new start.
void Reader::seek(qsizetype at)
{
    at_ = at;
    pendingElement_ = -1;
}

// A memo is reused when its search began at or before `from` and either it found nothing or its
// hit is at or after `from`. For example, with memo {10, 50}, from = 30 reuses 50, while from = 60
// searches again.
qsizetype Reader::nextOf(Memo &memo, QStringView mark, qsizetype from)
{
    if (memo.from < 0 || memo.from > from || (memo.at >= 0 && memo.at < from))
        memo = {from, html_.indexOf(mark, from)};
    return memo.at;
}

qsizetype Reader::nextTagClose(qsizetype from)
{
    return nextOf(tagClose_, u">", from);
}

// A comment ends at "-->" or "--!>"; the dashes of its opener count, so
// "<!-->" and "<!--->" end where they begin.
qsizetype Reader::commentEnd(qsizetype lt)
{
    const qsizetype dashes = nextOf(commentClose_, u"-->", lt + 2);
    // "--!>" is searched only after the four characters of "<!--", so its dashes cannot close
    // "<!--!>".
    const qsizetype bang = nextOf(bangCommentClose_, u"--!>", lt + 4);
    if (bang >= 0 && (dashes < 0 || bang < dashes))
        return bang + 4;
    return dashes < 0 ? -1 : dashes + 3;
}

// A tag's name runs to a blank, "/" or ">"; attribute values may hold ">" in quotes.
void Reader::readTag(Piece &piece, qsizetype nameStart)
{
    const qsizetype n = html_.size();
    qsizetype j = nameStart;
    while (j < n && !isSpace(html_[j]) && html_[j] != u'/' && html_[j] != u'>')
        ++j;
    // Only ASCII letters are lowered, so other characters in the name stay as written.
    piece.name = asciiLowerName(html_.mid(nameStart, j - nameStart));
    for (;;) {
        // A "/" between attributes is skipped; only a "/" right before ">" marks the tag as
        // self-closing.
        while (j < n && (isSpace(html_[j]) || html_[j] == u'/')) {
            if (html_[j] == u'/' && j + 1 < n && html_[j + 1] == u'>')
                piece.selfClosing = true;
            ++j;
        }
        // A tag cut off by the end of the page stops there and is marked as not ending.
        if (j >= n) {
            piece.stop = n;
            piece.ends = false;
            return;
        }
        if (html_[j] == u'>') {
            piece.stop = j + 1;
            return;
        }
        Piece::Attribute attribute;
        attribute.nameStart = j;
        ++j; // the first character of a name may be anything, '=' included
        while (j < n && !isSpace(html_[j]) && html_[j] != u'/' && html_[j] != u'>' && html_[j] != u'=')
            ++j;
        // Without "=", the attribute's value is empty and sits at the end of its name.
        attribute.nameStop = attribute.valueStart = attribute.valueStop = j;
        // Spaces before "=" are read ahead on k, so that if no "=" follows, j stays at the name's
        // end and the next attribute starts there.
        qsizetype k = j;
        while (k < n && isSpace(html_[k]))
            ++k;
        if (k < n && html_[k] == u'=') {
            ++k;
            while (k < n && isSpace(html_[k]))
                ++k;
            if (k < n && (html_[k] == u'"' || html_[k] == u'\'')) {
                // A quoted value runs to the next identical quote, ">" included; an unclosed quote
                // takes the rest of the page.
                const qsizetype close = html_.indexOf(html_[k], k + 1);
                j = close < 0 ? n : close + 1;
                attribute.valueStart = k + 1;
                attribute.valueStop = close < 0 ? n : close;
            } else {
                attribute.valueStart = k;
                // An unquoted value runs to a blank or ">", so a "/" stays in it, as in href=a/b.
                while (k < n && !isSpace(html_[k]) && html_[k] != u'>')
                    ++k;
                j = attribute.valueStop = k;
            }
        }
        attribute.stop = j;
        piece.attributes.push_back(attribute);
    }
}

// The first end tag at or after `from` that ends the element's raw text: its
// name in any case of ASCII letters, then a blank, "/" or ">".
qsizetype Reader::appropriateEndTag(int element, qsizetype from)
{
    Memo &memo = endTags_[size_t(element)];
    // The memo is reused under the same rule as in nextOf.
    if (memo.from >= 0 && memo.from <= from && (memo.at < 0 || memo.at >= from))
        return memo.at;
    const QLatin1String name = RawTextElements[size_t(element)].name;
    const qsizetype n = html_.size();
    qsizetype at = from;
    for (; (at = html_.indexOf(u"</", at)) >= 0; at += 2) {
        // The character after the name must exist and end the name: "</style>" matches, but
        // "</styles>" does not.
        const qsizetype after = at + 2 + name.size();
        if (after >= n || !endsTagName(html_[after]))
            continue;
        qsizetype i = 0;
        while (i < name.size() && asciiLower(html_[at + 2 + i]) == QChar(name[i]))
            ++i;
        if (i == name.size())
            break;
    }
    // When the loop finds nothing, `at` is -1, so the memo also records that no end tag follows.
    memo = {from, at};
    return at;
}

// The script's content read as the tokenizer reads it: "<!--" escapes it, and
// inside the escape a "<script" hides the end tags up to its own "</script"
// (a script writing a script); "-->" ends both.
qsizetype Reader::scriptEnd(qsizetype from)
{
    // Any end that the states below can find is one of these plain end tags, so when none exists
    // the answer is -1 at once; past the work budget, the first one is taken.
    const qsizetype first = appropriateEndTag(Script, from);
    if (first < 0 || scriptWork_ > scriptWorkBudget(html_.size()))
        return first;
    enum State {
        Data,
        DataLt,
        DataEndOpen,
        DataEndName,
        EscapeStart,
        EscapeStartDash,
        Escaped,
        EscapedLt,
        EscapedEndOpen,
        EscapedEndName,
        DoubleStart,
        Double,
        DoubleLt,
        DoubleEnd,
    };
    static const QLatin1String script("script");
    const qsizetype n = html_.size();
    State state = Data;
    qsizetype tagLt = -1; // the "<" of the end tag being read
    int dashes = 0; // in a row just before, in the escaped states: "-->" ends the escape
    qsizetype letters = 0; // of the name being read
    bool isScript = true; // the name read so far begins "script"
    const auto startName = [&] {
        letters = 0;
        isScript = true;
    };
    // isScript stays true only while each letter matches "script" at the same place; letters keeps
    // counting past six, so "scripts" fails.
    const auto addLetter = [&](QChar c) {
        isScript = isScript && letters < script.size() && asciiLower(c) == QChar(script[letters]);
        ++letters;
    };
    const auto nameIsScript = [&] { return isScript && letters == script.size(); };
    qsizetype i = from;
    for (; i < n;) {
        const QChar c = html_[i];
        switch (state) {
        // Text is skipped up to the next "<"; if there is none, i becomes n and the loop ends with
        // no end found.
        case Data: {
            const qsizetype lt = html_.indexOf(u'<', i);
            i = lt < 0 ? n : lt + 1;
            tagLt = lt;
            state = DataLt;
            break;
        }
        // If neither "/" nor "!" follows, the character is read again in Data, without advancing.
        case DataLt:
            state = c == u'/' ? DataEndOpen : c == u'!' ? EscapeStart : Data;
            i += state == Data ? 0 : 1;
            break;
        case DataEndOpen:
        case EscapedEndOpen:
            if (isAsciiLetter(c)) {
                startName();
                state = state == DataEndOpen ? DataEndName : EscapedEndName;
            } else {
                state = state == DataEndOpen ? Data : Escaped;
            }
            break;
        case DataEndName:
        case EscapedEndName:
            if (isAsciiLetter(c)) {
                addLetter(c);
                ++i;
            } else if (endsTagName(c) && nameIsScript()) {
                scriptWork_ += i - from;
                return tagLt;
            } else {
                state = state == DataEndName ? Data : Escaped;
            }
            break;
        case EscapeStart:
            state = c == u'-' ? EscapeStartDash : Data;
            i += state == Data ? 0 : 1;
            break;
        case EscapeStartDash: // the dashes of "<!--" count towards its "-->"
            state = c == u'-' ? Escaped : Data;
            // Starting the count at two lets "<!-->" close the escape at its own ">".
            dashes = 2;
            i += state == Data ? 0 : 1;
            break;
        case Escaped:
        case Double:
            if (c == u'<') {
                tagLt = i;
                state = state == Escaped ? EscapedLt : DoubleLt;
            } else if (c == u'>' && dashes >= 2) {
                state = Data;
            }
            dashes = c == u'-' ? dashes + 1 : 0;
            ++i;
            break;
        case EscapedLt:
            if (c == u'/') {
                state = EscapedEndOpen;
                ++i;
            } else if (isAsciiLetter(c)) {
                startName();
                state = DoubleStart;
            } else {
                state = Escaped;
            }
            break;
        case DoubleStart:
        case DoubleEnd:
            if (isAsciiLetter(c)) {
                addLetter(c);
            } else if (endsTagName(c)) {
                const bool opening = state == DoubleStart;
                state = nameIsScript() == opening ? Double : Escaped;
            } else {
                state = state == DoubleStart ? Escaped : Double;
                break;
            }
            ++i;
            break;
        case DoubleLt:
            if (c == u'/') {
                startName();
                state = DoubleEnd;
                ++i;
            } else {
                state = Double;
            }
            break;
        }
    }
    // No end was reached, so the whole rest of the page counts towards the budget.
    scriptWork_ += n - from;
    return -1;
}

qsizetype Reader::rawTextEnd(int element, qsizetype from)
{
    // Plaintext has no end tag, so its raw text runs to the end of the page; script uses the
    // tokenizer states, and the others use their first matching end tag.
    if (element == Plaintext)
        return html_.size();
    return element == Script ? scriptEnd(from) : appropriateEndTag(element, from);
}

bool Reader::next(Piece &piece)
{
    const qsizetype n = html_.size();
    piece.kind = PieceKind::Text;
    piece.name.clear();
    piece.selfClosing = false;
    piece.attributes.clear();
    piece.ends = true;
    piece.start = at_;
    if (pendingElement_ >= 0) {
        const RawTextElement &element = RawTextElements[size_t(pendingElement_)];
        pendingElement_ = -1;
        // Empty raw text gives no piece, and reading goes on to the end tag.
        if (pendingEnd_ > at_) {
            piece.kind = element.escapable ? PieceKind::EscapableRawText : PieceKind::RawText;
            piece.name = element.name;
            piece.stop = at_ = pendingEnd_;
            return true;
        }
    }
    if (at_ >= n)
        return false;
    // A "<" starts markup only before "!", "?", a letter, or a "/" with a character after it; in
    // "a < b" it stays text.
    const auto markupAt = [&](qsizetype lt) {
        if (lt + 1 >= n)
            return false;
        const QChar c = html_[lt + 1];
        return c == u'!' || c == u'?' || (c == u'/' && lt + 2 < n) || isAsciiLetter(c);
    };
    qsizetype lt = at_;
    while ((lt = html_.indexOf(u'<', lt)) >= 0 && !markupAt(lt))
        ++lt;
    // Text before the markup is returned first; if no markup follows, the rest of the page is
    // text.
    if (lt != at_) {
        piece.stop = at_ = lt < 0 ? n : lt;
        return true;
    }
    // Here lt equals the current position and markupAt held, so lt + 1 is inside the page.
    const QChar c = html_[lt + 1];
    const auto closedAt = [&](qsizetype close) {
        piece.ends = close >= 0;
        return close < 0 ? n : close + 1;
    };
    // Comments are checked before other "<!" forms so that "<!--" is never read as a declaration.
    if (html_.mid(lt).startsWith(u"<!--")) {
        piece.kind = PieceKind::Comment;
        const qsizetype end = commentEnd(lt);
        piece.ends = end >= 0;
        piece.stop = end < 0 ? n : end;
    } else if (foreign_ && html_.mid(lt).startsWith(u"<![CDATA[")) {
        piece.kind = PieceKind::CharacterData;
        const qsizetype close = html_.indexOf(u"]]>", lt + 9);
        piece.ends = close >= 0;
        piece.stop = close < 0 ? n : close + 3;
    } else if (c == u'!') {
        piece.kind = PieceKind::Declaration;
        piece.stop = closedAt(nextTagClose(lt + 2));
    } else if (c == u'/' && html_[lt + 2] == u'>') {
        piece.kind = PieceKind::Bogus; // "</>" is nothing
        piece.stop = lt + 3;
    } else if (c == u'/' && isAsciiLetter(html_[lt + 2])) {
        piece.kind = PieceKind::EndTag;
        readTag(piece, lt + 2);
    } else if (c == u'/' || c == u'?') {
        piece.kind = PieceKind::Bogus;
        piece.stop = closedAt(nextTagClose(lt + 2));
    } else {
        piece.kind = PieceKind::StartTag;
        readTag(piece, lt + 1);
    }
    at_ = piece.stop;
    // Only under RawTextStarts::ByName does next open raw text after a start tag by itself.
    if (piece.kind == PieceKind::StartTag && rawTextStarts_ == RawTextStarts::ByName)
        openRawText(piece);
    return true;
}

} // namespace HtmlSource
