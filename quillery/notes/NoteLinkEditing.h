// The notes and links window's changes to the open book: a note at the
// selected words, a link from the selected text to a note, notes and links
// removed, an anchor's name or target changed. Each change is one undo step.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QString>

#include <vector>

struct EditingContext;

enum class NoteEditOutcome
{
    Done,
    NoSelection, // nothing selected in the book
    NoText, // the selection holds no text to wrap (a picture, an empty range)
    NoNote, // the note to link to is gone
    NoFreeName, // every drawn note name was taken
};

// Wraps the selection in a note named "uBmk_" and six digits; `name` receives the name.
NoteEditOutcome AddNote(const EditingContext &context, QString &name);
// The same with another prefix of the name (the reader's bookmarks).
NoteEditOutcome AddNamedAnchor(const EditingContext &context, const QString &prefix, QString &name);

// Wraps the selected text in a link to `note`.
NoteEditOutcome AddNoteLink(const EditingContext &context, const HtmlElement &note);

// Takes name and id from each note (href from each link); an anchor left with
// neither name nor href gives way to its content. Anchors no longer in the
// book are skipped. Returns how many were changed.
int RemoveNotes(const EditingContext &context, const std::vector<HtmlElement> &notes);
int RemoveLinks(const EditingContext &context, const std::vector<HtmlElement> &links);

// Gives the anchor the new name and the new target (an empty one leaves its
// attribute as it is), provided it still bears shownName and shownTarget. The
// target replaces what follows the href's last "#"; a web address without "#"
// is replaced whole, and an anchor without href gets "#" + newTarget. False
// when nothing changed.
bool ChangeAnchorAttributes(const EditingContext &context, HtmlElement anchor, const QString &shownName,
                            const QString &shownTarget, const QString &newName, const QString &newTarget);
