/*
 * Builds the bytes of a saved DuredirBook from the view's text. MakeFb2File resolves the save
 * charset through MakeXmlDeclaration and puts that declaration in place. It then lays the text out
 * in one of three styles, inserts the binary parts before the root's end tag, tidies the blanks
 * around line breaks and encodes the result. JoinDescriptionLinesForSave gives the "line ends"
 * layout and the first step of "tags tree"; UpdateDocumentInfo separately edits the program-used
 * entry.
 */
#include "verexa/core/FbSaving.h"

#include "platform/web/HtmlCharset.h"
#include "platform/xml/XmlDocument.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"
#include "verexa/core/FbLoading.h"
#include "verexa/core/ViewText.h"

namespace verexa {

namespace {

const QString CrLfText = QStringLiteral("\r\n");

void collapseLineBreaks(QString &text)
{
    CollapseRepeated(text, CrLfText, QString(), true);
}

void replaceDeclaration(QString &text, const QString &declaration)
{
    const qsizetype start = text.indexOf(QLatin1String("<?xml version"));
    if (start < 0) {
        text.prepend(declaration);
        return;
    }
    // The replacement reaches up to the next "<", so a line break after the old declaration goes
    // with it; with no later "<" the text is left unchanged.
    const qsizetype next = text.indexOf(u'<', start + 1);
    if (next > start)
        text.replace(start, next - start, declaration);
}

// Where the last end tag of the text's root element begins, or -1.
qsizetype rootEndTag(const QString &text)
{
    QString root = RootElementName(text);
    if (root.isEmpty())
        root = QStringLiteral("DuredirBook");
    const QString tag = QStringLiteral("</") + root;
    // At 0 the walk stops explicitly, because lastIndexOf from -1 would search from the end again
    // and never finish.
    for (qsizetype at = text.lastIndexOf(tag); at >= 0; at = at == 0 ? -1 : text.lastIndexOf(tag, at - 1)) {
        const qsizetype after = at + tag.size();
        // The next character must be ">" or a blank, so "</r" does not match "</rx>"; a tag left
        // unclosed at the very end of the text is passed over.
        if (after < text.size() && (text.at(after) == u'>' || text.at(after).isSpace()))
            return at;
    }
    return -1;
}

QString plainContent(const QString &element)
{
    // Tags become blanks, and so do non-breaking spaces in either form: "A <b>B</b>" gives "A B".
    QString text = RegExpReplace(element, QStringLiteral("<[^>]*>"), QStringLiteral(" "), false);
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QChar(0xA0), u' ');
    return CollapseBlanksAndTrim(text);
}

} // namespace

void JoinDescriptionLinesForSave(QString &text, const QStringList &inlineTags)
{
    text.remove(u'\r');
    text.remove(u'\n');
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    // A break goes after every end tag and every "/>", and between adjacent tags; in "> <" the
    // blank stays at the start of the new line.
    text = RegExpReplace(text, QStringLiteral("(</[^>]*>)"), QStringLiteral("$1\r\n"), false);
    text.replace(QLatin1String("/>"), QLatin1String("/>\r\n"));
    text.replace(QLatin1String("><"), QLatin1String(">\r\n<"));
    text.replace(QLatin1String("> <"), QLatin1String(">\r\n <"));
    // Each entry is matched exactly as written, so an entry such as "</emphasis>" loses the breaks
    // on both sides of it and its element stays inside its line.
    for (const QString &entry : inlineTags) {
        const QString tag = entry.trimmed();
        if (tag.isEmpty())
            continue;
        text.replace(tag + CrLfText, tag);
        text.replace(CrLfText + tag, tag);
    }
    // These start tags keep their content on their own line: "<date></date>" stays one line
    // instead of breaking after "<date>".
    for (const char *tag : {"<first-name>", "<middle-name>", "<last-name>", "<date>", "<id>", "<lang>", "<version>",
                            "<src-ocr>", "<src-url>"})
        text.replace(QLatin1String(tag) + CrLfText, QLatin1String(tag));
    collapseLineBreaks(text);
    text = TrimBlanks(text);
}

void UpdateDocumentInfo(QString &text)
{
    const QString name = QStringLiteral("Verexa");
    const qsizetype start = text.indexOf(QLatin1String("<program-used>"));
    const qsizetype end = start < 0 ? -1 : text.indexOf(QLatin1String("</program-used>"), start);
    if (end > start) {
        // "</program-used>" is 15 characters, so length covers the whole element through its end
        // tag.
        const qsizetype length = end + 15 - start;
        QString content = plainContent(text.mid(start, length));
        if (content.contains(name, Qt::CaseInsensitive))
            return;
        // "Editor" becomes "Editor, Verexa", and the element is written again without attributes.
        content = content + QStringLiteral(", ") + name;
        CollapseRepeated(content, QStringLiteral(","), QString(), true);
        text.replace(start, length, QStringLiteral("<program-used>") + content.trimmed() + QStringLiteral("</program-used>"));
        return;
    }
    const QString author = QStringLiteral("<author><first-name></first-name><last-name></last-name></author>");
    const QString programUsed = QStringLiteral("<program-used>") + name + QStringLiteral("</program-used>");
    const QString rest = QStringLiteral("<date></date><id></id><version>1.0</version>");
    const qsizetype info = text.indexOf(QLatin1String("<document-info>"));
    // A document-info without its end tag falls through, so a new document-info is added after
    // "</title-info>".
    if (info >= 0 && text.indexOf(QLatin1String("</document-info>"), info) > info) {
        const qsizetype authorEnd = text.indexOf(QLatin1String("</author>"), info);
        if (authorEnd > info)
            text.insert(authorEnd + 9, programUsed);
        else
            text.insert(info + 15, author + programUsed);
        return;
    }
    const qsizetype titleInfoEnd = text.indexOf(QLatin1String("</title-info>"));
    if (titleInfoEnd >= 0) {
        text.insert(titleInfoEnd + 13, QStringLiteral("<document-info>") + author + programUsed + rest
                                           + QStringLiteral("</document-info>"));
        return;
    }
    const qsizetype description = text.indexOf(QLatin1String("<description>"));
    // With no "<description>", the text is left unchanged.
    if (description >= 0)
        text.insert(description + 13, QStringLiteral("<title-info>") + author + QStringLiteral("</title-info><document-info>")
                                          + author + programUsed + rest + QStringLiteral("</document-info>"));
}

SavedBook MakeFb2File(const SaveRequest &request)
{
    SavedBook saved;
    QString charset = request.charset;
    QString declaration;
    int codePage = 0;
    // "original" must be resolved beforehand; a name outside the four kept ones is saved as utf-8.
    MakeXmlDeclaration(charset, declaration, codePage);

    QString text = request.viewText;
    RestoreBracketEntities(text);
    const qsizetype start = text.indexOf(QLatin1String("<?xml version"));
    // Anything before the declaration is removed; when there is none, replaceDeclaration adds one
    // at the start.
    if (start > 0)
        text.remove(0, start);
    replaceDeclaration(text, declaration);

    const bool tree = request.outputStyle == QLatin1String("tags tree");
    if (request.outputStyle == QLatin1String("compact")) {
        text.replace(CrLfText, QLatin1String(" "));
        CollapseRepeated(text, QStringLiteral(" "), QString(), true);
        text = TrimBlanks(text);
    } else {
        JoinDescriptionLinesForSave(text, request.inlineTags);
        bool treeMade = false;
        if (tree) {
            XmlDocument document;
            if (document.Parse(text, true)) {
                text = RegExpReplace(document.TreeText(QStringLiteral("\u2039\u203A")), QStringLiteral("<\\?xml version[^>]*>"), declaration, false);
                treeMade = true;
            } else {
                // The text stays as JoinDescriptionLinesForSave left it and is finished like the
                // "line ends" layout.
                saved.namespaceError = true;
            }
        }
        if (!treeMade) {
            collapseLineBreaks(text);
            text = TrimBlanks(text);
        }
    }

    if (!request.binaries.isEmpty()) {
        // Before the end tag of the book's own root; a text that lost it still keeps its pictures, at its end.
        const qsizetype end = rootEndTag(text);
        // Only a tree layout that succeeded gets no break before the binaries.
        const QString block = tree && !saved.namespaceError ? request.binaries + CrLfText
                                                            : CrLfText + request.binaries + CrLfText;
        text.insert(end < 0 ? text.size() : end, block);
    }
    text.replace(QLatin1String(" \r\n"), CrLfText);
    text.replace(QLatin1String("\r\n "), CrLfText);
    text.replace(QStringLiteral("\u00A0\r\n"), CrLfText);
    text.replace(QStringLiteral("\r\n\u00A0"), CrLfText);
    collapseLineBreaks(text);
    CollapseRepeated(text, QStringLiteral(" "), QString(), true);
    // A text under 11 characters yields tooShort with empty bytes and text.
    if (text.size() < 11) {
        saved.tooShort = true;
        return saved;
    }
    saved.bytes = HtmlCharset::encodePage(text, charset);
    saved.text = std::move(text);
    return saved;
}

} // namespace verexa
