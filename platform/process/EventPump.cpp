/*
 * Helpers that keep Qt events running in code that would otherwise block: one pass over pending
 * events, a timed nested loop, and a factory for single-shot timers.
 */
#include "platform/process/EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitWithEvents(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(std::max(0, milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

QTimer *MakeOneShotTimer(QObject *parent, std::function<void()> tick)
{
    auto *timer = new QTimer(parent);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, parent, std::move(tick));
    return timer;
}
