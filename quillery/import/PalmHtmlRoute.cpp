#include "quillery/import/PalmHtmlRoute.h"

#include "platform/regexp/RegExp.h"
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/BookLineBreaks.h"
#include "quillery/import/InlineTagBlanks.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

namespace {

const QString LineEnd = QStringLiteral("\r\n");
constexpr QChar CentreStart = QChar(1);
constexpr QChar BlockEnd = QChar(2);

void Remove(QString &text, const QString &pattern, bool ignoreCase)
{
    text = RegExp(pattern, ignoreCase, true).Replace(text, QString());
}

void CollapseBlanks(QString &text)
{
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
}

void Step(const char *status)
{
    ShowStatusMessage(QLatin1String(status), false, false);
}

void RunRules(const QString &ruleSet, QString &text)
{
    int codePage = -1;
    RunCleanerRules(ruleSet, text, codePage, true, QString());
}

// Replaces the first `count` occurrences of `from` (any case).
void ReplaceFirst(QString &text, const QString &from, const QString &to, int count)
{
    qsizetype at = 0;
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
    text.remove(CentreStart);
    text.remove(BlockEnd);
    text.replace(QStringLiteral("<DIV align=center>"), QString(CentreStart));
    text.replace(QStringLiteral("</DIV>"), QString(BlockEnd));
    text = RegExp(QStringLiteral("(\\x01[^\\x02]*\\x02)"), false, true)
               .Replace(text, QStringLiteral("<SPAN id=title>$1</SPAN>"));
    text.replace(CentreStart, QStringLiteral("<DIV align=center>"));
    text.replace(BlockEnd, QStringLiteral("</DIV>"));
}

} // namespace

QString PalmHtmlToBook(QString text)
{
    Step("...first user clean-up...");
    RunRules(ImportCleanUpRules, text);

    Step("...arranging non-broken spaces...");
    CollapseBlanks(text);
    MoveBlanksOutsideInlineTags(text);
    text.replace(QChar(160), QStringLiteral("&nbsp;"));
    CollapseRepeated(text, QStringLiteral("&nbsp;"), QString(), true);
    text.replace(QStringLiteral("<DIV></DIV>"), QStringLiteral("<BR>"));
    text.replace(QStringLiteral("<DIV>&nbsp;</DIV>"), QStringLiteral("<BR>"));

    Step("...removing html headers...");
    ReplaceEnclosedText(text, QStringLiteral("<HEAD>"), QStringLiteral("</HEAD>"), QString(), true);
    Remove(text, QStringLiteral("<STYLE>[\\s\\S]*?</STYLE>"), true);

    Step("...removing LW header...");
    Remove(text, QStringLiteral(" <!lwfile[^>]*>"), false);

    Step("...arranging titles...");
    CentredBlocksToTitles(text);

    Step("...arranging line breaks...");
    text.replace(QStringLiteral("</BR>"), QStringLiteral("<BR>"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("<br />"), QStringLiteral("<BR>"), Qt::CaseInsensitive);
    Remove(text, QStringLiteral("<hr[^>]*>"), true);

    Step("...removing non-used tags...");
    for (const char *pattern : {"<HTML[^>]*>", "</HTML[^>]*>", "<BODY[^>]*>", "<meta[^>]*>"})
        Remove(text, QLatin1String(pattern), true);
    text.remove(QStringLiteral("</BODY>"), Qt::CaseInsensitive);

    Step("...removing LW sign...");
    RemoveSignature(text);
    AppendSignature(text, false);

    Step("...inserting paragraph indents...");
    CollapseBlanks(text);
    text.replace(QStringLiteral("<DIV align=justify>&nbsp;"), QStringLiteral("<DIV align=justify>"));
    text.replace(QStringLiteral("<DIV align=justify>"), QStringLiteral("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;"));
    text.replace(QStringLiteral("<BLOCKQUOTE>"), QStringLiteral("<DIV align=justify>"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("</BLOCKQUOTE>"), QStringLiteral("</DIV>"), Qt::CaseInsensitive);

    Step("...removing hyphens...");
    text.remove(QStringLiteral("-\r\n"));
    text.replace(LineEnd, QStringLiteral(" "));

    Step("...arranging headers...");
    MoveBlanksOutsideInlineTags(text);
    ReplaceFirst(text, QStringLiteral("<H2 align=center>"), QStringLiteral("<H2 id=BookTitle align=center>"), 2);
    ReplaceFirst(text, QStringLiteral("<H2 id=BookTitle"), QStringLiteral("<H2 id=BookAuthor"), 1);

    Step("...assigning colors...");
    text = RegExp(QStringLiteral("<DIV align=center><FONT color=[^>]*>"), true, true)
               .Replace(text, QStringLiteral("<DIV align=center><FONT color=") + TitleColor + QStringLiteral(">"));

    Step("...removing filepos...");
    text = RegExp(QStringLiteral(" filepos=[^>]*>"), true, true).Replace(text, QStringLiteral(">"));

    Step("...making book start...");
    text += QStringLiteral("</BODY></HTML>");
    DefaultHtmlCharset = GetInputCharsetName();
    text = MakeHtmlHeader(ImportBackColor, ImportTextColor, ImportFontSize, ImportFontFace, false, true, false,
                          QStringLiteral("normal"), QStringLiteral("245px"), QStringLiteral("normal"), false)
        + text;

    Step("...removing repeated line breaks...");
    text.replace(LineEnd, QStringLiteral(" "));
    CollapseBlanks(text);
    CollapseBlanks(text);
    MoveBlanksOutsideInlineTags(text);
    CollapseRepeated(text, QStringLiteral("<BR>"), QString(), true);
    text.replace(QStringLiteral("<BR><H2"), QStringLiteral("<H2"));

    Step("...inserting line ends...");
    NormalizeBrLineBreaks(text);
    text.replace(QStringLiteral("</DIV>"), QStringLiteral("</DIV>") + LineEnd);
    text.replace(QStringLiteral("</H2>"), QStringLiteral("</H2>") + LineEnd);
    CollapseRepeated(text, LineEnd, QString(), true);
    MoveBlanksOutsideInlineTags(text);

    Step("...last user-defined clean-up...");
    RunRules(ImportCleanUpRules2, text);
    ConvertCodePageToUtf8(text, GetInputCodePage());
    return text;
}
