/*
 * Rewrites an editor page string in place before export. NormalizeStructureTagCase puts the
 * structure start tags, and when the page has an anchor its id prefixes, into one letter case, so
 * exact-case passes find them. RemoveEditorTags runs a fixed order: joining wrapped lines,
 * removing temporary anchors and empty DIVs, handling tables, anchors and pictures by the output
 * switches, decoding angle-bracket references, cleaning paragraphs and blanks, one
 * case-insensitive pass over the editor's marks, then the removals EditorTagRemoval selects. The
 * indent helpers strip leading "&nbsp;" from HTML and FB2 paragraphs.
 */
#include "quillery/text/EditorMarkupCleanup.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/ReplaceEvery.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TableTextConversions.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <algorithm>

namespace {

// Some entries end without '>', so they match whatever attributes follow, e.g. '<H2 id=BookTitle
// align=center>'.
const char *const CanonicalStructureTags[] = {
    "<SPAN id=BCONTENTS>",  "<H2 id=BookAuthor",   "<H2 id=BookTitle", "<SPAN id=title>", "<SPAN id=former_title>",
    "<SPAN id=subtitle>",   "<SPAN id=epigraph>",  "<SPAN id=cite>",   "<SPAN id=verse>", "<SPAN id=txtaut>",
    "<SPAN id=annotation>", "<SPAN id=NoteBlock>", "<SPAN id=LWSIGN>",
};

// Every occurrence of `form`, in any letter case, written exactly as `form`.
void Canonicalise(QString &page, const QString &form)
{
    // Replacing a string with itself, ignoring case, rewrites each match in the case of form:
    // '<span ID=title>' becomes '<SPAN id=title>'.
    page.replace(form, form, Qt::CaseInsensitive);
}

// Removes every tag that begins with `start`.
void RemoveAll(QString &page, QLatin1String start, bool matchCase)
{
    ReplaceTagsStartingWith(page, start, QString(), matchCase);
}

void RemoveControlCharacters(QString &page)
{
    // Codes below 32 other than CR and LF count, tab among them.
    const auto isControl = [](QChar c) { return c.unicode() < 32 && c != u'\r' && c != u'\n'; };
    const auto first = std::find_if(page.cbegin(), page.cend(), isControl);
    // Returning before any write leaves the string unshared when nothing needs removing.
    if (first == page.cend())
        return; // the usual book: no copy of it
    const qsizetype at = first - page.cbegin();
    // remove_if starts at the first hit and shifts the kept characters left; truncate then cuts
    // off the leftover tail.
    const auto end = std::remove_if(page.begin() + at, page.end(), isControl);
    page.truncate(end - page.begin());
}

} // namespace

void NormalizeStructureTagCase(QString &page)
{
    for (const char *tag : CanonicalStructureTags)
        Canonicalise(page, QLatin1String(tag));
    // Anchor prefixes are rewritten only when some anchor tag exists; the structure tags are
    // rewritten on every page.
    if (!page.contains(QLatin1String("<A "), Qt::CaseInsensitive))
        return;
    Canonicalise(page, QLatin1String("id=") + BookmarkIdPrefix);
    Canonicalise(page, QLatin1String("name=") + NoteIdPrefix);
    Canonicalise(page, QLatin1String("id=") + LinkIdPrefix);
    Canonicalise(page, QLatin1String("href=\"#") + NoteIdPrefix);
}

void RemoveTemporalBookmarkAnchors(QString &page)
{
    const QString id = QStringLiteral("()*^^^%^*");
    const QString name = QStringLiteral("$890^^@@");
    // The three exact forms cover the id alone and both orders of name and id; any other spelling
    // stays.
    page.remove(QLatin1String("<A id=") + id + QLatin1String("></A>"));
    page.remove(QLatin1String("<A name=") + name + QLatin1String(" id=") + id + QLatin1String("></A>"));
    page.remove(QLatin1String("<A id=") + id + QLatin1String(" name=") + name + QLatin1String("></A>"));
}

void RemoveEditorTags(QString &page, const EditorTagRemoval &options)
{
    // Exact-case passes go through ReplaceEvery: one linear scan each, within the book's buffer.
    const QString removingTags = QStringLiteral("...arranging html: removing LW tags...");
    ShowStatusMessage(removingTags);
    // A blank before CRLF marks a wrapped line; joining it to the next line keeps the line end out
    // of later blank collapsing.
    ReplaceEvery(page, QStringLiteral(" \r\n"), QStringLiteral(" "));
    RemoveTemporalBookmarkAnchors(page);
    int limit = 0;
    RemoveEmptyDivs(page, limit);

    // Removing tables wins over converting them when both switches are on.
    if (SwitchOn(RemoveTablesOut))
        RemoveEnclosedText(page, QStringLiteral("<TABLE"), QStringLiteral("</TABLE>"), true);
    else if (SwitchOn(ConvertTablesToTextOut))
        TablesToTextHtml(page);
    if (SwitchOn(RemoveBookmarksOut)) {
        // Anchor start tags go by exact-case prefix, closing tags by exact text.
        RemoveAll(page, QLatin1String("<A"), true);
        page.remove(QLatin1String("</A>"));
    }
    if (SwitchOn(RemovePicturesOut))
        RemoveAll(page, QLatin1String("<IMG"), true);

    // Kept line breaks lose their id and become plain breaks.
    ReplaceEvery(page, QStringLiteral("<BR id=KeepBr>"), QStringLiteral("<BR>"));
    // The escaped place holder must go before its "&lt;" turns into a quotation mark.
    if (!WordContentMarkerEscaped.isEmpty())
        page.remove(WordContentMarkerEscaped, Qt::CaseInsensitive);
    ReplaceEvery(page, QStringLiteral("&lt;"), Win1251Utf8Table.at(139));
    ReplaceEvery(page, QStringLiteral("&gt;"), Win1251Utf8Table.at(155));
    // Only a link colour style written directly before href is dropped.
    ReplaceEvery(page, QStringLiteral("style=\"COLOR: blue\" href="), QStringLiteral("href="));
    ReplaceEvery(page, QStringLiteral("style=\"COLOR: brown\" href="), QStringLiteral("href="));
    // Without keepFormerTitles a former title becomes an ordinary title.
    if (!options.keepFormerTitles)
        ReplaceEvery(page, QStringLiteral("id=former_title"), QStringLiteral("id=title"));
    // Empty paragraphs become '<BR>' again, the reverse of the clipboard paste's last step.
    page.replace(EmptyParagraphHtml, QLatin1String("<BR>"));
    // An empty last paragraph with its four-"&nbsp;" indent is deleted; the same paragraph with
    // one "&nbsp;" goes further down.
    ReplaceEvery(page, QStringLiteral("<DIV id=LastPar align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>"), QString());
    CollapseRepeated(page, QStringLiteral("&nbsp;"), QString(), true);
    CollapseRepeated(page, QStringLiteral(" "), QString(), true);
    // A justified paragraph holding only one "&nbsp;" or one blank becomes a line break.
    ReplaceEvery(page, QStringLiteral("<DIV align=justify>&nbsp;</DIV>"), QStringLiteral("<BR>"));
    ReplaceEvery(page, QStringLiteral("<DIV align=justify> </DIV>"), QStringLiteral("<BR>"));
    ReplaceEvery(page, QStringLiteral("<DIV id=LastPar align=justify>&nbsp;</DIV>"), QString());

    // The editor's own marks and the closing tags that go, in any case, in one pass over the book.
    QList<TextReplacement> marks;
    for (const QString &mark :
         {QStringLiteral("<BCONTENTS>"), QStringLiteral("</BCONTENTS>"), QStringLiteral("<LWSIGN>"),
          QStringLiteral("</LWSIGN>"), QStringLiteral("</FB2TEXTEND>"), BookContentMarker, Fb2ContentMarker,
          WordContentMarkerEscaped, WordContentMarker})
        if (!mark.isEmpty())
            marks.append({mark, QString()});
    // The author and title headings lose their id but stay centred H2s.
    marks.append({QStringLiteral("<H2 id=BookAuthor align=center>"), QStringLiteral("<H2 align=center>")});
    marks.append({QStringLiteral("<H2 id=BookTitle align=center>"), QStringLiteral("<H2 align=center>")});
    if (options.pageTags) {
        for (const char *tag : {"</BODY>", "</BASEFONT>", "<HTML>", "</HTML>"})
            marks.append({QLatin1String(tag), QString()});
    }
    if (options.fontTags)
        marks.append({QStringLiteral("</FONT>"), QString()});
    // One pass, in any letter case, over every mark collected above.
    ReplaceEveryOf(page, marks, Qt::CaseInsensitive);

    if (options.spans) {
        ShowStatusMessage(removingTags);
        // Span start tags match the exact-case prefix '<SPAN', end tags the exact '</SPAN>'.
        RemoveAll(page, QLatin1String("<SPAN"), true);
        ReplaceEvery(page, QStringLiteral("</SPAN>"), QString());
    }
    if (options.pageTags) {
        ShowStatusMessage(QStringLiteral("...arranging html: non-used tags..."));
        // Page tags match in any case.
        RemoveAll(page, QLatin1String("<BODY"), false);
        RemoveAll(page, QLatin1String("<BASEFONT"), false);
        RemoveAll(page, QLatin1String("<META"), false);
        RemoveAll(page, QLatin1String("<Pagemoor"), false);
    }
    if (options.styleDivs) {
        ShowStatusMessage(QStringLiteral("...arranging html: removing style tags..."));
        // Any DIV whose tag starts with '<DIV style', in any case, becomes a plain justified DIV
        // start tag.
        ReplaceTagsStartingWith(page, QLatin1String("<DIV style"), QStringLiteral("<DIV align=justify>"), false);
    }
    if (options.fontTags) {
        ShowStatusMessage(QStringLiteral("...arranging html: removing font tags..."));
        RemoveAll(page, QLatin1String("<FONT"), false);
    }
    if (options.controlCharacters) {
        ShowStatusMessage(QStringLiteral("...arranging html: removing bad ASCII..."));
        RemoveControlCharacters(page);
    }
    if (options.rules)
        ReplaceEvery(page, QStringLiteral("<HR>"), QString());

    // After the removals blanks collapse again and blanks between tags go; an empty bold or italic
    // pair becomes one blank, so the words on either side stay apart.
    CollapseRepeated(page, QStringLiteral(" "), QString(), true);
    RemoveBlanksBetweenTags(page, true, true);
    ReplaceEvery(page, QStringLiteral("<B></B>"), QStringLiteral(" "));
    ReplaceEvery(page, QStringLiteral("<I></I>"), QStringLiteral(" "));
}

void RemoveParagraphIndentSpaces(QString &page)
{
    // One or more leading "&nbsp;" after the exact justified DIV start go: '<DIV
    // align=justify>&nbsp;&nbsp;Text' becomes '<DIV align=justify>Text'.
    page = RegExpReplace(page, QStringLiteral("<DIV align=justify>(&nbsp;)+"), QStringLiteral("<DIV align=justify>"),
                         true);
}

void RemoveFb2ParagraphIndentSpaces(QString &page)
{
    // Empty paragraphs become character 25 first, so the pattern below cannot shrink them to
    // '<p></p>'.
    page.replace(QLatin1String("<p>&nbsp;</p>"), QString(QChar(25)));
    page = RegExpReplace(page, QStringLiteral("<p>(&nbsp;)+"), QStringLiteral("<p>"), true);
}
