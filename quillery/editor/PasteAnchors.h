// Anchor names of HTML about to be pasted into the book: the fragment's
// anchors (by name, or by id when they have no name) and its links to them
// ('href="#name"') are renamed together, so that every link of the fragment
// keeps pointing to its own anchor. External links and the description anchor
// are left alone; a link into a file becomes a link into the book first.
#pragma once

#include <QString>

struct EditingContext;

// Every internal anchor name and link target gets a new random "aRan_" name
// (for HTML from other programs).
void RenameAnchorsForPaste(QString &text);

// Only the names that clash with the book get new names: an anchor name some
// element of the book bears, a link target some link of the book points to
// (for the program's own clipboard HTML).
void RenameCollidingAnchorsForPaste(const EditingContext &context, QString &text);
