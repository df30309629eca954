#include "quillery/text/HtmlTitleCharset.h"

#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QString>

namespace {

bool IsBlankChar(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0xA0);
}

// True when the stretch [at, end) is the whole text between two tags, blanks
// and "&nbsp;" aside: then it is a block of its own, not a word inside other text.
bool StandsAlone(const QString &html, qsizetype at, qsizetype end)
{
    qsizetype i = at;
    for (;;) {
        while (i > 0 && IsBlankChar(html.at(i - 1)))
            --i;
        if (i >= 6 && QStringView(html).mid(i - 6, 6) == QLatin1String("&nbsp;"))
            i -= 6;
        else
            break;
    }
    if (i == 0 || html.at(i - 1) != u'>')
        return false;
    qsizetype j = end;
    for (;;) {
        while (j < html.size() && IsBlankChar(html.at(j)))
            ++j;
        if (QStringView(html).mid(j, 6) == QLatin1String("&nbsp;"))
            j += 6;
        else
            break;
    }
    return j < html.size() && html.at(j) == u'<';
}

} // namespace

QString GetMetaCharset(const QString &html)
{
    const QString defaultCharset = QStringLiteral("windows-1251");
    const qsizetype start = html.indexOf(QLatin1String("<meta content"), 0, Qt::CaseInsensitive);
    if (start < 0)
        return defaultCharset;
    const qsizetype close = html.indexOf(u'>', start);
    if (close <= start)
        return defaultCharset;
    const QString value
        = GetAttributeValue(html.mid(start, close - start + 1), QStringLiteral("charset"), false).toLower();
    return value.isEmpty() ? defaultCharset : value;
}

void GetHtmlTitle(QString &html)
{
    CurrentBookAuthor.clear();
    CurrentBookTitle.clear();
    InputTitleFound = false;

    const qsizetype titleAt = html.indexOf(QLatin1String("<title"), 0, Qt::CaseInsensitive);
    if (titleAt < 0 || titleAt >= 1000)
        return;
    int position = 0;
    int endPosition = -1;
    QString element;
    QString titleText;
    GetElementContent(html, QStringLiteral("<title"), QStringLiteral("</title>"), position, endPosition, element,
                      titleText, true, false, false, false, false);
    if (titleText.isEmpty())
        return;
    CurrentBookAuthor = titleText;

    // The title leaves the title element and the first block of the body that
    // repeats it whole; the same letters inside tags or inside words stay.
    const QString trimmed = TrimAsciiBlanks(titleText);
    const qsizetype innerStart = html.indexOf(u'>', position);
    const qsizetype innerEnd = endPosition - 8; // before "</title>"
    qsizetype searchFrom = endPosition;
    if (innerStart >= 0 && innerStart < innerEnd) {
        html.remove(innerStart + 1, innerEnd - innerStart - 1);
        searchFrom -= innerEnd - innerStart - 1;
    }
    if (!trimmed.isEmpty()) {
        for (qsizetype at = searchFrom; (at = html.indexOf(trimmed, at, Qt::CaseInsensitive)) >= 0; ++at) {
            if (StandsAlone(html, at, at + trimmed.size())) {
                html.remove(at, trimmed.size());
                break;
            }
        }
    }
    InputTitleFound = true;

    // "Author. Title" names both; a title without that full stop is the
    // book's title and stays the words it was ("Version 11.0", "lib.ru",
    // "Толстый и тонкий" are no author).
    const qsizetype dot = CurrentBookAuthor.lastIndexOf(QLatin1String(". "));
    CurrentBookTitle = TrimAsciiBlanks(dot < 0 ? CurrentBookAuthor : CurrentBookAuthor.mid(dot + 1));
    CurrentBookAuthor = dot < 0 ? QString() : TrimAsciiBlanks(CurrentBookAuthor.left(dot));
}

void StripHeadFormsTables(QString &html, bool matchCase)
{
    RemoveEnclosedText(html, QStringLiteral("<head"), QStringLiteral("</head>"), matchCase);
    RemoveCommentsAndDeclarations(html);
    RemoveNestedElements(html, QStringLiteral("<form"), QStringLiteral("</form>"), matchCase, 500, 200, false);
    if (SwitchOn(RemoveTablesIn))
        RemoveNestedElements(html, QStringLiteral("<table"), QStringLiteral("</table>"), matchCase, 500, 200, false);
}

namespace {

const QLatin1String fb2InlineTags[] = {
    QLatin1String("<strong>"),        QLatin1String("</strong>"), QLatin1String("<emphasis>"), QLatin1String("</emphasis>"),
    QLatin1String("<sup>"),           QLatin1String("</sup>"),    QLatin1String("<sub>"),      QLatin1String("</sub>"),
    QLatin1String("</a>"),            QLatin1String("<strikethrough>"), QLatin1String("</strikethrough>")};

// Whether a blank between the text `before` and the text `after` touches an
// inline tag or opens a link: such a blank separates words and must stay.
bool isInlineBlank(QStringView before, QStringView after)
{
    if (after.startsWith(QLatin1String("<a")))
        return true;
    for (const QLatin1String tag : fb2InlineTags) {
        if (before.endsWith(tag) || after.startsWith(tag))
            return true;
    }
    return false;
}

} // namespace

void TidyFb2InlineTags(QString &text)
{
    // A blank between two tags goes unless it touches an inline tag or opens
    // a link; after "/>" it goes all the same. A backspace is a kept blank.
    // The text shrinks in place: what follows the blank is still the input,
    // and what precedes it is the output so far, which ends in the same tag as
    // the input does, because a blank that goes stands between ">" and "<"
    // and no inline tag holds "><". The two characters before it are kept as read.
    const qsizetype size = text.size();
    if (size == 0)
        return;
    QChar *data = text.data();
    qsizetype written = 0;
    QChar previous;
    QChar beforePrevious;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = data[i];
        bool dropped = false;
        if (c == u' ' || c == QChar(8)) {
            const bool betweenTags = previous == u'>' && i + 1 < size && data[i + 1] == u'<';
            dropped = betweenTags
                && (beforePrevious == u'/'
                    || (c != QChar(8) && !isInlineBlank(QStringView(data, written), QStringView(data + i + 1, size - i - 1))));
        }
        beforePrevious = previous;
        previous = c;
        if (!dropped)
            data[written++] = c == QChar(8) ? QChar(u' ') : c;
    }
    text.truncate(written);
}
