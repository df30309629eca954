// The "Join Books" window: an ordered list of text or HTML files, filled by a
// search of one folder or by dropping files, joined into one file that can be
// opened as a book or handed to the outside converter.
#pragma once

#include "quillery/bookwin/FoundFileGroups.h"
#include "quillery/bookwin/WindowSearch.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class JoinFilesWindow : public QWidget
{
    Q_OBJECT

public:
    JoinFilesWindow();

    QComboBox *FileExtB = nullptr;
    QPushButton *PathToSearch = nullptr;
    QLineEdit *PathToSearchT = nullptr;
    QCheckBox *SortFilesB = nullptr;
    QCheckBox *DeleteJoinedFilesB = nullptr;
    QCheckBox *MarkPartsB = nullptr;
    QListWidget *FoundBooksL = nullptr; // in adding order
    QListWidget *FoundBooksSL = nullptr; // the same paths, sorted
    QLabel *Label3 = nullptr;
    QPushButton *FindB = nullptr;
    QPushButton *StopB = nullptr;
    QPushButton *RemoveB = nullptr;
    QPushButton *ClearB = nullptr;
    QPushButton *EditB = nullptr;
    QPushButton *LoadB = nullptr;
    QPushButton *JoinFilesB = nullptr;
    QPushButton *HelpB = nullptr;
    QLabel *FileSavedL = nullptr;
    QLineEdit *Text1 = nullptr;

    void SearchForFilesToJoin();
    void AddDroppedFiles(const QStringList &paths);
    void ProposeJoinedFileName();
    void RemoveSelected();
    void SortFilesB_Click();
    void ClearB_Click();
    void PathToSearch_Click();
    void JoinFilesB_Click();
    void EditB_Click();
    void LoadB_Click();
    void StopB_Click();
    QString lastJoinedFile() const { return lastJoinedFile_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *visibleList() const;
    QStringList visibleEntries() const;
    void addEntry(const QString &path);
    void showCount();

    QString lastJoinedFile_;
    FoundFileGroups found_{[this](const QString &path) { addEntry(path); }}; // by the running search
    WindowSearch search_{this};
};

// The window's single instance, created and loaded on first use; "load" and
// closing release it.
JoinFilesWindow *JoinFilesF();
