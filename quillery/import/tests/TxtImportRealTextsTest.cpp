// Texts as users bring them: long lines with rules, programming books that
// show HTML, Unicode with and without a byte-order mark, Russian in every
// code page with or without an English head. Each becomes a book that keeps
// every word.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/TxtImportState.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <span>
#include <vector>

namespace {

QByteArray ImportedBook(const ImportTestEnvironment &env, const QByteArray &bytes, const char *layout = "auto")
{
    LastFormatType = QString::fromLatin1(layout);
    const QString source = env.WriteInput(QStringLiteral("book.txt"), bytes);
    const QString result = ConvertTxtFileToHtml0(source, {.sourceExt = "txt"});
    return result.isEmpty() ? QByteArray() : readBytes(result);
}

// The repros are UTF-8 (one stray byte read as a replacement character), or
// Windows-1251 where they do not read as UTF-8.
QString TextOfBytes(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return text.count(QChar::ReplacementCharacter) > 1 ? DecodeBytes(bytes, CodePageWindows1251) : text;
}

struct Repro
{
    const char *name;
    QByteArray input;
    const char *layout;
    const char *expected; // the visible book, head first, " | " between paragraphs
};

// Each fault as users met it, in a few lines, with the book it must give.
TEST(TxtImportRealTexts, ReprosGiveTheExpectedBook)
{
    QByteArray ruleLines;
    for (int line = 0; line < 10; ++line) {
        for (int sentence = 0; sentence < 12; ++sentence)
            ruleLines += "Step " + QByteArray::number(line * 12 + sentence) + " has a rule ----- and more. ";
        ruleLines += "\r\n";
    }
    const Repro repros[] = {
        // Few long lines that the rules break into many: the progress figure passed 400 %.
        {"rules", ruleLines, "auto", nullptr},
        // Two paragraphs of a sample page switched on the markup steps for the whole book.
        {"html in a programming book",
         "One.\n\nSample <p>Hi</p> and <p>Bye</p>.\n\nUses Vec<T> and Option<i32>.\n\nFour.\n", "auto",
         "One | Sample <p>Hi</p> and <p>Bye</p> | Uses Vec<T> and Option<i32>. | Four."},
        {"markup-like text", "A mail to <ann@example.org> &s; if index < 5 && x > 2 --> stop.\nSecond line.\n",
         "line ends", "A mail to <ann@example.org> &s; if index < 5 && x > 2 -> stop. | Second line."},
        {"utf-8 with a character outside windows-1251",
         "We met at the caf\xc3\xa9 and it\xe2\x80\x99s fine.\nThen we left.\n", "line ends",
         "Then we left | We met at the caf\u00e9 and it\u2019s fine."},
        {"utf-8 with a byte-order mark",
         "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80.\n"
         "\xD0\x92\xD1\x82\xD0\xBE\xD1\x80\xD0\xB0\xD1\x8F \xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0.\n",
         "line ends", "Вторая строка | Привет, мир."},
        // One stray byte made the whole text Windows-1251.
        {"utf-8 with one stray byte",
         "\xD0\xA3\xD1\x82\xD1\x80\xD0\xBE\xD0\xBC \xD0\xBC\xD1\x8B \xD0\xB2\xD1\x8B\xD1\x88\xD0\xBB"
         "\xD0\xB8 \xD0\xB2\xD0\xBE \xD0\xB4\xD0\xB2\xD0\xBE\xD1\x80 \xD0\xB8 \xD1\x83\xD0\xB2\xD0\xB8"
         "\xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB8, \xD1\x87\xD1\x82\xD0\xBE \xD0\xB7\xD0\xB0 \xD0\xBD\xD0\xBE"
         "\xD1\x87\xD1\x8C \xD0\xB2\xD1\x8B\xD0\xBF\xD0\xB0\xD0\xBB \xD1\x81\xD0\xBD\xD0\xB5\xD0\xB3."
         "\xDF\n",
         "line ends", "Утром мы вышли во двор и увидели, что за ночь выпал снег.\uFFFD"},
        // The author's names were split at " and ": "The only else, nothing else else".
        {"a sentence is no author",
         "The only foreign word here is hello and nothing else.\n\nThe rest of the text follows here and goes on "
         "for a while, longer than any heading of a book would be.\n",
         "line ends",
         "The only foreign word here is hello and nothing else. | The rest of the text follows here and goes on for "
         "a while, longer than any heading of a book would be."},
        {"a sentence is a title, unchanged but for its final point",
         "The only foreign word here is hello and nothing else.\n\nSecond Part\n\nThe rest of the text "
         "follows here and goes on for a while.\n",
         "line ends",
         "Second Part | The only foreign word here is hello and nothing else | The rest of the text follows here "
         "and goes on for a while."},
        // An unindented line goes on its paragraph in tabulators mode, a chapter
        // title too unless the title pass takes it.
        {"headings in tabulators mode",
         "  \xCF\xE5\xF0\xE2\xFB\xE9 \xE0\xE1\xE7\xE0\xF6 \xF2\xE5\xEA\xF1\xF2\xE0, \xEA\xEE\xF2\xEE\xF0\xFB\xE9 "
         "\xE8\xE4\xE5\xF2 \xF1 \xEE\xF2\xF1\xF2\xF3\xEF\xEE\xEC.\r\n"
         "\xC3\xEB\xE0\xE2\xE0 2. \xCD\xE0\xE7\xE2\xE0\xED\xE8\xE5 \xE3\xEB\xE0\xE2\xFB\r\n"
         "  \xC2\xF2\xEE\xF0\xEE\xE9 \xE0\xE1\xE7\xE0\xF6.\r\n"
         "4.1. \xD0\xE0\xE7\xE4\xE5\xEB\r\n"
         "  \xD2\xF0\xE5\xF2\xE8\xE9 \xE0\xE1\xE7\xE0\xF6.\r\n",
         "tabulators",
         "Второй абзац | Первый абзац текста, который идет с отступом. Глава 2. Название главы | 4.1. Раздел | "
         "Третий абзац."},
        {"numbers in the title", "Version 11.0\n\nRelease 2.5 notes follow here, for all users.\n", "line ends",
         "Version 11.0 | Release 2.5 notes follow here, for all users"},
        // The title search takes the first fitting line of the head, even one that goes on a
        // paragraph: it moves to the head, whole but for a final point after a long word.
        {"a paragraph's second line is the title",
         "First line of a story that is long enough to be a paragraph.\nSecond line continues it.\n\n"
         "Another paragraph of the story follows here.\n",
         "auto",
         "Second line continues it. | First line of a story that is long enough to be a paragraph. | Another "
         "paragraph of the story follows here."},
        {"the second paragraph is the title", "Alpha paragraph one.\n\nBeta paragraph two.\n", "auto",
         "Beta paragraph two | Alpha paragraph one."},
        // An indent of no-break spaces read as CP866 letters ("аааа") made the paragraph
        // start in lower case, so it went on the heading across the empty line.
        {"a heading and a paragraph indented with no-break spaces, windows-1251",
         "Chapter One\r\n\r\n\xA0\xA0\xA0\xA0It was a cold morning and the road was long.\r\n", "auto",
         "It was a cold morning and the road was long | Chapter One"},
        {"the same in tabulators mode",
         "Chapter One\r\n\r\n\xA0\xA0\xA0\xA0It was a cold morning and the road was long.\r\n", "tabulators",
         "It was a cold morning and the road was long | Chapter One"},
        {"the same indented with blanks, utf-8", "Chapter One\n\n    It was a cold morning and the road was long.\n",
         "auto", "It was a cold morning and the road was long | Chapter One"},
        // A scene break of dashes between paragraphs parted by empty lines vanished.
        {"a scene break of dashes",
         "It was a cold morning and the road to the old mill was long and\nempty, and the wind came down from the "
         "hills.\n\n---\n\nWe left at dawn. Nobody spoke until the bridge, where the river\nran black and fast "
         "under the ice, and then only to say that the\nhorses were tired.\n\n* * *\n\nThe miller was waiting at "
         "the gate with a lamp in his hand, and\nhe did not say a word either.\n",
         "auto",
         "It was a cold morning and the road to the old mill was long and empty, and the wind came down from the "
         "hills. | - - | We left at dawn. Nobody spoke until the bridge, where the river ran black and fast under the "
         "ice, and then only to say that the horses were tired. | *** | The miller was waiting at the gate with a "
         "lamp in his hand, and he did not say a word either."},
        // A longer rule of dashes, equals signs or underscores became an empty italic and vanished.
        {"a rule of dashes",
         "It was a cold morning and the road to the old mill was long and\nempty, and the wind came down from the "
         "hills.\n\n----------\n\nWe left at dawn.\n",
         "auto",
         "It was a cold morning and the road to the old mill was long and empty, and the wind came down from the "
         "hills. | ____________________ | We left at dawn."},
        {"a rule of equals signs",
         "It was a cold morning and the road to the old mill was long and\nempty, and the wind came down from the "
         "hills.\n\n==========\n\nWe left at dawn.\n",
         "auto",
         "It was a cold morning and the road to the old mill was long and empty, and the wind came down from the "
         "hills. | ____________________ | We left at dawn."},
        {"a rule of underscores",
         "It was a cold morning and the road to the old mill was long and\nempty, and the wind came down from the "
         "hills.\n\n__________\n\nWe left at dawn.\n",
         "auto",
         "It was a cold morning and the road to the old mill was long and empty, and the wind came down from the "
         "hills. | ____________________ | We left at dawn."},
        // Underscores inside a name from program text are no italic marks; a word between two is italic.
        {"names with underscores",
         "Building on older systems\n\nYou _must_ define __STDC_32_MODE__ before the headers, and call\n"
         "init_once() from the main thread.\n",
         "auto",
         "Building on older systems | You must define __STDC_32_MODE__ before the headers, and call "
         "init_once() from the main thread."},
    };
    for (const Repro &r : repros) {
        ImportTestEnvironment env;
        const QByteArray book = ImportedBook(env, r.input, r.layout);
        ASSERT_FALSE(book.isEmpty()) << r.name << ": " << TxtImportFailure.toStdString();
        const VisibleBook visible = VisibleParagraphs(book);
        if (r.expected) {
            EXPECT_EQ(Joined(visible), std::string(r.expected)) << r.name;
        }
        EXPECT_EQ(FirstLostWord(WordsOf(TextOfBytes(r.input)), visible).toStdString(), "") << r.name;
    }
}

// A hard-wrapped line that happens to begin like a numbered or chapter title
// ("1945. The soldiers ...") goes on its sentence; only the layout's own rules
// and the title pass part paragraphs. The table runs the whole engine.
TEST(TxtImportRealTexts, WrappedLinesFollowTheLayoutRules)
{
    const char *const opening = "Jane Roe\n\nThe Town\n\n";
    const struct
    {
        const char *name;
        QByteArray input;
        const char *setting;
        const char *layoutUsed;
        std::vector<const char *> paragraphs; // each one whole in the book
    } cases[] = {
        {"a year at a line start",
         QByteArray(opening)
             + "Peace came at last in the spring of\n1945. The soldiers came home and\n"
               "found their houses still standing.\n",
         "auto",
         "advanced",
         {"Peace came at last in the spring of 1945. The soldiers came home and found their houses still standing."}},
        {"a chapter word at a line start",
         QByteArray(opening)
             + "It was the last day of spring and\nchapter two of "
               "his life began\nthat very evening.\n",
         "auto",
         "advanced",
         {"It was the last day of spring and chapter two of his life began that very evening."}},
        {"a stray letter joins, a full stop before a capital parts",
         QByteArray(opening) + "He saw\na\nbird fly.\nThen it rained.\n",
         "auto",
         "advanced",
         {"He saw a bird fly.", "Then it rained."}},
        {"tabulators",
         QByteArray(opening)
             + "  The soldiers walked home in the spring of\n1945. It was warm and\n"
               "  Later they rested.\n",
         "tabulators",
         "tabulators",
         {"The soldiers walked home in the spring of 1945. It was warm and", "Later they rested."}},
        {"simple: an unindented line goes on, an indented lower-case line too",
         QByteArray(opening)
             + "  Dawn came over the hills and\nthe river rose,\n  and the bridge went under.\n  Nobody crossed.\n",
         "simple",
         "simple",
         {"Dawn came over the hills and the river rose, and the bridge went under.", "Nobody crossed."}},
        {"one line", "Just one line of text here.\n", "auto", "advanced", {"Just one line of text here."}},
        // Empty lines part the wrapped paragraphs; the lines of a verse keep apart.
        {"a verse in a text parted by empty lines",
         QByteArray(opening)
             + "Spring came late to the garden that year. "
               "The apple trees waited until\nMay to flower, and the bees came on the same morning as the first "
               "blossom,\nas "
               "if they had been told. We saw it all, and\nthe well ran dry in June.\n\nBe patient with the soil,\nIt "
               "remembers every hand,\nAnd pays it back in bread.\n\nSummer was dry, and we talked in the evenings "
               "about "
               "the old days,\nwhen the stream still ran past the gate.\n",
         "auto",
         "advanced",
         {"Spring came late to the garden that year. The apple trees waited until May to flower, and the bees came on "
          "the same morning as the first blossom, as if they had been told. We saw it all, and the well ran dry in "
          "June.",
          "Be patient with the soil,", "It remembers every hand,", "And pays it back in bread."}},
    };
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        const QByteArray book = ImportedBook(env, c.input, c.setting);
        ASSERT_FALSE(book.isEmpty()) << c.name << ": " << TxtImportFailure.toStdString();
        EXPECT_EQ(TxtReformatInfo.toStdString(), c.layoutUsed) << c.name;
        const VisibleBook visible = VisibleParagraphs(book);
        for (const char *paragraph : c.paragraphs)
            EXPECT_TRUE(visible.body.contains(QString::fromUtf8(paragraph))
                        || visible.head.contains(QString::fromUtf8(paragraph)))
                << c.name << ": " << paragraph << " in " << Joined(visible);
        EXPECT_EQ(FirstLostWord(WordsOf(TextOfBytes(c.input)), visible).toStdString(), "") << c.name;
    }
}

// A FAQ laid out in indented blocks between blank lines, long enough to be
// measured: every block stays apart from the next (headings, a date, a
// notice), and a line that starts with a web address, bare or in brackets,
// goes on its sentence.
QStringList FaqBlocks(const QStringList &head, const char *question, const char *answer)
{
    QStringList blocks = head;
    for (int i = 1; i <= 60; ++i) {
        blocks += QString::fromUtf8(question).arg(i);
        blocks += QString::fromUtf8(answer).arg(i);
    }
    return blocks;
}

TEST(TxtImportRealTexts, BlankLinesAlwaysPartBlocks)
{
    const QStringList russian = FaqBlocks(
        {u"Часто задаваемые вопросы о системе"_qs,
         u"Copyright (C) 2021 Группа переводчиков.\nРазрешается копировать этот документ."_qs, u"January 2021"_qs,
         u"Аннотация"_qs, u"Этот документ отвечает на вопросы, которые часто\nзадают новые пользователи системы."_qs},
        "1.%1. Где найти исходные тексты части %1?",
        "Исходные тексты части %1 лежат на сервере проекта, адрес\nhttps://www.example.org/software/tools/%1/\nи на "
        "его зеркалах, список которых есть на\n(HTTPS://WWW.EXAMPLE.ORG/MIRRORS/)\nи часто меняется (см. "
        "https://www.example.org/tools/).");
    const QStringList english = FaqBlocks(
        {u"Frequently asked questions about the system"_qs,
         u"Copyright (C) 2021 The translators.\nYou may copy this document."_qs, u"January 2021"_qs, u"Abstract"_qs,
         u"This document answers the questions that new\nusers of the system often ask."_qs},
        "1.%1. Where is the source code of part %1?",
        "The source code of part %1 lies on the project server at\nhttps://www.example.org/software/tools/%1/\nand on "
        "its mirrors, which are listed at\n<https://www.example.org/mirrors/>\nand change often (see "
        "https://www.example.org/tools/).");
    // A short story: a heading, then paragraphs hard-wrapped at 70 columns.
    const QStringList story = {
        u"Chapter One"_qs,
        u"It was a cold morning and the road to the old mill was long and empty,\nand the wind came down from the hills with the smell of snow."_qs,
        u"The miller had written to us the week before. His letter is still\nonline at <http://example.org/letters/miller.html> for anyone who\nwants to read it in full, though the spelling is his own."_qs,
        u"We left at dawn. Nobody spoke until the bridge, where the river ran\nblack and fast under the ice, and then only to say that the horses\nwere tired."_qs};
    // A chapter heading between paragraphs, where the head search looks for the author.
    const QStringList chapter = {
        u"It was late, and the town, as always at that hour, was asleep,\nor pretending to be."_qs, u"Chapter Two"_qs,
        u"The morning came grey and wet over the roofs of the town, and nobody\nin the house wanted to get up."_qs,
        u"We ate in silence. Then the letter came, and everything\nchanged for all of us."_qs,
        u"Nobody answered it that day, nor the next."_qs};
    const struct
    {
        const char *label;
        const QStringList &blocks;
        QString indent;
        int codePage;
        bool firstLinesOnly = false; // only a block's first line is indented, a one-line block not at all
    } cases[] = {
        {"russian, blanks, windows-1251", russian, u"   "_qs, CodePageWindows1251},
        {"russian, no-break spaces, windows-1251", russian, QString(3, QChar(0xA0)), CodePageWindows1251},
        {"russian, no-break spaces, utf-8", russian, QString(2, QChar(0xA0)), CodePageUtf8},
        {"russian, first lines indented, windows-1251", russian, u"   "_qs, CodePageWindows1251, true},
        {"english, blanks, utf-8", english, u"   "_qs, CodePageUtf8},
        {"english, no-break spaces, utf-8", english, QString(2, QChar(0xA0)), CodePageUtf8},
        {"english, first lines indented, utf-8", english, QString(2, QChar(0xA0)), CodePageUtf8, true},
        {"a short story, first lines indented, windows-1252", story, QString(4, QChar(0xA0)), CodePageWindows1252,
         true},
        {"a short story, first lines indented with blanks, windows-1252", story, u"    "_qs, CodePageWindows1252, true},
        {"a chapter heading near the start, windows-1252", chapter, u"    "_qs, CodePageWindows1252, true},
    };
    for (const auto &c : cases) {
        QString text;
        for (const QString &block : c.blocks) {
            if (!c.firstLinesOnly)
                text += c.indent + QString(block).replace(u"\n"_qs, u"\n"_qs + c.indent);
            else
                text += (block.contains(u'\n') ? c.indent : QString()) + block;
            text += u"\n\n"_qs;
        }
        for (const char *layout : {"auto", "tabulators"}) {
            ImportTestEnvironment env;
            const QByteArray book = ImportedBook(env, EncodeText(text, c.codePage), layout);
            ASSERT_FALSE(book.isEmpty()) << c.label << ": " << TxtImportFailure.toStdString();
            const VisibleBook visible = VisibleParagraphs(book);
            const QStringList entries = visible.head + visible.body;
            const std::string shown = std::string(c.label) + " " + layout + " read as " + TxtReformatInfo.toStdString()
                + ": " + Joined(visible);
            EXPECT_EQ(FirstLostWord(WordsOf(text), visible).toStdString(), "") << shown;
            for (qsizetype i = 0; i + 1 < c.blocks.size(); ++i) {
                const QString glued = c.blocks.at(i).right(10) + u' ' + c.blocks.at(i + 1).left(10);
                for (const QString &entry : entries)
                    EXPECT_FALSE(entry.contains(glued)) << glued.toStdString() << " in " << shown;
            }
            const QString answer = QString(c.blocks.at(c.blocks.size() - 3)).replace(u'\n', u' ');
            EXPECT_TRUE(entries.contains(answer)) << answer.toStdString() << " in " << shown;
        }
    }
}

// A FAQ hard-wrapped with the same indent on every line or none, its
// paragraphs parted by one empty line, long or short. Each paragraph keeps
// its words together, also where a line begins with a Latin word or "Глава N"
// inside a sentence or with a capital after a full stop on a full line; only
// the headings become titles, not the short answers between them.
struct FaqBlock
{
    const char *text;
    bool heading;
};

const FaqBlock FaqChapter[] = {
    {"Глава %1. Общие сведения", true},
    {"%1.1 Что такое эта система?", true},
    {"Как заявлено в общественном договоре (https://www.example.org/\nsocial_contract) , Debian всегда будет "
     "свободным на 100%. В\nDebian распространяется только действительно свободное\nпрограммное обеспечение.",
     false},
    {"Её основа - ядро и программы других проектов, собранные вместе.\nDebian GNU/Linux не принадлежит ни одной "
     "компании, его\nделают добровольцы.",
     false},
    {"%1.2 Чем смотреть документы?", true},
    {"Документы в формате\nDVI, PostScript и PDF открываются обычными средствами, а об\nустановке программ для "
     "них рассказывает\nГлава 5 этого документа, как и о прочих пакетах.",
     false},
    {"%1.3 Нужен ли доступ к сети?", true},
    {"Нет.", false},
    {"Но с ним удобнее: без сети ставится только то, что есть на\nносителе.", false},
    {"%1.4 Как поставить компилятор?", true},
    {"Выполните команду:", false},
    {"apt-get install build-essential", false},
    {"Это долгий путь, и на медленном канале он займет не один час работы.\nОн описан на сайте проекта.", false},
};

const FaqBlock EnglishFaqChapter[] = {
    {"Chapter %1. General questions", true},
    {"%1.1 What is this system?", true},
    {"As the social contract says (https://www.example.org/\nsocial_contract), Debian will always be free, now and "
     "later.\nThe "
     "Debian archive holds only free programs, which are\nmade by volunteers all over the world, and\nLinux is only "
     "one of the kernels it runs on.",
     false},
    {"%1.2 How do I read the documents?", true},
    {"Documents in\nPDF, PostScript and DVI open with the usual tools, and\nChapter 5 of this document tells how to "
     "install them, along\nwith the other packages you may want.",
     false},
    {"%1.3 Do I need a network?", true},
    {"No.", false},
    {"But it helps: without one only what is on the disc\ncan be installed.", false},
};

TEST(TxtImportRealTexts, HardWrappedFaqKeepsItsParagraphsAndHeadings)
{
    const QStringList russianHead = {u"Вопросы и ответы о системе"_qs, u"Группа переводчиков проекта"_qs};
    const QStringList englishHead
        = {u"Questions and answers about the system"_qs, u"The translators of the project"_qs};
    const struct
    {
        const char *label;
        std::span<const FaqBlock> chapter;
        const QStringList &head;
        int chapters;
        QString indent;
        bool indentedEmptyLines;
        int codePage;
    } cases[] = {
        {"eight blanks, windows-1251", FaqChapter, russianHead, 10, QString(8, u' '), false, CodePageWindows1251},
        {"eight blanks on the empty lines too, utf-8", FaqChapter, russianHead, 10, QString(8, u' '), true,
         CodePageUtf8},
        {"no-break spaces, windows-1251", FaqChapter, russianHead, 10, QString(4, QChar(0xA0)), false,
         CodePageWindows1251},
        {"a tabulator, koi8-r", FaqChapter, russianHead, 10, u"\t"_qs, false, CodePageKoi8R},
        {"short, eight blanks, windows-1251", FaqChapter, russianHead, 1, QString(8, u' '), false, CodePageWindows1251},
        {"short, unindented, koi8-r", FaqChapter, russianHead, 2, QString(), false, CodePageKoi8R},
        {"short, a tabulator, utf-8", FaqChapter, russianHead, 3, u"\t"_qs, false, CodePageUtf8},
        {"short english, unindented, utf-8", EnglishFaqChapter, englishHead, 1, QString(), false, CodePageUtf8},
        {"short english, four blanks, windows-1252", EnglishFaqChapter, englishHead, 3, QString(4, u' '), false,
         CodePageWindows1252},
    };
    for (const auto &c : cases) {
        QStringList blocks = c.head;
        QStringList headings;
        for (int chapter = 1; chapter <= c.chapters; ++chapter) {
            for (const FaqBlock &block : c.chapter) {
                const QString text = QString::fromUtf8(block.text);
                blocks += text.contains(u"%1"_qs) ? text.arg(chapter) : text;
                if (block.heading)
                    headings += blocks.last();
            }
        }
        QString text;
        for (const QString &block : blocks)
            text += c.indent + QString(block).replace(u"\n"_qs, u"\n"_qs + c.indent) + u"\n"_qs
                + (c.indentedEmptyLines ? c.indent : QString()) + u"\n"_qs;
        ImportTestEnvironment env;
        const QByteArray book = ImportedBook(env, EncodeText(text, c.codePage));
        ASSERT_FALSE(book.isEmpty()) << c.label << ": " << TxtImportFailure.toStdString();
        const VisibleBook visible = VisibleParagraphs(book);
        const std::string shown
            = std::string(c.label) + " read as " + TxtReformatInfo.toStdString() + ": " + Joined(visible);
        // Words per paragraph: each block of the source is one paragraph or heading of the book.
        QStringList entries;
        for (const QString &entry : visible.head + visible.body)
            entries += WordsOf(entry).join(u' ');
        for (const QString &block : blocks) {
            const QString words = WordsOf(block).join(u' ');
            EXPECT_TRUE(entries.removeOne(words)) << words.toStdString() << " in " << shown;
        }
        EXPECT_EQ(entries.join(u" | "_qs).toStdString(), "") << shown;
        // Titles only where the source has headings, and at every heading of the chapters.
        static const QRegularExpression titled(
            QStringLiteral("<SPAN id=(?:sub)?title>(.*?)</SPAN>|<H2 id=Book[^>]*>(.*?)</H2>"),
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        QStringList titles;
        for (const QRegularExpressionMatch &m : titled.globalMatch(QString::fromUtf8(book)))
            titles += WordsOf(QString(m.captured(1) + m.captured(2)).remove(tag)).join(u' ');
        QStringList headingWords;
        for (const QString &heading : headings)
            headingWords += WordsOf(heading).join(u' ');
        for (const QString &title : titles)
            EXPECT_TRUE(headingWords.contains(title) || WordsOf(blocks.at(1)).join(u' ') == title)
                << title.toStdString() << " in " << shown;
        for (const QString &heading : headingWords)
            EXPECT_TRUE(titles.contains(heading)) << heading.toStdString() << " in " << shown;
    }
}

} // namespace

namespace {

struct TextEncoding
{
    const char *label;
    int codePage;
    bool byteOrderMark = false;
};

const TextEncoding UnicodeEncodings[] = {{"utf-8", CodePageUtf8},
                                         {"utf-8 bom", CodePageUtf8, true},
                                         {"utf-16le bom", CodePageUtf16LE, true},
                                         {"utf-16be bom", CodePageUtf16BE, true}};
const TextEncoding CyrillicEncodings[] = {{"windows-1251", CodePageWindows1251},
                                          {"koi8-r", CodePageKoi8R},
                                          {"iso-8859-5", CodePageIso8859_5},
                                          {"cp866", CodePageCp866},
                                          {"mac cyrillic", CodePageMacCyrillic}};

QByteArray Encoded(const QString &text, const TextEncoding &e)
{
    return (e.byteOrderMark ? ByteOrderMark(e.codePage) : QByteArray()) + EncodeText(text, e.codePage);
}

const char *const Layouts[] = {"auto", "tabulators", "line ends", "simple"};

// Prose of a few paragraphs from the words given, with the things that real
// books hold: numbers with points, code with "<" and "&", quotes, headings.
QString GeneratedText(quint32 seed, const QStringList &words, const QStringList &extras, const QString &chapter)
{
    QRandomGenerator random(seed);
    QString text;
    const int paragraphs = 4 + int(random.bounded(6));
    const bool indented = random.bounded(2) == 0;
    for (int p = 0; p < paragraphs; ++p) {
        if (random.bounded(4) == 0)
            text += chapter + u' ' + QString::number(p + 1) + QStringLiteral("\n\n");
        QString paragraph = indented ? QStringLiteral("  ") : QString();
        const int sentences = 1 + int(random.bounded(5));
        for (int s = 0; s < sentences; ++s) {
            const int length = 3 + int(random.bounded(12));
            for (int w = 0; w < length; ++w) {
                QString word = random.bounded(30) == 0 ? extras.at(random.bounded(extras.size()))
                                                       : words.at(random.bounded(words.size()));
                if (w == 0)
                    word[0] = word.at(0).toUpper();
                paragraph += word;
                if (w + 1 < length)
                    paragraph += u' ';
            }
            paragraph += random.bounded(3) == 0 ? QStringLiteral("! ") : QStringLiteral(". ");
            if (random.bounded(3) == 0)
                paragraph += u'\n';
        }
        text += paragraph.trimmed() + (indented ? QStringLiteral("\n") : QStringLiteral("\n\n"));
    }
    return text;
}

QString RealText(const char *name)
{
    return QString::fromUtf8(readBytes(QStringLiteral(LW_TEST_DATA "/realtexts/") + QString::fromUtf8(name)));
}

// Every line that holds text indented with four no-break spaces.
QString WithNoBreakSpaceIndents(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (!line.trimmed().isEmpty())
            line.prepend(QString(4, QChar(0xA0)));
    }
    return lines.join(u'\n');
}

struct PropertyCase
{
    QString label;
    QString text;
    QList<TextEncoding> encodings;
};

// Every word of the input reaches the book, in order, in every encoding and layout.
TEST(TxtImportRealTexts, EveryWordReachesTheBook)
{
    const QStringList english
        = QStringLiteral("the road was long and quiet when we left town at dawn with bread cheese "
                         "water old map river bridge morning light tea it’s café naïve résumé")
              .split(u' ');
    const QStringList code = QStringLiteral("Vec<T> Option<i32> a<b x>y <p> </div> &amp; &s; a&&b <name@example.org> "
                                            "11.0 4.5 --> ==")
                                 .split(u' ');
    const QStringList russian = QStringLiteral("дорога была длинной и тихой когда мы вышли из города на рассвете "
                                               "с хлебом сыром водой старая карта река мост утро свет чай ёлка съезд")
                                    .split(u' ');
    const QString englishHead = QStringLiteral("This text is free. Share it as you like, and keep this note.\n\n");
    const QList<TextEncoding> western
        = {{"windows-1252", CodePageWindows1252}, UnicodeEncodings[0], UnicodeEncodings[2]};
    QList<TextEncoding> allRussian(std::begin(CyrillicEncodings), std::end(CyrillicEncodings));
    allRussian += QList<TextEncoding>(std::begin(UnicodeEncodings), std::end(UnicodeEncodings));

    QList<PropertyCase> cases = {
        {u"guide_en"_qs, RealText("guide_en.txt"), western},
        {u"guide_en indented with no-break spaces"_qs,
         WithNoBreakSpaceIndents(RealText("guide_en.txt")),
         {{"windows-1252", CodePageWindows1252}, {"windows-1251", CodePageWindows1251}}},
        {u"story_en"_qs, RealText("story_en.txt"), {UnicodeEncodings[0]}},
        {u"faq_ru"_qs, RealText("faq_ru.txt"), allRussian},
        {u"faq_ru with an English head"_qs, englishHead + RealText("faq_ru.txt"), allRussian},
    };
    for (quint32 seed = 1; seed <= 4; ++seed) {
        cases.append({u"english prose "_qs + QString::number(seed),
                      GeneratedText(seed, english, {u"road"_qs}, u"Chapter"_qs), western});
        cases.append({u"prose with code "_qs + QString::number(seed),
                      GeneratedText(seed, english, code, u"Chapter"_qs),
                      {UnicodeEncodings[0]}});
        cases.append({u"russian prose "_qs + QString::number(seed),
                      (seed % 2 ? englishHead : QString()) + GeneratedText(seed, russian, code, u"Глава"_qs),
                      allRussian});
    }
    int layout = 0;
    for (const PropertyCase &c : cases) {
        for (const TextEncoding &e : c.encodings) {
            ImportTestEnvironment env;
            const QByteArray bytes = Encoded(c.text, e);
            const char *const mode = Layouts[layout++ % std::size(Layouts)];
            const QByteArray book = ImportedBook(env, bytes, mode);
            ASSERT_FALSE(book.isEmpty()) << c.label.toStdString() << " " << e.label;
            // The words the file holds: a code page without « or — has "?" there.
            const QStringList input = WordsOf(DecodeBytes(bytes, e.codePage));
            EXPECT_EQ(FirstLostWord(input, VisibleParagraphs(book)).toStdString(), "")
                << c.label.toStdString() << " in " << e.label << ", " << mode;
        }
    }
}

} // namespace
namespace {

// The lines of a real text kept one paragraph (or verse line) a line.
QStringList RealParagraphs(const char *name)
{
    QStringList paragraphs;
    for (const QString &line : RealText(name).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            paragraphs += line.trimmed();
    }
    return paragraphs;
}

// A paragraph wrapped as a library keeps its texts: at most `width`
// characters a line, each line ended at the last blank that fits. With
// `blankKept` the blank stays at the end of the line within the width, as
// "fold -s" leaves it.
QStringList WrappedLines(const QString &paragraph, const QString &indent, qsizetype width, bool blankKept = false)
{
    QStringList lines;
    QString line = indent;
    const QStringList words = paragraph.split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const qsizetype blankAfter = blankKept && &word != &words.last() ? 1 : 0;
        if (line.trimmed().isEmpty()) {
            line += word;
        } else if (line.size() + 1 + word.size() + blankAfter <= width) {
            line += u' ' + word;
        } else {
            lines += blankKept ? line + u' ' : line;
            line = word;
        }
    }
    lines += line;
    return lines;
}

bool IsDialogueLine(const QString &paragraph)
{
    return paragraph.startsWith(u'\u2014') || paragraph.startsWith(u'\u2013') || paragraph.startsWith(u'-');
}

// Talk as texts write it: after a dash ("—", "–", "-", "--"), or in
// quotation marks ('"', "“", "«") that open with a capital or an
// ellipsis.
bool IsTalk(const QString &paragraph)
{
    static const QRegularExpression quoted(u"^[\"\u201C\u00AB][\u0410-\u042F\u0401A-Z\u2026]"_qs);
    return IsDialogueLine(paragraph) || quoted.match(paragraph).hasMatch();
}

// What parts the paragraphs of a laid-out text besides the line ends.
enum class Parting {
    Nothing,
    EmptyLines, // an empty line after each paragraph
    DialogueInBlocks, // the same, but dialogue lines that follow each other stand in one block
};

// How people keep a text: wrapped at `width` (0: a paragraph a line), each
// paragraph's first line indented by `indent`.
struct RealLayout
{
    const char *label;
    int width;
    const char *indent;
    Parting parting;
    bool blankKept = false; // at the end of each wrapped line
    bool inPage = false; // the body in a web page's <pre>, the author and title in the page's title
};

const RealLayout EmptyLinesBetween{"wrapped, empty lines between", 72, "", Parting::EmptyLines};
const RealLayout DialogueInBlocks{"wrapped, dialogue in blocks", 72, "", Parting::DialogueInBlocks};

QString LaidOut(const QStringList &paragraphs, const RealLayout &layout);

// A library's page saved as text: the story's author and title in the page's
// title, its body in one <pre>.
QString InPage(const QStringList &paragraphs, RealLayout layout)
{
    layout.inPage = false;
    return u"<html><head><title>"_qs + paragraphs.mid(0, 2).join(u". "_qs) + u"</title></head><body>\r\n<pre>\r\n"_qs
        + LaidOut(paragraphs.mid(2), layout) + u"</pre>\r\n</body></html>\r\n"_qs;
}

QString LaidOut(const QStringList &paragraphs, const RealLayout &layout)
{
    if (layout.inPage)
        return InPage(paragraphs, layout);
    QStringList lines;
    const QString indent = QString::fromLatin1(layout.indent);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const QString &p = paragraphs.at(i);
        lines += layout.width > 0 ? WrappedLines(p, indent, layout.width, layout.blankKept) : QStringList{indent + p};
        const bool dialogueGoesOn = i + 1 < paragraphs.size() && IsTalk(p) && IsTalk(paragraphs.at(i + 1));
        if (layout.parting == Parting::EmptyLines || (layout.parting == Parting::DialogueInBlocks && !dialogueGoesOn))
            lines += QString();
    }
    return lines.join(u"\r\n"_qs) + u"\r\n"_qs;
}

// The words of each paragraph or heading of the book, head first.
QStringList EntryWords(const QByteArray &book)
{
    const VisibleBook visible = VisibleParagraphs(book);
    QStringList entries;
    for (const QString &entry : visible.head + visible.body)
        entries += WordsOf(entry).join(u' ');
    return entries;
}

// Takes the paragraph's words from the book's entries: whole, or with
// `talkApart` in pieces parted only where talk follows a sentence end inside
// it ("- Yes, - he said. - Come in.", '"Yes," he said. "Come in."') or
// quoted talk follows a colon ('He cried: "Go away!"'): where the wrapping
// leaves the dash or the quotation mark at a line start, nothing tells that
// from a new line of talk.
bool TakeParagraph(QStringList &entries, const QString &paragraph, bool talkApart)
{
    if (entries.removeOne(WordsOf(paragraph).join(u' ')))
        return true;
    static const QRegularExpression talkMayBegin(QStringLiteral(
        "(?<=[.!?\u2026\u00BB\"\u201D])[ \u00A0]+(?=(?:[\u2014\u2013]|--?)[ \u00A0]+[\u0410-\u042F\u0401A-Z"
        "\u00AB\"\u201C]|[\"\u201C\u00AB][\u0410-\u042F\u0401A-Z\u2026])"
        "|(?<=:)[ \u00A0]+(?=[\"\u201C\u00AB][\u0410-\u042F\u0401A-Z\u2026])"));
    const QStringList pieces = paragraph.split(talkMayBegin);
    if (!talkApart || pieces.size() < 2)
        return false;
    for (qsizetype from = 0; from < pieces.size();) {
        qsizetype to = pieces.size();
        while (to > from && !entries.removeOne(WordsOf(pieces.mid(from, to - from).join(u' ')).join(u' ')))
            --to;
        if (to == from)
            return false;
        from = to;
    }
    return true;
}

// The paragraphs as a text that only its wrapping parts can tell them: a
// paragraph whose last line left no room for the next one's first word (a
// dash counts with the word before or after it, a one-letter abbreviation
// with the word after it) reads as going on into it, unless that is a
// chapter's number or begins talk (after a dash or in quotation marks) after
// a colon, after a sentence end or in a paragraph of talk (but not after a
// comma, where an author's remark would go on).
QStringList AsTheWrappingTellsThem(const QStringList &paragraphs, const RealLayout &layout)
{
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?\u2026][\\\"\u00BB\u201D)]*$"));
    static const QRegularExpression chapterNumber(QStringLiteral("^([IVXLC]+|[0-9]{1,3})\\.?$"));
    QStringList told;
    QString last; // the last line of the paragraph before
    bool talkBefore = false; // the paragraph told last began with talk
    for (const QString &p : paragraphs) {
        const bool talk = IsTalk(p);
        const auto isDash = [](const QString &w) { return w == u"--"_qs || (w.size() == 1 && IsDialogueLine(w)); };
        QString word = p.section(u' ', 0, 0);
        if (isDash(word) || (word.size() == 2 && word.endsWith(u'.')))
            word = p.section(u' ', 0, 1);
        if (isDash(p.section(u' ', word.count(u' ') + 1, word.count(u' ') + 1)))
            word = p.section(u' ', 0, word.count(u' ') + 1);
        const bool talkApart = talk
            && ((talkBefore && !last.endsWith(u',')) || last.endsWith(u':') || sentenceEnd.match(last).hasMatch());
        if (!told.isEmpty() && last.size() + 1 + word.size() > layout.width && !talkApart
            && !chapterNumber.match(p).hasMatch())
            told.last() += u' ' + p;
        else
            told += p;
        last = WrappedLines(p, QString(), layout.width, layout.blankKept).last();
        talkBefore = IsTalk(told.last());
    }
    return told;
}

// The story with its chapters numbered as many books number them ("IV").
QStringList WithChapterNumbers(QStringList paragraphs)
{
    const char *const numbers[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    int chapter = 0;
    for (QString &paragraph : paragraphs) {
        if (paragraph.startsWith(u"Глава "_qs) && chapter < int(std::size(numbers)))
            paragraph = QString::fromLatin1(numbers[chapter++]);
    }
    return paragraphs;
}

// The story with a line of talk its writer left without a full stop, and the
// next line of talk, put in where its dialogue begins.
QStringList WithTalkLeftOpen(QStringList paragraphs)
{
    for (qsizetype i = 0; i + 1 < paragraphs.size(); ++i) {
        if (IsDialogueLine(paragraphs.at(i)) && IsDialogueLine(paragraphs.at(i + 1))) {
            paragraphs.insert(i + 1, u"\u2013 Вы от меня не услышите больше ни одного слова! \u2013 грубо проговорил "
                                     "Иван Дмитрич. \u2013 Оставьте меня"_qs);
            paragraphs.insert(i + 2, u"\u2013 Отчего же?"_qs);
            break;
        }
    }
    return paragraphs;
}

// The story typed without a dash: "--" wherever it has one.
QStringList WithDoubleHyphens(QStringList paragraphs)
{
    for (QString &paragraph : paragraphs)
        paragraph.replace(u'\u2014', u"--"_qs).replace(u'\u2013', u"--"_qs);
    return paragraphs;
}

// The story with its talk in quotation marks, `Open` and `Close`, the author's
// words after the closing mark: "— Иван Иваныч! — позвал хозяин. — Иди."
// becomes "\"Иван Иваныч!\" позвал хозяин. \"Иди.\"". Only a dash after the
// talk's punctuation parts talk from the author's words.
template <char16_t Open, char16_t Close>
QStringList WithTalkIn(QStringList paragraphs)
{
    static const QRegularExpression authorsDash(u"(?<=[,.!?\u2026])[ \u00A0]?[\u2014\u2013][ \u00A0]"_qs);
    for (QString &paragraph : paragraphs) {
        if (!IsDialogueLine(paragraph))
            continue;
        const QStringList parts = paragraph.mid(1).trimmed().split(authorsDash);
        QStringList quoted;
        for (qsizetype i = 0; i < parts.size(); ++i)
            quoted += i % 2 == 0 ? QChar(Open) + parts.at(i) + QChar(Close) : parts.at(i);
        paragraph = quoted.join(u' ');
    }
    return paragraphs;
}

// Real stories laid out every way people keep them, at every wrap width from
// 60 to 80, in UTF-8 and Windows-1251: every paragraph, dialogue line and
// verse line of the text begins a paragraph of the book, and none is joined
// to another. Only where a line of talk follows a sentence end inside a
// wrapped paragraph may it begin one of its own, and where nothing but the
// wrapping parts the paragraphs, a paragraph that fills its last line goes
// on as the wrapping tells, but for talk after a colon or a sentence end and
// a chapter's number.
TEST(TxtImportRealTexts, RealStoriesKeepEveryParagraphInEveryLayout)
{
    const struct
    {
        const char *name;
        int copies; // of the body, to reach the length from which a text is measured
        QStringList (*edit)(QStringList) = nullptr;
        const char *how = "";
    } texts[] = {{"chameleon_ru.txt", 3},
                 {"fisherman_ru.txt", 1},
                 {"Хамелеон.txt", 1},
                 {"Смерть чиновника.txt", 1},
                 {"Смерть чиновника.txt", 1, WithTalkLeftOpen, " with talk left open"},
                 {"Ванька.txt", 1},
                 {"Каштанка.txt", 1},
                 {"Каштанка.txt", 1, WithChapterNumbers, " with chapter numbers"},
                 {"Каштанка.txt", 1, WithDoubleHyphens, " with --"},
                 {"Каштанка.txt", 1, WithTalkIn<u'"', u'"'>, " with talk in \"\""},
                 {"Хамелеон.txt", 1, WithTalkIn<u'\u201C', u'\u201D'>, " with talk in \u201C\u201D"},
                 {"Смерть чиновника.txt", 1, WithTalkIn<u'\u00AB', u'\u00BB'>, " with talk in \u00AB\u00BB"}};
    const RealLayout layouts[] = {
        {"wrapped, first lines indented", 72, "    ", Parting::Nothing},
        EmptyLinesBetween,
        DialogueInBlocks,
        {"wrapped, dialogue in blocks, indented", 72, "    ", Parting::DialogueInBlocks},
        {"wrapped, neither indents nor empty lines", 72, "", Parting::Nothing},
        {"folded, neither indents nor empty lines", 72, "", Parting::Nothing, true},
        {"a paragraph a line", 0, "", Parting::Nothing},
        {"a paragraph a line, dialogue in blocks", 0, "", Parting::DialogueInBlocks},
        {"wrapped in a page's <pre>, neither indents nor empty lines", 72, "", Parting::Nothing, false, true},
    };
    for (const auto &t : texts) {
        QStringList paragraphs = RealParagraphs(t.name);
        if (t.edit)
            paragraphs = t.edit(paragraphs);
        const QStringList body = paragraphs.mid(2);
        for (int copy = 1; copy < t.copies; ++copy)
            paragraphs += body;
        for (const RealLayout &layout : layouts) {
            // Even widths in UTF-8, odd ones in Windows-1251; lines unwrapped in both.
            for (int run = 0; run <= (layout.width ? 80 - 60 : 1); ++run) {
                const int width = layout.width ? 60 + run : 0;
                const bool utf8 = (layout.width ? width : run) % 2 == 0;
                const int codePage = utf8 ? CodePageUtf8 : CodePageWindows1251;
                RealLayout wrapped = layout;
                wrapped.width = width;
                ImportTestEnvironment env;
                const QString text = LaidOut(paragraphs, wrapped);
                const QByteArray book = ImportedBook(env, EncodeText(text, codePage));
                const std::string shown = std::string(t.name) + t.how + " x" + std::to_string(t.copies) + ", "
                    + layout.label + " at " + std::to_string(width) + (utf8 ? ", utf-8" : ", windows-1251")
                    + " read as " + TxtReformatInfo.toStdString();
                ASSERT_FALSE(book.isEmpty()) << shown;
                QStringList entries = EntryWords(book);
                const bool talkApart = width > 0;
                const bool wrappingAlone = layout.parting == Parting::Nothing && width > 0 && !*layout.indent;
                // A page's body begins after the author and title of its title.
                const qsizetype head = layout.inPage ? 2 : 0;
                const QStringList told = wrappingAlone
                    ? paragraphs.mid(0, head) + AsTheWrappingTellsThem(paragraphs.mid(head), wrapped)
                    : paragraphs;
                for (const QString &paragraph : told)
                    EXPECT_TRUE(TakeParagraph(entries, paragraph, talkApart)) << paragraph.toStdString() << " in " << shown;
                EXPECT_EQ(entries.join(u" | "_qs).toStdString(), "") << shown;
            }
        }
    }
}

// A scene break or a rule between paragraphs parted by empty lines stands in
// the book between the paragraphs it parts, as dashes, stars or a rule,
// whether the paragraphs' first lines are indented or not.
TEST(TxtImportRealTexts, SceneBreakIsKept)
{
    const QStringList story = RealParagraphs("Хамелеон.txt");
    const qsizetype at = story.size() / 2;
    for (const char *sceneBreak : {"---", "- - -", "* * *", "----------", "==========", "__________"}) {
        for (const char *indent : {"", "    "}) {
            const RealLayout layout{"", 72, indent, Parting::EmptyLines};
            const QString text = LaidOut(story.mid(0, at), layout) + QString::fromLatin1(sceneBreak) + u"\r\n\r\n"_qs
                + LaidOut(story.mid(at), layout);
            ImportTestEnvironment env;
            const QByteArray book = ImportedBook(env, EncodeText(text, CodePageWindows1251));
            const std::string shown = std::string(sceneBreak) + (*indent ? ", indented" : "") + ": "
                + Joined(VisibleParagraphs(book));
            const QStringList entries = EntryWords(book);
            const qsizetype before = entries.indexOf(WordsOf(story.at(at - 1)).join(u' '));
            ASSERT_GE(before, 0) << shown;
            ASSERT_LT(before + 2, entries.size()) << shown;
            EXPECT_EQ(entries.at(before + 1), QString()) << shown;
            EXPECT_EQ(entries.at(before + 2), WordsOf(story.at(at)).join(u' ')) << shown;
            const QStringList visible = VisibleParagraphs(book).body;
            EXPECT_TRUE(std::any_of(visible.cbegin(), visible.cend(), [](const QString &entry) {
                return !entry.isEmpty() && std::all_of(entry.cbegin(), entry.cend(), [](QChar c) {
                    return c == u'-' || c == u'*' || c == u'_' || c == u' ';
                });
            })) << shown;
        }
    }
}

// The tale as a long verse novel marks its lines: a dedication of short
// lines right after a long prose epigraph that ends in a footnote mark, each
// stanza under its number, left-out stanzas as rows of dots under theirs, a
// stanza after "* * *", and talk in quotation marks set in verse. The lines
// of the text, the empty ones left out.
QStringList VerseNovelLines(const QStringList &head, const QString &epigraph, const QStringList &verse)
{
    const QString dots(30, QChar(0x2026));
    QStringList lines = head + QStringList{QString(), epigraph + u"[1]"_qs} + verse.mid(0, 4) + QStringList{QString()};
    int number = 0;
    QStringList stanza;
    for (const QString &line : verse.mid(4)) {
        stanza += line;
        if (!line.endsWith(u'.') && !line.endsWith(u'!') && !line.endsWith(u'\u00BB'))
            continue;
        ++number;
        if (number % 5 == 2) {
            lines += QStringList{QString::number(number), dots, dots, QString()};
            ++number;
        }
        if (number % 5 == 4)
            lines += QStringList{u"* * *"_qs, u"«Что, Таня, что с тобой?» \u2013 «Мне скучно,"_qs, u"Поговорим о старине». \u2014"_qs};
        else
            lines += QString::number(number);
        lines += stanza + QStringList{QString()};
        stanza.clear();
    }
    return lines + stanza;
}

// A verse tale as it comes, one verse line a line: as it stands, in stanzas
// between empty lines, after a long prose epigraph, with the marks of a
// verse novel, and as a verse novel with a preface and notes in prose folded
// at 72. Every verse line, one in brackets or opening a quotation too, a row
// of dots and a stanza's number, stays a line of its own, and each paragraph
// of the prose stays whole, as its wrapping tells it.
TEST(TxtImportRealTexts, VerseKeepsEveryLine)
{
    const QStringList tale = RealParagraphs("Сказка о рыбаке и рыбке.txt");
    const QString epigraph = RealParagraphs("Хамелеон.txt").at(2);
    const QStringList head = tale.mid(0, 3);
    const QStringList verse = tale.mid(3);
    QString stanzas;
    for (const QString &line : verse) {
        stanzas += line + u"\r\n"_qs;
        if (line.endsWith(u'.') || line.endsWith(u'!') || line.endsWith(u'\u00BB'))
            stanzas += u"\r\n"_qs;
    }
    const QString headLines = head.join(u"\r\n"_qs) + u"\r\n"_qs;
    const QStringList novel = VerseNovelLines(head, epigraph, verse);
    // The long paragraphs of a story's narration: four as a preface, four as
    // notes, around the tale three times over. None quotes after a colon,
    // where a line that begins with the quotation reads as talk.
    QStringList prose = RealParagraphs("Каштанка.txt");
    prose.removeIf([](const QString &paragraph) {
        return paragraph.size() < 400 || IsTalk(paragraph) || paragraph.contains(u": \u00AB"_qs);
    });
    const QStringList novelBody = prose.mid(0, 4) + verse + verse + verse + prose.mid(4, 4);
    const RealLayout folded{"folded", 72, "", Parting::Nothing, true};
    const struct
    {
        const char *label;
        QString text;
        QStringList lines;
    } cases[] = {
        {"as it comes", RealText("Сказка о рыбаке и рыбке.txt"), tale},
        {"in stanzas", headLines + u"\r\n"_qs + stanzas, tale},
        {"after a long prose epigraph", headLines + u"\r\n"_qs + epigraph + u"\r\n\r\n"_qs + verse.join(u"\r\n"_qs),
         head + QStringList{epigraph} + verse},
        {"with the marks of a verse novel", novel.join(u"\r\n"_qs), novel.filter(QRegularExpression(u"."_qs))},
        {"as a verse novel with its prose folded at 72", headLines + LaidOut(novelBody, folded),
         head + AsTheWrappingTellsThem(novelBody, folded)},
    };
    for (const auto &c : cases) {
        for (const int codePage : {CodePageUtf8, CodePageWindows1251}) {
            ImportTestEnvironment env;
            const QByteArray book = ImportedBook(env, EncodeText(c.text, codePage));
            const std::string shown = std::string(c.label) + (codePage == CodePageUtf8 ? ", utf-8" : ", windows-1251")
                + " read as " + TxtReformatInfo.toStdString();
            ASSERT_FALSE(book.isEmpty()) << shown;
            QStringList entries = EntryWords(book);
            for (const QString &line : c.lines)
                EXPECT_TRUE(entries.removeOne(WordsOf(line).join(u' '))) << line.toStdString() << " in " << shown;
            EXPECT_EQ(entries.join(u" | "_qs).toStdString(), "") << shown;
        }
    }
}

// With verses looked for, a stanza standing between empty lines in a story
// becomes a verse, line by line; without, its lines stay apart. The story
// around it keeps its paragraphs, and none of its dialogue becomes a verse.
TEST(TxtImportRealTexts, StanzaBetweenEmptyLinesIsAVerse)
{
    const QStringList tale = RealParagraphs("fisherman_ru.txt");
    const QStringList stanza = tale.mid(3, 4);
    QStringList paragraphs = RealParagraphs("chameleon_ru.txt");
    const QString text = LaidOut(paragraphs.mid(0, 5), EmptyLinesBetween) + stanza.join(u"\r\n"_qs)
        + u"\r\n\r\n"_qs + LaidOut(paragraphs.mid(5), DialogueInBlocks);
    static const QRegularExpression verse(QStringLiteral("<SPAN id=verse>(.*?)</SPAN>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression line(QStringLiteral("<DIV[^>]*>(.*?)</DIV>"));
    for (const bool findVerses : {true, false}) {
        ImportTestEnvironment env;
        FindEpigraphs = findVerses ? 1 : 0;
        FindVerses = findVerses ? 1 : 0;
        const QByteArray book = ImportedBook(env, EncodeText(text, CodePageWindows1251));
        ASSERT_FALSE(book.isEmpty());
        const QString html = QString::fromUtf8(book);
        QStringList verseLines;
        int verses = 0;
        for (const QRegularExpressionMatch &v : verse.globalMatch(html)) {
            ++verses;
            for (const QRegularExpressionMatch &l : line.globalMatch(v.captured(1)))
                verseLines += WordsOf(QString(l.captured(1)).remove(QStringLiteral("&nbsp;"))).join(u' ');
        }
        QStringList stanzaLines;
        for (const QString &stanzaLine : stanza)
            stanzaLines += WordsOf(stanzaLine).join(u' ');
        EXPECT_EQ(verses, findVerses ? 1 : 0);
        EXPECT_EQ(verseLines, findVerses ? stanzaLines : QStringList());
        QStringList entries = EntryWords(book);
        for (const QString &paragraph : paragraphs + stanza)
            EXPECT_TRUE(entries.removeOne(WordsOf(paragraph).join(u' '))) << paragraph.toStdString();
        EXPECT_EQ(entries.join(u" | "_qs).toStdString(), "") << "verses " << findVerses;
    }
}

// The lines of the text between empty lines, block by block, no-break
// spaces read as blanks.
QList<QStringList> TextBlocks(const QString &text)
{
    QList<QStringList> blocks(1);
    for (const QString &line : QString(text).replace(QChar(0xA0), u' ').split(u'\n')) {
        if (!line.trimmed().isEmpty())
            blocks.last() += line.simplified();
        else if (!blocks.last().isEmpty())
            blocks.append(QStringList());
    }
    if (blocks.last().isEmpty())
        blocks.removeLast();
    return blocks;
}

// Licences and a FAQ as Debian ships them: no paragraph broken inside a
// sentence, no line moved to the book's head out of its sentence; numbered
// sections, chapters and questions are headings, list items, commands, rules
// and the lines that lead into a command are not, and the lines of the
// contents keep apart.
TEST(TxtImportRealTexts, LicencesAndFaqKeepSentencesAndTakeOnlyHeadings)
{
    const struct
    {
        const char *name;
        bool headLines; // the book takes an author and a title from the text
        std::vector<const char *> paragraphs; // that must not become headings
    } cases[] = {
        {"bsd.txt", false, {"All rights reserved.", "are met:"}},
        {"gpl3_excerpt.txt", true, {"THERE IS NO WARRANTY FOR THE PROGRAM, TO THE EXTENT PERMITTED BY"}},
        {"faq_en_excerpt.txt",
         true,
         {"To list all the files provided by the installed package foo", "execute the command", "Then run",
          "(you should execute this regularly to update your package", "lists)", "apt-get update",
          "* apt-file search foo", "* dpkg --search foo", "dpkg --listfiles foo", "____________________"}},
    };
    static const QRegularExpression titled(QStringLiteral("<SPAN id=(?:sub)?title>(.*?)</SPAN>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression numbered(QStringLiteral("^(Chapter )?\\d+(\\.\\d+)*\\. "));
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        const QString text = RealText(c.name);
        const QByteArray book = ImportedBook(env, text.toUtf8());
        ASSERT_FALSE(book.isEmpty()) << c.name;
        const VisibleBook visible = VisibleParagraphs(book);
        const std::string shown = std::string(c.name) + ": " + Joined(visible);
        EXPECT_EQ(visible.head.isEmpty(), !c.headLines) << shown;
        EXPECT_EQ(FirstLostWord(WordsOf(text), visible).toStdString(), "") << c.name;
        QStringList titles;
        for (const QRegularExpressionMatch &m : titled.globalMatch(QString::fromUtf8(book)))
            titles += QString(m.captured(1)).remove(tag).simplified();
        const QStringList entries = EntryWords(book);
        for (const QStringList &block : TextBlocks(text)) {
            const qsizetype numberedLines = std::count_if(
                block.cbegin(), block.cend(), [](const QString &line) { return numbered.match(line).hasMatch(); });
            if (numberedLines < 2) {
                // A block is one paragraph or heading, whatever its lines begin
                // with, or a notice of lines that each stand alone.
                const QString words = WordsOf(block.join(u' ')).join(u' ');
                EXPECT_TRUE(
                    words.isEmpty() || entries.contains(words)
                    || std::all_of(block.cbegin(), block.cend(),
                                   [&](const QString &line) { return entries.contains(WordsOf(line).join(u' ')); }))
                    << words.toStdString() << " in " << shown;
                // A numbered section or question standing alone is a heading.
                if (block.size() == 1 && numberedLines == 1) {
                    EXPECT_TRUE(titles.contains(block.first())) << block.first().toStdString() << " in " << shown;
                }
                continue;
            }
            // The contents: each entry begins a paragraph of its own.
            for (const QString &line : block) {
                const QString words = WordsOf(line).join(u' ');
                if (numbered.match(line).hasMatch()) {
                    EXPECT_TRUE(std::any_of(
                        entries.cbegin(), entries.cend(),
                        [&](const QString &entry) { return entry == words || entry.startsWith(words + u' '); }))
                        << line.toStdString() << " in " << shown;
                }
            }
        }
        for (const char *paragraph : c.paragraphs)
            EXPECT_FALSE(titles.contains(QString::fromUtf8(paragraph))) << paragraph << " in " << shown;
    }
}

} // namespace
