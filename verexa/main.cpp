// Verexa: validates a DuredirBook file from the command line, or opens the editor.
#include "platform/files/ProgramFolder.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/xml/XmlDocument.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/MainDefinition.h"
#include "verexa/core/CommandLine.h"
#include "verexa/core/FbLoading.h"
#include "verexa/core/VerexaBook.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/core/VerexaSounds.h"
#include "verexa/core/ViewPages.h"
#include "verexa/mainwin/CommandLineValidation.h"
#include "verexa/mainwin/Form1.h"
#include "verexa/mainwin/VerexaDialogs.h"

#include <QApplication>
#include <QScopeGuard>

using namespace verexa;

namespace {

// The XML parser must work before anything is read; there is nothing to download.
bool CheckXmlParserWorks()
{
    XmlDocument probe;
    if (probe.Parse(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nscheck></nscheck>")))
        return true;
    ShowVerexaMessage(nullptr, QStringLiteral("The XML parser does not work: ") + probe.Error().reason,
                      QStringLiteral("XML Check Error"), true);
    return false;
}

void LoadFileFromCommandLine(const QString &path)
{
    Form1()->show();
    if (!FileExists(path)) {
        Form1()->SetStatusMsg(QStringLiteral("file not found"));
        PlaySoundFile(QStringLiteral("FileLoadError.wav"), true);
        return;
    }
    if (!CheckFbFileName(path)) {
        ShowVerexaMessage(Form1(), QStringLiteral("file loading error: not allowed file extension"), VerexaTitle(path),
                          true);
        return;
    }
    Form1()->LoadFbFile(path, false);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ProgramFolder = QCoreApplication::applicationDirPath();
    TwipsPerPixelX = ScreenTwipsPerPixelX();
    TwipsPerPixelY = ScreenTwipsPerPixelY();
    ScreenWidthPx = ScreenWidthTwips() / TwipsPerPixelX;
    InitVerexaGlobals();
    // However the run ends, this copy's temporary folder goes with it.
    const auto removeTempFolder = qScopeGuard([] { DeleteViewTempFiles(false); });
    FirstRun = !FileExists(SettingsFile);
    if (RestoreVerexaSettings(false) == SettingsRestore::ReadError)
        ShowVerexaMessage(nullptr, QStringLiteral("error reading Verexa.ini file\r\nThe default settings will be used"));
    if (!CheckXmlParserWorks())
        return 1;

    const CommandLineRequest request = ParseCommandLine(JoinArguments(application.arguments().mid(1)));
    switch (request.action) {
    case CommandLineAction::ShowWindow:
        Form1()->Form_Load();
        Form1()->show();
        break;
    case CommandLineAction::Open:
        Form1()->Form_Load();
        LoadFileFromCommandLine(request.path);
        break;
    case CommandLineAction::Validate:
        if (!ValidateFileFromCommandLine(request.path))
            return 0;
        break;
    }
    return application.exec();
}
