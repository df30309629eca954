#include "BookBrowser.h"

#include "DomEvents.h"
#include "HtmlDocument.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

BookBrowser::BookBrowser(QWidget *parent)
    : QWidget(parent)
{
}

BookBrowser::~BookBrowser() = default;

void BookBrowser::Navigate(const QString &url)
{
    bool cancel = false;
    if (BeforeNavigate2)
        BeforeNavigate2(url, cancel);
    if (cancel)
        return;
    // A newer navigation replaces one that has not loaded yet.
    const int ticket = ++pendingNavigation_;
    QPointer<BookBrowser> self(this);
    QTimer::singleShot(0, this, [self, ticket, url] {
        if (self && ticket == self->pendingNavigation_)
            self->Load(url);
    });
}

void BookBrowser::Load(const QString &url)
{
    if (!document_) {
        document_ = new HtmlDocument(this);
        connect(document_, &HtmlDocument::designModeChanged, this, &BookBrowser::ReloadForDesignMode);
    }
    const QUrl parsed(url);
    const QString path = parsed.isLocalFile() ? parsed.toLocalFile() : url;
    document_->setReadyState(QStringLiteral("loading"));
    document_->loadFile(path);
    document_->setURL(url);
    document_->setReadyState(QStringLiteral("complete"));
    if (DocumentComplete)
        DocumentComplete(url);
}

void BookBrowser::ReloadForDesignMode()
{
    // The document comes back in the new mode from the event loop, as a
    // browser reloads it: loading, the window's load event, then complete.
    QPointer<HtmlDocument> doc(document_);
    QTimer::singleShot(0, this, [doc] {
        if (!doc)
            return;
        doc->setReadyState(QStringLiteral("loading"));
        DomEvent load;
        load.type = QStringLiteral("load");
        DomWindow::of(*doc).fire(load);
        doc->setReadyState(QStringLiteral("complete"));
    });
}

bool BookBrowser::BodyScroll(double &scrollTop, double &scrollHeight) const
{
    // Positions come from the layout of the view; without one there are none.
    Q_UNUSED(scrollTop);
    Q_UNUSED(scrollHeight);
    return false;
}
