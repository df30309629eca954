/*
 * Loads the pictures named by IMG src attributes and by inline background-image styles, so they
 * stay in memory after their files are gone. Results are cached by the src as written, and a
 * second cache keyed by canonical file path makes one file reached under different names be read
 * once. loadAll clears both caches and walks every element in document order. imageFor and
 * imageForUrl read a picture on first request, and localPath resolves a src through PageFile. A
 * src that yields no file is cached as a null image, so it is not resolved again.
 */
#include "platform/webview/LayoutImages.h"

#include "platform/web/DomNode.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "platform/webview/PageFiles.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// The background-image of an inline style ("url(x.ico)" -> "x.ico"), or "".
QString backgroundImageUrl(const Node &e)
{
    QString style = e.attributeValue(u"style");
    // A cheap test before parsing the declarations.
    if (!style.contains(u"background-image", Qt::CaseInsensitive))
        return {};
    for (const auto &d : ParseStyleDeclarations(style)) {
        // Only the first background-image declaration counts.
        if (d.name != u"background-image")
            continue;
        QString url = d.value.trimmed();
        // For example, url( "a.png" ) becomes "a.png", and then a.png once the quotes are dropped.
        if (url.startsWith(u"url(", Qt::CaseInsensitive) && url.endsWith(u')'))
            url = url.mid(4, url.size() - 5).trimmed();
        if (url.size() >= 2 && (url.startsWith(u'"') || url.startsWith(u'\'')))
            url = url.mid(1, url.size() - 2);
        return url;
    }
    return {};
}

} // namespace

QString LayoutImages::localPath(const QString &src) const
{
    return PageFile(doc, src);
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
    // A src seen before, even one that gave a null image, returns its cached image.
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
            // The pixels are kept as stored, without applying any orientation recorded in the
            // file.
            reader.setAutoTransform(false);
            image = reader.read();
            imageOfFile.insert(file, image);
        }
    }
    // Stored under the src as written, null or not.
    return *images.insert(src, image);
}
