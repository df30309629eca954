#include "quillery/mainwin/WorkingBookText.h"

#include "quillery/text/BookLinks.h"
#include "quillery/text/BookSignature.h"
#include "platform/codepage/CodePage.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Line breaks before "<DIV " and "<H2 ", after "</H2>", "</DIV>" and "<BR>".
void BreakSourceAtBlockTags(QString &text)
{
    text.replace(QLatin1String("<DIV "), LineBreak + QLatin1String("<DIV "));
    text.replace(QLatin1String("<H2 "), LineBreak + QLatin1String("<H2 "));
    for (const char *end : {"</H2>", "</DIV>", "<BR>"})
        text.replace(QLatin1String(end), QLatin1String(end) + LineBreak);
}

// Line breaks after the start of each structure span, after "</SPAN>" and after "<BR>".
void BreakSourceAtElementSpans(QString &text)
{
    text = RegExpReplace(text,
                         QStringLiteral("(<SPAN id=(title|former_title|subtitle|epigraph|cite|verse|txtaut|annotation|"
                                        "NoteBlock|FbSection|FbSectionEnd)>)"),
                         QStringLiteral("$1\r\n"), true);
    text.replace(QLatin1String("</SPAN>"), QLatin1String("</SPAN>") + LineBreak);
    text.replace(QLatin1String("<BR>"), QLatin1String("<BR>") + LineBreak);
}

} // namespace

QString MakeWorkingBookText(QString text, const QString &head, bool withSignature)
{
    if (IsUnicodeText(text))
        ConvertUtf16TextToCodePage(text, 65001);
    text.replace(NbspMark.isEmpty() ? QString(QChar(127)) : NbspMark, QLatin1String("&nbsp;"));
    text.replace(QLatin1String(" \r\n"), QLatin1String(" "));
    NormalizeLineBreaks(text, true);
    BreakSourceAtBlockTags(text);

    const qsizetype headEnd = text.indexOf(QLatin1String("</HEAD>"), 0, Qt::CaseInsensitive);
    if (headEnd >= 0)
        text.remove(0, headEnd + 7);
    // The temporary marker anchors of the editor.
    text.remove(QStringLiteral("<A id=()*^^^%^*></A>"), Qt::CaseInsensitive);
    for (const char *pattern : {"<!DOCTYPE[^>]*>", "<PAGEMOOR[^>]*>", "<HTML[^>]*>", "</HTML[^>]*>", "<BODY[^>]*>",
                                "<META[^>]*>", "<BASEFONT[^>]*>"})
        text = RegExpReplace(text, QLatin1String(pattern), QString(), false);
    text.remove(QStringLiteral("</BODY>"), Qt::CaseInsensitive);
    text.remove(QStringLiteral("</BASEFONT>"), Qt::CaseInsensitive);

    // Link colours the editor set through the style attribute, file parts of links and pictures.
    text.replace(QLatin1String("style=\"COLOR: blue\" href="), QLatin1String("href="));
    text.replace(QLatin1String("style=\"COLOR: brown\" href="), QLatin1String("href="));
    StripFileFromHrefs(text);
    StripFileUrlFromSrc(text);
    text.replace(QLatin1String("<EM>"), QLatin1String("<I>"));
    text.replace(QLatin1String("</EM>"), QLatin1String("</I>"));
    text.replace(QLatin1String("<STRONG>"), QLatin1String("<B>"));
    text.replace(QLatin1String("</STRONG>"), QLatin1String("</B>"));

    text.prepend(head);
    if (withSignature) {
        RemoveSignature(text);
        AppendSignature(text, true);
    }
    text += LineBreak + QStringLiteral("</BODY></HTML>");
    BreakSourceAtElementSpans(text);
    return CollapseRepeated(text, LineBreak, QString(), true);
}
