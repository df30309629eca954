/*
 * Carries the kept markup of an HTML text through its conversion to plain lines.
 * HtmlToTextKeepMarks first evens out entities, blanks and self-closing tag ends. It then swaps
 * each kept style, link and picture tag for control-character marks and lets HtmlToPlainText strip
 * every other tag. Pictures get doubled marks, so that after conversion each can be put on a line
 * of its own and given its angle brackets back. Style and link marks stay until
 * RestoreTagBracketsFromControlChars, and the TxtHas flags set here are read later, by
 * LineHasImgTag among others.
 */
#include "quillery/import/TaggedTextMarks.h"

#include "platform/codepage/CodePage.h"
#include "platform/regexp/RegExp.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/HtmlToPlainText.h"
#include "quillery/import/ImportedHtmlRewriting.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/HtmlTitleCharset.h"
#include "quillery/text/StringOperations.h"

#include <QString>

namespace {

// Put before and after each picture mark, so that the picture stands on a line of its own.
const QString MarkLineEnd = QStringLiteral("\r\n");

QString StyleMark(const QString &name)
{
    return StyleTagOpen + name + StyleTagClose;
}

void ReplaceAnyCase(QString &text, const QString &from, const QString &to)
{
    text.replace(from, to, Qt::CaseInsensitive);
}

// The attributes of a kept link tag that a book may carry: its address (unless
// it runs a script), its name and its id, as they stood.
QString SafeLinkAttributes(const QString &attributes)
{
    // Each match is one attribute: submatch 0 is its name and submatch 2 its value, with any
    // quotes it had. The pattern wants a blank before each name, which is why a blank is put in
    // front of the list below.
    static const RegExp attribute(QStringLiteral("\\s([A-Za-z_:][-A-Za-z0-9_:.]*)\\s*(=\\s*(\"[^\"]*\"|'[^']*'|[^\\s\"'>]*))?"),
                                  false, true);
    QString kept;
    for (const RegExpMatch &m : attribute.Execute(QStringLiteral(" ") + attributes)) {
        const QString name = m.SubMatches.value(0).toLower();
        const QString value = m.SubMatches.value(2);
        // Example: ' HREF="a.htm" onclick="x"' keeps ' href="a.htm"', because names are compared
        // in lower case and every other attribute is dropped.
        if (name == QLatin1String("href")) {
            if (!IsScriptAddress(value, true))
                kept += QStringLiteral(" href=") + value;
        } else if (name == QLatin1String("name") || name == QLatin1String("id")) {
            kept += QStringLiteral(" ") + name + QStringLiteral("=") + value;
        }
    }
    return kept;
}

void MarkLinkTags(QString &text)
{
    // '<A' must be followed by a blank or '>', so a tag such as '<ABBR>' is left alone. The text
    // is rebuilt from the stretches between matches, with each match swapped for a marked tag that
    // holds only its kept attributes.
    static const RegExp linkTag(QStringLiteral("<A(\\s[^>]*)?>"), true, true);
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (const RegExpMatch &m : linkTag.Execute(text)) {
        result += QStringView(text).mid(from, m.FirstIndex - from);
        result += LinkTagOpen + QStringLiteral("A") + SafeLinkAttributes(m.SubMatches.value(0)) + LinkTagClose;
        from = m.FirstIndex + m.Length;
    }
    result += QStringView(text).mid(from);
    text = result;
    // Closing link tags are replaced in any letter case, whether or not an opening tag was kept.
    ReplaceAnyCase(text, QStringLiteral("</A>"), LinkTagOpen + QStringLiteral("/A") + LinkTagClose);
}

void MarkStyleTags(QString &text)
{
    const struct
    {
        const char *tag;
        const char *mark;
    } styles[] = {{"<STRONG>", "B"}, {"<B>", "B"},  {"</STRONG>", "/B"}, {"</B>", "/B"}, {"<I>", "I"},
                  {"<EM>", "I"},     {"</I>", "/I"}, {"</EM>", "/I"},     {"<U>", "U"},   {"</U>", "/U"}};
    for (const auto &style : styles)
        ReplaceAnyCase(text, QLatin1String(style.tag), StyleMark(QLatin1String(style.mark)));
}

void MarkPictureTags(QString &text)
{
    // The doubled marks single out the picture tags made here, and after HtmlToPlainText they are
    // turned into line ends around a single mark. '$1' keeps the tag's attributes.
    text = RegExpReplace(text, QStringLiteral("<IMG([^>]*)>"),
                         QString(2, PictureTagOpen) + QStringLiteral("IMG$1") + QString(2, PictureTagClose), false);
}

} // namespace

KeptMarks HtmlToTextKeepMarks(QString &text)
{
    // A text without both brackets holds no tag: it is returned unchanged and nothing is kept.
    if (!text.contains(u'<') || !text.contains(u'>'))
        return {};
    // Tag ends are evened out in this order: '<BR />' becomes '<BR >' by the second entry, then
    // '<BR>' by the fourth.
    for (const char *end : {"/ >", "/>", " />", " >"})
        text.replace(QLatin1String(end), QStringLiteral(">"));
    // Soft hyphens go in all three spellings: entity, number and byte.
    text.remove(QStringLiteral("&shy;"));
    text.remove(QStringLiteral("&#173;"));
    text.remove(ByteTextChar(173));
    // Escaped brackets become the codes 139 and 155, so the steps below that look for '<' and '>'
    // no longer see them.
    text.replace(QStringLiteral("&lt;"), QString(ByteTextChar(139)));
    text.replace(QStringLiteral("&gt;"), QString(ByteTextChar(155)));
    text.replace(u'\t', u' ');
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(ByteTextChar(160), u' ');
    text.replace(QStringLiteral("&#160;"), QStringLiteral(" "));
    StripHeadFormsTables(text, false);
    // Checked again because the head, forms and tables may have held the only tags. The text keeps
    // the changes made above even when nothing is kept.
    if (!text.contains(u'<') || !text.contains(u'>'))
        return {};
    // Control characters already in the text could pass for marks, so they are removed and every
    // mark left is one made here.
    for (QChar mark : {StyleTagOpen, StyleTagClose, LinkTagOpen, LinkTagClose, PictureTagOpen, PictureTagClose})
        text.remove(mark);

    if (SwitchOn(TxtKeepStyles))
        MarkStyleTags(text);
    if (SwitchOn(TxtKeepBookmarksLinks))
        MarkLinkTags(text);
    if (SwitchOn(TxtKeepPictures))
        MarkPictureTags(text);
    KeptMarks kept;
    // No preparation: the format is not asked.
    kept.linesAreParagraphs = HtmlToPlainText(text, QString(), true, false, true);
    // Example: 'a', two opening marks, 'IMG src=x', two closing marks, 'b' ends as three lines:
    // 'a', the single-marked tag, and 'b'.
    if (text.contains(PictureTagOpen)) {
        text.replace(QString(2, PictureTagOpen), MarkLineEnd + PictureTagOpen);
        text.replace(QString(2, PictureTagClose), PictureTagClose + MarkLineEnd);
    }
    // Picture marks become real brackets again, so that TxtHasPictures and LineHasImgTag find
    // '<IMG' in the lines.
    if (SwitchOn(TxtKeepPictures)) {
        text.replace(PictureTagOpen, u'<');
        text.replace(PictureTagClose, u'>');
    }
    TxtHasPictures = text.contains(QLatin1String("<IMG"));
    TxtHasLinks = text.contains(LinkTagOpen + QStringLiteral("A"));
    TxtHasStyles = text.contains(StyleTagOpen + QStringLiteral("B")) || text.contains(StyleTagOpen + QStringLiteral("I"))
        || text.contains(StyleTagOpen + QStringLiteral("U"));
    // Pictures do not count as markup: TxtHasMarkup covers only links and styles.
    TxtHasMarkup = TxtHasLinks || TxtHasStyles;
    kept.any = TxtHasPictures || TxtHasLinks || TxtHasStyles;
    return kept;
}

void RestoreTagBracketsFromControlChars(QString &text)
{
    // Writes through the text's own buffer one character at a time. Picture marks are left as they
    // are.
    QChar *data = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = data[i];
        if (c == StyleTagOpen || c == LinkTagOpen)
            data[i] = u'<';
        else if (c == StyleTagClose || c == LinkTagClose)
            data[i] = u'>';
    }
}

bool LineHasImgTag(const QString &line)
{
    // The flag spares the search on texts that had no picture.
    return TxtHasPictures && line.contains(QLatin1String("<IMG"));
}

bool WriteTxtImportImage(TxtOutputFile &out, const QString &line)
{
    if (!TxtPicturesWanted || !LineHasImgTag(line))
        return false;
    // The tag runs from '<IMG' to the first '>' after it, or to the line end when there is none.
    const qsizetype start = line.indexOf(QLatin1String("<IMG"));
    const qsizetype end = line.indexOf(u'>', start);
    const QString tag = end < 0 ? line.mid(start) : line.mid(start, end - start + 1);
    ImgTagOptions options;
    options.dropWithoutSource = true;
    // A picture the book cannot hold (missing, on the web) leaves no trace.
    options.dropMissing = true;
    options.dropWeb = true;
    const QString bookTag = ArrangeImgTags(tag, WordPictureCounter, QStringLiteral("LwTxtImg_"), QStringLiteral("png"),
                                           options);
    // An empty result writes nothing, yet the line still counts as a picture line.
    if (!bookTag.isEmpty())
        out.WriteLine(QStringLiteral("<DIV align=center>") + bookTag + QStringLiteral("</DIV>"));
    return true;
}
