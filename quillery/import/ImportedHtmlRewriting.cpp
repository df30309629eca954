/*
 * Rewrites imported HTML so that its pictures, anchors and style classes fit the book kept in the
 * work folder. ArrangeImgTags resolves an IMG tag's source to a picture file through
 * PictureSourceFile, copies it in through TakePictureIntoBook under a numbered or random name, and
 * rebuilds the tag from a few attributes; the caller's counter numbers the successive pictures.
 * AddNamesToIdAnchors gives a named anchor to each id that a same-document link targets.
 * MakeSizedImgTag copies one picture and writes a tag scaled to fit given limits.
 * ReadCssSpanClasses collects class names from a style sheet's selectors, and
 * ReportMissingCssFiles tells the user which sheets were not found.
 */
#include "quillery/import/ImportedHtmlRewriting.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ConfinedFile.h"
#include "platform/image/ImageService.h"
#include "quillery/book/BookPictureFiles.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/editor/NewNames.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/windows/InfoWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cmath>
#include <filesystem>

namespace {

// This is the line end used in the missing-sheets message.
const QString CssLineEnd = QStringLiteral("\r\n");

const QString Quote = QStringLiteral("\"");

// At most this many class names are read from one style sheet.
constexpr int MaxCssClasses = 50;

Qt::CaseSensitivity Sensitivity(bool matchCase)
{
    return matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool IsWebAddress(const QString &source)
{
    // This is a prefix test that ignores case; UrlPrefixes decides which schemes count.
    for (const QString &prefix : UrlPrefixes) {
        if (source.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The file of a picture source, or "" when it is no picture file in `folders`
// or below: a page from elsewhere never reaches the reader's other files. The
// source is byte text; a UTF-8 page names "лес.png" by its UTF-8 bytes.
QString PictureSourceFile(const QString &source, const QStringList &folders)
{
    // A web source never resolves to a local file.
    if (IsWebAddress(source))
        return QString();
    // A candidate counts only when it exists and is a picture file.
    const auto pictureIn = [&](const QString &path) { return !path.isEmpty() && FileExists(path) && IsPictureFile(path); };
    // A name that holds "%", "&", a quote or a bracket comes with them as
    // numeric references: read so, it names its file exactly, before any
    // reading of "%20" or of the references as written could take another
    // picture for it ("x&#62;.png" is "x>.png", not a file of that name).
    QString plain;
    if (source.contains(QLatin1String("&#"))) {
        // Only decimal references of one to three digits are read, and each value is masked to a
        // byte. So "&#62;" gives ">", and "&#208;&#187;" gives the two bytes of a UTF-8 "л".
        static const QRegularExpression reference(QStringLiteral("&#(\\d{1,3});"));
        qsizetype last = 0;
        for (auto it = reference.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            plain += QStringView(source).mid(last, match.capturedStart() - last);
            plain += QChar(match.captured(1).toInt() & 0xFF);
            last = match.capturedEnd();
        }
        plain += QStringView(source).mid(last);
        bool utf8 = false;
        // When DecodeByteText reports the rebuilt bytes as UTF-8, the decoded name is tried;
        // otherwise the bytes are tried as they are. Either is joined straight to each folder by
        // FileInsideFolder, before the general lookup below.
        const QString decoded = DecodeByteText(plain, CodePageUtf8, &utf8);
        for (const QString &folder : folders) {
            const QString path = FileInsideFolder(folder, utf8 ? decoded : plain);
            if (pictureIn(path))
                return path;
        }
    }
    bool utf8 = false;
    const QString decoded = DecodeByteText(source, CodePageUtf8, &utf8);
    // In the general lookup, the UTF-8 reading comes first when it differs from the bytes, then
    // the source as written, then the reference-free form if one was made; each goes through
    // ResolveBookPicture.
    QStringList forms = utf8 && decoded != source ? QStringList {decoded, source} : QStringList {source};
    if (!plain.isEmpty())
        forms.append(plain);
    for (const QString &form : forms) {
        const QString path = ResolveBookPicture(form, folders);
        if (pictureIn(path))
            return path;
    }
    return QString();
}

// The picture copied (a GIF converted to PNG) into the book; its new name, or
// "" when it could not be taken.
QString TakePictureIntoBook(const QString &path, qint32 counter, const QString &prefix)
{
    QString extension = BookPictureType(path);
    const bool gif = extension == QLatin1String("gif");
    if (gif)
        extension = QStringLiteral("png");
    QString name;
    // A counter of 0 with no prefix names a JPEG "LwPic_1.jpg"; a negative counter asks for a
    // random name.
    if (counter >= 0)
        name = (prefix.isEmpty() ? QStringLiteral("LwPic_") : prefix) + QString::number(counter + 1)
            + QStringLiteral(".") + extension;
    // A numbered name that already exists in the work folder also falls back to a random one, so a
    // numbered copy never lands on an existing file.
    if (name.isEmpty() || FileExists(BookWorkFolder + QStringLiteral("/") + name))
        name = MakeRandomPictureName(extension, true, QString());
    if (name.isEmpty())
        return QString();
    const QString target = BookWorkFolder + QStringLiteral("/") + name;
    // The work folder holds working copies only: a plain copy, no synced write.
    std::error_code error;
    // A GIF is converted to PNG. Anything else is copied with the error_code overload, which
    // reports failure through taken instead of throwing.
    const bool taken = gif ? ConvertImageFile(QStringLiteral("png"), path, target, false)
                           : std::filesystem::copy_file(path.toStdString(), target.toStdString(), error);
    // Success also needs the target to exist afterwards. Only the bare name is returned.
    return taken && FileExists(target) ? name : QString();
}

QString AttributeText(const QString &name, const QString &value)
{
    // For example, ("hspace", "5") gives " hspace=5"; the value is written as it was read.
    return value.isEmpty() ? QString() : QStringLiteral(" ") + name + QStringLiteral("=") + value;
}

QString StyleOfSize(const QString &width, const QString &height)
{
    // For example, width "100" alone gives ` style="WIDTH: 100"`, and both sizes give `WIDTH: 100;
    // HEIGHT: 50`. With neither, "" is returned and no style is written.
    if (width.isEmpty() && height.isEmpty())
        return QString();
    QString style;
    if (!width.isEmpty())
        style = QStringLiteral("WIDTH: ") + width + (height.isEmpty() ? QString() : QStringLiteral("; HEIGHT: ") + height);
    else
        style = QStringLiteral("HEIGHT: ") + height;
    return QStringLiteral(" style=") + Quote + style + Quote;
}

} // namespace

void AddNamesToIdAnchors(QString &text, const QString &tagName, bool noProgress, bool matchCase)
{
    const Qt::CaseSensitivity cs = Sensitivity(matchCase);
    const QString idMark = QStringLiteral(" id=") + Quote;
    // There is nothing to do without a tag or an ` id="` mark. The mark needs a space before it
    // and a double quote after it, so unquoted ids are not found.
    if (!text.contains(u'<') || !text.contains(idMark, cs))
        return;
    qsizetype from = 0;
    int round = 0;
    for (;;) {
        if (!noProgress)
            ShowStatusMessage(QStringLiteral("...checking anchors...") + QString::number(++round), false, false);
        // The variable from only moves forward, past each tag examined or rewritten, so the loop
        // ends once no further mark is found.
        const qsizetype idAt = text.indexOf(idMark, from, cs);
        if (idAt < 0)
            return;
        // The tag around the mark runs from the last "<" before it to the first ">" after that
        // "<". A mark with no such bracket ends the whole pass.
        const qsizetype open = text.lastIndexOf(u'<', idAt);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open);
        if (open < 0 || close < 0)
            return;
        const QString tag = text.mid(open, close - open + 1);
        // A tag whose text holds "<a", "<img" or "<br" keeps its id untouched.
        const bool keepsId = tag.contains(QLatin1String("<a"), cs) || tag.contains(QLatin1String("<img"), cs)
            || tag.contains(QLatin1String("<br"), cs);
        if (!keepsId && tag.contains(idMark)) {
            const QString rawValue = GetAttributeValue(tag, QStringLiteral("id="), true);
            const QString id = QString(rawValue).remove(u'"').trimmed();
            // Only an id for which the text holds href=" followed by "#" and the id is converted.
            if (!id.isEmpty() && text.contains(QStringLiteral("href=") + Quote + QStringLiteral("#") + id)) {
                QString withoutId = tag;
                withoutId.remove(QStringLiteral("id=") + rawValue);
                // Where the id is read with its quotes, `<p id="n1">` with tagName "a" becomes `<p
                // ><a name=n1></a>`: the id leaves the tag and a named anchor follows it.
                const QString replacement = withoutId + QStringLiteral("<") + tagName + QStringLiteral(" name=") + id
                    + QStringLiteral("></") + tagName + QStringLiteral(">");
                text.replace(open, tag.size(), replacement);
                // Searching resumes after the replacement, so the inserted anchor is not examined
                // again.
                from = open + replacement.size();
                continue;
            }
        }
        from = close;
    }
}

QString ArrangeImgTags(const QString &imgTag, qint32 &counter, const QString &prefix, const QString &pictureType,
                       const ImgTagOptions &options)
{
    Q_UNUSED(pictureType); // every picture keeps its own type; a GIF becomes PNG
    const QString source = GetAttributeValue(imgTag, QStringLiteral("src"), options.matchCase);
    QString newName;
    // A tag without a src is dropped when dropWithoutSource asks for it; otherwise it is kept with
    // an empty src.
    if (source.isEmpty()) {
        if (options.dropWithoutSource)
            return QString();
    } else {
        // When the options give no folders, the picture is looked for beside the input file and in
        // the work folder.
        const QStringList folders = options.folders.isEmpty()
            ? QStringList {QFileInfo(InputFilePath).absolutePath(), BookWorkFolder}
            : options.folders;
        const QString path = PictureSourceFile(source, folders);
        if (!path.isEmpty()) {
            // A picture that was found but cannot be copied in drops the tag.
            newName = TakePictureIntoBook(path, counter, prefix);
            if (newName.isEmpty())
                return QString();
        } else if (options.dropMissing) {
            return QString();
        } else if (IsWebAddress(source)
                   && (options.dropWeb || (options.dropWebWithId && source.contains(QLatin1String("?id="))))) {
            return QString();
        }
    }
    const auto value = [&](const char *name) {
        return GetAttributeValue(imgTag, QLatin1String(name), options.matchCase);
    };
    QString tag;
    // The rebuilt tag keeps only the size (as a style), hspace, vspace, src, align and border, in
    // that order; every other attribute is dropped. With sourceOnly it keeps src alone.
    if (options.sourceOnly) {
        tag = QStringLiteral("IMG src=") + Quote + newName + Quote;
    } else {
        tag = QStringLiteral("IMG") + StyleOfSize(value("width"), value("height")) + AttributeText(QStringLiteral("hspace"), value("hspace"))
            + AttributeText(QStringLiteral("vspace"), value("vspace")) + QStringLiteral(" src=") + Quote + newName + Quote
            + AttributeText(QStringLiteral("align"), value("align")) + AttributeText(QStringLiteral("border"), value("border"));
    }
    // With noBrackets the caller gets the tag's inner text to wrap itself.
    if (!options.noBrackets)
        tag = QStringLiteral("<") + tag + QStringLiteral(">");
    // The counter steps only when a picture was taken in, so the numbered names run LwPic_1,
    // LwPic_2, ... over the pictures actually kept. A negative counter stays negative.
    if (counter >= 0 && !newName.isEmpty())
        ++counter;
    return tag;
}

QString MakeSizedImgTag(const QString &sourcePath, QString &destinationPath, bool nameOnly, float maxWidth,
                        float maxHeight)
{
    // The result is empty for a missing or non-picture source, a failed copy or conversion, or an
    // unreadable size.
    if (!FileExists(sourcePath) || !IsPictureFile(sourcePath))
        return QString();
    // A GIF is written as a PNG beside the requested destination, and destinationPath is changed
    // to that file so the caller learns the real name.
    if (QFileInfo(sourcePath).suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0) {
        const QString png = FileOperation(FoPathWithoutExtension, destinationPath) + QStringLiteral(".png");
        if (!ConvertImageFile(QStringLiteral("png"), sourcePath, png, false))
            return QString();
        destinationPath = png;
    } else if (!CopyFiles(sourcePath, destinationPath)) {
        return QString();
    }
    const QSize size = ImageFileSize(destinationPath);
    if (size.width() <= 0 || size.height() <= 0)
        return QString();
    double width = size.width();
    double height = size.height();
    const double ratio = width / height;
    // Width is limited first, then height, each keeping the aspect ratio, and a limit of 0 or less
    // means no limit. For example, 800x600 with limits 400 and 250: width 400 gives height 300,
    // which is over 250, so height becomes 250 and width 333.33, written as 333.
    if (maxWidth > 0 && width > maxWidth) {
        width = maxWidth;
        height = width / ratio;
    }
    if (maxHeight > 0 && height > maxHeight) {
        height = maxHeight;
        width = height * ratio;
    }
    // With nameOnly the src is only the file name; otherwise it is the full destination path.
    const QString source = nameOnly ? QFileInfo(destinationPath).fileName() : destinationPath;
    return QStringLiteral("<IMG style=") + Quote + QStringLiteral("WIDTH: ") + QString::number(std::lround(width))
        + QStringLiteral("; HEIGHT: ") + QString::number(std::lround(height)) + Quote + QStringLiteral(" src=") + Quote
        + source + Quote + QStringLiteral(">");
}

void ReadCssSpanClasses(const QString &cssText, const QString &declaration, QStringList &classes, bool spanOnly,
                        bool unique, const QStringList &knownNames)
{
    // The list is replaced, not appended to, and always starts with one empty entry before any
    // name.
    classes = {QString()};
    int added = 0;
    qsizetype from = 0;
    // The loop ends when no further match is found, or once the count of added names passes
    // MaxCssClasses.
    while (added <= MaxCssClasses) {
        const qsizetype at = cssText.indexOf(declaration, from);
        if (at < 0)
            return;
        // The next search starts ten characters past this match. It is set before any skip, so a
        // skipped rule does not stop the scan.
        from = at + 10;
        // Each rule's "\t{" is taken to open a line after its selector line: the selector is the
        // whole line before the line that holds the brace. A match with no such brace or line end
        // before it is skipped.
        const qsizetype brace = cssText.lastIndexOf(QStringLiteral("\t{"), at);
        const qsizetype lineEnd = brace < 0 ? -1 : cssText.lastIndexOf(u'\n', brace);
        if (lineEnd < 0)
            continue;
        const qsizetype lineStart = cssText.lastIndexOf(u'\n', lineEnd - 1);
        const QString selector = cssText.mid(lineStart + 1, lineEnd - lineStart - 1).trimmed();
        if (spanOnly && !selector.contains(QLatin1String("span.")))
            continue;
        const qsizetype dot = selector.indexOf(u'.');
        // A selector with no dot, or one that starts with the dot such as ".note", gives no name.
        if (dot <= 0)
            continue;
        qsizetype comma = selector.indexOf(u',', dot);
        if (comma < 0)
            comma = selector.size();
        // The name runs from the dot to the next comma, so "span.note, span.remark" gives "note"
        // only.
        const QString name = selector.mid(dot + 1, comma - dot - 1).trimmed();
        if (name.isEmpty())
            continue;
        // With unique, a name already in knownNames (compared ignoring case) is skipped; names
        // added earlier in this call are not checked.
        if (unique && std::any_of(knownNames.cbegin(), knownNames.cend(), [&](const QString &known) {
                return known.toLower() == name.toLower();
            }))
            continue;
        classes.append(name);
        ++added;
    }
}

void ReportMissingCssFiles(const QStringList &fileNames)
{
    if (fileNames.isEmpty())
        return;
    // The folder is named whole, as it lies on this machine, and is there to
    // copy the sheets into.
    if (!FolderExists(CssFolder))
        CreateFolderPath(CssFolder);
    const QString folder = QDir::toNativeSeparators(CssFolder);
    // Each file name gets its own line, and the list ends with a line end, as in
    // "a.css\r\nb.css\r\n".
    const QString missing = fileNames.join(CssLineEnd) + CssLineEnd;
    const QString message = RussianInterface
        ? QStringLiteral("Не найдены css-файлы:") + CssLineEnd + CssLineEnd + missing + CssLineEnd
            + QStringLiteral("Часть форматирования может быть потеряна.") + CssLineEnd
            + QStringLiteral("Найдите перечисленные файлы и скопируйте их в подкаталог Leafwright:") + CssLineEnd
            + folder
        : QStringLiteral("Missed css-files:") + CssLineEnd + CssLineEnd + missing + CssLineEnd
            + QStringLiteral("Some formatting features may be lost.") + CssLineEnd
            + QStringLiteral("Find the listed files and copy them to the Leafwright subdirectory:") + CssLineEnd + folder;
    MsgFormTextF()->MyMsgText(message, QStringLiteral(" Cascading Style Sheets not found"), 0, 0, true, false);
}
