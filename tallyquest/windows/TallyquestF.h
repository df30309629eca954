// The search window: the text to find, the folders to search, the search run and the result list with its
// sort, "find in found" and file commands.
#pragma once

#include "platform/process/DesktopActions.h"
#include "quillery/windows/HookWinSubs.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeView;
class ResultListModel;

class TallyquestForm : public QWidget, public IHookSink
{
public:
    TallyquestForm();
    ~TallyquestForm() override;

    void MakeSearchInText();
    void ExitTallyquest();
    void IniFindLM(bool SetFucusOnBut = false);
    void FindText(int &FoundRowN0, QString &cFindCap0, int &FoundPos0, bool MatchCase, bool WholeWord,
                  bool UnselectLastFound);
    void SortResultList();
    // Closes the window as the user would; `closed` runs once it has saved and closed (after a run ends).
    void CloseAsUser(std::function<void()> closed);
    ResultListModel *Rows() const { return model; }

    QLabel *Label1, *Label2;
    QLineEdit *FindWhatB;
    QComboBox *DirToSearchB;
    QToolButton *PathB;
    QGroupBox *Frame1, *Frame2;
    QComboBox *SortedByL;
    QCheckBox *SortAscendingB;
    QToolButton *FindNameB;
    QLineEdit *FindNameT;
    QLabel *Text3;
    QComboBox *FindWhereL;
    QTreeView *FileListL;
    QLineEdit *EdCellT;
    QPushButton *FindB, *StopB, *GoB, *ViewB, *DeleteB, *HelpB;
    QCheckBox *AutoStartSearchB;
    QLabel *Status;
    QTimer *TimerStartSeach;

    // "find in found": the row last clicked or found (1-based, 0 for none) and the last hit.
    int CurrentListItem = 0;
    int LastFoundRow = 0;
    int LastFoundPos = 0;
    QString FindState;
    QString SelectedFilePath;

protected:
    bool WindowProc(QWidget *window, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    void LoadForm();
    // Gives the controls the room their texts need; the resize passes measure from the fitted window.
    void FitToTexts();
    void ShowSettingsInControls();
    void BuildResultColumns();
    void StartSearch();
    void ArrangeControls();
    void OpenReadme();
    // Hands the file to the desktop; says so when nothing there could take it.
    void AskDesktop(DesktopAction action, const QString &path, const QString &failure);
    void UpdateSelectedFile();
    void DeleteSelectedFiles();
    void GoToFile();
    void ViewFile();
    void ScrollListToCell(int row, int column, bool keepHorizontal);
    void PlaceMarker(int row, int column, int position, int length);
    void HookEditCell();
    void UnhookEditCell();
    void FindMiss(QString &cFindCap0);

    ResultListModel *model;
    double LastFormWidth = 0, LastFormHeight = 0; // the client area at the last layout
    std::vector<QWidget *> BottomRowControls, WidthStretchControls;
    bool EditCellHooked = false;
    bool running = false;
    bool closeAfterRun = false;
    std::vector<std::function<void()>> closedCallbacks;
};

// The one search window, created (and loaded) on first use.
TallyquestForm *TallyquestF();
// Removes the search window (tests start each case with a fresh one).
void UnloadTallyquestF();
