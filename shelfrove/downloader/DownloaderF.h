#pragma once

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>

class DownloadTransfers;
class HandedTransfer;
class QLabel;
class QMimeData;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeWidget;

// The download manager "Tovrelay": one row per download of the shared arrays (row i is entry i + 2), the list
// commands of its toolbar, and drops of links on the list. The transfers are the engine's; the window only
// mirrors what they announce.
class DownloaderFWindow : public QWidget
{
    Q_OBJECT
public:
    DownloaderFWindow();
    ~DownloaderFWindow() override;

    QToolBar *Toolbar1 = nullptr;
    QTreeWidget *DownloadList = nullptr;
    QStatusBar *Status = nullptr;
    QLabel *DatePanel = nullptr;
    QLabel *TimePanel = nullptr;

    QVector<double> ColumnWidths; // twips: the normal widths, the user's own once he has changed them
    QStringList ColumnNames;
    double TotalColumnWidth = 0;
    bool RestoredOnLoad = false;

    DownloadTransfers &Transfers() { return *transfers; }

    void AddItemToDownloadList();
    void AssignConnection();
    // The new entry's file comes through a transfer begun elsewhere (see HandedTransfer).
    void AdoptTransfer(HandedTransfer *transfer);
    void FillDownloadList();

    void DownloadList_ColumnClick(int column);
    void DownloadList_OLEDragDrop(const QMimeData *data);
    void Status_Click();
    // Dispatches on the button's key: "Restart", "Stop", "Delete", "Settings", "Help".
    void Toolbar1_ButtonClick(const QString &key);

    // The entries of the selected rows, in list order.
    QVector<int> SelectedEntries() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void SetRow(int entry, const QStringList &texts);
    void SetRowColor(int row, quint32 color);
    void RestartSelected();
    void StopSelected();
    void DeleteSelected();
    void ShowDateAndTime();
    // Whether the column (any column) is the one shown across the list by a click on its header.
    bool ColumnAcrossList(int column) const;
    bool OneColumnAcrossList() const;
    // The shown columns' widths as the user left them become ColumnWidths; they are kept across runs.
    void KeepColumnWidths();
    void RestoreColumnWidths();
    void SaveColumnWidths();
    // Progress and byte counts change with every block received: they reach the rows a few times a second,
    // other cells at once (after what is pending, so a row never shows an older count after a newer state).
    void SetRowText(int entry, int subItem, const QString &text);
    void FlushRowTexts();

    DownloadTransfers *transfers = nullptr;
    QHash<QPair<int, int>, QString> pendingRowTexts; // (entry, sub-item) -> latest text
    QTimer *rowRepaint = nullptr;
    bool unloaded = false;
};

// Places the window when it loads; the browser window sets it so that the list opens clear of its address row.
// Unset, the window opens at the top left corner of the screen.
inline std::function<void(QWidget *)> PlaceDownloaderF;

// Reads the downloader's settings and saved download list from "Tovrelay.ini" unless this run has read them:
// a list file that could not be read is told of, with the name it is kept under.
void RestoreDownloadList();

// The window's one instance, created and loaded on first use and released when it closes.
DownloaderFWindow *DownloaderF();
// True while an instance exists (so that asking does not create one).
bool DownloaderFLoaded();

// Queues a dropped link (a text, or a drop's data) the way both drop targets do: chooses its name, asks
// before taking a numbered name, appends its entry. False when nothing was queued.
bool QueueDroppedLink(const QString &link);

// The browser's drop target: the target "eats" the link (pictures, cursor and sound), the download window
// comes up as the settings' hide flag says, and the link is fetched.
void Mouth_OLEDragDrop(QLabel *Mouth, const QMimeData *data);
// The same for a link given as text. With a transfer, the download is that transfer taken over, not a fetch of
// its own; a transfer not taken (the link refused, the user's "no") is left to its caller.
void QueueLinkAtMouth(QLabel *Mouth, const QString &text, HandedTransfer *transfer = nullptr);
// A file the browser's page offers, with the pane's own transfer of it when there is one: queued as at the
// drop target. A page's own file (a "blob:" or "data:" address), which no download can name, is reported
// as not saved.
void OfferFileAtMouth(QLabel *Mouth, const QString &address, HandedTransfer *transfer);
// Whether the download list holds an entry for this http address (the list is read first when needed):
// the address is known to serve a file without asking its server.
bool ListedDownloadAddress(const QString &address);
