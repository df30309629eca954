#pragma once

// How many levels of nodes lie below `root` (0 for a node without children),
// walked with a stack of its own, so that a tree of any depth can be measured.

#include "platform/web/DomNode.h"

#include <algorithm>
#include <utility>
#include <vector>

inline int DepthBelow(const Node &root)
{
    int deepest = 0;
    std::vector<std::pair<const Node *, int>> pending {{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const auto &child : node->children)
            pending.push_back({child.get(), depth + 1});
    }
    return deepest;
}
