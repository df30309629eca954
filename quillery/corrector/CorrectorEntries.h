#pragma once

// The corrector's commands as the main window's entry layer calls them, each
// bound to its entry, on the editing context of the book on view.

#include "quillery/core/MainWindowEntries.h"

#include <vector>

struct EditingContext;

struct CorrectorEntry
{
    // Answers true when the command did its work: for a key, that the key was taken.
    EntryOwnerWith<const EditingContext &> owner;
    // After it did: the open export windows show the book again.
    bool refreshesBookMakers = false;
    // After it did: the formatted range is selected again a moment later
    // when nothing is selected by then (ReselectAfterFormat).
    bool reselectsLater = false;
    // After it did: the contents button shows whether the book has a table of contents.
    bool refreshesContentsButton = false;
};

const std::vector<CorrectorEntry> &CorrectorEntries();
