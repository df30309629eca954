#pragma once

#include "platform/web/TextRange.h"
#include "quillery/book/BookChanges.h"
#include "quillery/core/Entry.h"
#include "quillery/core/MainWindowServices.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/HookWinSubs.h"

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>
#include <optional>

class DomWindow;
struct DomEvent;
struct MainMenuItem;
class PopupMenuWindow;
class HtmlDocument;
class QMimeData;
class ClTB;
struct ImageList;
class ToolbarControl;
class HtmlView;
class ZoomTestView;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class QStatusBar;
class QTimer;

// The main window of Quillery and the hub of the program: it starts and ends
// the run, opens every book through Show_book into the book view HTMLread,
// completes the load in design mode, saves the working book, and keeps the
// floating tool window docked at its right edge while it is hooked.
class Form1Window : public QMainWindow,
                    public IHookSink,
                    public StatusServices,
                    public ShownDocument,
                    public RecentBooksMenu
{
    Q_OBJECT

public:
    Form1Window();
    ~Form1Window() override;

    // ---- Menus and status bar ----
    QMenu *MnFile = nullptr;
    QMenu *MnEdit = nullptr;
    QMenu *MnFormat = nullptr;
    QMenu *MnInsert = nullptr;
    QMenu *MnView = nullptr;
    QMenu *MnGo = nullptr;
    QMenu *MnTools = nullptr;
    QMenu *MnConfiguration = nullptr;
    QMenu *MnHelp = nullptr;
    void SetMenuCaptions();
    // The menu item with the control name `name` (null when there is none).
    QAction *MenuItem(const QString &name) const;
    void mnuRecDocs_Click(int index);
    // ---- Menu states and the right-click menus ----
    void UpdateNbspMenus();
    void UpdateSectionMenus();
    void ResetMarkMenus();
    // "hide" (exactly) hides the nine top menus and with them the menu bar; anything else shows them.
    void ShowHideUpperMenu(const QString &action);
    // The never-shown windows that own the editor's, the tables' and the reader's menus.
    PopupMenuWindow *MenuEditorF();
    PopupMenuWindow *MenuTableF();
    PopupMenuWindow *MenuReaderF();
    // The editor's menu; its commands work at the last click.
    void ShowEditorContextMenu();
    // The table menu, opened at `at` (a client point of the book view); its commands work there.
    void ShowTableContextMenu(const QPoint &at);
    // Prepares the reader's menu; its timer pops it up once the mouse event has ended.
    void ShowReaderContextMenu();

    // ---- The main toolbar ----
    ToolbarControl *Toolbar1 = nullptr;
    std::unique_ptr<ImageList> ImageList2; // the toolbar's pictures, small, large and hot alike
    std::unique_ptr<ClTB> MainTB; // the toolbar's layout, from BuildMainToolbar to the end of the run
    void BuildMainToolbar();
    void CustomiseToolbar();
    void SaveToolbarLayout();
    // The command of a toolbar button's key (compared exactly); an unknown key does nothing.
    void ToolbarKeyCommand(const QString &key);
    // "make fb2" and "make lw file" from every entry (toolbars, function keys, File menu): refused
    // on an empty view, the not-saved question, and for the DuredirBook export the question about
    // unformatted notes.
    // False when the view is empty and the export was refused.
    bool MakeBookFileCommand(const WindowEntry &window);
    void ShowMainHelp();
    static QString HelpPage(const char *name);

    QStatusBar *Status = nullptr;
    // The status-bar panel with the key "TotPg", "msg", "SymNum" or "Time".
    QLabel *StatusPanel(const QString &key) const;

    QLineEdit *PageNumB = nullptr; // page-number box, hidden at design time
    QLineEdit *ArPgNumB = nullptr; // the reader's page-number box, laid out by the reader
    QScrollBar *VScroll = nullptr; // the program's own page scroll bar
    // The page covers over partly shown lines; hidden until the reader draws them.
    QLabel *TopScreen = nullptr;
    QLabel *BottomScreen = nullptr;
    QWidget *CurDragP = nullptr; // the drop marker of an element drag
    // The reader's status line and reading-progress bar, the table resize
    // handle and the wake-up alarm; hidden until the reader or the table code shows them.
    QLabel *TotalPagesL = nullptr;
    QLabel *TimeL = nullptr;
    QLabel *ArStatusCover = nullptr;
    QLabel *ProgressWhite = nullptr;
    QLabel *ProgressBlue = nullptr;
    QLabel *ProgIndL = nullptr;
    QLabel *WakeUpP = nullptr;
    // Refreshes the open export windows and the element browser from the book.
    // After a book has loaded (`keepFocus` false) an open export window takes the
    // focus; after an edit of the book it stays where it is.
    void RefreshBookMakers(bool keepFocus);

    // Recent books: item 0 exists at design time, the others are made and destroyed at run time.
    QMenu *MnuRecentBooks = nullptr;
    QList<QAction *> mnuRecDocs;
    QAction *LoadMnuRecDocs(int index); // creates item `index` behind the last one
    void UnloadMnuRecDocs(int index);

    // Where the last left click in the book view was released, as a client point of the view:
    // the point the element commands of the menus, keys and tool windows work at.
    QPoint ClickPoint() const { return leftRelease_; }
    // The last left click was a drag: pressed and released at different points.
    bool ClickDragged() const { return leftPress_ != leftRelease_; }

    // Reads the body scrollTop of the book view's document; false while the view holds no document.
    std::function<bool(double &scrollTop)> BookViewScrollTop;

    // ---- The book view, its document and the document's window ----
    HtmlView *HTMLread = nullptr;
    HtmlDocument *FileDoc = nullptr;
    DomWindow *HTW = nullptr;
    // Hidden helper browsers: the zoom test and the empty paste-buffer page.
    ZoomTestView *WBzoomBrowser = nullptr;
    HtmlView *DhPaste = nullptr;
    HtmlDocument *DhDoc = nullptr; // the paste buffer's document, in design mode once its empty page loaded

    // ---- What the program core uses (installed while this window exists) ----
    void SetStatusPanelText(const QString &key, const QString &text) override;
    void SetPageBoxShown(bool shown) override;
    void SetMousePointer(int pointer) override;
    void BeginWaitPointer() override;
    void EndWaitPointer() override;
    void SetPageScrollBarShown(bool shown) override;
    bool ReadBookViewScrollTop(double &scrollTop) override;
    void ShowBook(QString &path) override;
    int ItemCount() const override;
    bool AddItem(int index) override;
    void RemoveItem(int index) override;
    void SetItemText(int index, const QString &text) override;
    void SetItemChecked(int index, bool checked) override;
    void SetItemEnabled(int index, bool enabled) override;

    // ---- Start-up (the Load event: InitMainForm, then the hook) ----
    // `commandLine` is the program's arguments joined by blanks.
    void Form_Load(const QString &commandLine = QString());
    bool SecondInstance = false;
    bool Hooked = false; // WindowHooked: the window is subclassed
    bool WindowProc(QWidget *window, QEvent *event) override;

    // ---- Opening a book ----
    void Open_file();
    // Whether the view holds no text; unless quiet, the user is told so.
    void EmptyBookCheck(bool quiet, bool &isEmpty);
    // Opens the path the way New_File_Open armed, else as a book shown for a subsystem.
    void Show_book(QString &path);
    // True when the book was taken for showing; a failure has been told and leaves the book on view.
    bool Show_book(const OpenRequest &request);
    void CheckInputFile(QString &path, QString &ext, bool &ok);
    void CheckInputArchveFile(QString &path, QString &ext, bool &ok);
    void New_File_Open();

    // ---- Load completion ----
    void FinishBookLoading();
    void ResetBookStateFlags();
    void ShowToolWindowsAfterLoad(bool skipToolWindow);
    void ShowFloatingToolWindow(const QString &action, bool force);
    bool NavigationCancelled = false;
    bool DesignModeOffComplete = false;
    QString DroppedFilePath;

    // ---- Saving ----
    // Writes the live document back to `path`; false (reported) when the file could not be written.
    [[nodiscard]] bool SaveCurrentHTML(const QString &path);
    // The "file not saved" message for a file that could not be written.
    static void ReportFileNotSaved(const QString &path);
    // The "save the changes?" question. True when the book was saved or had no
    // change; false when the user kept the change unsaved (the book stays changed).
    bool GeneralFileNotSavedWarning();
    enum class SaveQuestion { NoChange, Saved, NotSaved, SaveFailed, Cancelled };
    // The same question, telling apart "no" from a save that failed and from a
    // box closed without an answer (Escape, its close button), which cancels
    // the command that asked.
    SaveQuestion AskToSaveChangedBook();

    // ---- Keys of the book view ----
    void FileDoc_onkeydown();
    void KeyboardCommand(int keyCode, bool ctrl, bool alt);
    bool DragInProgress = false; // an element drag is under way

    // ---- Timers (one-shot, each stops itself on its tick; TimerScroll repeats while the button is held) ----
    QTimer *TimerScroll = nullptr;
    QTimer *TimerChangeScrollHeight = nullptr;
    QTimer *TimerTripleClick = nullptr;
    QTimer *TimerSel = nullptr;
    QTimer *TimerBlank = nullptr;
    QTimer *TimerAutoScroll = nullptr; // repeating, interval set by the reader's automatic scrolling
    QTimer *TimerProgScroll = nullptr; // repeating: the scroll towards a place chosen on the progress bar
    QTimer *TimerEndAll = nullptr;
    QTimer *TimerWBDrop = nullptr;
    QTimer *TimerReadyState = nullptr;
    QTimer *TimerHtwFocus = nullptr;
    QTimer *TimerRefreshBookMakers = nullptr;

signals:
    // The load of a book has completed (FinishBookLoading ran).
    void BookLoadFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildMenus();
    void MakeToolbar1();
    void InstallMenuStateOwners();
    void InstallBookInfoEntryOwners();
    PopupMenuWindow *PopupWindow(QPointer<PopupMenuWindow> &window, const char *name,
                                 const std::vector<MainMenuItem> &items);
    QPointer<PopupMenuWindow> menuEditorF_;
    QPointer<PopupMenuWindow> menuTableF_;
    QPointer<PopupMenuWindow> menuReaderF_;
    bool ViewRefusesExport();
    // `at` is the point in the book view the item's command works at.
    void MenuCommand(const MainMenuItem &item, const QPoint &at);
    void OwnMenuCommand(const QString &name);
    // Keys.
    void CancelCurrentEvent();
    bool StructureEditingKey(int key, bool ctrl, bool shift);
    bool FunctionKeyCommand(int keyCode);
    void AltKeyCommand(int keyCode);
    void InsertPictureCommand();
    void BookCorrectorCommand();
    // Mouse.
    void BindMouseHandlers();
    bool FileDoc_onmousedown(DomEvent &e);
    bool FileDoc_onmouseup(DomEvent &e);
    bool FileDoc_onmousemove(DomEvent &e);
    bool FileDoc_ondblclick(DomEvent &e);
    bool FileDoc_onselectstart(DomEvent &e);
    bool FileDoc_ondragstart(DomEvent &e);
    bool FileDoc_ondragend(DomEvent &e);
    bool FileDoc_oncontrolselect(DomEvent &e);
    void FileDoc_onfocusout();
    void Form_Deactivate();
    void TimerTripleClick_Timer();
    void TimerSel_Timer();
    void MoveDragMarker(int x, int y);
    void CurDragP_MouseUp();
    bool leftButtonDown_ = false;
    QPoint leftPress_;
    QPoint leftRelease_;
    bool dragSelecting_ = false;
    TextRange dragSelectAnchor_;
    TextRange tripleClickRange_;
    // Scrolling.
    void BuildScrolling();
    void UpdateScrollRange();
    void MirrorViewScrollRange();
    void SetPageBarValue(double value);
    void ScrollViewToBar();
    void VScroll_Change();
    void VScroll_Scroll();
    void FollowReadingPosition();
    bool HTW_onscroll(DomEvent &e);
    bool HTW_onresize(DomEvent &e);
    void TimerScroll_Timer();
    // Keys on the page boxes, clicks on the page covers and the status bar.
    bool PageControlEvent(QObject *watched, QEvent *event);
    void BuildReaderControls();
    bool ReaderControlEvent(QObject *watched, QEvent *event);
    bool pageRangeOwned_ = false; // the reader measures the bar's range
    int scrollChangeCount_ = 0;
    int resizeEventCount_ = 0;
    // Openers.
    bool OpeningRefused();
    // Every opening that replaces the book on view asks this first: false while
    // another opening runs, when the question was closed without an answer or
    // the changes could not be saved.
    bool ReadyToReplaceBook();
    void OpenDroppedFile(const QMimeData *mime, bool followFolder);
    // A book the user names by its source (open dialog, drop): when edits of it were
    // saved, the user chooses between the saved book and a new conversion, which lets
    // the saved edits go; a question closed without an answer opens nothing.
    void OpenNewBook(OpenRequest request);
    // Opens recent entry `index` (its working file, or its source when that is gone).
    void OpenRecentEntry(int index);
    void OpenNewEmptyBook();
    void ReloadBook();
    void TimerBlank_Timer();
    void InsertDroppedPictureFile(const QString &path);
    bool showingBook_ = false; // Show_book runs
    void BuildStatusBar();
    void BuildTimers();
    void InitMainForm(const QString &commandLine);
    void OpenFirstBook(const QString &commandLine);
    void DockToolWindow();
    void OnMainWindowResize();
    void ShutdownProgram();
    // The settings another copy wrote since this one read them (or all of
    // them, in a copy that ran on the defaults) become this copy's before it
    // writes its own; its book, when it has one, goes back on top.
    // Returns the working file another copy kept of this copy's book, or "".
    QString AdoptSettingsOfOtherCopies(bool ownBook);
    // Before the folders of this run go: the settings other copies wrote become
    // this copy's, the recent entries' working files that lie in `goingFolder`
    // or in LastFile move to kept-books folders, and the open book is kept in
    // LastFile unless another copy kept a version of it that this copy has not
    // saved over. False when saved work could not be copied out of `goingFolder`.
    bool KeepBooksForNextRun(bool ownBook, const QString &goingFolder);
    void KeepOtherCopysVersion();
    // False when the open book could not be copied whole into LastFile.
    bool KeepLastBook();
    void RemoveOldKeptBook();
    // The files of the book just kept in LastFile; the rest of that folder is the old copy.
    QStringList keptBookFiles_;
    // The program's work places; Temp only `withTemp`.
    void RemoveTemporaryPlaces(bool withTemp);
    // Show_book's parts.
    // `failureReason`: why the importer wrote no working file, when it says.
    bool PrepareWorkingFile(OpeningMode mode, QString &path, const QString &ext, QString &workingFile,
                            bool &skipChecks, QString &failureReason);
    void RecordBook(const OpenRequest &request, const QString &path, const QString &workingFile);
    // The mode New_File_Open arms for the next Show_book of a path.
    OpeningMode nextOpening_ = OpeningMode::Shown;
    void NavigateToWorkingFile(const QString &workingFile);
    // Puts the built subsystems' routines and windows behind their entries.
    void InstallBuiltEntryOwners();
    void RemoveBuiltEntryOwners();
    // Reader mode's routines: the paging, the covers, the switch and the temporary bookmark.
    void InstallReaderEntryOwners();
    // Installs one owner and remembers its name, so that removing them all misses none.
    void InstallBuiltEntry(EntryOwner owner);
    template<typename... Args, typename Owner>
    void InstallBuiltEntry(const Entry<Args...> &entry, Owner owner)
    {
        InstallBuiltEntry(entry.Own(std::move(owner)));
    }
    QStringList builtEntryNames_;
    // Load events of the book view.
    void HTMLread_BeforeNavigate2(const QString &url, bool &cancel);
    void HTMLread_DocumentComplete(const QString &url);
    void FileDoc_onreadystatechange();
    void BindDocument(HtmlDocument *document);

    // From a document's arrival until its load has finished, what the load does
    // to it is no change of the book.
    std::optional<NotABookChange> loading_;
    // The settings file as this copy read it: its time and size, empty when there was none.
    QString settingsSeen_;
    bool programFolderReported_ = false; // "cannot be written" is said once a run
    static QString SettingsFileStamp();
    // Whether the settings on disk are not this copy's: it ran on the defaults, or another copy wrote them since.
    bool SettingsOfOtherCopies() const;
    // Whether the book on view is one of the user's, not the program's blank page.
    bool ShowsOwnBook() const;
    // The reading place of the book on view goes into its recent entry; the
    // blank page has no entry, so the first one stays the user's book.
    void StoreShownBookPosition();

    // A blocked address whose cancelled navigation still reports completion; that report is ignored.
    QString blockedUrl_;
    bool resizeSeen_ = false;
    bool wasMinimised_ = false;
    bool closing_ = false;
    // The close's save of the book failed and the user closed without it: the fault has been told.
    bool closedAfterFailedSave_ = false;
    bool unhookedForClose_ = false; // the first close request removed the hook; a cancelled close puts it back
};

// The single main window, created on first use (without starting the program:
// the program's start calls Form_Load).
Form1Window *Form1();
// Whether the main window exists, without creating it.
bool Form1Loaded();
// Destroys the main window (the next Form1() makes a fresh one).
void UnloadForm1();
