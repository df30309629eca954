#pragma once

class QEvent;
class QWidget;

// Lets an object see every event of a window before the window handles it.
// The sink answers what it wants and returns false for the window's own
// handling to follow, true when it has dealt with the event itself.
class IHookSink
{
public:
    virtual ~IHookSink() = default;
    virtual bool WindowProc(QWidget *window, QEvent *event) { return false; }
};

// Hooks a window: from now on its events pass through the sink first. The
// window holds no ownership of the sink, which must stay alive until the window
// is unhooked. Hooking a hooked window again replaces its sink.
void HookWindow(QWidget *window, IHookSink &sink);

// Restores the window's own event handling; nothing happens for a window that
// was never hooked.
void UnhookWindow(QWidget *window);

bool IsWindowHooked(const QWidget *window);
