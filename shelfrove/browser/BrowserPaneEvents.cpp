// What the browser window does with its panes' events: which pane is active, what the status bar, the
// caption, the address box and the panes' tooltips show, and which navigations enter the recent lists.
#include "shelfrove/browser/BrowserF.h"

#include "shelfrove/browser/BrowserHistory.h"
#include "shelfrove/browser/ShelfroveDefinition.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

using namespace Shelfrove;

namespace {

// A navigation that follows a mouse-down in the page this soon is the user's.
constexpr qint32 ClickNavigationMs = 100;
// Shorter search addresses are refused; shorter reported addresses are not recorded.
constexpr int ShortestAddress = 10;

bool IsDoneText(const QString &text)
{
    return text == QLatin1String("Done") || text == QStringLiteral("Готово");
}

QString LoadingText(const QString &address)
{
    return QStringLiteral("...loading ") + address + QStringLiteral("...");
}

} // namespace

void BrowserFWindow::Browser_GotFocus()
{
    LibraryPaneActive = true;
    ToolbarButton(QStringLiteral("Add"))->setToolTip(QStringLiteral("add to library list"));
    if (!LibraryStatus.isEmpty()) {
        StatusPanel(1)->setText(LibraryStatus);
        setWindowTitle(LibraryCaption);
        // The page on view: the remembered address misses the start page and the pages a page goes on to.
        AddressBox->setText(Browser->LocationURL());
    }
}

void BrowserFWindow::WebSearch_GotFocus()
{
    LibraryPaneActive = false;
    ToolbarButton(QStringLiteral("Add"))->setToolTip(QStringLiteral("add to search engines list"));
    if (!SearchStatus.isEmpty()) {
        StatusPanel(1)->setText(SearchStatus);
        setWindowTitle(SearchCaption);
        AddressBox->setText(SearchAddress);
    }
}

void BrowserFWindow::Browser_StatusTextChange(const QString &text)
{
    if (!LibraryComplete) {
        StatusPanel(1)->setText(text);
        SavedStatusText = text;
        Browser->setToolTip(QString());
    } else if (!IsDoneText(text)) {
        Browser->setToolTip(text);
    }
}

void BrowserFWindow::WebSearch_StatusTextChange(const QString &text)
{
    if (!SearchComplete) {
        StatusPanel(1)->setText(text);
        WebSearch->setToolTip(QString());
    } else if (!IsDoneText(text)) {
        WebSearch->setToolTip(text);
    }
}

void BrowserFWindow::Browser_TitleChange(const QString &title)
{
    LibraryCaption = title.contains(BlankPageMark) ? ProgramCaption : ProgramCaption + QStringLiteral(": ") + title;
    setWindowTitle(LibraryCaption);
}

void BrowserFWindow::WebSearch_TitleChange(const QString &title)
{
    SearchCaption = QStringLiteral("Web Search: ") + title;
    setWindowTitle(SearchCaption);
}

void BrowserFWindow::Browser_BeforeNavigate2(const QString &address, bool linkClick, bool &cancel)
{
    LibraryComplete = false;
    // The search pane's recording rule, without its refusal of short addresses.
    RememberUsersNavigation(address, linkClick, {LibraryShowsStartPage, libraryUserNavigation, libraryClickTime,
                                                 LibraryAddress, LibraryRecordPending});
    StatusPanel(1)->setText(LoadingText(address));
}

void BrowserFWindow::WebSearch_BeforeNavigate2(const QString &address, bool linkClick, bool &cancel)
{
    SearchUrlRejected = false;
    if (address.size() < ShortestAddress) {
        cancel = true;
        SearchUrlRejected = true;
        SearchComplete = false;
    } else {
        RememberUsersNavigation(address, linkClick, {SearchShowsStartPage, SearchUserNavigation, SearchClickTime,
                                                     SearchAddress, SearchRecordPending});
    }
    StatusPanel(1)->setText(LoadingText(address));
}

// A navigation away from the blank page that the program started for the user, or that follows a click in
// the page, is remembered for the pane's recent list; the page's own navigations are not.
void BrowserFWindow::RememberUsersNavigation(const QString &address, bool linkClick, const PaneMemory &pane)
{
    if (address.contains(BlankPageMark))
        return;
    pane.showsStartPage = false;
    if (pane.userNavigation || linkClick || Clock() - pane.clickTime < ClickNavigationMs) {
        pane.address = address;
        pane.recordPending = true;
        pane.userNavigation = false;
        AddressBox->setText(address);
    }
}

void BrowserFWindow::HTDS_onmousedown()
{
    SearchClickTime = Clock();
}

void BrowserFWindow::Browser_DownloadBegin()
{
    LibraryComplete = false;
    Browser->FocusPage();
}

void BrowserFWindow::WebSearch_DownloadBegin()
{
    SearchComplete = false;
}

void BrowserFWindow::Browser_DownloadComplete()
{
    Browser->FocusPage();
}

void BrowserFWindow::Browser_DocumentComplete(const QString &address)
{
    AddressBox->clear();
    AddressBox->setText(Browser->LocationURL());
    LibraryStatus = ProgramCaption + QStringLiteral(" Done: ") + address;
    StatusPanel(1)->setText(LibraryStatus);
    LibraryComplete = true;
    if (LibraryRecordPending && address.size() >= ShortestAddress && !address.contains(BlankPageMark)) {
        LibraryRecordPending = false;
        AddToRecentList(Browser->LocationName(), LibraryAddress);
        AddressBox->setText(LibraryAddress);
    }
    Browser->FocusPage();
}

void BrowserFWindow::WebSearch_DocumentComplete(const QString &address)
{
    SearchStatus = QStringLiteral("Web Search Done: ") + address;
    StatusPanel(1)->setText(SearchStatus);
    SearchComplete = true;
    if (SearchUrlRejected)
        return;
    if (address.size() >= ShortestAddress && !address.contains(BlankPageMark) && SearchRecordPending) {
        SearchRecordPending = false;
        AddToSearchRecentList(WebSearch->LocationName(), SearchAddress);
    }
    SearchUserNavigation = false;
}
