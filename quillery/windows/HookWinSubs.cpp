#include "quillery/windows/HookWinSubs.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

const char *const HookFilterName = "HookedWindowProc";

// The one filter kind installed in every hooked window; it hands each event of
// its window to the sink.
class HookedWindowProc : public QObject
{
public:
    HookedWindowProc(QWidget *window, IHookSink &sink)
        : QObject(window)
        , sink_(&sink)
    {
        setObjectName(QLatin1String(HookFilterName));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        return sink_->WindowProc(static_cast<QWidget *>(watched), event);
    }

private:
    IHookSink *sink_;
};

HookedWindowProc *FindHook(const QWidget *window)
{
    return window ? window->findChild<HookedWindowProc *>(QLatin1String(HookFilterName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

void HookWindow(QWidget *window, IHookSink &sink)
{
    if (!window)
        return;
    UnhookWindow(window);
    window->installEventFilter(new HookedWindowProc(window, sink));
}

void UnhookWindow(QWidget *window)
{
    if (HookedWindowProc *hook = FindHook(window)) {
        window->removeEventFilter(hook);
        // The hook may be unhooked from inside its own event; it goes once that event is done.
        hook->setParent(nullptr);
        hook->deleteLater();
    }
}

bool IsWindowHooked(const QWidget *window)
{
    return FindHook(window) != nullptr;
}
