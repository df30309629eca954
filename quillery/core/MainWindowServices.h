#pragma once

#include <QList>

class QAction;
class QString;
class QWidget;

// What the program core needs of the main window. The main window installs
// itself when it is made; while none is installed, status texts go nowhere,
// the recent-books menu is left alone and the core's windows have no owner.
class MainWindowServices
{
public:
    virtual ~MainWindowServices() = default;

    virtual QWidget *Window() = 0; // owner of the core's windows and the one they centre on
    // The status-bar panel with the key "TotPg", "msg", "SymNum" or "Time".
    virtual void SetStatusPanelText(const QString &key, const QString &text) = 0;
    virtual void SetPageBoxShown(bool shown) = 0;
    virtual void SetPageScrollBarShown(bool shown) = 0; // the program's own page scroll bar

    // Recent books menu: item 0 always exists, the others are added behind the last one and removed.
    virtual QList<QAction *> RecentBookItems() const = 0;
    virtual QAction *AddRecentBookItem(int index) = 0;
    virtual void RemoveRecentBookItem(int index) = 0;

    // The body scrollTop of the book view's document; false while the view holds no document.
    virtual bool ReadBookViewScrollTop(double &scrollTop) = 0;
    virtual void ShowBook(QString &path) = 0;
};

// nullptr removes the installed services.
void InstallMainWindowServices(MainWindowServices *services);
MainWindowServices *InstalledMainWindowServices();
// The installed main window, or nullptr.
QWidget *ServicedMainWindow();
