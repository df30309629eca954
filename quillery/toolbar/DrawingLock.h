#pragma once

#include <QPointer>
#include <QWidget>

// Suspends the drawing of a window while a toolbar is rebuilt, so that it repaints once at the
// end; the lock is released on every return path.
class [[nodiscard]] DrawingLock
{
public:
    explicit DrawingLock(QWidget *widget)
        : window_(widget ? widget->window() : nullptr)
        , wasEnabled_(window_ && window_->updatesEnabled())
    {
        if (window_)
            window_->setUpdatesEnabled(false);
    }
    ~DrawingLock()
    {
        if (window_ && wasEnabled_)
            window_->setUpdatesEnabled(true);
    }
    DrawingLock(const DrawingLock &) = delete;
    DrawingLock &operator=(const DrawingLock &) = delete;

private:
    QPointer<QWidget> window_;
    bool wasEnabled_;
};
