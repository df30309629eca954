#include "quillery/fb2/Fb2FileMaker.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/DuredirBookNamespace.h"
#include "quillery/book/BookOutputPreparation.h"
#include "quillery/core/StatusLine.h"
#include "quillery/editor/InlineTagTidying.h"
#include "quillery/fb2/Fb2BodyConversion.h"
#include "quillery/fb2/Fb2Dashes.h"
#include "quillery/fb2/Fb2DescriptionTools.h"
#include "quillery/fb2/Fb2FileText.h"
#include "quillery/fb2/Fb2LinksAndPictures.h"
#include "quillery/fb2/Fb2NotesBody.h"
#include "quillery/fb2/Fb2Run.h"
#include "quillery/fb2/Fb2Sections.h"
#include "quillery/fb2/Fb2XmlRepair.h"
#include "quillery/fb2/Fb2XmlText.h"
#include "quillery/import/Fb2BodyToHtml0.h"
#include "quillery/import/PictureService.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/EditorMarkupCleanup.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QFileInfo>
#include <QRegularExpression>


namespace {

// The page's body is the book; comments are no text of it, and the section
// marks lose the labels that only show them in the editor.
void readBookBody(QString &text)
{
    static const QRegularExpression bodyStart(QStringLiteral("<BODY[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const auto m = bodyStart.match(text);
    if (m.hasMatch())
        text.remove(0, m.capturedEnd());
    const qsizetype end = text.lastIndexOf(QLatin1String("</BODY>"), -1, Qt::CaseInsensitive);
    if (end >= 0)
        text.truncate(end);
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption);
    text.remove(comment);
    static const QRegularExpression sectionMark(QStringLiteral("<SPAN id=(FbSection|FbSectionEnd)(?: [^>]*)?>.*?</SPAN>"),
                                                QRegularExpression::DotMatchesEverythingOption);
    text.replace(sectionMark, QStringLiteral("<SPAN id=\\1></SPAN>"));
    text = RegExpReplace(text, QStringLiteral("<BR\\s[^>]*>"), QStringLiteral("<BR>"), false);
}

// Paragraphs of other editors become the book's own: centred ones centred
// divisions, the rest justified ones; an empty centred one goes.
void paragraphsAsDivisions(QString &text)
{
    text.replace(QLatin1String("<P align=center>"), QLatin1String("<DIV align=center>"));
    text.replace(QLatin1String("</P>"), QLatin1String("</DIV>"));
    text = RegExpReplace(text, QStringLiteral("<P[^>]*>"), QStringLiteral("<DIV align=justify>"), true);
    text.remove(QLatin1String("<DIV align=center></DIV>"));
}

void cutDescriptionLink(QString &text)
{
    const qsizetype start = text.indexOf(QLatin1String("<A id=Duredir_Book_Description"), 0, Qt::CaseInsensitive);
    const qsizetype end = start < 0 ? -1 : text.indexOf(QLatin1String("</A>"), start, Qt::CaseInsensitive);
    if (end >= 0)
        text.remove(start, end + 4 - start);
}

void applyRedirections(QString &text, const Fb2Run &run)
{
    if (!run.bookForLibrary)
        return;
    for (const Fb2IdRedirection &redirection : run.redirections)
        text.replace(redirection.from, redirection.to);
}

} // namespace

namespace {

bool isUtf8Book(const QString &bookHtml)
{
    static const QRegularExpression utf8Charset(QStringLiteral("<meta[^>]*charset=\"?utf-8"),
                                                QRegularExpression::CaseInsensitiveOption);
    const qsizetype bodyStart = bookHtml.indexOf(QLatin1String("<BODY"), 0, Qt::CaseInsensitive);
    return utf8Charset.match(bodyStart < 0 ? bookHtml : bookHtml.left(bodyStart)).hasMatch();
}

// The cover's binary; the book's own picture that became the cover leaves the
// body. `coverImageTag` is that picture's tag as the book's UTF-8 text holds it.
void takeCover(QString &text, const QString &coverImageTag, Fb2Run &run)
{
    run.coverBinary.clear();
    if (run.coverPictureFile.isEmpty() || !QFileInfo(run.coverPictureFile).isFile())
        return;
    ShowStatusMessage(QStringLiteral("...converting html to fb2: coding cover picture..."), false, false);
    run.coverBinary = MakeFb2CoverImage(run.coverPictureFile);
    if (coverImageTag.isEmpty())
        return;
    const QString src = DecodeByteText(GetAttributeValue(coverImageTag, QStringLiteral("src"), false), CodePageUtf8);
    const QFileInfo beside(QFileInfo(run.bookFile).absolutePath() + u'/' + src);
    if (beside == QFileInfo(run.coverPictureFile)) {
        QString tag = coverImageTag;
        Fb2ProtectTextEscapes(tag); // as the text holds it by now
        const qsizetype at = text.indexOf(tag);
        if (at >= 0)
            text.remove(at, tag.size());
    }
}

} // namespace

QString Fb2BookTextAsUtf8(const QString &bookHtml)
{
    return isUtf8Book(bookHtml) ? bookHtml : Win1251ToUtf8ByTable(bookHtml);
}

QString Fb2MakeFileText(const Fb2FileRequest &request, Fb2Run &run)
{
    run.leadingPicture = false;
    run.redirections.clear();
    if (run.signatureDate.isEmpty())
        run.signatureDate = EncodeToByteText(Fb2TodayShownDate(), CodePageUtf8);
    run.binaries.clear();
    QString dashes = Fb2CheckDashesSetting(request.dashesStyle);

    const bool utf8Book = isUtf8Book(request.bookHtml);
    QString text = utf8Book ? request.bookHtml : Win1251ToUtf8ByTable(request.bookHtml);
    readBookBody(text);
    // The book's own references become characters (and "&lt;", "&gt;" and
    // "&amp;" marks) before the passes below, which would turn an escaped
    // angle bracket into a quotation mark.
    Fb2ProtectTextEscapes(text);
    Fb2StripFontTags(text, true);
    // A control character between two words parts them, and the conversion
    // below takes some of them for its own marks: a blank each.
    Fb2BlankInvalidCharacters(text);
    PrepareBookHtmlForOutput(text, true);
    // The annotation at the head goes into the description, not the body; one
    // the description lacks, and a section's own, stay where they are rather
    // than be lost.
    if (request.description.contains(QLatin1String("<annotation")))
        RemoveHeadAnnotationSpan(text, 4000);
    takeCover(text, utf8Book ? request.coverImageTag : Win1251ToUtf8ByTable(request.coverImageTag), run);
    RemoveSignature(text);
    RemoveTableTags(text, false);
    cutDescriptionLink(text);
    Fb2MakeNotesBody(text, false, run);
    Fb2TakeBodyHeadings(text, run);
    EditorTagRemoval removal;
    removal.pageTags = removal.styleDivs = removal.fontTags = removal.controlCharacters = removal.rules = true;
    removal.keepFormerTitles = true;
    RemoveEditorTags(text, removal);
    paragraphsAsDivisions(text);
    HTML_Fb2MakeBookmarks(text, run);
    HTML_Fb2ArrangeHtmlImages(text, run);
    ValidateFB2FileWhole(text, run);
    Fb2ArrangeSections(text, run);

    if (!text.contains(QLatin1String("<body")))
        text.prepend(QLatin1String("<body>"));
    text += QStringLiteral("</body>") + run.notesBody;
    applyRedirections(text, run);
    Fb2RepairBodyMarkup(text);

    QString description = request.description;
    if (request.removeLineEnds)
        WhiteSpaceRunsToBlanks(description, Fb2InlineTags);
    QString file = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<DuredirBook xmlns=\"") + DuredirBookNamespaceUri
                   + QStringLiteral("\" xmlns:l=\"") + XLinkNamespaceUri + QStringLiteral("\">") + description + text;
    Fb2ChangeDashes(file, dashes, true, false);
    file.replace(QLatin1String("<empty-line/></body>"), QLatin1String("</body>"));
    Fb2FinishXmlText(file);
    if (!request.removeLineEnds)
        Fb2_InsertLineEnds(file);
    if (!run.coverBinary.isEmpty())
        file += QStringLiteral("\r\n") + run.coverBinary;
    file += run.binaries + QStringLiteral("\r\n</DuredirBook>");
    run.notesBody.clear();
    ShowStatusMessage(QString(), false, false);
    return file;
}
