/*
 * Turns a book's body markup into the styled markup the reader shows, editing the UTF-8 byte text
 * in place through a fixed series of plain-text replacements rather than a parser.
 * ConvertFb2BodyToHtml0 runs the steps in order: white space and namespace cleanup, empty-line
 * spacing, ids moved onto anchors by rewriteTags, poems flattened, inline tags renamed, links
 * rebuilt by restoreLinks, titles by convertTitles, entities by replaceNamedEntities, then block
 * tags styled with the colour settings. Each step relies on the forms the earlier ones leave, so
 * reordering them changes which patterns still match. The rewriting helpers collect edits against
 * the unchanged text and apply them together with ApplyTextEdits.
 */
#include "quillery/import/Fb2BodyToHtml0.h"

#include "quillery/text/ReplaceEvery.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/HtmlTitleCharset.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <QStringList>

namespace {

// The quote character used in every attribute this code writes.
const QString BodyQuote = QStringLiteral("\"");

// Every `open` whose text runs on to the next `end` and is then followed by
// `follow` becomes `before`, that run up to and with `end` when `keepRun`,
// and `after`: what replacing the regular expression open([^>]*>)follow by
// before$1after does (with `end` ">"), as one edit of the text's buffer.
void rewriteTags(QString &text, QStringView open, QChar end, QStringView follow, const QString &before,
                 bool keepRun, const QString &after)
{
    // Each edit holds a start, a length and a replacement in the unchanged text. Every search
    // resumes past the last edit, so edits never overlap and ApplyTextEdits can apply them in one
    // pass.
    QList<TextEdit> edits;
    const QStringView whole(text);
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = whole.indexOf(open, from);
        if (start < 0)
            break;
        // With no `end` after this open, there can be none after any later open either, so the
        // scan stops here.
        const qsizetype runEnd = whole.indexOf(end, start + open.size());
        if (runEnd < 0)
            break;
        // When `follow` is not directly after the run, this open is skipped and the search resumes
        // one character on, so a later open inside the run can still match.
        if (!whole.mid(runEnd + 1).startsWith(follow)) {
            from = start + 1;
            continue;
        }
        // Worked example: for `<p name="a">Hi` with open "<p ", end '>', before "<p><A ", keepRun
        // set and after "</A>", the run is `name="a">` and the edit gives `<p><A name="a"></A>Hi`.
        QString replacement = before;
        if (keepRun)
            replacement += whole.mid(start + open.size(), runEnd + 1 - start - open.size());
        replacement += after;
        // The `follow` text is part of the replaced span, so callers that pass one repeat it
        // inside `before`.
        from = runEnd + 1 + follow.size();
        edits.append({start, from - start, replacement});
    }
    ApplyTextEdits(text, edits);
}

// The start tags beginning with `name`, with whatever they hold, go or become `by`.
void replaceStartTags(QString &text, QStringView name, const QString &by)
{
    // Matching is by prefix only: with "<title", every tag whose text begins that way is replaced
    // up to its first '>', attributes and all.
    rewriteTags(text, name, u'>', {}, by, false, {});
}

// Every link tag keeps only its internal target and its name. Identical tags
// become identical new tags, so one forward pass equals replacing each old tag
// everywhere it stands.
void restoreLinks(QString &text)
{
    ShowStatusMessage(QStringLiteral("...restoring existed bookmarks..."));
    QList<TextEdit> edits;
    qsizetype from = 0;
    for (;;) {
        // Only the upper-case "<A " is searched, which is why ConvertFb2BodyToHtml0 first turns
        // "<a " into "<A ".
        const qsizetype start = text.indexOf(QLatin1String("<A "), from);
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(QLatin1Char('>'), start);
        if (end < 0)
            break;
        const QString tag = text.mid(start, end - start + 1);
        const QString href = GetAttributeValue(tag, QStringLiteral("href"), true);
        const QString name = GetAttributeValue(tag, QStringLiteral("name"), true);
        // A tag with neither href nor name leaves newTag null and stays as it is. A rebuilt tag
        // equal to the old one adds no edit.
        QString newTag;
        if (!href.isEmpty() && !name.isEmpty())
            newTag = "<A href=" + BodyQuote + "#" + href + BodyQuote + " name=" + name + ">";
        else if (!href.isEmpty())
            newTag = "<A href=" + BodyQuote + "#" + href + BodyQuote + ">";
        else if (!name.isEmpty())
            newTag = "<A name=" + name + ">";
        if (!newTag.isNull() && newTag != tag)
            edits.append({start, end + 1 - start, newTag});
        from = end + 1;
    }
    ApplyTextEdits(text, edits);
}

// Each title element becomes title spans (or centred bold lines), one per paragraph.
void convertTitles(QString &text, bool plainTitles)
{
    // Plain titles get no title span and no colour, so they are not marked as section titles.
    const QString open = plainTitles ? QStringLiteral("<BR><DIV align=center><B>")
                                     : "<BR><SPAN id=title><DIV align=center><FONT color=" + TitleColor + "><B>";
    const QString close = plainTitles ? QStringLiteral("</B></DIV><BR>")
                                      : QStringLiteral("</B></FONT></DIV></SPAN><BR>");
    // Only "<" folds to "<", so a search in any case may jump between them.
    const auto findTag = [&text](QLatin1String tag, qsizetype from) {
        for (qsizetype at = text.indexOf(u'<', from); at >= 0; at = text.indexOf(u'<', at + 1)) {
            if (QStringView(text).mid(at).startsWith(tag, Qt::CaseInsensitive))
                return at;
        }
        return qsizetype(-1);
    };
    QList<TextEdit> edits;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = findTag(QLatin1String("<title"), from);
        if (start < 0)
            break;
        const qsizetype end = findTag(QLatin1String("</title>"), start);
        // A title with no closing tag ends the pass. The 8 used below is the length of "</title>".
        if (end <= start)
            break;
        // Worked example: `<title><A name="s"></A><p>One</p></title>` loses its title tags. The
        // anchor, which stands before the first "<p>", is then moved inside that paragraph, giving
        // `<p><A name="s"></A>One</p>`. That paragraph's tags then become the title's opening and
        // closing markup.
        QString t = text.mid(start, end + 8 - start);
        t.replace(QLatin1String("<title>"), QString()).replace(QLatin1String("</title>"), QString());
        t = TrimAsciiBlanks(t);
        const qsizetype p = t.indexOf(QLatin1String("<p>"));
        if (p > 0)
            t = "<p>" + t.left(p) + t.mid(p + 3);
        t.replace(QLatin1String("<p>"), open).replace(QLatin1String("</p>"), close);
        edits.append({start, end + 8 - start, t});
        from = end + 8;
    }
    ApplyTextEdits(text, edits);
}

// Named entities the books use, each to its own character.
void replaceNamedEntities(QString &text)
{
    // Each named entity maps to its Latin-1 code point.
    static const struct
    {
        const char *entity;
        char16_t code;
    } entities[] = {{"&iexcl;", 0xA1}, {"&cent;", 0xA2},  {"&pound;", 0xA3}, {"&curren;", 0xA4}, {"&yen;", 0xA5},
                    {"&brvbar;", 0xA6}, {"&sect;", 0xA7}, {"&uml;", 0xA8},   {"&copy;", 0xA9},   {"&ordf;", 0xAA},
                    {"&laquo;", 0xAB}, {"&not;", 0xAC},   {"&reg;", 0xAE},   {"&macr;", 0xAF},   {"&deg;", 0xB0},
                    {"&plusmn;", 0xB1}, {"&sup2;", 0xB2}, {"&sup3;", 0xB3},  {"&raquo;", 0xBB}};
    ShowStatusMessage(QStringLiteral("...replacing html entities..."));
    // Each character is inserted as its UTF-8 byte text through Utf8ByteText, because the text
    // being edited holds one character per UTF-8 byte.
    QList<TextReplacement> rules{{QStringLiteral("&quot;"), BodyQuote}};
    for (const auto &e : entities)
        rules.append({QLatin1String(e.entity), Utf8ByteText(QString(QChar(e.code)))});
    ReplaceEveryOf(text, rules);
}

} // namespace

const QStringList Fb2InlineTags{QStringLiteral("STRONG"), QStringLiteral("EMPHASIS"), QStringLiteral("STYLE"),
                                QStringLiteral("A"), QStringLiteral("STRIKETHROUGH"), QStringLiteral("SUB"),
                                QStringLiteral("SUP"), QStringLiteral("CODE"), QStringLiteral("IMAGE")};

QString Utf8ByteText(const QString &wide)
{
    return BytesToByteText(wide.toUtf8());
}

QString ConvertFb2BodyToHtml0(QString &text, bool fragment, bool plainTitles)
{
    // Section marks are made only for a whole body with styled titles, and only when the
    // Fb2SectionsImport setting is on. Otherwise both marks are empty and section tags simply
    // vanish.
    const bool sectionMarks = !fragment && !plainTitles && SwitchOn(Fb2SectionsImport);
    const QString startMark = sectionMarks ? QStringLiteral("<SPAN id=FbSection></SPAN>") : QString();
    const QString endMark = sectionMarks ? QStringLiteral("<SPAN id=FbSectionEnd></SPAN>") : QString();

    // Preparation: one line, no tabs, single blanks. Line ends and tabs are
    // white space of the XML: between words they are a blank.
    WhiteSpaceRunsToBlanks(text, Fb2InlineTags);
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    // Removing the blank before "/>" and ">" leaves one spelling of empty and start tags, which
    // the exact-text patterns below depend on.
    ReplaceEvery(text, QStringLiteral(" />"), QStringLiteral("/>"));
    ReplaceEvery(text, QStringLiteral(" >"), QStringLiteral(">"));
    replaceStartTags(text, u"<body", QString());
    ReplaceEvery(text, QStringLiteral("</body>"), QString());
    RemoveEnclosedText(text, QStringLiteral("<h2 xmlns="), QStringLiteral("</h2>"), true);
    TidyFb2InlineTags(text);
    // Namespace declarations on section tags are cut from `<section xmlns="` through the value's
    // closing quote, so `<section xmlns="u" id="x">` becomes `<section id="x">`. The next " >"
    // replacement clears a blank this can leave before ">".
    rewriteTags(text, u"<section xmlns:l=\"", u'"', {}, QStringLiteral("<section"), false, {});
    rewriteTags(text, u"<section xmlns:xlink=\"", u'"', {}, QStringLiteral("<section"), false, {});
    rewriteTags(text, u"<section xmlns=\"", u'"', {}, QStringLiteral("<section"), false, {});
    ReplaceEvery(text, QStringLiteral(" >"), QStringLiteral(">"));
    // Verse lines are handled as paragraphs from here on.
    ReplaceEvery(text, QStringLiteral("<v"), QStringLiteral("<p"));
    ReplaceEvery(text, QStringLiteral("</v>"), QStringLiteral("</p>"));

    // Spacing around sections, poems and epigraphs.
    const QString emptyLine = QStringLiteral("<empty-line/>");
    // Every section and poem is framed by empty-line markers. Once runs of markers are collapsed
    // to one, each of these has exactly one empty line, which later becomes a <BR>.
    ReplaceEveryOf(text, {{QStringLiteral("<section"), emptyLine + "<section"},
                          {QStringLiteral("</section>"), "</section>" + emptyLine},
                          {QStringLiteral("<poem"), emptyLine + "<poem"},
                          {QStringLiteral("</poem>"), "</poem>" + emptyLine}});
    // Adjacent epigraphs get one marker between them, whether or not one already stood before the
    // boundary.
    ReplaceEvery(text, QStringLiteral("</epigraph><epigraph"), "</epigraph>" + emptyLine + "<epigraph");
    ReplaceEvery(text, emptyLine + "</epigraph><epigraph", "</epigraph>" + emptyLine + "<epigraph");
    CollapseRepeated(text, emptyLine, QString(), true);
    // A text author stays directly under its stanza, with no empty line between them.
    ReplaceEvery(text, "</stanza>" + emptyLine + "<text-author>", QStringLiteral("</stanza><text-author>"));
    ReplaceEveryOf(text, {{QStringLiteral("<p/>"), QStringLiteral("<BR>")}, {emptyLine, QStringLiteral("<BR>")}});

    // Ids become the names of empty anchors at the start of their element.
    ReplaceEvery(text, " id=" + BodyQuote, " name=" + BodyQuote);
    // Ids are now name attributes. Each call here moves a tag's attributes onto an empty <A>
    // placed right after the bare tag, so the anchor survives when the element's own tags are
    // later replaced.
    rewriteTags(text, u"<p ", u'>', {}, QStringLiteral("<p><A "), true, QStringLiteral("</A>"));
    rewriteTags(text, u"<title ", u'>', {}, QStringLiteral("<title><A "), true, QStringLiteral("</A>"));
    rewriteTags(text, u"<subtitle ", u'>', {}, QStringLiteral("<subtitle><A "), true, QStringLiteral("</A>"));
    rewriteTags(text, u"<cite ", u'>', {}, QStringLiteral("<cite><A "), true, QStringLiteral("</A>"));
    // For stanza, poem and section, the expected following tag is part of the pattern and is put
    // back inside `before`. This puts the anchor inside the first paragraph or title.
    rewriteTags(text, u"<stanza ", u'>', u"<p>", QStringLiteral("<stanza><p><A "), true, QStringLiteral("</A>"));
    rewriteTags(text, u"<poem ", u'>', u"<stanza><p>", QStringLiteral("<poem><stanza><p><A "), true, QStringLiteral("</A>"));
    // The three section forms run from most specific to least. The first two take sections that
    // open with a title or a paragraph; only the sections left over get the anchor right after the
    // mark.
    rewriteTags(text, u"<section ", u'>', u"<title>", startMark + "<title><A ", true, QStringLiteral("</A>"));
    rewriteTags(text, u"<section ", u'>', u"<p>", startMark + "<p><A ", true, QStringLiteral("</A>"));
    rewriteTags(text, u"<section ", u'>', {}, startMark + "<A ", true, QStringLiteral("</A>"));
    // Bare section tags become the section marks, which are empty when marks are off. Lower-case
    // links are upper-cased so that restoreLinks finds them.
    ReplaceEveryOf(text, {{QStringLiteral("<section>"), startMark},
                          {QStringLiteral("</section>"), endMark},
                          {QStringLiteral("<a "), QStringLiteral("<A ")},
                          {QStringLiteral("</a>"), QStringLiteral("</A>")}});

    // A poem becomes one stanza whose former stanzas are parted by a break.
    ReplaceEvery(text, QStringLiteral("</stanza> <stanza>"), QStringLiteral("<BR>"));
    // Stanza boundaries, with or without a blank between them, become breaks. The remaining stanza
    // tags are dropped, and each poem tag becomes a single stanza, so the styling step wraps a
    // whole poem in one verse span.
    ReplaceEvery(text, QStringLiteral("</stanza><stanza>"), QStringLiteral("<BR>"));
    replaceStartTags(text, u"<stanza", QString());
    ReplaceEvery(text, QStringLiteral("</stanza>"), QString());
    replaceStartTags(text, u"<poem", QStringLiteral("<stanza>"));
    ReplaceEvery(text, QStringLiteral("</poem>"), QStringLiteral("</stanza>"));

    // Each pair maps an inline tag name to the tag it becomes, in both opening and closing forms.
    static const char *const inlineTags[][2] = {{"strong", "B"}, {"emphasis", "I"}, {"sup", "SUP"},
                                                {"sub", "SUB"},  {"strikethrough", "U"}};
    QList<TextReplacement> inlineRules;
    for (const auto &pair : inlineTags) {
        inlineRules.append({QStringLiteral("<%1>").arg(QLatin1String(pair[0])), QStringLiteral("<%1>").arg(QLatin1String(pair[1]))});
        inlineRules.append({QStringLiteral("</%1>").arg(QLatin1String(pair[0])), QStringLiteral("</%1>").arg(QLatin1String(pair[1]))});
    }
    ReplaceEveryOf(text, inlineRules);
    replaceStartTags(text, u"<style", QString());
    ReplaceEvery(text, QStringLiteral("</style>"), QString());

    // Fragments keep their links unchanged.
    if (!fragment)
        restoreLinks(text);
    ShowStatusMessage(QStringLiteral("...looking for titles..."));
    convertTitles(text, plainTitles);
    replaceNamedEntities(text);

    ShowStatusMessage(QStringLiteral("...replacing bad symbols..."));
    // Title, section and annotation start tags still left after conversion are removed with their
    // attributes, and so are the listed closing and wrapper tags.
    replaceStartTags(text, u"<title", QString());
    replaceStartTags(text, u"<section", QString());
    // A book has one annotation, the description's: a section's is body text.
    replaceStartTags(text, u"<annotation", QString());
    for (const char *tag : {"</title>", "</section>", "</body>", "</DuredirBook>", "<DuredirBook>", "</annotation>",
                            "<history>", "</history>"})
        ReplaceEvery(text, QLatin1String(tag), QString());

    ShowStatusMessage(QStringLiteral("...looking for dialogs..."));
    // Runs of double breaks are collapsed. Breaks just inside the start of epigraphs and stanzas,
    // and just before an epigraph's end, are dropped, so spacing comes from the spans' own breaks.
    CollapseRepeated(text, QStringLiteral("<BR><BR>"), QString(), true);
    ReplaceEvery(text, QStringLiteral("<epigraph><BR><BR>"), QStringLiteral("<epigraph>"));
    ReplaceEvery(text, QStringLiteral("<epigraph><BR>"), QStringLiteral("<epigraph>"));
    ReplaceEvery(text, QStringLiteral("<BR><BR></epigraph>"), QStringLiteral("</epigraph>"));
    ReplaceEvery(text, QStringLiteral("<BR></epigraph>"), QStringLiteral("</epigraph>"));
    ReplaceEvery(text, QStringLiteral("<stanza><BR><BR>"), QStringLiteral("<stanza>"));
    ReplaceEvery(text, QStringLiteral("<stanza><BR>"), QStringLiteral("<stanza>"));
    // A dash that opens a paragraph is joined to the paragraph start and bound to the next word by
    // a no-break space. The next line does the same for paragraphs that open with the byte text of
    // Win1251Utf8Table entry 149.
    ReplaceEvery(text, QStringLiteral("<p> -"), QStringLiteral("<p>-"));
    ReplaceEvery(text, QStringLiteral("<p>- "), QStringLiteral("<p>-&nbsp;"));
    ReplaceEvery(text, "<p>" + Win1251Utf8Table.value(149) + " ", "<p>" + Win1251Utf8Table.value(149) + "&nbsp;");

    ShowStatusMessage(QStringLiteral("...looking for paragraphs..."));
    ShowStatusMessage(QStringLiteral("...looking for epigraphs..."));
    ShowStatusMessage(QStringLiteral("...looking for styles..."));
    // Block tags become styled markup, with colours taken from the settings.
    ReplaceEveryOf(text,
                   {{QStringLiteral("<p>"), QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;")},
                    {QStringLiteral("</p>"), QStringLiteral("</DIV>")},
                    {QStringLiteral("<subtitle>"), "<BR><SPAN id=subtitle><DIV align=center><FONT color=" + SubtitleColor + "><B>"},
                    {QStringLiteral("</subtitle>"), QStringLiteral("</B></FONT></DIV></SPAN><BR>")},
                    {QStringLiteral("<stanza>"), "<BR><I><SPAN id=verse><FONT color=" + VerseColor + ">"},
                    {QStringLiteral("</stanza>"), QStringLiteral("</FONT></I></SPAN><BR>")},
                    {QStringLiteral("<epigraph>"), "<SPAN id=epigraph><I><FONT color=" + EpigraphColor + ">"},
                    {QStringLiteral("</epigraph>"), QStringLiteral("</FONT></I></SPAN><BR>")},
                    {QStringLiteral("<cite>"), "<SPAN id=cite><FONT color=" + CiteColor + ">"},
                    {QStringLiteral("</cite>"), QStringLiteral("</FONT></SPAN><BR>")},
                    {QStringLiteral("<text-author>"),
                     "<SPAN id=txtaut><FONT color=" + TextAuthorColor + "><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;"},
                    {QStringLiteral("</text-author>"), QStringLiteral("</DIV></FONT></SPAN>")}});

    if (!fragment)
        ShowStatusMessage(QStringLiteral("...cleaning..."));
    // Doubled bold tags are merged only when the opening and closing doubles are equally many, so
    // merging cannot leave an unmatched tag.
    if (CountOccurrences(text, QStringLiteral("<B><B>"), true) == CountOccurrences(text, QStringLiteral("</B></B>"), true)) {
        ReplaceEvery(text, QStringLiteral("<B><B>"), QStringLiteral("<B>"));
        ReplaceEvery(text, QStringLiteral("</B></B>"), QStringLiteral("</B>"));
    }
    // A section mark directly before a break is moved after it, so the mark stands next to the
    // section's content.
    if (sectionMarks)
        ReplaceEvery(text, startMark + "<BR>", "<BR>" + startMark);
    return text;
}
