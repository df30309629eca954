// The drive and folder chooser: one toggle button per mounted volume and the folder tree of the pressed one;
// "add path" puts the folder shown at the top of the settings window's folder list, ticked.
#pragma once

#include "tallyquest/engine/Drives.h"

#include <QWidget>

class QFileSystemModel;
class QGroupBox;
class QListWidget;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeView;

class ChoosePathForm : public QWidget
{
public:
    explicit ChoosePathForm(QWidget *owner);

    QString ShownFolder() const; // the folder "add path" adds
    void ShowFolder(const QString &folder);
    void AddChosenPath(QListWidget *list);
    QToolButton *DriveButton(const QString &key) const;

    QToolBar *TB;
    QTreeView *Dir1;
    QGroupBox *FrSetPaths;
    QPushButton *AddPathB, *CloseB;
    DriveListRecord Drives;
    bool Loaded = false; // false when there was no drive to offer

private:
    void PreselectFromSettings();
    void OpenDrive(QToolButton *button);
    QFileSystemModel *folders;
};

ChoosePathForm *ChoosePathF();
bool ChoosePathFLoaded();
void ShowChoosePathF();
