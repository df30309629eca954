#pragma once

#include <QString>
#include <QStringList>

class QMenu;

// The two panes' recent pages (newest first) and the "Recent Files" pop-up menu that lists the active pane's.

// Moves entry `index` (counted from 1) to the top; the entries above it move down by one.
void MoveListItemToTop(QStringList &list, int index);

// Puts a page at the top of the library pane's or the search pane's list: an address already listed (exact
// case) moves up with its old title, a new one is added. The title is cleaned and the address stored
// percent-encoded; an address with a control character is not added.
void AddToRecentList(const QString &title, const QString &url);
void AddToSearchRecentList(const QString &title, const QString &url);

// A text of more than 40 characters cut to 40 followed by "...".
QString ShortenUrlForMenu(const QString &text);

// The menu's first item, "Empty" and disabled, stays; every other item is removed.
void ClearRecentMenu(QMenu &mnuRecent);
// Fills the menu from the pane's list (at most 20 items, item k showing entry k + 1, its data k), first
// dropping the entries whose address has 10 characters or fewer when some other entry's is longer.
void FillRecentMenu(QMenu &mnuRecent);
void FillSearchRecentMenu(QMenu &mnuRecent);
