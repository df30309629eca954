#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QAction;
class ToolbarControl;
struct ImageList;

// The place of the contents button in the corrector strip and its two pictures, set at each load.
inline int ContentsButtonIndex = 11;
inline int ContentsButtonInsertImage = 14;
inline int ContentsButtonDeleteImage = 20;

// The corrector's floating palette: a window without a title bar at the main window's right
// edge, with its own caption strip, four toolbars, a shrunk two-column form, dragging by the
// mouse and a menu of placement options. Positions are worked out in twips.
class ToolFloatFWindow : public QWidget
{
    Q_OBJECT

public:
    // `owner`: the main window when the tool window is kept above it ("put on top").
    explicit ToolFloatFWindow(QWidget *owner);
    ~ToolFloatFWindow() override;

    QWidget *BorderTop;
    QWidget *BorderBot;
    QWidget *BorderLeft;
    QWidget *BorderRight;
    QLabel *Cap;
    ToolbarControl *ToolbarClose;
    QWidget *Picture1;
    // The kind of the element selected in the book, as the status panel "SymNum" shows it.
    QLabel *ElNameL;
    QWidget *Picture2;
    ToolbarControl *ToolbarCorrect;
    ToolbarControl *ToolbarFormat;
    ToolbarControl *ToolbarUpDown;
    QMenu *MnuPop;
    QAction *MnOnTop;
    QAction *w0;
    QAction *MnMoveWithMainWin;
    QAction *MnMoveInsideScreen;

    // Lays the window out for ToolFloatShrunk and places it against the main window.
    void FloatingForm_Arrange();
    void RefreshToolbars();
    void SetCaptionColors(bool active);
    // Prepares the placement menu and pops it up at the mouse.
    void ShowToolWindowMenu();
    // The command of a button's key on one of the four toolbars.
    void ToolbarCorrect_ButtonClick(const QString &key);
    void ToolbarFormat_ButtonClick(const QString &key);
    void ToolbarUpDown_ButtonClick(const QString &key);
    void ToolbarClose_ButtonClick(const QString &key);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MakeToolbars();
    void Form_Load();
    void BeginToolWindowDrag(QPoint globalPosition);
    void DragToolWindow(QPoint globalPosition);
    void EndToolWindowDrag();
    void ToggleToolFloatOnTop();

    bool Dragging = false;
    QPoint dragStart_; // the mouse at the press, on the screen
    QPoint dragOrigin_; // the window's place at the press
    double PixelX = 15;
    double PixelY = 15;
    double CorrectorTop = 0;
};

// The tool window, created on first use (owned by the main window when `owner` is given).
ToolFloatFWindow *ToolFloatF(QWidget *owner = nullptr);
bool ToolFloatFLoaded();
// Closes the window (its close steps run) and releases it; the next use makes it afresh.
void UnloadToolFloatF();
