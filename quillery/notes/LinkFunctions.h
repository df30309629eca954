// The book view's live behaviour for notes and links: which note a link under
// the pointer shows in the pop-up, the note's text, following a link on a
// click, and the reader's bookmarks.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QString>

#include <functional>

struct EditingContext;

// The pop-up's state, shared by the link check and the pop-up window.
struct NotePopupState
{
    QString html; // the note's text or the broken-link notice; then the whole page
    QString href; // the href, as written, of the link whose pop-up is shown
    bool shown = false;
    bool mouseOver = false; // the pointer moved over the pop-up since the last move over the book
};
NotePopupState &NotePopup();

// The notice shown for a link to `name` when no element bears that name; the
// name is escaped, so it shows as typed.
QString BrokenLinkNotice(const QString &name);

// The note text of the anchor: its paragraph and, inside a note block, the
// paragraphs after it up to the next note (at most maxCount + 1 of them); an
// empty anchor paragraph is followed by the next element that has text. The
// anchor tags are removed. Empty when the anchor is null or no text is found.
QString CollectNoteHtml(const HtmlElement &anchor, int maxCount);

// The link around inline content under the pointer that starts where the link
// starts (up to 10 elements back in source order); null when there is none.
HtmlElement FindEnclosingLink(const HtmlElement &element);

enum class LinkCheckAction
{
    Nothing,
    Show, // the pop-up opens for `link` with NotePopup().html
    StartWait, // the pointer left the link: the pop-up closes after its wait
};
struct LinkCheck
{
    LinkCheckAction action = LinkCheckAction::Nothing;
    HtmlElement link;
};

// The check on each move of the pointer over the book to the client point
// (x, y); `closePopup` closes an open pop-up (which resets the state).
LinkCheck CheckBookLinks(const EditingContext &context, int x, int y, const std::function<void()> &closePopup);

// What following a link may need of the main window.
struct LinkFollowing
{
    std::function<void(const QString &name)> goToName; // brings the named element into view
    std::function<void()> showDescription; // the export description, when its file exists
};

// Follows the link at the client point: inside the book (true), a web address
// through the desktop, or the export description.
bool FollowLinkUnderMouse(const EditingContext &context, int x, int y, const LinkFollowing &following);

// Wraps the selected word in a reader bookmark "rBmk_" and six digits. False,
// with the message shown, when nothing is selected.
bool AddReaderBookmark(const EditingContext &context);
