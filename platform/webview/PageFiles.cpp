#include "platform/webview/PageFiles.h"

#include "platform/files/ConfinedFile.h"
#include "platform/web/HtmlDocument.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The path of a file: URL.
QString FileOfUrl(const QString &url)
{
    // Our own URLs carry raw paths ("file:///home/a b#1.jpg"): try the literal path first.
    QString literal = url.mid(5);
    while (literal.startsWith(QStringLiteral("//")))
        literal.remove(0, 1);
    if (QFileInfo::exists(literal))
        return literal;
    return QUrl(url).toLocalFile();
}

} // namespace

QString PageFolder(const HtmlDocument &doc)
{
    if (!doc.filePath().isEmpty())
        return QFileInfo(doc.filePath()).absolutePath();
    if (doc.URL().startsWith(u"file:", Qt::CaseInsensitive))
        return QFileInfo(FileOfUrl(doc.URL())).absolutePath();
    return {};
}

QString PageFile(const HtmlDocument &doc, const QString &reference)
{
    QString s = reference.trimmed();
    if (s.isEmpty() || s.startsWith(u"http:", Qt::CaseInsensitive) || s.startsWith(u"https:", Qt::CaseInsensitive)
        || s.startsWith(u"ftp:", Qt::CaseInsensitive) || s.startsWith(u"data:", Qt::CaseInsensitive))
        return {};
    const QString folder = PageFolder(doc);
    if (s.startsWith(u"file:", Qt::CaseInsensitive))
        return FileInsideFolder(folder, FileOfUrl(s));
    s.replace(u'\\', u'/'); // a page made on Windows may use either separator
    // As a browser reads it: resolved against the page's folder as a URL, so
    // percent-decoded as UTF-8 and without its query or fragment.
    if (!folder.isEmpty()) {
        const QUrl url = QUrl::fromLocalFile(folder + u'/').resolved(QUrl(s));
        if (url.isLocalFile()) {
            if (QString file = FileInsideFolder(folder, url.toLocalFile()); !file.isEmpty())
                return file;
        }
    }
    // A file whose own name holds a "%", "?" or "#" and that the address names as written.
    return FileInsideFolder(folder, s);
}
