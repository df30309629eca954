#include "quillery/import/TcrImport.h"

#include "platform/files/ProgramFolder.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/EReaderImportSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace {

ImportResult FailedTcrImport(const QString &path)
{
    ShowImportFailure(path, QStringLiteral("cannot convert tcr-file to Leafwright format"),
                      QStringLiteral("невозможно преобразовать tcr-файл в Leafwright формат"));
    return ImportFailure();
}

// The codes of a TCR file's text, those of them whose dictionary entry is
// empty (a damaged dictionary unpacks them to nothing) and the letters they
// unpack to. `readable` is false when the file is no TCR file or ends inside
// its dictionary.
struct TcrCodeCount
{
    bool readable = false;
    qint64 codes = 0;
    qint64 unnamed = 0;
    qint64 letters = 0;
};

// A book's text packs to a third or so of its size; a code stands for at most
// 255 letters, so a file of one long string repeated unpacks to some 170 times
// its size (200 KB to 34 MB). Beyond this share it holds no book's text, and it
// is refused before it is unpacked: the import and the view then never hold
// more than a small multiple of the file.
constexpr qint64 MaxTcrExpansion = 32;

TcrCodeCount CountTcrCodes(const QString &path)
{
    static const QByteArray signature("!!8-Bit!!");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(signature.size()) != signature)
        return {};
    uchar lengths[256];
    for (uchar &entry : lengths) {
        char length = 0;
        if (!file.getChar(&length) || file.skip(uchar(length)) != uchar(length))
            return {};
        entry = uchar(length);
    }
    TcrCodeCount count;
    count.readable = true;
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    for (qint64 read; (read = file.read(piece.data(), piece.size())) > 0;) {
        count.codes += read;
        for (qint64 i = 0; i < read; ++i) {
            const uchar length = lengths[uchar(piece[i])];
            count.unnamed += length == 0;
            count.letters += length;
        }
    }
    return count;
}

// False (the user told) when the file's text cannot be read whole and the
// user does not keep what could be; the format holds no length, so a body cut
// short cannot be told from a shorter book.
bool AcceptTcrText(const QString &path, const TcrCodeCount &count)
{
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

ImportResult ImportTcrFile(const ImportRequest &request)
{
    const QString &path = request.sourcePath;
    ShowStatusMessage(QStringLiteral("...converting tcr to html0...unpacking tcr-file..."), false, false);
    const QString name = FileOperation(FoNameWithoutExtension, path);
    const QString textPath = DriverTextPath(name);
    const QString bookPath = DriverBookPath(request, name);
    const TcrCodeCount count = CountTcrCodes(path);
    if (count.letters > MaxTcrExpansion * QFileInfo(path).size()) {
        EndStatusMessage(QString(), true, true);
        const QString times = QString::number(count.letters / QFileInfo(path).size());
        ShowImportFailure(path, QStringLiteral("the file unpacks to %1 times its size: it holds no book's text").arg(times),
                          QStringLiteral("файл распаковывается в %1 раз больше своего размера: в нём нет текста книги")
                              .arg(times));
        return ImportFailure();
    }
    if (!UnpackTcr(path, textPath)) {
        EndStatusMessage(QString(), true, true);
        return FailedTcrImport(path);
    }
    const bool accepted = AcceptTcrText(path, count);
    const bool made = accepted && MakeBookFromTextFile(textPath, bookPath, {.sourceExt = request.inputExt});
    FileOperation(FoDeleteFiles, textPath);
    EndStatusMessage(QString(), true, true);
    if (!accepted)
        return ImportFailure();
    return made ? ImportedFile(bookPath) : FailedTcrImport(path);
}
