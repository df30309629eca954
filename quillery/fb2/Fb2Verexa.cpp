/*
 * Finds the verexa program in the program folder and starts it without a file, or with one .fb2
 * file and a mode option. Each public entry point first checks that the program exists and shows a
 * message when it does not.
 */
#include "quillery/fb2/Fb2Verexa.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormPlacement.h"
#include "platform/process/OutsidePrograms.h"
#include "quillery/windows/MsgForm.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace {

QString verexaPath()
{
    return ProgramFolder + QStringLiteral("/verexa");
}

// Verexa's windows keep clear of the Corrector and the other tool windows shown here.
void StartVerexa(const QStringList &arguments)
{
    StartOutsideProgram(verexaPath(), arguments, QString(), {ToolWindowsEnvironmentEntry()});
}

bool verexaExists()
{
    return QFileInfo(verexaPath()).isFile();
}

// A missing program gives a message, but a missing or non-fb2 file returns without one. The suffix
// is lowercased before the check, so "Book.FB2" passes.
void startWithFile(const QString &fb2File, const QString &option)
{
    if (!verexaExists()) {
        MyMsgBox(QStringLiteral("cannot validate file: verexa not found"));
        return;
    }
    if (!QFileInfo(fb2File).isFile() || QFileInfo(fb2File).suffix().toLower() != QLatin1String("fb2"))
        return;
    StartVerexa({fb2File, option});
}

} // namespace

void RunVerexa()
{
    if (!verexaExists()) {
        MyMsgBox(QStringLiteral("verexa not found"));
        return;
    }
    StartVerexa({});
}

void ValidateFb2InVerexa(const QString &fb2File)
{
    startWithFile(fb2File, QStringLiteral("-V"));
}

void OpenFb2InVerexa(const QString &fb2File)
{
    startWithFile(fb2File, QStringLiteral("-L"));
}
