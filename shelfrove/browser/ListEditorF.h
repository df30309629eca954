#pragma once

#include "shelfrove/browser/LinkListFiles.h"

#include <QListWidget>
#include <functional>

class QLineEdit;
class QPushButton;

// The visible list of an editor: it reports its mouse to the window's drag rule (y in twips from its top).
class LinkListBox : public QListWidget
{
public:
    explicit LinkListBox(QWidget *parent);
    std::function<void()> MouseDown;
    std::function<void(double y)> MouseMove;
    std::function<void()> MouseUp;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The editor of one link list: the network libraries (LibsF) or the search engines (SearchF). The window
// reads its list file when it opens and writes it when the user is done; a double-click opens an entry in the
// browser window's library pane or search pane.
class ListEditorWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ListEditorWindow(LinkListKind kind);

    LinkListBox *ListNames = nullptr;
    QListWidget *ListUrls = nullptr; // hidden: the URLs row for row
    QLineEdit *Text1 = nullptr; // the in-place rename box
    QPushButton *remove1 = nullptr;
    QPushButton *rename1 = nullptr;
    QPushButton *done1 = nullptr;
    QPushButton *default1 = nullptr;
    QPushButton *HelpB = nullptr;

    QStringList LinkNames, LinkUrls;
    QString ListFile, DefaultListFile;

    void Form_Load();
    void Form_Resize();
    void FillLists();
    void ListNames_Click();
    void ListNames_DblClick();
    void remove1_Click();
    void done1_Click();
    void default1_Click();
    void HelpB_Click();
    // Appends a page; false, nothing added, for an address that is not a web or ftp one, holds a control
    // character, or a title naming a server that could not be found.
    bool AddLink(const QString &title, const QString &url);

    // Renaming in place and reordering by dragging; y in twips from the top of the list.
    void rename1_Click();
    void Text1_End();
    void ListNames_MouseDown();
    void ListNames_MouseMove(double y);
    void ListNames_MouseUp();

    // Drag state.
    bool MouseIsDown = false, InMouseUp = false, Dragging = false;
    qint16 DragFromRow = -1, DropRow = 0;
    float LastMouseY = -1;
    qint32 RenameRow = 0;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes the rows to the list file unless they are what it holds; a file that was not read whole is written
    // over only when the user says so. False, the file kept, when the user says no or the write fails (told).
    bool SaveShownList();
    int FirstVisibleRow() const;
    void SelectRow(int row);

    LinkListKind kind;
    QStringList savedNames, savedUrls; // the rows as the list file holds them
    bool fileReadWhole = true; // the list file holds nothing the rows lack: it may be written over unasked
    double initialWidth = 0, initialHeight = 0, initialListWidth = 0, initialButtonsLeft = 0;
    bool resizing = false;
};

// The two windows' single instances, made (and their lists read) on first use.
ListEditorWindow *LibsF();
ListEditorWindow *SearchF();
// Close a window without saving, when it is open.
void LibsFExit();
void SearchFExit();

// Append the page shown in the library pane or in the search pane to the window's list and show the window;
// the search engines' list is read again from its file first.
bool AddLinkFromBrowser(const QString &title, const QString &url);
bool AddLinkFromBrowser1(const QString &title, const QString &url);
