#include "platform/webview/LayoutImages.h"

#include "platform/files/ConfinedFile.h"
#include "platform/web/DomNode.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace {

// The background-image of an inline style ("url(x.ico)" -> "x.ico"), or "".
QString backgroundImageUrl(const Node &e)
{
    QString style = e.attributeValue(u"style");
    if (!style.contains(u"background-image", Qt::CaseInsensitive))
        return {};
    for (const auto &d : ParseStyleDeclarations(style)) {
        if (d.name != u"background-image")
            continue;
        QString url = d.value.trimmed();
        if (url.startsWith(u"url(", Qt::CaseInsensitive) && url.endsWith(u')'))
            url = url.mid(4, url.size() - 5).trimmed();
        if (url.size() >= 2 && (url.startsWith(u'"') || url.startsWith(u'\'')))
            url = url.mid(1, url.size() - 2);
        return url;
    }
    return {};
}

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

// The folder of the page's file, or "" for a page that did not come from a file.
QString DocumentFolder(const HtmlDocument &doc)
{
    if (!doc.filePath().isEmpty())
        return QFileInfo(doc.filePath()).absolutePath();
    if (doc.URL().startsWith(u"file:", Qt::CaseInsensitive))
        return QFileInfo(FileOfUrl(doc.URL())).absolutePath();
    return {};
}

} // namespace

QString LayoutImages::localPath(const QString &src) const
{
    QString s = src.trimmed();
    if (s.isEmpty() || s.startsWith(u"http:", Qt::CaseInsensitive) || s.startsWith(u"https:", Qt::CaseInsensitive)
        || s.startsWith(u"ftp:", Qt::CaseInsensitive) || s.startsWith(u"data:", Qt::CaseInsensitive))
        return {};
    if (s.startsWith(u"file:", Qt::CaseInsensitive))
        s = FileOfUrl(s);
    else
        s.replace(u'\\', u'/');
    // A page shows the pictures of its own folder and below, never another file of the reader's.
    return FileInsideFolder(DocumentFolder(doc), s);
}

void LayoutImages::loadAll()
{
    images.clear();
    imageOfFile.clear();
    for (Node *e : doc.elementOrder()) {
        if (e->is(u"IMG"))
            imageFor(*e);
        else if (QString url = backgroundImageUrl(*e); !url.isEmpty())
            imageForUrl(url);
    }
}

const QImage &LayoutImages::imageFor(const Node &img)
{
    return imageForUrl(img.attributeValue(u"src"));
}

const QImage &LayoutImages::imageForUrl(const QString &src)
{
    auto it = images.find(src);
    if (it != images.end())
        return *it;
    QImage image;
    QString path = localPath(src);
    // One file named in many ways ("a.png", "./a.png", a link to it) is read once and shared.
    QString file = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    if (!file.isEmpty()) {
        auto known = imageOfFile.constFind(file);
        if (known != imageOfFile.constEnd()) {
            image = *known;
        } else {
            QImageReader reader(file);
            reader.setAutoTransform(false);
            image = reader.read();
            imageOfFile.insert(file, image);
        }
    }
    return *images.insert(src, image);
}
