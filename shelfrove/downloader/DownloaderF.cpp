/*
 * Provides the downloader's main window: a toolbar, a list with one row per entry of the shared
 * download arrays (row = entry − 2), and a status bar showing date and time. The constructor
 * builds the widgets and hooks up a DownloadTransfers object, whose row text and colour signals
 * feed SetRowText and SetRowColor. Progress and byte counts are collected in pendingRowTexts and
 * painted in batches by FlushRowTexts on a single-shot timer. Form_Load reads the list from the
 * settings file once per run, sizes the columns and the fixed window, and fills the rows.
 * Form_Unload runs once on close or destruction: it stops connected transfers and saves column
 * widths and settings.
 */
#include "shelfrove/downloader/DownloaderF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/SingleWindow.h"
#include "platform/registry/Registry.h"
#include "quillery/windows/MsgForm.h"
#include "shelfrove/downloader/DownSet.h"
#include "shelfrove/downloader/ZeroWidthColumns.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/engine/DownloadTransfers.h"
#include "shelfrove/engine/DownloaderSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// Holds the window's single instance, used by DownloaderF and DownloaderFLoaded.
SingleWindow<DownloaderFWindow> g_downloaderF;

// The list's height in twips, turned into pixels by TwipsToPixelsY in Form_Load.
constexpr double ListHeightTwips = 3000;
// How often a row's progress and byte count are repainted while blocks arrive.
constexpr int RowRepaintMs = 250;
// The list's tool tip while every column shows at its own width.
const QString FullTextTip = QStringLiteral("click on column header to see full text");
// The columns the user sees; the others hold the row's bookkeeping at width 0 until he opens one.
constexpr int ShownColumns = 7;
// Where the widths the user gave the shown columns are kept from one run to the next (twips, by column name).
const QString WidthsStore = QStringLiteral("Tovrelay");
const QString WidthsSection = QStringLiteral("DownloadList column widths");

// A cell whose column cuts its text shows the whole text as its tool tip ("failed: can't connect ...").
class CutTextTips : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only a tool-tip event over a non-empty cell whose preferred width is larger than the cell
    // shows the whole text, for example a 300-pixel status in a 90-pixel column. Every other event
    // goes to the base delegate.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event && event->type() == QEvent::ToolTip) {
            const QString text = index.data(Qt::DisplayRole).toString();
            if (!text.isEmpty() && sizeHint(option, index).width() > option.rect.width()) {
                // Names and answers come from links and servers: markup in them is shown as written.
                QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap),
                                   view->viewport(), option.rect);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};

// Red comes from the low byte, green from the next and blue from the third; the top byte is
// ignored. So 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor FromBgr(quint32 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Returns the eleven cells of entry e's row in ColumnNames order. "saved as" stays blank until the
// status is "finished", and column 7 holds e itself, which DeleteSelected renumbers later.
QStringList RowTexts(int e)
{
    const bool finished = DownStatus[e] == QLatin1String("finished");
    return {DownFileName[e],
            DownStatus[e],
            DownFileLocation[e],
            DownloadTransfers::ProgressText(DownFileSize[e], DownBytesReceived[e]),
            DownFileSize[e],
            StartTimeText(DownStartTime[e]),
            finished ? DownSavedAs[e] : QString(),
            QString::number(e),
            QString::number(DownConnectionInd[e]),
            QString::number(DownBytesReceived[e]),
            DownTmpFile[e]};
}

} // namespace

DownloaderFWindow::DownloaderFWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tovrelay"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    // A null key marks a separator. Every other entry becomes an action named after its key, and
    // triggering it passes the key to Toolbar1_ButtonClick.
    const struct
    {
        const char *key;
        const char *tip;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {"Restart", "restart selected job", QStyle::SP_BrowserReload},
        {"Stop", "stop selected job", QStyle::SP_BrowserStop},
        {"Delete", "delete selected job", QStyle::SP_TrashIcon},
        {nullptr, nullptr, QStyle::SP_CustomBase},
        {"Settings", "downloader settings", QStyle::SP_FileDialogDetailedView},
        {nullptr, nullptr, QStyle::SP_CustomBase},
        {"Help", "downloader help", QStyle::SP_MessageBoxQuestion},
    };
    for (const auto &button : buttons) {
        if (!button.key) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction *action = Toolbar1->addAction(style()->standardIcon(button.icon), QString::fromLatin1(button.key));
        action->setObjectName(QString::fromLatin1(button.key));
        action->setToolTip(QString::fromLatin1(button.tip));
        // The key is copied into the lambda so that each action reports its own key.
        const QString key = QString::fromLatin1(button.key);
        connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }

    DownloadList = new QTreeWidget(this);
    DownloadList->setObjectName(QStringLiteral("DownloadList"));
    DownloadList->setRootIsDecorated(false);
    DownloadList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DownloadList->setUniformRowHeights(true);
    DownloadList->setAcceptDrops(true);
    DownloadList->viewport()->setAcceptDrops(true);
    // Drags and drops are handled in eventFilter on the viewport, where the rows are painted.
    DownloadList->viewport()->installEventFilter(this);
    DownloadList->header()->setSectionsClickable(true);
    DownloadList->header()->setStretchLastSection(false);
    // A minimum section size of 0 lets the bookkeeping columns, and the columns collapsed by a
    // header click, sit at width 0.
    DownloadList->header()->setMinimumSectionSize(0);
    DownloadList->setItemDelegate(new CutTextTips(DownloadList));
    connect(DownloadList->header(), &QHeaderView::sectionClicked, this, &DownloaderFWindow::DownloadList_ColumnClick);
    new ZeroWidthColumns(DownloadList->header());

    Status = new QStatusBar(this);
    Status->setSizeGripEnabled(false);
    DatePanel = new QLabel(Status);
    TimePanel = new QLabel(Status);
    Status->addWidget(DatePanel, 1);
    Status->addWidget(TimePanel, 1);
    Status->installEventFilter(this);
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &DownloaderFWindow::ShowDateAndTime);
    // The clock ticks once a second, and the direct call fills the panels before the first tick.
    clock->start(1000);
    ShowDateAndTime();

    transfers = new DownloadTransfers(this);
    rowRepaint = new QTimer(this);
    // The timer is started only when it is not already running, so a burst of block updates is
    // painted once per interval rather than once per block.
    rowRepaint->setSingleShot(true);
    rowRepaint->setInterval(RowRepaintMs);
    connect(rowRepaint, &QTimer::timeout, this, &DownloaderFWindow::FlushRowTexts);
    connect(transfers, &DownloadTransfers::RowTextChanged, this, &DownloaderFWindow::SetRowText);
    connect(transfers, &DownloadTransfers::RowColorChanged, this,
            [this](int entry, quint32 color) { SetRowColor(entry - 2, color); });
    Form_Load();
}

DownloaderFWindow::~DownloaderFWindow()
{
    // Form_Unload is also called from closeEvent; its unloaded flag makes the second call return
    // at once.
    Form_Unload();
}

void DownloaderFWindow::Form_Load()
{
    // Dimensioned arrays mean the list is already in memory from earlier in this run. Only the
    // first opening reads it from the settings file, and RestoredOnLoad records that it did.
    if (!DownloadArraysDimensioned()) {
        RestoredOnLoad = true;
        RestoreDownloadList();
    }
    CreateDownloadFolders();
    DownloadList->setAlternatingRowColors(false);
    DownloadList->setAllColumnsShowFocus(true);
    DownloadList->setStyleSheet(QStringLiteral("QTreeWidget { background-color: #F5F5F5; }"));

    // Widths are in twips. The last four columns (array ind, connection ind, bytes recieved, tmp
    // file) start at 0.
    ColumnWidths = {2000, 1300, 1000, 1000, 1000, 1000, 1000, 0, 0, 0, 0};
    ColumnNames = {QStringLiteral("file name"),   QStringLiteral("status"),         QStringLiteral("file location"),
                   QStringLiteral("progress"),    QStringLiteral("file size"),      QStringLiteral("start time"),
                   QStringLiteral("saved as"),    QStringLiteral("array ind"),      QStringLiteral("connection ind"),
                   QStringLiteral("bytes recieved"), QStringLiteral("tmp file")};
    DownloadList->setColumnCount(ColumnNames.size());
    DownloadList->setHeaderLabels(ColumnNames);
    // A shown column is never narrower than its caption (the list and the window grow with it); the
    // bookkeeping columns start at width 0.
    for (int i = 0; i < ShownColumns; ++i)
        ColumnWidths[i] = std::max(ColumnWidths[i], PixelsToTwipsX(DownloadList->header()->sectionSizeHint(i)));
    // The total is summed before RestoreColumnWidths, so it stays the default total that sets the
    // list's width and a spread column's width. If no caption is wider than its default, the total
    // is 2000 + 1300 + 5·1000 = 8300 twips.
    TotalColumnWidth = 0;
    for (double width : std::as_const(ColumnWidths))
        TotalColumnWidth += width;
    // The list keeps its width; columns the user widened in an earlier run scroll within it.
    RestoreColumnWidths();
    for (int i = 0; i < ColumnWidths.size(); ++i)
        DownloadList->setColumnWidth(i, TwipsToPixelsX(ColumnWidths[i]));

    const int toolbarHeight = Toolbar1->sizeHint().height();
    const int statusHeight = Status->sizeHint().height();
    // Toolbar, list and status bar are stacked by hand without a layout, and the window is then
    // fixed at their combined size.
    const int listWidth = TwipsToPixelsX(TotalColumnWidth + 40);
    const int listHeight = TwipsToPixelsY(ListHeightTwips);
    Toolbar1->setGeometry(0, 0, listWidth + 8, toolbarHeight);
    DownloadList->setGeometry(0, toolbarHeight, listWidth, listHeight);
    Status->setGeometry(0, toolbarHeight + listHeight, listWidth + 8, statusHeight);
    resize(listWidth + 8, toolbarHeight + listHeight + statusHeight);
    // Fixed size; changeEvent also undoes any maximising.
    setFixedSize(size());
    // When the PlaceDownloaderF hook is set it places the window; otherwise the window goes 10
    // twips from the top-left corner.
    if (PlaceDownloaderF)
        PlaceDownloaderF(this);
    else
        move(TwipsToPixelsX(10), TwipsToPixelsY(10));

    DownloadList->setToolTip(QStringLiteral("click on column header here to see full text"));
    FillDownloadList();
}

void DownloaderFWindow::SetRowText(int entry, int subItem, const QString &text)
{
    // Only the progress and bytes-received cells are buffered. The map is keyed by entry and
    // column, so a newer text for the same cell in the same interval replaces the older one.
    if (subItem == DownloadTransfers::SubProgress || subItem == DownloadTransfers::SubBytesReceived) {
        pendingRowTexts.insert({entry, subItem}, text);
        if (!rowRepaint->isActive())
            rowRepaint->start();
        return;
    }
    // Any other change first paints the buffered texts, then sets its own cell at once.
    FlushRowTexts();
    // An entry with no row gets a null item from topLevelItem and is skipped.
    if (QTreeWidgetItem *item = DownloadList->topLevelItem(entry - 2))
        item->setText(subItem, text);
}

void DownloaderFWindow::FlushRowTexts()
{
    rowRepaint->stop();
    for (auto it = pendingRowTexts.cbegin(); it != pendingRowTexts.cend(); ++it) {
        if (QTreeWidgetItem *item = DownloadList->topLevelItem(it.key().first - 2))
            item->setText(it.key().second, it.value());
    }
    // The keys are entry numbers, so the buffer must be flushed before rows are deleted and
    // renumbered, which is why DeleteSelected calls this first.
    pendingRowTexts.clear();
}

void DownloaderFWindow::FillDownloadList()
{
    // No download has a connection once the window is (re)opened.
    DownConnectionInd.fill(-1);
    DownloadList->clear();
    QList<QTreeWidgetItem *> items;
    // Builds rows for entries 2 through DownListCount + 1, bounded by the array size, and adds
    // them in one call.
    for (int e = 2; e < DownListCount + 2 && e < DownFileLocation.size(); ++e)
        items.append(new QTreeWidgetItem(RowTexts(e)));
    DownloadList->addTopLevelItems(items);
    for (int row = 0; row < items.size(); ++row) {
        // Finished rows get FinishedColor; every other row gets UnfinishedColor.
        SetRowColor(row, DownStatus[row + 2] == QLatin1String("finished") ? DownloadTransfers::FinishedColor
                                                                            : DownloadTransfers::UnfinishedColor);
    }
    DownloadList->clearSelection();
}

void DownloaderFWindow::AddItemToDownloadList()
{
    // The newest entry, DownArrayInd, goes in at row e − 2 in NormalColor. An index below 2 or
    // past the arrays adds nothing.
    const int e = DownArrayInd;
    if (e < 2 || e >= DownFileLocation.size())
        return;
    auto *item = new QTreeWidgetItem(RowTexts(e));
    DownloadList->insertTopLevelItem(e - 2, item);
    item->setSelected(false);
    SetRowColor(e - 2, DownloadTransfers::NormalColor);
}

void DownloaderFWindow::AssignConnection()
{
    transfers->AssignConnection();
}

void DownloaderFWindow::AdoptTransfer(HandedTransfer *transfer)
{
    transfers->AdoptTransfer(transfer);
}

void DownloaderFWindow::SetRowColor(int row, quint32 color)
{
    QTreeWidgetItem *item = DownloadList->topLevelItem(row);
    if (!item)
        return;
    const QBrush brush(FromBgr(color));
    for (int column = 0; column < DownloadList->columnCount(); ++column)
        item->setForeground(column, brush);
}

void DownloaderFWindow::DownloadList_ColumnClick(int column)
{
    // A column number outside the known columns is ignored.
    if (column < 0 || column >= ColumnWidths.size())
        return;
    // Clicking the column that is currently spread across the list puts every column back to its
    // width in ColumnWidths.
    if (ColumnAcrossList(column)) {
        for (int i = 0; i < ColumnWidths.size(); ++i)
            DownloadList->setColumnWidth(i, TwipsToPixelsX(ColumnWidths[i]));
        DownloadList->setToolTip(FullTextTip);
        return;
    }
    // Widths are kept only while no column is spread, so the spread layout never overwrites the
    // widths the user set.
    if (!OneColumnAcrossList())
        KeepColumnWidths(); // the widths the user gave, to come back to
    for (int i = 0; i < ColumnWidths.size(); ++i)
        DownloadList->setColumnWidth(i, i == column ? TwipsToPixelsX(TotalColumnWidth) : 0);
    DownloadList->setToolTip(QStringLiteral("click on column header to see all columns"));
}

bool DownloaderFWindow::ColumnAcrossList(int column) const
{
    // A column counts as spread at 80 % of the total or more; with a total of 8300 twips, that is
    // 6640 twips or more.
    return PixelsToTwipsX(DownloadList->columnWidth(column)) >= 0.8 * TotalColumnWidth;
}

bool DownloaderFWindow::OneColumnAcrossList() const
{
    for (int i = 0; i < ColumnWidths.size(); ++i) {
        if (ColumnAcrossList(i))
            return true;
    }
    return false;
}

void DownloaderFWindow::KeepColumnWidths()
{
    // Only the seven shown columns are kept; the bookkeeping columns keep their values in
    // ColumnWidths.
    for (int i = 0; i < ShownColumns && i < ColumnWidths.size(); ++i)
        ColumnWidths[i] = PixelsToTwipsX(DownloadList->columnWidth(i));
}

void DownloaderFWindow::RestoreColumnWidths()
{
    for (int i = 0; i < ShownColumns && i < ColumnWidths.size(); ++i) {
        bool ok = false;
        const double width = GetSetting(WidthsStore, WidthsSection, ColumnNames[i]).toDouble(&ok);
        // A width from an edited store that is not a plausible one leaves the default.
        if (ok && width >= 0 && width <= 4 * TotalColumnWidth)
            ColumnWidths[i] = width;
    }
}

void DownloaderFWindow::SaveColumnWidths()
{
    // If a column is spread at closing, the widths kept before the spread are saved instead of the
    // spread ones.
    if (!OneColumnAcrossList())
        KeepColumnWidths();
    for (int i = 0; i < ShownColumns && i < ColumnWidths.size(); ++i)
        SaveSetting(WidthsStore, WidthsSection, ColumnNames[i], QString::number(qRound(ColumnWidths[i])));
}

void DownloaderFWindow::Status_Click()
{
    DownloadList->clearSelection();
}

void DownloaderFWindow::ShowDateAndTime()
{
    DatePanel->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    // The date uses the locale's short format; the time is on a 24-hour clock.
    TimePanel->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// Returns entry numbers in ascending row order, with row 0 as entry 2. DeleteSelected relies on
// that order when it walks the list from the end.
QVector<int> DownloaderFWindow::SelectedEntries() const
{
    QVector<int> entries;
    for (int row = 0; row < DownloadList->topLevelItemCount(); ++row) {
        if (DownloadList->topLevelItem(row)->isSelected())
            entries.append(row + 2);
    }
    return entries;
}

void DownloaderFWindow::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void DownloaderFWindow::changeEvent(QEvent *event)
{
    // The window has no layout for other sizes: a maximised window goes back to normal.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)
        && !(windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMaximized); });
    QWidget::changeEvent(event);
}

bool DownloaderFWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DownloadList->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            // Only text or addresses are accepted, but the event is consumed either way, so the
            // tree's own drag handling never sees it.
            if (drag->mimeData()->hasText() || drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            // Every drop is accepted and its data handed to DownloadList_OLEDragDrop.
            drop->acceptProposedAction();
            DownloadList_OLEDragDrop(drop->mimeData());
            return true;
        }
    } else if (watched == Status && event->type() == QEvent::MouseButtonPress) {
        // A press on the status bar clears the selection, and the event still goes on to the base
        // filter.
        Status_Click();
    }
    return QWidget::eventFilter(watched, event);
}

void DownloaderFWindow::Form_Unload()
{
    if (unloaded)
        return;
    unloaded = true;
    // Closing is set on the transfers before any download is stopped.
    transfers->Closing = true;
    for (int e = 2; e < DownConnectionInd.size(); ++e) {
        if (transfers->IsEntryConnected(e))
            transfers->StopDownload(e);
    }
    // The count comes from the array size: arrays of 7 entries count 5 downloads (entries 2 to 6).
    DownListCount = std::max(0, static_cast<int>(DownFileLocation.size()) - 2);
    SaveColumnWidths();
    // A failed save is only logged; the window closes anyway.
    if (!SaveDownloaderSettings())
        qWarning("Tovrelay.ini could not be written");
    UnloadDownSet();
}

void RestoreDownloadList()
{
    // The list is read only while the arrays are not yet dimensioned.
    if (DownloadArraysDimensioned())
        return;
    DownloaderSettingsFile = ProgramFolder + QStringLiteral("/Tovrelay.ini");
    QString damagedCopy;
    RestoreDownloaderSettings(&damagedCopy);
    // A damaged file is reported with the path of the kept copy, and the list starts empty.
    if (!damagedCopy.isEmpty())
        MyMsgBox(QStringLiteral("the download list could not be read, its file is damaged; the list starts empty.\r\n"
                                "The damaged file is kept as:\r\n")
                 + damagedCopy);
}

DownloaderFWindow *DownloaderF()
{
    return g_downloaderF.instance();
}

bool DownloaderFLoaded()
{
    // True only while a window exists.
    return g_downloaderF.existing() != nullptr;
}
