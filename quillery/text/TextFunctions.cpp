/*
 * Shared string routines for imported book text: trimming, exact search, collapsing repeats,
 * shortening, symbol and spacing clean-up, line-break normalising and byte-code classes. FindExact
 * ranks the needle's characters with rarity and lets indexOf jump between hits of the rarest one;
 * collapseRuns builds a one-scan, in-place collapse on it, which CollapseRepeated uses when the
 * unit cannot overlap itself and otherwise replaces until nothing changes. FixPunctuationSpacing
 * gathers a MarksPresent record once and skips each rule whose pattern needs a mark the text
 * lacks. Several routines read settings globals such as SymbolReplaceMode and CleanBookGarbageIn.
 */
#include "quillery/text/TextFunctions.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/StringOperations.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

constexpr char16_t EnDash = u'\u2013'; // code 150
constexpr char16_t EmDash = u'\u2014'; // code 151
constexpr char16_t Ellipsis = u'\u2026'; // code 133
constexpr char16_t NoBreakSpace = u'\u00A0'; // code 160
constexpr char16_t SoftHyphen = u'\u00AD'; // code 173
constexpr char16_t LeftGuillemet = u'\u00AB'; // code 171
constexpr char16_t RightGuillemet = u'\u00BB'; // code 187
constexpr char16_t LeftAngleQuote = u'\u2039'; // code 139
constexpr char16_t RightAngleQuote = u'\u203A'; // code 155

// Changes the caller's text; the shortening routines use only that side effect.
QString withoutLineBreaks(QString &text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

// The common tail of the shortening family.
QString finishShortened(QString kept, bool trim, bool dots)
{
    // Trimming comes before the dots, so a blank left at the cut goes only with trim: "one two "
    // gives "one two ..." or, trimmed, "one two...".
    if (trim)
        kept = TrimBlanks(kept);
    if (dots)
        kept += u"...";
    return kept;
}

} // namespace

QStringView TrimBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start);
}

QString TrimBlanks(const QString &text)
{
    const QStringView kept = TrimBlanks(QStringView(text));
    // When nothing was trimmed the original string is returned as a shared copy, not a new one.
    return kept.size() == text.size() ? text : kept.toString();
}

QStringView TrimAsciiBlanks(QStringView text)
{
    const auto isAsciiBlank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isAsciiBlank(text[start]))
        ++start;
    while (end > start && isAsciiBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString TrimAsciiBlanks(const QString &text)
{
    const QStringView kept = TrimAsciiBlanks(QStringView(text));
    return kept.size() == text.size() ? text : kept.toString();
}

namespace {

// How rarely a character stands in a book's byte text: blanks, the letters of
// its words, their UTF-8 bytes and the brackets of tags are everywhere.
int rarity(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u' ' || u >= 0x80 || u == u'<' || u == u'>' || u == u'/')
        return 0;
    if (u >= u'a' && u <= u'z')
        return 1;
    return 2;
}

// Whether a proper start of `unit` is also its end ("<BR><BR>" has "<BR>"),
// so that two of its occurrences can overlap.
bool hasBorder(QStringView unit)
{
    // Example: "abab" has the border "ab"; "<BR>" has none, as its first and last characters
    // differ.
    for (qsizetype k = 1; k < unit.size(); ++k) {
        if (unit.first(k) == unit.last(k))
            return true;
    }
    return false;
}

} // namespace

qsizetype FindExact(QStringView text, QStringView needle, qsizetype from)
{
    // A one-character needle gains nothing from a key character, so it and a negative start go
    // straight to indexOf.
    if (needle.size() < 2 || from < 0)
        return text.indexOf(needle, from);
    qsizetype key = 0;
    // Picks the first character of the highest rank; "<BR>" ranks 0, 2, 2, 0, so 'B' at offset 1
    // is the key.
    for (qsizetype k = 1; k < needle.size(); ++k) {
        if (rarity(needle[k]) > rarity(needle[key]))
            key = k;
    }
    const QChar keyChar = needle[key];
    const qsizetype last = text.size() - needle.size();
    // Searching for the key from from + key keeps every candidate start at or after from; each hit
    // is then checked against the whole needle.
    for (qsizetype at = from + key; (at = text.indexOf(keyChar, at)) >= 0; ++at) {
        const qsizetype start = at - key;
        // Hits come in rising order, so once a start leaves no room for the needle none later can.
        // E.g. text "a<BR>", needle "<BR>": 'B' is found at 2, start 1 equals last (5 - 4) and the
        // match returns 1.
        if (start > last)
            return -1;
        if (text.mid(start, needle.size()) == needle)
            return start;
    }
    return -1;
}

namespace {

// Each run of back-to-back occurrences of `unit` becomes one, in one scan
// within the text's buffer. For a unit whose occurrences cannot overlap this
// is where replacing two by one until nothing changes ends.
void collapseRuns(QString &text, QStringView unit)
{
    // Returning here leaves a text without the unit untouched; data() below may detach a shared
    // buffer.
    qsizetype at = FindExact(text, unit);
    if (at < 0)
        return;
    const qsizetype size = text.size();
    QChar *data = text.data();
    // The view spans the original length: writing never overtakes reading, so the unread part the
    // search sees is still intact.
    const QStringView whole(data, size);
    qsizetype read = 0;
    qsizetype written = 0;
    for (; at >= 0; at = FindExact(whole, unit, read)) {
        // Keeps everything from the read position through the run's first occurrence.
        const qsizetype kept = at + unit.size() - read;
        std::memmove(data + written, data + read, kept * sizeof(QChar));
        written += kept;
        read = at + unit.size();
        while (whole.mid(read).startsWith(unit))
            read += unit.size();
    }
    std::memmove(data + written, data + read, (size - read) * sizeof(QChar));
    // Example: "a  b" with unit " ": "a " is kept, the second blank skipped, "b" moved, giving "a
    // b" of length 2 + 4 - 3.
    text.truncate(written + size - read);
}

} // namespace

QString CollapseRepeated(QString &text, const QString &unit, const QString &separator, bool matchCase)
{
    if (unit.isEmpty())
        return text;
    // The one-scan path needs exact case, no separator and a unit without a border; every other
    // case replaces until the length stops changing, e.g. unit "a" with separator ",": "a,a,a"
    // becomes "a,a", then "a".
    if (separator.isEmpty() && matchCase && !hasBorder(unit)) {
        collapseRuns(text, unit);
        return text;
    }
    const QString repeated = separator.isEmpty() ? unit + unit : unit + separator + unit;
    for (;;) {
        const qsizetype before = text.size();
        text.replace(repeated, unit, CaseSensitivityOf(matchCase));
        if (text.size() == before)
            return text;
    }
}

QString CollapseRepeated(const QString &text, const QString &unit, const QString &separator, bool matchCase)
{
    QString copy = text;
    return CollapseRepeated(copy, unit, separator, matchCase);
}

QString GetCharClass(const QString &character)
{
    if (character.isEmpty())
        return QString();
    const char16_t c = character[0].unicode();
    if (c == u'.')
        return u"point"_qs;
    if (c >= u'0' && c <= u'9')
        return u"digit"_qs;
    if (c == u' ')
        return u"space"_qs;
    return QString();
}

QString ShortenAtWord(QString &text, int maxLength, bool trim, bool dots)
{
    withoutLineBreaks(text);
    if (text.size() <= maxLength)
        return trim ? TrimBlanks(text) : text;
    QString kept = text.left(qMax(0, maxLength));
    // The search starts at the second-last kept character, so a blank in last place is passed
    // over: "one two three" at 9 keeps "one two t" and cuts to "one two ". Without a blank the cut
    // stays at maxLength.
    const qsizetype blank = kept.size() > 1 ? kept.lastIndexOf(u' ', kept.size() - 2) : -1;
    if (blank >= 0)
        kept.truncate(blank + 1);
    return finishShortened(kept, trim, dots);
}

QString ShortenAtWord(const QString &text, int maxLength, bool trim, bool dots)
{
    QString copy = text;
    return ShortenAtWord(copy, maxLength, trim, dots);
}

QString ShortenTextFromEnd(QString &text, int maxLength, bool trim, bool dots)
{
    withoutLineBreaks(text);
    if (text.size() <= maxLength)
        return trim ? TrimBlanks(text) : text;
    QString kept = text.right(qMax(0, maxLength));
    // The start up to its first blank is dropped unless that blank ends the kept text: "one two
    // three" at 9 keeps "two three" and then "three".
    const qsizetype blank = kept.indexOf(u' ');
    if (blank >= 0 && blank < kept.size() - 1)
        kept.remove(0, blank + 1);
    return finishShortened(kept, trim, dots);
}

QString ShortenTextFromEnd(const QString &text, int maxLength, bool trim, bool dots)
{
    QString copy = text;
    return ShortenTextFromEnd(copy, maxLength, trim, dots);
}

QString ShortenText(QString &text, int maxLength, bool trim, bool dots)
{
    withoutLineBreaks(text);
    if (text.size() <= maxLength)
        return trim ? TrimBlanks(text) : text;
    return finishShortened(text.left(qMax(0, maxLength)), trim, dots);
}

QString ShortenText(const QString &text, int maxLength, bool trim, bool dots)
{
    QString copy = text;
    return ShortenText(copy, maxLength, trim, dots);
}

QString ReplaceNonStandardSymbols(QString &text, bool nbspAsEntity, bool force)
{
    if (!force && SymbolReplaceMode == 1)
        return text;
    ShowStatusMessage(u"...replacing non-standard symbols..."_qs, false, false);
    // The escaped angle brackets become the single angle quotes, so no "&lt;" or "&gt;" entity is
    // left.
    text.replace(u"&lt;"_qs, QString(QChar(LeftAngleQuote)));
    text.replace(u"&gt;"_qs, QString(QChar(RightAngleQuote)));
    if (nbspAsEntity)
        text.replace(QChar(NoBreakSpace), u"&nbsp;"_qs);
    else
        text.replace(QChar(NoBreakSpace), u' ');
    text.replace(QChar(EnDash), u'-');
    text.replace(QChar(EmDash), u'-');
    text.remove(QChar(SoftHyphen));
    text.replace(u"&#8212;"_qs, u"-"_qs);
    // Runs after the dashes became hyphens: an em dash pair gives "--" and then "-". Each replace
    // is one pass, so "----" becomes "--".
    text.replace(u"--"_qs, u"-"_qs);
    text.replace(u"=="_qs, u"-"_qs);
    text.replace(u'\t', u' ');
    return text;
}

bool IsEmptyText(const QString &text, bool nbspCountsAsBlank, bool)
{
    if (text.isEmpty())
        return true;
    QString t = text;
    for (char16_t c : {u'\t', u' ', u'\r', u'\n', NoBreakSpace})
        t.remove(QChar(c));
    if (nbspCountsAsBlank)
        t.remove(u"&nbsp;"_qs);
    return t.isEmpty();
}

bool IsOnlySpaces(const QString &text)
{
    for (QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

bool IsBlankOrControlText(const QString &text)
{
    QString t = text;
    t.remove(u'\t').remove(u' ').remove(u"\r\n"_qs).remove(QChar(NoBreakSpace));
    for (char16_t c = 1; c <= 4; ++c)
        t.remove(QChar(c));
    for (char16_t c = 20; c <= 25; ++c)
        t.remove(QChar(c));
    return t.isEmpty();
}

void ConvertUnderscoreEmphasis(QString &text, bool underscoresOnly)
{
    qsizetype from = 0;
    // At most 100 words are converted; the loop also returns at the first word that does not
    // qualify, leaving every later underscore.
    for (int pass = 0; pass < 100; ++pass) {
        const qsizetype underscore = text.indexOf(u'_', from);
        if (underscore < 0)
            return;
        // One character (an opening quote, say) may stand before the underscore in its word.
        const qsizetype wordStart = text.lastIndexOf(u' ', underscore) + 1;
        // E.g. "snake_case _bold_": the underscore at 5 lies more than one character into its
        // word, so "_bold_" stays too.
        if (underscore - wordStart > 1)
            return;
        qsizetype wordEnd = text.indexOf(u' ', underscore);
        if (wordEnd < 0)
            wordEnd = text.size();
        const QString word = text.mid(wordStart, wordEnd - wordStart);
        const qsizetype opening = underscore - wordStart;
        const qsizetype closing = word.lastIndexOf(u'_');
        // A lone underscore in the word has closing equal to opening.
        if (closing <= opening)
            return;
        // Only a word's two underscores around something mark italics: more of
        // them belong to a name from program text (__init__, __STDC_32_MODE__)
        // or make a rule (__________), which keeps every character.
        if (word.count(u'_') != 2 || closing == opening + 1)
            return;
        QString replacement = word;
        replacement.remove(u'_');
        if (!underscoresOnly)
            replacement = QStringLiteral("<I>") + replacement + QStringLiteral("</I>");
        // Example: "say _hi_ now" becomes "say <I>hi</I> now"; the next search starts after the
        // inserted text.
        const qsizetype at = text.indexOf(word);
        text.replace(at, word.size(), replacement);
        from = at + replacement.size();
    }
}

void NormalizeLineBreaks(QString &text, bool toBlanks)
{
    const QString mark {QChar(1)};
    const QString crlf = u"\r\n"_qs;
    // Character 1 serves as a mark below, so any already in the text is removed even without
    // toBlanks.
    text.remove(QChar(1));
    // Every CR LF, lone CR and lone LF becomes CR LF: counted first, then
    // written backwards within the text's own buffer, grown once.
    const qsizetype size = text.size();
    qsizetype lone = 0;
    // A CR LF pair is skipped as one; each lone CR or LF needs one extra character.
    for (qsizetype at = 0; at < size; ++at) {
        const QChar c = text[at];
        if (c == u'\r' && at + 1 < size && text[at + 1] == u'\n')
            ++at;
        else if (c == u'\r' || c == u'\n')
            ++lone;
    }
    if (lone > 0) {
        if (text.capacity() < size + lone)
            text.reserve(size + lone + size / 8);
        text.resize(size + lone);
        QChar *data = text.data();
        qsizetype written = size + lone;
        QChar next; // the character read before, which lies after
        // Written backwards, the write index stays at least one past the read index, so no unread
        // character is overwritten. E.g. a, CR, b, LF: size 4, two lone breaks, and the result a,
        // CR, LF, b, CR, LF has length 6.
        for (qsizetype at = size; at-- > 0;) {
            const QChar c = data[at];
            // A LF is lone unless a CR stands before it; a CR is lone unless the original
            // character after it, kept in next, is LF.
            const bool loneBreak = (c == u'\n' && (at == 0 || data[at - 1] != u'\r')) || (c == u'\r' && next != u'\n');
            if (loneBreak) {
                data[--written] = u'\n';
                data[--written] = u'\r';
            } else {
                data[--written] = c;
            }
            next = c;
        }
    }
    if (!toBlanks)
        return;
    // Breaks after a tag's ">" are hidden behind the mark while the others become blanks, then
    // restored.
    text.replace(u">\r\n"_qs, mark);
    text.replace(crlf, u" "_qs);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    text.replace(mark, u">\r\n"_qs);
}

bool IsUpperLetterCode(int code)
{
    return (code >= 192 && code <= 223) || (code >= 65 && code <= 90);
}

bool IsLowerLetterCode(int code)
{
    return (code >= 224 && code <= 255) || (code >= 97 && code <= 122);
}

bool IsDigitCode(int code)
{
    return code >= 48 && code <= 57;
}

bool IsNumberingCharCode(int code)
{
    return IsDigitCode(code) || code == 73 || code == 86 || code == 88;
}

bool IsNumberingChar(const QString &character)
{
    return ChapterNumberChars.contains(character);
}

qint16 CountUpperLetters(const QString &text, qint16 limit)
{
    qint16 count = 0;
    for (QChar c : text) {
        // The count stops at limit + 1, so four capitals with limit 2 give 3.
        if (IsUpperLetterCode(ByteTextCode(c)) && ++count > limit)
            break;
    }
    return count;
}

namespace {

// The marks the spacing rules look for that a text holds, found in one pass.
// Each rule is a pass over the whole text; a rule whose pattern needs a mark
// the text lacks cannot match and is not run, so a long text without
// punctuation costs one pass instead of thirty.
class MarksPresent
{
public:
    explicit MarksPresent(QStringView text)
    {
        for (QChar c : text)
            add(c.unicode());
    }
    void add(char16_t c)
    {
        if (const int slot = slotOf(c); slot >= 0)
            present_[size_t(slot)] = true;
    }
    // False when `pattern` needs a mark the text lacks.
    bool mayMatch(QStringView pattern) const
    {
        // Characters of the pattern that are no marks, such as blanks, set no condition, so an
        // empty pattern may match.
        return std::all_of(pattern.begin(), pattern.end(), [this](QChar c) {
            const int slot = slotOf(c.unicode());
            return slot < 0 || present_[size_t(slot)];
        });
    }

private:
    static constexpr std::u16string_view Marks = u".,:;!?()[]{}\"_-&\u2026\u00AB\u00BB";
    // Built at compile time: each ASCII code maps to its index in Marks, or -1.
    static constexpr std::array<qint8, 0x80> AsciiSlots = [] {
        std::array<qint8, 0x80> table {};
        for (char16_t c = 0; c < 0x80; ++c) {
            const size_t at = Marks.find(c);
            table[c] = at == std::u16string_view::npos ? -1 : qint8(at);
        }
        return table;
    }();
    static int slotOf(char16_t c)
    {
        if (c < 0x80)
            return AsciiSlots[c];
        // Only the ellipsis and the two guillemets are marks above ASCII.
        if (c != Ellipsis && c != LeftGuillemet && c != RightGuillemet)
            return -1;
        return int(Marks.find(c));
    }
    std::array<bool, Marks.size()> present_ {};
};

} // namespace

void FixPunctuationSpacing(QString &text, bool collapseBlanks, bool spacingOnly, bool keepQuoteRuns)
{
    const QString ellipsis {QChar(Ellipsis)};
    if (collapseBlanks)
        CollapseRepeated(text, u" "_qs, QString(), true);
    if (!spacingOnly && !SwitchOn(CleanBookGarbageIn))
        return;
    // Gathered after the collapse; where a rule creates a mark later rules look for, add() records
    // it.
    MarksPresent marks(text);
    const auto replace = [&](const QString &before, const QString &after) {
        if (marks.mayMatch(before))
            text.replace(before, after);
    };
    const auto collapse = [&](const QString &unit) {
        if (marks.mayMatch(unit))
            CollapseRepeated(text, unit, QString(), true);
    };
    static const char16_t *const spacing[][2]
        = {{u" .", u"."}, {u" ,", u","}, {u" :", u":"}, {u" ;", u";"}, {u" !", u"!"}, {u" ?", u"?"},
           {u"( ", u"("}, {u" )", u")"}, {u"[ ", u"["}, {u" ]", u"]"}, {u"{ ", u"{"}, {u" }", u"}"}};
    for (const auto &pair : spacing)
        replace(QString::fromUtf16(pair[0]), QString::fromUtf16(pair[1]));
    if (spacingOnly)
        return;
    // E.g. "...." becomes the ellipsis and a point, which the rule for an ellipsis plus a point
    // removes below.
    if (marks.mayMatch(u"..."_qs)) {
        text.replace(u"..."_qs, ellipsis);
        marks.add(Ellipsis);
    }
    collapse(ellipsis);
    if (!keepQuoteRuns)
        collapse(u"\""_qs);
    replace(QStringLiteral(" ") + ellipsis, ellipsis);
    replace(QString(QChar(LeftGuillemet)) + u' ', QString(QChar(LeftGuillemet)));
    replace(u' ' + QString(QChar(RightGuillemet)), QString(QChar(RightGuillemet)));
    replace(ellipsis + u'.', ellipsis);
    replace(ellipsis + QStringLiteral(".."), ellipsis);
    replace(u'.' + ellipsis, ellipsis);
    replace(QStringLiteral("..") + ellipsis, ellipsis);
    collapse(QString(QChar(LeftGuillemet)));
    collapse(QString(QChar(RightGuillemet)));
    if (marks.mayMatch(u"_"_qs))
        text = RegExpReplace(text, u"__+_"_qs, UnderscoreLine, true);
    if (marks.mayMatch(u"-"_qs)) {
        text = RegExpReplace(text, u"--+-"_qs, UnderscoreLine, true);
        // '_' counts as present after this step, so later patterns needing it are still tried.
        marks.add(u'_');
    }
    replace(QStringLiteral("&nbsp;-&nbsp;") + UnderscoreLine, QStringLiteral("&nbsp;") + UnderscoreLine);
}

bool HasBlockBreakTag(const QString &text)
{
    for (const char16_t *tag :
         {u"</DIV>", u"</P>", u"<dd>", u"</PRE>", u"</H>", u"<dir>", u"</BODY", u"</HTML", u"<BR"}) {
        if (text.contains(QString::fromUtf16(tag), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString GetUrlFragment(const QString &link)
{
    const qsizetype hash = link.lastIndexOf(u'#');
    if (hash < 0)
        return link;
    // Only blanks are trimmed: "page.html# top " gives "top"; a link ending in "#" gives an empty
    // text.
    return TrimBlanks(link.mid(hash + 1));
}

bool IsChapterBookmarkAnchor(const QString &id, const QString &name)
{
    // An empty BookmarkIdPrefix would be a prefix of every id, so it rules the anchor out.
    return !BookmarkIdPrefix.isEmpty() && id.startsWith(BookmarkIdPrefix) && name.startsWith(NoteIdPrefix);
}

QString CollapseBlanks(const QString &text)
{
    return CollapseRepeated(text, QStringLiteral(" "), QString(), true);
}

QString CollapseBlanksAndTrim(const QString &text)
{
    return TrimBlanks(CollapseBlanks(text));
}

Qt::CaseSensitivity CaseSensitivityOf(bool matchCase)
{
    return matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}
