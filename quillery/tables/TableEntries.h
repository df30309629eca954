// The table routines the main window's menus, keys and mouse handlers call,
// each bound to its entry, on the editing context of the book on view.
#pragma once

#include "quillery/core/MainWindowEntries.h"

#include <functional>
#include <vector>

class HtmlElement;
struct EditingContext;

// The answer an entry gives: for a command, that it ran.
using TableEntry = EntryOwnerWith<const EditingContext &>;

// `clicked` gives the element under the view's current mouse event.
std::vector<TableEntry> TableEntries(std::function<HtmlElement()> clicked);
