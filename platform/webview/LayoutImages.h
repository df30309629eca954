#pragma once

// The pictures of a document, read into memory when the document loads:
// pages are often shown from a work folder that is deleted right after
// loading. A `src` is a path relative to the document's folder, an absolute
// path or a file: URL, and only a file in the document's folder or below is
// read: files elsewhere, pages that came from no file, network addresses and
// unreadable files give a null image (the layout draws a placeholder of the
// given size).

#include <QHash>
#include <QImage>
#include <QString>

class HtmlDocument;
class Node;

class LayoutImages
{
public:
    explicit LayoutImages(HtmlDocument &document)
        : doc(document)
    {
    }

    // Reads every picture of the document (after a load).
    void loadAll();
    // The picture of an IMG element (read on first use when not loaded yet).
    const QImage &imageFor(const Node &img);
    // A picture named by a URL as pages write it (a background image).
    const QImage &imageForUrl(const QString &src);
    // The local file an IMG's src names in the document's folder or below, or "".
    QString localPath(const QString &src) const;

private:
    HtmlDocument &doc;
    QHash<QString, QImage> images; // by src as written, sharing the pixels of imageOfFile
    QHash<QString, QImage> imageOfFile; // by canonical file path
};
