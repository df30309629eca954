// Hiebook and TCR books to working books: the KML book element cut out and
// its paragraphs kept, a TCR packed by the suite's own program imported to the
// same book as its text, and failures that tell the user, raise their flag
// and leave the book on view and no work folder behind.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"

#include "platform/forms/ModalSeam.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/Fb2Import.h"
#include "quillery/import/KmlImport.h"
#include "quillery/import/TcrImport.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QByteArray TcrStory = "Winter Road\r\n\r\n"
                         "Chapter One\r\n\r\n"
                         "  The snow fell all night, and by morning the road had gone under it.\r\n"
                         "  Nobody in the village spoke of leaving.\r\n\r\n"
                         "Chapter Two\r\n\r\n"
                         "  Toward evening the wind dropped and the stars came out.\r\n";

// A TCR file whose dictionary gives each code its own byte, but nothing for
// the codes in `emptyCodes`.
QByteArray TcrBytes(const QByteArray &body, const QByteArray &emptyCodes)
{
    QByteArray tcr = "!!8-Bit!!";
    for (int code = 0; code < 256; ++code) {
        if (emptyCodes.contains(char(code)))
            tcr += '\0';
        else
            tcr += QByteArray(1, '\1') + char(code);
    }
    return tcr + body;
}

} // namespace

TEST(KmlImport, CutsTheBookElementAndKeepsItsParagraphs)
{
    struct Case
    {
        QByteArray kml;
        const char *words; // nullptr: the import fails
        const char *reason = ""; // what the failure message adds
    } cases[] = {
        {"<book>abcd</book>", nullptr}, // the end tag 10 characters after the start
        {"<BOOK>abcde</Book>", "abcde"}, // 11 characters
        {"<head>no book here</head>", nullptr},
        {"<kml><book><para>" + QByteArray(MaxFb2TextRun + 1, 'w') + "</para></book></kml>", nullptr,
         ": the book holds a text of more than 1000000 characters without markup"},
        {"<kml><book>\r\n<para>First line`dash and more</para><para></para>\r\n"
         "<para align=left>Second <b>bold</b> paragraph</para></book></kml>",
         "First line dash and more Second bold paragraph"},
        // Escaped characters of the XML are text.
        {"<book><para>Winter Road</para><para>Chapter One</para>"
         "<para>The letter said to write to &lt;https://fsf.org/&gt; and ask for Tom &amp; Jerry by name.</para>"
         "<para>Nobody in the village spoke of leaving.</para></book>",
         "Winter Road Chapter One The letter said to write to https fsf org and ask for Tom Jerry by name "
         "Nobody in the village spoke of leaving"},
        // UTF-8 with one stray byte stays UTF-8.
        {"<book><para>Утром мы вышли во двор и увидели, что за ночь выпал снег.\xDF</para></book>",
         "Утром мы вышли во двор и увидели что за ночь выпал снег"},
    };
    for (const Case &c : cases) {
        ImportTestEnvironment env;
        const QString input = env.WriteInput("story.kml", c.kml);
        QString *message = c.words ? nullptr : ExpectMessage();
        const ImportResult imported = ImportKmlFile(RequestFor(input));
        const QString &book = imported.workingFile;
        if (!c.words) {
            EXPECT_EQ(book, QString()) << c.kml.left(100).toStdString();
            EXPECT_TRUE(imported.failed);
            EXPECT_EQ(message->toStdString(),
                      (input + "\r\ncannot convert kml-file to html-file" + c.reason).toStdString());
            continue;
        }
        ASSERT_EQ(book, BookWorkFolder + "/story.html0");
        EXPECT_FALSE(imported.failed);
        const QByteArray made = readBytes(book);
        const VisibleBook visible = VisibleParagraphs(made);
        EXPECT_FALSE(made.contains("&amp;lt;") || made.contains("&amp;amp;")) << made.toStdString();
        EXPECT_EQ(FirstLostWord(WordsOf(c.words), visible).toStdString(), "") << Joined(visible);
        if (c.kml.contains('`')) {
            // The grave accent is a dash before a space, each paragraph its own.
            EXPECT_TRUE(made.contains("First line- dash and more</DIV>")) << made.toStdString();
            EXPECT_FALSE(made.contains("&amp;"));
            EXPECT_EQ(visible.body.size() + visible.head.size(), 2) << Joined(visible);
        }
    }
}

TEST(TcrImport, PackedTextImportsToTheSameBookAsTheText)
{
    ImportTestEnvironment env;
    const QString dir = env.ProgramFolderPath();
    ASSERT_TRUE(QFile::copy(LW_PROGRAM_FOLDER "/plimsa", dir + "/plimsa"));
    const QString text = env.WriteInput("story.txt", TcrStory);
    ASSERT_EQ(QProcess::execute(dir + "/plimsa", {text}), 0);

    const QString fromText = ConvertTxtFileToHtml0(text, {.sourceExt = "txt"});
    const QByteArray expected = readBytes(fromText);
    QFile::remove(fromText);
    ASSERT_FALSE(expected.isEmpty());

    const ImportResult imported = ImportTcrFile(RequestFor(dir + "/story.tcr"));
    EXPECT_EQ(imported.workingFile, BookWorkFolder + "/story.html0");
    EXPECT_FALSE(imported.failed);
    EXPECT_EQ(readBytes(BookWorkFolder + "/story.html0"), expected);
    EXPECT_EQ(QDir(InstanceTempFolder).entryList({"TmpOut*"}, QDir::Dirs), QStringList());
}

TEST(TcrImport, MissingProgramFailsAndLeavesTheBookOnView)
{
    ImportTestEnvironment env;
    writeBytes(BookWorkFolder + "/story.html0", "the book on view");
    const QString input = env.WriteInput("story.tcr", "!!8-Bit!!");
    QString *message = ExpectMessage();
    const ImportResult imported = ImportTcrFile(RequestFor(input));
    EXPECT_EQ(imported.workingFile, QString());
    EXPECT_TRUE(imported.failed);
    EXPECT_EQ(message->toStdString(), (input + "\r\ncannot convert tcr-file to Leafwright format").toStdString());
    EXPECT_EQ(readBytes(BookWorkFolder + "/story.html0"), "the book on view");
    EXPECT_EQ(QDir(InstanceTempFolder).entryList({"TmpOut*"}, QDir::Dirs), QStringList());
}

// Damaged files: a dictionary with empty entries unpacks its codes to nothing,
// a dictionary cut short unpacks nothing at all; a file that would unpack to
// 126 times its size holds no book's text.
TEST(TcrImport, DamagedFilesAreReportedAndKeptOnlyWhenAsked)
{
    const QByteArray story = "Winter Road\r\n\r\n  The snow fell all night.\r\n";
    const QByteArray all = [] {
        QByteArray codes;
        for (int code = 0; code < 256; ++code)
            codes += char(code);
        return codes;
    }();
    const struct
    {
        QByteArray tcr;
        int answer; // -1: a failure message; 0: "no"; 1: "yes"
        const char *message;
    } cases[] = {
        {TcrBytes(story, all), -1, "the file is damaged: no code of its text has a string in its dictionary"},
        {TcrBytes(story + "\x01\x02", "\x01\x02"), 0,
         "The file is damaged: 43 of 45 codes of its text have a string in its dictionary.\r\n"
         "Keep the text that was read?"},
        {TcrBytes(story + "\x01\x02", "\x01\x02"), 1, nullptr},
        {TcrBytes(story, "").left(200), -1, "cannot convert tcr-file to Leafwright format"},
        {[] {
             QByteArray tcr = TcrBytes(QByteArray(2000, '\xFF'), "\xFF");
             tcr.replace(tcr.indexOf("\x01\xFE") + 2, 1, char(170) + QByteArray(170, 'a'));
             return tcr;
         }(),
         -1, "the file unpacks to 126 times its size: it holds no book's text"},
    };
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        const QString dir = env.ProgramFolderPath();
        ASSERT_TRUE(QFile::copy(LW_PROGRAM_FOLDER "/plimsa", dir + "/plimsa"));
        const QString input = env.WriteInput("story.tcr", c.tcr);
        QString *message = c.answer < 0 ? ExpectMessage() : AnswerMessage(c.answer == 1);
        const ImportResult imported = ImportTcrFile(RequestFor(input));
        const QString &book = imported.workingFile;
        EXPECT_EQ(PendingModalAnswers(), 0);
        EXPECT_EQ(imported.failed, c.answer != 1);
        if (c.message) {
            EXPECT_EQ(message->toStdString(), (input + "\r\n" + c.message).toStdString());
        }
        if (c.answer != 1) {
            EXPECT_EQ(book, QString());
            continue;
        }
        const VisibleBook visible = VisibleParagraphs(readBytes(book));
        EXPECT_EQ(FirstLostWord(WordsOf("Winter Road The snow fell all night"), visible).toStdString(), "")
            << Joined(visible);
    }
}
