/*
 * Carries out the command-line starts. Validation checks that the file exists, shows a progress
 * window when windows can be shown, checks the file name, then validates against the schema. An
 * invalid file is reported on standard error and, with windows, opened in the editor with
 * ValidateAfterLoad set. Other starts go through OpenEditorFromCommandLine, which calls Form_Load
 * before any file is loaded.
 */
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

#include <cstdio>

namespace verexa {

namespace {

// CRLF becomes a space so a multi-line message prints as one line; the flush makes it appear at
// once even when the stream is a pipe.
void printLine(FILE *stream, QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    std::fputs(qPrintable(text + u'\n'), stream);
    std::fflush(stream);
}

// The window is shown before any check, so a refused file still leaves the editor open, with the
// reason in its status line or in a message box over it.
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

void SayOnStandardError(const QString &text)
{
    printLine(stderr, QStringLiteral("verexa: ") + text);
}

ValidationExit ValidateFileFromCommandLine(const QString &path, bool canShowWindows)
{
    // Each refusal gives NotChecked, exit code 2, and speaks through a message box or standard
    // error as windows allow.
    const auto refuse = [&](const QString &message) {
        if (canShowWindows)
            ShowVerexaMessage(nullptr, message, VerexaTitle(path), true);
        else
            SayOnStandardError(path + QStringLiteral(": ") + message);
        return ValidationExit::NotChecked;
    };
    if (!FileExists(path))
        return refuse(QStringLiteral("file not found"));
    if (canShowWindows) {
        // A large file takes a while: the user sees that something is going on.
        CommLineInfoF()->ShowActionReport(QStringLiteral("...validating file...wait, please..."), QString(), false,
                                          true);
        CommLineInfoF()->repaint();
    }
    if (const BookOutcome refusal = CheckFbFileToLoad(path); !refusal.ok)
        return refuse(refusal.status); // a folder, or no DuredirBook extension
    // A non-empty reason marks the file invalid; line and resultText say where and what.
    const ValidationResult result = ValidateFileAgainstSchema(path);
    if (!result.reason.isEmpty()) {
        // Said on standard error also with windows, so that a script learns why.
        SayOnStandardError(path + QStringLiteral(", line ") + QString::number(result.line) + QStringLiteral(": ")
                           + result.resultText);
        if (!canShowWindows)
            return ValidationExit::Invalid;
        // The progress window is replaced by a fresh one carrying the new message.
        UnloadCommLineInfoF();
        CommLineInfoF()->ShowActionReport(
            QStringLiteral("validation failed\r\n...loading file to Verexa...wait, please..."), QString(), false, true);
        CommLineInfoF()->repaint();
        // Set before Form_Load, so Form_Load writes no start page and, once the book's page
        // completes, FileDoc_onreadystatechange starts the validation timer instead of announcing
        // the load.
        ValidateAfterLoad = true;
        Form1()->Form_Load();
        Form1()->show();
        PlaySoundFile(QStringLiteral("bul'.wav"), false);
        Form1()->LoadFbFile(path, true);
        return ValidationExit::Invalid;
    }
    // HTMLread_BeforeNavigate2 then refuses its next navigation with no status message or error
    // sound, and clears the flag after that one call.
    QuietNavigationRefusal = true;
    if (canShowWindows)
        PlaySoundFile(QStringLiteral("NoParseError.wav"), false);
    if (SwitchOn(Settings.CommandLineInfo)) {
        // Any setting other than "schema", in any letter case, is reported as namespace.
        const QString mode = Settings.ValidateAgainst.toLower() == QLatin1String("schema")
            ? QStringLiteral("schema")
            : QStringLiteral("namespace");
        const QString report = QStringLiteral("No errors (against ") + mode + QStringLiteral(")\r\n")
                               + FileOperation(FoFileName, path);
        if (canShowWindows) {
            UnloadCommLineInfoF();
            // Modal: the run waits here until the user closes the report.
            CommLineInfoF()->ShowActionReport(report, QString(), true, true);
        } else {
            printLine(stdout, report);
        }
    }
    return ValidationExit::Valid;
}

void OpenEditorFromCommandLine(const CommandLineRequest &request)
{
    Form1()->Form_Load();
    if (request.action == CommandLineAction::Open)
        LoadFileFromCommandLine(request.path);
    else
        Form1()->show();
}

} // namespace verexa
