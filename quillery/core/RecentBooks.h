#pragma once

// The recent-books list: 23 parallel global lists (SettingsGlobals.h), entry 0
// being the open book, shown as the main window's recent-books menu where item k
// stands for entry k. Indexes count from 0. The operations never report anything.

#include <QList>
#include <QString>

constexpr int MaxSavedRecentBooks = 20; // entries shown and kept in the settings file

// One entry of the 23 lists.
struct RecentEntry
{
    QString bookFile, html0File, name, title, author;
    double position = 0;
    QString scrollMode;
    qint32 viewZoom = 0;
    QString viewTextColor, viewBackColor, viewFontFace, viewFontSize, viewFontWeight;
    qint32 readerZoom = 0;
    QString readerTextColor, readerBackColor, readerFontFace, readerFontSize, readerFontWeight;
    qint16 leftMargin = 0, rightMargin = 0, topMargin = 0, lineHeight = 0;
};

// The list with the open book's title, author, look and place. Picking an entry
// moves it up and gives the open book its values before the opening; an opening
// that fails puts them all back, or the open book would be stored under the
// other book's values and that book's entry lost.
struct RecentListState
{
    QList<RecentEntry> entries;
    RecentEntry shownBook;
    double savedReadingPosition = 0;
    qint16 count = 0, savedCount = 0;
};
RecentListState TakeRecentListState();
void RestoreRecentListState(const RecentListState &state);

void ClearRecentBooksMenu();
void FillRecentBooksMenu();

// Copies the open book, with a freshly measured reading position, into entry 0.
void StoreRecentScrollPosition();
// Puts the book just opened in front of the list; an older entry of the same
// book (same source file) leaves the list, so that each book has one entry,
// unless its working file holds edits the user saved: that one stays as an
// entry of its own.
void AddCurrentBookToRecent();
// Puts the entries of `others` whose working file no entry has at `position`,
// in their order; an empty list takes them all.
void AddMissingRecentEntries(const QList<RecentEntry> &others, int position);
// Inserts a copy of entry `index` right after it.
void InsertRecentEntryCopy(int index);
void MoveRecentEntryToTop(int index);
void RemoveRecentEntry(int index);
// Removes entry `index` of a longer list and leaves the current book as it is.
void RemoveRecentEntryQuietly(int index);
// Repairs entry 0's reading position and copies entry 0's view state into the current book.
void FixInvalidRecentPositions();
// Rotate the list by one entry forwards or backwards; the new entry 0 becomes the current book.
void LoadFirstRecentEntry();
void LoadLastRecentEntry();

// Makes every recent list hold the single default entry of an empty list.
void SetDefaultRecentLists();
// Gives all 23 lists `count` entries, keeping the first ones (new ones empty or 0).
void ResizeRecentLists(int count);
