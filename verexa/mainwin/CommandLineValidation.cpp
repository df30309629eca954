#include "verexa/mainwin/CommandLineValidation.h"

#include "quillery/core/FileOperations.h"
#include "verexa/core/FbLoading.h"
#include "verexa/core/VerexaBook.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/core/VerexaSounds.h"
#include "verexa/mainwin/CommLineInfoF.h"
#include "verexa/mainwin/Form1.h"
#include "verexa/mainwin/VerexaDialogs.h"

namespace verexa {

bool ValidateFileFromCommandLine(const QString &path)
{
    if (!FileExists(path)) {
        ShowVerexaMessage(nullptr, QStringLiteral("file not found"), VerexaTitle(path), true);
        return false;
    }
    // A large file takes a while: the user sees that something is going on.
    CommLineInfoF()->ShowActionReport(QStringLiteral("...validating file...wait, please..."), QString(), false, true);
    CommLineInfoF()->repaint();
    if (!CheckFbFileName(path)) {
        ShowVerexaMessage(nullptr, QStringLiteral("file loading error: not allowed file extension"), VerexaTitle(path),
                          true);
        return false;
    }
    const ValidationResult result = ValidateFileAgainstSchema(path);
    if (!result.reason.isEmpty()) {
        UnloadCommLineInfoF();
        CommLineInfoF()->ShowActionReport(
            QStringLiteral("validation failed\r\n...loading file to Verexa...wait, please..."), QString(), false, true);
        CommLineInfoF()->repaint();
        ValidateAfterLoad = true;
        Form1()->Form_Load();
        Form1()->show();
        PlaySoundFile(QStringLiteral("bul'.wav"), false);
        Form1()->LoadFbFile(path, true);
        return true;
    }
    QuietNavigationRefusal = true;
    PlaySoundFile(QStringLiteral("NoParseError.wav"), false);
    if (Settings.CommandLineInfo == 1) {
        const QString mode = Settings.ValidateAgainst.toLower() == QLatin1String("schema")
            ? QStringLiteral("schema")
            : QStringLiteral("namespace");
        UnloadCommLineInfoF();
        CommLineInfoF()->ShowActionReport(QStringLiteral("No errors (against ") + mode + QStringLiteral(")\r\n")
                                              + FileOperation(FoFileName, path),
                                          QString(), true, true);
    }
    return false;
}

} // namespace verexa
