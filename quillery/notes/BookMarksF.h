// The "Notes and Links" window: the book's notes and links side by side with
// their pages, the chosen anchor's name, target and kind, and the buttons that
// add, remove and rename them. One instance, modeless, owned by the main window.
#pragma once

#include "quillery/notes/NoteLinkLists.h"

#include <QWidget>

#include <functional>

class HtmlView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the window needs of the main window.
struct NotesWindowBook
{
    std::function<HtmlView *()> view; // the book view, null while no book is open
    std::function<void()> jumped; // after a jump to an entry: the main window's scroll bar follows the view
};

class BookMarksWindow : public QWidget
{
    Q_OBJECT

public:
    BookMarksWindow(NotesWindowBook book, QWidget *owner);

    QLineEdit *NameT, *HrefT, *AnchorTypeT;
    QGroupBox *FrName, *FrBmark, *FrLink, *FrShowOnLoad;
    QCheckBox *NameL, *HrefL, *TypeT, *Check1, *BmkSelL, *Check2, *LnkSelL, *ShowOnLoadLab;
    QPushButton *SetNewAttributesB, *ButFocusB;
    QListWidget *BookmarksL, *BookmarksPageL, *LinksL, *LinksPageL;
    QPushButton *AddBookmarkB, *RemoveBookmarkB, *ClearAllBookmarksB;
    QPushButton *AddLinkB, *RemoveLinkB, *ClearAllLinksB;
    QLineEdit *TotBookmarksT, *BmkSelT, *TotLinksT, *LnkSelT;
    QComboBox *ShowOnLoadL;
    QPushButton *RefreshB, *AutoAddB, *Help;

    // The lists' modes (also their frames' captions) and the chosen anchor.
    QString NotesListMode, LinksListMode, ShownName, ShownHref, LastClickedList;

    void ShowListsByChoice();
    void ShowAllNotes(bool selectRemembered);
    void ShowBadNotes();
    void ShowEmptyNotes();
    void ShowAllLinks();
    void ShowEmptyLinks();
    void ShowLinksOfChosenNote();
    void ShowNotesOfChosenLink();
    void ShowAnchorAttributes(const QString &kind);
    void ShowSelectedCounts();
    void GoToChosenNote();
    void GoToChosenLink();

    void AddNote();
    void AddNoteLink();
    void RemoveSelectedNotes();
    void RemoveAllNotes();
    void RemoveSelectedLinks();
    void RemoveAllLinks();
    void ChangeAnchorAttributes();

    void BookmarksL_Click();
    void LinksL_Click();
    void ShowOnLoadL_Click();
    void Help_Click();

    // The listed anchors, entry for entry.
    const AnchorEntries &NoteAnchors() const { return notes; }
    const AnchorEntries &LinkAnchors() const { return links; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BeginBusyCaption(const QString &text);
    void EndBusyCaption();
    void LayoutControls();
    void StoreShowOnLoadChoice(bool fromList);
    void ClearAnchorBoxes();
    void fillNotes(AnchorEntries entries);
    void fillLinks(AnchorEntries entries);
    void selectEntry(QListWidget *list, int row);
    void setFrameCaption(QGroupBox *frame, const QString &mode, bool red);
    void goTo(const AnchorEntry &entry, bool windowFirst);
    void rebuildNotesByMode();
    void rebuildLinksByMode();
    HtmlView *bookView() const;

    NotesWindowBook book;
    AnchorEntries notes, links;
    QString noteToSelect;
    bool filling = false; // rebuilding a list: its selection changes are no clicks
    int widenedForTexts = 0; // pixels the window grew beyond its design for its texts
};

// The window, created and placed beside `owner` on first use.
BookMarksWindow *BookMarksF(const NotesWindowBook &book, QWidget *owner);
// The open window, or null.
BookMarksWindow *OpenBookMarksF();
