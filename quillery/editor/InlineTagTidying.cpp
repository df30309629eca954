/*
 * Rewrites the engine's inline markup with ordered string and pattern replacements, each step
 * working on the output of the steps before it. TidyInlineTagsForFormat has three modes: it undoes
 * an earlier escaping, escapes only anchors and pictures, or tidies FONT, STRONG, EM and blanks
 * before escaping the kept emphasis and U, SUB and SUP. Fb2StripFontTags does a similar cleanup
 * with no escaping. Both remove blanks, line breaks, bold and italic from the inner edges of
 * "<SPAN id=...>" element spans.
 */
#include "quillery/editor/InlineTagTidying.h"

#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <initializer_list>

namespace {

void ReplaceEach(QString &text, std::initializer_list<const char *> from, const QString &to)
{
    for (const char *f : from)
        text.replace(QLatin1String(f), to);
}

void RegExpReplaceIn(QString &text, const QString &pattern, const QString &replacement)
{
    text = RegExpReplace(text, pattern, replacement, true);
}

void RemoveFontTags(QString &text)
{
    RegExpReplaceIn(text, QStringLiteral("<FONT[^>]*>"), QString());
    text.remove(QLatin1String("</FONT>"));
}

void CollapseBlankRuns(QString &text)
{
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
}

// Bold or italic closed right before an element span goes ("</B> <SPAN" too).
void DropEmphasisEndsBeforeSpans(QString &text, std::initializer_list<const char *> order)
{
    ReplaceEach(text, order, QStringLiteral("<SPAN"));
}

void EscapeTag(QString &text, const InlineTagTidying &how, const char *name)
{
    const QString tag = QLatin1String(name);
    // Example: with open "[[" and close "]]", "<B>" becomes "[[B]]" and "</B>" becomes "[[/B]]". A
    // tag carrying attributes is not matched and stays as it is.
    text.replace(u'<' + tag + u'>', how.open + tag + how.close);
    text.replace(QStringLiteral("</") + tag + u'>', how.open + u'/' + tag + how.close);
}

void TidyAndEscapeFormatting(QString &text, const InlineTagTidying &how)
{
    // Non-breaking spaces become blanks first, so the blank collapsing below takes them too.
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    RemoveFontTags(text);
    // STRONG and EM are mapped to B and I, so the span-edge rules and the keepBold and keepItalic
    // escapes treat them as well.
    text.replace(QLatin1String("<STRONG>"), QLatin1String("<B>"));
    text.replace(QLatin1String("</STRONG>"), QLatin1String("</B>"));
    text.replace(QLatin1String("<EM>"), QLatin1String("<I>"));
    text.replace(QLatin1String("</EM>"), QLatin1String("</I>"));
    CollapseBlankRuns(text);
    text = TrimBlanks(text);
    DropEmphasisEndsBeforeSpans(text, {"</B><SPAN", "</B> <SPAN", "</I><SPAN", "</I> <SPAN"});
    // A blank or line break just inside a span's start tag, or just before its end tag, is
    // removed.
    RegExpReplaceIn(text, QStringLiteral("(<SPAN id=[^>]*>) "), QStringLiteral("$1"));
    RegExpReplaceIn(text, QStringLiteral("(<SPAN id=[^>]*>)\r\n"), QStringLiteral("$1"));
    text.replace(QLatin1String(" </SPAN>"), QLatin1String("</SPAN>"));
    text.replace(QLatin1String("\r\n</SPAN>"), QLatin1String("</SPAN>"));
    if (how.markTextAuthor) {
        // Any character 19 already in the text goes first. Afterwards the mark stands only before
        // each "<SPAN id=txtaut>", once.
        const QChar mark(19);
        text.remove(mark);
        text.replace(QLatin1String("<SPAN id=txtaut>"), mark + QLatin1String("<SPAN id=txtaut>"));
    }
    // Bold or italic that opens an element span is dropped with the span's start tag.
    for (const char *tag : {"B", "I"}) {
        const QString t = QLatin1String(tag);
        RegExpReplaceIn(text, QStringLiteral("<SPAN id=[^>]*><%1>").arg(t), QString());
        RegExpReplaceIn(text, QStringLiteral("<SPAN id=[^>]*> <%1>").arg(t), QString());
        text.remove(QStringLiteral("</%1></SPAN>").arg(t));
        text.remove(QStringLiteral("</%1> </SPAN>").arg(t));
    }
    // Escaping runs last, so none of the tidying patterns above sees escaped forms. U, SUB and SUP
    // are escaped whenever this mode runs.
    if (how.keepBold)
        EscapeTag(text, how, "B");
    if (how.keepItalic)
        EscapeTag(text, how, "I");
    for (const char *tag : {"U", "SUB", "SUP"})
        EscapeTag(text, how, tag);
}

} // namespace

void TidyInlineTagsForFormat(QString &text, const InlineTagTidying &how)
{
    if (how.restore) {
        // Restore is a plain replacement of every occurrence of the open and close strings. Text
        // that already held those strings also turns into "<" and ">".
        text.replace(how.open, QLatin1String("<"));
        text.replace(how.close, QLatin1String(">"));
        return;
    }
    if (!how.keepFormatting) {
        // In this mode only matches of these three patterns are handed on; no other tidying is
        // done.
        for (const char *pattern : {"<A[^>]*>", "</A>", "<IMG[^>]*>"})
            EscapeTagsInRegExpMatches(text, QLatin1String(pattern), true);
        return;
    }
    TidyAndEscapeFormatting(text, how);
}

void Fb2StripFontTags(QString &text, bool stripUtf8Nbsp)
{
    RemoveFontTags(text);
    // A blank followed by a line break becomes one blank before WhiteSpaceRunsToBlanks deals with
    // the remaining whitespace.
    text.replace(QLatin1String(" \r\n"), QLatin1String(" "));
    WhiteSpaceRunsToBlanks(text, InlineTags);
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // The size check keeps index 160 inside the table.
    if (stripUtf8Nbsp && Win1251Utf8Table.size() > 160)
        text.replace(Win1251Utf8Table[160], QLatin1String(" "));
    CollapseBlankRuns(text);
    DropEmphasisEndsBeforeSpans(text, {"</B> <SPAN", "</B><SPAN", "</I> <SPAN", "</I><SPAN"});
    RegExpReplaceIn(text, QStringLiteral("(<SPAN id=[^>]*>) "), QStringLiteral("$1"));
    text.replace(QLatin1String("</B> </SPAN>"), QLatin1String("</SPAN>"));
    text.replace(QLatin1String("</I> </SPAN>"), QLatin1String("</SPAN>"));
    RegExpReplaceIn(text, QStringLiteral("(<SPAN id=[^>]*>)<B>"), QStringLiteral("$1"));
    text.replace(QLatin1String("</B></SPAN>"), QLatin1String("</SPAN>"));
    RegExpReplaceIn(text, QStringLiteral("(<SPAN id=[^>]*>)<I>"), QStringLiteral("$1"));
    text.replace(QLatin1String("</I></SPAN>"), QLatin1String("</SPAN>"));
}
