/*
 * Turns the auto-scroll speed setting into one-pixel scroll steps and timer intervals.
 * AutoScrollRate picks the stored speed for AutoScrollType through AutoScrollSpeedOf.
 * AutoScrollStep moves the view, updates DocScrollTop and the reading position, and calls the
 * page-count callback when the rounded page changed. It then returns the interval that
 * AutoScrollIntervalMs derives from the same rate. LeadingSpeed and AutoScrollSpinnerStep serve
 * the speed input.
 */
#include "quillery/reader/AutoScroll.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/reader/PageGeometry.h"
#include "quillery/reader/PageSurface.h"
#include "quillery/reader/ReaderGlobals.h"

#include <QString>
#include <cmath>

namespace {

// A 0 ms timer would spin the event loop; a longer one than this a timer cannot take.
constexpr int ShortestTickMs = 1;
constexpr int LongestTickMs = 65535;

} // namespace

float *AutoScrollSpeedOf(const QString &unit)
{
    if (unit == QLatin1String("pixels"))
        return &AutoScrollSpeed;
    if (unit == QLatin1String("lines"))
        return &AutoScrollSpeedLines;
    if (unit == QLatin1String("symbols"))
        return &AutoScrollSpeedSymbols;
    return nullptr;
}

float AutoScrollSpinnerStep(const QString &unit)
{
    if (unit == QLatin1String("pixels"))
        return 0.5f;
    if (unit == QLatin1String("lines"))
        return 0.1f;
    if (unit == QLatin1String("symbols"))
        return 5;
    return 0;
}

float LeadingSpeed(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    bool point = false;
    // Only the first "." is taken, so "1.5.2" reads as 1.5; a lone sign makes toFloat fail and
    // gives 0.
    while (end < trimmed.size() && (trimmed[end].isDigit() || (trimmed[end] == u'.' && !point))) {
        point = point || trimmed[end] == u'.';
        ++end;
    }
    bool ok = false;
    const float value = trimmed.left(end).toFloat(&ok);
    return ok ? value : 0;
}

float AutoScrollRate()
{
    const float *speed = AutoScrollSpeedOf(AutoScrollType);
    return speed ? *speed : 0;
}

std::optional<int> AutoScrollIntervalMs(float rate)
{
    // Written as a negated test so that a NaN rate also gives no interval.
    if (!(rate > 0))
        return std::nullopt;
    // Example: 2.5 per second gives 400 ms; 0.01 gives 100000, capped at 65535; 4000 gives 0.25,
    // which rounds to 0 and is raised to 1.
    const float interval = 1 / rate * 1000;
    if (!std::isfinite(interval))
        return std::nullopt;
    if (interval >= LongestTickMs)
        return LongestTickMs;
    return std::max(ShortestTickMs, static_cast<int>(std::nearbyint(interval)));
}

std::optional<int> AutoScrollStep(PageSurface &view, const std::function<void()> &updatePageCount)
{
    const float rate = AutoScrollRate();
    // A speed of 0 gives an endless interval, which still counts as downward.
    view.scrollBy(rate < 0 ? -1 : 1);
    DocScrollTop = view.scrollTop();
    UpdateReadingPosition();
    // A zero page size would divide by zero, so the page test is skipped until the height is
    // measured.
    if (VScrollPageSize > 0) {
        // Pages count from 1: DocScrollTop 1450 with a page of 500 gives round(2.9) + 1 = 4.
        const int page = static_cast<int>(std::nearbyint(DocScrollTop / VScrollPageSize)) + 1;
        if (page != CurrentPage && updatePageCount)
            updatePageCount();
    }
    return AutoScrollIntervalMs(rate);
}
