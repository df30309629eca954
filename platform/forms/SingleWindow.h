#pragma once

#include "platform/forms/WindowLifetime.h"

#include <QPointer>

#include <concepts>
#include <utility>

// The one instance of a window that is reached through a function of its name:
// made on first use (and again after the last one was destroyed), deleted with
// the application while widgets can still be deleted, and forgotten as soon as
// it is destroyed, whoever destroys it (close with WA_DeleteOnClose, its parent,
// an unload routine).
template <class Window>
class SingleWindow
{
public:
    // The window, built by `make` (which returns a new Window, or null when it
    // cannot be built) when there is none.
    template <class Make>
    Window *instance(Make &&make)
    {
        if (!window_) {
            window_ = std::forward<Make>(make)();
            if (window_)
                DeleteWithApplication(window_);
        }
        return window_;
    }

    Window *instance()
        requires std::default_initializable<Window>
    {
        return instance([] { return new Window; });
    }

    // The window when there is one, else null; never builds one.
    Window *existing() const { return window_; }

    // For a window unloaded by closing: the next use builds a new one even
    // before this one's deferred delete has run.
    void forget(const Window *window)
    {
        if (window_ == window)
            window_ = nullptr;
    }

private:
    QPointer<Window> window_;
};
