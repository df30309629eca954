/*
 * Reads book data from the live document and rewrites book HTML source text. The readers cover the
 * author, the title, the series subtitle, the annotation and a selected picture. Headings come
 * from a named element first, with the H2 order as fallback, and pass through elementText;
 * keepUnicode decides whether the result is encoded to UTF-8 byte text. The rewriters add and
 * collapse line ends around structure spans, headings, divisions and empty-line marks, and place
 * page breaks before titles.
 */
#include "quillery/book/Html0Functions.h"

#include "platform/codepage/CodePage.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/AuthorNames.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/ReplaceEvery.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/TitleAuthorHeuristics.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <QStringList>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// Line ends are removed, not turned into blanks, so "a\r\nb" gives "ab". A null element gives an
// empty string.
QString elementText(const HtmlElement &element)
{
    if (element.isNull())
        return {};
    QString text = element.innerText();
    text.remove(LineEnd);
    return TrimBlanks(text);
}

QString encoded(const QString &text, bool keepUnicode)
{
    return keepUnicode || text.isEmpty() ? text : EncodeToByteText(text, CodePageUtf8);
}

// Escaped brackets back, tags and short entities to blanks, blanks collapsed, line ends to blanks.
QString plainHeadingText(const QString &heading)
{
    // Escaped brackets are restored before tags are removed, so an escaped tag in a heading is
    // blanked too. Example: "Tom &amp; <i>Jerry</i>" becomes "Tom Jerry".
    QString text = TrimBlanks(heading);
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text = RegExpReplace(text, QStringLiteral("<[^>]*>"), QStringLiteral(" "), true);
    text = RegExpReplace(text, QStringLiteral("&[^;]{0,8};"), QStringLiteral(" "), true);
    text = TrimBlanks(CollapseBlanks(text));
    text.replace(LineEnd, QLatin1String(" "));
    return CollapseBlanks(text);
}

// The named element wins. Otherwise the H2 at h2Index is used (0 for the author, 1 for the title),
// unless that H2 carries the other heading's id; in that case the result is empty.
QString headingOf(const HtmlDocument &document, const QString &id, int h2Index, const QString &otherId)
{
    QString text = GetNamedElementText(document, id);
    if (!text.isEmpty())
        return text;
    const ElementCollection headings = document.all().tags(QStringLiteral("H2"));
    if (headings.length() <= h2Index)
        return {};
    const HtmlElement heading = headings.item(h2Index);
    if (heading.outerHTML().contains(QStringLiteral("id=") + otherId))
        return {};
    return elementText(heading);
}

// A line end before, after or on both sides of every marker.
void breakBefore(QString &text, const QString &marker)
{
    ReplaceEvery(text, marker, LineEnd + marker);
}
void breakAfter(QString &text, const QString &marker)
{
    ReplaceEvery(text, marker, marker + LineEnd);
}
void breakAround(QString &text, const QString &marker)
{
    ReplaceEvery(text, marker, LineEnd + marker + LineEnd);
}
void collapseLineEnds(QString &text)
{
    CollapseRepeated(text, LineEnd, QString(), true);
}

const QStringList &elementSpanStarts()
{
    static const QStringList starts {BookMarkup::TitleStart,    BookMarkup::SubtitleStart, BookMarkup::EpigraphStart,
                                     BookMarkup::CiteStart,     BookMarkup::VerseStart,    BookMarkup::TextAuthorStart};
    return starts;
}

// Blanks collapsed and dropped between tags and at line starts; a line end
// before each structure span and on both sides of "</SPAN>" and "<BR>".
void breakAtSpansAndLines(QString &text)
{
    // Blanks are collapsed first so that the line-start and between-tag blank removal sees single
    // blanks.
    text = CollapseBlanks(text);
    RemoveBlanksBetweenTags(text, true, true);
    text.replace(LineEnd + u' ', LineEnd);
    for (const QString &start : elementSpanStarts())
        breakBefore(text, start);
    breakAround(text, QStringLiteral("</SPAN>"));
    breakAround(text, BookMarkup::EmptyLine);
}

void escapedBracketsToGuillemets(QString &text)
{
    text.replace(QLatin1String("&lt;"), Win1251Utf8Table.value(139));
    text.replace(QLatin1String("&gt;"), Win1251Utf8Table.value(155));
}

// Drops the first and last characters (the brackets); callers check the length before calling.
QString seriesInner(const QString &line)
{
    return TrimBlanks(line.mid(1, line.size() - 2));
}

// The text up to and including its last "-", trimmed, then without a dash at its end.
QString cutAtLastDash(const QString &inner)
{
    // Example: "Saga 2001-05" has its last dash at 9, which gives "Saga 2001-" and then "Saga
    // 2001". Text without a dash comes back unchanged.
    QString name = inner;
    const qsizetype dash = name.lastIndexOf(u'-');
    if (dash >= 0 && dash < name.size() - 1)
        name = TrimBlanks(name.left(dash + 1));
    if (name.endsWith(u'-'))
        name = TrimBlanks(name.chopped(1));
    return name;
}

bool endsWithDigit(const QString &text)
{
    return !text.isEmpty() && text.back() >= u'0' && text.back() <= u'9';
}

} // namespace

QString GetNamedElementText(const HtmlDocument &document, const QString &name)
{
    // The first element with that name; with none, the null element yields an empty string.
    return elementText(document.getElementsByName(name).item(0));
}

QString GetDocumentBookAuthor(const HtmlDocument &document, bool keepUnicode)
{
    return encoded(headingOf(document, BookMarkup::BookAuthorId, 0, BookMarkup::BookTitleId), keepUnicode);
}

QString GetDocumentBookTitle(const HtmlDocument &document, bool keepUnicode)
{
    return encoded(headingOf(document, BookMarkup::BookTitleId, 1, BookMarkup::BookAuthorId), keepUnicode);
}

QString GetPlainBookTitle(const HtmlDocument &document, QString &title, bool keepUnicode)
{
    // A non-empty document heading overwrites the caller's title; otherwise the caller's value is
    // kept and used.
    const QString heading = GetDocumentBookTitle(document, keepUnicode);
    if (!heading.isEmpty())
        title = heading;
    if (IsEmptyText(title))
        return title;
    return plainHeadingText(title);
}

QString GetPlainBookAuthor(const HtmlDocument &document, QString &author, const QString &charsetCode)
{
    const QString heading = GetDocumentBookAuthor(document, false);
    if (!heading.isEmpty())
        author = heading;
    // Except for these two charsets, the first parsed name wins, joined as first, middle and last
    // with single blanks. Otherwise the words of the plain heading text are used.
    if (charsetCode != QLatin1String("Win1252") && charsetCode != QLatin1String("Win1250")) {
        const AuthorNameTable names = ParseAuthorNames(author);
        if (!names.isEmpty()) {
            QString name = names.first().first;
            for (const QString &part : {names.first().middle, names.first().last})
                if (!part.isEmpty())
                    name += u' ' + part;
            name = TrimBlanks(CollapseBlanks(name));
            if (!name.isEmpty())
                return name;
        }
    }
    if (IsEmptyText(author))
        return author;
    QStringList words;
    for (const QString &word : plainHeadingText(author).split(u' '))
        if (!IsEmptyText(word))
            words.append(word);
    QString text = words.join(u' ');
    text.replace(LineEnd, QLatin1String(" "));
    return TrimBlanks(CollapseBlanks(text));
}

QString GetSeriesSubtitleText(const HtmlDocument &document, bool keepUnicode)
{
    const HtmlElement subtitle = document.getElementById(BookMarkup::SubtitleId);
    if (subtitle.isNull())
        return {};
    // The subtitle is used only if item 1 of its elements starts with "(" and lies no lower than
    // the title's item 1. Example: a title line at top 120 accepts a subtitle line at 80 but
    // rejects one at 200. A title top below 1 accepts any.
    const HtmlElement line = subtitle.all().item(1);
    const QString text = elementText(line);
    if (!text.startsWith(u'('))
        return {};
    const HtmlElement title = document.getElementById(BookMarkup::TitleId);
    const HtmlElement titleLine = title.isNull() ? HtmlElement() : title.all().item(1);
    const int titleTop = titleLine.isNull() ? 0 : titleLine.offsetTop();
    if (line.offsetTop() <= titleTop || titleTop < 1)
        return encoded(text, keepUnicode);
    return {};
}

void GetSequenceFromSubtitle(const HtmlDocument &document, QString &seriesName, QString &seriesNumber,
                             bool keepUnicode)
{
    seriesName.clear();
    seriesNumber.clear();
    QString line = GetSeriesSubtitleText(document, keepUnicode);
    if (line.isEmpty())
        return;
    line.replace(u'\t', u' ');
    line.remove(u'"');
    line = TrimBlanks(line);
    if (!line.startsWith(u'(') || !line.endsWith(u')') || line.size() < 3)
        return;
    QString inner = seriesInner(line);

    // A last word ending in a digit is the number, unless it has a dash followed by at most 4
    // characters. Example: "Saga 2001-05" skips this branch, and the dash branch then gives number
    // "05" and name "Saga 2001".
    const qsizetype blank = inner.lastIndexOf(u' ');
    if (blank >= 0) {
        QString tail = TrimBlanks(inner.mid(blank + 1));
        tail.remove(u' ');
        const qsizetype dash = tail.lastIndexOf(u'-');
        const bool shortDashed = dash >= 0 && tail.size() - dash - 1 <= 4;
        if (!tail.isEmpty() && !shortDashed && endsWithDigit(tail)) {
            seriesNumber = tail;
            seriesName = cutAtLastDash(inner);
            return;
        }
    }
    const qsizetype dash = inner.lastIndexOf(u'-');
    if (dash >= 0) {
        const QString tail = TrimBlanks(inner.mid(dash + 1));
        if (endsWithDigit(tail)) {
            seriesNumber = tail;
            seriesName = cutAtLastDash(inner);
            return;
        }
    }
    // No number was found, so the whole bracket content is the name.
    seriesName = inner;
}

QString GetSeriesShortTag(const HtmlDocument &document, bool keepUnicode)
{
    QString line = GetSeriesSubtitleText(document, keepUnicode);
    if (line.isEmpty())
        return {};
    RemoveQuoteMarks(line);
    if (!line.startsWith(u'(') || !line.endsWith(u')') || line.size() <= 3)
        return {};
    QString inner = seriesInner(line);
    // Each article is replaced by a blank wherever it occurs, in any case.
    for (const char *article : {"the ", "a "}) {
        inner.replace(QLatin1String(article), QLatin1String(" "), Qt::CaseInsensitive);
        inner = TrimBlanks(inner);
    }
    int count = 0;
    const QStringList words = SplitIntoWords(inner, count, true, false);
    if (words.isEmpty())
        return {};
    // A last word longer than 3 characters adds nothing. Example: with the words Star, Wars and 4,
    // the tag is "(sw4)"; with only Star and 4, it is "(s4)".
    QString last = words.last();
    if (last.size() > 3)
        last.clear();
    // The first letter is taken from the bracket content, not from the word list.
    const QString first = inner.left(1).toLower();
    const QString nextToLast = words.size() >= 2 ? words.at(words.size() - 2).left(1).toLower() : QString();
    if (words.size() == 2)
        return TrimBlanks(u'(' + first + last + u')');
    return TrimBlanks(u'(' + first + nextToLast + last + u')');
}

QString GetAnnotationHtml(const HtmlDocument &document)
{
    return document.getElementsByName(BookMarkup::AnnotationId).item(0).outerHTML();
}

QString GetAnnotationText(const HtmlDocument &document, bool keepUnicode)
{
    QString html = GetAnnotationHtml(document);
    if (html.isEmpty())
        return {};
    // Source line ends are dropped and each "</DIV>" becomes a line end, so each division gives
    // one text line.
    html.remove(LineEnd + u' ');
    html.remove(LineEnd);
    html.replace(QLatin1String("</DIV>"), LineEnd);
    html = CollapseBlanks(html);
    return encoded(TrimBlanks(HtmlFragmentToText(html, false)), keepUnicode);
}

QString GetAnnotationParagraphs(const HtmlDocument &document)
{
    QString text = GetAnnotationText(document, false);
    if (text.isEmpty())
        return {};
    // Each line becomes a paragraph, with blanks at the paragraph edges and empty paragraphs
    // removed. Example: "One\r\nTwo" gives "<p>One</p>\r\n<p>Two</p>".
    text.replace(LineEnd, QLatin1String("</p><p>"));
    text = CollapseBlanks(QStringLiteral("<p>") + text + QStringLiteral("</p>"));
    for (const auto &[from, to] : {std::pair {"<p> ", "<p>"}, {" <p>", "<p>"}, {"</p> ", "</p>"}, {" </p>", "</p>"},
                                   {"<p></p>", ""}})
        text.replace(QLatin1String(from), QLatin1String(to));
    text.replace(QLatin1String("</p>"), QStringLiteral("</p>") + LineEnd);
    return TrimBlanks(text);
}

QString GetSelectedPictureFile(const Selection &selection)
{
    QString html = selection.createRange().htmlText();
    // A line end after a blank is joined, so an IMG tag broken across source lines reads as one
    // tag.
    html.replace(u' ' + LineEnd, QLatin1String(" "));
    const qsizetype start = html.indexOf(QLatin1String("<IMG"));
    if (start < 0)
        return {};
    const qsizetype end = html.indexOf(u'>', start);
    if (end <= start + 1)
        return {};
    QString tag = html.mid(start, end - start + 1);
    tag.replace(QLatin1String("%20"), QLatin1String(" "));
    // Only a picture of the book's own folders: it may go into a book that is passed on.
    return ResolveBookPicture(GetAttributeValue(tag, QStringLiteral("src"), false), {BookWorkFolder, CurrentHtml0Folder});
}

void RemoveStyleAttributes(HtmlDocument &document)
{
    // Only the elements of document.anchors() lose their style attribute.
    const ElementCollection anchors = document.anchors();
    for (int i = 0; i < anchors.length(); ++i)
        anchors.item(i).removeAttribute(QStringLiteral("style"));
}

QString NormalizeBrLineBreaks(QString &text)
{
    // Line ends are added after each mark and then collapsed, so a mark ends a line exactly once
    // before it becomes EmptyParagraphHtml.
    ReplaceEvery(text, BookMarkup::EmptyLine, BookMarkup::EmptyLine + LineEnd);
    collapseLineEnds(text);
    ReplaceEvery(text, BookMarkup::EmptyLine, EmptyParagraphHtml);
    return text;
}

void AddRulesBeforeTitles(QString &text)
{
    // Nothing happens unless the InsertPageBreaks switch is on. A rule goes before every title
    // start. An empty line just before a rule is dropped, and repeated rules merge, also when a
    // line end separates them.
    if (!SwitchOn(InsertPageBreaks))
        return;
    const QString rule = BookMarkup::PageBreak;
    ReplaceEvery(text, BookMarkup::TitleStart, rule + BookMarkup::TitleStart);
    ReplaceEvery(text, BookMarkup::EmptyLine + rule, rule);
    ReplaceEvery(text, BookMarkup::EmptyLine + LineEnd + rule, rule);
    CollapseRepeated(text, rule, QString(), true);
    CollapseRepeated(text, rule, LineEnd, true);
}

void BreakSourceAtElementSpans(QString &text, bool keepEntities)
{
    // The escaped brackets are kept only when keepEntities is set.
    if (!keepEntities)
        escapedBracketsToGuillemets(text);
    breakAtSpansAndLines(text);
    text = RegExpReplace(text, QStringLiteral("(</H[^>]*>)"), LineEnd + QStringLiteral("$1") + LineEnd, true);
    breakAfter(text, QStringLiteral("</DIV>"));
    collapseLineEnds(text);
}

void BreakSourceAtBlockTags(QString &text)
{
    escapedBracketsToGuillemets(text);
    text = CollapseBlanks(text);
    collapseLineEnds(text);
    text = CollapseBlanks(text);
    RemoveBlanksBetweenTags(text, true, true);
    // A line end right after the start of an opening tag is removed, so the tag's attributes stay
    // on its line.
    for (const char *tagStart : {"<SPAN ", "<DIV ", "<H2 "})
        text.replace(QLatin1String(tagStart) + LineEnd, QLatin1String(tagStart));
    breakAfter(text, QStringLiteral("</H2>"));
    breakAfter(text, QStringLiteral("</DIV>"));
    breakAround(text, BookMarkup::EmptyLine);
    collapseLineEnds(text);
}

QString BreakLoadedBookSource(QString &text)
{
    breakAtSpansAndLines(text);
    breakBefore(text, QStringLiteral("<DIV"));
    collapseLineEnds(text);
    // The character at entry 160 of the table becomes "&nbsp;", and a blank between it and
    // "</DIV>" is then removed.
    text.replace(Win1251Utf8Table.value(160), QLatin1String("&nbsp;"));
    text.replace(QLatin1String("&nbsp; </DIV>"), QLatin1String("&nbsp;</DIV>"));
    return text;
}
