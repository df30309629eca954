// Verexa's main window: the source view in design mode, the two status bars,
// the validation mode and schema boxes, and the File and Book commands. It
// collects the user's input, calls the core and shows the outcome.
#pragma once

#include "verexa/core/VerexaBook.h"

#include <QMainWindow>

#include <QHash>
#include <QKeySequence>

#include <functional>
#include <memory>

class ClTB;
struct DomEvent;
class HtmlView;
struct ImageList;
class QComboBox;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTimer;
class PositionHistory;
class ToolbarControl;

namespace verexa {

class Form1Window : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1Window(QWidget *parent = nullptr);
    ~Form1Window() override;

    HtmlView *HTMLread = nullptr;
    ToolbarControl *TB = nullptr;
    std::unique_ptr<ClTB> MainToolbar;
    QStatusBar *StatusMsg = nullptr;
    QStatusBar *Status = nullptr;
    QComboBox *ValidateOptL = nullptr;
    QLineEdit *SchemaFileL = nullptr;

    // One-shot timers of the loading road and the return to the temporary mark.
    QTimer *TimerWBDrop = nullptr;
    QTimer *TimerDesignMode = nullptr;
    QTimer *TimerValidate = nullptr;
    QTimer *TmpBookmarkTimer = nullptr;
    // Timers of the view's mouse: offsets and the pressed range 10 ms after a press,
    // the context menu 20 ms after a right release, the triple-click window of 500 ms,
    // and the scroll recording once scrolling has ended.
    QTimer *TimerGetOffset = nullptr;
    QTimer *TimerTrOnMouseDown = nullptr;
    QTimer *TimerPopUp = nullptr;
    QTimer *TimerTripleClick = nullptr;
    QTimer *TimerScroll = nullptr;
    // The caret panel follows the caret (keys, finds, commands) once its moves have settled.
    QTimer *TimerCaretPanel = nullptr;
    QString DroppedFilePath;
    // The view's context menu (the hidden top menu of the design).
    QMenu *MnRightClick = nullptr;
    // A menu or context-menu entry by its control name ("uOpenLastFile", "Ed_CheckId"), or null.
    QAction *MenuEntry(const QString &control) const;

    // Panel texts (1-based as the status bars count them).
    QString StatusMsgText() const;
    void SetStatusMsg(const QString &text);
    QString StatusPanel(int panel) const;
    void SetStatusPanel(int panel, const QString &text);

    void Form_Load();
    // The Load steps again, once unsaved edits have been asked about (the settings file was deleted).
    void ReloadForm1();
    // Loads a file into the view; asks first when the book holds unsaved edits.
    bool LoadFbFile(const QString &path, bool placeWindow);
    // Saves the book to its own file or a new name for it, which makes it saved; asks first when the
    // view is not well-formed.
    bool SaveFbFile(const QString &path, bool quiet);
    void uOpenFile_Click();
    void uSaveFile_Click();
    void uSaveFileAs_Click();
    void uSaveAndReload_Click();
    void uReadInExternalReader_Click();
    void uOpenLastFile_Click();
    void ValidateFbDocument();
    void ExitProgram();
    void MoveSchemaControls();
    // Shows the validation mode's schema in SchemaFileL: hidden for "namespace", the file name, or a red
    // warning when the file is missing.
    void UpdateSchemaFileLabel();
    // An .xsd file becomes the schema and the mode "schema"; any other file is ignored.
    void UseSchemaFile(const QString &path);
    void BuildToolbar();
    void ShowToolbarCustomiser();
    void SaveToolbarLayout();
    // Runs the command of the toolbar button with `key`; an unknown key does nothing.
    void ToolbarKeyCommand(const QString &key);
    void GoToTemporalBookmark();
    // Fills the context globals from the tag at the caret, enables the entries and pops the menu up.
    void PrepareContextMenu();
    // The enabling rules run when the File and the Tools menus open.
    void uFile_Opening();
    void uTools_Opening();
    // Shows the shared find window (owned by the window from the toolbar, by none from the menu).
    void showFindWindow(QWidget *owner);
    // Clears BookSaved for a key that changes the text (the document's own change notice catches the rest).
    void MarkBookChangedByKey(int keyCode, bool ctrl, bool alt, bool shift);
    // The view's positions (scrollTop as a share of scrollHeight): `reset` starts the history at the
    // current one, otherwise the current one is recorded unless it is within a pixel of the last.
    void TrackScrollPosition(bool record, bool reset);
    // One step back ("up") or forward ("down") through the history; a beep at either end.
    void PageUpDown(const QString &direction);

    QStringList ViewLines() const;
    bool IsSourceViewEmpty() const;
    void ShowCaretPositionInStatus();
    void ShowFileLengthInStatus();
    void WriteEmptyViewPage(const QString &caption, const QString &message, const QString &sound);
    void WriteWelcomePage();
    // True when the user chose to go on (after saving, or without).
    bool ConfirmLeavingBook();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The stored place, wholly on the screen, never narrower than the contents need, and clear of the
    // tool windows of the program that started Verexa (Quillery's Corrector).
    void PlaceAsStored();
    void buildControls();
    void makeTB(QWidget *parent);
    void showOutcome(const BookOutcome &outcome);
    void HTMLread_BeforeNavigate2(const QString &url, bool *cancel);
    void HTMLread_DocumentComplete(const QString &url);
    void FileDoc_onreadystatechange();
    void FileDoc_onkeydown(DomEvent &event);
    void FileDoc_onmousedown(DomEvent &event);
    void FileDoc_onmouseup(DomEvent &event);
    bool FileDoc_ondblclick(DomEvent &event);
    bool insideClientArea(const DomEvent &event) const;
    void attachViewHandlers();
    void buildTimers();
    void buildEditMenus();
    void showSpecialCharacters();
    void showSpellCheck();
    QAction *addEntry(QMenu *menu, const QString &control, const QString &caption, void (Form1Window::*action)(),
                      const QKeySequence &key = {});
    QAction *addEntry(QMenu *menu, const QString &control, const QString &caption, std::function<void()> action,
                      const QKeySequence &key = {});
    QHash<QString, QAction *> entries;
    void ShowTimeAndDate();
    void NotAvailableYet();
    void ToolEntry(const QString &control);
    void PictureEntry(const QString &control);
    void TagEntry(const QString &control);
    void CleanerEntry(const QString &control);
    // Writes the view as a file, without marking the book saved (also the reader's temporary copy, for which
    // `bookFile` is false: only the book's own file numbers the view's lines).
    bool writeBookFile(const QString &path, bool quiet, bool bookFile);
    void moveCaretToError(qsizetype distance);
    void selectGenreHelp();
    std::unique_ptr<ImageList> TBImages;
    std::unique_ptr<PositionHistory> positionHistory;
};

Form1Window *Form1();

} // namespace verexa
