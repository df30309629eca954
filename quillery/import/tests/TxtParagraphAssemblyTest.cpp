/*
 * Table tests for the three paragraph-join deciders. Each decider takes the previous line, the
 * next line and flags, and returns a TxtJoin value: Break, Join, JoinTrimmed or TakeNext. Every
 * row pairs two lines with the expected value, and a failing row prints both lines. The
 * tabulators, spaces and advanced modes apply different rules to indentation, sentence ends, talk
 * dashes, quotation marks, brackets and line length.
 */
#include "quillery/import/TxtParagraphAssembly.h"
#include "ImportTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// p and n are passed as the first and second line; singleLine is passed as the third argument only
// by the spaces-mode test.
struct JoinCase
{
    const char *p;
    const char *n;
    bool singleLine; // spaces mode only
    TxtJoin expected;
};

TEST(ParagraphJoin, TabulatorsMode)
{
    // In tabulators mode an indented next line starts a paragraph, unless it begins in lower case
    // or is a web address; then it joins with its spaces trimmed.
    const JoinCase cases[] = {
        {"He went", "  Home", false, TxtJoin::Break},
        {"He went  ", "   home  ", false, TxtJoin::JoinTrimmed}, // lowercase continues even when indented
        {"He went.", "  Then", false, TxtJoin::Break},
        {"He went.", "Then he came", false, TxtJoin::Join},
        {"He went.", "… and so", false, TxtJoin::Break},
        {"He went.", "", false, TxtJoin::Break},
        // A web address goes on its sentence as a lower-case word does, in brackets or in capitals too.
        {"listed on the site at", "   http://www.example.org/", false, TxtJoin::JoinTrimmed},
        {"listed on the site at", "   &lt;https://www.example.org/>", false, TxtJoin::JoinTrimmed},
        {"listed on the site at", "   (WWW.EXAMPLE.ORG)", false, TxtJoin::JoinTrimmed},
        {"He went.", "  (Then he came back.)", false, TxtJoin::Break},
    };
    for (const JoinCase &c : cases)
        EXPECT_EQ(DecideTabulatorsJoin(ByteTextOf(c.p), ByteTextOf(c.n), false), c.expected) << c.p << " | " << c.n;
    // With the third argument true, even a lower-case indented line breaks.
    EXPECT_EQ(DecideTabulatorsJoin(QStringLiteral("x"), QStringLiteral("  home"), true), TxtJoin::Break);
}

TEST(ParagraphJoin, SpacesMode)
{
    // 40 letters and a comma make 41 characters; this length joins, while the 39-character tail
    // from mid(2) breaks.
    const QString longComma = QString(40, u'a') + u',';
    const JoinCase cases[] = {
        {"Long paragraph ends.", "Anything at the margin", false, TxtJoin::Join},
        {"One line.", "  Next", true, TxtJoin::Break},
        {"Ends here.", "  Then", false, TxtJoin::Break},
        {"Ends with a letter", "  Then", false, TxtJoin::Join},
        {"Short,", "  Then", false, TxtJoin::Break},
        {"Ends.", "  [note]", false, TxtJoin::Break},
        {"Ends.", "  .and", false, TxtJoin::Break},
        {"Ends.", "  \"Quote", false, TxtJoin::Break},
        {"Ends.", "  and so", false, TxtJoin::Join},
        {"Ends.", "  0 more", false, TxtJoin::Join},
        {"Ends.", "  7 more", false, TxtJoin::Break},
        {"Ends.", "  - Yes", false, TxtJoin::Break},
        {"Ends.", "  - yes", false, TxtJoin::Join},
        {"   ", "  Then", false, TxtJoin::Join},
    };
    for (const JoinCase &c : cases)
        EXPECT_EQ(DecideSpacesJoin(ByteTextOf(c.p), ByteTextOf(c.n), c.singleLine, false), c.expected)
            << c.p << " | " << c.n;
    // The comma rule depends on line length: a long line ending in a comma is taken as wrapped
    // text, but a short one is not.
    EXPECT_EQ(DecideSpacesJoin(longComma, QStringLiteral("  Then"), false, false), TxtJoin::Join);
    EXPECT_EQ(DecideSpacesJoin(longComma.mid(2), QStringLiteral("  Then"), false, false), TxtJoin::Break);
    // The quotation rule only for Western texts.
    EXPECT_EQ(DecideSpacesJoin(QStringLiteral("Ends."), QStringLiteral("  'Quote"), false, true), TxtJoin::Break);
    // The last argument turns on the quotation rule, so the same single-quoted line breaks when it
    // is true and joins when it is false.
    EXPECT_EQ(DecideSpacesJoin(QStringLiteral("Ends."), QStringLiteral("  'Quote"), false, false), TxtJoin::Join);
}

TEST(ParagraphJoin, AdvancedMode)
{
    const QString forty = QString(40, u'a');
    // In advanced mode an empty previous line yields TakeNext, and a capital after a sentence end
    // breaks; "1. First point" breaks, while "12. Twelve" is expected to join.
    const JoinCase cases[] = {
        {"", "Anything", false, TxtJoin::TakeNext},
        {"a", "Next", false, TxtJoin::Join},
        {"Text", "b", false, TxtJoin::Join},
        {"Ends.", "[note]", false, TxtJoin::Break},
        {"Ends.", "1. First point", false, TxtJoin::Break},
        {"Ends.", "12. Twelve", false, TxtJoin::Join},
        {"Ends.", "- Yes", false, TxtJoin::Break},
        {"Ends.", "- yes", false, TxtJoin::Join},
        {"Ends.", "Then", false, TxtJoin::Break},
        {"Ends.", "then", false, TxtJoin::Join},
        {"Кончилось.", "Потом", false, TxtJoin::Break},
        {"Кончилось.", "«Потом", false, TxtJoin::Break},
        {"Short line", "Capital", false, TxtJoin::Break},
        {"Short line", "lower", false, TxtJoin::Join},
        {"Short,", "Capital", false, TxtJoin::Break},
        // Verse lines that open a bracket or a quotation begin anew after a short line.
        {"Онегин был, по мненью многих", "(Судей решительных и строгих),", false, TxtJoin::Break},
        {"Вот пошел он к синему морю,", "(Помутилося синее море.)", false, TxtJoin::Break},
        {"Голосом молвит человечьим:", "„Отпусти ты, старче, меня в море", false, TxtJoin::Break},
        {"И сказал он так", "“Отпусти меня”", false, TxtJoin::Break},
        {"the figure on the next page shows it all, as", "(see below) the plan", false, TxtJoin::Join},
        {"Ends.", "(and so on)", false, TxtJoin::Break},
        // In a block of talk every line of talk begins a paragraph, also after
        // one its writer left without a full stop; talk after a colon too.
        {"- Вы от меня не услышите больше ни одного слова! - грубо проговорил Иван Дмитрич. - Оставьте меня",
         "- Отчего же?", false, TxtJoin::Break},
        {"\"Вы от меня не услышите больше ни одного слова!\" грубо проговорил Иван Дмитрич. \"Оставьте меня\"",
         "\"Отчего же?\"", false, TxtJoin::Break},
        {"“Иван Иваныч!” позвал хозяин, и кот вышел к нему из-под дивана.", "“Иди сюда!”", false,
         TxtJoin::Break},
        {"He said it again, and then he turned to the driver and said:", "\u201CHome.\u201D", false, TxtJoin::Break},
        {"He walked on for a long while and then, without looking back at her", "- Nobody knows", false,
         TxtJoin::Join},
        // After a sentence end, talk in curved or low quotation marks begins anew as talk in straight
        // ones and guillemets does; a quotation that is no talk goes on.
        {"He walked on for a long while and then, without looking back at her, said nothing.",
         "\u201CHome,\u201D she said.", false, TxtJoin::Break},
        {"Каштанка долго шла по улице и наконец остановилась у большого серого дома.",
         "\u201EИди сюда!\u201C крикнул хозяин.", false, TxtJoin::Break},
        {"He walked on for a long while and then, without looking back at her, said nothing.",
         "\u201CThe Program\u201D refers to any such work", false, TxtJoin::Join},
    };
    for (const JoinCase &c : cases)
        EXPECT_EQ(DecideAdvancedJoin(ByteTextOf(c.p), ByteTextOf(c.n), false), c.expected) << c.p << " | " << c.n;
    // A lone digit is not caught by the single-character join rows above, so the capital "Next"
    // still breaks.
    EXPECT_EQ(DecideAdvancedJoin(QStringLiteral("5"), QStringLiteral("Next"), false), TxtJoin::Break)
        << "a lone digit goes through the other tests";
    // A 40-letter line joins even before a capital, while 39 letters break, so 40 characters is
    // the length at which a line is taken as wrapped; a trailing comma keeps the join.
    EXPECT_EQ(DecideAdvancedJoin(forty, QStringLiteral("Capital"), false), TxtJoin::Join);
    EXPECT_EQ(DecideAdvancedJoin(forty.mid(1), QStringLiteral("Capital"), false), TxtJoin::Break);
    EXPECT_EQ(DecideAdvancedJoin(forty + u',', QStringLiteral("Capital"), false), TxtJoin::Join);
    // As in spaces mode, the last flag makes the single-quote rule break the line.
    EXPECT_EQ(DecideAdvancedJoin(QStringLiteral("Ends."), QStringLiteral("'quote"), true), TxtJoin::Break);
    EXPECT_EQ(DecideAdvancedJoin(QStringLiteral("Ends."), QStringLiteral("'quote"), false), TxtJoin::Join);
}

} // namespace
