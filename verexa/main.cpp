// Verexa: validates a DuredirBook file from the command line, or opens the editor.
//
// "verexa FILE -V" serves scripts too: it exits 0 when the file is valid, 1 when
// it is not (after the editor, where a window can be shown), 2 when it could not
// be checked (missing, or not a DuredirBook file name). Without a display the
// editor cannot open: the result goes to standard error instead.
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
#include "verexa/mainwin/CommLineInfoF.h"
#include "verexa/mainwin/Form1.h"
#include "verexa/mainwin/VerexaDialogs.h"

#include <QApplication>

#include <cstdio>
#include <memory>

using namespace verexa;

namespace {

enum ValidationExit { FileValid = 0, FileInvalid = 1, FileNotChecked = 2 };

bool canShowWindows = false;

// Qt ends the program when its platform finds no display, so the program looks first.
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void PrintLine(FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text + u'\n'), stream);
    std::fflush(stream);
}

// A message box where a window can be shown; standard error, naming `subject` first, where none can.
void Tell(const QString &text, const QString &title, const QString &subject = QString())
{
    if (canShowWindows) {
        ShowVerexaMessage(nullptr, text, title, true);
        return;
    }
    QString line = QStringLiteral("verexa: ") + (subject.isEmpty() ? QString() : subject + QStringLiteral(": ")) + text;
    PrintLine(stderr, line.replace(QLatin1String("\r\n"), QLatin1String(" ")));
}

// The XML parser must work before anything is read; there is nothing to download.
bool CheckXmlParserWorks()
{
    XmlDocument probe;
    if (probe.Parse(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nscheck></nscheck>")))
        return true;
    Tell(QStringLiteral("The XML parser does not work: ") + probe.Error().reason, QStringLiteral("XML Check Error"));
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

QString validationMode()
{
    return Settings.ValidateAgainst.toLower() == QLatin1String("schema") ? QStringLiteral("schema")
                                                                       : QStringLiteral("namespace");
}

// FileInvalid leaves the file open in the editor, when there is a window to show it in.
ValidationExit ValidateFileFromCommandLine(const QString &path)
{
    if (!FileExists(path)) {
        Tell(QStringLiteral("file not found"), VerexaTitle(path), path);
        return FileNotChecked;
    }
    if (!CheckFbFileName(path)) {
        Tell(QStringLiteral("file loading error: not allowed file extension"), VerexaTitle(path), path);
        return FileNotChecked;
    }
    const ValidationResult result = ValidateFileAgainstSchema(path);
    if (!result.reason.isEmpty()) {
        // Said on standard error also with a window, so that a script learns why.
        PrintLine(stderr, QStringLiteral("verexa: ") + path + QStringLiteral(", line ") + QString::number(result.line)
                              + QStringLiteral(": ") + result.resultText);
        if (!canShowWindows)
            return FileInvalid;
        CommLineInfoF()->ShowActionReport(
            QStringLiteral("validation failed\r\n...loading file to Verexa...wait, please..."), QString(), false, true);
        ValidateAfterLoad = true;
        Form1()->Form_Load();
        Form1()->show();
        PlaySoundFile(QStringLiteral("bul'.wav"), false);
        Form1()->LoadFbFile(path, true);
        return FileInvalid;
    }
    QuietNavigationRefusal = true;
    if (canShowWindows)
        PlaySoundFile(QStringLiteral("NoParseError.wav"), false);
    if (Settings.CommandLineInfo == 1) {
        const QString report = QStringLiteral("No errors (against ") + validationMode() + QStringLiteral(")\r\n")
                               + FileOperation(FoFileName, path);
        if (canShowWindows)
            CommLineInfoF()->ShowActionReport(report, QString(), true, true);
        else
            PrintLine(stdout, QString(report).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
    return FileValid;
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
    ProgramFolder = QCoreApplication::applicationDirPath();
    if (canShowWindows) {
        TwipsPerPixelX = ScreenTwipsPerPixelX();
        TwipsPerPixelY = ScreenTwipsPerPixelY();
        ScreenWidthPx = ScreenWidthTwips() / TwipsPerPixelX;
    }
    InitVerexaGlobals();
    FirstRun = !FileExists(SettingsFile);
    if (RestoreVerexaSettings(false) == SettingsRestore::ReadError) {
        if (canShowWindows)
            ShowVerexaMessage(nullptr, QStringLiteral("error reading Verexa.ini file\r\nThe default settings will be used"));
        else
            Tell(QStringLiteral("error reading Verexa.ini file: the default settings are used"), QString());
    }
    if (!CheckXmlParserWorks())
        return 1;

    const CommandLineRequest request = ParseCommandLine(JoinArguments(application->arguments().mid(1)));
    if (request.action == CommandLineAction::Validate) {
        const ValidationExit result = ValidateFileFromCommandLine(request.path);
        if (result != FileInvalid || !canShowWindows) {
            DeleteViewTempFiles(false);
            return result;
        }
        application->exec();
        return FileInvalid;
    }
    if (!canShowWindows) {
        PrintLine(stderr, QStringLiteral("verexa: no display to show the editor on (neither DISPLAY nor "
                                         "WAYLAND_DISPLAY is set); \"verexa FILE -V\" validates without one"));
        DeleteViewTempFiles(false);
        return 1;
    }
    Form1()->Form_Load();
    if (request.action == CommandLineAction::Open)
        LoadFileFromCommandLine(request.path);
    else
        Form1()->show();
    return application->exec();
}
