#pragma once

// Every change to a connected document passes through HtmlDocument's mutation
// primitives, which describe it with one record after it happened. Undo
// records and inverts these; live text ranges move their boundaries by them
// (DOM-Range rules); the view relays out from them.

#include "platform/web/DomNode.h"

#include <QString>
#include <algorithm>
#include <vector>

struct MutationRecord
{
    enum class Kind {
        ChildList, // target's children [index, index + added.size()) replaced `removed`
        Attribute, // target's attribute `name` changed; oldValue/hadOldValue give the old state
        CharacterData, // target (text/comment) data changed; oldValue is the old data
        DocumentLoaded // the whole content was replaced by a load; no undo across it
    };

    Kind kind = Kind::ChildList;
    NodePtr target;
    int index = 0;
    std::vector<NodePtr> removed;
    std::vector<NodePtr> added;
    QString name;
    QString oldValue;
    bool hadOldValue = false;
    bool oldBare = false;
    bool standingMark = false; // made by a StandingMarkEdit (HtmlDocument.h)
};

// What a text-data change did: `removed` code units at `prefix` of the old
// data became `added` units. The stretch is the narrowest one (the longest
// common head, then the longest common tail of what is left).
struct TextChange
{
    int prefix = 0;
    int removed = 0;
    int added = 0;
};

inline TextChange textChangeOf(const QString &oldData, const QString &newData)
{
    int limit = int(std::min(oldData.size(), newData.size()));
    int prefix = 0;
    while (prefix < limit && oldData[prefix] == newData[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < limit - prefix && oldData[oldData.size() - 1 - suffix] == newData[newData.size() - 1 - suffix])
        ++suffix;
    return {prefix, int(oldData.size()) - prefix - suffix, int(newData.size()) - prefix - suffix};
}

class MutationListener
{
public:
    virtual ~MutationListener() = default;
    virtual void mutated(const MutationRecord &record) = 0;
};
