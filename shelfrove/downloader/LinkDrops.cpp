/*
 * Turns a link into a new entry of the shared download arrays, whether it was dropped on the
 * download list, dropped on the browser's drop target or offered by a page. Each path first passes
 * the text through DroppedLink, which gives an empty string for anything that is no link, then
 * calls AppendDownloadEntry: it takes a name from ChooseDownloadName, asks the user when that name
 * had to be numbered, fills the entry past the last one and saves the list. Only once the entry
 * exists does the window add its row and then start a transfer (AssignConnection) or take one over
 * (AdoptTransfer).
 */
#include "platform/files/ProgramFolder.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "shelfrove/downloader/DownloaderF.h"

#include "platform/sound/Sound.h"
#include "quillery/windows/MsgForm.h"
#include "shelfrove/downloader/DownSet.h"
#include "shelfrove/downloader/DownloadNames.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloaderSettings.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QUrl>

namespace {

void PlayEaten()
{
    PlayWaveFile(ProgramFolder + QStringLiteral("/sounds/eaten.wav"));
}

// Steps shared by both drop targets once the link is known: the name, the question, the new entry.
bool AppendDownloadEntry(const QString &link)
{
    const DownloadName name = ChooseDownloadName(link);
    // A question comes only with a numbered name; only the answer "no" refuses it, so a box closed
    // any other way still queues the link under the new name.
    if (!name.question.isEmpty()) {
        MyMsgBox(MsgBoxRequest{.Message = name.question, .FirstButton = QStringLiteral("yes"), .SecondButton = QStringLiteral("no")});
        if (MsgBoxAnswer == QLatin1String("no"))
            return false;
    }
    // The new entry goes past the last one but never below 2. With empty arrays (size 0, or 2 as
    // after a full delete) e is max(1, -1 or 1) + 1 = 2; with one entry at 2 (size 3) it is 3.
    const int e = std::max(1, static_cast<int>(DownFileLocation.size()) - 1) + 1;
    DownArrayInd = e;
    RedimDownloadArrays(e);
    DownFileName[e] = name.fileName;
    DownStatus[e] = QStringLiteral("guerring");
    DownFileLocation[e] = link;
    DownFileSize[e].clear();
    DownSavedAs[e] = name.outputPath;
    DownTmpFile[e] = name.partialPath;
    // -1 marks an entry with no connection yet.
    DownConnectionInd[e] = -1;
    DownBytesReceived[e] = 0;
    SaveDownloadList(); // before the transfer creates its partial file
    return true;
}

void ShowMouth(QLabel *Mouth, const QString &picture)
{
    // A null target is allowed; the drop is then queued with no pictures shown.
    if (!Mouth)
        return;
    Mouth->setPixmap(QPixmap(ProgramFolder + picture));
    Mouth->resize(Mouth->width(), 26);
    // repaint paints at once, unlike update, so the picture shows although QueueLinkAtMouth swaps
    // it back right after the sound.
    Mouth->repaint();
}

} // namespace

bool QueueDroppedLink(const QString &link)
{
    // Text that is no link plays nothing and queues nothing.
    if (link.isEmpty())
        return false;
    // The sound comes before the question, so a link the user then refuses has still been eaten.
    PlayEaten();
    return AppendDownloadEntry(link);
}

void DownloaderFWindow::DownloadList_OLEDragDrop(const QMimeData *data)
{
    // The row is added and its transfer started only when an entry was appended;
    // AddItemToDownloadList runs first so the transfer has a row to report to.
    if (!QueueDroppedLink(DroppedLink(data)))
        return;
    AddItemToDownloadList();
    AssignConnection();
}

void Mouth_OLEDragDrop(QLabel *Mouth, const QMimeData *data)
{
    QueueLinkAtMouth(Mouth, DroppedLink(data));
}

void OfferFileAtMouth(QLabel *Mouth, const QString &address, HandedTransfer *transfer)
{
    if (DroppedLink(address).isEmpty()) {
        // The scheme is the text up to and including the first colon, cut to 20 characters:
        // "blob:xyz" gives "blob:". With no colon, indexOf gives -1 and the scheme is empty.
        const QString scheme = address.left(std::max<qsizetype>(0, address.indexOf(QLatin1Char(':')) + 1)).left(20);
        MyMsgBox(MsgBoxRequest{
            .Message = QStringLiteral("The page offers a file from a \"%1\" address, which the downloader cannot fetch:")
                           .arg(scheme)
                       + QStringLiteral("\r\nit fetches files from \"http://\" addresses only.\r\nThe file was not saved.")});
        return;
    }
    QueueLinkAtMouth(Mouth, address, transfer);
}

bool ListedDownloadAddress(const QString &address)
{
    const QString link = DroppedLink(address);
    // Text that is no link returns false without reading the list from disk.
    if (link.isEmpty())
        return false;
    RestoreDownloadList();
    // Both sides are compared fully encoded, so an address given with a space matches one kept
    // with %20.
    const QString wanted = QUrl(link).toString(QUrl::FullyEncoded);
    for (qsizetype e = 1; e < DownFileLocation.size(); ++e) {
        if (!DownFileLocation[e].isEmpty() && QUrl(DownFileLocation[e]).toString(QUrl::FullyEncoded) == wanted)
            return true;
    }
    return false;
}

void QueueLinkAtMouth(QLabel *Mouth, const QString &text, HandedTransfer *transfer)
{
    const QString link = DroppedLink(text);
    if (link.isEmpty())
        return;
    if (Mouth) {
        Mouth->setCursor(QCursor(QPixmap(ProgramFolder + QStringLiteral("/icons/empty_cur.cur")), 0, 0));
        ShowMouth(Mouth, QStringLiteral("/icons/mouth_book.bmp"));
    }
    PlayEaten();
    if (Mouth) {
        ShowMouth(Mouth, QStringLiteral("/icons/mouth.bmp"));
        Mouth->unsetCursor();
    }
    // The saved list is read before appending, so the new entry lands after the saved ones rather
    // than over them.
    RestoreDownloadList();
    if (!AppendDownloadEntry(link))
        return;
    // The hide flag is taken from the settings dialog's box at each drop.
    DownHideWindow = DownSet()->HideWin->isChecked() ? 1 : 0;
    DownloaderFWindow *window = DownloaderF();
    if (SwitchOn(DownHideWindow))
        window->showMinimized();
    else
        window->showNormal();
    // The row comes first; then a handed transfer is adopted instead of a connection of its own
    // being opened.
    window->AddItemToDownloadList();
    if (transfer)
        window->AdoptTransfer(transfer);
    else
        window->AssignConnection();
}
