// The settings window: the folders to search, each with a tick, and the extension list. It edits the
// settings in place; the search window writes them to the file when it closes.
#pragma once

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class SettingsForm : public QWidget
{
public:
    explicit SettingsForm(QWidget *owner);

    // The controls into the settings, and the ticked folders into the search window's folder box.
    void FillArraysFromControls();

    QGroupBox *FrPaths, *FrExts;
    QListWidget *LibraryPathsL;
    QPushButton *AddB, *RemoveB, *DefaultB, *CloseB;
    QLineEdit *ExtsT;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FillControlsFromArrays();
    void RemoveHighlightedFolder();
};

// The one settings window (owned by the search window), created on first use.
SettingsForm *SettingsF();
void ShowSettingsF();
// Closes the settings window and the folder chooser with the search window.
void CloseSettingsWindows();
