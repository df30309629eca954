/*
 * Changes a node tree in place (splicing children, setting or dropping attributes, replacing text)
 * and, when the changed node hangs under a document node, hands that document one MutationRecord
 * per change. Each primitive checks its input, copies the old state into the record, applies the
 * change and reports last, so a listener sees the tree already changed.
 */
#include "platform/web/DomEdit.h"

#include "platform/web/DomMutation.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/SpanReplace.h"

namespace DomEdit {

namespace {

void report(Node &target, MutationRecord &record)
{
    // A detached subtree has no owner document, so its changes go unreported.
    if (HtmlDocument *doc = target.ownerDocument()) {
        record.target = target.shared_from_this();
        doc->notifyMutation(std::move(record));
    }
}

} // namespace

bool replaceChildren(Node &parent, int index, int removeCount, std::vector<NodePtr> nodes)
{
    if (parent.type == NodeType::Text || parent.type == NodeType::Comment)
        return false;
    // The span must lie inside the child list: with 3 children, index 2 and removeCount 1 pass (2
    // + 1 = 3), while removeCount 2 fails.
    if (index < 0 || removeCount < 0 || index + removeCount > int(parent.children.size()))
        return false;
    for (const auto &n : nodes) {
        // All checks run before any change, so a rejected call leaves the tree as it was; a node
        // that is an inclusive ancestor of parent would make a cycle.
        if (!n || n->parent || n->isInclusiveAncestorOf(&parent))
            return false;
    }
    if (removeCount == 0 && nodes.empty())
        return true;
    MutationRecord record;
    record.kind = MutationRecord::Kind::ChildList;
    record.index = index;
    auto first = parent.children.begin() + index;
    record.removed.assign(first, first + removeCount);
    for (auto &n : record.removed) {
        n->parent = nullptr;
        // The slot hint of a removed node would otherwise point into its old parent's list.
        n->parentSlotHint = -1;
    }
    for (auto &n : nodes)
        n->parent = &parent;
    record.added = nodes;
    ReplaceSpan(parent.children, size_t(index), size_t(removeCount), nodes);
    report(parent, record);
    return true;
}

bool remove(Node &node)
{
    Node *parent = node.parent;
    if (!parent)
        return false;
    return replaceChildren(*parent, node.indexInParent(), 1, {});
}

void setAttribute(Node &element, const QString &name, const QString &value, bool bare)
{
    QString key = name.toLower();
    MutationRecord record;
    record.kind = MutationRecord::Kind::Attribute;
    record.name = key;
    int i = element.attributeIndex(key);
    if (i >= 0) {
        Attribute &a = element.attributes[size_t(i)];
        // An unchanged attribute makes no record, but a null stored value still goes on and is
        // rewritten as an empty string.
        if (a.value == value && a.bare == bare && !a.value.isNull())
            return;
        record.hadOldValue = true;
        record.oldValue = a.value;
        record.oldBare = a.bare;
        a.value = value.isNull() ? QStringLiteral("") : value;
        a.bare = bare;
    } else {
        // A new attribute leaves hadOldValue false, which is how the record tells that it did not
        // exist before.
        element.attributes.push_back({key, value.isNull() ? QStringLiteral("") : value, bare});
    }
    report(element, record);
}

bool removeAttribute(Node &element, const QString &name)
{
    int i = element.attributeIndex(name);
    if (i < 0)
        return false;
    MutationRecord record;
    record.kind = MutationRecord::Kind::Attribute;
    // The stored lower-case name goes into the record, not the caller's spelling.
    record.name = element.attributes[size_t(i)].name;
    record.hadOldValue = true;
    record.oldValue = element.attributes[size_t(i)].value;
    record.oldBare = element.attributes[size_t(i)].bare;
    element.attributes.erase(element.attributes.begin() + i);
    report(element, record);
    return true;
}

void setCharacterData(Node &node, const QString &data)
{
    // An element has no text of its own; its one string is its name.
    if (node.isElement() || node.data() == data)
        return;
    MutationRecord record;
    record.kind = MutationRecord::Kind::CharacterData;
    record.oldValue = node.data();
    record.hadOldValue = true;
    node.setData(data);
    report(node, record);
}

} // namespace DomEdit
