#include "quillery/text/Transliteration.h"

#include <array>

namespace {

// Latin forms of А..Я (entries 0..31) and а..я (entries 32..63), in the order
// of their Windows-1251 codes 192..255. Ъ becomes a blank, not nothing.
const std::array<const char *, 64> LatinForms
    = {"A", "B", "V", "G", "D", "E", "Sz", "Z",  "I",  "Y",  "K", "L", "M", "N", "O",  "P",
       "R", "S", "T", "U", "F", "H", "Z",  "Ch", "Sh", "Sh", " ", "I", "'", "E", "Iu", "Ia",
       "a", "b", "v", "g", "d", "e", "sz", "z",  "i",  "y",  "k", "l", "m", "n", "o",  "p",
       "r", "s", "t", "u", "f", "h", "z",  "ch", "sh", "sh", " ", "i", "'", "e", "iu", "ia"};

} // namespace

QString TransliterateCyrillic(const QString &text)
{
    QString result;
    result.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'Ё') {
            result += QLatin1Char('E');
        } else if (u == u'ё') {
            result += QLatin1Char('e');
        } else if (u >= u'А' && u <= u'я') {
            // Windows-1251 codes 192..255 are exactly U+0410..U+044F, in order.
            result += QLatin1String(LatinForms[u - u'А']);
        } else {
            result += c;
        }
    }
    return result;
}
