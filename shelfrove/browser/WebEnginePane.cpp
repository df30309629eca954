#include "shelfrove/browser/WebEnginePane.h"

#include "shelfrove/browser/EngineDownload.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <array>
#include <cmath>
#include <memory>
#include <unistd.h>

namespace {

constexpr std::array<double, 5> ZoomFactors {0.7, 0.85, 1.0, 1.25, 1.5};

QPointer<QWebEngineProfile> g_profile;

// The engine's numbers of the transfers the list took, for one profile.
using TakenTransfers = QHash<quint32, QPointer<EngineDownload>>;

// A file the page would save is the download manager's business: the pane offers it to the list. The engine
// has asked the server already, so for an address the downloader fetches it hands its own transfer over,
// which the list lets go on; a second request would fail for a link that serves its file once. A transfer
// that nobody takes is cancelled. A transfer the list took that the engine offers again is the engine's own
// restart of it, which is refused: the file was asked for once.
void OfferDownload(TakenTransfers &taken, QWebEngineDownloadRequest *download)
{
    if (const auto held = taken.constFind(download->id()); held != taken.constEnd()) {
        if (*held)
            (*held)->RestartedByEngine(download);
        else
            download->cancel();
        return;
    }
    QWebEnginePage *page = download->page();
    auto *pane = page ? qobject_cast<WebEnginePane *>(page->parent()) : nullptr;
    if (pane) {
        const QUrl url = download->url();
        QPointer<EngineDownload> transfer
            = url.scheme() == QLatin1String("http") ? new EngineDownload(download) : nullptr;
        emit pane->FileOffered(url.toString(QUrl::FullyEncoded), transfer);
        if (transfer && transfer->Taken()) {
            taken.insert(download->id(), transfer);
            return;
        }
    }
    download->cancel();
}

void HandDownloadToPane(QWebEngineProfile *profile)
{
    auto taken = std::make_shared<TakenTransfers>();
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [taken](QWebEngineDownloadRequest *download) { OfferDownload(*taken, download); });
}

QWebEngineProfile *PaneProfile()
{
    if (!g_profile) {
        g_profile = new QWebEngineProfile(QCoreApplication::instance());
        HandDownloadToPane(g_profile);
    }
    return g_profile;
}

// Reports the main frame's navigations to the pane before they happen, and opens new windows in place.
class PanePage : public QWebEnginePage
{
public:
    PanePage(QWebEngineProfile *profile, WebEnginePane *pane)
        : QWebEnginePage(profile, pane)
        , pane(pane)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame)
            return true;
        bool cancel = false;
        emit pane->BeforeNavigate2(url.toString(), type == NavigationTypeLinkClicked, &cancel);
        return !cancel;
    }

    QWebEnginePage *createWindow(WebWindowType) override { return this; }

private:
    WebEnginePane *pane;
};

} // namespace

void PrepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void WebEnginePane::UseProfile(QWebEngineProfile *profile)
{
    HandDownloadToPane(profile);
    g_profile = profile;
}

WebEnginePane::WebEnginePane(QWidget *parent)
    : BrowserPane(parent)
    , view(new QWebEngineView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    view->setPage(new PanePage(PaneProfile(), this));
    QWebEnginePage *page = view->page();
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        WatchFocusProxy();
        emit DownloadBegin();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool) {
        WatchFocusProxy();
        emit DownloadComplete();
        emit DocumentComplete(page->url().toString());
    });
    connect(page, &QWebEnginePage::titleChanged, this, &BrowserPane::TitleChange);
    connect(page, &QWebEnginePage::linkHovered, this, [this](const QString &url) {
        emit StatusTextChange(url.isEmpty() ? QStringLiteral("Done") : url);
    });
    setFocusProxy(view);
    WatchFocusProxy();
}

// The page's mouse and focus events reach the widget that Chromium renders into, which appears with the
// first page.
void WebEnginePane::WatchFocusProxy()
{
    QWidget *proxy = view->focusProxy();
    if (!proxy || proxy == watchedProxy)
        return;
    proxy->installEventFilter(this);
    watchedProxy = proxy;
}

bool WebEnginePane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == watchedProxy) {
        if (event->type() == QEvent::MouseButtonPress)
            emit MouseDown();
        else if (event->type() == QEvent::FocusIn)
            emit GotFocus();
    }
    return BrowserPane::eventFilter(watched, event);
}

void WebEnginePane::Navigate(const QString &address)
{
    view->setUrl(QUrl::fromUserInput(address));
}

bool WebEnginePane::GoBack()
{
    if (!view->history()->canGoBack())
        return false;
    view->back();
    return true;
}

bool WebEnginePane::GoForward()
{
    if (!view->history()->canGoForward())
        return false;
    view->forward();
    return true;
}

bool WebEnginePane::Refresh()
{
    if (view->url().isEmpty())
        return false;
    view->reload();
    return true;
}

void WebEnginePane::Stop()
{
    view->stop();
}

QString WebEnginePane::LocationURL() const
{
    return view->url().toString();
}

QString WebEnginePane::LocationName() const
{
    return view->title();
}

int WebEnginePane::ZoomLevel() const
{
    for (int level = 0; level <= LargestZoomLevel; ++level) {
        if (std::abs(view->zoomFactor() - ZoomFactors[level]) < 0.001)
            return level;
    }
    return -1;
}

bool WebEnginePane::SetZoomLevel(int level)
{
    if (level < 0 || level > LargestZoomLevel)
        return false;
    view->setZoomFactor(ZoomFactors[level]);
    return true;
}

void WebEnginePane::FindText(const QString &text, bool backward, bool matchCase)
{
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (matchCase)
        flags |= QWebEnginePage::FindCaseSensitively;
    view->findText(text, flags);
}

void WebEnginePane::FocusPage()
{
    view->setFocus(Qt::OtherFocusReason);
    if (QWidget *proxy = view->focusProxy())
        proxy->setFocus(Qt::OtherFocusReason);
}
