// Small LIT books for tests, in the container the outside extractor reads:
// every part stored uncompressed in section 0, no protection. Pages are
// written in the container's tag code (custom tags by name; the picture tag
// by its code, so that its source goes through the extractor's name lookup).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A page: paragraphs of text and pictures, named by the pictures' internal names.
class LitPage
{
public:
    LitPage &Paragraph(const QString &text);
    LitPage &Picture(const QString &internalName);
    QByteArray Bytes() const; // <html><body>...</body></html> in tag code

private:
    QByteArray body;
};

struct LitItem
{
    QString internalName; // its name inside the container ("/data/<name>")
    QString fileName; // the name the extractor restores, and the package's href
    QString mediaType; // "text/x-oeb1-document" (a page), "image/png", ...
    QByteArray data; // a page's LitPage::Bytes(), or a picture's file bytes
    // Listed by the package alone, outside the reading order: the container
    // holds no such file (another converter's title page, say).
    bool packageOnly = false;
};

// The LIT file of a book titled `title` by `author`: its package lists the
// items in order, its pages in the reading order.
QByteArray LitBookFile(const QString &title, const QList<LitItem> &items,
                       const QString &author = QStringLiteral("Ann Writer"));
