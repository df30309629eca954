// Verexa's main window: the source view in design mode, the two status bars,
// the validation mode and schema boxes, and the File and Book commands. It
// collects the user's input, calls the core and shows the outcome.
#pragma once

#include "verexa/core/VerexaBook.h"

#include <QMainWindow>

class HtmlView;
class QComboBox;
class QLabel;
class QStatusBar;

namespace verexa {

class Form1Window : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1Window(QWidget *parent = nullptr);
    ~Form1Window() override;

    HtmlView *HTMLread = nullptr;
    QStatusBar *StatusMsg = nullptr;
    QStatusBar *Status = nullptr;
    QComboBox *ValidateOptL = nullptr;
    QComboBox *SchemaFileL = nullptr;

    // Panel texts (1-based as the status bars count them).
    QString StatusMsgText() const;
    void SetStatusMsg(const QString &text);
    QString StatusPanel(int panel) const;
    void SetStatusPanel(int panel, const QString &text);

    void Form_Load();
    // Loads a file into the view; asks first when the book holds unsaved edits.
    bool LoadFbFile(const QString &path, bool placeWindow);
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

private:
    void buildMenus();
    void buildControls();
    void showOutcome(const BookOutcome &outcome);
    void HTMLread_BeforeNavigate2(const QString &url, bool *cancel);
    void HTMLread_DocumentComplete(const QString &url);
    void moveCaretToError(qsizetype distance);
    void selectGenreHelp();
    void fillSchemaList();
    bool closing = false;
};

Form1Window *Form1();

} // namespace verexa
