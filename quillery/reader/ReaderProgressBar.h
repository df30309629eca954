#pragma once

// The reading-progress bar along the bottom of the reading screen: the read
// and unread parts, the 1 px indicator, the clock and page-count boxes and the
// alarm picture. The main window owns the controls and the scroll timer and
// forwards their mouse events here by name.

#include "quillery/core/MainWindowEntries.h"
#include "quillery/reader/ReadingProgress.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

class PageSurface;
class QLabel;
class QTimer;
class QWidget;

struct ProgressControls
{
    QLabel *bar = nullptr; // ProgressWhite
    QLabel *read = nullptr; // ProgressBlue
    QLabel *indicator = nullptr; // ProgIndL
    QLabel *clock = nullptr; // TimeL
    QLabel *pages = nullptr; // TotalPagesL
    QLabel *alarm = nullptr; // WakeUpP
    QTimer *timer = nullptr; // TimerProgScroll
    QWidget *focusTarget = nullptr; // the view
};

class ReaderProgressBar : public QObject
{
    Q_OBJECT

public:
    ReaderProgressBar(const ProgressControls &controls, PageSurface &page, QObject *parent = nullptr);

    std::vector<EntryOwner> entryOwners();

    void LayoutProgressBars();
    void ShowProgressBars(const QString &action);
    void UpdateReadingProgress();
    void SetReadingProgressToPosition(double position);
    void ShowTotalPages();
    void ShowClockTime();
    // Hides or shows the bar's parts where they stand, unless the bars are hidden anyway.
    void SetPartsVisible(bool visible);
    // The bar lies over the page covers, which are raised whenever they move.
    void RaiseAboveCovers();

    void barDown(double x);
    void barMove(double x);
    void indicatorDown();
    void indicatorMove(double x);
    void up();
    void ProgressScrollStep();

    const ProgressDrag &drag() const { return model; }

signals:
    // The bars were shown or hidden: the page lost or got back the strip they cover.
    void stripChanged();

private:
    void showDrag();
    void showDragPage();
    void syncTimer();

    ProgressControls c;
    PageSurface &page;
    ProgressDrag model;
    bool barsShown = false;
};
