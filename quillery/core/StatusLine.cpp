#include "quillery/core/StatusLine.h"

#include "platform/forms/FormGeometry.h"
#include "quillery/core/MainWindowServices.h"

namespace {

constexpr int HourglassPointer = 11;
constexpr int DefaultPointer = 0;

void SetStatusPanelText(const QString &text)
{
    if (MainWindowServices *main = InstalledMainWindowServices())
        main->SetStatusPanelText(QStringLiteral("msg"), text);
}

void SetPageBoxShown(bool shown)
{
    if (MainWindowServices *main = InstalledMainWindowServices())
        main->SetPageBoxShown(shown);
}

} // namespace

void ShowStatusMessage(const QString &StatusText, bool Hourglass, bool HidePageBox)
{
    if (Hourglass)
        SetScreenMousePointer(HourglassPointer);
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
        SetScreenMousePointer(DefaultPointer);
}
