#pragma once

class QString;

// What the shared libraries need of the main window, one narrow interface per
// concern. The main window installs each when it is made and removes it (with
// nullptr) when it goes; while none is installed, status texts go nowhere, the
// recent-books menu is left alone, and no book is shown.

// Status and progress: the status bar's panels, the page-number box and the
// screen's mouse pointer.
class StatusServices
{
public:
    virtual ~StatusServices() = default;
    // The status-bar panel with the key "TotPg", "msg", "SymNum" or "Time".
    virtual void SetStatusPanelText(const QString &key, const QString &text) = 0;
    virtual void SetPageBoxShown(bool shown) = 0;
    virtual void SetMousePointer(int pointer) = 0; // 0 the default, 11 the hourglass
    // The hourglass over whatever pointer is set, nested: each BeginWaitPointer is ended by one EndWaitPointer.
    virtual void BeginWaitPointer() = 0;
    virtual void EndWaitPointer() = 0;
};

// The shown document: the book view and the program's own page scroll bar.
class ShownDocument
{
public:
    virtual ~ShownDocument() = default;
    virtual void SetPageScrollBarShown(bool shown) = 0;
    // The body scrollTop of the book view's document; false while the view holds no document.
    virtual bool ReadBookViewScrollTop(double &scrollTop) = 0;
    virtual void ShowBook(QString &path) = 0;
};

// The recent-books menu: item 0 always exists, the others are added behind the last one and removed.
class RecentBooksMenu
{
public:
    virtual ~RecentBooksMenu() = default;
    virtual int ItemCount() const = 0;
    virtual bool AddItem(int index) = 0; // false when the item could not be made
    virtual void RemoveItem(int index) = 0;
    virtual void SetItemText(int index, const QString &text) = 0;
    virtual void SetItemChecked(int index, bool checked) = 0;
    virtual void SetItemEnabled(int index, bool enabled) = 0;
};

void InstallStatusServices(StatusServices *services);
StatusServices *InstalledStatusServices();
void InstallShownDocument(ShownDocument *document);
ShownDocument *InstalledShownDocument();
void InstallRecentBooksMenu(RecentBooksMenu *menu);
RecentBooksMenu *InstalledRecentBooksMenu();
