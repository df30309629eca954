/*
 * Carries out the downloader window's toolbar commands on the selected rows. Toolbar1_ButtonClick
 * dispatches on the button key. Restart, stop and delete walk SelectedEntries, whose entry numbers
 * are the row plus 2, and hand each entry to Transfers(). Delete then renumbers the remaining rows
 * and resets the shared counters.
 */
#include "platform/files/ProgramFolder.h"
#include "quillery/core/RunFlags.h"
#include "shelfrove/downloader/DownloaderF.h"

#include "platform/forms/ModalSeam.h"
#include "quillery/windows/MsgForm.h"
#include "shelfrove/downloader/DownSet.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloadTransfers.h"
#include "shelfrove/help/HelpForm.h"

#include <QString>
#include <QStringList>
#include <QTreeWidget>

void DownloaderFWindow::Toolbar1_ButtonClick(const QString &key)
{
    // The keys match the action names set in the window's constructor; an unknown key does
    // nothing.
    if (key == QLatin1String("Restart")) {
        RestartSelected();
    } else if (key == QLatin1String("Stop")) {
        StopSelected();
    } else if (key == QLatin1String("Delete")) {
        DeleteSelected();
    } else if (key == QLatin1String("Settings")) {
        ShowModal(DownSet(), this);
    } else if (key == QLatin1String("Help")) {
        Show_CurrentHelp(ProgramFolder + QStringLiteral("/help/DownloaderHelpRus.htm"),
                         ProgramFolder + QStringLiteral("/help/DownloaderHelpEng.htm"), QStringLiteral("Shelfrove Help"),
                         7000, 5000);
    }
}

void DownloaderFWindow::RestartSelected()
{
    for (int e : SelectedEntries()) {
        // A selected entry past the end of the download arrays is skipped.
        if (e >= DownFileLocation.size())
            continue;
        // An unfinished entry restarts without asking, with an empty mode. A finished one restarts
        // "as new" only after a yes.
        if (DownStatus[e] != QLatin1String("finished")) {
            Transfers().RestartDownload(e, QString());
            continue;
        }
        const QString question = QStringList{DownFileName[e], QStringLiteral("has already been downloaded"),
                                             QStringLiteral("do you want to download it again?")}
                                     .join(QStringLiteral("\r\n"));
        MyMsgBox(MsgBoxRequest{.Message = question, .FirstButton = QStringLiteral("yes"), .SecondButton = QStringLiteral("no")});
        // "no", or any answer other than "yes", leaves this entry alone and moves on to the next
        // selected one.
        if (MsgBoxAnswer != QLatin1String("yes"))
            continue;
        Transfers().RestartDownload(e, QStringLiteral("as new"));
    }
}

void DownloaderFWindow::StopSelected()
{
    for (int e : SelectedEntries())
        Transfers().StopDownload(e);
}

void DownloaderFWindow::DeleteSelected()
{
    FlushRowTexts(); // pending counts name entries by their numbers before the delete
    const QVector<int> entries = SelectedEntries();
    // From the last so that the earlier entries keep their numbers while the later ones are removed.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // The row is the entry minus 2, so entry 5 is row 3. The item is removed from the list
        // before the transfers drop the entry.
        delete DownloadList->takeTopLevelItem(*it - 2);
        Transfers().DeleteDownload(*it);
    }
    // With nothing selected, the list and the counters stay as they were.
    if (entries.isEmpty())
        return;
    // The hidden "array ind" column follows the entries that moved down.
    for (int row = 0; row < DownloadList->topLevelItemCount(); ++row)
        DownloadList->topLevelItem(row)->setText(7, QString::number(row + 2));
    // When the last row is gone, the list is cleared and the arrays are reset through
    // RedimDownloadArrays(1).
    if (DownloadList->topLevelItemCount() == 0) {
        DownloadList->clear();
        RedimDownloadArrays(1);
    }
    // With 3 rows left, DownArrayInd becomes 4, the entry of the last row since rows start at
    // entry 2, and DownListCount becomes 3.
    DownArrayInd = DownloadList->topLevelItemCount() + 1;
    DownListCount = DownloadList->topLevelItemCount();
}
