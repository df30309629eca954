/*
 * Rebuilds a Palm book's unpacked HTML as the working book through one fixed run of string passes,
 * each announced on the status line first. The user's clean-up rules run first and last, and the
 * code-page conversion to UTF-8 comes only after them. The anonymous-namespace helpers hold the
 * shared marker characters and the small passes used along the way.
 */
#include "quillery/import/PalmHtmlRoute.h"

#include "platform/regexp/RegExp.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/InlineTagBlanks.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>

namespace {

const QString PalmLineEnd = QStringLiteral("\r\n");
// Single control characters stand in for a centred block's start and for every block end, so one
// regular expression can match a block without crossing into the next.
constexpr QChar PalmCentreStart = QChar(1);
constexpr QChar PalmBlockEnd = QChar(2);

void RemovePalmMatches(QString &text, const QString &pattern, bool ignoreCase)
{
    text = RegExp(pattern, ignoreCase, true).Replace(text, QString());
}

void CollapsePalmBlanks(QString &text)
{
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
}

void PalmStep(const char *status)
{
    ShowStatusMessage(QLatin1String(status), false, false);
}

// A local -1 goes in as the code page, and whatever the call leaves in it is dropped.
void RunPalmRules(const QString &ruleSet, QString &text)
{
    int codePage = -1;
    RunCleanerRules(ruleSet, text, codePage, true, QString());
}

// Replaces the first `count` occurrences of `from` (any case).
void ReplaceFirstCaseless(QString &text, const QString &from, const QString &to, int count)
{
    qsizetype at = 0;
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // matched again. A negative `count` replaces nothing.
    for (int i = 0; i < count; ++i) {
        at = text.indexOf(from, at, Qt::CaseInsensitive);
        if (at < 0)
            return;
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// Every centred block becomes a title, its DIV tags inside the title span.
void CentredBlocksToTitles(QString &text)
{
    text.replace(QStringLiteral("<DIV>"), QStringLiteral("<DIV align=justify>"));
    // Any marker characters already in the text are removed first, so they cannot pair up into
    // false titles.
    text.remove(PalmCentreStart);
    text.remove(PalmBlockEnd);
    text.replace(QStringLiteral("<DIV align=center>"), QString(PalmCentreStart));
    text.replace(QStringLiteral("</DIV>"), QString(PalmBlockEnd));
    // The pattern reaches only from a centre start to the first block end. The span then wraps the
    // whole centred DIV, and every other `</DIV>` turned into a marker is restored below.
    text = RegExp(QStringLiteral("(\\x01[^\\x02]*\\x02)"), false, true)
               .Replace(text, QStringLiteral("<SPAN id=title>$1</SPAN>"));
    text.replace(PalmCentreStart, QStringLiteral("<DIV align=center>"));
    text.replace(PalmBlockEnd, QStringLiteral("</DIV>"));
}

} // namespace

QString PalmHtmlToBook(QString text)
{
    PalmStep("...first user clean-up...");
    RunPalmRules(ImportCleanUpRules, text);

    PalmStep("...arranging non-broken spaces...");
    CollapsePalmBlanks(text);
    MoveBlanksOutsideInlineTags(text);
    // A no-break character becomes its entity before runs are collapsed, so "&nbsp;&nbsp;" and a
    // literal no-break space merge into one. A division left empty, or holding just that space,
    // becomes a line break.
    text.replace(QChar(160), QStringLiteral("&nbsp;"));
    CollapseRepeated(text, QStringLiteral("&nbsp;"), QString(), true);
    text.replace(QStringLiteral("<DIV></DIV>"), QStringLiteral("<BR>"));
    text.replace(QStringLiteral("<DIV>&nbsp;</DIV>"), QStringLiteral("<BR>"));

    PalmStep("...removing html headers...");
    ReplaceEnclosedText(text, QStringLiteral("<HEAD>"), QStringLiteral("</HEAD>"), QString(), true);
    RemovePalmMatches(text, QStringLiteral("<STYLE>[\\s\\S]*?</STYLE>"), true);

    PalmStep("...removing LW header...");
    RemovePalmMatches(text, QStringLiteral(" <!lwfile[^>]*>"), false);

    PalmStep("...arranging titles...");
    CentredBlocksToTitles(text);

    PalmStep("...arranging line breaks...");
    // Both break spellings become `<BR>`, so the later collapsing of repeated `<BR>` sees every
    // break.
    text.replace(QStringLiteral("</BR>"), QStringLiteral("<BR>"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("<br />"), QStringLiteral("<BR>"), Qt::CaseInsensitive);
    RemovePalmMatches(text, QStringLiteral("<hr[^>]*>"), true);

    PalmStep("...removing non-used tags...");
    for (const char *pattern : {"<HTML[^>]*>", "</HTML[^>]*>", "<BODY[^>]*>", "<meta[^>]*>"})
        RemovePalmMatches(text, QLatin1String(pattern), true);
    text.remove(QStringLiteral("</BODY>"), Qt::CaseInsensitive);

    PalmStep("...removing LW sign...");
    RemoveSignature(text);
    AppendSignature(text, false);

    PalmStep("...inserting paragraph indents...");
    CollapsePalmBlanks(text);
    // An existing leading `&nbsp;` is dropped before four are added, so the indent is never five.
    // Blockquotes are turned into justified divisions only after this step, so they get no indent.
    text.replace(QStringLiteral("<DIV align=justify>&nbsp;"), QStringLiteral("<DIV align=justify>"));
    text.replace(QStringLiteral("<DIV align=justify>"), QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;"));
    text.replace(QStringLiteral("<BLOCKQUOTE>"), QStringLiteral("<DIV align=justify>"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("</BLOCKQUOTE>"), QStringLiteral("</DIV>"), Qt::CaseInsensitive);

    PalmStep("...removing hyphens...");
    // A hyphen at a line end joins the word: "exam-\r\nple" becomes "example". The remaining line
    // ends then become blanks.
    text.remove(QStringLiteral("-\r\n"));
    text.replace(PalmLineEnd, QStringLiteral(" "));

    PalmStep("...arranging headers...");
    MoveBlanksOutsideInlineTags(text);
    // Both of the first two centred H2 headings are marked BookTitle, and the first of them is
    // then renamed BookAuthor. With a single centred heading, that one heading ends up as
    // BookAuthor.
    ReplaceFirstCaseless(text, QStringLiteral("<H2 align=center>"), QStringLiteral("<H2 id=BookTitle align=center>"), 2);
    ReplaceFirstCaseless(text, QStringLiteral("<H2 id=BookTitle"), QStringLiteral("<H2 id=BookAuthor"), 1);

    PalmStep("...assigning colors...");
    text = RegExp(QStringLiteral("<DIV align=center><FONT color=[^>]*>"), true, true)
               .Replace(text, QStringLiteral("<DIV align=center><FONT color=") + TitleColor + QStringLiteral(">"));

    PalmStep("...removing filepos...");
    // `[^>]*` also removes any attributes that follow filepos: ` filepos=12 x=1>` becomes `>`.
    text = RegExp(QStringLiteral(" filepos=[^>]*>"), true, true).Replace(text, QStringLiteral(">"));

    PalmStep("...making book start...");
    text += QStringLiteral("</BODY></HTML>");
    DefaultHtmlCharset = GetInputCharsetName();
    text = MakeHtmlHeader(ImportBackColor, ImportTextColor, ImportFontSize, ImportFontFace, false, true, false,
                          QStringLiteral("normal"), QStringLiteral("245px"), QStringLiteral("normal"), false)
        + text;

    PalmStep("...removing repeated line breaks...");
    // The line ends inside the new page head are flattened too, before line ends are placed again
    // after each `</DIV>` and `</H2>`.
    text.replace(PalmLineEnd, QStringLiteral(" "));
    CollapsePalmBlanks(text);
    CollapsePalmBlanks(text);
    MoveBlanksOutsideInlineTags(text);
    CollapseRepeated(text, QStringLiteral("<BR>"), QString(), true);
    text.replace(QStringLiteral("<BR><H2"), QStringLiteral("<H2"));

    PalmStep("...inserting line ends...");
    NormalizeBrLineBreaks(text);
    text.replace(QStringLiteral("</DIV>"), QStringLiteral("</DIV>") + PalmLineEnd);
    text.replace(QStringLiteral("</H2>"), QStringLiteral("</H2>") + PalmLineEnd);
    CollapseRepeated(text, PalmLineEnd, QString(), true);
    MoveBlanksOutsideInlineTags(text);

    PalmStep("...last user-defined clean-up...");
    RunPalmRules(ImportCleanUpRules2, text);
    ConvertCodePageToUtf8(text, GetInputCodePage());
    return text;
}
