// What the stages of one plain-text conversion hand each other.
#pragma once

#include <QString>

struct TxtEngineState
{
    QString workFile0; // the prepared text, then the output of the title pass
    QString workText; // what workFile0 holds, kept for the next pass
    QString bookText; // what the formatting pass wrote, until the book is finished
    QString outputPath;
    QString paragraphMode; // "tabulators", "spaces", "line ends" or "advanced"
    qint64 lineCount = 0;
    double progressStep = 1;
    bool asBookPart = false;
    bool noLowercaseJoin = false;
    bool leadingEmptyDiv = false;
    int shownPercent = -1; // the last figure in the progress panel
};

// NotWritten: the work file could not be written (a full disk).
enum class TxtPassResult { Finished, Runaway, NotWritten };

// Shows the progress of a pass in the "TotPg" panel (10 to 100 %). False when
// the figure passed 400 %: the pass is reading far more than the text holds.
bool ShowTxtPassProgress(TxtEngineState &state);
