// What the bookmarks window lists and the pages its list views show: the
// entries (bookmarks, a bookmark's links, outer links) each keep their
// element; the pages are whole HTML documents, one entry per DIV whose id is
// its position.
#pragma once

#include "quillery/notes/NoteLinkLists.h"

#include <QString>

class HtmlDocument;

// The bookmarks are the notes window's notes (AllNotes: every anchor with a
// name) and a bookmark's links its links (LinksOfNote).
// The outer links: the links whose target names no anchor, but the description link, with
// their whole text (trimmed, else the trimmed target).
AnchorEntries OuterLinks(const HtmlDocument &document, double pageHeight);

// The entry list: entry k is <A href=0><DIV id=k>text</DIV></A>, the text escaped.
QString BookmarkEntriesPage(const AnchorEntries &entries);
// The grey page column beside it, one row per entry.
QString BookmarkPageColumn(const AnchorEntries &entries);
// The outer-link entry's fields: the name field holds `text` in blue bold, the URL field nothing.
QString OuterLinkFieldPage(const QString &text);

// The colours of a chosen entry and of every other one.
inline constexpr const char *ChosenEntryBack = "#191970";
inline constexpr const char *ChosenEntryText = "#ffffff";
inline constexpr const char *EntryBack = "#ffffff";
inline constexpr const char *EntryText = "#000000";
