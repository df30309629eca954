/*
 * Builds the book's description page from its description element. BuildFb2DescriptionBlock
 * extracts title-info, document-info, publish-info and custom-info in that order, and each helper
 * appends labelled lines to the shared Fb2DescriptionHtml. Along the way it sets globals that
 * later steps read: the book title, the author list, the sequence subtitle and the annotation.
 * RemoveRepeatedBookTitle then uses the title and authors to drop a body title that only repeats
 * them. The raw description and the built page are written to the work folder, and
 * InsertFb2DescriptionIntoText later reads that page back and splices its block into the book's
 * HTML at an end mark.
 */
#include "quillery/import/Fb2Description.h"

#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/Fb2BodyToHtml0.h"
#include "quillery/import/Fb2ImportState.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"
#include "quillery/text/Utf8TextVariants.h"

#include <QString>
#include <QStringList>

namespace {

const QString LabelColor = QStringLiteral("#008000");
const QString DescQuote = QStringLiteral("\"");
constexpr int MostAuthors = 20;

// One element found by fieldOf. `element` is the whole element as found, and `end` is the position
// GetElementContent1 reports. Callers continue searching from `end` and treat a negative value as
// no element.
struct Field
{
    QString element;
    QString text; // tags and no-break spaces as blanks, trimmed
    int end = -1;
    // An element holding only tags or blanks counts as absent.
    bool present() const { return !IsEmptyText(text, true); }
};

// The search starts at `from`. The fixed flags passed to GetElementContent1 fill in both the raw
// element and its blank-separated text.
Field fieldOf(const QString &text, const QString &open, const QString &close, bool matchCase, int from = 0)
{
    Field f;
    int position = from;
    GetElementContent1(text, open, close, position, f.end, f.element, f.text, true, matchCase, false, true, true);
    return f;
}

QString fieldLine(const QString &label, const QString &value)
{
    return "<DIV align=justify><FONT color=" + LabelColor + ">" + label + ":&nbsp;</FONT>" + value + "</DIV>" + CrLf;
}

// Adds nothing when the element is missing or empty.
void appendField(const QString &text, const QString &tag, const QString &label, bool matchCase = true)
{
    const Field f = fieldOf(text, "<" + tag + ">", "</" + tag + ">", matchCase);
    if (f.present())
        Fb2DescriptionHtml += fieldLine(label, TrimAsciiBlanks(f.text));
}

QString sectionHeading(const QString &title)
{
    return "<DIV align=center><B><FONT color=#0000FF size=4>" + title + "</FONT></B></DIV>" + CrLf;
}

// The ending is appended straight to the name FileOperation returns, with no separator, so all of
// a book's description files share that stem.
QString descriptionFileOf(const QString &folder, const QString &bookPath, const QString &ending)
{
    return folder + QLatin1Char('/') + FileOperation(FoNameWithoutExtension, bookPath) + ending;
}

// The block is wrapped in <fb2_description> tags, which are the markers
// InsertFb2DescriptionIntoText searches for when it reads the page back.
QString descriptionPage(const QString &block)
{
    return "<HTML>" + CrLf + MakeMetaCharsetTag(false, true) + CrLf + "<BODY style=" + DescQuote
        + "FONT-WEIGHT:normal; FONT-SIZE:small; MARGIN-LEFT:4px; MARGIN-RIGHT:4px; MARGIN-TOP:2px; "
          "MARGIN-BOTTOM:2px; LINE-HEIGHT:normal; FONT-FAMILY:Times New Roman"
        + DescQuote + " text=#000000 bgColor=#F8F8FF>" + CrLf + "<fb2_description>" + CrLf + block + CrLf
        + "</fb2_description></BODY></HTML>";
}

// Works on copies, because ConvertFb2BodyToHtml0 edits in place and FormatDescriptionParagraphs
// may clear the colour strings it is given.
void appendConvertedPart(const QString &element, const QString &label, const QString &labelColor,
                         const QString &textColor)
{
    QString html = element;
    ConvertFb2BodyToHtml0(html, true, false);
    QString lc = labelColor;
    QString tc = textColor;
    FormatDescriptionParagraphs(html, label, lc, tc);
    Fb2DescriptionHtml += html;
}

void appendTitleInfo(const QString &description, const QString &titleInfo)
{
    // The heading carries the anchor name that InsertFb2DescriptionIntoText points the "_False"
    // links at.
    Fb2DescriptionHtml += sectionHeading(QStringLiteral("<A id=Duredir_Book_Description name=Duredir_Book_Description_Name>"
                                                 "Title Info</A>"));
    // Genre is searched in the whole description with an opening pattern that lacks ">", so genre
    // tags with attributes match too.
    const Field genre = fieldOf(description, QStringLiteral("<genre"), QStringLiteral("</genre>"), true);
    if (genre.present())
        Fb2DescriptionHtml += fieldLine(QStringLiteral("genre"), TrimAsciiBlanks(genre.text));

    // Only author elements before <translators> count as the book's authors, and this call also
    // sets CurrentBookAuthor.
    const qsizetype translators = titleInfo.indexOf(QLatin1String("<translators>"), 0, Qt::CaseInsensitive);
    AppendFb2PersonLines(translators >= 0 ? titleInfo.left(translators + 1) : titleInfo, QStringLiteral("author"), true);

    const Field title = fieldOf(titleInfo, QStringLiteral("<book-title>"), QStringLiteral("</book-title>"), true);
    if (title.present()) {
        Fb2DescriptionHtml += fieldLine(QStringLiteral("title"), TrimAsciiBlanks(title.text));
        CurrentBookTitle = TrimAsciiBlanks(title.text);
    }

    const Field annotation = fieldOf(description, QStringLiteral("<annotation>"), QStringLiteral("</annotation>"), true);
    // The annotation goes through MakeFb2AnnotationSpan, which also stores Fb2AnnotationHtml, and
    // then the fragment conversion. Black is passed as the text colour so
    // FormatDescriptionParagraphs clears it and adds no FONT wrapper. No label is given.
    if (annotation.present()) {
        QString html = annotation.element;
        MakeFb2AnnotationSpan(html);
        ConvertFb2BodyToHtml0(html, true, false);
        QString none;
        QString black = QStringLiteral("#000000");
        FormatDescriptionParagraphs(html, QString(), none, black);
        if (!html.isEmpty())
            Fb2DescriptionHtml += "<DIV align=center><FONT color=" + LabelColor + ">Annotation</FONT></DIV>" + CrLf + html;
    }

    appendField(titleInfo, QStringLiteral("keywords"), QStringLiteral("keywords"));
    AppendFb2DateLine(titleInfo);
    appendField(titleInfo, QStringLiteral("src-lang"), QStringLiteral("src-language"));
    AppendFb2SequenceLine(titleInfo);
    Fb2SequenceSubtitle = MakeFb2SequenceSubtitle(titleInfo);
    // Translators are listed without changing the book's author.
    const Field translatorList = fieldOf(titleInfo, QStringLiteral("<translators>"), QStringLiteral("</translators>"), true);
    if (translatorList.present())
        AppendFb2PersonLines(translatorList.element, QStringLiteral("translator"), false);
}

void appendDocumentInfo(const QString &info)
{
    Fb2DescriptionHtml += sectionHeading(QStringLiteral("Document Info"));
    AppendFb2PersonLines(info, QStringLiteral("author"), false);
    const Field program = fieldOf(info, QStringLiteral("<program-used>"), QStringLiteral("</program-used>"), true);
    // Trailing blanks are cut. The program's own name is appended unless the value, with blanks
    // collapsed, already contains it in any letter case.
    if (program.present()) {
        QString value = program.text;
        while (value.endsWith(QLatin1Char(' ')))
            value.chop(1);
        if (!CollapseBlanks(value).contains(QLatin1String("Quillery"), Qt::CaseInsensitive))
            value += QStringLiteral(", Quillery");
        Fb2DescriptionHtml += fieldLine(QStringLiteral("program used"), value);
    }
    AppendFb2DateLine(info);
    for (const char *tag : {"src-url", "src-ocr", "id", "version"})
        appendField(info, QLatin1String(tag), QLatin1String(tag));
    const Field history = fieldOf(info, QStringLiteral("<history>"), QStringLiteral("</history>"), true);
    if (history.present())
        appendConvertedPart(history.element, QStringLiteral("history"), LabelColor, QString());
}

void appendPublishInfo(const QString &info)
{
    Fb2DescriptionHtml += sectionHeading(QStringLiteral("Publish Info"));
    for (const char *tag : {"book-name", "publisher", "city", "year"})
        appendField(info, QLatin1String(tag), QLatin1String(tag));
    AppendFb2SequenceLine(info);
}

void appendCustomInfo(const Field &custom)
{
    Fb2DescriptionHtml += sectionHeading(QStringLiteral("Custom Info"));
    int position = 0;
    int end = -1;
    QString infoType;
    QString unused;
    // Reads the info-type attribute from "info-type=" up to the next ">". For example, the run
    // `info-type="general">` loses the 10 characters of "info-type=", then its quotes and angle
    // brackets, leaving general.
    GetElementContent1(custom.element, QStringLiteral("info-type="), QStringLiteral(">"), position, end, infoType,
                       unused, false, true, false, false, false);
    if (!IsEmptyText(infoType)) {
        const qsizetype at = infoType.indexOf(QLatin1String("info-type="), 0, Qt::CaseInsensitive);
        if (at >= 0)
            infoType.remove(at, 10);
        infoType.remove(QLatin1Char('"')).remove(QLatin1Char('<')).remove(QLatin1Char('>'));
        Fb2DescriptionHtml += fieldLine(QStringLiteral("info-type"), infoType);
    }
    // The content uses the tag-free text rather than the element, and is written as one justified
    // black paragraph.
    QString text = custom.text;
    ConvertFb2BodyToHtml0(text, true, false);
    Fb2DescriptionHtml += "<DIV align=justify><FONT color=#000000>" + TrimAsciiBlanks(text) + "</FONT></DIV>" + CrLf;
}

} // namespace

void BuildFb2DescriptionBlock(const QString &fb2Text, const QString &workFolder)
{
    // Both results are cleared first, so a book without a description leaves DescriptionHtml0File
    // empty and carries no page over from an earlier book.
    DescriptionHtml0File.clear();
    Fb2DescriptionHtml.clear();
    ShowStatusMessage(QStringLiteral("...getting fb2 description..."));
    const Field description = fieldOf(fb2Text, QStringLiteral("<description>"), QStringLiteral("</description>"), true);
    if (!description.present())
        return;
    // A description file that cannot be written simply stays absent. The book was
    // decoded to UTF-8, so the file says so: read without a declaration it would
    // be taken for windows-1251.
    (void)WriteWholeFile(descriptionFileOf(workFolder, LoadedFilePath, QStringLiteral("Description.fb2")),
                         QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n") + description.element);
    // Line ends and tabs inside the fields are white space between words.
    QString d = description.element;
    // The parts are searched in this whitespace-normalised copy, while Description.fb2 receives
    // the element as found.
    WhiteSpaceRunsToBlanks(d, Fb2InlineTags);

    // The order of these lookups sets the order of the page's sections.
    const Field titleInfo = fieldOf(d, QStringLiteral("<title-info>"), QStringLiteral("</title-info>"), true);
    if (titleInfo.present())
        appendTitleInfo(d, titleInfo.element);
    const Field documentInfo = fieldOf(d, QStringLiteral("<document-info>"), QStringLiteral("</document-info>"), true);
    if (documentInfo.present())
        appendDocumentInfo(documentInfo.element);
    const Field publishInfo = fieldOf(d, QStringLiteral("<publish-info>"), QStringLiteral("</publish-info>"), true);
    if (publishInfo.present())
        appendPublishInfo(publishInfo.element);
    const Field custom = fieldOf(d, QStringLiteral("<custom-info"), QStringLiteral("</custom-info>"), true);
    if (custom.present())
        appendCustomInfo(custom);

    // Repeated line ends are collapsed. The html0 file is named and written only when some field
    // produced output.
    CollapseRepeated(Fb2DescriptionHtml, CrLf, QString(), true);
    Fb2DescriptionHtml = TrimBlanks(Fb2DescriptionHtml);
    if (Fb2DescriptionHtml.isEmpty())
        return;
    DescriptionHtml0File = descriptionFileOf(workFolder, LoadedFilePath, QStringLiteral("Description.html0"));
    Fb2DescriptionPage = descriptionPage(Fb2DescriptionHtml);
    (void)WriteWholeFile(DescriptionHtml0File, Fb2DescriptionPage);
}

// Reads up to MostAuthors author elements, each search starting at the previous one's end, and
// stops at the first missing or empty one. Name parts are joined with no-break spaces for display
// and with blanks for the author list. For example, first name Ann and last name Lee give
// "Ann&nbsp;Lee" on the page, and with a second author Bo Kim the list becomes "Ann Lee, Bo Kim".
void AppendFb2PersonLines(const QString &text, const QString &role, bool setBookAuthor)
{
    QString names;
    int from = 0;
    for (int n = 1; n <= MostAuthors; ++n) {
        const Field author = fieldOf(text, QStringLiteral("<author>"), QStringLiteral("</author>"), false, from);
        if (author.end < 0 || !author.present())
            break;
        QString display;
        QString plain;
        for (const char *part : {"first-name", "middle-name", "last-name"}) {
            const Field f = fieldOf(author.element, QStringLiteral("<%1>").arg(QLatin1String(part)),
                                    QStringLiteral("</%1>").arg(QLatin1String(part)), false);
            if (!f.present())
                continue;
            display += (QLatin1String(part) == QLatin1String("first-name") ? QString() : QStringLiteral("&nbsp;"))
                + TrimAsciiBlanks(f.text);
            plain += QLatin1Char(' ') + TrimAsciiBlanks(f.text);
        }
        if (!display.isEmpty())
            Fb2DescriptionHtml += fieldLine(role, TrimAsciiBlanks(display));
        const Field nickname = fieldOf(author.element, QStringLiteral("<nickname>"), QStringLiteral("</nickname>"), false);
        const Field email = fieldOf(author.element, QStringLiteral("<email>"), QStringLiteral("</email>"), false);
        // Nickname and e-mail lines follow after an extra line end.
        if (nickname.present() || email.present()) {
            Fb2DescriptionHtml += CrLf;
            if (nickname.present())
                Fb2DescriptionHtml += fieldLine(QStringLiteral("nickname"), TrimAsciiBlanks(nickname.text));
            if (email.present())
                Fb2DescriptionHtml += fieldLine(QStringLiteral("e-mail"), TrimAsciiBlanks(email.text));
        }
        if (setBookAuthor)
            names += (n == 1 ? QString() : QStringLiteral(", ")) + TrimAsciiBlanks(plain);
        from = author.end;
    }
    // CurrentBookAuthor is replaced only when at least one author gave a name.
    if (setBookAuthor && !names.isEmpty())
        CurrentBookAuthor = names;
}

// Only date elements that have a value attribute match. The text between the element's first two
// quotes, when not empty, is shown as "(value=...)", followed by the date's own text with quotes
// removed.
void AppendFb2DateLine(const QString &text)
{
    const Field date = fieldOf(text, QStringLiteral("<date value="), QStringLiteral("</date>"), false);
    if (date.element.isEmpty())
        return;
    QString line = "<DIV align=justify><FONT color=" + LabelColor + ">date:&nbsp;</FONT>";
    const qsizetype q1 = date.element.indexOf(QLatin1Char('"'));
    const qsizetype q2 = q1 >= 0 ? date.element.indexOf(QLatin1Char('"'), q1 + 1) : -1;
    if (q2 > q1 + 1)
        line += "(value=" + date.element.mid(q1 + 1, q2 - q1 - 1) + ")";
    int position = 0;
    int end = -1;
    QString element;
    QString plain;
    GetElementContent1(text, QStringLiteral("<date value="), QStringLiteral("</date>"), position, end, element, plain,
                       true, false, false, false, true);
    if (!IsEmptyText(plain))
        line += QLatin1Char(' ') + QString(plain).remove(QLatin1Char('"'));
    Fb2DescriptionHtml += line + "</DIV>" + CrLf;
}

// Worked example: `<sequence name="Saga" number="2"/>` first loses the "/" before ">". Then mid(9,
// size - 10) drops "<sequence" and the final ">", leaving name="Saga" number="2". Each quote
// followed by a blank becomes "; " and the remaining quotes go, so the line reads (name=Saga;
// number=2).
void AppendFb2SequenceLine(const QString &text)
{
    Field tag = fieldOf(text, QStringLiteral("<sequence"), QStringLiteral(">"), false);
    QString value = tag.element.replace(QLatin1String("/>"), QLatin1String(">"));
    if (IsEmptyText(value))
        return;
    value = TrimAsciiBlanks(value.mid(9, value.size() - 10));
    value.replace(QLatin1String("\" "), QLatin1String("; "));
    value.remove(QLatin1Char('"'));
    value.replace(QLatin1Char('<'), QLatin1Char(' ')).replace(QLatin1Char('>'), QLatin1Char(' '));
    value = CollapseBlanksAndTrim(value);
    Fb2DescriptionHtml += "<DIV align=justify><FONT color=" + LabelColor + ">sequence:&nbsp;</FONT>(" + value + ")</DIV>" + CrLf;
}

// Gives "(Saga - 2)" for name Saga and number 2, the bare name when there is no number, and
// nothing when there is no sequence tag or both values are empty.
QString MakeFb2SequenceSubtitle(const QString &text)
{
    const Field tag = fieldOf(text, QStringLiteral("<sequence"), QStringLiteral(">"), false);
    if (IsEmptyText(tag.element))
        return QString();
    const QString name = CollapseBlanksAndTrim(GetAttributeValue(tag.element, QStringLiteral("name"), false));
    const QString number = TrimAsciiBlanks(GetAttributeValue(tag.element, QStringLiteral("number"), false));
    const QString subtitle = number.isEmpty() ? name : "(" + name + " - " + number + ")";
    if (subtitle.isEmpty())
        return QString();
    return "<SPAN id=subtitle><DIV align=center><FONT color=" + SubtitleColor + "><B>" + subtitle
        + "</B></FONT></DIV></SPAN>";
}

// Reduces an annotation to plain paragraphs. Each </p> becomes a carriage return that marks a
// paragraph end, and no-break spaces become blanks. &lt; and &gt; become the byte text of table
// entries 139 and 155 before any stripping. Other entities of up to 8 characters, and all tags,
// then become blanks.
void MakeFb2AnnotationSpan(QString &text)
{
    WhiteSpaceRunsToBlanks(text, Fb2InlineTags);
    text.replace(QLatin1String("</p>"), QLatin1String("\r"));
    text.replace(Win1251Utf8Table.value(160), QLatin1String(" ")).replace(QLatin1String("&#160;"), QLatin1String(" "));
    text.replace(QLatin1String("&lt;"), Win1251Utf8Table.value(139)).replace(QLatin1String("&gt;"), Win1251Utf8Table.value(155));
    text = RegExpReplace(text, QStringLiteral("&[^;]{0,8};"), QStringLiteral(" "), true);
    text = RegExpReplace(text, QStringLiteral("<[^>]*>"), QStringLiteral(" "), true);
    text = CollapseBlanksAndTrim(text);
    const QString open = QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;");
    QString paragraphs;
    if (!text.contains(QLatin1Char('\r'))) {
        if (!text.isEmpty())
            paragraphs = open + text + "</DIV>";
    } else {
        // Each non-blank paragraph becomes an indented justified block, and a leading "- " is
        // bound to the next word with a no-break space.
        for (QString piece : text.split(QLatin1Char('\r'))) {
            piece = TrimAsciiBlanks(piece);
            if (IsEmptyTextUtf8(piece, false))
                continue;
            if (piece.startsWith(QLatin1String("- ")))
                piece.replace(0, 2, QStringLiteral("-&nbsp;"));
            paragraphs += open + piece + "</DIV>";
        }
    }
    // The text is emptied when no paragraph remains, and Fb2AnnotationHtml is set only when there
    // is at least one.
    text.clear();
    if (paragraphs.isEmpty())
        return;
    text = "<SPAN id=annotation><FONT color=" + AnnotationColor + ">" + paragraphs + "</FONT></SPAN>";
    Fb2AnnotationHtml = text;
}

// Black counts as no colour, and the caller's colour strings are cleared in place. Each </DIV>
// becomes separator character 1, other DIV openings become blanks, and the text is split on the
// separator. Only text followed by a </DIV> is kept, because the last piece is dropped. For
// example, "a</DIV>b</DIV>" splits into a, b and an empty tail, giving two justified blocks under
// a label line.
void FormatDescriptionParagraphs(QString &html, const QString &label, QString &labelColor, QString &textColor)
{
    if (labelColor.toLower() == QLatin1String("#000000"))
        labelColor.clear();
    if (textColor.toLower() == QLatin1String("#000000"))
        textColor.clear();
    const QString separator(QChar(1));
    html.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    html = RegExpReplace(html, QStringLiteral("<DIV[^>]*>"), QStringLiteral(" "), true);
    html.replace(QLatin1String("</DIV>"), separator);
    html = CollapseBlanksAndTrim(html);
    if (html.isEmpty())
        return;
    const QStringList pieces = html.split(separator);
    QString labelText;
    if (!label.isEmpty()) {
        // Exactly two pieces mean a single paragraph, written as one line with the label inline.
        // Only that form gets the no-break space after the colon.
        labelText = label + ":" + (pieces.size() == 2 ? QStringLiteral("&nbsp;") : QString());
        if (!labelColor.isEmpty())
            labelText = "<FONT color=" + labelColor + ">" + labelText + "</FONT>";
    }
    if (pieces.size() == 2) {
        QString piece = TrimAsciiBlanks(pieces[0]);
        // With a label, no-break spaces in the single paragraph become blanks and are collapsed.
        if (!label.isEmpty())
            piece = CollapseBlanksAndTrim(piece.replace(QLatin1String("&nbsp;"), QLatin1String(" ")));
        html = textColor.isEmpty() ? "<DIV align=justify>" + labelText + piece + "</DIV>"
                                   : "<DIV align=justify>" + labelText + "<FONT color=" + textColor + ">" + piece
                + "</FONT></DIV>";
        html += CrLf;
        return;
    }
    QString body;
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QString piece = TrimAsciiBlanks(pieces[i]);
        if (!piece.isEmpty())
            body += "<DIV align=justify>" + piece + "</DIV>" + CrLf;
    }
    if (!textColor.isEmpty())
        body = "<FONT color=" + textColor + ">" + body + "</FONT>";
    if (!labelText.isEmpty())
        body = "<DIV align=justify>" + labelText + "</DIV>" + CrLf + body;
    html = body;
}

namespace {

// Returns the element's words with all tags removed. With linesAtParagraphEnds, each </p> first
// becomes a carriage return so the lines can be split.
QString titleWords(QString element, bool linesAtParagraphEnds)
{
    WhiteSpaceRunsToBlanks(element, Fb2InlineTags);
    if (linesAtParagraphEnds)
        element.replace(QLatin1String("</p>"), QLatin1String("\r"));
    return RegExpReplace(element, QStringLiteral("<[^>]*>"), QString(), true);
}

Field firstTitle(const QString &body)
{
    return fieldOf(body, QStringLiteral("<title>"), QStringLiteral("</title>"), true);
}

// A trimmed, lower-cased line matches when it equals the author list or the title, which the
// caller has also lower-cased.
bool isBookNameLine(const QString &line, const QString &author, const QString &title)
{
    const QString lower = TrimAsciiBlanks(line).toLower();
    return lower == author || lower == title;
}

} // namespace

// Relies on CurrentBookAuthor and CurrentBookTitle having been set by the description steps. A
// first title of one paragraph that equals the author list or the title is removed, and a
// following title of the same kind goes too. A multi-paragraph title is removed only when its
// first line is the author list and its second is the title. Removal takes the first occurrence of
// the element's exact text.
void RemoveRepeatedBookTitle(QString &body)
{
    const QString a = CurrentBookAuthor.toLower();
    const QString t = CurrentBookTitle.toLower();
    const Field first = firstTitle(body);
    if (first.end < 0 || IsEmptyTextUtf8(first.text, true))
        return;
    const int paragraphs = CountOccurrences(first.element, QStringLiteral("</p>"), true);
    if (paragraphs == 1) {
        if (!isBookNameLine(titleWords(first.element, false), a, t))
            return;
        body.remove(body.indexOf(first.element), first.element.size());
        const Field second = firstTitle(body);
        if (second.end >= 0 && !IsEmptyTextUtf8(second.text, true)
            && isBookNameLine(titleWords(second.element, false), a, t))
            body.remove(body.indexOf(second.element), second.element.size());
    } else if (paragraphs >= 2) {
        const QStringList lines = titleWords(first.element, true).split(QLatin1Char('\r'));
        if (lines.size() >= 2 && !lines[0].trimmed().isEmpty() && !lines[1].trimmed().isEmpty()
            && TrimAsciiBlanks(lines[0]).toLower() == a && TrimAsciiBlanks(lines[1]).toLower() == t)
            body.remove(body.indexOf(first.element), first.element.size());
    }
}

// Reads the page that BuildFb2DescriptionBlock wrote for the current html0 file. Nothing happens
// when that file is absent.
void InsertFb2DescriptionIntoText(QString &html, bool markCentredParagraphs)
{
    DescriptionHtml0File = descriptionFileOf(BookWorkFolder, CurrentHtml0File, QStringLiteral("Description.html0"));
    if (!FileExists(DescriptionHtml0File))
        return;
    QString page = ReadWholeFile(DescriptionHtml0File);
    // With markCentredParagraphs, character 29 is inserted after each centred DIV opening of the
    // page, matched in any letter case.
    if (markCentredParagraphs)
        page.replace(QLatin1String("<DIV align=center>"), QStringLiteral("<DIV align=center>") + QChar(29),
                     Qt::CaseInsensitive);
    const qsizetype start = page.indexOf(QLatin1String("<fb2_description>"));
    const qsizetype end = page.indexOf(QLatin1String("</fb2_description>"));
    // 17 is the length of "<fb2_description>". A page without both markers inserts only a break.
    const QString block = (start >= 0 && end > start) ? page.mid(start + 17, end - start - 17) : QString();
    const QString insert = "<BR>" + TrimAsciiBlanks(block);

    const QString mark = QStringLiteral("<SPAN id=FB2TEXTEND></SPAN>");
    // An end mark split by a line end is joined back together. When the mark is missing, it is put
    // before the first of </BASEFONT>, </BODY> or </HTML> that exists, tried in that order, or
    // else at the end.
    html.replace("<SPAN id=FB2TEXTEND>" + CrLf + "</SPAN>", mark, Qt::CaseInsensitive);
    if (!html.contains(mark, Qt::CaseInsensitive)) {
        qsizetype at = -1;
        for (const char *closing : {"</BASEFONT>", "</BODY>", "</HTML>"}) {
            at = html.indexOf(QLatin1String(closing), 0, Qt::CaseInsensitive);
            if (at >= 0)
                break;
        }
        html.insert(at >= 0 ? at : html.size(), mark);
    }
    // Links written with the "_False" suffix are pointed at the anchor that the Title Info heading
    // carries.
    html.replace(QLatin1String("#Duredir_Book_Description_Name_False"), QLatin1String("#Duredir_Book_Description_Name"));
    const qsizetype at = html.indexOf(mark, 0, Qt::CaseInsensitive);
    // The mark itself is replaced, so the description stands where the mark was and the mark does
    // not remain.
    html.replace(at, mark.size(), insert);
}
