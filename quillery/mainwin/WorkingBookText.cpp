#include "quillery/mainwin/WorkingBookText.h"

#include "platform/codepage/CodePage.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/BookSignature.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>

namespace {
const QString LineBreak = QStringLiteral("\r\n");
} // namespace

QString MakeWorkingBookText(QString text, const QString &head, bool withSignature)
{
    if (IsUnicodeText(text))
        ConvertUtf16TextToCodePage(text, 65001);
    text.replace(NbspMark.isEmpty() ? QString(QChar(127)) : NbspMark, QLatin1String("&nbsp;"));
    // Runs before NormalizeLineBreaks, so a line that ends in a space is joined to the next one
    // with just that space.
    text.replace(QLatin1String(" \r\n"), QLatin1String(" "));
    NormalizeLineBreaks(text, true);
    BreakSourceAtBlockTags(text);

    // Seven is the length of "</HEAD>": with the tag at index 40, the first 47 characters go. With
    // no head, nothing is cut.
    const qsizetype headEnd = text.indexOf(QLatin1String("</HEAD>"), 0, Qt::CaseInsensitive);
    if (headEnd >= 0)
        text.remove(0, headEnd + 7);
    // The temporary marker anchors of the editor.
    text.remove(QStringLiteral("<A id=()*^^^%^*></A>"), Qt::CaseInsensitive);
    // These patterns take opening tags with any attributes, including the opening BODY and
    // BASEFONT. Their plain closing tags are removed as strings below.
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

    // The head is added only after the removals, so its HTML, META and BODY tags are not stripped
    // with the browser's.
    text.prepend(head);
    if (withSignature) {
        RemoveSignature(text);
        AppendSignature(text, true);
    }
    // The closing tags come after any appended signature, so the signature ends up inside the
    // body.
    text += LineBreak + QStringLiteral("</BODY></HTML>");
    BreakSourceAtElementSpans(text, false);
    return CollapseRepeated(text, LineBreak, QString(), true);
}
