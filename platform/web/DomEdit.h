#pragma once

// The mutation primitives. Every change of a tree goes through one of these;
// when the tree belongs to a document, the document is told with a
// MutationRecord (HtmlDocument::notifyMutation), which is where undo, live
// ranges and layout hook in.

#include "platform/web/DomNode.h"

#include <QString>
#include <vector>

namespace DomEdit {

// Replaces `removeCount` children of `parent` from `index` on by `nodes`
// (which must not have a parent). Returns false when the span is invalid or a
// node would become its own ancestor.
bool replaceChildren(Node &parent, int index, int removeCount, std::vector<NodePtr> nodes);

// Takes `node` out of its parent. False when it has none.
bool remove(Node &node);

// Sets an attribute (added last when new). `bare` writes it without a value.
void setAttribute(Node &element, const QString &name, const QString &value, bool bare = false);
// True when the attribute was there.
bool removeAttribute(Node &element, const QString &name);

void setCharacterData(Node &node, const QString &data);

} // namespace DomEdit
