// Tallyquest's start: one running copy, the globals, the script page, then the search window with the
// command line's text (the arguments joined by single blanks).
#pragma once

#include <QStringList>

// The usage message a first start without a text shows, its lines joined by a carriage return.
QString TallyquestUsageText();

// Asks a copy of this program file that is already running to close (saving), waiting at most 10 s.
void ClosePreviousInstance();

// Runs the start; the program then lives as long as its search window.
void Main(const QStringList &arguments);
