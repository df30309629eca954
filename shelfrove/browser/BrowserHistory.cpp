/*
 * Keeps the library pane's and the search pane's recent lists as parallel title and address lists,
 * newest first, and mirrors one pair into the recent pop-up menu. AddToTop either lifts an address
 * already listed to the top or prepends a new entry. Fill first cuts the menu back to its first
 * item through ClearRecentMenu, and that item, made on demand by FirstItem, is reused by every
 * refill. Each item's data is its index into the list, which Fill may already have pruned of short
 * addresses.
 */
#include "shelfrove/browser/BrowserHistory.h"

#include "shelfrove/browser/ShelfroveDefinition.h"
#include "shelfrove/browser/UntrustedText.h"

#include <QAction>
#include <QMenu>

using namespace Shelfrove;

namespace {

constexpr int MenuItems = 20;
constexpr int ShortestListedUrl = 11;

void AddToTop(QStringList &titles, QStringList &urls, const QString &title, const QString &url)
{
    // When StoredPageUrl gives no stored form, the lists stay as they are.
    const std::optional<QString> stored = StoredPageUrl(url);
    if (!stored)
        return;
    const int listed = urls.indexOf(*stored);
    // A listed address moves up with its old title; the new title is dropped. The index is passed
    // counted from 1, so an entry already on top (index 1) stays put.
    if (listed >= 0) {
        MoveListItemToTop(titles, listed + 1);
        MoveListItemToTop(urls, listed + 1);
        return;
    }
    titles.prepend(CleanPageTitle(title));
    urls.prepend(*stored);
}

// A caption shown as it stands: "&" would otherwise mark a shortcut.
QString MenuText(const QString &caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QAction *FirstItem(QMenu &mnuRecent)
{
    // An empty menu gets a checkable "Empty" item with data 0, so the menu always has a first item
    // to reuse.
    if (mnuRecent.actions().isEmpty()) {
        QAction *item = mnuRecent.addAction(QStringLiteral("Empty"));
        item->setCheckable(true);
        item->setData(0);
    }
    return mnuRecent.actions().first();
}

void Fill(QMenu &mnuRecent, QStringList &titles, QStringList &urls, bool showsStartPage)
{
    ClearRecentMenu(mnuRecent);
    // A list holding only one empty address, as after SetDefaults, leaves the menu at its disabled
    // "Empty" item.
    if (urls.size() == 1 && urls[0].isEmpty())
        return;
    QStringList keptTitles, keptUrls;
    for (int i = 0; i < urls.size(); ++i) {
        if (urls[i].size() >= ShortestListedUrl) {
            keptTitles << titles.value(i);
            keptUrls << urls[i];
        }
    }
    // The pruned lists replace the pane's own lists, so the dropped entries are also gone from
    // what is later saved. When no address is long enough, the lists stay whole.
    if (!keptUrls.isEmpty()) {
        titles = keptTitles;
        urls = keptUrls;
    }
    const int n = std::min<int>(titles.size(), MenuItems);
    for (int i = 0; i < n; ++i) {
        const QString caption = ShortenUrlForMenu(titles[i]) + QStringLiteral("  URL: ") + ShortenUrlForMenu(urls[i]);
        QAction *item = i == 0 ? FirstItem(mnuRecent) : mnuRecent.addAction(QString());
        item->setText(MenuText(caption));
        item->setData(i);
        item->setCheckable(true);
        if (i == 0 && !showsStartPage)
            item->setChecked(true);
        if (i > 0)
            item->setChecked(false);
        // Re-enables the first item, which ClearRecentMenu disabled.
        item->setEnabled(true);
    }
}

} // namespace

void MoveListItemToTop(QStringList &list, int index)
{
    // Index 1 and any index outside 1 to size do nothing. For example, [a, b, c] with index 3
    // becomes [c, a, b].
    if (index > 1 && index <= list.size())
        list.move(index - 1, 0);
}

void AddToRecentList(const QString &title, const QString &url)
{
    AddToTop(RecentTitles, RecentUrls, title, url);
}

void AddToSearchRecentList(const QString &title, const QString &url)
{
    AddToTop(SearchRecentTitles, SearchRecentUrls, title, url);
}

QString ShortenUrlForMenu(const QString &text)
{
    return text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
}

void ClearRecentMenu(QMenu &mnuRecent)
{
    QAction *first = FirstItem(mnuRecent);
    const QList<QAction *> items = mnuRecent.actions();
    // Removes from the end down to item 1 and deletes each removed action.
    for (qsizetype i = items.size() - 1; i >= 1; --i) {
        mnuRecent.removeAction(items[i]);
        delete items[i];
    }
    first->setText(QStringLiteral("Empty"));
    first->setEnabled(false);
}

void FillRecentMenu(QMenu &mnuRecent)
{
    Fill(mnuRecent, RecentTitles, RecentUrls, LibraryShowsStartPage);
}

void FillSearchRecentMenu(QMenu &mnuRecent)
{
    Fill(mnuRecent, SearchRecentTitles, SearchRecentUrls, SearchShowsStartPage);
}
