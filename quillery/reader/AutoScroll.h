#pragma once

// Automatic scrolling: a repeating timer moves the view one pixel a tick; the
// tick interval follows from the speed per second of the current unit
// ("pixels", "lines" or "symbols"), recomputed on every tick so a change in the
// settings window takes effect at the next one.

#include <QString>
#include <functional>
#include <optional>

class PageSurface;

// The speed in force for AutoScrollType; 0 for an unknown unit.
float AutoScrollRate();
// The speed of a unit, for the settings window; null for an unknown unit.
float *AutoScrollSpeedOf(const QString &unit);
// The spinner's step for a unit: 0.5 pixels, 0.1 lines, 5 symbols; 0 for an unknown unit.
float AutoScrollSpinnerStep(const QString &unit);
// The leading number of a typed speed: digits with a sign and "." as the decimal point,
// up to the first other character; 0 when there is none.
float LeadingSpeed(const QString &text);
// The interval for a speed, in whole ms within what a timer can take (1..65535);
// none for a speed of 0 or below: the timer keeps the interval it had.
std::optional<int> AutoScrollIntervalMs(float rate);
// Moves the view one pixel (up for a negative speed); the page count follows when the
// page changed. Returns the interval to apply, as AutoScrollIntervalMs.
std::optional<int> AutoScrollStep(PageSurface &view, const std::function<void()> &updatePageCount);
