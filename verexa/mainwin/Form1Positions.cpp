// Form1 keeps the reader's place: the temporary mark across a re-flow of the
// view, and the history of the positions the user scrolled to.
#include "verexa/mainwin/Form1.h"

#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/view/HtmlView.h"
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
    if (!body.node() || body.scrollHeight() <= 0)
        return;
    const double position = double(body.scrollTop()) / body.scrollHeight();
    if (reset) {
        positions.assign(1, position);
        positionIndex = 0;
        ResizeScrollPending = false;
        return;
    }
    if (!positions.empty() && std::abs(positions.back() - position) * body.scrollHeight() < 1)
        return;
    positions.push_back(position);
    positionIndex = int(positions.size()) - 1;
}

void Form1Window::PageUpDown(const QString &direction)
{
    const int next = positionIndex + (direction == QLatin1String("up") ? -1 : 1);
    const HtmlElement body = HTMLread->document().body();
    if (next < 0 || next >= int(positions.size()) || !body.node()) {
        QApplication::beep();
        return;
    }
    positionIndex = next;
    PositionJumpPending = true;
    DomWindow::of(HTMLread->document()).scrollTo(0, int(std::lround(positions[size_t(next)] * body.scrollHeight())));
}

} // namespace verexa
