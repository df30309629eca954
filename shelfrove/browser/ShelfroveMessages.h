#pragma once

class QString;

// Shows a message in the shared message box with Shelfrove's caption; the box beeps as it opens.
void ShowShelfroveMessage(const QString &text);
