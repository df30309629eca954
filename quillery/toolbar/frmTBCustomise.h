#pragma once

// The window " Customise Toolbar": which buttons the toolbar shows, in which order, and where
// separators stand. Every command changes the toolbar at once; "Reset" goes back to the state
// the window opened with, "Default" to the built-in layout.

#include <QDialog>

class ClTB;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class frmTBCustomise : public QDialog
{
    Q_OBJECT

public:
    frmTBCustomise(ClTB &toolbar, QWidget *owner = nullptr);

    // Rebuilds the toolbar from the toolbar list.
    void UpdateTB();
    // Fills the two visible lists from the toolbar and the records.
    void LoadLVs();

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdReset_Click();
    void cmdDefault_Click();
    void CboText_Click(int index);
    void cboImages_Click(int index);

    QLabel *Label1;
    QLabel *Label2;
    QListWidget *LVLeft; // available entries
    QListWidget *LVRight; // the toolbar's buttons
    QListWidget *LVLeftDef; // never shown: the two lists as the window opened
    QListWidget *LVRightDef;
    QPushButton *cmdAdd;
    QPushButton *cmdRemove;
    QPushButton *cmdClose;
    QPushButton *cmdReset;
    QPushButton *cmdDefault;
    QPushButton *cmdUp;
    QPushButton *cmdDown;
    // The two options stand beyond the window's right edge, out of the user's sight.
    QLabel *Label3;
    QComboBox *CboText;
    QLabel *Label4;
    QComboBox *cboImages;

private:
    // An entry for record `r` (0: the "   Separator" entry at the top of the available list).
    QListWidgetItem *EntryFor(int r) const;
    static QListWidgetItem *CopyOf(const QListWidgetItem *entry);
    static int Tag(const QListWidgetItem *entry);
    void FillLists(QListWidget *available, QListWidget *onToolbar) const;
    void SelectOption(QComboBox *box, int index);
    void SwapWithNeighbour(int step);

    ClTB &tb_;
    int OpenNoText = 0;
    int OpenLargeIcons = 0;
};

// Shows the dialog modally for `toolbar`, owned by `owner`.
void ShowCustomiseToolbar(ClTB &toolbar, QWidget *owner);
