// The "Find Book" window: finds book files by a name mask in one folder tree or
// on every local disk, lists their full paths in order, and opens the chosen
// one or hands it to the outside converter.
#pragma once

#include "quillery/bookwin/FoundFileGroups.h"
#include "quillery/bookwin/WindowSearch.h"

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

inline const QString AllHardDrives = QStringLiteral("all hard drives");

// Whether a mounted file system is a local disk: a block device that is not a
// pseudo, network or user-space file system.
bool IsLocalDiskVolume(const QString &device, const QString &fileSystemType);
// The roots of the mounted local disks that are ready, in mount order.
QStringList LocalDiskRoots();

class FindBookWindow : public QWidget
{
    Q_OBJECT

public:
    FindBookWindow();

    QLineEdit *FindWhatB = nullptr;
    QLineEdit *SearchInB = nullptr;
    QComboBox *Drive1 = nullptr;
    QTreeView *Dir1 = nullptr;
    QPushButton *FindB = nullptr;
    QPushButton *StopB = nullptr;
    QListWidget *FoundBooksL = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *OpenB = nullptr;
    QPushButton *EditB = nullptr;

    // Empties the list and fills it from `searchDir` (a folder, or "all hard drives").
    void SearchForBook(const QString &filenameToFind, const QString &searchDir);
    void FindB_Click();
    void StopB_Click();
    void OpenB_Click();
    void EditB_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString selectedExistingPath() const;
    void showFolderOfDrive(const QString &root);

    QFileSystemModel *folders_ = nullptr;
    QString searchStartFolder_; // the folder box's text before the walk showed its folders
    FoundFileGroups found_; // by the running search
    WindowSearch search_{this};
};

// True while the window is loaded.
inline bool FindBookFormShown = false;

// The window's single instance, created and loaded on first use.
FindBookWindow *FindBookF();
