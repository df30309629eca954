/*
 * Helpers shared by the e-reader format drivers: two message boxes in English or Russian, and a
 * time-limited run of an outside program. It also holds the folder and path rules for a driver's
 * text and book. DriverTextPath names a file in this copy's Temp folder and DriverBookPath one in
 * the request's work folder. MakeBookFromTextFile turns the first into the second through
 * ConvertTxtFileToHtml0 and PlaceMadeBook.
 */
#include "quillery/import/EReaderImportSupport.h"

#include "platform/process/EventPump.h"
#include "platform/process/OutsidePrograms.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/BookPlacing.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/windows/MsgForm.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <QString>
#include <QStringList>
#include <memory>

void ShowImportFailure(const QString &path, const QString &english, const QString &russian)
{
    MyMsgBox(path + QStringLiteral("\r\n") + (RussianInterface ? russian : english));
}

bool KeepDamagedBookText(const QString &path, const QString &english, const QString &russian)
{
    // The answer is cleared before and after the box, so an earlier answer can't count as a yes.
    MsgBoxAnswer.clear();
    MyMsgBox(MsgBoxRequest{
        .Message = path + QStringLiteral("\r\n")
                   + (RussianInterface ? QStringLiteral("Файл повреждён: ") + russian + QStringLiteral(".\r\nОставить прочитанный текст?")
                                       : QStringLiteral("The file is damaged: ") + english
                                             + QStringLiteral(".\r\nKeep the text that was read?")),
        .FirstButton = RussianInterface ? QStringLiteral("да") : QStringLiteral("yes"),
        .SecondButton = RussianInterface ? QStringLiteral("нет") : QStringLiteral("no")});
    const bool keep = MsgBoxAnswer == QLatin1String("yes");
    MsgBoxAnswer.clear();
    return keep;
}

bool RunUnpacker(const QString &program, const QStringList &arguments, const QString &folder, int *exitCode)
{
    // ConverterIdle stays false for the whole run, including when the program failed to start.
    ConverterIdle = false;
    std::unique_ptr<QProcess> process(StartWatchedProgram(program, arguments, folder));
    bool ended = false;
    if (process) {
        QElapsedTimer clock;
        clock.start();
        // Polls every 20 ms with DoEvents between waits until the process ends or the limit
        // passes; with 300 seconds, the loop gives up after 300000 ms.
        while (!(ended = process->waitForFinished(20) || process->state() == QProcess::NotRunning)
               && clock.elapsed() < qint64(UnpackerTimeLimitSeconds) * 1000)
            DoEvents();
        if (!ended)
            StopProgram(process.get());
    }
    ConverterIdle = true;
    // When no process started, `ended` stays false, so the short-circuit keeps the null pointer
    // from being read.
    const bool normal = ended && process->exitStatus() == QProcess::NormalExit;
    if (normal && exitCode)
        *exitCode = process->exitCode();
    return normal;
}

namespace {

void OpenTempFolder()
{
    // Opens the book work folder only when no Temp folder is known, then creates the folder if it
    // is missing on disk.
    if (InstanceTempFolder.isEmpty())
        OpenBookWorkFolder();
    if (!FolderExists(InstanceTempFolder))
        CreateFolderPath(InstanceTempFolder);
}

} // namespace

void OpenDriverFolders(const ImportRequest &request)
{
    OpenTempFolder();
    if (!FolderExists(request.workFolder))
        CreateFolderPath(request.workFolder);
}

QString DriverTextPath(const QString &name)
{
    OpenTempFolder();
    return InstanceTempFolder + QLatin1Char('/') + name + QStringLiteral(".importing.txt");
}

QString DriverBookPath(const ImportRequest &request, const QString &name)
{
    return request.workFolder + QLatin1Char('/') + name + QStringLiteral(".html0");
}

bool MakeBookFromTextFile(const QString &textPath, const QString &bookPath, const TxtConversion &conversion)
{
    TxtConversion besideBook = conversion;
    // The engine is pointed at the book's folder so that it writes beside `bookPath`; the text
    // file is deleted whether or not a book was made.
    besideBook.workFolder = QFileInfo(bookPath).path();
    const QString made = ConvertTxtFileToHtml0(textPath, besideBook);
    FileOperation(FoDeleteFiles, textPath);
    return PlaceMadeBook(made, bookPath);
}
