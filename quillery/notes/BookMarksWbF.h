// The bookmarks window: every named anchor of the open book with its page,
// beside it the links to the chosen bookmark or the book's outer links, and
// the buttons that add and remove bookmarks, bookmark links and outer links.
// Its lists are HTML pages in browse-mode views; an entry is chosen by its
// highlight colour. No menu opens it: it is reached by its entry name only.
#pragma once

#include "quillery/notes/BookMarksF.h"
#include "quillery/notes/NoteLinkLists.h"

#include <QWidget>

class HtmlDocument;
class HtmlView;
class QLabel;
class QPushButton;

class BookMarksWbWindow : public QWidget
{
    Q_OBJECT

public:
    BookMarksWbWindow(NotesWindowBook book, QWidget *owner);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *nameL, *urlL;
    HtmlView *BookmarkPosL, *BookmarksNamesL, *RefsPage, *BookmarksRefL, *nameT, *urlT;
    QPushButton *Help, *Add, *Remove, *ClearAll, *AddRef, *RemoveRef, *ClearAllRef, *doneLink, *CancelLink;

    // The lists, rebuilt from the book. GetBookmarks ends with the outer links.
    void GetBookmarks(bool highlightNewest);
    void GetBookmarkLinks();
    void GetOuterLinks();
    void UpdateAllBookmarksWb(bool highlightNewest) { GetBookmarks(highlightNewest); }

    // The first highlighted entry of each list, -1 for none.
    int GetChosenBookmark() const;
    int GetChosenLink() const;
    void ClearBookmarkHighlights();
    void HighLightChosenBookmark(int entry);

    // What a click (with Ctrl: one more chosen bookmark) or a double click (`go`) on an entry does.
    void ChooseBookmarkEntry(int entry, bool ctrl, bool go);
    void ChooseLinkEntry(int entry, bool go);
    // The hint under the caption: back to the outer links.
    void Label5_Click();

    void Add_Click();
    void AddRef_Click();
    void doneLink_Click();
    void CancelLink_Click();
    void RemoveChosenBookmark();
    void ClearAllBookmarks();
    void RemoveChosenLink();
    void ClearListedLinks();
    void GoToBookmark(int entry);
    void GoToLink(int entry);
    void Help_Click();

    const AnchorEntries &Bookmarks() const { return bookmarks; }
    const AnchorEntries &ListedLinks() const { return links; }
    bool OuterLinksListed() const { return outerListed; }

    int BookmarkCounter = 0; // the number of the last bookmark or bookmark link made
    bool OuterLinkEntry = false;
    int ChosenBookmarkEntry = -1, ChosenLinkEntry = -1;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HtmlView *listView(bool pageColumn, bool scrollBars);
    void listen(HtmlView *list, HtmlView *pages, bool bookmarkList);
    void LayoutControls();
    void showLinks(AnchorEntries entries, bool outer);
    void setLinkHeader(const QString &caption);
    static inline const QString BookmarkLinkHeader = QStringLiteral("bookmark link name");
    void centreHint();
    void closeOuterLinkEntry();
    std::vector<HtmlElement> chosenBookmarks() const;
    void beginWait(const QString &what);
    void endWait();
    HtmlView *bookView() const;

    NotesWindowBook book;
    AnchorEntries bookmarks, links;
    bool outerListed = false;
    double loadListHeight = 0, loadButtonTop = 0;
};

// The window, made on first use.
BookMarksWbWindow *BookMarksWbF(const NotesWindowBook &book, QWidget *owner);
// The open window, or null.
BookMarksWbWindow *OpenBookMarksWbF();
