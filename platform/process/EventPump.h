#pragma once

#include <functional>

class QObject;
class QTimer;

// Lets queued window events run (a repaint, a timer tick) and returns.
void DoEvents();

// Waits the given time while the program's events keep running.
void WaitWithEvents(int milliseconds);

// A stopped single-shot timer owned by `parent`; start() arms it, and each tick runs `tick` once.
QTimer *MakeOneShotTimer(QObject *parent, std::function<void()> tick);
