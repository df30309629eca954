// The bookmarks window's changes to the open book: bookmarks ("lwb__N" id,
// "lwn__N" name) at the selected words, links to a bookmark ("lwl__N" id),
// outer links to a typed address, and their removal by unwrapping. Each
// command is one undo step.
#pragma once

#include "quillery/notes/NoteLinkEditing.h"
#include "quillery/notes/NoteLinkLists.h"

#include <QString>

#include <vector>

class HtmlDocument;

// The counter a rebuilt bookmark list leaves: the largest number after the
// last "|" of a listed name holding "lwn__", else 0.
int BookmarkCounterOf(const AnchorEntries &bookmarks);

// The first number above `counter` that no element of the book uses in
// "lwb__N", "lwn__N" or "lwl__N" as id or name (the importers number their
// tables of contents with the same prefixes).
int NextFreeBookmarkNumber(const HtmlDocument &document, int counter);

// Wraps the selection in a new bookmark; `counter` becomes its number.
NoteEditOutcome AddBookmark(const EditingContext &context, int &counter);

// Wraps the selected text in a link to `bookmark`. A name of the form
// "...lwn__...|N" gives the link the number N; otherwise it takes the next
// free number and `counter` becomes it.
NoteEditOutcome AddBookmarkLink(const EditingContext &context, const HtmlElement &bookmark, int &counter);

// Wraps the selection (or puts an empty link at the caret) in a link to `url`, as typed.
NoteEditOutcome AddOuterLink(const EditingContext &context, const QString &url);

// Unwraps each bookmark and every link whose target is its name; bookmarks
// no longer in the book are skipped. Returns how many bookmarks went.
int RemoveBookmarks(const EditingContext &context, const std::vector<HtmlElement> &bookmarks);

// Unwraps the links still in the book; returns how many.
int UnwrapLinks(const EditingContext &context, const std::vector<HtmlElement> &links);
