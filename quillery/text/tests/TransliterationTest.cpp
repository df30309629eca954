/*
 * Checks TransliterateCyrillic on a table: ASCII passes unchanged, the soft sign becomes an
 * apostrophe, the hard sign a blank, and Ё turns into E.
 */
#include "quillery/text/Transliteration.h"

#include <gtest/gtest.h>

TEST(TransliterateCyrillic, Examples)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},
        {"Plain text, 42!", "Plain text, 42!"},
        {"Щука", "Shuka"},
        {"Жизнь", "Szizn'"},
        {"ЦАРЬ", "ZAR'"},
        {"Объём", "Ob em"},
        {"Юлия", "Iuliia"},
        {"ЁЛКА", "ELKA"},
        {"Война и мир", "Voyna i mir"},
        {"Я", "Ia"},
        {"«Ж»", "«Sz»"}, // characters outside the Russian letters stay
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(TransliterateCyrillic(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
}
