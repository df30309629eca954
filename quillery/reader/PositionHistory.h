#pragma once

// The places where reading stopped, for "previous position" and "next
// position". A place is a share of the document's height, so a jump lands on
// the same text after a font, zoom or margin change made the book taller or
// shorter. At most 40 places; a new one goes right after the current entry and
// becomes current, without cutting off the entries after it.

#include <QList>
#include <optional>

class PageSurface;

class PositionHistory
{
public:
    static constexpr int Capacity = 40;

    // A new history holding only this place.
    void reset(double scrollTop, double scrollHeight);
    // Records a place; nothing when the height is 0 or the place is within 1 px of the last entry.
    // On an empty history the place starts it, as a reset does.
    bool record(double scrollTop, double scrollHeight);
    // The share of the neighbouring entry, made current; none at either end.
    std::optional<double> step(bool forward);

    int count() const { return static_cast<int>(places.size()); }
    int index() const { return current + 1; } // 1-based
    const QList<double> &entries() const { return places; }

private:
    QList<double> places;
    int current = 0; // 0-based
};

// Goes to the neighbouring place: the view, and in the program's own paging the page's
// first whole line and the page bar. False at either end (the caller beeps). The jump's
// own scroll is not recorded (SkipScrollTracking).
bool StepPositionHistory(PositionHistory &history, PageSurface &view, bool forward, bool alignToLines);
