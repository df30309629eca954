// The output folders window: the folders the DuredirBook export and the own book files are written to,
// each typed or picked with the folder chooser, and the defaults put back. The settings record's eight
// other output folders are carried in boxes that are never shown.
#pragma once

#include <QWidget>

#include <array>

class QLineEdit;
class QPushButton;
class QToolButton;

class SetPathWindow : public QWidget
{
    Q_OBJECT

public:
    SetPathWindow();
    ~SetPathWindow() override;

    QLineEdit *PathFb2T = nullptr;
    QLineEdit *PathLwT = nullptr;
    QToolButton *PathFb2B = nullptr;
    QToolButton *PathLwB = nullptr;
    QPushButton *DefaultB = nullptr;
    QPushButton *exit = nullptr;

    void PathFb2B_Click();
    void PathLwB_Click();
    void DefaultB_Click();
    void exit_Click();

private:
    struct FolderRow
    {
        QString *folder;
        const QString *defaultFolder;
        QLineEdit *box;
    };
    void Browse(FolderRow &row, const QString &title);

    std::array<FolderRow, 10> rows_{};
};

// The window's one instance, loaded hidden when it is not loaded yet (the folder chooser's owner).
SetPathWindow &SetPathF();
bool SetPathFExists();
// The "set path" button of the settings dialog: the window shown modeless, without an owner.
void ShowSetPathF();

// The folder chooser over the output folders window: the chosen folder, or "0" when cancelled.
QString BrowseForFolder(const QString &title);
