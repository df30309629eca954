// Reader mode on the generated 5 MB book, offscreen, as a timed command:
// entering reader mode at the top to the first painted page, page and line
// steps in the middle of the book with covers and repaint (median and maximum
// of 200, before and after the background layout), and reopening the book at
// the stored place 0.1 to its painted page; an automatic-scrolling tick, a jump
// through the position history and a change of the book's font size mid-book
// until the same line is back.

#include "bench/common/BenchSupport.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/reader/AutoScroll.h"
#include "quillery/reader/LineStepping.h"
#include "quillery/reader/PageStepping.h"
#include "quillery/reader/PositionHistory.h"
#include "quillery/reader/ReaderGlobals.h"
#include "quillery/reader/ReaderLook.h"
#include "quillery/reader/ReaderScreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The main window's controls the reader works with, around one view.
struct ReaderWindow
{
    ReaderWindow()
    {
        view = new HtmlView(&window);
        status = new QStatusBar(&window);
        top = new QLabel(&window);
        bottom = new QLabel(&window);
        arPgNumB = new QLineEdit(status);
        window.resize(1000, 740);
        view->setGeometry(0, 0, 1000, 700);
        status->setGeometry(0, 700, 1000, 40);
        window.show();
        ReaderControls controls;
        controls.view = view;
        controls.status = status;
        controls.pageCountPanel = &pages;
        controls.pageNumB = &pageNumB;
        controls.arPgNumB = arPgNumB;
        controls.vScroll = &bar;
        controls.topScreen = top;
        controls.bottomScreen = bottom;
        screen = std::make_unique<ReaderScreen>(controls);
    }
    void load()
    {
        view->setDocumentHTML(GeneratedEditorBook(false));
    }
    void paint() { (void)window.grab(); } // renders the window as a screen would show it

    QWidget window;
    HtmlView *view;
    QStatusBar *status;
    QLabel *top, *bottom, pages;
    QLineEdit pageNumB, *arPgNumB;
    QScrollBar bar;
    std::unique_ptr<ReaderScreen> screen;
};

double Ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void Report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %7.2f ms  max %7.2f ms  (%zu)\n", what, times[times.size() / 2], times.back(),
                times.size());
}

void Steps(ReaderWindow &w, const char *phase)
{
    PageSurface &page = w.screen->surface();
    const auto run = [&](const char *name, void (*step)(PageSurface &)) {
        page.scrollTo(page.scrollHeight() / 2);
        std::vector<double> times;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer timer;
            timer.start();
            step(page);
            w.screen->UpdatePageMasks();
            w.screen->UpdatePageCount();
            w.paint();
            times.push_back(Ms(timer));
        }
        Report((QByteArray(name) + " " + phase).constData(), times);
    };
    run("PgDn", &ScrollPageDown);
    run("PgUp", &ScrollPageUp);
    run("line down", &ScrollLineDown);
}

// An automatic-scrolling tick, a history jump and a font-size change, mid-book.
void ReaderTools(ReaderWindow &w)
{
    PageSurface &page = w.screen->surface();
    page.scrollTo(page.scrollHeight() / 2);
    AutoScrollType = QStringLiteral("pixels");
    AutoScrollSpeed = 50;
    std::vector<double> ticks;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        AutoScrollStep(page, [&] { w.screen->UpdatePageCount(); });
        w.paint();
        ticks.push_back(Ms(timer));
    }
    Report("auto-scroll tick (1 px, page count, paint)", ticks);

    PositionHistory history;
    history.reset(page.scrollTop(), page.scrollHeight());
    page.scrollTo(page.scrollHeight() / 4);
    history.record(page.scrollTop(), page.scrollHeight());
    std::vector<double> jumps;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        StepPositionHistory(history, page, i % 2 == 1, true);
        w.screen->UpdatePageMasks();
        w.screen->UpdatePageCount();
        w.paint();
        jumps.push_back(Ms(timer));
    }
    Report("position-history jump with alignment", jumps);

    QElapsedTimer timer;
    timer.start();
    w.screen->SetTemporalBookmark();
    ReaderFontSize = QStringLiteral("medium");
    ApplyReaderPreferences(*w.view, false);
    w.screen->ReturnToTemporalBookmark();
    w.paint();
    std::printf("font size changed mid-book, same line back and painted: %.2f ms\n", Ms(timer));
}

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] {
        ScrollMode = QStringLiteral("MS");
        ReaderMode = false;
        {
            ReaderWindow w;
            w.load();
            w.paint(); // the book is on view in the editor, as when a user switches
            QElapsedTimer timer;
            timer.start();
            w.screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
            w.paint();
            const double enter = Ms(timer);
            const bool whole = !w.view->layout().layoutMore(0);
            std::printf("enter reader mode at the top, first page painted: %.2f ms (whole book laid out: %s)\n", enter,
                        whole ? "yes" : "no");
            Steps(w, "before the background layout");
            timer.restart();
            w.view->layout().documentSize();
            std::printf("background layout of the rest (for reference): %.0f ms\n", Ms(timer));
            w.screen->UpdateScrollRangeAndPages();
            Steps(w, "after the background layout");
            ReaderTools(w);
        }
        {
            ReaderWindow w;
            ReaderMode = true;
            ReadingPosition = 0.1;
            QElapsedTimer timer;
            timer.start();
            w.load();
            const double parse = Ms(timer);
            timer.restart();
            w.screen->FinishReaderLoading(QStringLiteral("remember"), true);
            w.paint();
            std::printf("reopen at position 0.1 to the painted page: %.2f ms after the load (the load itself %.0f ms)\n",
                        Ms(timer), parse);
        }
    });
}
