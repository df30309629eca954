#include "shelfrove/downloader/DownloadNames.h"

#include "platform/files/FileNameLength.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloaderSettings.h"
#include "shelfrove/engine/FsoFileOperations.h"
#include "shelfrove/engine/HttpAddress.h"

#include <QMimeData>
#include <QUrl>

namespace {

constexpr int LongestName = 255;
constexpr int ClashNumberRoom = 12; // "(" + a number + ")"

QString PlainName(const QString &text)
{
    QString plain;
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f && c != QLatin1Char('/') && c != QLatin1Char('\\'))
            plain += c;
    }
    return plain;
}

// A part of the link's last segment as a file name: percent escapes decoded (the name on disk reads as the
// user sees it), then cut to one plain name.
QString LinkNamePart(int code, const QString &link)
{
    return PlainName(QUrl::fromPercentEncoding(FsoFileOperation(code, link).toUtf8()));
}

QString JoinName(const QString &base, const QString &extension)
{
    return extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
}

QString HostName(const QString &link)
{
    QString host;
    int port = 80;
    if (SplitHttpAddress(link, host, port) && !host.isEmpty())
        return PlainName(host);
    return QStringLiteral("download");
}

bool NameTaken(const QString &outputPath, const QString &partialPath)
{
    if (NameInUse(outputPath) || NameInUse(partialPath))
        return true;
    // A row that is not running takes no name: only its files do. A running one is about to write both.
    for (int e = 2; e < DownFileLocation.size() && e < DownConnectionInd.size(); ++e) {
        if (DownConnectionInd[e] >= 0 && (DownTmpFile[e] == partialPath || DownSavedAs[e] == outputPath))
            return true;
    }
    return false;
}

} // namespace

QString DroppedLink(const QString &text)
{
    const QString link = text.trimmed();
    if (!link.startsWith(QLatin1String("http")) || HasControlCharacter(link))
        return QString();
    return link;
}

QString DroppedLink(const QMimeData *data)
{
    if (!data)
        return QString();
    // A link dragged from a page carries its address in the address list and its caption as the text; a
    // caption may itself begin with "http". The text counts only where no address names a link.
    const QList<QUrl> urls = data->urls();
    if (!urls.isEmpty()) {
        const QString link = DroppedLink(urls.first().toString(QUrl::FullyEncoded));
        if (!link.isEmpty())
            return link;
    }
    // Not hasText(): it also answers for an address list, whose text joins every address.
    return data->hasFormat(QStringLiteral("text/plain")) ? DroppedLink(data->text()) : QString();
}

QString LinkFileName(const QString &link)
{
    const QString extension = LinkNamePart(FsoExtension, link);
    QString base = LinkNamePart(FsoBaseName, link);
    const QString whole = JoinName(base, extension);
    if (whole.isEmpty() || whole == QLatin1String(".") || whole == QLatin1String(".."))
        return CutNameToBytes(HostName(link), LongestName - ClashNumberRoom);
    const int extensionBytes = extension.isEmpty() ? 0 : static_cast<int>(extension.toUtf8().size()) + 1;
    base = CutNameToBytes(base, std::max(1, LongestName - ClashNumberRoom - extensionBytes));
    return CutNameToBytes(JoinName(base, extension), LongestName - ClashNumberRoom);
}

DownloadName ChooseDownloadName(const QString &link)
{
    const QString extension = LinkNamePart(FsoExtension, link);
    DownloadName name;
    name.fileName = LinkFileName(link);
    name.outputPath = DownOutPath + QLatin1Char('/') + name.fileName;
    name.partialPath = PartialDownloadsFolder() + QLatin1Char('/') + name.fileName;
    if (!NameTaken(name.outputPath, name.partialPath))
        return name;

    const bool downloaded = NameInUse(name.outputPath);
    const QString oldName = name.fileName;
    const QString base = extension.isEmpty() || !oldName.endsWith(QLatin1Char('.') + extension)
                             ? oldName
                             : oldName.left(oldName.size() - extension.size() - 1);
    const QString usedExtension = base == oldName ? QString() : extension;
    for (qint64 k = 0;; ++k) {
        name.fileName = JoinName(base + QLatin1Char('(') + QString::number(k) + QLatin1Char(')'), usedExtension);
        name.outputPath = DownOutPath + QLatin1Char('/') + name.fileName;
        name.partialPath = PartialDownloadsFolder() + QLatin1Char('/') + name.fileName;
        if (!NameTaken(name.outputPath, name.partialPath))
            break;
    }
    const QStringList lines = downloaded ? QStringList{oldName, QStringLiteral("has already been downloaded "),
                                                       QStringLiteral("do you want to download it again?"),
                                                       QStringLiteral("if yes, the file will be saved as"), name.fileName}
                                         : QStringList{oldName, QStringLiteral("is already in the download list"),
                                                       QStringLiteral("do you want to proccess it again?"),
                                                       QStringLiteral("if yes, the file will be saved as"), name.fileName};
    name.question = lines.join(QStringLiteral("\r\n"));
    return name;
}
