/*
 * Keeps the recent-books list: 23 parallel global lists, where index i across all of them forms
 * one entry and entry 0 is the open book. GetEntry and SetEntry move one entry between the lists
 * and a RecentEntry, and CurrentBook and MakeCurrent do the same between an entry and the open
 * book's globals. Most operations rebuild a RecentEntry sequence by shifting entries, then set
 * RecentCount and RecentSavedCount and refill the menu. A single entry named "Empty" stands for an
 * empty list, so the lists never shrink below one entry through these operations.
 */
#include "quillery/core/RecentBooks.h"

#include "quillery/core/KeptRecentBooks.h"
#include "quillery/core/MainWindowServices.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace {

// Name of the marker entry that means the list holds no book, and the text of the disabled first
// menu item.
const QString EmptyName = QStringLiteral("Empty");

// The names list stands for all 23, which ResizeRecentLists always resizes together.
int Count()
{
    return static_cast<int>(RecentBookNames.size());
}

// True only when a first entry exists and carries the marker name; a list with no entries at all
// returns false.
bool ListIsEmpty()
{
    return !RecentBookNames.isEmpty() && RecentBookNames[0] == EmptyName;
}

// QList::resize cuts off the tail or appends default values: empty strings and zeros.
template<typename List> void ResizeList(List &list, int count)
{
    list.resize(count);
}

// QList::value returns a default value for an index out of range, so reading past the end gives an
// entry of empty strings and zeros rather than failing.
RecentEntry GetEntry(int i)
{
    RecentEntry e;
    e.bookFile = RecentBookFiles.value(i);
    e.html0File = RecentHtml0Files.value(i);
    e.name = RecentBookNames.value(i);
    e.title = RecentBookTitles.value(i);
    e.author = RecentBookAuthors.value(i);
    e.position = RecentScrollPositions.value(i);
    e.scrollMode = RecentScrollModes.value(i);
    e.viewZoom = RecentViewZooms.value(i);
    e.viewTextColor = RecentViewTextColors.value(i);
    e.viewBackColor = RecentViewBackColors.value(i);
    e.viewFontFace = RecentViewFontFaces.value(i);
    e.viewFontSize = RecentViewFontSizes.value(i);
    e.viewFontWeight = RecentViewFontWeights.value(i);
    e.readerZoom = RecentReaderZooms.value(i);
    e.readerTextColor = RecentReaderTextColors.value(i);
    e.readerBackColor = RecentReaderBackColors.value(i);
    e.readerFontFace = RecentReaderFontFaces.value(i);
    e.readerFontSize = RecentReaderFontSizes.value(i);
    e.readerFontWeight = RecentReaderFontWeights.value(i);
    e.leftMargin = RecentReaderLeftMargins.value(i);
    e.rightMargin = RecentReaderRightMargins.value(i);
    e.topMargin = RecentReaderTopMargins.value(i);
    e.lineHeight = RecentReaderLineHeights.value(i);
    return e;
}

// An index outside the lists is ignored, so a caller that adds an entry must call
// ResizeRecentLists before writing it.
void SetEntry(int i, const RecentEntry &e)
{
    if (i < 0 || i >= Count())
        return;
    RecentBookFiles[i] = e.bookFile;
    RecentHtml0Files[i] = e.html0File;
    RecentBookNames[i] = e.name;
    RecentBookTitles[i] = e.title;
    RecentBookAuthors[i] = e.author;
    RecentScrollPositions[i] = e.position;
    RecentScrollModes[i] = e.scrollMode;
    RecentViewZooms[i] = e.viewZoom;
    RecentViewTextColors[i] = e.viewTextColor;
    RecentViewBackColors[i] = e.viewBackColor;
    RecentViewFontFaces[i] = e.viewFontFace;
    RecentViewFontSizes[i] = e.viewFontSize;
    RecentViewFontWeights[i] = e.viewFontWeight;
    RecentReaderZooms[i] = e.readerZoom;
    RecentReaderTextColors[i] = e.readerTextColor;
    RecentReaderBackColors[i] = e.readerBackColor;
    RecentReaderFontFaces[i] = e.readerFontFace;
    RecentReaderFontSizes[i] = e.readerFontSize;
    RecentReaderFontWeights[i] = e.readerFontWeight;
    RecentReaderLeftMargins[i] = e.leftMargin;
    RecentReaderRightMargins[i] = e.rightMargin;
    RecentReaderTopMargins[i] = e.topMargin;
    RecentReaderLineHeights[i] = e.lineHeight;
}

// The current book as an entry, with the reading position given.
RecentEntry CurrentBook(double position)
{
    RecentEntry e;
    e.bookFile = CurrentBookFile;
    e.html0File = CurrentHtml0File;
    e.name = CurrentBookName;
    e.title = CurrentBookTitle;
    e.author = CurrentBookAuthor;
    // The position comes from the argument and not from ReadingPosition, so callers choose between
    // ReadingPosition and SavedReadingPosition.
    e.position = position;
    e.scrollMode = ScrollMode;
    e.viewZoom = ViewZoom;
    e.viewTextColor = ViewTextColor;
    e.viewBackColor = ViewBackColor;
    e.viewFontFace = ViewFontFace;
    e.viewFontSize = ViewFontSize;
    e.viewFontWeight = ViewFontWeight;
    e.readerZoom = ReaderZoom;
    e.readerTextColor = ReaderTextColor;
    e.readerBackColor = ReaderBackColor;
    e.readerFontFace = ReaderFontFace;
    e.readerFontSize = ReaderFontSize;
    e.readerFontWeight = ReaderFontWeight;
    e.leftMargin = ReaderLeftMargin;
    e.rightMargin = ReaderRightMargin;
    e.topMargin = ReaderTopMargin;
    e.lineHeight = ReaderLineHeight;
    return e;
}

// Copy also overwrites the open book's file, working file and name; Keep leaves those three as
// they are.
enum class Identity { Copy, Keep };
// ReadingOnly sets only ReadingPosition; Both sets SavedReadingPosition to the same value as well.
enum class Position { ReadingOnly, Both };

// Makes the entry the current book; the file and name stay unless `identity` says Copy.
void MakeCurrent(const RecentEntry &e, Identity identity, Position position)
{
    if (identity == Identity::Copy) {
        CurrentBookFile = e.bookFile;
        CurrentHtml0File = e.html0File;
        CurrentBookName = e.name;
    }
    CurrentBookTitle = e.title;
    CurrentBookAuthor = e.author;
    ReadingPosition = e.position;
    if (position == Position::Both)
        SavedReadingPosition = e.position;
    ScrollMode = e.scrollMode;
    ViewZoom = e.viewZoom;
    ViewTextColor = e.viewTextColor;
    ViewBackColor = e.viewBackColor;
    ViewFontFace = e.viewFontFace;
    ViewFontSize = e.viewFontSize;
    ViewFontWeight = e.viewFontWeight;
    ReaderZoom = e.readerZoom;
    ReaderTextColor = e.readerTextColor;
    ReaderBackColor = e.readerBackColor;
    ReaderFontFace = e.readerFontFace;
    ReaderFontSize = e.readerFontSize;
    ReaderFontWeight = e.readerFontWeight;
    ReaderLeftMargin = e.leftMargin;
    ReaderRightMargin = e.rightMargin;
    ReaderTopMargin = e.topMargin;
    ReaderLineHeight = e.lineHeight;
}

// Caps at MaxSavedRecentBooks: a count of 25 gives 20 and a count of 7 gives 7.
qint16 SavedCountFor(int count)
{
    return static_cast<qint16>(std::min(count, MaxSavedRecentBooks));
}

} // namespace

// A negative count becomes 0; each list is resized in turn so they stay parallel.
void ResizeRecentLists(int count)
{
    count = std::max(0, count);
    ResizeList(RecentBookFiles, count);
    ResizeList(RecentHtml0Files, count);
    ResizeList(RecentBookNames, count);
    ResizeList(RecentBookTitles, count);
    ResizeList(RecentBookAuthors, count);
    ResizeList(RecentScrollPositions, count);
    ResizeList(RecentScrollModes, count);
    ResizeList(RecentViewZooms, count);
    ResizeList(RecentViewTextColors, count);
    ResizeList(RecentViewBackColors, count);
    ResizeList(RecentViewFontFaces, count);
    ResizeList(RecentViewFontSizes, count);
    ResizeList(RecentViewFontWeights, count);
    ResizeList(RecentReaderZooms, count);
    ResizeList(RecentReaderTextColors, count);
    ResizeList(RecentReaderBackColors, count);
    ResizeList(RecentReaderFontFaces, count);
    ResizeList(RecentReaderFontSizes, count);
    ResizeList(RecentReaderFontWeights, count);
    ResizeList(RecentReaderLeftMargins, count);
    ResizeList(RecentReaderRightMargins, count);
    ResizeList(RecentReaderTopMargins, count);
    ResizeList(RecentReaderLineHeights, count);
}

// Shrinking to zero first drops every old entry, so the one entry that remains is new; title and
// author stay empty and the marker name makes the list count as empty.
void SetDefaultRecentLists()
{
    ResizeRecentLists(0);
    ResizeRecentLists(1);
    RecentEntry e;
    e.bookFile = e.html0File = e.name = EmptyName;
    e.position = 0;
    e.scrollMode = QStringLiteral("MS");
    e.viewZoom = 1;
    e.viewTextColor = QStringLiteral("000000");
    e.viewBackColor = QStringLiteral("FFFFFF");
    e.viewFontFace = QStringLiteral("Times New Roman");
    e.viewFontSize = QStringLiteral("small");
    e.viewFontWeight = QStringLiteral("normal");
    e.readerZoom = 2;
    e.readerTextColor = QStringLiteral("000000");
    e.readerBackColor = QStringLiteral("#F0F8FF");
    e.readerFontFace = QStringLiteral("Times New Roman");
    e.readerFontSize = QStringLiteral("small");
    e.readerFontWeight = QStringLiteral("bold");
    e.leftMargin = 10;
    e.rightMargin = 12;
    e.topMargin = 5;
    e.lineHeight = 120;
    SetEntry(0, e);
}

// Removes items from the last down to 1 so that removing one does not shift the indexes still to
// be removed; item 0 stays and becomes the disabled marker. Without an installed menu nothing
// happens.
void ClearRecentBooksMenu()
{
    RecentBooksMenu *menu = InstalledRecentBooksMenu();
    if (!menu)
        return;
    for (int k = menu->ItemCount() - 1; k >= 1; --k)
        menu->RemoveItem(k);
    if (menu->ItemCount() > 0) {
        menu->SetItemText(0, EmptyName);
        menu->SetItemEnabled(0, false);
    }
}

// Shows at most RecentSavedCount entries and never more than the lists hold. Item 0 survives the
// clear and is reused, later items are added, and a failed add stops the loop. Only item 0, the
// open book, is checked.
void FillRecentBooksMenu()
{
    ClearRecentBooksMenu();
    RecentBooksMenu *menu = InstalledRecentBooksMenu();
    if (!menu)
        return;
    for (int i = 0; i < RecentSavedCount && i < Count(); ++i) {
        const bool shown = i == 0 ? menu->ItemCount() > 0 : menu->AddItem(i);
        if (!shown)
            break;
        menu->SetItemText(i, RecentBookNames[i]);
        menu->SetItemChecked(i, i == 0);
        menu->SetItemEnabled(i, true);
    }
}

void StoreRecentScrollPosition()
{
    // With no entries there is no entry 0 to write.
    if (Count() == 0)
        return;
    // With no open book only a single entry turns into the marker; a longer list is left as it is.
    if (CurrentBookName.isEmpty()) {
        if (Count() == 1)
            RecentBookNames[0] = EmptyName;
        return;
    }
    // The identity fields are written first, so entry 0 names the open book even when no position
    // can be read below.
    RecentBookFiles[0] = CurrentBookFile;
    RecentHtml0Files[0] = CurrentHtml0File;
    RecentBookNames[0] = CurrentBookName;
    RecentBookTitles[0] = CurrentBookTitle;
    RecentBookAuthors[0] = CurrentBookAuthor;

    // A view without a document ends the operation here; what was copied stays.
    ShownDocument *document = InstalledShownDocument();
    double scrollTop = 0;
    if (!document || !document->ReadBookViewScrollTop(scrollTop))
        return;
    DocScrollTop = scrollTop;
    // The place is kept per book: a zero height keeps the old value rather than store NaN or infinity.
    if (DocScrollHeight > 0)
        ReadingPosition = DocScrollTop / DocScrollHeight;
    SetEntry(0, CurrentBook(ReadingPosition));
}

namespace {

// The entries of the open book: the same source file, or for a book without
// one, the same working file.
bool IsCurrentBook(int i)
{
    if (!CurrentBookFile.isEmpty())
        return RecentBookFiles.value(i) == CurrentBookFile;
    // An empty working file matches nothing, so a book with neither file has no older entries.
    return !CurrentHtml0File.isEmpty() && RecentHtml0Files.value(i) == CurrentHtml0File;
}

// An older entry of the book that gives way to the new one: not one whose
// working file holds edits the user saved, which a new conversion of the
// source would not bring back.
bool GivesWay(int i)
{
    // The entry with the open book's own working file always gives way. Another entry of the same
    // book gives way only when HoldsSavedEdits is false for its working file.
    return IsCurrentBook(i)
        && (RecentHtml0Files.value(i) == CurrentHtml0File || !HoldsSavedEdits(RecentHtml0Files.value(i)));
}

// Moves each later entry up by one and drops the last entry. It changes neither RecentCount nor
// the menu nor the open book, so callers update those. It needs an index inside the list.
void RemoveEntryQuietly(int index)
{
    const int n = Count();
    for (int i = index; i < n - 1; ++i)
        SetEntry(i, GetEntry(i + 1));
    ResizeRecentLists(n - 1);
}

} // namespace

void AddCurrentBookToRecent()
{
    // A list with no entries gets one blank entry, so the steps below have an entry 0.
    if (Count() == 0)
        ResizeRecentLists(1);
    // One entry per book: an older entry of the book gives way to the new one at the top.
    if (!ListIsEmpty()) {
        // The loop runs from the back so that a removal does not skip the entry after it, and it
        // stops at one entry so the lists are never emptied.
        for (int i = Count() - 1; i >= 0 && Count() > 1; --i)
            if (GivesWay(i))
                RemoveEntryQuietly(i);
        // The last remaining entry is not removed: if it gives way it becomes the marker, and the
        // branch below then writes the book over it.
        if (Count() == 1 && GivesWay(0))
            RecentBookNames[0] = EmptyName;
    }
    // An empty list takes the book as its only entry with ReadingPosition. Otherwise every entry
    // moves down one place and the book goes in front with SavedReadingPosition, for example [A,B]
    // becomes [book,A,B] with RecentCount 3.
    if (ListIsEmpty()) {
        SetEntry(0, CurrentBook(ReadingPosition));
        RecentCount = 1;
    } else {
        const int n = Count();
        ResizeRecentLists(n + 1);
        for (int i = n - 1; i >= 0; --i)
            SetEntry(i + 1, GetEntry(i));
        SetEntry(0, CurrentBook(SavedReadingPosition));
        RecentCount = static_cast<qint16>(n + 1);
    }
    RecentSavedCount = SavedCountFor(RecentCount);
    FillRecentBooksMenu();
}

// A list holding only the marker contributes no entries, so the marker is dropped when anything is
// added.
void AddMissingRecentEntries(const QList<RecentEntry> &others, int position)
{
    QList<RecentEntry> entries;
    for (int i = 0; i < Count() && !ListIsEmpty(); ++i)
        entries.append(GetEntry(i));
    QList<RecentEntry> missing;
    for (const RecentEntry &other : others) {
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&](const RecentEntry &e) { return e.html0File == other.html0File; });
        // Entries of `others` are checked only against the list as it was, so two entries of
        // `others` with the same working file both go in. Marker entries are never added.
        if (other.name != EmptyName && !listed)
            missing.append(other);
    }
    // With nothing to add, the lists, counts and menu stay untouched, and a marker entry stays
    // too.
    if (missing.isEmpty())
        return;
    // The position is clamped to the list: position 10 with 3 entries gives 3, which appends the
    // new entries, and -1 gives 0.
    const int at = std::clamp(position, 0, static_cast<int>(entries.size()));
    for (int k = 0; k < missing.size(); ++k)
        entries.insert(at + k, missing[k]);
    ResizeRecentLists(static_cast<int>(entries.size()));
    for (int i = 0; i < entries.size(); ++i)
        SetEntry(i, entries[i]);
    RecentCount = static_cast<qint16>(entries.size());
    RecentSavedCount = SavedCountFor(RecentCount);
    FillRecentBooksMenu();
}

// Shifting from `index` to the end leaves entry `index` at both places: with index 1, [A,B,C]
// becomes [A,B,B,C]. The open book does not change.
void InsertRecentEntryCopy(int index)
{
    const int n = Count();
    if (index < 0 || index >= n)
        return;
    ResizeRecentLists(n + 1);
    for (int i = n - 1; i >= index; --i)
        SetEntry(i + 1, GetEntry(i));
    RecentCount = static_cast<qint16>(n + 1);
    RecentSavedCount = SavedCountFor(RecentCount);
    FillRecentBooksMenu();
}

// Index 2 turns [A,B,C,D] into [C,A,B,D]. An index of 0 or one outside the list only refills the
// menu. Neither the counts nor the open book change.
void MoveRecentEntryToTop(int index)
{
    if (index > 0 && index < Count()) {
        const RecentEntry kept = GetEntry(index);
        for (int i = index; i >= 1; --i)
            SetEntry(i, GetEntry(i - 1));
        SetEntry(0, kept);
    }
    FillRecentBooksMenu();
}

// A single real entry becomes the marker whatever `index` is. With several entries the later ones
// move up, RecentCount drops by one, and the new entry 0 becomes the open book, including its
// file, name and both positions. A lone marker or a bad index only refills the menu.
void RemoveRecentEntry(int index)
{
    const int n = Count();
    if (n == 1 && !ListIsEmpty()) {
        RecentBookNames[0] = EmptyName;
    } else if (n > 1 && index >= 0 && index < n) {
        for (int i = index; i < n - 1; ++i)
            SetEntry(i, GetEntry(i + 1));
        RecentCount = static_cast<qint16>(RecentCount - 1);
        ResizeRecentLists(n - 1);
        MakeCurrent(GetEntry(0), Identity::Copy, Position::Both);
        RecentSavedCount = SavedCountFor(RecentCount);
    }
    FillRecentBooksMenu();
}

// Needs at least two entries, so this never empties the list or creates the marker. RecentCount is
// taken from the new list length.
void RemoveRecentEntryQuietly(int index)
{
    if (Count() < 2 || index < 0 || index >= Count())
        return;
    RemoveEntryQuietly(index);
    RecentCount = static_cast<qint16>(Count());
    RecentSavedCount = SavedCountFor(RecentCount);
    FillRecentBooksMenu();
}

void FixInvalidRecentPositions()
{
    if (Count() == 0)
        return;
    // A zero document height leaves NaN or infinity here; either would scroll nowhere sensible.
    if (!std::isfinite(RecentScrollPositions[0])) {
        RecentScrollPositions[0] = 0;
        DocScrollTop = 0;
    }
    // Keep leaves the open book's file and name, and takes title, author, look and both positions
    // from entry 0.
    MakeCurrent(GetEntry(0), Identity::Keep, Position::Both);
}

// Rotates forwards: [A,B,C] becomes [B,C,A] and B is the open book. The first MakeCurrent loads A
// into the globals, so the entry written at the end is A but carries SavedReadingPosition instead
// of its stored position.
void LoadFirstRecentEntry()
{
    const int n = Count();
    if (n == 0)
        return;
    MakeCurrent(GetEntry(0), Identity::Copy, Position::ReadingOnly);
    for (int i = 0; i < n - 1; ++i)
        SetEntry(i, GetEntry(i + 1));
    SetEntry(n - 1, CurrentBook(SavedReadingPosition));
    MakeCurrent(GetEntry(0), Identity::Copy, Position::Both);
    FillRecentBooksMenu();
}

// Takes copies of every entry, of the open book with ReadingPosition, of SavedReadingPosition and
// of both counts.
RecentListState TakeRecentListState()
{
    RecentListState state;
    for (int i = 0; i < Count(); ++i)
        state.entries.append(GetEntry(i));
    state.shownBook = CurrentBook(ReadingPosition);
    state.savedReadingPosition = SavedReadingPosition;
    state.count = RecentCount;
    state.savedCount = RecentSavedCount;
    return state;
}

// The lists take the state's length. Keep means that the open book's file, working file and name
// stay as they are now, and only its title, author, look and reading position come back.
// SavedReadingPosition is set afterwards because ReadingOnly leaves it alone.
void RestoreRecentListState(const RecentListState &state)
{
    ResizeRecentLists(static_cast<int>(state.entries.size()));
    for (int i = 0; i < state.entries.size(); ++i)
        SetEntry(i, state.entries[i]);
    RecentCount = state.count;
    RecentSavedCount = state.savedCount;
    MakeCurrent(state.shownBook, Identity::Keep, Position::ReadingOnly);
    SavedReadingPosition = state.savedReadingPosition;
    FillRecentBooksMenu();
}

// Rotates backwards: [A,B,C] becomes [C,A,B]. C is made current first, so writing the globals to
// entry 0 puts C back in front after the shift has overwritten its old place.
void LoadLastRecentEntry()
{
    const int n = Count();
    if (n == 0)
        return;
    MakeCurrent(GetEntry(n - 1), Identity::Copy, Position::Both);
    for (int i = n - 1; i >= 1; --i)
        SetEntry(i, GetEntry(i - 1));
    SetEntry(0, CurrentBook(ReadingPosition));
    FillRecentBooksMenu();
}
