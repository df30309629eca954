// Books that go through the word processor, opened from a program folder named in other letters
// while the user's locale is one the machine lacks (the C locale applies): a web page, a LIT book
// and a Rocket eBook open as they do from any other folder.
#include "ImportTestEnvironment.h"

#include "platform/process/OutsidePrograms.h"
#include "platform/testing/ScopedEnvironment.h"
#include "platform/word/KeptWordProcessor.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/testing/LitBookWriter.h"
#include "quillery/testing/RbBookWriter.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QString>
#include <gtest/gtest.h>

namespace {

QByteArray PageOfWords(const char *words)
{
    return QByteArray("<html><head><meta charset=\"utf-8\"><title>Page</title></head><body><p>") + words
           + "</p></body></html>";
}

TEST(ProgramFolderLetters, BooksThroughTheWordProcessorOpenUnderALocaleTheMachineLacks)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    const ScopedEnvironment locale{{"LANG", "xx_YY.UTF-8"}, {"LC_ALL", nullptr}, {"LC_CTYPE", nullptr}};
    ImportTestEnvironment env(QStringLiteral("Programmé łódź"));
    const QString dir = env.ProgramFolderPath();
    // The program folder as it ships: the kept word processor's converter in its Tools.
    ASSERT_TRUE(QDir().mkpath(dir + "/Tools"));
    ASSERT_TRUE(QFile::copy(LW_PROGRAM_FOLDER "/Tools/wordconvert.py", dir + "/Tools/wordconvert.py"));
    SetOutsideProgramFolder(dir);
    KeepBookFormat = -1; // the format kept: every one of these books goes through the word processor
    ReformatHtml = 0;
    const auto restore = qScopeGuard([] {
        ProgramWordProcessor().stop();
        SetOutsideProgramFolder(QString());
    });
    const struct {
        const char *name;
        QByteArray bytes;
        const char *words;
    } books[] = {
        {"Страница 1.htm", PageOfWords("Words of the web page."), "Words of the web page."},
        {"Книга 2.lit",
         LitBookFile("Winter", {{"p1", "part1.htm", "text/x-oeb1-document",
                                 LitPage().Paragraph("Words of the LIT book.").Bytes()}}),
         "Words of the LIT book."},
        {"Книга 3.rb",
         RbContainerBytes({{"book.info", "BODY=one.html\r\n"},
                           {"one.html", PageOfWords("Words of the Rocket book."), true},
                           {"two.html", PageOfWords("Its second page.")}}),
         "Words of the Rocket book."},
    };
    for (const auto &book : books) {
        if (QString(book.name).endsWith(".lit") && FindOutsideProgram("clit").isEmpty())
            continue; // the LIT extractor is not installed
        ExpectViewShows(env.WriteInput(QString::fromUtf8(book.name), book.bytes), nullptr,
                        {QString::fromUtf8(book.words)}, {});
    }
}

} // namespace
