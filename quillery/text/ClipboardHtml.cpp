/*
 * Rewrites pasted HTML in place into the book's paragraph markup, in stages. RemoveBadParts drops
 * the head, comments, forms and scripts, and turns escaped angle brackets and no-break spaces into
 * other characters. Entity references are then decoded. MakeStyles deletes every tag except the
 * kept inline ones, which are written with characters 1 and 2 in place of their angle brackets,
 * and marks title lines with character 3. MakeElements wraps each line as a paragraph, a title or
 * a break, and FormatClipboardHtml turns the breaks into empty paragraphs.
 */
#include "quillery/text/ClipboardHtml.h"

#include "platform/codepage/CodePage.h"
#include "platform/regexp/RegExp.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/EntityReplacement.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QString>
#include <QStringList>

namespace {

// Marks used while the routine runs: a "<" and a ">" of a tag that survives,
// and a line that came from a heading or a centred block.
const QChar KeptOpen(1);
const QChar KeptClose(2);
const QChar TitleMark(3);
// Line separator inside the routine: CRLF, <BR>, <HR> and, with the setting, </P> all become it
// before the text is split into lines.
const QChar LineEnd(13);

// Opening of every body paragraph; the dialogue and bold fixes in MakeElements search for its
// four-"&nbsp;" indent.
const QString ParagraphStart = QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;");

void Status(const char *step, bool hourglass)
{
    ShowStatusMessage(QStringLiteral("...formatting clipboard data...") + QLatin1String(step), hourglass, false);
}

QString Kept(const QString &tag)
{
    return KeptOpen + tag + KeptClose;
}

// The tag rebuilt with its safe attributes only (IsKeptPastedAttribute).
QString SafeTag(const QString &name, const QString &attributes)
{
    // Group 0 is the attribute name and group 2 the value with its quotes; an attribute without a
    // value, such as "ismap", still matches.
    static const RegExp attribute(
        QStringLiteral("([A-Za-z_:][-A-Za-z0-9_:.]*)(\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s\"'>]+))?"), false, true);
    QString tag = name;
    // Attributes are copied as written (m.Value) and in their order; only the name is lowered for
    // the check. Example: name IMG with ' src="a.png" onclick="go()"' gives character 1, 'IMG
    // src="a.png"', character 2.
    for (const RegExpMatch &m : attribute.Execute(attributes)) {
        const QString attrName = m.SubMatches.value(0).toLower();
        const QString value = m.SubMatches.value(2);
        if (!IsKeptPastedAttribute(attrName))
            continue;
        // An href or src that IsScriptAddress flags is dropped even though its name is kept; the
        // value is passed with its quotes.
        if ((attrName == QLatin1String("href") || attrName == QLatin1String("src"))
            && IsScriptAddress(value, attrName == QLatin1String("href")))
            continue;
        tag += u' ' + m.Value;
    }
    return Kept(tag);
}

// Pictures and links keep their tags (upper-case names, as the paste buffer writes them).
void KeepPicturesAndLinks(QString &html)
{
    static const RegExp pictureOrLink(QStringLiteral("<(IMG|A)(\\s[^>]*)?>"), false, true);
    QString result;
    qsizetype last = 0;
    // Copies the text between matches and puts each matched IMG or A start tag back in its SafeTag
    // form; last is the end of the previous match.
    for (const RegExpMatch &m : pictureOrLink.Execute(html)) {
        result += QStringView(html).mid(last, m.FirstIndex - last);
        result += SafeTag(m.SubMatches.value(0), m.SubMatches.value(1));
        last = m.FirstIndex + m.Length;
    }
    result += QStringView(html).mid(last);
    html = result;
    // Only the upper-case closing tag is kept; other spellings are deleted with the rest of the
    // tags.
    html.replace(QLatin1String("</A>"), Kept(QStringLiteral("/A")));
}

void RemoveBadParts(QString &html)
{
    // Escaped angle brackets become single characters before any tag is taken out, so they are
    // never read as a tag's brackets.
    html.replace(QLatin1String("&lt;"), ByteTextChar(139));
    html.replace(QLatin1String("&gt;"), ByteTextChar(155));
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    html.replace(ByteTextChar(160), u' ');
    Status("removing bad tags...", true);
    // The head goes first, so its title and styles never reach the text.
    RemoveEnclosedText(html, QStringLiteral("<HEAD"), QStringLiteral("</HEAD>"), false);
    RemoveCommentsAndDeclarations(html);
    RemoveNestedElements(html, QStringLiteral("<FORM"), QStringLiteral("</FORM>"), false, 500, 200, false);
    RemoveNestedElements(html, QStringLiteral("<SCRIPT"), QStringLiteral("</SCRIPT>"), false, 500, 200, false);
}

void MakeStyles(QString &html)
{
    Status("making styles...", false);
    // Marks already in the pasted text are deleted, so only the ones this routine puts in are read
    // as kept tags or titles.
    html.remove(KeptOpen).remove(KeptClose).remove(TitleMark);
    // CRLF becomes one line end; a line end after a blank is a soft wrap and joins the lines; then
    // any lone LF is dropped.
    html.replace(CrLf, LineEnd);
    html.replace(QStringLiteral(" ") + LineEnd, QStringLiteral(" "));
    html.remove(QChar(10));
    // With this setting each closing paragraph tag ends a line, so empty paragraphs survive as
    // empty lines.
    if (SwitchOn(KeepEmptyLinesOnPaste))
        html.replace(QLatin1String("</P>"), LineEnd, Qt::CaseInsensitive);
    html = RegExpReplace(html, QStringLiteral("<BR[^>]*>"), LineEnd, false);
    html = RegExpReplace(html, QStringLiteral("<HR[^>]*>"), LineEnd, false);

    const std::pair<const char *, const char *> inlineTags[]
        = {{"<STRONG>", "B"}, {"</STRONG>", "/B"}, {"<EM>", "I"},  {"</EM>", "/I"},  {"<B>", "B"},
           {"</B>", "/B"},    {"<I>", "I"},        {"</I>", "/I"}, {"<SUB>", "SUB"}, {"</SUB>", "/SUB"},
           {"<SUP>", "SUP"},  {"</SUP>", "/SUP"},  {"<U>", "U"},   {"</U>", "/U"}};
    // STRONG and EM fold into B and I; every listed tag is matched in upper case only.
    for (const auto &[source, kept] : inlineTags)
        html.replace(QLatin1String(source), Kept(QLatin1String(kept)));
    KeepPicturesAndLinks(html);

    // A heading loses its digit and gains the title mark before it: '<H2 id=x>Name</H2>' becomes
    // mark + '<H id=x>Name</H2>', and tag removal leaves the mark before 'Name'.
    for (const char *heading : {"<H1", "<H2", "<H3", "<H4", "<H5", "<H6"})
        html.replace(QLatin1String(heading), TitleMark + QStringLiteral("<H"));
    // Splitting the tag here puts the title mark into the text.
    const QString split = QStringLiteral(">") + TitleMark + QStringLiteral("<");
    // Example: '<P align=center>Ch. 1</P>' becomes '<P>', mark, '<>Ch. 1</P>'; tag removal leaves
    // the mark before 'Ch. 1'.
    html.replace(QLatin1String(" align=center"), split);
    html.replace(QLatin1String(" align=\"center\""), split);

    // Every tag left is deleted; kept tags survive because they hold characters 1 and 2, not '<'
    // and '>'.
    html = RegExpReplace(html, QStringLiteral("<[^>]*>"), QString(), true);
    html.replace(KeptOpen, u'<').replace(KeptClose, u'>');
    html = CollapseBlanksAndTrim(html);
    // A blank before a line end is dropped, so blank lines hold nothing when doubled line ends are
    // collapsed.
    html.replace(QStringLiteral(" ") + LineEnd, LineEnd);
    html = CollapseRepeated(html, QString(LineEnd) + LineEnd, QString(), true);
    html = CollapseBlanksAndTrim(html);
}

void MakeElements(QString &html)
{
    // Two byte codes become hyphens, so the dialogue-dash fixes below can find them.
    html.replace(ByteTextChar(150), u'-').replace(ByteTextChar(151), u'-');
    Status("making elements...", false);
    QString result;
    for (const QString &rawLine : html.split(LineEnd)) {
        const QString line = TrimBlanks(rawLine);
        // A blank line becomes '<BR>', later an empty paragraph; a line with the title mark
        // anywhere becomes a centred bold title in TitleColor; any other line becomes an indented
        // justified paragraph.
        if (IsEmptyText(line, false))
            result += QLatin1String("<BR>");
        else if (line.contains(TitleMark))
            result += QStringLiteral("<SPAN id=title><DIV align=center><FONT color=") + TitleColor
                + QStringLiteral("><B>") + line + QStringLiteral("</B></FONT></DIV></SPAN>");
        else
            result += ParagraphStart + line + QStringLiteral("</DIV>");
    }
    html = result;
    // The title mark goes only after every line has been sorted by it.
    html.remove(TitleMark);
    // A dialogue dash keeps its words on its line; no blank between the indent and bold or italic.
    const std::pair<const char *, const char *> fixes[]
        = {{"&nbsp;&nbsp;&nbsp;&nbsp;- ", "&nbsp;&nbsp;&nbsp;&nbsp;-&nbsp;"},
           {"&nbsp; <B>", "&nbsp;<B>"},
           {"<B> -&nbsp;", "<B>-&nbsp;"},
           {"&nbsp;<B> ", "&nbsp;<B>"},
           {"&nbsp; <I>", "&nbsp;<I>"},
           {"<I> -&nbsp;", "<I>-&nbsp;"},
           {"&nbsp;<I> ", "&nbsp;<I>"}};
    // Each fix runs in list order over the whole text; e.g. indent + '- Yes' becomes indent +
    // '-&nbsp;Yes'.
    for (const auto &[from, to] : fixes)
        html.replace(QLatin1String(from), QLatin1String(to));
}

} // namespace

bool IsKeptPastedAttribute(const QString &name)
{
    static const QStringList kept = {QStringLiteral("src"),    QStringLiteral("alt"),    QStringLiteral("width"),
                                     QStringLiteral("height"), QStringLiteral("align"),  QStringLiteral("border"),
                                     QStringLiteral("hspace"), QStringLiteral("vspace"), QStringLiteral("title"),
                                     QStringLiteral("href"),   QStringLiteral("name"),   QStringLiteral("id")};
    // The match is case-sensitive, so callers pass the name in lower case.
    return kept.contains(name);
}

void FormatClipboardHtml(QString &html)
{
    // Bad parts go before entities are decoded and before MakeStyles deletes tags and splits
    // lines.
    RemoveBadParts(html);
    Status("replacing html entities...", true);
    ReplaceEntitiesWithChars(html);
    MakeStyles(html);

    // Fewer than 20 characters of blanks only give an empty result; text with no line end becomes
    // one paragraph without MakeElements, e.g. 'Hello' becomes ParagraphStart + 'Hello</DIV>'.
    if (html.size() < 20 && IsEmptyText(html, false))
        html.clear();
    else if (!html.contains(LineEnd))
        html = ParagraphStart + html + QStringLiteral("</DIV>");
    else
        MakeElements(html);

    // Needed on the single-paragraph path, where MakeElements did not run and a heading's mark can
    // still be in the text.
    html.remove(TitleMark);
    // Runs of '<BR>' collapse before each one becomes EmptyParagraphHtml.
    html = CollapseRepeated(html, QStringLiteral("<BR>"), QString(), true);
    html.replace(QLatin1String("<BR>"), EmptyParagraphHtml);
}
