// The tag under the caret when the view's context menu opens: its text, href,
// id and name (the Context* globals), which menu entries apply to it, and the
// two entries that work on the view, "goto bookmark" and "check id".
#pragma once

#include "verexa/core/VerexaBook.h"

#include <QString>

namespace verexa {

struct ContextMenuEntries {
    bool goToLink = false;
    bool checkId = false;
    bool showImage = false;
    bool removeImageResource = false;
    bool addImageResource = false;
};

// Reads the tag at the caret into the globals and says which entries to enable.
ContextMenuEntries PrepareContextEntries();
// ContextTagText: the displayed tag around the selection, "<" to ">", or "".
void GetTagTextAtCaret();
// ContextHref (the part after the last "#"), ContextElementId (an attribute
// named exactly id) and ContextTagName; true when the tag has an href or an id.
bool ParseContextTag(const QString &tagText);
// The document holds the picture: a binary part with the id exactly `pictureId`.
bool DocumentHoldsPicture(const QString &pictureId);
// Selects the id attribute that ContextHref names (ids match case-sensitively).
BookOutcome GoToLinkTarget();
// Whether ContextElementId occurs once as an id; not ok (and nothing to show) without one.
BookOutcome CheckIdIsUnique();

} // namespace verexa
