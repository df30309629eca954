#pragma once

#include "shelfrove/browser/BrowserPane.h"

#include <QHash>
#include <QRectF>
#include <QWidget>
#include <functional>

class FindTextDialog;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;

// Shelfrove's window: the library pane, the search pane beside it on demand, the address row, the toolbar and
// the status bar. Its load starts the program and its unload ends it.
class BrowserFWindow : public QWidget
{
    Q_OBJECT

public:
    explicit BrowserFWindow(const PaneFactory &makePane);
    ~BrowserFWindow() override;

    // Controls.
    QToolBar *Toolbar1 = nullptr;
    QLineEdit *AddressBox = nullptr;
    QPushButton *go1 = nullptr;
    QLabel *Mouth = nullptr;
    QToolButton *DownBut = nullptr;
    BrowserPane *Browser = nullptr;
    BrowserPane *WebSearch = nullptr;
    QFrame *Separator = nullptr;
    QFrame *Pic = nullptr;
    QStatusBar *Status = nullptr;
    QMenu *mnuRecent = nullptr;

    // The toolbar's button of a key ("Back", "Search", ...), null for another key.
    QAction *ToolbarButton(const QString &key) const;
    // Panel 1 to 3 of the status bar: text, time, date.
    QLabel *StatusPanel(int panel) const;

    // The millisecond counter the search pane's click rule measures with; tests put their own clock here.
    std::function<qint32()> Clock;
    // Ends the program once the window has unloaded.
    std::function<void()> EndProgram;

    // Start and close (program arguments as the system hands them).
    void Form_Load(const QStringList &arguments);
    void Form_Unload();

    // Address row and recent menu.
    void AddressBox_KeyPress(int keyAscii);
    void go1_Click();
    void DownBut_Click();
    void mnuRecDocs_Click(int index);
    // Navigations the program starts for the user: the panes record them in their recent lists.
    void NavigateLibrary(const QString &address);
    void NavigateSearch(const QString &address);

    // Pane events.
    void Browser_GotFocus();
    void WebSearch_GotFocus();
    void Browser_StatusTextChange(const QString &text);
    void WebSearch_StatusTextChange(const QString &text);
    void Browser_TitleChange(const QString &title);
    void WebSearch_TitleChange(const QString &title);
    void Browser_BeforeNavigate2(const QString &address, bool linkClick, bool &cancel);
    void WebSearch_BeforeNavigate2(const QString &address, bool linkClick, bool &cancel);
    bool TakeClickOnListedFile(const QString &address, bool linkClick);
    void Browser_DownloadBegin();
    void WebSearch_DownloadBegin();
    void Browser_DownloadComplete();
    void Browser_DocumentComplete(const QString &address);
    void WebSearch_DocumentComplete(const QString &address);
    void HTDS_onmousedown();

    // Layout.
    void Form_Resize();
    void ResizeBrowserOnSearch();
    void Separator_MouseDown(double x);
    void Separator_MouseMove(double x);
    void Separator_MouseUp(double x);

    // Toolbar.
    void Toolbar1_ButtonClick(const QString &key);

    // Window state.
    bool LibraryPaneActive = false;
    QString LibraryCaption, LibraryStatus, LibraryAddress;
    bool LibraryComplete = false, LibraryRecordPending = false;
    QString SearchCaption, SearchStatus, SearchAddress;
    bool SearchComplete = false, SearchRecordPending = false, SearchUrlRejected = false;
    qint32 SearchClickTime = 0;
    QString SavedStatusText;

    // Layout constants and the fields of the last layout and of a separator drag (twips).
    double ToolbarWidth = 0, DropTargetWidth = 0, ButtonWidth = 0, SeparatorWidth = 0;
    double LibraryPaneWidth = 0, PaneHeight = 0, ShownSearchWidth = 0, SeparatorGap = 0;
    bool Dragging = false;
    double DragStartLeft = 0, DragOffset = 0, DragOldLeft = 0, DragOldWidth = 0;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MakeToolbar();
    void MakeAddressRow();
    void MakeStatusBar();
    void ConnectPane(BrowserPane *pane, bool library);
    bool SeparatorEvent(QEvent *event);
    // What a pane remembers of the user's navigations.
    struct PaneMemory
    {
        bool &showsStartPage;
        bool &userNavigation;
        const qint32 &clickTime;
        QString &address;
        bool &recordPending;
    };
    void RememberUsersNavigation(const QString &address, bool linkClick, const PaneMemory &pane);
    void LayOutPanes();
    // Opens the download list below the address row, so that the row stays in sight.
    void PlaceDownloaderBelowAddressRow(QWidget *downloader) const;
    BrowserPane *ActivePane() const;
    void RecordLibraryNavigation(const QString &address, bool linkClick);
    void ShowSearchPane(bool shown);
    void FindInActivePane();
    void AddActivePage();

    QHash<QString, QAction *> buttons;
    QList<QLabel *> statusPanels;
    bool inResize = false;
    bool unloaded = false;
    qint32 libraryClickTime = 0;
    bool libraryUserNavigation = false;
    FindTextDialog *findDialog = nullptr;
    QRectF restoredBounds; // outer bounds from the settings, twips
    bool framePlaced = false;
};

// The window's single instance, made with WebEngine panes on first use; null after it unloaded.
BrowserFWindow *BrowserF();
// The single instance when it exists; never makes one.
BrowserFWindow *LoadedBrowserF();
// Makes the single instance with the panes the factory makes (tests give stand-ins).
BrowserFWindow *CreateBrowserF(const PaneFactory &makePane);
