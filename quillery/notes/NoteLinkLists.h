// What the notes and links window lists: the notes (A elements with a name,
// chapter bookmarks left out) and links (elements with an href) of the open book, each entry keeping its
// element, the text the list shows and its page.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QString>

#include <vector>

class HtmlDocument;

struct AnchorEntry
{
    HtmlElement element;
    QString text; // the anchor's text, else its name or target, at most 40 characters
    QString page; // from 1; empty while the page height is unknown
};
using AnchorEntries = std::vector<AnchorEntry>;

// A link's target: its href as written, after the last "#" and trimmed (an
// href without "#" is its own target).
QString LinkTarget(const HtmlElement &link);
// A note's name as written.
QString NoteName(const HtmlElement &anchor);
// True when the name or target belongs to the description link of the export format.
bool IsDescriptionAnchor(const QString &nameOrTarget);

// The text a list shows for the anchor (`isNote` for the notes lists).
QString AnchorEntryText(const HtmlElement &anchor, bool isNote);
// The page of a point `offsetTop` pixels down the book, pages `pageHeight`
// high: offsetTop \ round(pageHeight) + 1, empty when the page height rounds to 0.
QString AnchorPage(int offsetTop, double pageHeight);

// The list builders, in document order. Bad notes share their name with
// another anchor; empty notes are the target of no link; empty links point to
// no anchor's name. The three leave out the description anchors, as does
// AllLinks.
AnchorEntries AllNotes(const HtmlDocument &document, double pageHeight);
// Every named anchor, notes and chapter bookmarks alike: the bookmarks window's list.
AnchorEntries AllBookmarks(const HtmlDocument &document, double pageHeight);
AnchorEntries BadNotes(const HtmlDocument &document, double pageHeight);
AnchorEntries EmptyNotes(const HtmlDocument &document, double pageHeight);
AnchorEntries AllLinks(const HtmlDocument &document, double pageHeight);
AnchorEntries EmptyLinks(const HtmlDocument &document, double pageHeight);
// The links whose target is `name`, and the notes named `target`.
AnchorEntries LinksOfNote(const HtmlDocument &document, const QString &name, double pageHeight);
AnchorEntries NotesOfLink(const HtmlDocument &document, const QString &target, double pageHeight);
