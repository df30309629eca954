// Texts as users bring them: long lines with rules, programming books that
// show HTML, Unicode with and without a byte-order mark, Russian in every
// code page with or without an English head. Each becomes a book that keeps
// every word.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/TxtImportState.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QByteArray ImportedBook(const ImportTestEnvironment &env, const QByteArray &bytes, const char *layout = "auto")
{
    LastFormatType = QString::fromLatin1(layout);
    const QString source = env.WriteInput(QStringLiteral("book.txt"), bytes);
    const QString result = ConvertTxtFileToHtml0(source, QString(), false, QString(), false, false);
    return result.isEmpty() ? QByteArray() : readBytes(result);
}

std::string Joined(const VisibleBook &book)
{
    return (book.head + book.body).join(QStringLiteral(" | ")).toStdString();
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
        {"headings in tabulators mode",
         "  \xCF\xE5\xF0\xE2\xFB\xE9 \xE0\xE1\xE7\xE0\xF6 \xF2\xE5\xEA\xF1\xF2\xE0, \xEA\xEE\xF2\xEE\xF0\xFB\xE9 "
         "\xE8\xE4\xE5\xF2 \xF1 \xEE\xF2\xF1\xF2\xF3\xEF\xEE\xEC.\r\n"
         "\xC3\xEB\xE0\xE2\xE0 2. \xCD\xE0\xE7\xE2\xE0\xED\xE8\xE5 \xE3\xEB\xE0\xE2\xFB\r\n"
         "  \xC2\xF2\xEE\xF0\xEE\xE9 \xE0\xE1\xE7\xE0\xF6.\r\n"
         "4.1. \xD0\xE0\xE7\xE4\xE5\xEB\r\n"
         "  \xD2\xF0\xE5\xF2\xE8\xE9 \xE0\xE1\xE7\xE0\xF6.\r\n",
         "tabulators",
         "Второй абзац | Первый абзац текста, который идет с отступом. | Глава 2. Название главы | 4.1. Раздел | "
         "Третий абзац."},
        {"numbers in the title", "Version 11.0\n\nRelease 2.5 notes follow here, for all users.\n", "line ends",
         "Version 11.0 | Release 2.5 notes follow here, for all users"},
    };
    for (const Repro &r : repros) {
        ImportTestEnvironment env;
        const QByteArray book = ImportedBook(env, r.input, r.layout);
        ASSERT_FALSE(book.isEmpty()) << r.name << ": " << TxtImportFailure.toStdString();
        const VisibleBook visible = VisibleParagraphs(book);
        if (r.expected)
            EXPECT_EQ(Joined(visible), std::string(r.expected)) << r.name;
        EXPECT_EQ(FirstLostWord(WordsOf(QString::fromUtf8(r.input)), visible).toStdString(), "") << r.name;
    }
}

} // namespace
