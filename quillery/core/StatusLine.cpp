/*
 * Shows and ends progress messages in the status bar through the installed status services, and
 * each helper does nothing when none are installed. ShowStatusMessage may switch to the busy
 * pointer and hide the page box before it sets the text. EndStatusMessage sets its text first,
 * then undoes those steps in reverse order.
 */
#include "quillery/core/StatusLine.h"

#include "quillery/core/MainWindowServices.h"

#include <QString>

namespace {

constexpr int HourglassPointer = 11;
constexpr int DefaultPointer = 0;

void SetStatusPanelText(const QString &text)
{
    if (StatusServices *status = InstalledStatusServices())
        status->SetStatusPanelText(QStringLiteral("msg"), text);
}

void SetMousePointer(int pointer)
{
    if (StatusServices *status = InstalledStatusServices())
        status->SetMousePointer(pointer);
}

void SetPageBoxShown(bool shown)
{
    if (StatusServices *status = InstalledStatusServices())
        status->SetPageBoxShown(shown);
}

} // namespace

void ShowStatusMessage(const QString &StatusText, bool Hourglass, bool HidePageBox)
{
    if (Hourglass)
        SetMousePointer(HourglassPointer);
    if (HidePageBox)
        SetPageBoxShown(false);
    SetStatusPanelText(StatusText);
}

void EndStatusMessage(const QString &StatusText, bool RestoreCursor, bool ShowPageBox)
{
    SetStatusPanelText(StatusText);
    if (ShowPageBox)
        SetPageBoxShown(true);
    if (RestoreCursor)
        SetMousePointer(DefaultPointer);
}
