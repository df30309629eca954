/*
 * Turns a simple XML book into the program's working .html0 page. ImportXmlFile reads the file,
 * stops on hostile or unkept damaged text, drops everything from the first "<binary" on, and takes
 * author, title and annotation from the description. It then cuts the text down to what follows
 * the body tag and converts that body, through ConvertFb2BodyToHtml0 for "fb2" and
 * ConvertXmlBodyToHtml0 otherwise. The heading pass fills the shared TxtHeadingCounter and
 * TxtContentsHtml, and the caller turns the entries into a contents block in front of the text.
 * The output path is written twice: first bare, so its charset can be detected, then as the
 * finished page.
 */
#include "quillery/import/XmlImport.h"

#include "platform/codepage/CodePage.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/Fb2BodyToHtml0.h"
#include "quillery/import/Fb2Import.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/XmlTextSections.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/CharsetConverters.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/ReplaceEvery.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/Transliteration.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QRegularExpression>
#include <QString>

namespace {

const QString XmlQuote = QStringLiteral("\"");
const QString XmlParagraphStart = QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;");

// Each tag, from "<" to the next ">", becomes `by`. With "" tags vanish; with " " the words of
// neighbouring elements stay apart.
QString stripTags(const QString &text, const QString &by)
{
    return RegExpReplace(text, QStringLiteral("<[^>]*>"), by, true);
}

// The text of the first `open` ... `close` inside `text` with its tags, line
// ends and tabs as blanks, or "" when the element is missing or too short to
// hold anything.
QString fieldText(const QString &text, const QString &open, const QString &close)
{
    const qsizetype start = text.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    const qsizetype end = text.indexOf(close, start, Qt::CaseInsensitive);
    // The closer is searched from the opener's start, and a closer found within five characters of
    // that start also gives "".
    if (end <= start + 5)
        return QString();
    // The opener lies inside the slice, so it is stripped with the inner tags; the closer lies
    // just past the slice.
    QString field = stripTags(text.mid(start, end - start), QStringLiteral(" "));
    for (QChar &c : field) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return field;
}

// An anchor name from a heading: transliterated where the heading is Cyrillic.
QString anchorNameOf(const QString &name)
{
    // `name` is UTF-8 byte text. It is decoded, its blanks become IdSpaceChar, and it is encoded
    // in the system code page before transliteration, so a Cyrillic heading yields a Latin name.
    const QString wide = DecodeByteText(name, CodePageUtf8);
    QString latin = TransliterateCyrillic(EncodeToByteText(QString(wide).replace(QLatin1Char(' '), IdSpaceChar), SystemCodePage));
    return latin.toLower();
}

// Each heading becomes a numbered anchor in the title colour; the text is
// edited in one pass, so a long book with many headings stays linear.
void makeBookmarks(QString &text)
{
    // Counter and contents start anew on each call, so numbering counts the headings of this text
    // from 1.
    TxtHeadingCounter = 0;
    TxtContentsHtml.clear();
    const QString open = QStringLiteral("<DIV align=center>");
    // Edits are recorded against the unchanged text and applied together at the end; editing
    // inside the loop would shift every later offset.
    QList<TextEdit> edits;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = text.indexOf(open, from);
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(QLatin1String("</DIV>"), start);
        // An opener with no "</DIV>" after it ends the search, and the headings already found are
        // still marked.
        if (end <= start)
            break;
        // The heading slice runs from its opener through its "</DIV>", which is 6 characters long.
        const QString heading = text.mid(start, end + 6 - start);
        QString name = TrimAsciiBlanks(stripTags(heading, QString()));
        // A heading with no text still gets an anchor, under a fixed name.
        if (name.isEmpty())
            name = QStringLiteral("no name");
        ++TxtHeadingCounter;
        ShowStatusMessage(QStringLiteral("...making bookmarks...") + QString::number(TxtHeadingCounter));
        // The "|" and running number keep anchors apart, so two headings with the same text
        // differ, for example by "|1" and "|2".
        const QString number = QLatin1Char('|') + QString::number(TxtHeadingCounter);
        QString anchorName = anchorNameOf(name) + number;
        // In the name, each '?' becomes IdSpaceChar and each '"' an apostrophe, so no quote can
        // end the quoted href that points at it.
        anchorName.replace(QLatin1Char('?'), IdSpaceChar).replace(QLatin1Char('"'), QLatin1Char('\''));
        // The id keeps the heading's own letters, untransliterated, with blanks as IdSpaceChar and
        // the same number.
        const QString anchorId = QString(name).replace(QLatin1Char('"'), QLatin1Char('\'')).replace(QLatin1Char(' '), IdSpaceChar) + number;
        QString marked = heading;
        // The anchor opens right after the opener, so only the heading's text lies inside it. For
        // example, a first heading "<DIV align=center>Prologue</DIV>" becomes "<DIV
        // align=center><A id=Prologue|1 name=...>Prologue</A></DIV>".
        marked.replace(0, open.size(), open + "<A id=" + anchorId + " name=" + anchorName + ">");
        // The slice ends with the heading's "</DIV>", so lastIndexOf finds that closer, and the
        // anchor closes before it.
        marked.replace(marked.lastIndexOf(QLatin1String("</DIV>")), 6, QStringLiteral("</A></DIV>"));
        // Each contents entry is a justified line linking to "#" plus the anchor name.
        if (SwitchOn(ImportMakeContents))
            TxtContentsHtml += "<DIV align=justify><A id=" + anchorId + "||link href=" + XmlQuote + "#" + anchorName + XmlQuote + ">"
                + name + "</A></DIV>" + CrLf;
        // The edit replaces exactly the slice taken above and wraps the marked heading in the
        // title colour.
        edits.append({start, end + 6 - start, "<FONT color=" + TitleColor + ">" + marked + "</FONT>"});
        // The next search starts past this heading, so no heading is marked twice.
        from = end + 6;
    }
    ApplyTextEdits(text, edits);
}

QString contentsBlock()
{
    // The caption is English for the Win1252 and Win1250 encodings, and Cyrillic UTF-8 byte text
    // for any other.
    const QString caption = (DefaultTextEncoding == QLatin1String("Win1252") || DefaultTextEncoding == QLatin1String("Win1250"))
        ? QStringLiteral("Table of Content")
        : Utf8ByteText(QStringLiteral("СОДЕРЖАНИЕ"));
    return "<SPAN id=BCONTENTS>" + CrLf + "<DIV align=center><B><FONT color=#0000ff>" + caption + "</FONT></B></DIV><BR>"
        + CrLf + TxtContentsHtml + CrLf + "</SPAN><BR>";
}

// Dashes written double become one, except in comments: their "<!--" and
// "-->" made "<!-" and "->" are no comment marks, and what the comment held
// was shown up to its first ">".
void replaceDashesOutsideComments(QString &text)
{
    QString replaced;
    replaced.reserve(text.size());
    // Replacements run in this order, each left to right without overlap, so "----" becomes "--"
    // and "---" also becomes "--".
    const auto appendReplaced = [&](qsizetype from, qsizetype to) {
        QString stretch = text.sliced(from, to - from);
        for (const char *dash : {"&#8212;", "--", "=="})
            stretch.replace(QLatin1String(dash), QStringLiteral("-"));
        replaced += stretch;
    };
    qsizetype from = 0;
    for (const XmlSection &section : FindXmlSections(text)) {
        // Only closed comments are copied unchanged. An unclosed "<!--", CDATA sections and
        // instructions have their dashes folded like the rest.
        if (section.kind != XmlSectionKind::Comment || section.end < 0)
            continue;
        appendReplaced(from, section.start);
        // The comment is copied verbatim, from its "<!--" through its "-->".
        replaced += QStringView(text).sliced(section.start, section.end - section.start);
        from = section.end;
    }
    // This is the text after the last closed comment, or the whole text when there is none.
    appendReplaced(from, text.size());
    text = std::move(replaced);
}

// Sets the reason only where the caller gave a place for it. The empty result is ImportXmlFile's
// sign of failure.
QString xmlFailure(QString *failure, const QString &reason)
{
    if (failure)
        *failure = reason;
    return QString();
}

} // namespace

QString ConvertXmlBodyToHtml0(QString &text)
{
    ShowStatusMessage(QStringLiteral("...replacing non-standard symbols..."));
    // The Win1251Utf8Table entries at these four codes become a blank, a hyphen, a hyphen, and
    // nothing, in that order.
    text.replace(Win1251Utf8Table.value(160), QStringLiteral(" "));
    text.replace(Win1251Utf8Table.value(150), QStringLiteral("-")).replace(Win1251Utf8Table.value(151), QStringLiteral("-"));
    text.remove(Win1251Utf8Table.value(173));
    // Dashes are folded while every comment is still intact, before tabs and tags are rewritten.
    replaceDashesOutsideComments(text);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));

    // Only a chapter or section start tag turns its first quoted attribute into a heading.
    ShowStatusMessage(QStringLiteral("...looking for chapters..."));
    // For example, `<section title="Part 1">` becomes `<DIV align=center><B>Part 1</B></DIV>`. A
    // tag with a second quoted value does not match, since only blanks may follow the closing
    // quote.
    text = RegExpReplace(text, QStringLiteral("<(?:CHAPTER|section) [^\"]*\"([^\"]*)\" *>"),
                         QStringLiteral("<DIV align=center><B>$1</B></DIV>"), false);
    // Titles take the same centred opener, so makeBookmarks finds them as headings too.
    text.replace(QLatin1String("<title><p>"), QLatin1String("<DIV align=center>"), Qt::CaseInsensitive);
    text.replace(QLatin1String("</p></title>"), QLatin1String("</DIV>"), Qt::CaseInsensitive);

    ShowStatusMessage(QStringLiteral("...looking for dialogs..."));
    // A paragraph that opens with a dash is dialog: the dash is kept after the indent, followed by
    // a fixed blank. This must run before the general paragraph rewrite, which would remove the
    // tag first.
    text = RegExpReplace(text, QStringLiteral("<(?:PARAGRAPH|P)> *- *"), XmlParagraphStart + "-&nbsp;", false);
    ShowStatusMessage(QStringLiteral("...looking for paragraphs..."));
    // One linear pass each, without regard to case.
    text = RegExpReplace(text, QStringLiteral("<(?:PARAGRAPH|P|v)>"), XmlParagraphStart, false);
    text = RegExpReplace(text, QStringLiteral("</(?:PARAGRAPH|P|v)>"), QStringLiteral("</DIV>"), false);
    text.replace(QLatin1String("<empty-line/>"), QLatin1String("</BR>"), Qt::CaseInsensitive);
    // Runs last, once every heading has its "<DIV align=center>" form.
    if (SwitchOn(ImportMakeBookmarks))
        makeBookmarks(text);
    return text;
}

QString ImportXmlFile(const QString &path, const QString &sourceExt, const QString &workFolder, QString *failure)
{
    TxtContentsHtml.clear();
    const QString output = workFolder + QLatin1Char('/') + FileOperation(FoNameWithoutExtension, path) + ".html0";
    ShowStatusMessage(QStringLiteral("...converting xml to html..."));
    QString text;
    if (!ReadXmlFileText(path, text, failure))
        return QString();
    const auto binaryStart = [&] { return text.indexOf(QLatin1String("<binary"), 0, Qt::CaseInsensitive); };
    qsizetype binary = binaryStart();
    // When "<binary" is absent or stands at 0, the whole text is checked; otherwise only the text
    // before it is checked.
    const QString hostile = HostileXmlReason(binary > 0 ? QStringView(text).left(binary) : QStringView(text));
    if (!hostile.isEmpty())
        return xmlFailure(failure, hostile);
    // A damaged book the user did not keep gives "" with an empty reason, which the header
    // separates from a failure.
    if (!AcceptDamagedXmlBook(path, text))
        return xmlFailure(failure, QString());
    // A kept damaged book lost the openers never closed: the binaries moved.
    binary = binaryStart();
    // Everything from "<binary" on is dropped, so the page never holds the encoded binaries.
    if (binary > 0)
        text.truncate(binary);
    // The view reads the book by HTML's rules: what XML reads as text stays text.
    MakeXmlTextReadAsHtml(text);

    QString authorLine;
    QString titleLine;
    QString annotation;
    const qsizetype dStart = text.indexOf(QLatin1String("<description>"), 0, Qt::CaseInsensitive);
    const qsizetype dEnd = dStart >= 1 ? text.indexOf(QLatin1String("</description>"), dStart, Qt::CaseInsensitive) : -1;
    // A description is read only when it starts past position 0 and has a closer after it.
    // Otherwise author, title and annotation stay "".
    if (dEnd >= dStart && dStart >= 1) {
        const QString d = text.mid(dStart, dEnd - dStart);
        const QString author = fieldText(d, QStringLiteral("<author>"), QStringLiteral("</author>"));
        // The global author is set only when one is found.
        if (!author.isEmpty()) {
            CurrentBookAuthor = author;
            authorLine = "<FONT color=" + BookAuthorColor + ">" + author + "</FONT>";
        }
        // "<book-title>" wins whenever it is present; "<title>" is read only without it.
        const bool bookTitle = d.contains(QLatin1String("<book-title>"), Qt::CaseInsensitive);
        const QString title = bookTitle ? fieldText(d, QStringLiteral("<book-title>"), QStringLiteral("</book-title>"))
                                        : fieldText(d, QStringLiteral("<title>"), QStringLiteral("</title>"));
        if (!title.isEmpty()) {
            CurrentBookTitle = title;
            titleLine = "<FONT color=" + BookTitleColor + ">" + title + "</FONT>";
        }
        const qsizetype aStart = d.indexOf(QLatin1String("<annotation>"), 0, Qt::CaseInsensitive);
        const qsizetype aEnd = aStart >= 0 ? d.indexOf(QLatin1String("</annotation>"), aStart, Qt::CaseInsensitive) : -1;
        // With no annotation, aStart and aEnd are both -1, and -1 > 4 fails.
        if (aEnd > aStart + 5) {
            // 12 is the length of "<annotation>", so `part` holds only the annotation's content.
            QString part = d.mid(aStart + 12, aEnd - aStart - 12);
            // Only an annotation with more than tags, "&nbsp;" and blanks is converted. Its
            // conversion may touch the heading counter and contents, but a non-fb2 body's
            // conversion starts them over.
            if (!stripTags(part, QString()).remove(QLatin1String("&nbsp;")).trimmed().isEmpty())
                annotation = ConvertXmlBodyToHtml0(part);
        }
    }
    const qsizetype body = text.indexOf(QLatin1String("<BODY>"), 0, Qt::CaseInsensitive);
    if (body >= 0) {
        // 6 is the length of "<BODY>". Everything before the body, description included, leaves
        // the text.
        text.remove(0, body + 6);
    } else {
        // A body tag with attributes; "<body-text>" and the like are other elements.
        const QRegularExpression bodyWithAttributes(QStringLiteral("<BODY\\s"), QRegularExpression::CaseInsensitiveOption);
        const qsizetype bodyTag = text.indexOf(bodyWithAttributes);
        const qsizetype close = bodyTag >= 0 ? text.indexOf(QLatin1Char('>'), bodyTag) : -1;
        // Without any body tag, the whole text is converted, description included.
        if (close >= 0)
            text.remove(0, close + 1);
    }
    if (sourceExt == QLatin1String("fb2"))
        ConvertFb2BodyToHtml0(text, false, false);
    else
        ConvertXmlBodyToHtml0(text);

    QString head;
    if (!authorLine.isEmpty())
        head += "<H2 id=BookAuthor align=center>" + authorLine + "</H2>";
    if (!titleLine.isEmpty())
        head += "<H2 id=BookTitle align=center>" + titleLine + "</H2>";
    // The signature is removed here and appended again after the annotation, so it ends the page.
    RemoveSignature(text);
    // The charset detected on the converted text names the book's language for
    // what follows, the contents caption first: the value the last book left
    // says nothing about this one.
    if (WriteWholeFile(output, text))
        DetectAndConvertFileCharset(output, false, false);
    DefaultHtmlCharset = GetInputCharsetName();
    // A contents block is made only when headings were collected and the switch is on. The block
    // replaces the bare entries in TxtContentsHtml.
    if (!TxtContentsHtml.isEmpty() && SwitchOn(ImportMakeContents)) {
        TxtContentsHtml = contentsBlock();
        head += TxtContentsHtml;
    }
    // A single edit at offset 0 places the head before the body text.
    ApplyTextEdits(text, {{0, 0, head}});
    if (!annotation.isEmpty())
        text += "<BR><DIV align=justify><I>&nbsp;&nbsp;&nbsp;&nbsp;" + annotation + "</I></DIV>";
    AppendSignature(text, true);
    NormalizeBrLineBreaks(text);

    MakeImportedHtmlPage(text,
                         MakeHtmlHeader(ImportBackColor, ImportTextColor, QStringLiteral("small"), DefaultViewFontFace, false,
                                        true, false, QStringLiteral("normal"), QStringLiteral("245px"),
                                        QStringLiteral("normal"), false),
                         CrLf);
    // The finished page overwrites the bare text written above under the same path.
    if (!WriteSpentByteText(output, text))
        return xmlFailure(failure, QStringLiteral("cannot write ") + output);
    return output;
}
