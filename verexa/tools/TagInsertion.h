// Putting a tag of the tag list into the source view at its selection.
#pragma once

#include <QString>

namespace verexa {

// Inserts the list entry `entry` as a coloured tag: around a selected fragment
// (with its closing tag when `closeTags` and the tag has one), as lines above
// and below a whole-line selection, or, with the caret inside a tag and no
// closing tag, as the inner text of that tag. Nothing happens without a view.
void InsertSelectedTag(const QString &entry, bool closeTags);

} // namespace verexa
