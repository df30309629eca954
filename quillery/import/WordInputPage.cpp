#include "quillery/import/WordInputPage.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ConfinedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Attributes whose address a reader of the page may follow while it opens it.
bool IsFollowedAttribute(const QString &name)
{
    static const QStringList names = {QStringLiteral("src"),    QStringLiteral("href"),    QStringLiteral("background"),
                                      QStringLiteral("data"),   QStringLiteral("lowsrc"),  QStringLiteral("dynsrc"),
                                      QStringLiteral("poster"), QStringLiteral("codebase")};
    return names.contains(name);
}

// The local paths a written address may stand for: as written (UTF-8 when it
// reads as such, else the page's own bytes) and percent-decoded. None for an
// address of any scheme but "file:" (web, data, mail).
QStringList LocalForms(const QString &byteValue)
{
    QString value = byteValue.trimmed();
    value.replace(QLatin1String("&amp;"), QLatin1String("&"));
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch match = scheme.match(value);
    if (match.hasMatch()) {
        if (match.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
            return {};
        value.remove(0, 5);
        if (value.startsWith(QLatin1String("//localhost/"), Qt::CaseInsensitive))
            value.remove(0, 11);
        while (value.startsWith(QLatin1String("//")))
            value.remove(0, 1);
    }
    value.replace(u'\\', u'/'); // a page made on Windows may use either separator
    if (value.isEmpty())
        return {};
    const auto decoded = [](const QByteArray &bytes) {
        return IsWellFormedUtf8(bytes) ? QString::fromUtf8(bytes) : BytesToByteText(bytes);
    };
    const QByteArray bytes = ByteTextToBytes(value);
    QStringList forms {decoded(bytes)};
    if (value.contains(u'%'))
        forms.append(decoded(QByteArray::fromPercentEncoding(bytes)));
    forms.removeDuplicates();
    return forms;
}

// The file a written address names, read from `baseFolder` when relative,
// when it lies in one of `folders` or below; "" otherwise.
QString ConfinedTarget(const QString &byteValue, const QString &baseFolder, const QStringList &folders)
{
    for (const QString &form : LocalForms(byteValue)) {
        const QString named = QDir::isAbsolutePath(form) ? form : baseFolder + u'/' + form;
        for (const QString &folder : folders) {
            const QString file = FileInsideFolder(folder, named);
            if (!file.isEmpty())
                return file;
        }
    }
    return {};
}

// A local file as an address the word processor reads from anywhere: ASCII only, so it fits any page.
QString FileAddress(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// Every url(...) and @import of style text names a confined file by its
// address, or becomes "none", which no reader follows.
QString ConfineStyleText(const QString &css, const QString &baseFolder, const QStringList &folders)
{
    static const QRegularExpression address(
        QStringLiteral("url\\(\\s*(['\"]?)([^'\")]*)\\1\\s*\\)|(@import\\s+)(['\"])([^'\"]*)\\4"),
        QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype last = 0;
    for (auto it = address.globalMatch(css); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const bool import = match.capturedLength(3) > 0;
        const QString target = ConfinedTarget(match.captured(import ? 5 : 2), baseFolder, folders);
        result += QStringView(css).mid(last, match.capturedStart() - last);
        if (import)
            result += match.captured(3);
        result += target.isEmpty() ? QStringLiteral("none") : QStringLiteral("url(") + FileAddress(target) + u')';
        last = match.capturedEnd();
    }
    result += QStringView(css).mid(last);
    return result;
}

struct Attribute
{
    QString name; // lower case
    qsizetype start = 0; // of the blank before the name
    qsizetype valueStart = -1; // -1: no value
    qsizetype valueEnd = -1;
    qsizetype end = 0;
};

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The attributes of the start tag whose name ends at `from`, read as a browser
// reads them (a quote opens a value only after "="); `close` receives the
// index of the tag's ">" (-1 when the page ends first).
QList<Attribute> ReadAttributes(const QString &page, qsizetype from, qsizetype &close)
{
    QList<Attribute> attributes;
    qsizetype i = from;
    const qsizetype size = page.size();
    close = -1;
    while (i < size) {
        const qsizetype blankStart = i;
        while (i < size && (IsBlank(page.at(i)) || page.at(i) == u'/'))
            ++i;
        if (i >= size)
            return attributes;
        if (page.at(i) == u'>') {
            close = i;
            return attributes;
        }
        Attribute attribute;
        attribute.start = blankStart;
        const qsizetype nameStart = i;
        ++i; // a name may begin with "="
        while (i < size && !IsBlank(page.at(i)) && page.at(i) != u'/' && page.at(i) != u'>' && page.at(i) != u'=')
            ++i;
        attribute.name = page.mid(nameStart, i - nameStart).toLower();
        qsizetype j = i;
        while (j < size && IsBlank(page.at(j)))
            ++j;
        if (j < size && page.at(j) == u'=') {
            ++j;
            while (j < size && IsBlank(page.at(j)))
                ++j;
            if (j < size && (page.at(j) == u'"' || page.at(j) == u'\'')) {
                const qsizetype quoteEnd = page.indexOf(page.at(j), j + 1);
                if (quoteEnd < 0)
                    return attributes; // the value runs to the page's end: no tag
                attribute.valueStart = j + 1;
                attribute.valueEnd = quoteEnd;
                i = quoteEnd + 1;
            } else {
                attribute.valueStart = j;
                while (j < size && !IsBlank(page.at(j)) && page.at(j) != u'>')
                    ++j;
                attribute.valueEnd = j;
                i = j;
            }
        }
        attribute.end = i;
        attributes.append(attribute);
    }
    return attributes;
}

class PageConfinement
{
public:
    PageConfinement(const QString &pageFolder, const QStringList &sheetFolders, const QString &copyFolder)
        : pageFolder(pageFolder)
        , sheetFolders(QStringList {pageFolder} + sheetFolders)
        , copyFolder(copyFolder)
    {
    }

    void run(QString &page)
    {
        QString result;
        result.reserve(page.size());
        qsizetype last = 0;
        qsizetype i = 0;
        while ((i = page.indexOf(u'<', i)) >= 0) {
            if (page.mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype end = page.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? page.size() : end + 3;
                continue;
            }
            qsizetype nameEnd = i + 1;
            while (nameEnd < page.size() && page.at(nameEnd).isLetterOrNumber() && page.at(nameEnd).unicode() < 128)
                ++nameEnd;
            if (nameEnd == i + 1 || !page.at(i + 1).isLetter()) {
                ++i;
                continue;
            }
            const QString name = page.mid(i + 1, nameEnd - i - 1).toLower();
            qsizetype close = -1;
            const QList<Attribute> attributes = ReadAttributes(page, nameEnd, close);
            if (close < 0) {
                // A tag the page never closes shows nothing; it is not handed on half read.
                result += QStringView(page).mid(last, i - last);
                page = result;
                return;
            }
            result += QStringView(page).mid(last, i - last);
            result += rewrittenTag(page, i, close, name, attributes);
            last = i = close + 1;
            if (name == QLatin1String("script") || name == QLatin1String("style")) {
                const qsizetype end = page.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
                const qsizetype contentEnd = end < 0 ? page.size() : end;
                const QString content = page.mid(i, contentEnd - i);
                result
                    += name == QLatin1String("style") ? ConfineStyleText(content, pageFolder, {pageFolder}) : content;
                last = i = contentEnd;
            }
        }
        result += QStringView(page).mid(last);
        page = result;
    }

    HandedOverPictures pictures;

private:
    QString rewrittenTag(const QString &page, qsizetype open, qsizetype close, const QString &name,
                         const QList<Attribute> &attributes)
    {
        if (name == QLatin1String("base"))
            return {}; // it would send every relative address elsewhere
        const bool link = name == QLatin1String("a") || name == QLatin1String("area");
        QString tag = page.mid(open, close + 1 - open);
        // From the last attribute back, so that earlier positions stay valid.
        for (qsizetype n = attributes.size() - 1; n >= 0; --n) {
            const Attribute &attribute = attributes.at(n);
            if (attribute.valueStart < 0)
                continue;
            const QString value = page.mid(attribute.valueStart, attribute.valueEnd - attribute.valueStart);
            QString replacement;
            if (attribute.name == QLatin1String("style")) {
                replacement = ConfineStyleText(value, pageFolder, {pageFolder});
            } else if (!IsFollowedAttribute(attribute.name) || (link && attribute.name == QLatin1String("href"))) {
                continue;
            } else if (name == QLatin1String("img") && attribute.name == QLatin1String("src")) {
                replacement = handedOverPicture(value);
                if (replacement.isEmpty())
                    return {}; // a picture the book cannot take leaves no tag
            } else if (name == QLatin1String("link") && attribute.name == QLatin1String("href")) {
                replacement = confinedSheet(value);
            } else {
                const QString target = ConfinedTarget(value, pageFolder, {pageFolder});
                replacement = target.isEmpty() ? QString() : FileAddress(target);
            }
            if (replacement.isEmpty() && attribute.name != QLatin1String("style")) {
                tag.remove(attribute.start - open, attribute.end - attribute.start);
                continue;
            }
            const bool quoted = attribute.valueStart > 0
                && (page.at(attribute.valueStart - 1) == u'"' || page.at(attribute.valueStart - 1) == u'\'');
            const QString written = quoted ? replacement : u'"' + replacement + u'"';
            tag.replace(attribute.valueStart - open, attribute.valueEnd - attribute.valueStart, written);
        }
        return tag;
    }

    // The name of the copy of a picture in the page's folder, or "".
    QString handedOverPicture(const QString &value)
    {
        const QString original = ConfinedTarget(value, pageFolder, {pageFolder});
        if (original.isEmpty())
            return {};
        if (const QString known = pictures.key(original); !known.isEmpty())
            return known;
        const QString extension = QFileInfo(original).suffix().toLower();
        const QString name = QStringLiteral("LwWordPicture_") + QString::number(pictures.size() + 1)
            + (extension.isEmpty() ? QString() : u'.' + extension);
        if (!QFile::copy(original, copyFolder + u'/' + name))
            return {};
        pictures.insert(name, original);
        return name;
    }

    // The name of a confined copy of a linked style sheet, or "".
    QString confinedSheet(const QString &value)
    {
        const QString sheet = ConfinedTarget(value, pageFolder, sheetFolders);
        QString text;
        if (sheet.isEmpty() || !ReadByteTextFile(sheet, text))
            return {};
        const QString name = QStringLiteral("LwWordSheet_") + QString::number(++sheetCount) + QStringLiteral(".css");
        const QString confined = ConfineStyleText(text, QFileInfo(sheet).absolutePath(), sheetFolders);
        return WriteByteTextFile(copyFolder + u'/' + name, confined) ? name : QString();
    }

    const QString pageFolder;
    const QStringList sheetFolders;
    const QString copyFolder;
    int sheetCount = 0;
};

} // namespace

HandedOverPictures ConfineWordInputPage(QString &page, const QString &pageFolder, const QStringList &sheetFolders,
                                        const QString &copyFolder)
{
    PageConfinement confinement(pageFolder, sheetFolders, copyFolder);
    confinement.run(page);
    return confinement.pictures;
}

void RestoreHandedOverPictures(QString &html, const HandedOverPictures &pictures, const QString &pageFolder)
{
    if (pictures.isEmpty())
        return;
    static const QRegularExpression source(QStringLiteral("(<img\\b[^>]*?\\bsrc=\")([^\"]*)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype last = 0;
    for (auto it = source.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString written = match.captured(2);
        const auto original = pictures.constFind(written.mid(written.lastIndexOf(u'/') + 1));
        if (original == pictures.constEnd())
            continue;
        result += QStringView(html).mid(last, match.capturedStart(2) - last);
        result += EncodeToByteText(QDir(pageFolder).relativeFilePath(*original), CodePageUtf8);
        last = match.capturedEnd(2);
    }
    result += QStringView(html).mid(last);
    html = result;
}
