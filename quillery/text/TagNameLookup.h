// Tag names looked up in a fixed list without a copy of the name: passes that
// test every tag of a page against a list do so once per tag, allocating nothing.
#pragma once

#include <QStringView>

#include <algorithm>
#include <span>
#include <string_view>

// Whether `name`, in any case of its ASCII letters, is one of `names`, which
// holds lower-case names in sorted order (IsSortedTagNameList).
bool IsTagNameAmong(QStringView name, std::span<const std::u16string_view> names);

constexpr bool IsSortedTagNameList(std::span<const std::u16string_view> names)
{
    return std::is_sorted(names.begin(), names.end());
}
