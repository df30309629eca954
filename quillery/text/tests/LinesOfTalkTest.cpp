#include "quillery/text/LinesOfTalk.h"

#include <QString>
#include <gtest/gtest.h>

// Talk opens with a dash ("-", "--", or as written "–", "—") or in quotation
// marks with a capital or an ellipsis, with or without the author's words
// after the closing mark; a quotation inside the narration, a command or a
// term in quotation marks opens none.
TEST(LinesOfTalk, HowALineOpensTalk)
{
    using enum TalkOpening;
    const struct
    {
        const char *line;
        TalkOpening opening;
    } cases[] = {
        {"- Иван Иваныч!", Dash},
        {"-- Иван Иваныч! -- позвал хозяин.", Dash},
        {"– Батюшки! – изумился тонкий. – Миша!", Dash},
        {"— Так ты кусаться, окаянная?", Dash},
        {"- Ёлки зеленые!", Dash},
        {"--- LLVM Exceptions ----", None},
        {"-- и так далее", None},
        {"\"Тетушка, прошу вас сесть!\" крикнул хозяин.", Quoted},
        {"\"Home,\" she said.", Quoted},
        {"\"Home,\" John said.", Quoted},
        {"\"Home.\"", QuotationAlone},
        {"\"Home, and be quick", QuotationAlone},
        {"\u201CИван Иваныч!\u201D позвал хозяин.", Quoted},
        {"«Я его обрызгал! - подумал Червяков. - Не мой начальник", QuotationAlone},
        {"«Иди», - сказал он.", Quoted},
        {"«Батюшки!» — изумился тонкий.", Quoted},
        {"„Здравствуй“, сказал он.", Quoted},
        {"\"...Оставьте меня\"", QuotationAlone},
        {"\"Иди!\" \"Куда?\"", Quoted},
        {"«Пойдем!» Каштанка пошла.", None},
        {"\"The Program\" refers to any copyrightable work", None},
        {"\"Closed\" in red letters.", None},
        {"\"./configure RC=i686-w64-mingw32-windres\"", None},
        {"\"home,\" she said.", None},
        {"Он сказал: «Иди!»", None},
    };
    for (const auto &c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(HowLineOpensTalk(line), c.opening) << c.line;
        EXPECT_EQ(OpensTalk(line), c.opening != None) << c.line;
    }
}
