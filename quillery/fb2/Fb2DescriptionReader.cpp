/*
 * Turns the description section of an existing book file into the values of the export window's
 * description page. Fb2ReadDescriptionFile reads and decodes the whole file, cuts out the
 * description, and saves an embedded cover binary as a picture file next to the imported cover
 * name; it then swaps the image tag for an IMG tag that names that file. Fb2ParseDescription takes
 * that description markup, evens out its white space, and fills the numbered fields, texts and
 * people lists from the title-info, document-info, publish-info and custom-info blocks. The
 * helpers share one pattern: GetElementContent is called from a start position, and a negative
 * position or end means no match.
 */
#include "quillery/fb2/Fb2DescriptionReader.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ConfinedFile.h"
#include "quillery/core/Base64.h"
#include "quillery/core/TextConstants.h"
#include "quillery/fb2/Fb2Steps.h"
#include "quillery/import/Fb2BodyToHtml0.h"
#include "quillery/import/Fb2Import.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace {

// One match of GetElementContent: its two outputs, and whether it was found.
struct Element {
    QString markup;
    QString text;
    bool found = false;
};

// The first element from `from` on. It counts as found only when both the start position and the
// end come back non-negative, so an opening text with no closing text is not found.
Element readElement(const QString &text, const QString &openText, const QString &closeText, int from = 0)
{
    Element element;
    int position = from;
    int end = -1;
    GetElementContent(text, openText, closeText, position, end, element.markup, element.text, true, true, false, true,
                      true);
    element.found = position >= 0 && end >= 0;
    return element;
}

QString elementText(const QString &block, const char *openText, const char *closeText)
{
    return readElement(block, QLatin1String(openText), QLatin1String(closeText)).text;
}

// Removes the opening tags that match the regular expression and every copy of the closing tag.
// For example, "<history id=x><p>a</p></history>" becomes "<p>a</p>".
QString withoutWrapper(const QString &markup, const QString &openPattern, const QString &closeTag)
{
    QString inner = RegExpReplace(markup, openPattern, QString(), true);
    inner.remove(closeTag);
    return inner;
}

// Each person is a list with one text per name in `parts`, in that order; a part that is missing
// gives its Element's text. A block with two translators gives two lists of three entries.
QList<QStringList> readPeople(const QString &block, const QString &tagName, const QStringList &parts)
{
    QList<QStringList> people;
    const QString open = u'<' + tagName;
    const QString close = QStringLiteral("</") + tagName + u'>';
    int from = 0;
    // The number of opening texts in the block caps the loop, so it cannot run more often than
    // there are elements. It stops at the first element that cannot be read.
    for (int n = CountOccurrences(block, open, true); n > 0; --n) {
        int position = from;
        int end = -1;
        QString markup;
        QString plain;
        GetElementContent(block, open, close, position, end, markup, plain, false, true, false, true, true);
        if (position < 0 || end < 0)
            break;
        QStringList person;
        for (const QString &part : parts)
            person << readElement(markup, u'<' + part, QStringLiteral("</") + part + u'>').text;
        people << person;
        // The next search starts where this element ended, so each person is read once.
        from = end;
    }
    return people;
}

// A cover named by a plain file of the work folder; anything else is no cover.
QString coverOf(const QString &titleInfo, const QString &workFolder)
{
    // Only the first "<IMG " tag is examined, and the match is case-sensitive, as
    // extractCoverImage writes it.
    const qsizetype img = titleInfo.indexOf(QLatin1String("<IMG "));
    const qsizetype end = img < 0 ? -1 : titleInfo.indexOf(u'>', img);
    if (end < 0)
        return {};
    const QString src = GetAttributeValue(titleInfo.mid(img, end + 1 - img), QStringLiteral("src"), false).trimmed();
    // A src with a slash, a backslash, "." or ".." could point outside the work folder, so only a
    // bare file name is passed to FileInsideFolder.
    if (src.isEmpty() || src.contains(u'/') || src.contains(u'\\') || src == QLatin1String("..")
        || src == QLatin1String("."))
        return {};
    return FileInsideFolder(workFolder, src);
}

QString cleanAnnotation(const QString &markup)
{
    QString text = withoutWrapper(markup, QStringLiteral("<annotation[^>]*>"), QStringLiteral("</annotation>"));
    Fb2CollapseBlanks(text);
    text.replace(QLatin1String("<p> "), QLatin1String("<p>"));
    text.replace(QLatin1String(" <p>"), QLatin1String("<p>"));
    text.replace(QLatin1String("</p> "), QLatin1String("</p>"));
    text.replace(QLatin1String(" </p>"), QLatin1String("</p>"));
    text.remove(QLatin1String("<p></p>"));
    return text;
}

// The saved picture's name: the imported cover file with the extension in place of its own.
QString importedCoverWithExtension(const QString &importedCoverFile, const QString &extension)
{
    // completeBaseName drops only the last suffix: "/work/cover.tmp" with "png" gives
    // "/work/cover.png".
    const QFileInfo target(importedCoverFile);
    return target.absolutePath() + u'/' + target.completeBaseName() + u'.' + extension;
}

// Saves the first "<image .../>" picture of the description and shows it as an IMG tag. The binary
// is looked up in the whole file text, because binaries sit outside the description.
void extractCoverImage(QString &description, const QString &fileText, const QString &importedCoverFile)
{
    // A reader of the description alone saves no picture.
    if (importedCoverFile.isEmpty())
        return;
    // A description that already has an IMG tag, or that has no image tag, is left as it is.
    if (description.contains(QLatin1String("<IMG ")) || !description.contains(QLatin1String("<image ")))
        return;
    const qsizetype start = description.indexOf(QLatin1String("<image "));
    const qsizetype end = description.indexOf(QLatin1String("/>"), start);
    if (end < 0)
        return;
    const QString image = description.mid(start, end + 2 - start);
    const QString href = GetAttributeValue(image, QStringLiteral("href"), false);
    // The binary is found by searching for `id="` followed by the href exactly as written. Its
    // content runs from the next '>' to "</binary>".
    const qsizetype id = href.isEmpty() ? -1 : fileText.indexOf(QStringLiteral("id=\"") + href);
    const qsizetype open = id < 0 ? -1 : fileText.indexOf(u'>', id);
    const qsizetype close = open < 0 ? -1 : fileText.indexOf(QLatin1String("</binary>"), open);
    if (close < 0)
        return;
    const QByteArray data = ByteTextToBytes(Base64Decode(fileText.mid(open + 1, close - open - 1)));
    if (data.isEmpty())
        return;
    QString extension = QFileInfo(href).suffix().toLower();
    // An href ending in png or jpg keeps its extension. Otherwise the decoded bytes decide: PNG
    // when they start with the signature, else jpg.
    if (extension != QLatin1String("png") && extension != QLatin1String("jpg"))
        extension = data.startsWith(ByteTextToBytes(PngSignature)) && !PngSignature.isEmpty() ? QStringLiteral("png")
                                                                                              : QStringLiteral("jpg");
    // Both earlier forms are deleted first, so a cover of the other type from a previous read does
    // not remain beside the new one.
    Fb2DeleteImportedCoverFiles(importedCoverFile);
    QFile file(importedCoverWithExtension(importedCoverFile, extension));
    // If the file cannot be opened or is not written in full, the description keeps its image tag.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return;
    // Only the image tag's span is replaced. The IMG names just the file name, which is the form
    // coverOf accepts on the next parse.
    description.replace(start, image.size(),
                        QStringLiteral("<DIV align=center><IMG src=\"") + QFileInfo(file.fileName()).fileName()
                            + QStringLiteral("\" align=middle></DIV>"));
}

} // namespace

// Each search starts at the previous element's end, and empty texts are skipped. For example,
// genres "sf", "" and "prose" give "sf, prose". A maxCount of 0 gives "".
QString Fb2JoinElementTexts(const QString &text, const QString &openText, const QString &closeText, int maxCount)
{
    QStringList texts;
    int from = 0;
    for (int count = 0; count < maxCount; ++count) {
        int position = from;
        int end = -1;
        QString markup;
        QString plain;
        GetElementContent(text, openText, closeText, position, end, markup, plain, true, true, false, true, true);
        if (position < 0 || end < 0)
            break;
        if (!plain.isEmpty())
            texts << plain;
        from = end;
    }
    return TrimBlanks(texts.join(QStringLiteral(", ")));
}

// `text` is taken by value because its blanks are rewritten in place. Each block is read only when
// found; otherwise its fields stay empty. Field 1 is not set here.
Fb2Description Fb2ParseDescription(QString text, const QString &workFolder)
{
    Fb2Description d;
    // Line ends and tabs are white space of the XML: between words, a blank.
    WhiteSpaceRunsToBlanks(text, Fb2InlineTags);
    Fb2CollapseBlanks(text);
    const Element titleInfo = readElement(text, QStringLiteral("<title-info>"), QStringLiteral("</title-info>"));
    if (titleInfo.found) {
        const QString &t = titleInfo.markup;
        d.coverPictureFile = coverOf(t, workFolder);
        // At most 20 genre elements are joined.
        d.fields[0] = Fb2JoinElementTexts(t, QStringLiteral("<genre"), QStringLiteral("</genre>"), 20);
        // The opening text has no '>', so an annotation with attributes is still found.
        const Element annotation = readElement(t, QStringLiteral("<annotation"), QStringLiteral("</annotation>"));
        d.hasAnnotation = annotation.found;
        if (annotation.found)
            d.texts[0] = cleanAnnotation(annotation.markup);
        d.fields[2] = Fb2JoinElementTexts(t, QStringLiteral("<keywords"), QStringLiteral("</keywords>"), 20);
        const Element date = readElement(t, QStringLiteral("<date"), QStringLiteral("</date>"));
        d.fields[3] = date.text;
        // section('>', 0, 0) keeps only the opening tag, so the value attribute is read from <date
        // value="…"> and not from anything inside the element.
        d.fields[4] = GetAttributeValue(date.markup.section(u'>', 0, 0), QStringLiteral("value"), true);
        // The flag only checks whether the raw text "<lang" appears, even when the element's text
        // is empty.
        d.hasLanguage = t.contains(QLatin1String("<lang"));
        d.fields[5] = elementText(t, "<lang", "</lang>");
        d.fields[6] = elementText(t, "<src-lang", "</src-lang>");
        // The sequence is read as a self-closing element, up to "/>".
        const Element sequence = readElement(t, QStringLiteral("<sequence"), QStringLiteral("/>"));
        d.fields[7] = GetAttributeValue(sequence.markup, QStringLiteral("name"), true);
        d.fields[8] = GetAttributeValue(sequence.markup, QStringLiteral("number"), true);
        d.translators = readPeople(t, QStringLiteral("translator"),
                                   {QStringLiteral("first-name"), QStringLiteral("middle-name"), QStringLiteral("last-name")});
    }
    const Element documentInfo = readElement(text, QStringLiteral("<document-info>"), QStringLiteral("</document-info>"));
    if (documentInfo.found) {
        const QString &t = documentInfo.markup;
        d.documentAuthors = readPeople(t, QStringLiteral("author"),
                                       {QStringLiteral("first-name"), QStringLiteral("middle-name"),
                                        QStringLiteral("last-name"), QStringLiteral("nickname"), QStringLiteral("email")});
        const Element program = readElement(t, QStringLiteral("<program-used>"), QStringLiteral("</program-used>"));
        // A missing or empty program-used gives the program's own name. A text that already
        // contains that name (case-insensitive) is kept. Any other text gets ", " and the name
        // appended.
        if (!program.found || program.text.isEmpty())
            d.fields[9] = QStringLiteral("Quillery");
        else if (program.text.contains(QLatin1String("Quillery"), Qt::CaseInsensitive))
            d.fields[9] = program.text;
        else
            d.fields[9] = program.text + QStringLiteral(", Quillery");
        const Element date = readElement(t, QStringLiteral("<date"), QStringLiteral("</date>"));
        d.fields[10] = date.text;
        d.fields[11] = GetAttributeValue(date.markup.section(u'>', 0, 0), QStringLiteral("value"), true);
        d.fields[12] = elementText(t, "<src-url", "</src-url>");
        d.fields[13] = elementText(t, "<src-ocr", "</src-ocr>");
        // As with language, the flag only records that the text "<id" appears.
        d.hasId = t.contains(QLatin1String("<id"));
        d.fields[14] = elementText(t, "<id", "</id>");
        d.fields[15] = elementText(t, "<version", "</version>");
        const Element history = readElement(t, QStringLiteral("<history"), QStringLiteral("</history>"));
        if (history.found)
            d.texts[1] = withoutWrapper(history.markup, QStringLiteral("<history[^>]*>"), QStringLiteral("</history>"));
    }
    const Element publishInfo = readElement(text, QStringLiteral("<publish-info"), QStringLiteral("</publish-info>"));
    if (publishInfo.found) {
        const QString &t = publishInfo.markup;
        d.fields[16] = elementText(t, "<book-name>", "</book-name>");
        d.fields[17] = elementText(t, "<publisher", "</publisher>");
        d.fields[18] = elementText(t, "<city", "</city>");
        d.fields[19] = elementText(t, "<year", "</year>");
        d.fields[20] = elementText(t, "<isbn", "</isbn>");
    }
    // Custom-info is searched in the whole description, not inside another block.
    const Element custom = readElement(text, QStringLiteral("<custom-info"), QStringLiteral("</custom-info>"));
    if (custom.found)
        d.texts[2] = withoutWrapper(custom.markup, QStringLiteral("<custom-info[^>]*>"), QStringLiteral("</custom-info>"));
    return d;
}

// Both the png and the jpg form are tried; a file that does not exist makes QFile::remove fail,
// and that result is ignored.
void Fb2DeleteImportedCoverFiles(const QString &importedCoverFile)
{
    if (importedCoverFile.isEmpty())
        return;
    for (const char *extension : {"png", "jpg"})
        QFile::remove(importedCoverWithExtension(importedCoverFile, QLatin1String(extension)));
}

QString Fb2ReadDescriptionFile(const QString &path, const QString &importedCoverFile, QString &message)
{
    // The message is cleared first, so a path that is not a file returns "" with no message.
    message.clear();
    if (!QFileInfo(path).isFile())
        return {};
    // Decoded as the import decodes the book, into UTF-8 byte text.
    QString fileText;
    QString failure;
    if (!ReadXmlFileText(path, fileText, &failure)) {
        // The message is the path, a line break, and the reader's reason.
        message = path + QStringLiteral("\r\n") + failure;
        return {};
    }
    const qsizetype start = fileText.indexOf(QLatin1String("<description"));
    const qsizetype end = start < 0 ? -1 : fileText.indexOf(QLatin1String("</description>"), start);
    if (end < 0) {
        message = path + QStringLiteral("\r\nDuredir Book description not found");
        return {};
    }
    // 14 is the length of "</description>", so the closing tag is kept in the cut. The cut is
    // UTF-8 byte text and becomes wide text here.
    QString description = DecodeByteText(fileText.mid(start, end + 14 - start), CodePageUtf8);
    // The raw file text goes in as well, because the cover binary lies after the description.
    extractCoverImage(description, fileText, importedCoverFile);
    return description;
}
