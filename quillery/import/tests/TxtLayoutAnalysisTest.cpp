#include "quillery/import/TxtLayoutAnalysis.h"
#include "ImportTestEnvironment.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/TxtEngineRun.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Indented lines of even length, `bytes` long once the analysis appends its two line ends.
QString IndentedText(qsizetype bytes)
{
    QString text;
    const QString line = QStringLiteral("  Evenly wrapped indented line of text here\r\n");
    while (text.size() + line.size() + 4 <= bytes)
        text += line;
    text += QString(bytes - 4 - text.size(), u'x');
    return text;
}

TEST(TextLayoutAnalysis, MeasuresOnlyFrom5000Bytes)
{
    ImportTestEnvironment env;
    LastFormatType = QStringLiteral("auto");
    QString small = IndentedText(4999);
    EXPECT_EQ(AnalyzeTextLayout(small, QStringLiteral("  "), "txt").paragraphMode, QStringLiteral("advanced"));
    EXPECT_EQ(small.size(), 4999);
    QString measured = IndentedText(5000);
    EXPECT_EQ(AnalyzeTextLayout(measured, QStringLiteral("  "), "txt").paragraphMode, QStringLiteral("tabulators"));
}

// Empty lines part the paragraphs when they are a tenth of the lines or more
// and the lines between them are wrapped prose, however short the text; a
// line of blanks is empty. Verses, dialogues and one-line paragraphs keep
// their lines.
TEST(TextLayoutAnalysis, EmptyLinesThatPartParagraphs)
{
    const auto blocks = [](int count, const QString &block, const QString &emptyLine) {
        return (block + emptyLine + u"\r\n"_qs).repeated(count);
    };
    const QString wrapped = u"  The first line of a paragraph that goes on and on here\r\n"
                            "  and its second line, also wrapped where the width ends,\r\n  and the last.\r\n"_qs;
    const QString verse = u"The wind is cold upon the hill,\r\nThe river runs so dark and still,\r\n"
                          "And every bird has flown away\r\nTo find the light of one more day.\r\n"_qs;
    const QString lowerCaseVerse = u"the wind is cold\r\nupon the hill\r\nand the river\r\nruns dark\r\n"_qs;
    const QString dialogue = u"- Where are you going at this hour of the night, my friend?\r\n- Home.\r\n"
                             "- Now? In the rain, without a coat, when the last bus is long gone?\r\n"_qs;
    const struct
    {
        const char *label;
        QString text;
        bool parting;
    } cases[] = {
        {"101 wrapped paragraphs", blocks(101, wrapped, QString()), true},
        {"5 wrapped paragraphs", blocks(5, wrapped, QString()), true},
        {"empty lines of blanks", blocks(8, wrapped, u"    "_qs), true},
        {"101 scenes of ten one-line paragraphs",
         blocks(101, u"  A line of the paragraph\r\n"_qs.repeated(10), QString()), false},
        {"a verse in stanzas", blocks(30, verse, QString()), false},
        {"a verse of short lines in lower case", blocks(30, lowerCaseVerse, QString()), false},
        {"a dialogue", blocks(10, dialogue, QString()), false},
        {"double-spaced lines", blocks(40, u"and a line of its own that goes on here\r\n"_qs, QString()), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EmptyLinesPartParagraphs(c.text), c.parting) << c.label;
}

// Whether a wrapped line goes on the paragraph before it, for a line that
// leaves `room` columns free at the wrap width. The wrapping ended the line
// when the next line's first word (a dash, "-" or "--", with the word after
// it) would not have fitted; talk after a colon and a line of a chapter's
// number begin anew at any width, and where the text sets its lines of talk
// apart, so does a line of talk after a sentence end or in a paragraph of
// talk, but not after a comma. Talk opens with a dash or in quotation marks,
// with or without the author's words after the closing mark.
TEST(TextLayoutAnalysis, WrappedLineGoesOnItsParagraph)
{
    const struct
    {
        const char *label;
        const char *paragraphStart; // nullptr: the previous line
        const char *previous;
        const char *line;
        int room;
        bool talkApart;
        bool goesOn;
    } cases[] = {
        {"a word that did not fit", nullptr, "Он шел домой, и ветер дул ему", "в спину.", 1, false, true},
        {"a word that would have fitted", nullptr, "Он шел домой, и ветер дул ему", "в спину.", 2, false, false},
        {"a capital after a full stop", nullptr, "Он пришел домой.", "Потом он сел.", 5, false, true},
        {"a dash counts with its word", nullptr, "и он ушел", "- Нет, сказал он.", 3, false, true},
        {"a dash and its word would have fitted", nullptr, "и он ушел", "- Нет, сказал он.", 7, false, false},
        {"a word counts with the dash after it", nullptr, "и поставил", "блюдечко. - Пей.", 10, false, true},
        {"a word and its dash would have fitted", nullptr, "и поставил", "блюдечко. - Пей.", 12, false, false},
        {"a double hyphen counts with its word", nullptr, "и он ушел", "-- Нет, сказал он.", 7, false, true},
        {"a double hyphen and its word would have fitted", nullptr, "и он ушел", "-- Нет, сказал он.", 8, false,
         false},
        {"a word counts with the double hyphen after it", nullptr, "и поставил", "блюдечко. -- Пей.", 12, false,
         true},
        {"talk after a sentence end in narration", nullptr, "Он встал и сказал.", "- Пойдем.", 0, false, true},
        {"talk after a sentence end in a paragraph of talk", nullptr, "- Да, - сказал он.", "- Пойдем.", 0, false,
         false},
        {"talk after a sentence end where talk stands apart", nullptr, "- Вам не пора пиво пить? - спрашивает она.",
         "- Нет, еще не время...", 0, true, false},
        {"talk after a closing quotation mark", nullptr, "Он сказал: «Иди.»", "- Иду.", 0, true, false},
        {"talk after a double hyphen where talk stands apart", nullptr, "Он встал и сказал.", "-- Пойдем.", 0, true,
         false},
        {"quoted talk with the author's words where talk stands apart", nullptr, "Он встал и сказал.",
         "\"Тетушка, прошу вас сесть!\" крикнул хозяин.", 0, true, false},
        {"quoted talk with the author's words after a comma", nullptr, "He got into the car.", "\"Home,\" she said.",
         0, true, false},
        {"quoted talk with a name after a comma", nullptr, "He got into the car.", "\"Home,\" John said.", 0, true,
         false},
        {"talk in curly quotation marks in a paragraph of talk", "“Иди сюда!” сказал он.",
         "“Иди сюда!” сказал он.", "“Иван Иваныч!” позвал хозяин.", 0, false, false},
        {"talk in guillemets with the author's words after a dash", nullptr, "Он встал и сказал.",
         "«Иди!» - крикнул он.", 0, true, false},
        {"a quotation followed by a sentence of the narration", nullptr, "Он встал и сказал.",
         "«Пойдем!» Каштанка пошла.", 0, true, true},
        {"talk without its full stop in a paragraph of talk", "- Ах, да не мучьте вы меня", "...Оставьте меня",
         "- Отчего же?", 0, true, false},
        {"talk after narration without a full stop", "Он сказал ей тихо", "и не глядя на нее", "- Нет.", 0, true,
         true},
        {"narration after the dash goes on", "- Нет,", "- Нет, еще не время,", "- спрашивает она.", 0, true, true},
        {"an author's remark after a comma goes on", "- Ты, Каштанка, насекомое существо,",
         "- Ты, Каштанка, насекомое существо,", "- Лука Александрыч говорил ей.", 0, true, true},
        {"talk after a colon", nullptr, "Хозяин погладил его по спине и сказал:", "- Ты чудак.", 0, false, false},
        {"quoted talk after a colon", nullptr, "and then he turned to the driver and said:", "\"Home.\"", 0, false,
         false},
        {"quoted talk going on after a colon", nullptr, "and then he turned to the driver and said:",
         "\u201CHome, and be quick about it", 0, false, false},
        {"a quotation with words after it", nullptr, "and the sign on the door said:", "\"Closed\" in red letters.",
         0, false, true},
        {"talk in guillemets after a colon", nullptr, "и ни разу не крикнул:", "«По-ошла вон, треклятая!»", 0, true,
         false},
        {"talk after a double hyphen after a colon", nullptr, "и зашептал генералу на ухо:",
         "-- Извините, ваше -- ство, я вас обрызгал", 0, false, false},
        {"a quotation going on in the narration after a colon", nullptr, "и сказал:", "«Пойдем!» Каштанка пошла.", 0,
         true, true},
        {"narration after a colon", nullptr, "Хозяин погладил его по спине и сказал:", "тихо и ласково.", 0, true,
         true},
        {"a chapter's number", nullptr, "были растасканы мальчишками.", "IV", 0, false, false},
        {"a chapter's number with a point", nullptr, "были растасканы мальчишками.", "12.", 0, false, false},
        {"a word of capitals", nullptr, "и на вывеске было написано", "IVAN.", 0, false, true},
        {"indented deeper", nullptr, "the end of a line here", "    Next paragraph", 0, false, false},
        {"a numbered line", nullptr, "the end of a line here", "2.1. Next", 0, false, false},
        {"a word hyphenated at the line end", nullptr, "a long hyphen-", "ated word", 0, false, false},
    };
    for (const auto &c : cases) {
        const QString previous = ByteTextOf(c.previous);
        const QString start = c.paragraphStart ? ByteTextOf(c.paragraphStart) : previous;
        const int width = int(previous.size()) + c.room;
        EXPECT_EQ(GoesOnWrappedParagraph(start, previous, ByteTextOf(c.line), width, c.talkApart), c.goesOn)
            << c.label;
    }
}

// Only prose wrapped at one width, with neither empty lines nor indents,
// is parted by its wrapping alone: not a verse, not one-line paragraphs, not
// lines wrapped by hand, not a text whose paragraphs are indented.
TEST(TextLayoutAnalysis, TextsPartedByTheirWrappingAlone)
{
    const QString first = u"It was a cold morning and the road to the old mill was long and\r\n"
                          "empty, and the wind came down from the hills with the smell of\r\n"
                          "snow.\r\n"_qs;
    const QString second = u"We left at dawn. Nobody spoke until the bridge, where the river\r\n"
                           "ran black and fast under the ice, and then only to say that the\r\n"
                           "horses were tired and the miller would wait.\r\n"_qs;
    const QString wrapped = (first + second).repeated(4);
    const QString verse = u"The wind is cold upon the hill,\r\nthe river runs so dark and still,\r\n"
                          "and every bird has flown away\r\nto find the light of one more day.\r\n"_qs.repeated(4);
    const QString oneLine = u"It was a cold morning and the road to the old mill was long and empty.\r\n"
                            "We left at dawn, and nobody spoke until we reached the bridge at noon.\r\n"_qs.repeated(4);
    const QString byHand = u"It was a cold morning and the road\r\nto the old mill was long and empty, and the wind\r\n"
                           "came down from the hills\r\nwith the smell of snow, and we walked on for hours.\r\n"_qs.repeated(4);
    QString indented = wrapped;
    indented.replace(u"\r\nsnow."_qs, u"\r\nsnow.\r\n  "_qs).replace(u"It was"_qs, u"  It was"_qs);
    QString emptyLines = wrapped;
    emptyLines.replace(u"snow.\r\n"_qs, u"snow.\r\n\r\n"_qs).replace(u"wait.\r\n"_qs, u"wait.\r\n\r\n"_qs);
    const struct
    {
        const char *label;
        QString text;
        bool alone;
    } cases[] = {
        {"wrapped prose", wrapped, true},
        {"a verse", verse, false},
        {"a paragraph a line", oneLine, false},
        {"wrapped by hand", byHand, false},
        {"indented paragraphs", indented, false},
        {"empty lines between", emptyLines, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WrappingAlonePartsParagraphs(c.text), c.alone) << c.label;
}

// Where empty lines part the paragraphs, an indent on every line is a margin:
// it goes before the indent rules could read each line as a paragraph. Without
// such empty lines the same indent marks each line as a paragraph; a short
// text is not measured either way.
TEST(TextLayoutAnalysis, IndentOnEveryLineIsAMarginBetweenEmptyLines)
{
    ImportTestEnvironment env;
    LastFormatType = QStringLiteral("auto");
    const QString paragraph = QStringLiteral("        The first line of a paragraph goes on here\r\n"
                                             "        And Its Second Line Begins With A Capital\r\n\r\n");
    const struct
    {
        int paragraphs;
        bool parting;
        const char *mode;
        bool marginLeft;
    } cases[] = {
        {120, true, "advanced", false},
        {120, false, "tabulators", true},
        {5, true, "advanced", true},
        {5, false, "advanced", true},
    };
    for (const auto &c : cases) {
        QString text = paragraph.repeated(c.paragraphs);
        EXPECT_EQ(AnalyzeTextLayout(text, QStringLiteral("  "), "txt", c.parting).paragraphMode,
                  QString::fromLatin1(c.mode))
            << c.paragraphs << " parting " << c.parting;
        EXPECT_EQ(text.startsWith(QLatin1String("        The")), c.marginLeft)
            << c.paragraphs << " parting " << c.parting;
        EXPECT_EQ(text.contains(QLatin1String("\n ")), c.marginLeft) << c.paragraphs << " parting " << c.parting;
    }
}

// The layout the user chose wins, also over the paragraphs of a page.
TEST(TextLayoutAnalysis, ChosenLayoutTypeWinsAndMaps)
{
    ImportTestEnvironment env;
    const struct
    {
        const char *setting;
        const char *mode;
    } cases[] = {{"tabulators", "tabulators"},
                 {"simple", "spaces"},
                 {"line ends", "line ends"},
                 {"advanced", "advanced"},
                 {"unknown", "advanced"}};
    for (const auto &c : cases) {
        for (const bool page : {false, true}) {
            LastFormatType = QString::fromLatin1(c.setting);
            QString text = IndentedText(6000);
            EXPECT_EQ(AnalyzeTextLayout(text, QStringLiteral("  "), "txt", false, false, page).paragraphMode,
                      QString::fromLatin1(c.mode))
                << c.setting << (page ? " page" : "");
        }
    }
    LastFormatType = QStringLiteral("line ends");
    QString kml = QStringLiteral("a\r\nb\r\n");
    EXPECT_EQ(AnalyzeTextLayout(kml, QStringLiteral("  "), "kml").paragraphMode, QStringLiteral("tabulators"));
}

TEST(TextLayoutAnalysis, ModeRulesAtTheirThresholds)
{
    ImportTestEnvironment env;
    LastFormatType = QStringLiteral("auto");
    // 60 lines of very different lengths: a spread of about 0.13, a mean below 160.
    const auto build = [](int lines, int indented, const QString &indent) {
        QString text;
        for (int i = 0; i < lines; ++i) {
            const QString body = i % 2 ? QString(290, u'w') : QStringLiteral("short");
            text += (i < indented ? indent : QString()) + body + QStringLiteral("\r\n");
        }
        return text;
    };
    // 30 % of the lines begin with the indent: "spaces"; 60 %: leading blanks stay, "advanced".
    QString spaces = build(60, 19, QStringLiteral("  "));
    EXPECT_EQ(AnalyzeTextLayout(spaces, QStringLiteral("  "), "txt").paragraphMode, QStringLiteral("spaces"));
    QString advanced = build(60, 38, QStringLiteral("  "));
    EXPECT_EQ(AnalyzeTextLayout(advanced, QStringLiteral("  "), "txt").paragraphMode, QStringLiteral("advanced"));
    // Nearly every line indented: "line ends" at r of 0.95 (60 of 63); at r 0.87 the blanks go.
    QString lineEnds = build(60, 60, QStringLiteral(" "));
    EXPECT_EQ(AnalyzeTextLayout(lineEnds, QStringLiteral("  "), "txt").paragraphMode, QStringLiteral("line ends"));
    QString leading = build(60, 55, QStringLiteral(" "));
    EXPECT_EQ(AnalyzeTextLayout(leading, QStringLiteral("  "), "txt").paragraphMode, QStringLiteral("advanced"));
    EXPECT_FALSE(leading.contains(QLatin1String("\r\n ")));
}

// A verse as it comes, one verse line a line, is read line by line: its
// lines are short and begin anew. Prose of lines as short goes on its
// sentences in lower case and is left to the punctuation rules, and a short
// verse is not measured.
TEST(TextLayoutAnalysis, VerseAsItComesIsReadLineByLine)
{
    ImportTestEnvironment env;
    LastFormatType = QStringLiteral("auto");
    const QString stanza = u"The wind is cold upon the hill,\r\nThe river runs so dark and still,\r\n"
                           "And every bird has flown away\r\nTo find the light of one more day.\r\n\r\n"_qs;
    const QString prose = u"The wind is cold upon the hill, and\r\nthe river runs so dark and still\r\n"
                          "that every bird has flown away to\r\nfind the light of one more day.\r\n\r\n"_qs;
    const struct
    {
        const char *label;
        QString text;
        const char *mode;
    } cases[] = {
        {"a verse in stanzas", stanza.repeated(60), "line ends"},
        {"prose of short lines", prose.repeated(60), "advanced"},
        {"a short verse", stanza.repeated(10), "advanced"},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        EXPECT_EQ(AnalyzeTextLayout(text, QStringLiteral("  "), "txt").paragraphMode, QString::fromLatin1(c.mode))
            << c.label;
    }
}

TEST(TextLayoutAnalysis, HyphensJoinOnlyInEvenlyWrappedTexts)
{
    ImportTestEnvironment env;
    LastFormatType = QStringLiteral("auto");
    QString text;
    for (int i = 0; i < 150; ++i)
        text += QStringLiteral("an evenly wrapped line with a hyphen-\r\nated word and a dash -\r\n");
    AnalyzeTextLayout(text, QStringLiteral("  "), "txt");
    EXPECT_TRUE(text.contains(QLatin1String("hyphenated word")));
    EXPECT_TRUE(text.contains(QLatin1String("a dash -\r\n")));
}

// More than 100 empty lines that space out every line go; empty lines that
// part blocks of several lines stay, however many there are.
TEST(TxtCleaning, EmptyLinesGoOnlyFromDoubleSpacedTexts)
{
    ImportTestEnvironment env;
    const auto build = [](int blocks, const QString &block) {
        QString text;
        for (int i = 0; i < blocks; ++i)
            text += block + QStringLiteral("\r\n\r\n");
        return text;
    };
    const struct
    {
        int blocks;
        QString block;
        int emptyLinesLeft;
    } cases[] = {
        {150, u"a"_qs, 0},
        {101, u"a"_qs, 0},
        {100, u"a"_qs, 100},
        {150, u"a\r\nb\r\nc"_qs, 150},
        {150, u"1.1. Heading\r\n\r\nfirst line\r\nsecond line"_qs, 300},
    };
    for (const auto &c : cases) {
        QString text = build(c.blocks, c.block);
        CleanTxtWorkText(text);
        EXPECT_EQ(text.count(QLatin1String("\r\n\r\n")), c.emptyLinesLeft)
            << c.blocks << " x " << c.block.toStdString();
    }
}

TEST(TxtCleaning, ControlCharactersBlankLinesAndSymbols)
{
    ImportTestEnvironment env;
    QString text = QStringLiteral("a\x01\x08\x1f\tb\r\n \r\nc == d\rx *y\n");
    text += QChar(0x00A0); // no-break space
    text += QChar(0x2013); // en dash (byte 150)
    CleanTxtWorkText(text);
    EXPECT_EQ(text, QStringLiteral("a b\r\n\r\nc - d\r\nx*y\r\n -"));
    QString prepared = QStringLiteral("a--b");
    PrepareTxtWorkText(prepared);
    EXPECT_TRUE(prepared.startsWith(QLatin1String("a-b\r\nAAA ERT TYU\r\n\x01\x01\r\n")));
}

} // namespace
