#pragma once

class QString;

// Progress texts in the "msg" panel of the main window's status bar, optionally
// with the hourglass pointer and with the page-number box out of the way.
void ShowStatusMessage(const QString &StatusText, bool Hourglass = false, bool HidePageBox = false);
// Ends such an operation: the final text, the default pointer and the page-number box again.
void EndStatusMessage(const QString &StatusText, bool RestoreCursor = true, bool ShowPageBox = true);
