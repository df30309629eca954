#include "quillery/import/HtmlBookCleanup.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/HtmlBookState.h"
#include "quillery/import/ImportedHtmlRewriting.h"
#include "quillery/import/PreformattedBlocks.h"
#include "quillery/text/EntityReplacement.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

const QStringList ExcludedClasses = {QStringLiteral("MsoNormal"), QStringLiteral("MsoFooter"),
                                     QStringLiteral("MsoHeader")};
constexpr int ClassLimit = 50;

QString Re(const QString &text, const QString &pattern, const QString &replacement)
{
    return RegExpReplace(text, pattern, replacement, true);
}

// Every match of a pattern "<name[^>]*>" (a tag that begins so) or of a
// literal tag, without the expression engine.
void RemoveTagPattern(QString &text, QLatin1String pattern)
{
    const QLatin1String anyRest("[^>]*>");
    if (pattern.endsWith(anyRest))
        ReplaceTagsStartingWith(text, pattern.chopped(anyRest.size()), QString(), true);
    else
        text.remove(pattern);
}

void Status(const char *stage)
{
    ShowStatusMessage(QStringLiteral("...converting to Leafwright format...") + QLatin1String(stage));
}

void AddMark(const QString &name, int &count)
{
    HtmlBookState &book = CurrentHtmlBook();
    ++count;
    while (book.titleMarks.size() <= count)
        book.titleMarks.append(QString());
    book.titleMarks[count] = name;
}

// Classes of the head's rules whose block holds the declaration become title
// marks, up to the mark limit.
void AddCssClassesWithDeclaration(const QString &css, int &count, const QString &declaration, bool useExclusions)
{
    QStringList classes;
    ReadCssSpanClasses(css, declaration, classes, false, useExclusions, ExcludedClasses);
    for (qsizetype i = 1; i < classes.size() && count <= ClassLimit; ++i)
        AddMark(classes[i], count);
}

// Classes whose rule in the LIT book's style sheets centres text become
// title marks; the style text serves one conversion only.
void AddCenteredClassesFromStyleText(int &count)
{
    const QString &css = ImportStyleText;
    for (qsizetype from = 0; !css.isEmpty() && count <= ClassLimit;) {
        const qsizetype found = css.indexOf(QLatin1String("center;"), from);
        if (found < 0)
            break;
        from = found + 10;
        const qsizetype ruleEnd = css.lastIndexOf(u'}', found);
        const qsizetype blockStart = ruleEnd < 0 ? -1 : css.indexOf(u'{', ruleEnd);
        if (blockStart < 0)
            continue;
        const QString selector = css.mid(ruleEnd + 1, blockStart - ruleEnd - 1);
        const qsizetype dot = selector.indexOf(u'.');
        if (dot < 0)
            continue;
        const QString name = selector.mid(dot + 1).trimmed();
        if (!IsEmptyText(name))
            AddMark(name, count);
    }
}

// The start of the body as plain text, to confirm a recorded author or title.
QString BodyStart(const QString &text, qsizetype headEnd)
{
    QString start = text.mid(headEnd, 2000);
    start = Re(start, QStringLiteral("<[^>]*>"), QString());
    start.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    start.replace(Utf8Of(160), QStringLiteral(" "));
    start.remove(Utf8Of(173));
    start = RegExpReplace(start, QStringLiteral("&[^;]{0,10};"), QString(), false);
    start = CollapseBlanksAndTrim(start);
    start.replace(QStringLiteral(" ") + CrLf, CrLf);
    start.replace(CrLf + QStringLiteral(" "), CrLf);
    start = CollapseRepeated(start, CrLf, QString(), true);
    return TrimAsciiBlanks(start);
}

// The value recorded in the head between `open` and `close`; with
// `bodyStart`, only when the start of the body names it too.
QString RecordedValue(const QString &head, const QString &open, const QString &close, const QString *bodyStart)
{
    const qsizetype start = head.indexOf(open);
    const qsizetype end = start < 0 ? -1 : head.indexOf(close, start);
    QString value = end < 0 ? QString() : head.mid(start + open.size(), end - start - open.size());
    if (value.isEmpty() || value.contains(QStringLiteral("??")))
        return QString();
    value = CollapseBlanksAndTrim(value);
    return !bodyStart || bodyStart->contains(value, Qt::CaseInsensitive) ? value : QString();
}

// Bold and italic spans of the head's classes become bold and italic tags.
void SpanClassesToTags(QString &text)
{
    const HtmlBookState &book = CurrentHtmlBook();
    const bool lit = book.LitSource();
    const auto apply = [&](const QStringList &classes, const char *tag) {
        for (int i = 1; i < classes.size(); ++i) {
            const QString replacement = (lit ? QStringLiteral(" <") : QStringLiteral("<")) + QLatin1String(tag)
                + QStringLiteral(">$1</") + QLatin1String(tag) + QStringLiteral(">");
            text = Re(text, QStringLiteral("<span class=") + QRegularExpression::escape(classes[i])
                                + QStringLiteral(">(.*?|\\n)</span>"),
                      replacement);
        }
    };
    apply(book.boldSpanClasses, "b");
    apply(book.italicSpanClasses, "i");
}

void ListItemsToParagraphs(QString &text, const QString &name)
{
    if (CountOccurrencesByInStr(text, QStringLiteral("<") + name, true)
        != CountOccurrencesByInStr(text, QStringLiteral("</") + name, true))
        return;
    text = Re(text, QStringLiteral("<") + name + QStringLiteral("[^>]*>"), QStringLiteral("<p>"));
    text = Re(text, QStringLiteral("</") + name + QStringLiteral("[^>]*>"), QStringLiteral("</p>"));
}

// One line of a preformatted block as written: its blanks, no-break spaces
// and tabs (to the next stop of eight columns) become kept blanks, which no
// later step collapses, trims or reads as spacing around punctuation, and its
// escaped "<" and ">" stay brackets (elsewhere they become angle quotation
// marks). Tags stay as they are.
QString KeptPreformattedLine(QStringView line)
{
    static const struct
    {
        QLatin1String reference;
        QString kept;
    } references[] = {{QLatin1String("&nbsp;"), QString(MarkPreformattedBlank)},
                      {QLatin1String("&#160;"), QString(MarkPreformattedBlank)},
                      {QLatin1String("&lt;"), QStringLiteral("&#60;")},
                      {QLatin1String("&gt;"), QStringLiteral("&#62;")}};
    const QString utf8Nbsp = Utf8Of(160);
    QString kept;
    kept.reserve(line.size());
    int column = 0;
    for (qsizetype i = 0; i < line.size();) {
        const QChar c = line.at(i);
        if (c == u'<') {
            const qsizetype close = line.indexOf(u'>', i);
            const qsizetype end = close < 0 ? line.size() : close + 1;
            kept += line.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u' ' || c == u'\t' || line.mid(i).startsWith(utf8Nbsp)) {
            const int blanks = c == u'\t' ? 8 - column % 8 : 1;
            kept += QString(blanks, QChar(MarkPreformattedBlank));
            column += blanks;
            i += c == u' ' || c == u'\t' ? 1 : utf8Nbsp.size();
            continue;
        }
        if (c == u'&') {
            const qsizetype semicolon = line.mid(i, 11).indexOf(u';') + i;
            if (semicolon > i) {
                const QStringView reference = line.mid(i, semicolon + 1 - i);
                QString written = reference.toString();
                for (const auto &[name, replacement] : references) {
                    if (reference == name)
                        written = replacement;
                }
                kept += written;
                ++column;
                i = semicolon + 1;
                continue;
            }
        }
        kept += c;
        // The later bytes of a UTF-8 letter take no column of their own.
        if (c.unicode() < 0x80 || c.unicode() > 0xBF)
            ++column;
        ++i;
    }
    return kept;
}

// The lines of a preformatted block stay lines, as written: its line ends
// become breaks before the line ends of the page are made blanks, and its
// blanks are kept. As a browser shows it, a line end just after the start tag
// and one just before the end tag make no line.
void KeepPreformattedLines(QString &text)
{
    // The page's own control characters go with the bad symbols later; none
    // may pass for a kept blank meanwhile.
    text.remove(QChar(MarkPreformattedBlank));
    RewritePreformattedBlocks(text, [](QStringView startTag, QStringView content) {
        QString lines = content.toString();
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        lines.replace(u'\r', u'\n');
        if (lines.startsWith(u'\n'))
            lines.remove(0, 1);
        if (lines.endsWith(u'\n'))
            lines.chop(1);
        QStringList kept;
        for (const QStringView line : QStringView(lines).split(u'\n'))
            kept << KeptPreformattedLine(line);
        return startTag.toString() + kept.join(QLatin1String("<br>")) + QStringLiteral("</pre>");
    });
}

void RemoveUnusedTags(QString &text)
{
    KeepPreformattedLines(text);
    text = CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    text.replace(QStringLiteral(" ") + CrLf, CrLf);
    text = CollapseRepeated(text, CrLf, QString(), true);
    RemoveEnclosedText(text, QStringLiteral("<head"), QStringLiteral("</head>"), true);
    ReplaceTagsStartingWith(text, QLatin1String("<!"), QString(), true);
    RemoveNestedElements(text, QStringLiteral("<form"), QStringLiteral("</form>"), true, 500, 200, false);
    RemoveNestedElements(text, QStringLiteral("<script"), QStringLiteral("</script>"), true, 500, 200, false);
    for (const char *pattern : {"<html[^>]*>", "</html[^>]*>", "<body[^>]*>", "</body>", "<div[^>]*>", "</div>",
                                "<style[^>]*>", "</style>"})
        RemoveTagPattern(text, QLatin1String(pattern));
    text.replace(CrLf, QStringLiteral(" "));
    SpanClassesToTags(text);
    for (const char *pattern : {"<span[^>]*>", "</span>", "<v:[^>]*>", "</v:[^>]*>", "<ol[^>]*>", "</ol[^>]*>",
                                "<ul[^>]*>", "</ul[^>]*>", "<dl[^>]*>", "</dl[^>]*>"})
        RemoveTagPattern(text, QLatin1String(pattern));
    ListItemsToParagraphs(text, QStringLiteral("li"));
    ListItemsToParagraphs(text, QStringLiteral("dt"));
    ReplaceTagsStartingWith(text, QLatin1String("<blockquote"), QStringLiteral("<p>"), true);
    text.replace(QStringLiteral("</blockquote>"), QStringLiteral("</p>"));
    ReplaceTagsStartingWith(text, QLatin1String("<address"), QStringLiteral("<p>"), true);
    text.replace(QStringLiteral("</address>"), QStringLiteral("</p>"));
    ReplaceTagsStartingWith(text, QLatin1String("<hr"), QStringLiteral("<br>"), true);
    for (const char *pattern : {"<pb[^>]*>", "<ins[^>]*>", "</ins>", "<big[^>]*>", "</big>", "<small[^>]*>",
                                "</small>", "<cite[^>]*>", "</cite>"})
        RemoveTagPattern(text, QLatin1String(pattern));
    if (SwitchOn(RemoveBookmarksIn)) {
        ReplaceTagsStartingWith(text, QLatin1String("<a"), QString(), true);
        text.replace(QStringLiteral("</a>"), QString());
    }
    if (SwitchOn(RemovePicturesIn))
        ReplaceTagsStartingWith(text, QLatin1String("<img"), QString(), true);
    if (SwitchOn(RemoveTablesIn))
        RemoveNestedElements(text, QStringLiteral("<table"), QStringLiteral("</table>"), true, 500, 200, false);
    else if (SwitchOn(ConvertTablesToHtml))
        UnwrapImportedTables(text, false, 500, 200);
}

void RemoveBadSymbols(QString &text)
{
    for (int code = 0; code < 32; ++code) {
        if (code != 9 && code != 10 && code != 13 && code != MarkPreformattedBlank)
            text.remove(QChar(code));
    }
    text.remove(QStringLiteral("&shy;"));
    text.remove(Utf8Of(173));
    text.replace(QStringLiteral("&lt;"), Utf8Of(139));
    text.replace(QStringLiteral("&gt;"), Utf8Of(155));
    ReplaceNamedEntities(text);
}

// A preformatted line without the tags that leave no markup in the book (code,
// fonts): taken out without the blank that parts the words of other text
// there, since the line keeps its own blanks. Links, pictures and the
// underline, superscript and subscript tags stay.
QString WithoutTagsOfNoMarkup(const QString &line)
{
    static const QRegularExpression tag(QStringLiteral("</?([A-Za-z][A-Za-z0-9]*)[^>]*>"));
    static const QStringList kept = {QStringLiteral("a"), QStringLiteral("img"), QStringLiteral("sub"),
                                     QStringLiteral("sup"), QStringLiteral("u")};
    QString result;
    qsizetype from = 0;
    for (auto it = tag.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (kept.contains(match.captured(1).toLower()))
            continue;
        result += QStringView(line).mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
    }
    result += QStringView(line).mid(from);
    return result;
}

// True when the line holds nothing but blanks and bold or italic marks.
bool IsBlankPreformattedLine(const QString &line)
{
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) {
        const char16_t code = c.unicode();
        return code == u' ' || code == MarkPreformattedBlank || (code >= MarkBoldStart && code <= MarkItalicEnd);
    });
}

void SaveStyles(QString &text)
{
    text.replace(QStringLiteral("<img"), QStringLiteral("<pmg"));
    const QString lineBreak(MarkLineBreak);
    ReplaceTagsStartingWith(text, QLatin1String("<br"), lineBreak, true);
    ReplaceTagsStartingWith(text, QLatin1String("</br"), lineBreak, true);
    ReplaceTagsStartingWith(text, QLatin1String("<b"), QString(MarkBoldStart), true);
    ReplaceTagsStartingWith(text, QLatin1String("</b"), QString(MarkBoldEnd), true);
    ReplaceTagsStartingWith(text, QLatin1String("<strong"), QString(MarkBoldStart), true);
    ReplaceTagsStartingWith(text, QLatin1String("</strong"), QString(MarkBoldEnd), true);
    ReplaceTagsStartingWith(text, QLatin1String("<i"), QString(MarkItalicStart), true);
    ReplaceTagsStartingWith(text, QLatin1String("</i"), QString(MarkItalicEnd), true);
    ReplaceTagsStartingWith(text, QLatin1String("<em"), QString(MarkItalicStart), true);
    ReplaceTagsStartingWith(text, QLatin1String("</em"), QString(MarkItalicEnd), true);
    text.replace(QStringLiteral("<hi>"), QString(MarkItalicStart));
    text.replace(QStringLiteral("</hi>"), QString(MarkItalicEnd));
    text.replace(QStringLiteral("<pmg"), QStringLiteral("<img"));
    if (CurrentHtmlBook().LitSource() || SwitchOn(WordHtmlKeepAllBreaks))
        text.replace(QStringLiteral("<o:p></o:p></p>"), QStringLiteral("</p><p>") + lineBreak + QStringLiteral("</p>"));
    // Preformatted blocks with attributes count as well: a "<pre ...>" left
    // behind would be read as a paragraph that never ends and take in the
    // rest of the book.
    const QString preTag = QStringLiteral("<pre(?: [^>]*)?>");
    const bool manyBlocks
        = CountOccurrences(text, QStringLiteral("<pre>"), false) + CountOccurrences(text, QStringLiteral("<pre "), false)
        >= 10;
    // A preformatted block is a paragraph whose lines are marked as such: a
    // program's output or code, text line by line, never a heading, author or
    // title. So is every block of a page that sets out its text in many styled
    // blocks: turned into plain paragraphs earlier, their lines would lose
    // the mark.
    // An empty line inside a block parts nothing in the book, where each line
    // stands apart already, unless every empty line is to stay.
    const bool keepEmptyLines = SwitchOn(WordHtmlKeepAllBreaks);
    RewritePreformattedBlocks(text, [&](QStringView, QStringView content) {
        QStringList lines;
        for (const QString &line : content.toString().split(lineBreak)) {
            QString kept = WithoutTagsOfNoMarkup(line);
            if (IsBlankPreformattedLine(kept)) {
                if (!keepEmptyLines)
                    continue;
                kept.clear();
            }
            lines << QChar(MarkPreformattedLine) + kept;
        }
        return QStringLiteral("<p>") + lines.join(lineBreak) + QStringLiteral("</p>");
    });
    if (manyBlocks) {
        text = Re(text, preTag, QStringLiteral("<p>"));
        text.replace(QStringLiteral("</pre>"), QStringLiteral("</p>"));
        text.replace(QStringLiteral("<o:p></o:p>"), lineBreak);
    } else {
        text = Re(text, preTag, QString());
        for (const char *tag : {"</pre>", "<o:p>", "</o:p>"})
            text.remove(QLatin1String(tag));
    }
    text.replace(QStringLiteral("&nbsp;"), Utf8Of(160));
    text.replace(QStringLiteral("&#160;"), Utf8Of(160));
    text = CollapseRepeated(text, Utf8Of(160), QString(), true);
    text.replace(CrLf, QStringLiteral(" "));
}

void EscapeInlineTags(QString &text)
{
    text = Re(text, QStringLiteral("</a[^>]*>"), QStringLiteral("&lt;/A&gt;"));
    for (const char *tag : {"sub", "sup", "u"}) {
        const QString name = QLatin1String(tag);
        text.replace(QStringLiteral("<") + name + QStringLiteral(">"), QStringLiteral("&lt;") + name.toUpper() + QStringLiteral("&gt;"));
        text.replace(QStringLiteral("</") + name + QStringLiteral(">"), QStringLiteral("&lt;/") + name.toUpper() + QStringLiteral("&gt;"));
    }
}

// Typography of the text between the tags; tags and their attribute values
// (picture paths such as "../pics/a.png") stay as they are.
void FixTypographyOfText(QString &piece)
{
    piece.remove(Utf8Of(173));
    piece.remove(QStringLiteral("&shy;"));
    piece.replace(Utf8Of(150), QStringLiteral("-"));
    piece.replace(Utf8Of(151), QStringLiteral("-"));
    piece.replace(QStringLiteral("--"), QStringLiteral("-"));
    piece.replace(QStringLiteral("=="), QStringLiteral("-"));
    piece.replace(u'\t', u' ');
    const QString ellipsis = Utf8Of(133);
    piece.replace(QStringLiteral("..."), ellipsis);
    piece.replace(QStringLiteral(".."), ellipsis);
    piece.replace(ellipsis + QStringLiteral("."), ellipsis);
    piece.replace(ellipsis + QStringLiteral(" ."), ellipsis);
    piece = CollapseRepeated(piece, ellipsis, QString(), true);
}

void ReplaceNonStandardSymbols(QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype position = 0;
    // A preformatted block (its paragraph) keeps its dashes and dots as written.
    bool preformatted = false;
    while (position < text.size()) {
        const qsizetype open = text.indexOf(u'<', position);
        QString piece = text.mid(position, open < 0 ? -1 : open - position);
        preformatted = preformatted || piece.contains(QChar(MarkPreformattedLine));
        if (!preformatted)
            FixTypographyOfText(piece);
        result += piece;
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open);
        const qsizetype end = close < 0 ? text.size() : close + 1;
        const QStringView tag = QStringView(text).mid(open, end - open);
        preformatted = preformatted && !tag.startsWith(u"</p");
        result += tag;
        position = end;
    }
    text = CollapseBlanksAndTrim(result);
    // Blanks just inside bold and italic go outside, so no words stick together.
    for (const char16_t start : {MarkBoldStart, MarkItalicStart}) {
        text.replace(QString(QChar(start)) + QStringLiteral(" "), QStringLiteral(" ") + QChar(start));
        text.replace(QStringLiteral(" ") + QChar(start + 1), QString(QChar(start + 1)) + QStringLiteral(" "));
    }
    text.replace(Utf8Of(160), QStringLiteral(" "));
    text = CollapseBlanksAndTrim(text);
    ReplaceTagsStartingWith(text, QLatin1String("<h"), QStringLiteral("<h>"), true);
    ReplaceTagsStartingWith(text, QLatin1String("</h"), QStringLiteral("</h>"), true);
}

} // namespace

void RecoverOriginalFormats(const QString &text)
{
    ShowStatusMessage(QStringLiteral("...looking for original formats..."));
    HtmlBookState &book = CurrentHtmlBook();
    book.docAuthor.clear();
    book.docTitle.clear();
    book.titleMarks = {QStringLiteral("MsoTitle"), QStringLiteral("head")};
    book.titleMarkCount = 1;
    if (SwitchOn(AlwaysUseKeywords)) {
        book.titleMarks << QStringLiteral("align=center") << QStringLiteral("text-align:center");
        book.titleMarkCount = 3;
    }
    int count = book.titleMarkCount;
    AddCenteredClassesFromStyleText(count);
    ImportStyleText.clear();
    book.boldSpanClasses = {QString()};
    book.italicSpanClasses = {QString()};
    const qsizetype headStart = text.indexOf(QLatin1String("<head>"));
    const qsizetype headEnd = text.indexOf(QLatin1String("</head>"));
    if (headStart < 0 || headEnd < 0 || headEnd < headStart + 10)
        return;
    const QString head = text.mid(headStart, headEnd - headStart);
    const QString bodyStart = BodyStart(text, headEnd);
    if (!bodyStart.isEmpty()) {
        // A web page names its author on purpose (its author META); a
        // document's author property often names whoever typed it, so it
        // counts only when the body names it too.
        book.docAuthor = RecordedValue(head, QStringLiteral("<o:Author>"), QStringLiteral("</o:Author>"),
                                       book.WebPageSource() ? nullptr : &bodyStart);
        book.docTitle = RecordedValue(head, QStringLiteral("<title>"), QStringLiteral("</title>"), &bodyStart);
    }
    AddCssClassesWithDeclaration(head, count, QStringLiteral("text-align:center;"), true);
    if (SwitchOn(WordHtmlDetectTitlesByBold))
        AddCssClassesWithDeclaration(head, count, QStringLiteral("font-weight:bold;"), true);
    ReadCssSpanClasses(head, QStringLiteral("font-weight:bold;"), book.boldSpanClasses, true, true, ExcludedClasses);
    ReadCssSpanClasses(head, QStringLiteral("font-style:italic;"), book.italicSpanClasses, true, true,
                       ExcludedClasses);
}

void CleanHtmlBeforeConversion(QString &text)
{
    Status("getting styles...");
    RecoverOriginalFormats(text);
    Status("removing non-used tags...");
    RemoveUnusedTags(text);
    Status("removing bad symbols...");
    RemoveBadSymbols(text);
    Status("saving styles...");
    SaveStyles(text);
    Status("replacing html entities...");
    EscapeInlineTags(text);
    Status("replacing non-standard symbols...");
    ReplaceNonStandardSymbols(text);
}

void UnwrapImportedTables(QString &text, bool matchCase, int maxTables, int maxNesting)
{
    if (!text.contains(QLatin1String("<table")))
        return;
    ShowStatusMessage(QStringLiteral("...converting tables to html...making replacements..."));
    for (const char *pattern : {"<tbody[^>]*>", "</tbody>", "<thead[^>]*>", "</thead>", "<tfoot[^>]*>", "</tfoot>",
                                "<caption[^>]*>", "</caption>", "<colgroup[^>]*>", "</colgroup>", "<col[^>]*>",
                                "</col>", "<tr[^>]*>", "</tr>", "<td[^>]*>", "</td>", "<th[^>]*>", "</th>"})
        RemoveTagPattern(text, QLatin1String(pattern));
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int done = 0; done <= maxTables; ++done) {
        const qsizetype start = text.indexOf(QLatin1String("<table"), 0, cs);
        if (start < 0)
            return;
        qsizetype end = text.indexOf(QLatin1String("</table>"), start, cs);
        if (end < 0)
            return;
        int nested = 0;
        qsizetype inner = text.indexOf(QLatin1String("<table"), start + 1, cs);
        while (inner >= 0 && inner < end) {
            end = text.indexOf(QLatin1String("</table>"), end + 1, cs);
            if (++nested > maxNesting || end < 0)
                return;
            ShowStatusMessage(QStringLiteral("...converting tables to html...") + QString::number(nested + 1));
            inner = text.indexOf(QLatin1String("<table"), inner + 1, cs);
        }
        QString content = text.mid(start, end + 8 - start);
        content = RegExpReplace(content, QStringLiteral("<table[^>]*>"), QString(), matchCase);
        content.remove(QStringLiteral("</table>"), cs);
        content.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        content.replace(Utf8Of(160), QStringLiteral(" "));
        content = CollapseBlanksAndTrim(content);
        text.replace(start, end + 8 - start, content);
    }
}
