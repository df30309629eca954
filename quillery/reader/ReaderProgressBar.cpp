/*
 * Drives the reading-progress strip: it places and colours the strip's labels and turns mouse
 * drags on the bar or the indicator into scrolling. The geometry comes from LayoutProgress and the
 * drag state from the ProgressDrag model. Each mouse handler first updates the model, then redraws
 * the read part and the indicator from it. While a drag is active it also sets the page number.
 * After a press or move, the model decides whether the scroll timer runs, and each timer tick
 * scrolls the view to the target the model gives.
 */
#include "quillery/reader/ReaderProgressBar.h"

#include "quillery/core/BookPipelineState.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/ColourNumbers.h"
#include "quillery/reader/LineStepping.h"
#include "quillery/reader/PageGeometry.h"
#include "quillery/reader/PageSurface.h"
#include "quillery/reader/ReaderGlobals.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QTime>
#include <QTimer>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The size of the clock and page-count boxes; they also set the bar's inset.
constexpr QSize BoxSize(22, 14);

void Fill(QLabel *control, const QString &colourText, const QColor &fallback)
{
    if (!control)
        return;
    // A colour text that yields no valid colour falls back to the given colour: blue for the read
    // part and indicator, white for the bar.
    const QColor colour = ColourFromNumberText(colourText);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, colour.isValid() ? colour : fallback);
    control->setPalette(palette);
    // A QLabel paints its Window colour only with autofill on, so the palette alone would not
    // show.
    control->setAutoFillBackground(true);
}

} // namespace

ReaderProgressBar::ReaderProgressBar(const ProgressControls &controls, PageSurface &surface, QObject *parent)
    : QObject(parent)
    , c(controls)
    , page(surface)
{
}

std::vector<EntryOwner> ReaderProgressBar::entryOwners()
{
    // The lambdas capture this, so the owners are usable only while this object lives.
    return {
        Entries::ProgressBar_MouseDown.Own([this](double x) { barDown(x); }),
        Entries::ProgressBar_MouseMove.Own([this](double x) { barMove(x); }),
        Entries::ProgressBar_MouseUp.Own([this] { up(); }),
        Entries::ProgressIndicator_MouseDown.Own([this] { indicatorDown(); }),
        Entries::ProgressIndicator_MouseMove.Own([this](double x) { indicatorMove(x); }),
        Entries::ProgressScrollStep.Own([this] { ProgressScrollStep(); }),
        Entries::UpdateReadingProgress.Own([this] { UpdateReadingProgress(); }),
    };
}

void ReaderProgressBar::LayoutProgressBars()
{
    // Nothing is placed unless the bar, its parent and the four labels exist; the alarm and the
    // timer are optional.
    if (!c.bar || !c.bar->parentWidget() || !c.read || !c.indicator || !c.pages || !c.clock)
        return;
    // The boxes hold a time or a page count whole in the font in use.
    const QFontMetrics metrics(c.clock->font());
    // The boxes grow to fit "00:00" plus 4 px and the font's height, never smaller than 22 by 14.
    const QSize box(std::max(BoxSize.width(), metrics.horizontalAdvance(QStringLiteral("00:00")) + 4),
                    std::max(BoxSize.height(), metrics.height()));
    const ProgressPlaces places = LayoutProgress(c.bar->parentWidget()->size(), box, static_cast<int>(EdgeHeightPx));
    c.bar->setGeometry(places.bar);
    c.read->setGeometry(places.read);
    c.indicator->setGeometry(places.indicator);
    c.pages->setGeometry(places.pages);
    // The page box is emptied here; ShowTotalPages writes the count again.
    c.pages->clear();
    c.clock->setGeometry(places.clock);
    ShowClockTime();
    if (c.alarm)
        c.alarm->move(places.clock.left(), places.clock.top() - c.alarm->height());
    // The drag model gets the bar's new left edge and width.
    model.setBar(places.bar.left(), places.bar.width());
    for (QLabel *box : {c.clock, c.pages})
        box->setAlignment(Qt::AlignCenter);
}

void ReaderProgressBar::ShowProgressBars(const QString &action)
{
    Fill(c.read, ProgressBarColor, Qt::blue);
    Fill(c.indicator, ProgressBarColor, Qt::blue);
    Fill(c.bar, ProgressBackColor, Qt::white);
    // Any action other than "show" hides the strip. A non-zero HideReadingProgress hides it even
    // on "show".
    const bool visible = action == QLatin1String("show") && HideReadingProgress == 0;
    for (QLabel *control : {c.bar, c.read, c.indicator, c.clock, c.pages}) {
        if (!control)
            continue;
        control->setVisible(visible);
        if (visible)
            control->raise();
    }
    if (c.alarm)
        c.alarm->setVisible(visible && AlarmOn == 1);
    // The signal fires only on a real change, so repeated calls with the same result emit nothing.
    if (visible != barsShown) {
        barsShown = visible;
        emit stripChanged();
    }
}

void ReaderProgressBar::SetPartsVisible(bool visible)
{
    // Parts hidden by the setting stay hidden; the alarm picture is not touched here.
    if (HideReadingProgress != 0)
        return;
    for (QLabel *control : {c.bar, c.read, c.clock, c.pages, c.indicator})
        if (control)
            control->setVisible(visible);
}

void ReaderProgressBar::RaiseAboveCovers()
{
    // Only visible controls are raised, in list order, so the alarm ends up on top of the others.
    for (QLabel *control : {c.bar, c.read, c.indicator, c.clock, c.pages, c.alarm})
        if (control && !control->isHidden())
            control->raise();
}

void ReaderProgressBar::showDrag()
{
    if (!c.read || !c.indicator)
        return;
    c.read->resize(static_cast<int>(model.readWidth()), c.read->height());
    c.indicator->move(static_cast<int>(model.indicatorLeft()), c.indicator->y());
}

void ReaderProgressBar::UpdateReadingProgress()
{
    const double top = page.scrollTop(), height = page.scrollHeight();
    const std::optional<double> fraction = ProgressFraction(top, height, LastPageSpan());
    // When ProgressFraction gives none, neither the page count nor the bars change.
    if (!fraction)
        return;
    CountReaderPages(static_cast<int>(top), static_cast<int>(height));
    model.showFraction(*fraction);
    showDrag();
}

void ReaderProgressBar::SetReadingProgressToPosition(double position)
{
    // In the editor there are no bars to move.
    if (!ReaderMode)
        return;
    if (const std::optional<double> fraction = ProgressFraction(position, page.scrollHeight(), LastPageSpan())) {
        model.showPosition(*fraction);
        showDrag();
    }
}

void ReaderProgressBar::ShowTotalPages()
{
    if (c.pages)
        c.pages->setText(QString::number(PageCount));
}

void ReaderProgressBar::ShowClockTime()
{
    // The locale's short time is split on ':' and the minutes are cut to two characters, so "9:05
    // PM" shows as "9:05".
    const QStringList fields = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat).split(u':');
    if (c.clock && fields.size() >= 2)
        c.clock->setText(fields[0] + u':' + fields[1].left(2));
}

void ReaderProgressBar::showDragPage()
{
    // PageCount takes the count only when ProgressPageCount gives one; the model then maps the
    // drag to CurrentPage.
    if (const std::optional<int> pages = ProgressPageCount(page.scrollHeight(), VScrollPageSize))
        PageCount = *pages;
    CurrentPage = model.dragPage(PageCount);
}

void ReaderProgressBar::syncTimer()
{
    if (!c.timer)
        return;
    c.timer->setInterval(model.timerInterval());
    // The interval is set each time, but a running timer is not restarted.
    if (model.timerRunning() && !c.timer->isActive())
        c.timer->start();
    else if (!model.timerRunning())
        c.timer->stop();
}

void ReaderProgressBar::barDown(double x)
{
    // Set before the model moves and cleared only in up, so it spans the whole drag.
    ProgressBarDragging = true;
    ShowClockTime();
    model.barDown(x);
    showDrag();
    showDragPage();
    syncTimer();
}

void ReaderProgressBar::barMove(double x)
{
    model.barMove(x);
    showDrag();
    if (model.active())
        showDragPage();
    syncTimer();
}

void ReaderProgressBar::indicatorDown()
{
    ProgressBarDragging = true;
    // A press on the indicator neither redraws the bars nor touches the timer; the following moves
    // do.
    model.indicatorDown();
    showDragPage();
    ShowClockTime();
}

void ReaderProgressBar::indicatorMove(double x)
{
    model.indicatorMove(x);
    showDrag();
    if (model.active())
        showDragPage();
    syncTimer();
}

void ReaderProgressBar::up()
{
    model.up();
    ProgressBarDragging = false;
    // When the drag ends, the view's position becomes the recorded one.
    DocScrollTop = page.scrollTop();
    DocScrollHeight = page.scrollHeight(); // the drag may have laid out more of the book
    UpdateReadingPosition();
    ShowClockTime();
    // Keys go back to the view after the drag.
    if (c.focusTarget)
        c.focusTarget->setFocus();
}

void ReaderProgressBar::ProgressScrollStep()
{
    // The limit passed to the model is the scroll height less LastPageSpan(); no target means no
    // scroll this tick.
    const std::optional<int> target = model.tick(page.scrollTop(), page.scrollHeight() - LastPageSpan());
    syncTimer();
    if (!target)
        return;
    // The bar has set itself: the page count that follows the scroll keeps it.
    ProgressBarsCurrent = true;
    page.scrollTo(*target);
    // UpdatePageCount clears this flag each time it runs, so it is set again to cover the
    // alignment scroll as well.
    ProgressBarsCurrent = true;
    ScrollToVisibleTextTop(page, false);
}
