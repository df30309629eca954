#pragma once

class QString;
class QWidget;

// Progress texts in the "msg" panel of the main window's status bar, optionally
// with the hourglass pointer and with the page-number box out of the way.
void ShowStatusMessage(const QString &StatusText, bool Hourglass = false, bool HidePageBox = false);
// Ends such an operation: the final text, the default pointer and the page-number box again.
void EndStatusMessage(const QString &StatusText, bool RestoreCursor = true, bool ShowPageBox = true);

// Puts a dialog next to, inside or centred on the reference window, or at a
// fixed place of the screen, by a position code 0..20, moved by the offsets
// (twips) and kept on the screen. False, and nothing moved, for another code.
bool PlaceFormRelativeTo(const QWidget *Reference, QWidget *Dialog, int PositionCode, float OffsetX = 0,
                         float OffsetY = 0);
