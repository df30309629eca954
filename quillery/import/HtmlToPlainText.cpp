#include "quillery/import/HtmlToPlainText.h"

#include "platform/codepage/CodePage.h"
#include "platform/web/HtmlParser.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/CharsetConverters.h"
#include "quillery/text/CharsetConvertersOld.h"
#include "quillery/text/CharsetDetection.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/EntityReplacement.h"
#include "quillery/text/HtmlPhraseElements.h"
#include "quillery/text/HtmlTitleCharset.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TagNameLookup.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>

namespace {

// Stands for "&amp;" while the other references are replaced, so that what it
// escapes is not read as a reference itself.
const QChar EscapedAmpersand = QChar(15);

// A text is HTML when at least this share of its lines holds a real tag; a
// book that shows a few tags in its text is not.
constexpr double HtmlLineShare = 1.0 / 3.0;

bool IsHtmlElementName(QStringView name)
{
    // With the names of newer elements a plain book hardly writes between angle brackets.
    static constexpr std::u16string_view names[]
        = {u"a",        u"abbr",   u"acronym",  u"address",  u"area",       u"article", u"aside",      u"audio",
           u"b",        u"base",   u"basefont", u"bdi",      u"bdo",        u"big",     u"blockquote", u"body",
           u"br",       u"button", u"canvas",   u"caption",  u"center",     u"cite",    u"code",       u"col",
           u"colgroup", u"dd",     u"del",      u"details",  u"dfn",        u"dir",     u"div",        u"dl",
           u"dt",       u"em",     u"embed",    u"fieldset", u"figcaption", u"figure",  u"font",       u"footer",
           u"form",     u"frame",  u"frameset", u"h1",       u"h2",         u"h3",      u"h4",         u"h5",
           u"h6",       u"head",   u"header",   u"hr",       u"html",       u"i",       u"iframe",     u"img",
           u"input",    u"ins",    u"kbd",      u"label",    u"legend",     u"li",      u"link",       u"main",
           u"map",      u"math",   u"menu",     u"meta",     u"nav",        u"nobr",    u"noframes",   u"noscript",
           u"object",   u"ol",     u"option",   u"p",        u"param",      u"picture", u"pre",        u"q",
           u"rp",       u"rt",     u"ruby",     u"s",        u"samp",       u"script",  u"section",    u"select",
           u"small",    u"span",   u"strike",   u"strong",   u"style",      u"sub",     u"summary",    u"sup",
           u"svg",      u"table",  u"tbody",    u"td",       u"textarea",   u"tfoot",   u"th",         u"thead",
           u"title",    u"tr",     u"tt",       u"u",        u"ul",         u"var",     u"video",      u"wbr"};
    static_assert(IsSortedTagNameList(names));
    return IsTagNameAmong(name, names);
}

// Finds the real tags of one text. A comment, declaration or script that
// never closes would send each later search for its end to the end of the
// text again; the scanner keeps where each closing mark was found last (or
// that none follows), so one pass over a text with many is linear.
class TagScanner
{
public:
    explicit TagScanner(const QString &text)
        : text_(text)
    {
    }

    // The end (one past ">") of the real HTML tag, comment, declaration or
    // processing instruction that begins at `at`, or -1: "<p>", "</div>",
    // "<br/>", "<font color=red>", "<o:p>", "<?xml:namespace ...>" and
    // "<!-- ... -->" are markup; "Vec<T>", "index < 5", "<name of author>" and
    // "<name@example.org>" are text.
    qsizetype RealTagEnd(qsizetype at)
    {
        const QString &text = text_;
        const qsizetype n = text.size();
        if (QStringView(text).mid(at).startsWith(u"<!--")) {
            const qsizetype close = Next(commentClose_, QStringLiteral("-->"), at + 4);
            return close < 0 ? -1 : close + 3;
        }
        const auto isNameChar
            = [&](qsizetype i) { return i < n && text.at(i).unicode() < 0x80 && text.at(i).isLetterOrNumber(); };
        const auto isLetter = [&](qsizetype i) { return isNameChar(i) && text.at(i).isLetter(); };
        if (QStringView(text).mid(at).startsWith(u"<!DOCTYPE", Qt::CaseInsensitive)
            || (QStringView(text).mid(at).startsWith(u"<?") && isLetter(at + 2))) {
            const qsizetype close = Next(tagClose_, QStringLiteral(">"), at);
            return close < 0 ? -1 : close + 1;
        }
        qsizetype i = at + 1;
        if (i < n && text.at(i) == u'/')
            ++i;
        const qsizetype nameStart = i;
        while (isNameChar(i))
            ++i;
        if (i == nameStart)
            return -1;
        const QStringView name = QStringView(text).mid(nameStart, i - nameStart);
        // A prefixed name ("o:p", "v:shape") is the markup of an office program's page.
        const bool prefixed = i < n && text.at(i) == u':' && isLetter(i + 1);
        if (prefixed) {
            for (++i; isNameChar(i);)
                ++i;
        }
        if (i >= n || !(prefixed || IsHtmlElementName(name)))
            return -1;
        const QChar after = text.at(i);
        if (after == u'>')
            return i + 1;
        if (after != u'/' && after != u' ' && after != u'\t' && after != u'\r' && after != u'\n')
            return -1;
        for (; i < n; ++i) {
            if (text.at(i) == u'>')
                return i + 1;
            if (text.at(i) == u'<')
                return -1;
        }
        return -1;
    }

    // Where the content of a script or style element whose start tag ends at
    // `from` ends: at its end tag, or -1 when none follows.
    qsizetype RawTextEnd(bool script, qsizetype from)
    {
        return script ? Next(scriptClose_, QStringLiteral("</script"), from)
                      : Next(styleClose_, QStringLiteral("</style"), from);
    }

private:
    struct Found
    {
        qsizetype from = -1; // a search from here
        qsizetype at = -1; // found the mark here (-1: nowhere after)
    };

    // The first `mark` at or after `from`, any case.
    qsizetype Next(Found &last, const QString &mark, qsizetype from)
    {
        if (last.from < 0 || last.from > from || (last.at >= 0 && last.at < from))
            last = {from, text_.indexOf(mark, from, Qt::CaseInsensitive)};
        return last.at;
    }

    const QString &text_;
    Found commentClose_;
    Found tagClose_;
    Found scriptClose_;
    Found styleClose_;
};

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r';
}

// "<br>", "<BR/>", "<br clear=all>".
bool IsBreakTag(QStringView tag)
{
    return tag.startsWith(u"<br", Qt::CaseInsensitive) && !tag.at(3).isLetterOrNumber();
}

// Texts joined into one file (Join Books) are parted by "<br><br>" at the end
// of a part's last line or on a line of its own, and an empty line: the line
// end and the empty line part them, the tags are no text of the book.
void RemovePartSeparators(QString &text)
{
    if (!text.contains(QLatin1String("<br"), Qt::CaseInsensitive))
        return;
    TagScanner tags(text);
    QString result;
    qsizetype copied = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        end = end < 0 ? text.size() : end;
        qsizetype edge = end;
        while (edge > start && IsBlank(text.at(edge - 1)))
            --edge;
        qsizetype cut = edge;
        for (qsizetype open; cut > start && text.at(cut - 1) == u'>'
             && (open = QStringView(text).mid(start, cut - start).lastIndexOf(u'<')) >= 0;) {
            open += start;
            if (tags.RealTagEnd(open) != cut || !IsBreakTag(QStringView(text).mid(open, cut - open)))
                break;
            for (cut = open; cut > start && IsBlank(text.at(cut - 1));)
                --cut;
        }
        qsizetype following = next;
        while (following < text.size() && IsBlank(text.at(following)))
            ++following;
        const bool partEnds = following >= text.size() || text.at(following) == u'\n';
        if (cut < edge && partEnds) {
            result += QStringView(text).mid(copied, cut - copied);
            copied = edge;
        }
        start = next;
    }
    if (copied == 0)
        return;
    result += QStringView(text).mid(copied);
    text = result;
}

// A preformatted block's line ends are its text, and the block stands on
// lines of its own: they become line breaks before the line ends of the
// markup turn into blanks. Returns whether the text held such a block.
bool KeepPreformattedLines(QString &text)
{
    TagScanner tags(text);
    const QString lineBreak = QStringLiteral("<BR>");
    QString result;
    qsizetype from = 0;
    for (qsizetype at = 0; (at = text.indexOf(QLatin1String("<pre"), at, Qt::CaseInsensitive)) >= 0;) {
        if (tags.RealTagEnd(at) < 0) {
            at += 4;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1String("</pre>"), at, Qt::CaseInsensitive);
        const qsizetype end = close < 0 ? text.size() : close + 6;
        result += QStringView(text).mid(from, at - from);
        result += lineBreak + text.mid(at, end - at).replace(CrLf, lineBreak) + lineBreak;
        from = at = end;
    }
    if (from == 0)
        return false;
    result += QStringView(text).mid(from);
    text = result;
    return true;
}

// Returns whether every line end now ends a block of the page (a paragraph,
// a heading, a list item, a line break): not so where a preformatted block
// keeps the line ends its writer wrapped its prose at.
bool MakeLineEndsFromMarkup(QString &text)
{
    ShowStatusMessage(QStringLiteral("...extracting text...restoring line ends..."), false, false);
    const bool preformatted = KeepPreformattedLines(text);
    text.replace(CrLf, QStringLiteral(" "));
    text = RegExpReplace(text, QStringLiteral("<HTML[^>]*>"), QString(), false);
    text = RegExpReplace(text, QStringLiteral("</HTML[^>]*>"), QString(), false);
    if (text.contains(QLatin1String("<dd>"), Qt::CaseInsensitive)) {
        if (text.contains(QLatin1String("</dd>"), Qt::CaseInsensitive))
            text.replace(QLatin1String("</dd>"), CrLf, Qt::CaseInsensitive);
        else
            text.replace(QLatin1String("<dd>"), CrLf, Qt::CaseInsensitive);
    }
    text = RegExpReplace(text, QStringLiteral("<H[^>]*>"), CrLf + CrLf, false);
    text = RegExpReplace(text, QStringLiteral("</H[^>]*>"), CrLf + CrLf, false);
    text = RegExpReplace(text, QStringLiteral("<BR([^>]*)>"), CrLf, false);
    for (const char *tag : {"</DIV>", "</P>", "<li>"})
        text.replace(QLatin1String(tag), CrLf, Qt::CaseInsensitive);
    return !preformatted;
}

// A tag written across lines ("</P\r\n>", as some page generators end every
// tag) is one tag as a browser reads it: its line ends become blanks and the
// blanks before its ">" go, so that the steps after it find "</P>" and the
// line ends of the page's text are only its own; the page's title is found too.
void JoinTagsWrittenAcrossLines(QString &text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return;
    TagScanner tags(text);
    QString result;
    qsizetype copied = 0;
    for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', open + 1)) {
        const qsizetype end = tags.RealTagEnd(open);
        if (end < 0)
            continue;
        const QStringView tag = QStringView(text).mid(open, end - open);
        // A comment's lines are its own, and what it holds is no tag.
        if (tag.startsWith(u"<!--") || (!tag.contains(u'\n') && !tag.contains(u'\r'))) {
            open = end - 1;
            continue;
        }
        if (result.isEmpty())
            result.reserve(text.size());
        result += QStringView(text).mid(copied, open - copied);
        QString joined = tag.chopped(1).toString();
        joined.replace(u'\r', u' ').replace(u'\n', u' ');
        while (joined.endsWith(u' ') || joined.endsWith(u'\t'))
            joined.chop(1);
        result += joined + u'>';
        copied = end;
        open = end - 1;
    }
    if (copied == 0)
        return;
    result += QStringView(text).mid(copied);
    text = result;
}

// The text of the page as a browser reads it, in the form the later steps
// read: "&", "<" and ">" as references again, a character the input code page
// lacks as a numeric reference, line ends CR LF. The page is read in Unicode,
// so that a letter its references give and a letter of its bytes come back
// the same in any input code page.
QString TextWithoutMarkup(const QString &html)
{
    const int codePage = GetInputCodePage1();
    const QString content = HtmlParser::textContent(DecodeByteText(html, codePage));
    QString text;
    text.reserve(content.size());
    for (const QChar c : content) {
        if (c == u'&')
            text += QStringLiteral("&amp;");
        else if (c == u'<')
            text += QStringLiteral("&lt;");
        else if (c == u'>')
            text += QStringLiteral("&gt;");
        else
            text += c;
    }
    text = ToCodePageKeepingAll(text, codePage);
    if (NeedsLineBreakNormalizing(text))
        NormalizeLineBreaks(text, false);
    return text;
}

// The markup steps, for text that is HTML or has its tags removed all the
// same: line ends from block elements, the markup removed (as a browser reads
// a page; only the real tags of a text that is no page, so that "<name>" in a
// plain book stays), references replaced. Returns whether each line is one
// block of the page (MakeLineEndsFromMarkup).
bool HtmlMarkupToText(QString &text, bool page)
{
    for (const char *closing : {"/ >", "/>", " />", " >"})
        text.replace(QLatin1String(closing), QStringLiteral(">"));
    text.remove(QStringLiteral("&shy;"));
    text.remove(QStringLiteral("&#173;"));
    for (const char *blank : {"&nbsp;", "&#160;"})
        text.replace(QLatin1String(blank), QStringLiteral(" "));
    StripHeadFormsTables(text, false);
    if (NeedsLineBreakNormalizing(text))
        NormalizeLineBreaks(text, false);
    const bool linesAreParagraphs = (OccursAtLeast(text, QStringLiteral("</DIV>"), 2, 0, 1)
                                     || OccursAtLeast(text, QStringLiteral("</P>"), 2, 0, 1)
                                     || OccursAtLeast(text, QStringLiteral("<dd>"), 2, 0, 1))
        && MakeLineEndsFromMarkup(text);
    if (page)
        text = TextWithoutMarkup(text);
    else
        RemoveHtmlTags(text);

    ShowStatusMessage(QStringLiteral("...extracting text...replacing html symbols..."), false, false);
    if (text.contains(u'&')) {
        text.replace(QStringLiteral("&amp;"), QString(EscapedAmpersand));
        ReplaceEntitiesWithChars(text);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(EscapedAmpersand, u'&');
    }
    return linesAreParagraphs;
}

bool IsNumericReferenceAt(const QString &text, qsizetype at)
{
    qsizetype i = at + 2;
    const qsizetype digits = i;
    while (i < text.size() && i - digits < 8 && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9')
        ++i;
    return i > digits && i < text.size() && text.at(i) == u';';
}

} // namespace

void RemoveHtmlTags(QString &text)
{
    TagScanner tags(text);
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(u'<', from)) >= 0;) {
        qsizetype end = tags.RealTagEnd(at);
        result += QStringView(text).mid(from, (end < 0 ? at + 1 : at) - from);
        from = end < 0 ? at + 1 : end;
        // A script or a style sheet is no text; one that never ends loses only its tag.
        const QStringView tag = QStringView(text).mid(at, std::max<qsizetype>(end - at, 0));
        const bool script = tag.startsWith(u"<script", Qt::CaseInsensitive) && !tag.at(7).isLetterOrNumber();
        const bool style = tag.startsWith(u"<style", Qt::CaseInsensitive) && !tag.at(6).isLetterOrNumber();
        if (!script && !style)
            continue;
        const qsizetype close = tags.RawTextEnd(script, from);
        if (close < 0)
            continue;
        end = tags.RealTagEnd(close);
        from = end < 0 ? close : end;
    }
    result += QStringView(text).mid(from);
    text = result;
}

bool IsHtmlText(const QString &text)
{
    TagScanner tags(text);
    // A page begins with its markup ("<html>", "<!DOCTYPE ...>", the comment
    // a browser writes on a saved page), also when it keeps its book in one
    // <pre>; a book that quotes markup begins with its own words.
    qsizetype first = 0;
    while (first < text.size() && (IsBlank(text.at(first)) || text.at(first) == u'\n'))
        ++first;
    if (first + 1 < text.size() && text.at(first) == u'<' && tags.RealTagEnd(first) >= 0) {
        qsizetype nameEnd = first + 1;
        while (nameEnd < text.size() && text.at(nameEnd).unicode() < 0x80 && text.at(nameEnd).isLetterOrNumber())
            ++nameEnd;
        const QChar opening = text.at(first + 1);
        if (opening == u'!' || opening == u'?'
            || (opening != u'/' && !IsPhraseElement(QStringView(text).mid(first + 1, nameEnd - first - 1))))
            return true;
    }
    qsizetype lines = 0;
    qsizetype taggedLines = 0;
    qsizetype tagCount = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        bool tagged = false;
        bool blank = true;
        for (qsizetype i = start; i < end; ++i) {
            const QChar c = text.at(i);
            if (c == u'<' && tags.RealTagEnd(i) >= 0) {
                tagged = true;
                ++tagCount;
            }
            blank = blank && IsBlank(c);
        }
        lines += blank ? 0 : 1;
        taggedLines += tagged ? 1 : 0;
        start = end + 1;
    }
    return tagCount >= 2 && double(taggedLines) >= HtmlLineShare * double(lines);
}

void EscapeTextForBook(QString &text)
{
    if (!text.contains(u'<') && !text.contains(u'&'))
        return;
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'<') {
            result += QStringLiteral("&lt;");
        } else if (c == u'&' && i + 1 < text.size()
                   && (text.at(i + 1).isLetter() || text.at(i + 1) == u'#') && !IsNumericReferenceAt(text, i)) {
            result += QStringLiteral("&amp;");
        } else {
            result += c;
        }
    }
    text = result;
}

bool NeedsLineBreakNormalizing(const QString &text)
{
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c == 1 || (c == u'\r' && (i + 1 == size || data[i + 1] != u'\n'))
            || (c == u'\n' && (i == 0 || data[i - 1] != u'\r')))
            return true;
    }
    return false;
}

bool HtmlToPlainText(QString &text, const QString &sourceExt, bool forceTagRemoval, bool prepareOnly,
                     bool skipPreparation)
{
    if (!skipPreparation)
        DetectAndConvertTextCharset(text, false);
    const bool page = IsHtmlText(text);
    const bool html = forceTagRemoval || page;
    if (html && !prepareOnly)
        JoinTagsWrittenAcrossLines(text);
    if (!skipPreparation && html) {
        if (HasNumericCharRefs(text))
            ConvertHtmlUnicodeFileToWin1251(text);
        if (sourceExt != QLatin1String("lit"))
            GetHtmlTitle(text);
    }
    if (prepareOnly)
        return false;
    bool linesAreParagraphs = false;
    if (html) {
        linesAreParagraphs = HtmlMarkupToText(text, page);
    } else {
        if (NeedsLineBreakNormalizing(text))
            NormalizeLineBreaks(text, false);
        RemovePartSeparators(text);
    }
    text.remove(ByteTextChar(173));
    text.replace(u'\t', u' ');
    text.replace(ByteTextChar(160), u' ');
    EscapeTextForBook(text);
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    CollapseRepeated(text, CrLf + QStringLiteral(" "), CrLf, true);
    return linesAreParagraphs;
}
