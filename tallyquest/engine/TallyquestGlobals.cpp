/*
 * Fills the start-up globals and holds small helpers. InitTallyquestGlobals sets the program
 * folder before deriving SettingsFile from it, so SettingsFile is valid only after this call.
 */
#include "tallyquest/engine/TallyquestGlobals.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/ScreenMetrics.h"

#include <QString>
#include <QStringList>

void InitTallyquestGlobals()
{
    CrLf = QStringLiteral("\r\n");
    TwipsPerPixelX = ScreenTwipsPerPixelX();
    TwipsPerPixelY = ScreenTwipsPerPixelY();
    const SystemMetrics metrics = ReadSystemMetrics();
    VScrollWidthTw = metrics.VScrollWidth * TwipsPerPixelX;
    // Example at 15 twips per pixel, with 4-pixel frames and a 23-pixel caption: (8 + 23) * 15 =
    // 465 twips.
    TitleBarHeightTw = (2 * metrics.SizeFrameHeight + metrics.CaptionHeight) * TwipsPerPixelY;
    MinFormWidth = 6000;
    MinFormHeight = 4000;
    SetProgramFolderAtStart(ProgramFileFolder());
    SettingsFile = ProgramFolder + QStringLiteral("/Tallyquest.ini");
}

int ArrayIndexOf(const QString &value, const QStringList &values)
{
    return values.indexOf(value);
}

// Example: " /books " becomes "/books/", while "/books/" stays as it is.
QString EndPathWithBackslash(QString &path)
{
    path = path.trimmed();
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// A negative odd number gives remainder -1, which still counts as odd.
bool IsOddNumber(qint64 number)
{
    return number % 2 != 0;
}
