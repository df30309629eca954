#pragma once

// Replaces `count` items of a vector at `at` by `items`, moving the tail only
// by the difference: a change that puts in as many as it takes out (one
// heading rewritten in a book of thousands of paragraphs) moves nothing.

#include <algorithm>
#include <iterator>
#include <vector>

template<typename T>
void ReplaceSpan(std::vector<T> &target, size_t at, size_t count, std::vector<T> &items)
{
    const size_t common = std::min(count, items.size());
    const auto first = target.begin() + std::ptrdiff_t(at);
    std::move(items.begin(), items.begin() + std::ptrdiff_t(common), first);
    if (count > common)
        target.erase(first + std::ptrdiff_t(common), first + std::ptrdiff_t(count));
    else
        target.insert(first + std::ptrdiff_t(common), std::make_move_iterator(items.begin() + std::ptrdiff_t(common)),
                      std::make_move_iterator(items.end()));
}
