#include "HtmlToPlainText.h"

#include "CharsetConverters.h"
#include "CharsetConvertersOld.h"
#include "CharsetLanguageFunctions.h"
#include "CodePage.h"
#include "EntityReplacement.h"
#include "HtmlTitleCharset.h"
#include "MainDefinition.h"
#include "StatusLine.h"
#include "StringOperations.h"
#include "TextFunctions.h"
#include "UnicodeFunctions.h"

namespace {

// Stand-ins while tags are removed: the single angle quotation marks for an
// escaped "<" and ">", and character 15 for an escaped "&#".
const QChar EscapedLess = ByteTextChar(139);
const QChar EscapedGreater = ByteTextChar(155);
const QChar EscapedNumeric = QChar(15);

void MakeLineEndsFromMarkup(QString &text)
{
    ShowStatusMessage(QStringLiteral("...extracting text...restoring line ends..."), false, false);
    text.replace(CrLf, QStringLiteral(" "));
    text = RegExpReplace(text, QStringLiteral("<HTML[^>]*>"), QString(), false);
    text = RegExpReplace(text, QStringLiteral("</HTML[^>]*>"), QString(), false);
    if (text.contains(QLatin1String("<dd>"), Qt::CaseInsensitive)) {
        if (text.contains(QLatin1String("</dd>"), Qt::CaseInsensitive))
            text.replace(QLatin1String("</dd>"), CrLf, Qt::CaseInsensitive);
        else
            text.replace(QLatin1String("<dd>"), CrLf, Qt::CaseInsensitive);
    }
    text = RegExpReplace(text, QStringLiteral("<H[^>]*>"), CrLf + CrLf, false);
    text = RegExpReplace(text, QStringLiteral("</H[^>]*>"), CrLf + CrLf, false);
    text = RegExpReplace(text, QStringLiteral("<BR([^>]*)>"), CrLf, false);
    for (const char *tag : {"</DIV>", "</P>", "<li>"})
        text.replace(QLatin1String(tag), CrLf, Qt::CaseInsensitive);
}

} // namespace

void HtmlToPlainText(QString &text, bool forceTagRemoval, bool prepareOnly, bool skipPreparation)
{
    bool blockTags = false;
    if (!skipPreparation) {
        if (IsUnicodeText(text))
            ConvertUtf16TextToCodePage(text, GetInputCodePage1());
        if (HasNumericCharRefs(text))
            ConvertHtmlUnicodeFileToWin1251(text);
        DetectAndConvertTextCharset(text, false);
        if (InputFileExt != QLatin1String("lit"))
            GetHtmlTitle(text);
        if (prepareOnly)
            return;
        for (const char *closing : {"/ >", "/>", " />", " >"})
            text.replace(QLatin1String(closing), QStringLiteral(">"));
        text.remove(QStringLiteral("&shy;"));
        text.remove(QStringLiteral("&#173;"));
        text.remove(ByteTextChar(173));
        text.replace(QStringLiteral("&lt;"), QString(EscapedLess));
        text.replace(QStringLiteral("&gt;"), QString(EscapedGreater));
        for (const QString &blank :
             {QStringLiteral("\t"), QStringLiteral("&nbsp;"), QString(ByteTextChar(160)), QStringLiteral("&#160;")})
            text.replace(blank, QStringLiteral(" "));
        blockTags = HasBlockBreakTag(text);
    }
    StripHeadFormsTables(text, false);
    NormalizeLineBreaks(text, false);
    if (OccursAtLeast(text, QStringLiteral("</DIV>"), 2, 0, 1) || OccursAtLeast(text, QStringLiteral("</P>"), 2, 0, 1)
        || OccursAtLeast(text, QStringLiteral("<dd>"), 2, 0, 1))
        MakeLineEndsFromMarkup(text);

    ShowStatusMessage(QStringLiteral("...extracting text...replacing html symbols..."), false, false);
    text.replace(QStringLiteral("&amp;#"), QString(EscapedNumeric));
    ReplaceEntitiesWithChars(text);
    text = RegExpReplace(text, QStringLiteral("&[^;]{0,10};"), QString(), false);
    text.replace(EscapedNumeric, QStringLiteral("&#"));

    if (forceTagRemoval || blockTags) {
        text = RegExpReplace(text, QStringLiteral("<[^>]*>"), QString(), false);
    } else {
        text.replace(EscapedLess, u'<');
        text.replace(EscapedGreater, u'>');
    }
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    CollapseRepeated(text, CrLf + QStringLiteral(" "), CrLf, true);
}
