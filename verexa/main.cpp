// Verexa: validates a DuredirBook file from the command line, or opens the editor.
//
// "verexa FILE -V" serves scripts too: it exits 0 when the file is valid, 1 when
// it is not (after the editor, where a window can be shown), 2 when it could not
// be checked (missing, or not a DuredirBook file name). Without a display the
// editor cannot open: the result goes to standard error instead. A screen no one
// sees (the offscreen and minimal platforms) counts as no display for it: a
// window there would wait for ever for a click.
#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/xml/XmlDocument.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "verexa/core/CommandLine.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/core/ViewPages.h"
#include "verexa/mainwin/CommandLineValidation.h"
#include "verexa/mainwin/VerexaDialogs.h"

#include <QApplication>
#include <QScopeGuard>

#include <QString>
#include <memory>

using namespace verexa;

namespace {

bool canShowWindows = false;
bool someoneSeesWindows = false;

// Qt ends the program when its platform finds no display, so the program looks first.
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The XML parser must work before anything is read; there is nothing to download.
bool CheckXmlParserWorks()
{
    XmlDocument probe;
    if (probe.Parse(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nscheck></nscheck>")))
        return true;
    const QString text = QStringLiteral("The XML parser does not work: ") + probe.Error().reason;
    if (someoneSeesWindows)
        ShowVerexaMessage(nullptr, text, QStringLiteral("XML Check Error"), true);
    else
        SayOnStandardError(text);
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    canShowWindows = HasDisplay();
    std::unique_ptr<QCoreApplication> application;
    if (canShowWindows)
        application = std::make_unique<QApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    someoneSeesWindows = canShowWindows && QGuiApplication::platformName() != QLatin1String("offscreen")
                         && QGuiApplication::platformName() != QLatin1String("minimal");
    SetProgramFolderAtStart(QCoreApplication::applicationDirPath());
    if (canShowWindows) {
        TwipsPerPixelX = ScreenTwipsPerPixelX();
        TwipsPerPixelY = ScreenTwipsPerPixelY();
        ScreenWidthPx = ScreenWidthTwips() / TwipsPerPixelX;
        TakeToolWindowsFromEnvironment(); // Quillery's Corrector, when Quillery started this copy
    }
    InitVerexaGlobals();
    // However the run ends, this copy's temporary folder goes with it.
    const auto removeTempFolder = qScopeGuard([] { DeleteViewTempFiles(false); });
    FirstRun = !FileExists(SettingsFile);
    if (RestoreVerexaSettings(false) == SettingsRestore::ReadError) {
        if (someoneSeesWindows)
            ShowVerexaMessage(nullptr, QStringLiteral("error reading Verexa.ini file\r\nThe default settings will be used"));
        else
            SayOnStandardError(QStringLiteral("error reading Verexa.ini file: the default settings are used"));
    }
    if (!CheckXmlParserWorks())
        return 1;

    const CommandLineRequest request = ParseCommandLine(JoinArguments(application->arguments().mid(1)));
    if (request.action == CommandLineAction::Validate) {
        const ValidationExit result = ValidateFileFromCommandLine(request.path, someoneSeesWindows);
        if (result == ValidationExit::Invalid && someoneSeesWindows)
            application->exec(); // the editor, open at the errors
        return int(result);
    }
    if (!canShowWindows) {
        SayOnStandardError(QStringLiteral("no display to show the editor on (neither DISPLAY nor WAYLAND_DISPLAY is "
                                          "set); \"verexa FILE -V\" validates without one"));
        return 1;
    }
    OpenEditorFromCommandLine(request);
    return application->exec();
}
