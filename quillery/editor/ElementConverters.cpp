/*
 * Rewrites selected book HTML into the markup of one book element: the book author and title
 * headings, title and subtitle spans, text authors, paragraphs, epigraphs, verse, annotations,
 * cites and aligned divisions. Most converters follow one scheme. The text's own escaped brackets
 * become single angle quotes, and the tags to keep are escaped into &lt;...&gt; text. Every other
 * tag is dropped or turned into a blank, and then the escaped ones become tags again. Kinds built
 * of lines split the text at block ends, marked with character 13, and wrap each line as a
 * justified DIV paragraph. ReapplyElementFormat picks the converter from an element's outer HTML.
 */
#include "quillery/editor/ElementConverters.h"

#include "quillery/book/BookStructureMarkup.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/InlineTagTidying.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QString>
#include <QStringList>

namespace {

const QString Escaped = QStringLiteral("&lt;");
const QString EscapedEnd = QStringLiteral("&gt;");
// Every paragraph made here opens with four non-breaking spaces as its indent.
const QString ParagraphOpen = QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;");
const QString ParagraphClose = QStringLiteral("</DIV>");
// These characters are inner markers: 13 ends a block line, 19 marks a text-author line from the
// tidying, and 20 holds a free dash for a moment while hyphenated words are joined.
const QChar LineEnd(13);
const QChar TextAuthorMark(19);
const QChar FreeDashMark(20);

// The text's own "<" and ">" become the single angle quotes, so that only the
// tags escaped on purpose come back as tags at the end.
void ProtectTextBrackets(QString &html)
{
    // This must run before any tag is escaped: an &lt; present now is the text's own, and any
    // later one comes only from escaping.
    html.replace(Escaped, QChar(0x2039));
    html.replace(EscapedEnd, QChar(0x203A));
}

void RestoreEscapedTags(QString &html)
{
    html.replace(Escaped, QLatin1String("<"));
    html.replace(EscapedEnd, QLatin1String(">"));
}

void EscapeMatches(QString &html, std::initializer_list<const char *> patterns, bool matchCase)
{
    // The patterns are escaped one after another in the order given.
    for (const char *pattern : patterns)
        EscapeTagsInRegExpMatches(html, QLatin1String(pattern), matchCase);
}

void KeepAnchorsAndPictures(QString &html)
{
    EscapeMatches(html, {"<A[^>]*>", "</A>", "<IMG[^>]*>"}, false);
}

void ReplaceTags(QString &html, const QString &with)
{
    // Tags already escaped no longer look like tags here, so they survive.
    html = RegExpReplace(html, QStringLiteral("<[^>]*>"), with, true);
}

void CollapseAndTrim(QString &html)
{
    // Runs of blanks shrink to one, and blanks at both ends go.
    html = TrimBlanks(CollapseRepeated(html, QStringLiteral(" "), QString(), true));
}

void Tidy(QString &html, bool keepStyles, bool markTextAuthors)
{
    // The tidying uses the same escape strings, so the italic and bold it keeps come through
    // ReplaceTags as text. keepStyles also keeps the rest of the formatting.
    InlineTagTidying how;
    how.open = Escaped;
    how.close = EscapedEnd;
    how.keepItalic = true;
    how.keepBold = true;
    how.markTextAuthor = markTextAuthors;
    how.keepFormatting = keepStyles;
    TidyInlineTagsForFormat(html, how);
}

QString Paragraph(const QString &text)
{
    return ParagraphOpen + text + ParagraphClose;
}

// A paragraph that opens with a hyphen-minus and a blank keeps the dash with
// its first word.
void KeepDialogueDashes(QString &html)
{
    // Only a dash right after the indent is caught: a paragraph "- Yes" becomes "-&nbsp;Yes".
    html.replace(ParagraphOpen + QStringLiteral("- "), ParagraphOpen + QStringLiteral("-&nbsp;"));
}

// The selection as one line of text with the kept tags: every block end and
// line break is a blank.
QString OneLine(QString html, bool tagsBecomeBlanks)
{
    ProtectTextBrackets(html);
    KeepAnchorsAndPictures(html);
    // Line ends and nbsp become blanks before the tags go.
    html.replace(CrLf, QLatin1String(" ")).replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // Example: "Jo<BR>hn" gives "John" when tags vanish, and "Jo hn" when they become blanks.
    ReplaceTags(html, tagsBecomeBlanks ? QStringLiteral(" ") : QString());
    RestoreEscapedTags(html);
    CollapseAndTrim(html);
    return html;
}

// The selection split into its blocks: the end of each DIV or H2 ends a line.
// Lines may be empty; text authors marked by the tidying hold character 19.
QStringList BlockLines(QString html, bool keepStyles, bool markTextAuthors, bool blockEndsIgnoreCase)
{
    ProtectTextBrackets(html);
    Tidy(html, keepStyles, markTextAuthors);
    html.replace(CrLf, QLatin1String(" "));
    html = RegExpReplace(html, QStringLiteral("</DIV>|</H2>"), QString(LineEnd), !blockEndsIgnoreCase);
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    ReplaceTags(html, QStringLiteral(" "));
    RestoreEscapedTags(html);
    CollapseAndTrim(html);
    // Text without a block end is a single line, even when that line is empty.
    if (!html.contains(LineEnd))
        return {html};
    QStringList lines = html.split(LineEnd);
    for (QString &line : lines)
        line = TrimBlanks(line);
    return lines;
}

bool IsBlankLine(const QString &line)
{
    // A line holding only an author mark and blanks counts as blank.
    return QString(line).remove(TextAuthorMark).trimmed().isEmpty();
}

enum class EmptyLines { Skip, InnerAsStanzaBreaks };

// The paragraphs of a line-structured element; text authors (marked lines) go
// last. A text that was one block stays one paragraph as it is.
QString ParagraphsWithAuthorsLast(const QStringList &lines, EmptyLines emptyLines)
{
    // A single line drops any author mark and stays one paragraph, so it is never moved to the
    // author place.
    if (lines.size() == 1)
        return Paragraph(QString(lines.first()).remove(TextAuthorMark));
    // Both stay -1 when every line is blank; no index then lies between them, and no stanza break
    // is written.
    int firstText = -1, lastText = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (!IsBlankLine(lines[i])) {
            lastText = i;
            if (firstText < 0)
                firstText = i;
        }
    QString paragraphs, authors;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (IsBlankLine(line)) {
            // Only an empty line between verse lines is a stanza break.
            if (emptyLines == EmptyLines::InnerAsStanzaBreaks && i > firstText && i < lastText)
                paragraphs += EmptyParagraphHtml;
        } else if (line.contains(TextAuthorMark)) {
            authors += BookMarkup::TextAuthor(TrimBlanks(QString(line).remove(TextAuthorMark)));
        } else {
            paragraphs += Paragraph(line);
        }
    }
    // The text authors follow all the paragraphs, in their own order.
    return paragraphs + authors;
}

using Wrapper = QString (*)(const QString &, const QString &);

void FormatAsLines(QString &html, bool keepStyles, Wrapper wrap, EmptyLines emptyLines)
{
    QString result = ParagraphsWithAuthorsLast(BlockLines(html, keepStyles, true, false), emptyLines);
    result.remove(TextAuthorMark);
    KeepDialogueDashes(result);
    // An empty result is not wrapped, so the element vanishes.
    html = result.isEmpty() ? QString() : wrap(result, QString());
}

// Annotation takes only the paragraphs; this adapts it to the two-argument Wrapper.
QString AnnotationWrapper(const QString &paragraphs, const QString &)
{
    return BookMarkup::Annotation(paragraphs);
}

// Joins the halves of words hyphenated at a line end; a dash standing free
// between blanks is no hyphenation and stays.
void JoinHyphenatedLineEnds(QString &text)
{
    // Example: "good - " CrLf " bye" keeps its dash, because the free dash is held as character 20
    // first. "well- " CrLf " known" loses "- " CrLf " " and becomes "wellknown".
    const QString freeDash = QStringLiteral(" - ") + CrLf + u' ';
    text.replace(freeDash, FreeDashMark);
    text.remove(QStringLiteral("- ") + CrLf + u' ');
    text.replace(FreeDashMark, freeDash);
}

// The paragraph steps shared by "paragraph" and "paragraph, keep styles", once
// the tags to keep are escaped.
void FormatAsOneParagraph(QString &html)
{
    ReplaceTags(html, QStringLiteral(" "));
    // Text that holds nothing after its tags go yields an empty html, not an empty paragraph.
    if (IsEmptyText(html, true, true)) {
        html.clear();
        return;
    }
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    html = CollapseRepeated(html, QStringLiteral(" "), QString(), true);
    // The joining needs the line ends still in place, so it runs before they turn into blanks.
    JoinHyphenatedLineEnds(html);
    html.replace(CrLf, QLatin1String(" "));
    RestoreEscapedTags(html);
    // Restored tags can leave new runs of blanks next to them, so the blanks are collapsed a
    // second time.
    html = CollapseRepeated(html, QStringLiteral(" "), QString(), true);
    MoveSpacesOutsideInlineTags(html);
    html = TrimBlanks(html);
    // The dialogue dash is caught on the bare text, before the indent is added.
    if (html.startsWith(QLatin1String("- ")))
        html.replace(0, 2, QStringLiteral("-&nbsp;"));
    html = Paragraph(html);
}

// A whole epigraph, verse or cite of several paragraphs comes apart into its
// paragraphs, which keep their other formatting.
bool UnwrapStructureSpan(QString &html)
{
    const bool spanFirst = [&] {
        for (const char *start : {"<SPAN id=epigraph", "<SPAN id=verse", "<SPAN id=cite"}) {
            const qsizetype at = html.indexOf(QLatin1String(start));
            // The span must open the html, at position 0 or 1.
            if (at == 0 || at == 1)
                return true;
        }
        return false;
    }();
    // A span with at most one justified paragraph goes the ordinary paragraph way.
    if (!spanFirst || CountOccurrences(html, QStringLiteral("<DIV align=justify>"), true) <= 1)
        return false;
    html.replace(CrLf, QLatin1String(" "));
    // Spans vanish; fonts, italics and nbsp become blanks; the justified DIVs stay as the
    // paragraphs.
    html = RegExpReplace(html, QStringLiteral("<SPAN[^>]*>"), QString(), true);
    html.remove(QLatin1String("</SPAN>"));
    html = RegExpReplace(html, QStringLiteral("<FONT[^>]*>"), QStringLiteral(" "), true);
    for (const char *tag : {"</FONT>", "<I>", "<EM>", "</I>", "</EM>", "&nbsp;"})
        html.replace(QLatin1String(tag), QLatin1String(" "));
    html = CollapseRepeated(html, QStringLiteral(" "), QString(), true);
    // A blank left after a DIV opening is removed first, so that each paragraph gets the standard
    // indent exactly once.
    html.replace(QLatin1String("<DIV align=justify> "), QLatin1String("<DIV align=justify>"));
    html.replace(QLatin1String("<DIV align=justify>"), ParagraphOpen);
    KeepDialogueDashes(html);
    MoveSpacesOutsideInlineTags(html);
    html = TrimBlanks(html);
    return true;
}

} // namespace

void FormatAsBookAuthor(QString &html)
{
    const QString text = OneLine(html, false);
    // The book author is recorded even when empty; the book title below is kept only when there is
    // text.
    CurrentBookAuthor = text;
    html = text.isEmpty() ? QString() : BookMarkup::BookAuthorHeading(text);
}

void FormatAsBookTitle(QString &html)
{
    const QString text = OneLine(html, false);
    if (!text.isEmpty())
        CurrentBookTitle = text;
    html = text.isEmpty() ? QString() : BookMarkup::BookTitleHeading(text);
}

void FormatAsTitle(QString &html)
{
    // Tags become blanks, so the words of separate blocks do not run together in the title.
    const QString text = OneLine(html, true);
    html = text.isEmpty() ? QString() : BookMarkup::Title(text);
}

void FormatAsSubtitle(QString &html)
{
    const QString text = OneLine(html, true);
    html = text.isEmpty() ? QString() : BookMarkup::Subtitle(text);
}

void FormatAsTextAuthor(QString &html, bool keepStyles)
{
    ProtectTextBrackets(html);
    Tidy(html, keepStyles, false);
    html.replace(CrLf, QLatin1String(" ")).replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    ReplaceTags(html, QStringLiteral(" "));
    RestoreEscapedTags(html);
    CollapseAndTrim(html);
    if (!html.isEmpty())
        html = BookMarkup::TextAuthor(html);
}

void FormatAsParagraph(QString &html)
{
    ProtectTextBrackets(html);
    // A whole span of several paragraphs returns early here; any other html keeps its links and
    // pictures and goes through the one-paragraph steps.
    if (UnwrapStructureSpan(html))
        return;
    KeepAnchorsAndPictures(html);
    FormatAsOneParagraph(html);
}

void FormatAsParagraphKeepStyles(QString &html)
{
    ProtectTextBrackets(html);
    html.replace(QLatin1String("<STRONG>"), QLatin1String("<B>")).replace(QLatin1String("</STRONG>"), QLatin1String("</B>"));
    html.replace(QLatin1String("<EM>"), QLatin1String("<I>")).replace(QLatin1String("</EM>"), QLatin1String("</I>"));
    EscapeMatches(html,
                  {"<A[^>]*>", "</A>", "<IMG[^>]*>", "<FONT[^>]*>", "</FONT>", "<B>", "</B>", "<I>", "</I>", "<U>",
                   "</U>", "<SUB>", "</SUB>", "<SUP>", "</SUP>"},
                  false);
    FormatAsOneParagraph(html);
}

void FormatAsPlainParagraph(QString &html)
{
    ProtectTextBrackets(html);
    // Span tags vanish without a blank; fonts, blocks and the styles below become blanks.
    html = RegExpReplace(html, QStringLiteral("<SPAN[^>]*>"), QString(), true);
    html.remove(QStringLiteral("</SPAN>"));
    for (const char *pattern : {"<FONT[^>]*>", "</FONT>", "<DIV[^>]*>", "</DIV>", "<P[^>]*>", "</P>"})
        html = RegExpReplace(html, QLatin1String(pattern), QStringLiteral(" "), true);
    for (const char *tag : {"<I>", "<EM>", "</I>", "</EM>", "<B>", "<STRONG>", "</B>", "</STRONG>", "&nbsp;"})
        html.replace(QLatin1String(tag), QStringLiteral(" "));
    // The document's line ends between the title's blocks would indent the paragraph's text further.
    html.replace(CrLf, QStringLiteral(" "));
    CollapseAndTrim(html);
    MoveSpacesOutsideInlineTags(html);
    html = Paragraph(html);
}

void FormatAsManyParagraphs(QString &html)
{
    ProtectTextBrackets(html);
    KeepAnchorsAndPictures(html);
    html.replace(CrLf, QLatin1String(" "));
    html = RegExpReplace(html, QStringLiteral("</DIV>|</H2>"), QString(LineEnd), false);
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    ReplaceTags(html, QStringLiteral(" "));
    RestoreEscapedTags(html);
    CollapseAndTrim(html);
    if (!html.contains(LineEnd)) {
        html = Paragraph(html);
        return;
    }
    QString result;
    for (const QString &part : html.split(LineEnd)) {
        QString line = TrimBlanks(part);
        // Empty lines are dropped, so no empty paragraph comes out.
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("- ")))
            line.replace(0, 2, QStringLiteral("-&nbsp;"));
        result += Paragraph(line);
    }
    html = result;
}

void FormatAsEpigraph(QString &html, bool keepStyles)
{
    FormatAsLines(html, keepStyles, BookMarkup::Epigraph, EmptyLines::Skip);
}

void FormatAsEpigraphWithTextAuthor(QString &html, bool keepStyles)
{
    // The last line with text becomes the text author: the lines "a", "b", "Name" give two
    // paragraphs, then an author, inside the epigraph.
    const QStringList lines = BlockLines(html, keepStyles, false, true);
    QString result;
    if (lines.size() == 1) {
        result = Paragraph(lines.first());
    } else {
        QStringList texts;
        for (const QString &line : lines)
            if (!IsBlankLine(line))
                texts << line;
        // With every line blank there is nothing to wrap, and the html is emptied.
        if (texts.isEmpty()) {
            html.clear();
            return;
        }
        const QString author = BookMarkup::TextAuthor(texts.takeLast());
        for (const QString &text : texts)
            result += Paragraph(text);
        result += author;
    }
    KeepDialogueDashes(result);
    html = BookMarkup::Epigraph(result);
}

void FormatAsVerse(QString &html, bool keepStyles)
{
    FormatAsLines(html, keepStyles, BookMarkup::Verse, EmptyLines::InnerAsStanzaBreaks);
}

void FormatAsAnnotation(QString &html, bool keepStyles)
{
    FormatAsLines(html, keepStyles, AnnotationWrapper, EmptyLines::Skip);
}

void FormatAsCite(QString &html, bool keepStyles)
{
    FormatAsLines(html, keepStyles, BookMarkup::Cite, EmptyLines::Skip);
}

void FormatAsAlignedDivision(QString &html, const QString &alignment, bool keepStyles)
{
    ProtectTextBrackets(html);
    Tidy(html, keepStyles, false);
    // Any alignment other than right or center gives a plain DIV.
    const QString open = alignment == QLatin1String("right")    ? QStringLiteral("<DIV align=right>")
                         : alignment == QLatin1String("center") ? QStringLiteral("<DIV align=center>")
                                                                : QStringLiteral("<DIV>");
    // Existing blocks keep their boundaries, and each block opening becomes the chosen DIV; text
    // with no block in it is wrapped in one.
    if (html.contains(QLatin1String("<DIV")) || html.contains(QLatin1String("<H2"))
        || html.contains(QLatin1String("<P"))) {
        for (const char *pattern : {"<DIV[^>]*>", "<H2[^>]*>", "<P[^>]*>"})
            html = RegExpReplace(html, QLatin1String(pattern), open, true);
        html = RegExpReplace(html, QStringLiteral("<SPAN[^>]*>"), QString(), true);
        html.replace(QLatin1String("</P>"), ParagraphClose).replace(QLatin1String("</H2>"), ParagraphClose);
        html.remove(QLatin1String("</SPAN>"));
    } else {
        html = open + html + ParagraphClose;
    }
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    CollapseAndTrim(html);
    // An empty DIV, including one that collapsed to a single blank, becomes the book's empty
    // paragraph.
    html.replace(QLatin1String("<DIV> </DIV>"), QLatin1String("<DIV></DIV>"));
    html.replace(QLatin1String("<DIV></DIV>"), EmptyParagraphHtml);
    // The restoring pass turns the escaped kept tags back into tags.
    InlineTagTidying restore;
    restore.restore = true;
    restore.open = Escaped;
    restore.close = EscapedEnd;
    TidyInlineTagsForFormat(html, restore);
}

void ReapplyElementFormat(QString &html, const QString &elementOuterHtml)
{
    // Each test looks for a substring. An H2 with the BookAuthor id is tested before any other H2,
    // and anything unmatched becomes a paragraph.
    const auto has = [&](const char *text) { return elementOuterHtml.contains(QLatin1String(text)); };
    if (has("<H2") && has("id=BookAuthor"))
        FormatAsBookAuthor(html);
    else if (has("<H2"))
        FormatAsBookTitle(html);
    else if (has("<SPAN id=title"))
        FormatAsTitle(html);
    else if (has("<SPAN id=subtitle"))
        FormatAsSubtitle(html);
    else if (has("<SPAN id=epigraph"))
        FormatAsEpigraph(html, false);
    else if (has("<SPAN id=verse"))
        FormatAsVerse(html, false);
    else if (has("<SPAN id=txtaut"))
        FormatAsTextAuthor(html, false);
    else if (has("<SPAN id=cite"))
        FormatAsCite(html, false);
    else
        FormatAsParagraph(html);
}
