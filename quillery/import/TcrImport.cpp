#include "quillery/import/TcrImport.h"

#include "quillery/core/FileOperations.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/ImportDriverFlags.h"

#include <QTemporaryDir>

namespace {

QString FailedTcrImport(const QString &path)
{
    TcrImportFailed = true;
    ShowImportFailure(path, QStringLiteral("cannot convert tcr-file to Leafwright format"),
                      QStringLiteral("невозможно преобразовать tcr-файл в Leafwright формат"));
    return QString();
}

// The unpacked text at `textPath`; false when the program is missing, fails
// or writes nothing.
bool UnpackTcr(const QString &path, const QString &textPath)
{
    const QString program = ProgramFolder + QStringLiteral("/plimsa");
    if (!FileExists(program))
        return false;
    // This copy's own work folder: copies running at once never share one.
    QTemporaryDir work(InstanceTempFolder + QStringLiteral("/TmpOut-XXXXXX"));
    const QString folder = work.path();
    return work.isValid() && CopyFiles(path, folder + QStringLiteral("/tmp.tcr"))
        && RunUnpacker(program, {QStringLiteral("-d"), QStringLiteral("tmp.tcr")}, folder)
        && MoveFiles(folder + QStringLiteral("/tmp.txt"), textPath);
}

} // namespace

QString ImportTcrFile(const QString &path)
{
    TcrImportFailed = false;
    ShowStatusMessage(QStringLiteral("...converting tcr to html0...unpacking tcr-file..."), false, false);
    const QString name = FileOperation(FoNameWithoutExtension, path);
    const QString textPath = DriverTextPath(name);
    const QString bookPath = DriverBookPath(name);
    const bool made = UnpackTcr(path, textPath) && MakeBookFromTextFile(textPath, bookPath);
    FileOperation(FoDeleteFiles, textPath);
    EndStatusMessage(QString(), true, true);
    return made ? bookPath : FailedTcrImport(path);
}
