// Form1 keeps the reader's place: the temporary mark across a re-flow of the
// view, and the history of the positions the user scrolled to.
#include "verexa/mainwin/Form1.h"

#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/webview/HtmlView.h"
#include "quillery/reader/PositionHistory.h"
#include "quillery/reader/TemporalBookmark.h"
#include "verexa/core/VerexaDefinition.h"

#include <QApplication>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

namespace verexa {

void Form1Window::resizeEvent(QResizeEvent *event)
{
    if (!isMinimized()) {
        // The mark keeps the first visible line in sight once the view has re-flowed its lines.
        if (HTMLread->document().body().scrollTop() > 0)
            (void)SetTemporalBookmark(HTMLread->document(), BookmarkProbe{0, 2});
        ResizeScrollPending = true;
    }
    QMainWindow::resizeEvent(event);
}

void Form1Window::GoToTemporalBookmark()
{
    TmpBookmarkTimer->stop();
    HtmlDocument &document = HTMLread->document();
    HtmlElement mark = document.getElementById(TemporalBookmarkId);
    if (mark.node() && mark.sourceIndex() >= 1)
        mark.scrollIntoView();
    HTMLread->setFocus();
    RemoveTemporalBookmark(document);
}

void Form1Window::TrackScrollPosition(bool record, bool reset)
{
    Q_UNUSED(record);
    const HtmlElement body = HTMLread->document().body();
    if (!body.node())
        return;
    if (!positionHistory)
        positionHistory = std::make_unique<PositionHistory>();
    if (reset) {
        // A book just loaded stands at its top, whose share is 0 whatever the height: asking the
        // height there would lay the whole book out before the window answers (seconds for a large
        // one); the view lays it out in the background instead.
        const int top = body.scrollTop();
        positionHistory->reset(top, top > 0 ? body.scrollHeight() : 0);
        ResizeScrollPending = false;
        return;
    }
    (void)positionHistory->record(body.scrollTop(), body.scrollHeight());
}

void Form1Window::PageUpDown(const QString &direction)
{
    const HtmlElement body = HTMLread->document().body();
    const std::optional<double> place =
        positionHistory && body.node() ? positionHistory->step(direction != QLatin1String("up")) : std::nullopt;
    if (!place) {
        QApplication::beep();
        return;
    }
    // The jump's own scroll is not a new position.
    PositionJumpPending = true;
    DomWindow::of(HTMLread->document()).scrollTo(0, int(std::lround(*place * body.scrollHeight())));
}

} // namespace verexa
