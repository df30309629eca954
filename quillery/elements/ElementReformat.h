// Re-formatting the element browser's chosen elements in one command: as
// titles, subtitles or paragraphs, deleted, unmarked, or replaced by HTML the
// user typed. One editor undo takes the whole command back.
#pragma once

#include "platform/web/HtmlElement.h"

#include <QString>

#include <vector>

struct EditingContext;

// Works on `elements` from the last to the first (the list's order reversed);
// an element no longer in the book is passed over; each acts through
// EntryTarget. The whole command is one undo step. Returns the number of
// elements changed. An action that is none of ElementBrowserActions changes
// nothing.
int ReformatElements(const EditingContext &context, const QString &kind, const QString &action,
                     const std::vector<HtmlElement> &elements, const QString &userHtml);
