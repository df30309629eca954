/*
 * The LIT import's text steps after unpacking: LitStandardizeHtml joins the text parts into one
 * HTML page for the HTML converter and gathers the style sheets into ImportStyleText,
 * LitImportAsText sends joined HTML through the plain-text engine, and LitMakeTitleHeaders
 * replaces old title and author headings with new ones. CurrentBookTitle and CurrentBookAuthor are
 * read here and must be set before the first and last of these run. LitMakeTitleHeaders needs a
 * book that already holds "<DIV></DIV>", as the text engine writes when asked for a leading empty
 * div.
 */
#include "quillery/import/LitFunctions.h"

#include "platform/regexp/RegExp.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/FileTypeDetection.h"
#include "quillery/import/HtmlBookCleanup.h"
#include "quillery/import/InlineTagBlanks.h"
#include "quillery/import/PreformattedBlocks.h"
#include "quillery/import/ReEncoding.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <QStringList>

namespace {

// Every match of `pattern` is deleted from the text.
void RemoveLitMatches(QString &text, const char *pattern)
{
    text = RegExp(QLatin1String(pattern), true, true).Replace(text, QString());
}

// A part that is not HTML, as paragraphs of the plain-text engine.
QString TextPartAsHtml(QString text, const QString &sourceExt)
{
    // What TakeTextOut returns travels with the part to the converter as its fileText.
    const TxtFileText fileText = TakeTextOut(text, sourceExt);
    // Each call uses the same two file names in the temp folder, so a part's files are gone before
    // the next part is converted.
    const QString textPath = DriverTextPath(QStringLiteral("0000_005"));
    const QString htmlPath = InstanceTempFolder + QStringLiteral("/0000_005.html");
    QString html;
    // When writing fails `html` stays empty, and the part adds nothing to the joined page but the
    // caller's "<br>".
    if (WriteWholeFile(textPath, text)) {
        ConvertTxtFileToHtml0(
            textPath, {.asBookPart = true, .partOutputPath = htmlPath, .sourceExt = sourceExt, .fileText = fileText});
        html = ReadWholeFile(htmlPath);
    }
    // Both files are deleted whether or not the conversion ran.
    FileOperation(FoDeleteFiles, textPath);
    FileOperation(FoDeleteFiles, htmlPath);
    return html;
}

// The body of an HTML part; the first part's head is kept in front.
QString HtmlPartBody(QString text, bool first)
{
    // Only a lowercase "<head>" and "</head>" are kept; the search below that drops the head
    // ignores case, so an upper-case head of the first part is lost. 7 is the length of "</head>".
    QString head;
    if (first) {
        const qsizetype headStart = text.indexOf(QLatin1String("<head>"));
        const qsizetype headEnd = headStart < 0 ? -1 : text.indexOf(QLatin1String("</head>"), headStart);
        if (headEnd >= 0)
            head = text.left(headEnd + 7);
    }
    const qsizetype headEnd = text.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
    if (headEnd >= 0) {
        text.remove(0, headEnd + 7);
    } else {
        const qsizetype body = text.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
        // A "<body" at position 0 leaves nothing to cut in front of it.
        if (body > 0)
            text.remove(0, body);
    }
    // The extractor writes the page's tree and, after its end tag, the tag
    // number of the page's last closing tag as a character: no text of the
    // book. Right before the break that joins the parts it made the word
    // processor read the break as text ("br>").
    const qsizetype pageEnd = text.lastIndexOf(QLatin1String("</html>"), -1, Qt::CaseInsensitive);
    if (pageEnd >= 0)
        text.truncate(pageEnd);
    // Only the first caret in the part is deleted.
    const qsizetype caret = text.indexOf(QLatin1Char('^'));
    if (caret >= 0)
        text.remove(caret, 1);
    // With the part's own html and body tags gone, the joined parts form one page whose wrapper
    // the caller adds.
    for (const char *pattern : {"<html[^>]*>", "</html[^>]*>", "<body[^>]*>"})
        RemoveLitMatches(text, pattern);
    text.remove(QStringLiteral("</body>"), Qt::CaseInsensitive);
    // The kept head needs a new "<body>", since the part's own one was deleted above.
    return head.isEmpty() ? text : head + QStringLiteral("\r\n<body>") + text;
}

// A heading's plain words: tags go, "&nbsp;" and any other reference of up to 8 characters become
// blanks, blank runs are collapsed and the ends trimmed. Example: "<B>War&amp;Peace</B>" gives
// "War Peace".
QString PlainHeadingText(QString text)
{
    text = RegExp(QStringLiteral("<[^>]*>"), false, true).Replace(text, QString());
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text = RegExp(QStringLiteral("&[^;]{0,8};"), false, true).Replace(text, QStringLiteral(" "));
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    return TrimAsciiBlanks(text);
}

// Filled by MakeHeading: `heading` is always set, `subtitle` only when an old heading was found
// and differs from the name.
struct Heading
{
    QString heading; // the new heading
    QString subtitle; // an old heading of another text, kept below
    bool oldHoldsName = false; // the old heading holds the name somewhere
};

// Takes the old heading `id` out of `text` and builds the new one for `name`.
Heading MakeHeading(QString &text, const QString &id, const QString &name, const QString &color)
{
    Heading made;
    made.heading = QStringLiteral("<H2 id=%1 align=center><FONT color=%2><B>%3</B></FONT></H2>").arg(id, color, name);
    // The old heading is found only by an exact, case-sensitive "<H2 id=" plus the id; 5 is the
    // length of "</H2>".
    const qsizetype start = text.indexOf(QStringLiteral("<H2 id=") + id);
    const qsizetype end = start < 0 ? -1 : text.indexOf(QLatin1String("</H2>"), start);
    // No old heading: only the new one, with no subtitle and oldHoldsName false.
    if (end < 0)
        return made;
    const QString old = PlainHeadingText(text.mid(start, end + 5 - start));
    text.remove(start, end + 5 - start);
    const qsizetype at = old.indexOf(name, 0, Qt::CaseInsensitive);
    made.oldHoldsName = at >= 0;
    // The old heading counts as the name itself when the name starts at position 0 or 1 and the
    // lengths differ by less than 3. Example: name "Tolstoy", old "Tolstoy." (8 against 7) gives
    // no subtitle; old "Leo Tolstoy" finds it at 4 and gets one.
    if ((at == 0 || at == 1) && qAbs(old.size() - name.size()) < 3)
        return made;
    made.subtitle = QStringLiteral("<SPAN id=subtitle><DIV align=center><FONT color=%1><B>%2</B></FONT></DIV></SPAN>")
                        .arg(SubtitleColor, old);
    return made;
}

} // namespace

void LitStandardizeHtml(const QStringList &parts, const QString &outputPath, const QString &sourceExt)
{
    QString joined;
    bool first = true;
    // Emptied first so that only this book's sheets reach the converter.
    ImportStyleText.clear();
    for (const QString &part : parts) {
        const QString name = FileOperation(FoFileName, part);
        if (FileOperation(FoExtension, part).toLower() == QLatin1String("css")) {
            ImportStyleText += ReadWholeFile(part);
            continue;
        }
        QString text;
        const bool html = LooksLikeHtml(text, part);
        // Links into this same part ("name#x") become "#x", which still points home once the parts
        // are one page.
        text.replace(name + QLatin1Char('#'), QStringLiteral("#"));
        text = html ? HtmlPartBody(text, first) : TextPartAsHtml(text, sourceExt);
        // Cleared after the first part that is not a sheet, so a text part first leaves no HTML
        // part its head.
        first = false;
        // Each part ends with a break so that its last line and the next part's first do not run
        // together.
        joined += text + QStringLiteral("<br>");
    }

    // Soft-hyphen references are deleted outright.
    joined.remove(QStringLiteral("&#173;"));
    // A "d:hw" element becomes a named anchor with its id as name; every other "d:" tag becomes a
    // div tag.
    joined.replace(QStringLiteral("<d:hw id="), QStringLiteral("<a name="));
    joined.replace(QStringLiteral("</d:hw>"), QStringLiteral("</a>"));
    joined = RegExp(QStringLiteral("<d:[^>]*>"), false, true).Replace(joined, QStringLiteral("<div>"));
    joined = RegExp(QStringLiteral("</d:[^>]*>"), false, true).Replace(joined, QStringLiteral("</div>"));
    joined.replace(QStringLiteral("<li>"), QStringLiteral("<div>"));
    joined.replace(QStringLiteral("</li>"), QStringLiteral("</div>"));
    // The blanks of preformatted blocks are their text.
    RewriteOutsidePreformattedBlocks(joined, [](QString &stretch) {
        stretch.replace(QStringLiteral("&#160;"), QStringLiteral(" "));
        stretch.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        CollapseRepeated(stretch, QStringLiteral(" "), QString(), true);
        MoveBlanksOutsideInlineTags(stretch);
    });

    // The wrapper start tags are added only when missing, while the end tags are always appended,
    // since the parts' own end tags were deleted.
    if (!joined.contains(QLatin1String("<body"), Qt::CaseInsensitive))
        joined.prepend(QStringLiteral("<body>"));
    if (!joined.contains(QLatin1String("<html"), Qt::CaseInsensitive))
        joined.prepend(QStringLiteral("<html>"));
    joined += QStringLiteral("</body></html>");
    // The names go in only where an exact lowercase "<body>" is found, author before title;
    // without one they are dropped.
    if (SwitchOn(KeepBookFormat)) {
        QString names;
        if (!CurrentBookAuthor.isEmpty())
            names += QStringLiteral("<p id=ItIsLitBookAuthor>") + CurrentBookAuthor + QStringLiteral("</p>");
        if (!CurrentBookTitle.isEmpty())
            names += QStringLiteral("<p id=ItIsLitBookTitle>") + CurrentBookTitle + QStringLiteral("</p>");
        const qsizetype body = joined.indexOf(QLatin1String("<body>"));
        if (body >= 0)
            joined.insert(body + 6, names);
    }
    (void)WriteWholeFile(outputPath, joined);
}

// The text is re-encoded through the browser step and then from UTF-8 into the input code page
// before the plain-text engine reads it from a file.
QString LitImportAsText(QString text, const ImportRequest &request)
{
    const int codePage = GetInputCodePage();
    ConvertFileEncodingWithBrowser(text, CodePageToHtmlCharset(codePage), QStringLiteral("utf-8"), true, false);
    ConvertUtf8ToCodePage(text, codePage);
    const QString textPath = DriverTextPath(request.bookName);
    const QString bookPath = DriverBookPath(request, request.bookName);
    // leadingEmptyDiv gives the book the "<DIV></DIV>" that LitMakeTitleHeaders puts its headings
    // after.
    const TxtConversion conversion {
        .markupMode = QStringLiteral("False"), .leadingEmptyDiv = true, .sourceExt = request.inputExt};
    // The book's path only when both writing the text and making the book succeed.
    return WriteWholeFile(textPath, text) && MakeBookFromTextFile(textPath, bookPath, conversion)
        ? bookPath
        : QString();
}

void LitMakeTitleHeaders(QString &text)
{
    // Title first, then author; each call deletes its old heading from `text`, and an empty name
    // leaves a default Heading with no tags.
    Heading title, author;
    if (!CurrentBookTitle.isEmpty())
        title = MakeHeading(text, QStringLiteral("BookTitle"), CurrentBookTitle, BookTitleColor);
    if (!CurrentBookAuthor.isEmpty())
        author = MakeHeading(text, QStringLiteral("BookAuthor"), CurrentBookAuthor, BookAuthorColor);
    const qsizetype anchor = text.indexOf(QLatin1String("<DIV></DIV>"));
    // Without the anchor no heading is added, yet the old headings are already deleted.
    if (anchor < 0)
        return;
    QString inserted = author.heading + title.heading;
    // An old heading that has the name only among other words is dropped rather than kept as a
    // subtitle.
    if (!author.oldHoldsName)
        inserted += author.subtitle;
    if (!title.oldHoldsName)
        inserted += title.subtitle;
    // 11 is the length of "<DIV></DIV>", so the headings follow it.
    text.insert(anchor + 11, inserted);
}
