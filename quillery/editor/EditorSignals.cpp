/*
 * Routes the beep and the Shift state to a test's replacement when one is set, and to the system
 * otherwise; the key-event cancel acts on the document window's current event.
 */
#include "quillery/editor/EditorSignals.h"

#include "platform/web/DomEvents.h"

#include <QApplication>
#include <QGuiApplication>

namespace {
std::function<void()> beepSeam;
std::function<bool()> shiftSeam;
} // namespace

void EditorBeep()
{
    if (beepSeam)
        beepSeam();
    else
        QApplication::beep();
}

bool IsShiftKeyDown(HtmlDocument &document)
{
    // A set seam wins over both the event and the keyboard.
    if (shiftSeam)
        return shiftSeam();
    // Inside a handler the key state is the one the click or key came with.
    if (const DomEvent *event = DomWindow::of(document).event())
        return event->shiftKey;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void SetEditorBeepSeam(std::function<void()> beep)
{
    beepSeam = std::move(beep);
}

void SetShiftKeySeam(std::function<bool()> shiftDown)
{
    shiftSeam = std::move(shiftDown);
}

void CancelCurrentKeyEvent(HtmlDocument &document)
{
    if (DomEvent *event = DomWindow::of(document).event())
        event->returnValue = false;
}
