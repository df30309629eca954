#pragma once

// A live collection of elements in document order (document.all, tags(),
// getElementsByName, anchors, links, element.all, rows, cells). It is
// recomputed lazily when the document changed since the last access, and only
// as far as asked (item(0) stops at the first member), so walking it after
// each mutation stays linear per mutation.

#include "platform/web/DomNode.h"
#include "platform/web/HtmlElement.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class HtmlDocument;

class ElementCollection
{
public:
    enum class Filter {
        All, // every element
        Tag, // tag name equal to the key (case-insensitive)
        IdOrName, // id or name attribute equal to the key (case-sensitive)
        Anchors, // A with a name or an id
        Links, // A and AREA with href
        Children, // child elements of the root
        Rows, // TR of a table, nested tables excluded
        Cells // TD/TH of a row
    };

    ElementCollection() = default;
    // Elements below `root` (a document node or an element), root excluded.
    ElementCollection(NodePtr root, Filter filter, const QString &key = {});

    int length() const;
    HtmlElement item(int index) const; // null handle out of range
    ElementCollection tags(const QString &tagName) const;

private:
    struct Data;
    const std::vector<Node *> &members() const;
    // The members from the first, at least `needed` of them where there are so many.
    const std::vector<Node *> &membersUpTo(size_t needed) const;
    void collectAll(HtmlDocument *doc) const;
    std::shared_ptr<Data> d;
};
