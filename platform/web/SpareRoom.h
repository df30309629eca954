#pragma once

// Lists made by appending have up to twice the room they hold. Structures a
// long page keeps for every node or block while it is shown let the spare go.

#include <vector>

template<typename T> void dropSpareRoom(std::vector<T> &list)
{
    if (list.capacity() - list.size() > list.size() / 8)
        list.shrink_to_fit();
}
