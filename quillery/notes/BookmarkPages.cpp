/*
 * Builds what the bookmarks window shows: the outer-link entries with their display text, and the
 * complete HTML pages for the entry list, its page column and the outer-link fields. Every page
 * starts with the same charset meta tag and puts its rows inside a PRE block.
 */
#include "quillery/notes/BookmarkPages.h"

#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/TextFunctions.h"

namespace {
QString Meta()
{
    return MakeMetaCharsetTag(false, true);
}
} // namespace

AnchorEntries OuterLinks(const HtmlDocument &document, double pageHeight)
{
    // Each entry from EmptyLinks gets its trimmed link text, or its trimmed target when the link
    // has no text.
    AnchorEntries entries = EmptyLinks(document, pageHeight);
    for (AnchorEntry &entry : entries) {
        entry.text = TrimBlanks(entry.element.innerText());
        if (entry.text.isEmpty())
            entry.text = TrimBlanks(LinkTarget(entry.element));
    }
    return entries;
}

QString BookmarkEntriesPage(const AnchorEntries &entries)
{
    QString page = QStringLiteral("<HTML>") + Meta()
        + QStringLiteral("<BODY LEFTMARGIN =3 RIGHTMARGIN =0 TOPMARGIN =2 BOTTOMMARGIN =2><PRE>"
                         "<STYLE> DIV { line-height:110%} </STYLE>");
    for (size_t k = 0; k < entries.size(); ++k)
        page += QStringLiteral("<A href=0><DIV id=") + QString::number(k) + QLatin1Char('>')
            + entries[k].text.toHtmlEscaped() + QStringLiteral("</DIV></A>");
    return page + QStringLiteral("</PRE></BODY></HTML>");
}

QString BookmarkPageColumn(const AnchorEntries &entries)
{
    QString page = QStringLiteral("<HTML>") + Meta()
        + QStringLiteral("<BODY LEFTMARGIN =0 RIGHTMARGIN =0 TOPMARGIN =2 BOTTOMMARGIN =2 bgColor=#dadada><PRE>"
                         "<STYLE> DIV { cursor:default } </STYLE><STYLE> DIV { line-height:110% } </STYLE>");
    for (const AnchorEntry &entry : entries)
        page += QStringLiteral("<DIV>") + entry.page + QStringLiteral("</DIV>");
    return page + QStringLiteral("<DIV></DIV></PRE></BODY></HTML>");
}

QString OuterLinkFieldPage(const QString &text)
{
    // The text is escaped. With an empty text, the field is an empty line ready for typing.
    return QStringLiteral("<HTML>") + Meta()
        // The field is one line high: the PRE's own top margin would push the text out of it.
        + QStringLiteral("<BODY LEFTMARGIN =1 RIGHTMARGIN =0 TOPMARGIN =2 BOTTOMMARGIN =2 bgColor=#FFFFE0>"
                         "<PRE style=\"MARGIN: 0px\">"
                         "<DIV><FONT color=#0000FF><B>")
        + text.toHtmlEscaped() + QStringLiteral("</B></FONT></DIV></PRE></BODY></HTML>");
}
