// The frame of every table command that changes the book: its changes are
// one undo unit of the editor.
#pragma once

#include <functional>

struct EditingContext;

// Runs `edit` as one undo step; true when it changed the document.
bool RunAsOneUnit(const EditingContext &context, const std::function<void()> &edit);

// The number of undo units the document has taken since it was last emptied.
int DoneUnits(const EditingContext &context);
