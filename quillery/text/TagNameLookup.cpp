/*
 * Lower-cases the name's ASCII letters into a stack buffer and binary-searches the sorted list; an
 * empty name or one longer than 16 characters is never found.
 */
#include "quillery/text/TagNameLookup.h"

bool IsTagNameAmong(QStringView name, std::span<const std::u16string_view> names)
{
    constexpr qsizetype longest = 16;
    if (name.isEmpty() || name.size() > longest)
        return false;
    char16_t lower[longest];
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        lower[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    return std::binary_search(names.begin(), names.end(), std::u16string_view(lower, size_t(name.size())));
}
