/*
 * Changes the open book for the bookmarks window: numbering, adding and removing bookmarks, links
 * to them and outer links. Each adding command checks its input, picks a number, then wraps the
 * selection in a new anchor between a BookChange and its Finish. NextFreeBookmarkNumber scans
 * every element's id and name so that a new number clashes with none of the three prefixes, and
 * the caller's counter keeps the last number handed out. Removal goes through UnwrapAnchors, which
 * drops anchors no longer in this book and unwraps the rest from the end of the book backwards.
 */
#include "quillery/notes/BookmarkEditing.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/notes/AnchorChange.h"
#include "quillery/text/StringOperations.h"
#include "quillery/text/TextFunctions.h"

#include <QSet>

#include <QString>
#include <algorithm>

namespace {
// The number after the last "|" of a name holding the note prefix, or -1.
int PipeNumber(const QString &name)
{
    // A name without the note prefix or without a "|" gives -1, so it never raises the counter.
    // For example, "lwn__3| 12" gives 12 after trimming.
    const int bar = name.lastIndexOf(QLatin1Char('|'));
    if (!name.contains(NoteIdPrefix) || bar < 0)
        return -1;
    QString digits = TrimBlanks(name.mid(bar + 1));
    return TextToInteger(digits);
}

bool Live(const EditingContext &context, const HtmlElement &element)
{
    // An element counts only while it is attached and belongs to this context's document; a null
    // element fails the first test.
    return element && element.isConnected() && element.document() == &context.document;
}

// Unwraps the anchors still in the book as one change, the last in the book
// first: an anchor inside another is re-made when the outer one goes, so the
// inner one must go before it.
int UnwrapAnchors(const EditingContext &context, std::vector<HtmlElement> anchors)
{
    // Stale anchors are dropped first. With none left, no change is opened and 0 is returned.
    std::erase_if(anchors, [&context](const HtmlElement &a) { return !Live(context, a); });
    if (anchors.empty())
        return 0;
    std::vector<std::pair<int, HtmlElement>> ordered;
    for (const HtmlElement &anchor : anchors)
        ordered.emplace_back(anchor.sourceIndex(), anchor);
    // Sorting by descending source index unwraps later anchors first. An inner anchor follows its
    // outer one in document order, so it goes first.
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    BookChange change(context.document);
    int removed = 0;
    for (const auto &[index, anchor] : ordered)
        removed += UnwrapAnchor(context, anchor) ? 1 : 0;
    change.Finish();
    return removed;
}
} // namespace

int BookmarkCounterOf(const AnchorEntries &bookmarks)
{
    // The count starts at 0, so an empty list, or one with no numbered names, leaves 0.
    int counter = 0;
    for (const AnchorEntry &entry : bookmarks)
        counter = std::max(counter, PipeNumber(NoteName(entry.element)));
    return counter;
}

int NextFreeBookmarkNumber(const HtmlDocument &document, int counter)
{
    QSet<QString> used;
    const ElementCollection all = document.all();
    for (int i = 0; i < all.length(); ++i) {
        const HtmlElement element = all.item(i);
        // Ids and name attributes go into one set, so a number counts as taken whether the
        // prefixed string is used as an id or as a name.
        used.insert(element.id());
        used.insert(element.getAttribute(QStringLiteral("name"), 2));
    }
    const auto taken = [&used](int n) {
        const QString number = QString::number(n);
        for (const QString &prefix : {BookmarkIdPrefix, NoteIdPrefix, LinkIdPrefix})
            if (used.contains(prefix + number))
                return true;
        return false;
    };
    // The search starts one above the counter, and a negative counter counts as 0. For example,
    // counter 4 with "lwb__5" in use and 6 free gives 6.
    int n = std::max(counter, 0) + 1;
    while (taken(n))
        ++n;
    return n;
}

NoteEditOutcome AddBookmark(const EditingContext &context, int &counter)
{
    // With no selection nothing changes. Otherwise SelectedHtml fills `range`, and an empty result
    // means there is no text to wrap.
    if (context.selection.type() == QLatin1String("None"))
        return NoteEditOutcome::NoSelection;
    TextRange range;
    const QString html = SelectedHtml(context, range);
    if (html.isEmpty())
        return NoteEditOutcome::NoText;
    // The number is picked before the change opens. It reaches the counter only if PasteAnchor
    // returns an anchor, but Done is returned either way.
    const int n = NextFreeBookmarkNumber(context.document, counter);
    BookChange change(context.document);
    if (HtmlElement bookmark = PasteAnchor(context, range, html)) {
        // The id takes the bookmark prefix and the name takes the note prefix, both with the same
        // n.
        bookmark.setAttribute(QStringLiteral("id"), BookmarkIdPrefix + QString::number(n));
        bookmark.setAttribute(QStringLiteral("name"), NoteIdPrefix + QString::number(n));
        counter = n;
    }
    change.Finish();
    return NoteEditOutcome::Done;
}

NoteEditOutcome AddBookmarkLink(const EditingContext &context, const HtmlElement &bookmark, int &counter)
{
    if (!Live(context, bookmark))
        return NoteEditOutcome::NoNote;
    TextRange range;
    const QString html = SelectedHtml(context, range);
    if (html.isEmpty())
        return NoteEditOutcome::NoText;
    const QString name = NoteName(bookmark);
    // A name with the note prefix and "|N" reuses N for the link. Otherwise a fresh number is
    // drawn and becomes the counter. For example, "lwn__7" has no bar, so with counter 7 and 8
    // free the link gets "lwl__8".
    int n = PipeNumber(name);
    const bool numbered = n >= 0;
    if (!numbered)
        n = NextFreeBookmarkNumber(context.document, counter);
    BookChange change(context.document);
    if (HtmlElement link = PasteAnchor(context, range, html)) {
        link.setAttribute(QStringLiteral("id"), LinkIdPrefix + QString::number(n));
        // The href is "#" plus the bookmark's name, so RemoveBookmarks finds this link by its
        // target.
        link.setAttribute(QStringLiteral("href"), QLatin1Char('#') + name);
        if (!numbered)
            counter = n;
    }
    change.Finish();
    return NoteEditOutcome::Done;
}

NoteEditOutcome AddOuterLink(const EditingContext &context, const QString &url)
{
    // An empty URL or a null range changes nothing. The selection's own HTML becomes the link's
    // content.
    if (url.isEmpty())
        return NoteEditOutcome::NoText;
    TextRange range = context.selection.createRange();
    if (range.isNull())
        return NoteEditOutcome::NoSelection;
    BookChange change(context.document);
    if (HtmlElement link = PasteAnchor(context, range, range.htmlText()))
        link.setAttribute(QStringLiteral("href"), url);
    change.Finish();
    return NoteEditOutcome::Done;
}

int RemoveBookmarks(const EditingContext &context, const std::vector<HtmlElement> &bookmarks)
{
    std::vector<HtmlElement> anchors;
    QSet<QString> names;
    for (const HtmlElement &bookmark : bookmarks)
        if (Live(context, bookmark)) {
            anchors.push_back(bookmark);
            names.insert(NoteName(bookmark));
        }
    if (anchors.empty())
        return 0;
    // The returned count is the number of live bookmarks passed in, not the number of anchors
    // actually unwrapped.
    const int removed = int(anchors.size());
    const ElementCollection links = context.document.links();
    // Every link whose target is one of the collected names joins the list, so the bookmarks and
    // their links go in a single change.
    for (int i = 0; i < links.length(); ++i)
        if (names.contains(LinkTarget(links.item(i))))
            anchors.push_back(links.item(i));
    UnwrapAnchors(context, anchors);
    return removed;
}

int UnwrapLinks(const EditingContext &context, const std::vector<HtmlElement> &links)
{
    return UnwrapAnchors(context, links);
}
