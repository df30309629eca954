/*
 * Turns IMG src attributes into decoded images, cached under the raw src string. loadAll empties
 * the cache and decodes every IMG in element order. imageFor returns the cached entry or reads the
 * file once. It also caches a null image when the source is remote, a data URI, unresolvable or
 * unreadable, so such a source is not read again.
 */
#include "LayoutImages.h"

#include "DomNode.h"
#include "HtmlDocument.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

QString LayoutImages::localPath(const QString &src) const
{
    QString s = src.trimmed();
    if (s.isEmpty() || s.startsWith(u"http:", Qt::CaseInsensitive) || s.startsWith(u"https:", Qt::CaseInsensitive)
        || s.startsWith(u"ftp:", Qt::CaseInsensitive) || s.startsWith(u"data:", Qt::CaseInsensitive))
        return {};
    if (s.startsWith(u"file:", Qt::CaseInsensitive)) {
        // Our own URLs carry raw paths ("file:///home/a b#1.jpg"): try the literal path first.
        QString literal = s.mid(5);
        while (literal.startsWith(QStringLiteral("//")))
            literal.remove(0, 1);
        if (QFileInfo::exists(literal))
            return literal;
        return QUrl(s).toLocalFile();
    }
    s.replace(u'\\', u'/');
    if (QFileInfo(s).isAbsolute())
        return s;
    QString folder;
    if (!doc.filePath().isEmpty())
        folder = QFileInfo(doc.filePath()).absolutePath();
    else if (doc.URL().startsWith(u"file:", Qt::CaseInsensitive))
        folder = QFileInfo(localPath(doc.URL())).absolutePath();
    return folder.isEmpty() ? QString() : folder + u'/' + s;
}

void LayoutImages::loadAll()
{
    images.clear();
    for (Node *e : doc.elementOrder()) {
        if (e->is(u"IMG"))
            imageFor(*e);
    }
}

const QImage &LayoutImages::imageFor(const Node &img)
{
    QString src = img.attributeValue(u"src");
    auto it = images.find(src);
    if (it != images.end())
        return *it;
    QImage image;
    QString path = localPath(src);
    if (!path.isEmpty()) {
        QImageReader reader(path);
        reader.setAutoTransform(false);
        image = reader.read();
    }
    return *images.insert(src, image);
}
