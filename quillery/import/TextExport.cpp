/*
 * Turns a book page into plain text by rewriting its tags in stages. The signature, the head and
 * the editor markup go first, and line ends become blanks. Every block start then becomes an
 * indent, and every block end, title end and span becomes a line end. The remaining tags are
 * dropped and empty lines are thinned out. ExportHtml0ToText feeds MakeExportText with the given
 * page or the working file, fixes the indent at two blanks and writes the result.
 */
#include "quillery/import/TextExport.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/Fb2Description.h"
#include "quillery/import/HtmlBookState.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/EditorMarkupCleanup.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/ReplaceEvery.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QLocale>
#include <QString>

namespace {

// Stands for the start of a heading, or of a DIV with any other attributes, until the indents are
// made. From then on it is indented like a plain DIV.
const QString TextCentredMark = QStringLiteral("<C>");

// Blanks at line ends and the indent of an empty line go; each replacement is
// one pass, so a line that starts after two blanks keeps one of them.
void TrimTextLineEnds(QString &text, const QString &indent)
{
    ReplaceEvery(text, QStringLiteral(" ") + CrLf, CrLf);
    ReplaceEvery(text, CrLf + QStringLiteral(" "), CrLf);
    if (!indent.isEmpty())
        ReplaceEvery(text, indent + CrLf, CrLf);
}

} // namespace

QString MakeExportText(QString html, bool singleSpaced, int indentWidth, const QDate &date)
{
    // Example: an indentWidth of 9 gives six blanks, and -1 gives none.
    const QString indent(qBound(0, indentWidth, 6), u' ');
    RemoveSignature(html);
    const qsizetype headEnd = html.indexOf(QLatin1String("</HEAD>"), 0, Qt::CaseInsensitive);
    // Seven is the length of '</HEAD>', so the head goes together with its closing tag.
    if (headEnd >= 0)
        html.remove(0, headEnd + 7);
    EditorTagRemoval removal;
    removal.pageTags = removal.styleDivs = removal.fontTags = removal.controlCharacters = removal.rules = true;
    RemoveEditorTags(html, removal);
    InsertFb2DescriptionIntoText(html, true);

    ShowStatusMessage(QStringLiteral("...html0 to text: looking for paragraphs..."));
    // Line breaks of the page source carry no meaning here, because the text's line ends are made
    // only from tags below.
    ReplaceEvery(html, CrLf, QStringLiteral(" "));
    ReplaceEvery(html, QStringLiteral("&nbsp;"), QStringLiteral(" "));
    ReplaceEvery(html, Utf8Of(160), QStringLiteral(" "));
    CollapseRepeated(html, QStringLiteral(" "), QString(), true);
    // Left, right and justified blocks become plain DIVs, so any DIV still carrying attributes
    // after this gets the centred mark.
    ReplaceEveryOf(html,
                   {{QStringLiteral("<DIV align=right>"), QStringLiteral("<DIV>")},
                    {QStringLiteral("<DIV align=left>"), QStringLiteral("<DIV>")},
                    {QStringLiteral("<DIV align=justify>"), QStringLiteral("<DIV>")}},
                   Qt::CaseInsensitive);
    ReplaceTagsStartingWith(html, QLatin1String("<DIV "), TextCentredMark, false);
    ReplaceTagsStartingWith(html, QLatin1String("<H"), TextCentredMark, false);

    ShowStatusMessage(QStringLiteral("...html0 to text: looking for titles..."));
    ReplaceTagsStartingWith(html, QLatin1String("<SPAN"), CrLf, false);
    ReplaceEveryOf(html, {{QStringLiteral("</SPAN>"), CrLf}, {QStringLiteral("</DIV>"), CrLf}}, Qt::CaseInsensitive);
    ReplaceTagsStartingWith(html, QLatin1String("</H"), CrLf, false);
    CollapseRepeated(html, QStringLiteral(" "), QString(), true);
    ReplaceEvery(html, TextCentredMark + QStringLiteral(" "), TextCentredMark);

    ShowStatusMessage(QStringLiteral("...html0 to text: removing tags..."));
    // A line break inside a paragraph becomes one line end when single spaced, and an empty line
    // otherwise.
    html.replace(QLatin1String("<BR>"), singleSpaced ? CrLf : CrLf + CrLf, Qt::CaseInsensitive);
    for (const QString &start : {QStringLiteral("<DIV> "), QStringLiteral("<DIV>"), TextCentredMark + QStringLiteral(" "),
                                 TextCentredMark})
        ReplaceEvery(html, start, indent);
    MoveSpacesOutsideInlineTags(html);
    // Trimmed both before and after the tags are dropped, as a removed tag can leave a blank at a
    // line end.
    TrimTextLineEnds(html, indent);
    ReplaceTagsStartingWith(html, QLatin1String("<"), QString(), false);
    NormalizeLineBreaks(html, false);
    TrimTextLineEnds(html, indent);
    // Repeated empty lines are collapsed and then three line ends in a row are made two, so at
    // most one empty line stays.
    CollapseRepeated(html, CrLf + CrLf, QString(), true);
    ReplaceEvery(html, CrLf + CrLf + CrLf, CrLf + CrLf);
    html = TrimBlanks(html);
    if (singleSpaced)
        CollapseRepeated(html, CrLf, QString(), true);
    // Blanks and line ends left at the very start go as well, so the first line loses its indent.
    qsizetype start = 0;
    while (start < html.size() && (html[start] == u' ' || html[start] == u'\r' || html[start] == u'\n'))
        ++start;
    html.remove(0, start);
    // Appended in place: each "+" on the whole book would copy it once more.
    html += QStringLiteral("This file was created with") + CrLf + QStringLiteral("Leafwright program") + CrLf
        + QLatin1String(SignatureContactAddress) + CrLf + QLocale::system().toString(date, QLocale::ShortFormat) + CrLf;
    return html;
}

bool ExportHtml0ToText(const QString &outputPath, const QString *html, bool singleSpaced)
{
    ShowStatusMessage(QString(), false, true);
    // The indent setting is not offered to the user yet: every export uses two blanks.
    TxtExportIndent = 2;
    QString page;
    if (html)
        page = *html;
    else if (!ReadByteTextFile(CurrentHtml0File, page))
        page.clear();
    const bool written = WriteByteTextFile(outputPath, MakeExportText(page, singleSpaced, TxtExportIndent, QDate::currentDate()));
    if (!written)
        MyMsgBox(RussianInterface ? QStringLiteral("невозможно преобразовать в текстовый файл")
                                  : QStringLiteral("cannot transform to txt-file"));
    EndStatusMessage(QString());
    return written;
}
