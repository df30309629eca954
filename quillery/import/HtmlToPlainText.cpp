#include "quillery/import/HtmlToPlainText.h"

#include "quillery/text/CharsetConverters.h"
#include "quillery/text/CharsetConvertersOld.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "platform/codepage/CodePage.h"
#include "quillery/text/EntityReplacement.h"
#include "quillery/text/HtmlTitleCharset.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/StatusLine.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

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

bool NeedsLineBreakNormalizing(const QString &text)
{
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c == 1 || (c == u'\r' && (i + 1 == size || data[i + 1] != u'\n'))
            || (c == u'\n' && (i == 0 || data[i - 1] != u'\r')))
            return true;
    }
    return false;
}

void HtmlToPlainText(QString &text, bool forceTagRemoval, bool prepareOnly, bool skipPreparation)
{
    bool blockTags = false;
    if (!skipPreparation) {
        if (IsUnicodeText(text))
            ConvertUtf16TextToCodePage(text, GetInputCodePage1());
        if (HasNumericCharRefs(text))
            ConvertHtmlUnicodeFileToWin1251(text);
        DetectAndConvertTextCharset(text, false);
        const bool hasTags = text.contains(u'<');
        if (hasTags && InputFileExt != QLatin1String("lit"))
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
        blockTags = hasTags && HasBlockBreakTag(text);
    }
    // Markup and references are searched for only where the text has them, so
    // that a plain novel passes through in a few scans.
    const bool hasTags = text.contains(u'<');
    if (hasTags)
        StripHeadFormsTables(text, false);
    if (NeedsLineBreakNormalizing(text))
        NormalizeLineBreaks(text, false);
    if (hasTags
        && (OccursAtLeast(text, QStringLiteral("</DIV>"), 2, 0, 1)
            || OccursAtLeast(text, QStringLiteral("</P>"), 2, 0, 1)
            || OccursAtLeast(text, QStringLiteral("<dd>"), 2, 0, 1)))
        MakeLineEndsFromMarkup(text);

    ShowStatusMessage(QStringLiteral("...extracting text...replacing html symbols..."), false, false);
    if (text.contains(u'&')) {
        text.replace(QStringLiteral("&amp;#"), QString(EscapedNumeric));
        ReplaceEntitiesWithChars(text);
        text = RegExpReplace(text, QStringLiteral("&[^;]{0,10};"), QString(), false);
        text.replace(EscapedNumeric, QStringLiteral("&#"));
    }

    if ((forceTagRemoval || blockTags) && text.contains(u'<')) {
        text = RegExpReplace(text, QStringLiteral("<[^>]*>"), QString(), false);
    } else {
        text.replace(EscapedLess, u'<');
        text.replace(EscapedGreater, u'>');
    }
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    CollapseRepeated(text, CrLf + QStringLiteral(" "), CrLf, true);
}
