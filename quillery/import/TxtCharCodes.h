// Character codes of byte text as the text engines test them: the byte a
// character stands for in the system code page (133 the ellipsis, 171 and 187
// the guillemets, 160 the no-break space).
#pragma once

#include "platform/codepage/CodePage.h"

#include <QString>

inline int CodeOf(QChar c)
{
    return c.unicode() < 128 ? int(c.unicode()) : ByteTextCode(c);
}

// Code of the first character after the leading blanks; 32 when nothing is left.
inline int FirstCode(const QString &text)
{
    for (QChar c : text) {
        if (c != u' ')
            return CodeOf(c);
    }
    return 32;
}

// Code of the first character as it stands; 32 for an empty text.
inline int LeadingCode(const QString &text)
{
    return text.isEmpty() ? 32 : CodeOf(text.at(0));
}

// Code of the last character before the trailing blanks; 32 when nothing is left.
inline int LastCode(const QString &text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text.at(i) != u' ')
            return CodeOf(text.at(i));
    }
    return 32;
}

inline constexpr int EllipsisCode = 133;
inline constexpr int LeftGuillemetCode = 171;
inline constexpr int RightGuillemetCode = 187;
inline constexpr int LowDoubleQuoteCode = 132;
inline constexpr int LeftDoubleQuoteCode = 147;
inline constexpr int RightDoubleQuoteCode = 148;

// A mark that closes a quotation or a bracket after a sentence's end.
inline bool IsClosingMarkCode(int code)
{
    return code == '"' || code == '\'' || code == ')' || code == ']' || code == RightGuillemetCode || code == 146
        || code == RightDoubleQuoteCode;
}
