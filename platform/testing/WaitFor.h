// Tests wait on the state they need (a focus, an active window, a file, a
// finished process), never on a time that a loaded machine can exceed. The one
// bound below is only a safety net that keeps a fault from hanging the run.
#pragma once

#include <functional>

class QProcess;
class QWidget;

// Lets events run until `done` holds; false only when it never did within the
// safety net.
[[nodiscard]] bool WaitFor(const std::function<bool()> &done);

// Lets events run until the window is active, or exposed on the screen.
[[nodiscard]] bool WaitForWindowActive(QWidget *window);
[[nodiscard]] bool WaitForWindowExposed(QWidget *window);

// Blocks until the started program has started, or has ended.
[[nodiscard]] bool WaitForStarted(QProcess &process);
[[nodiscard]] bool WaitForFinished(QProcess &process);
