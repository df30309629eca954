// The browser window on a generated catalogue page of 10,000 entries (about 1 MB) from a loopback server:
// the page's first contentful paint and load event (from its performance entries) and Qt's load-finished;
// the cost of the window's pane handlers per event; and opening a 10,000-entry library list.
#include "bench/common/BenchSupport.h"
#include "platform/files/ProgramFolder.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "shelfrove/browser/BrowserF.h"
#include "shelfrove/browser/ListEditorF.h"
#include "shelfrove/browser/WebEnginePane.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

namespace {

// Sets both the number of catalogue entries on the served page and the number of libraries written
// to the list file.
constexpr int Entries = 10000;

// Builds the page once. The author number is i % 977, so names repeat: entry 978 reads "Author 1"
// and entry 977 reads "Author 0", which gives the page repeated text.
QByteArray CataloguePage()
{
    QByteArray page = "<html><head><title>Catalogue</title></head><body><h1>Catalogue</h1><ol>";
    for (int i = 1; i <= Entries; ++i)
        page += "<li><a href=\"/book/" + QByteArray::number(i) + "\">Author " + QByteArray::number(i % 977)
            + ", The Collected Works, volume " + QByteArray::number(i) + "</a> <i>fb2, zip</i></li>\n";
    return page + "</ol></body></html>";
}

// Serves the catalogue for every request, one request a connection.
class CatalogueServer : public QObject
{
public:
    // The page is built in the initializer, so every reply carries the same bytes and its
    // Content-Length always matches them.
    CatalogueServer()
        : page(CataloguePage())
    {
        // Port 0 lets the system pick a free port, and Url reads it back through serverPort.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, because one newConnection signal can stand for more
            // than one socket.
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // Parenting each socket to this object means the socket is destroyed when the
                // server object is destroyed.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Each readyRead reads only the bytes that have arrived, and the reply is sent
                    // only for a chunk that holds the blank line ending the request headers.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                                  + QByteArray::number(page.size()) + "\r\n\r\n" + page);
                    // The reply is HTTP/1.0 with a length and is followed by a close, so each
                    // connection carries exactly one request.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/catalogue").arg(server.serverPort()); }
    const QByteArray page;

private:
    QTcpServer server;
};

// Pumps the event loop in 5 ms slices until the condition holds or the deadline passes, 60 s by
// default. It then returns done() once more, so a success reached on the last slice still counts.
bool WaitUntil(const std::function<bool()> &done, int ms = 60000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

QVariant RunScript(QWebEnginePage *page, const QString &script)
{
    QVariant answer;
    bool done = false;
    // The comma operator stores the result first and then sets the flag the wait polls.
    page->runJavaScript(script, [&](const QVariant &result) { answer = result, done = true; });
    WaitUntil([&] { return done; });
    return answer;
}

void BM_CataloguePage(benchmark::State &state)
{
    CatalogueServer server;
    QTemporaryDir folder;
    SetProgramFileFolder(folder.path());
    for (auto _ : state) {
        BrowserFWindow *window = BrowserF();
        window->EndProgram = nullptr;
        window->resize(1000, 700);
        window->show();
        QElapsedTimer clock;
        clock.start();
        window->Form_Load({server.Url()});
        // The wait needs both the library flag and the catalogue URL, so the timings belong to the
        // catalogue page and not to an earlier page.
        WaitUntil([&] { return window->LibraryComplete && window->Browser->LocationURL() == server.Url(); });
        state.counters["qt_finished_ms"] = double(clock.elapsed());
        QWebEnginePage *page = static_cast<WebEnginePane *>(window->Browser)->View()->page();
        // If no first-contentful-paint entry exists, the fallback object yields -1, which marks a
        // page that recorded no paint.
        state.counters["first_contentful_paint_ms"] = RunScript(page, QStringLiteral(
            "(performance.getEntriesByName('first-contentful-paint')[0] || {startTime: -1}).startTime")).toDouble();
        state.counters["load_event_ms"] = RunScript(page, QStringLiteral(
            "performance.getEntriesByType('navigation')[0].loadEventEnd")).toDouble();

        // The handlers the panes raise most, with the catalogue shown; none looks at the page's entries.
        constexpr int Events = 1000;
        clock.restart();
        for (int i = 0; i < Events; ++i) {
            bool cancel = false;
            window->Browser_StatusTextChange(QStringLiteral("http://127.0.0.1/book/%1").arg(i));
            window->Browser_TitleChange(QStringLiteral("Catalogue"));
            window->WebSearch_BeforeNavigate2(QStringLiteral("http://127.0.0.1/search/%1").arg(i), false, cancel);
            window->WebSearch_DocumentComplete(QStringLiteral("http://127.0.0.1/search/%1").arg(i));
        }
        // Four handlers run per loop, so the total nanoseconds divided by 1000 and by 4000 calls
        // gives microseconds per call.
        state.counters["handler_us_per_event"] = double(clock.nsecsElapsed()) / 1000.0 / (4 * Events);
        window->close();
        // Destroys objects queued with deleteLater before the next iteration opens a window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    SetProgramFileFolder(QString());
}
BENCHMARK(BM_CataloguePage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenTenThousandLibraries(benchmark::State &state)
{
    QTemporaryDir folder;
    SetProgramFileFolder(folder.path());
    ScopedProgramFolder programFolder(folder.path());
    // Each entry becomes two CRLF-ended lines, a name and then a URL, so the file holds 20,000
    // lines.
    QFile list(folder.filePath(QStringLiteral("Libraries.dat")));
    list.open(QIODevice::WriteOnly);
    for (int i = 1; i <= Entries; ++i)
        list.write("Library number " + QByteArray::number(i) + "\r\nhttp://127.0.0.1/library/" + QByteArray::number(i)
                   + "\r\n");
    list.close();
    for (auto _ : state) {
        LibsF()->show();
        QCoreApplication::processEvents();
        // Only the show and its event processing are timed; closing the list and deleting it
        // happen with timing paused.
        state.PauseTiming();
        LibsFExit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    SetProgramFileFolder(QString());
}
BENCHMARK(BM_OpenTenThousandLibraries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The environment variable must be set before PrepareWebEngine starts the engine, or Qt
    // WebEngine will not see it.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    PrepareWebEngine();
    return RunOffscreenBenchmarks(argc, argv);
}
