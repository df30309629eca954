/*
 * Cleans the head of a book page. NormalizeBookHead replaces a BASEFONT tag with a BODY tag styled
 * through MakeHtmlHeader and renames the former title id. It also turns line breaks into empty
 * paragraphs, drops hidden section marks unless FB2 sections are imported, and removes empty DIVs.
 * MakeHtmlHeader escapes or strips the values it writes into the BODY tag. RewriteBookFileHead
 * applies the cleaning to a file, and WriteBlankBookFile writes an empty page.
 */
#include "quillery/text/BookPageHead.h"

#include "platform/files/ProgramFolder.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QRegularExpression>
#include <QString>

namespace {

// A value inside the double-quoted style attribute.
QString StyleValue(QString value)
{
    // Only the double quote is escaped, which keeps the value inside style="...".
    return value.replace(u'"', QLatin1String("&quot;"));
}

// A value written without quotes ends at a blank or ">": such characters are dropped.
QString UnquotedValue(QString value)
{
    // Blanks, quotes, angle brackets, "=" and "`" are removed, so "#fff onload=x" becomes
    // "#fffonloadx".
    static const QRegularExpression unsafe(QStringLiteral("[\\s\"'<>=`]"));
    return value.remove(unsafe);
}

void RemoveHiddenSectionMarks(QString &page)
{
    // Lazy: each mark ends at its own "</SPAN>", so book text between two marks stays.
    page = RegExpReplace(page, QStringLiteral("<SPAN id=FbSection>[\\s\\S]*?</SPAN>"), QString(), true);
    page = RegExpReplace(page, QStringLiteral("<SPAN id=FbSectionEnd>[\\s\\S]*?</SPAN>"), QString(), true);
}

void RestyleBaseFontPage(QString &page)
{
    const qsizetype baseFont = page.indexOf(QLatin1String("<BASEFONT"), 0, Qt::CaseInsensitive);
    const qsizetype baseFontEnd = baseFont < 0 ? -1 : page.indexOf(u'>', baseFont);
    // A page without a complete BASEFONT tag is left unchanged.
    if (baseFontEnd < 0)
        return;

    // Defaults for whatever the BASEFONT and BODY tags do not set.
    QString size = QStringLiteral("small");
    QString face = QStringLiteral("Times New Roman");
    QString weight = QStringLiteral("normal");
    QString textColor = QStringLiteral("#000000");
    QString backColor = QStringLiteral("#ffffff");
    auto takeIfSet = [](QString &target, const QString &value) {
        if (!value.isEmpty())
            target = value;
    };

    const QString baseFontTag = page.mid(baseFont, baseFontEnd - baseFont + 1);
    // The size is a number such as "4" turned into a CSS name; a size that is not a number gives
    // "" and keeps "small".
    takeIfSet(size, FontSizeNumberToName(GetAttributeValue(baseFontTag, QStringLiteral("size"), false)));
    takeIfSet(face, GetAttributeValue(baseFontTag, QStringLiteral("face"), false));

    const qsizetype body = page.indexOf(QLatin1String("<BODY"), 0, Qt::CaseInsensitive);
    const qsizetype bodyEnd = body < 0 ? -1 : page.indexOf(u'>', body);
    QString bodyTag;
    if (bodyEnd >= 0) {
        bodyTag = page.mid(body, bodyEnd - body + 1);
        takeIfSet(weight, GetAttributeValue(bodyTag, QStringLiteral("FONT-WEIGHT"), false));
        takeIfSet(textColor, GetAttributeValue(bodyTag, QStringLiteral("text"), false));
        takeIfSet(backColor, GetAttributeValue(bodyTag, QStringLiteral("bgColor"), false));
    }

    const QString newBody = MakeHtmlHeader(backColor, textColor, size, face, false, false, false, weight,
                                           QStringLiteral("245px"), QStringLiteral("normal"), true);
    // A BODY tag that was found is replaced where it stands, keeping its position in the page.
    if (!bodyTag.isEmpty())
        page.replace(body, bodyTag.size(), newBody);
    else
        page = RegExpReplace(page, QStringLiteral("<BODY[^>]*>"), newBody, false);
    // Then the BASEFONT tags and their closing tags are taken out.
    page = RegExpReplace(page, QStringLiteral("<BASEFONT[^>]*>"), QString(), false);
    page.remove(QLatin1String("</BASEFONT>"), Qt::CaseInsensitive);
}

} // namespace

int FontSizeNameToNumber(QString &sizeWord)
{
    sizeWord = sizeWord.toLower();
    const qsizetype index = CssFontSizeNames.indexOf(sizeWord);
    // Names are matched after lowering, which also lowers the caller's word. The name at index 0
    // gives 1, and an unknown name gives 3.
    return index < 0 ? 3 : int(index) + 1;
}

QString FontSizeNumberToName(double sizeNumber)
{
    // Numbers at or below 1 give the first name, exactly 2 to 6 the name at n - 1, and anything
    // else, 2.5 or 9 alike, the seventh.
    if (sizeNumber <= 1)
        return CssFontSizeNames.value(0);
    for (int n = 2; n <= 6; ++n)
        if (sizeNumber == n)
            return CssFontSizeNames.value(n - 1);
    return CssFontSizeNames.value(6);
}

QString FontSizeNumberToName(const QString &sizeNumber)
{
    bool ok = false;
    // Surrounding blanks are allowed, so " 4 " reads as 4; text that is no number gives "".
    const double number = sizeNumber.trimmed().toDouble(&ok);
    return ok ? FontSizeNumberToName(number) : QString();
}

QString MakeHtmlHeader(const QString &backColor, const QString &textColor, const QString &fontSize,
                       const QString &fontFamily, bool windows1251, bool utf8, bool charsetFromView,
                       const QString &fontWeight, const QString &bottomMargin, const QString &lineHeight, bool bodyOnly)
{
    QString head;
    // With bodyOnly the HTML tag and charset meta tag are left out, as RestyleBaseFontPage needs
    // for its in-page replacement.
    if (!bodyOnly) {
        head = QStringLiteral("<HTML>") + CrLf
            + (charsetFromView ? MakeMetaCharsetTagFromView() : MakeMetaCharsetTag(windows1251, utf8)) + CrLf;
    }
    head += QStringLiteral("<BODY style=\"FONT-WEIGHT:") + StyleValue(fontWeight) + QStringLiteral("; FONT-SIZE:")
        + StyleValue(fontSize) + QStringLiteral("; MARGIN-BOTTOM:") + StyleValue(bottomMargin)
        + QStringLiteral("; LINE-HEIGHT:") + StyleValue(lineHeight) + QStringLiteral("; FONT-FAMILY:")
        + StyleValue(fontFamily) + QStringLiteral("\" text=") + UnquotedValue(textColor) + QStringLiteral(" bgColor=")
        + UnquotedValue(backColor) + u'>' + CrLf;
    return head;
}

void NormalizeBookHead(QString &page, bool skip)
{
    if (!skip) {
        RestyleBaseFontPage(page);
        page.replace(QLatin1String("id=former_title"), QLatin1String("id=title"));
        page.replace(QLatin1String("<BR>"), EmptyParagraphHtml, Qt::CaseInsensitive);
        // With FB2 section import switched on, the marks stay in the page.
        if (!SwitchOn(Fb2SectionsImport))
            RemoveHiddenSectionMarks(page);
        CollapseRepeated(page, CrLf, QString(), true);
    }
    int limit = 0;
    RemoveEmptyDivs(page, limit);
}

bool RewriteBookFileHead(const QString &path)
{
    QString page = ReadWholeFile(path);
    // When nothing is read, true is returned and the file is not written.
    if (page.isEmpty())
        return true;
    NormalizeBookHead(page, false);
    return WriteWholeFile(path, page);
}

bool WriteBlankBookFile(const QString &path)
{
    // An empty path writes the program folder's blank page. A non-empty path equal to
    // ClipEmptyFile gets a bare body; every other path gets a justified DIV of four non-breaking
    // spaces.
    const QString file = path.isEmpty() ? ProgramFolder + QStringLiteral("/LeafwrightBlank.htm") : path;
    const QString content = path == ClipEmptyFile && !path.isEmpty()
        ? QStringLiteral("<HTML><BODY></BODY></HTML>")
        : QStringLiteral("<HTML><BODY><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV></BODY></HTML>");
    return WriteWholeFile(file, content);
}
