#pragma once

// Every change to a connected document passes through HtmlDocument's mutation
// primitives, which describe it with one record after it happened. Undo
// records and inverts these; live text ranges move their boundaries by them
// (DOM-Range rules); the view relays out from them.

#include "platform/web/DomNode.h"

#include <QString>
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
};

class MutationListener
{
public:
    virtual ~MutationListener() = default;
    virtual void mutated(const MutationRecord &record) = 0;
};
