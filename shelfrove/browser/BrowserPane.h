#pragma once

#include <QWidget>
#include <functional>

class HandedTransfer;

// One web pane of the browser window: the operations the window asks of it and the events it reports.
// The window sees panes only through this, so that its handlers can be driven by a stand-in pane.
class BrowserPane : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Zoom levels: 0 smallest to 4 largest; a fresh pane shows level 2.
    static constexpr int LargestZoomLevel = 4;

    virtual void Navigate(const QString &address) = 0;
    // False, nothing done, when there is no page to go to.
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    virtual bool Refresh() = 0;
    virtual void Stop() = 0;
    virtual QString LocationURL() const = 0;
    virtual QString LocationName() const = 0;
    // -1 when the pane's zoom is none of the levels.
    virtual int ZoomLevel() const = 0;
    // False for a level outside 0 to 4.
    virtual bool SetZoomLevel(int level) = 0;
    virtual void FindText(const QString &text, bool backward, bool matchCase) = 0;
    // Gives the keyboard focus to the page.
    virtual void FocusPage() = 0;

signals:
    // Before the pane goes to a page; a handler sets *cancel to keep it from going. `linkClick` is true when
    // the page's own link was clicked.
    void BeforeNavigate2(const QString &address, bool linkClick, bool *cancel);
    void DownloadBegin();
    void DownloadComplete();
    void DocumentComplete(const QString &address);
    void TitleChange(const QString &title);
    // The address of the link under the mouse, "Done" when there is none.
    void StatusTextChange(const QString &text);
    void MouseDown();
    void GotFocus();
    // The page offers a file rather than a page to show: a link the server sends as a file, or the link
    // menu's "save". The address is the file's, percent-encoded; `transfer` is the pane's own transfer of it,
    // to be taken over (null when the pane hands none over). A transfer nobody takes is cancelled.
    void FileOffered(const QString &address, HandedTransfer *transfer);
};

using PaneFactory = std::function<BrowserPane *(QWidget *parent)>;
