// The Book Cleaner window: the rule table of one rule file with its comment
// page, the file and row commands, the three rule sets that imports run, and
// "apply" to the loaded book. One modeless instance (CleanUpF()).
#pragma once

#include "quillery/cleaner/RuleTable.h"

#include <QWidget>

#include <functional>

class CleanerTableView;
class HtmlView;
class QComboBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
struct EditingContext;

class CleanUpWindow : public QWidget
{
    Q_OBJECT

public:
    // `book` gives the view of the loaded book, or null when none is loaded.
    explicit CleanUpWindow(std::function<HtmlView *()> book, QWidget *parent = nullptr);
    ~CleanUpWindow() override;

    CleanerTableView *ListDH = nullptr;
    HtmlView *CommentDH = nullptr;
    QPushButton *ApplyB = nullptr;
    QRadioButton *CleanAllB = nullptr;
    QRadioButton *CleanSelB = nullptr;
    QPushButton *LoadB = nullptr;
    QPushButton *SaveB = nullptr;
    QPushButton *NewB = nullptr;
    QPushButton *AddB = nullptr;
    QPushButton *RemoveB = nullptr;
    QPushButton *ComEditorB = nullptr;
    QPushButton *ShowCommB = nullptr;
    QPushButton *HelpB = nullptr;
    QComboBox *InBeforeFormatL = nullptr;
    QComboBox *InAfterFormatL = nullptr;
    QComboBox *OutputL = nullptr;
    QMenuBar *MenuBar = nullptr;
    QMenu *MnuCLeanUp = nullptr; // the table's context menu
    QMenu *MnuCLeanUpComment = nullptr;

    // Rule-file commands.
    [[nodiscard]] bool ReadCleanerRuleFile(const QString &path); // shows the file; false when it is missing or damaged
    [[nodiscard]] bool WriteCleanerRuleFile(const QString &path); // the table as shown; empty path: the current file
    void NewCleanUpTable(bool keepName);
    void LoadCleanUpFileFromDialog();
    void SaveCleanUpFileAs();
    void DeleteCleanUpFiles();
    void ImportOldCleanUpFile();
    [[nodiscard]] bool ConvertOldCleanUpFile(const QString &path);
    // A rule file dropped on the window is opened 200 ms later, when it still exists.
    void OpenDroppedFile(const QString &path);

    // The rule sets.
    void FillRuleSetList(QComboBox *list, const QString &setName);
    void ChooseRuleSet(QComboBox *list, const QString &which);

    void CleanUp_LoadedBook();
    // The table's font, kept in the settings; the rows grow with it.
    void ShowTableFontDialog();
    // The font dialog's callback: takes over its valid choices.
    void FontDlg_BookCleanerFont();
    // The formatting bar on the comment page.
    void ShowCommentEditor();
    // The stored comment font on the comment page's body.
    void ApplyCommentFont();
    qint16 GetCleanUpScope() const;
    void ShowCleanUpScope(qint16 scope);

    QString CommentPageFile() const; // the comment page of this running copy
    RuleTable TableShown() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildMenus();
    QWidget *buildButtons();
    QWidget *buildRuleSetLists();
    void showCaption(bool saved);
    void showComment(const QByteArray &page);
    void showTable(const RuleTable &table);
    void showMessage(const QString &text);
    void showHelp();
    void showCommentInWindow();
    void restoreProgramFolder();

    std::function<HtmlView *()> m_book;
    QByteArray m_loadedComment; // the comment as read, kept byte for byte until edited
    quint64 m_commentShownVersion = 0; // the comment page as shown, its font applied
    QString m_lastSaveAsName;
    bool m_listFilling = false;
};

// The single instance, created on first use; it closes with `mainWindow`.
CleanUpWindow *CleanUpF(std::function<HtmlView *()> book = {}, QWidget *mainWindow = nullptr);
// What the main window installs for its "CleanUpF" entry: shows the window.
std::function<void()> CleanUpFEntry(QWidget *mainWindow, std::function<HtmlView *()> book);

// The default comment page, from the comment font settings.
QString DefaultCleanerCommentPage();
