#include "quillery/import/TcrImport.h"

#include "quillery/core/FileOperations.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/ImportDriverFlags.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString FailedTcrImport(const QString &path)
{
    TcrImportFailed = true;
    ShowImportFailure(path, QStringLiteral("cannot convert tcr-file to Leafwright format"),
                      QStringLiteral("невозможно преобразовать tcr-файл в Leafwright формат"));
    return QString();
}

// The codes of a TCR file's text and those of them whose dictionary entry is
// empty: a damaged dictionary unpacks them to nothing. `readable` is false
// when the file is no TCR file or ends inside its dictionary.
struct TcrCodeCount
{
    bool readable = false;
    qint64 codes = 0;
    qint64 unnamed = 0;
};

TcrCodeCount CountTcrCodes(const QString &path)
{
    static const QByteArray signature("!!8-Bit!!");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(signature.size()) != signature)
        return {};
    bool empty[256];
    for (bool &entry : empty) {
        char length = 0;
        if (!file.getChar(&length) || file.skip(uchar(length)) != uchar(length))
            return {};
        entry = length == 0;
    }
    TcrCodeCount count;
    count.readable = true;
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    for (qint64 read; (read = file.read(piece.data(), piece.size())) > 0;) {
        count.codes += read;
        for (qint64 i = 0; i < read; ++i)
            count.unnamed += empty[uchar(piece[i])];
    }
    return count;
}

// False (the user told) when the file's text cannot be read whole and the
// user does not keep what could be; the format holds no length, so a body cut
// short cannot be told from a shorter book.
bool AcceptTcrText(const QString &path)
{
    const TcrCodeCount count = CountTcrCodes(path);
    if (!count.readable || count.unnamed == 0)
        return true;
    if (count.unnamed == count.codes) {
        ShowImportFailure(path, QStringLiteral("the file is damaged: no code of its text has a string in its dictionary"),
                          QStringLiteral("файл повреждён: ни один код текста не найден в словаре"));
        return false;
    }
    const QString read = QString::number(count.codes - count.unnamed);
    const QString total = QString::number(count.codes);
    return KeepDamagedBookText(
        path, QStringLiteral("%1 of %2 codes of its text have a string in its dictionary").arg(read, total),
        QStringLiteral("в словаре найдены %1 из %2 кодов текста").arg(read, total));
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
    if (!UnpackTcr(path, textPath)) {
        EndStatusMessage(QString(), true, true);
        return FailedTcrImport(path);
    }
    const bool accepted = AcceptTcrText(path);
    const bool made = accepted && MakeBookFromTextFile(textPath, bookPath);
    FileOperation(FoDeleteFiles, textPath);
    EndStatusMessage(QString(), true, true);
    if (!accepted) {
        TcrImportFailed = true;
        return QString();
    }
    return made ? bookPath : FailedTcrImport(path);
}
