/*
 * Builds the entries for the notes and links window's lists from the document's anchors or links
 * collection. Each list builder gives Collect a predicate, and Collect keeps collection order
 * while turning each accepted element into an entry with its shown text and page. Bad notes, empty
 * notes and empty links first walk a collection once to gather names or targets, then filter in a
 * second pass against that set. Notes leave out chapter bookmarks, and the checked lists also
 * leave out blank names and description names.
 */
#include "quillery/notes/NoteLinkLists.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "quillery/text/TextFunctions.h"

#include <QSet>

#include <cmath>
#include <functional>

namespace {
// The length ShortenAtWord cuts an entry's text to.
constexpr int EntryTextLength = 40;

AnchorEntry EntryOf(const HtmlElement &anchor, bool isNote, double pageHeight)
{
    return {anchor, AnchorEntryText(anchor, isNote), AnchorPage(anchor.offsetTop(), pageHeight)};
}

// Walks the collection by index in its own order and keeps each element the predicate accepts.
AnchorEntries Collect(const ElementCollection &collection, bool isNote, double pageHeight,
                      const std::function<bool(const HtmlElement &)> &wanted)
{
    AnchorEntries entries;
    for (int i = 0; i < collection.length(); ++i) {
        const HtmlElement anchor = collection.item(i);
        if (wanted(anchor))
            entries.push_back(EntryOf(anchor, isNote, pageHeight));
    }
    return entries;
}

// A named anchor, unless it is a chapter bookmark.
bool IsNote(const HtmlElement &anchor)
{
    const QString name = NoteName(anchor);
    return !name.isEmpty() && !IsChapterBookmarkAnchor(anchor.getAttribute(QStringLiteral("id"), 2), name);
}

// A note the bad and empty lists may hold: a name that is not blank and not the description's.
bool IsCheckedNote(const HtmlElement &anchor)
{
    const QString name = NoteName(anchor);
    // A name made only of blanks is not empty, so it passes IsNote; it is trimmed and checked
    // again here.
    return IsNote(anchor) && !TrimBlanks(name).isEmpty() && !IsDescriptionAnchor(name);
}
} // namespace

QString LinkTarget(const HtmlElement &link)
{
    // Flag 2 reads the href as written rather than resolved, so "#n1" stays "#n1" before
    // GetUrlFragment takes what follows the last "#".
    return GetUrlFragment(link.getAttribute(QStringLiteral("href"), 2));
}

QString NoteName(const HtmlElement &anchor)
{
    return anchor.getAttribute(QStringLiteral("name"), 2);
}

bool IsDescriptionAnchor(const QString &nameOrTarget)
{
    // A substring match, so any name or target containing the marker counts.
    return nameOrTarget.contains(QLatin1String("Duredir_Book_Description_Name_False"));
}

QString AnchorEntryText(const HtmlElement &anchor, bool isNote)
{
    // Line breaks become blanks before trimming. An anchor without text falls back to its name or
    // target, and then to a fixed notice, so an entry is never blank.
    QString text = TrimBlanks(anchor.innerText().replace(QLatin1String("\r\n"), QLatin1String(" ")));
    if (text.isEmpty())
        text = TrimBlanks(isNote ? NoteName(anchor) : LinkTarget(anchor));
    if (text.isEmpty())
        text = QLatin1String(isNote ? "name not found" : "href not found");
    return ShortenAtWord(text, EntryTextLength, true, false);
}

QString AnchorPage(int offsetTop, double pageHeight)
{
    // Worked example: with pageHeight 600 and offsetTop 1250, integer division gives 2, so the
    // page is "3". With offsetTop 0 the page is "1". A pageHeight of 0.4 rounds to 0 and gives "".
    const long long height = std::llround(pageHeight);
    if (height <= 0)
        return {};
    return QString::number(offsetTop / height + 1);
}

AnchorEntries AllNotes(const HtmlDocument &document, double pageHeight)
{
    return Collect(document.anchors(), true, pageHeight, IsNote);
}

AnchorEntries AllBookmarks(const HtmlDocument &document, double pageHeight)
{
    return Collect(document.anchors(), true, pageHeight,
                   [](const HtmlElement &anchor) { return !NoteName(anchor).isEmpty(); });
}

AnchorEntries BadNotes(const HtmlDocument &document, double pageHeight)
{
    // Names counted once, so that each anchor is checked against all others in one pass.
    QHash<QString, int> uses;
    const ElementCollection anchors = document.anchors();
    for (int i = 0; i < anchors.length(); ++i)
        ++uses[NoteName(anchors.item(i))];
    // Both anchors that share a name are listed: two anchors named "dup" each count 2. The count
    // covers every anchor, chapter bookmarks and unnamed ones included, so a note that shares a
    // chapter bookmark's name is bad too.
    return Collect(anchors, true, pageHeight, [&uses](const HtmlElement &anchor) {
        return IsCheckedNote(anchor) && uses.value(NoteName(anchor)) > 1;
    });
}

AnchorEntries EmptyNotes(const HtmlDocument &document, double pageHeight)
{
    // Here the target comes from the resolved address, as the browser gives it.
    QSet<QString> targets;
    const ElementCollection links = document.links();
    for (int i = 0; i < links.length(); ++i)
        targets.insert(GetUrlFragment(links.item(i).getAttribute(QStringLiteral("href"))));
    // A note is empty when no link's fragment equals its name exactly; the name is not trimmed for
    // this comparison.
    return Collect(document.anchors(), true, pageHeight, [&targets](const HtmlElement &anchor) {
        return IsCheckedNote(anchor) && !targets.contains(NoteName(anchor));
    });
}

AnchorEntries AllLinks(const HtmlDocument &document, double pageHeight)
{
    return Collect(document.links(), false, pageHeight,
                   [](const HtmlElement &link) { return !IsDescriptionAnchor(LinkTarget(link)); });
}

AnchorEntries EmptyLinks(const HtmlDocument &document, double pageHeight)
{
    QSet<QString> names; // every anchor's name, chapter bookmarks' too: a link to one reaches it
    const ElementCollection anchors = document.anchors();
    for (int i = 0; i < anchors.length(); ++i)
        if (const QString name = NoteName(anchors.item(i)); !name.isEmpty())
            names.insert(name);
    return Collect(document.links(), false, pageHeight, [&names](const HtmlElement &link) {
        // An href without "#" is its own target, so a web address with no fragment is listed
        // unless some anchor bears that whole address as its name.
        const QString target = LinkTarget(link);
        return !IsDescriptionAnchor(target) && !names.contains(target);
    });
}

AnchorEntries LinksOfNote(const HtmlDocument &document, const QString &name, double pageHeight)
{
    // Exact comparison: the target is trimmed by LinkTarget, but the name is not.
    return Collect(document.links(), false, pageHeight,
                   [&name](const HtmlElement &link) { return LinkTarget(link) == name; });
}

AnchorEntries NotesOfLink(const HtmlDocument &document, const QString &target, double pageHeight)
{
    // Without this check, a target made only of blanks could match a note whose name is the same
    // blanks.
    if (TrimBlanks(target).isEmpty())
        return {};
    return Collect(document.anchors(), true, pageHeight,
                   [&target](const HtmlElement &anchor) { return IsNote(anchor) && NoteName(anchor) == target; });
}
