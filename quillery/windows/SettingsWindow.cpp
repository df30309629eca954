/*
 * Joins the settings file to the main window's client area in twips: saving passes that area to
 * SaveSettingsFile, and restoring reads the file and then places the window.
 */
#include "quillery/windows/SettingsWindow.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/ModalSeam.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"

#include <QRectF>

bool SaveSettings(const QWidget *mainWindow)
{
    // Without a window, the file is written with no place.
    if (!mainWindow)
        return SaveSettingsFile(nullptr);
    const ClientRectTwips place = ClientRectTw(mainWindow);
    const QRectF placeTw(place.left, place.top, place.width, place.height);
    return SaveSettingsFile(&placeTw);
}

void RestoreSettings(QWidget *mainWindow, ShownDocument *document, bool skipFile)
{
    RestoreSettingsFile(document, skipFile, ShowSystemMessage);
    // The place is read from the MainWindow globals, so this step must follow RestoreSettingsFile.
    if (mainWindow)
        PlaceClientRectTw(mainWindow, {MainWindowLeft, MainWindowTop, MainWindowWidth, MainWindowHeight});
}
