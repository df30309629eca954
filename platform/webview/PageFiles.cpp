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
    if (s.startsWith(u"file:", Qt::CaseInsensitive))
        s = FileOfUrl(s);
    else
        s.replace(u'\\', u'/');
    return FileInsideFolder(PageFolder(doc), s);
}
