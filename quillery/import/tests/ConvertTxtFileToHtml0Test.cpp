/*
 * These tests cover the plain-text import. ConvertTxtFileToHtml0 takes a source path and options
 * and returns the path of the html0 it wrote, or an empty string on failure. Each test sets the
 * globals the converter reads (LastFormatType, ImportMakeContents, FindEpigraphs, rule file names)
 * in a fresh ImportTestEnvironment. It then checks the written book and the state left behind:
 * LastFormatType back at "auto", temp work files gone, failure text set. The formatting pass is
 * also driven directly through a TxtEngineState, and overlong lines are checked for how they split
 * into paragraphs.
 */
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/TestFiles.h"
#include "quillery/cleaner/RuleFile.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/TxtEngineState.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/TxtParagraphAssembly.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace {

// The signature carries today's date; the golden books carry "DATE".
QByteArray WithoutDate(QByteArray book)
{
    // Group 1 is the text before the signature's date line and group 2 its closing tag. The
    // replacement keeps both and puts DATE between them.
    static const QRegularExpression date(
        QStringLiteral("(leafwright@example.org</DIV>\\r\\n<DIV align=center>)[^<]*(</DIV>)"));
    // The Latin-1 round trip maps each byte to one character and back, so the bytes outside the
    // date come through unchanged.
    QString text = QString::fromLatin1(book);
    text.replace(date, QStringLiteral("\\1DATE\\2"));
    return text.toLatin1();
}

struct GoldenBook
{
    const char *input;
    // LastFormatType's value for this row; the same input name also names the expected .html0
    // file.
    const char *layout; // LastFormatType
};

TEST(ConvertTxtFileToHtml0, GoldenBooksOfEachLayout)
{
    const GoldenBook books[] = {
        {"lineends_ru", "line ends"},
        {"advanced_en", "auto"},
        {"blanklines_ru", "simple"},
        {"indented_en", "tabulators"},
    };
    for (const GoldenBook &book : books) {
        ImportTestEnvironment env;
        FindEpigraphs = 1;
        FindVerses = 1;
        ImportMakeContents = 1;
        LastFormatType = QString::fromLatin1(book.layout);
        const QString name = QString::fromLatin1(book.input);
        const QString source = env.WriteInput(
            name + QStringLiteral(".txt"), readBytes(QStringLiteral(LW_TEST_DATA "/") + name + QStringLiteral(".txt")));
        const QString result = ConvertTxtFileToHtml0(source, {.sourceExt = "txt"});
        // The output is named after the source's base name: lineends_ru.txt gives
        // BookWorkFolder/lineends_ru.html0.
        ASSERT_EQ(result, BookWorkFolder + QStringLiteral("/") + name + QStringLiteral(".html0"));
        const QByteArray written = WithoutDate(readBytes(result));
        const QString expectedPath = QStringLiteral(LW_TEST_DATA "/") + name + QStringLiteral(".html0");
        // With LW_UPDATE_GOLDEN set, the expected file is overwritten from this run, so the
        // comparison below passes and the new file becomes the golden one.
        if (qEnvironmentVariableIsSet("LW_UPDATE_GOLDEN")) {
            QFile update(expectedPath);
            ASSERT_TRUE(update.open(QIODevice::WriteOnly));
            update.write(written);
        }
        EXPECT_EQ(written, readBytes(expectedPath)) << name.toStdString();
        // Whatever layout went in, the converter leaves LastFormatType at "auto" and removes both
        // numbered .tmp0 work files.
        EXPECT_EQ(LastFormatType, QStringLiteral("auto"));
        EXPECT_FALSE(FileExists(InstanceTempFolder + QStringLiteral("/0000_000.tmp0")));
        EXPECT_FALSE(FileExists(InstanceTempFolder + QStringLiteral("/0000_001.tmp0")));
    }
}

TEST(ConvertTxtFileToHtml0, RuleSetsRunBeforeAndAfterFormatting)
{
    ImportTestEnvironment env;
    RuleTable before;
    // The before row's pattern matches a line holding only a dashed page number between CRLFs and
    // replaces it with a single CRLF, which is why "- 12 -" must vanish.
    before.rows = {{QStringLiteral("\r\n- \\d+ -\r\n"), QStringLiteral("\r\n"), false, true, true}};
    RuleTable after;
    after.rows = {{QStringLiteral("<DIV align=justify>"), QStringLiteral("<DIV align=left>"), true, false, true},
                  {QStringLiteral("("), QString(), false, true, true}};
    // The rule files go into BookCleanerFolder, and the two globals below name them by file name
    // only.
    ASSERT_TRUE(WriteRuleFile(BookCleanerFolder + QStringLiteral("/before.bcf"), before));
    ASSERT_TRUE(WriteRuleFile(BookCleanerFolder + QStringLiteral("/after.bcf"), after));
    ScopedChange beforeSet(ImportCleanUpRules, QStringLiteral("before.bcf"));
    ScopedChange afterSet(ImportCleanUpRules2, QStringLiteral("after.bcf"));
    const QString source = env.WriteInput(
        QStringLiteral("pages.txt"),
        "The first paragraph of the book goes on.\r\n\r\n- 12 -\r\n\r\nThe second paragraph follows it.\r\n");
    const QString result = ConvertTxtFileToHtml0(source, {.sourceExt = "txt"});
    ASSERT_FALSE(result.isEmpty());
    const QString book = QString::fromUtf8(readBytes(result));
    EXPECT_FALSE(book.contains(QLatin1String("- 12 -"))) << book.toStdString();
    EXPECT_TRUE(book.contains(QLatin1String("The second paragraph follows it.")));
    // The "after" set sees the paragraphs as made; its failing row changes nothing.
    EXPECT_TRUE(book.contains(QLatin1String("<DIV align=left>&nbsp;&nbsp;&nbsp;&nbsp;The first paragraph")))
        << book.toStdString();
}

TEST(ConvertTxtFileToHtml0, EmptyAndBlankFilesEndCleanly)
{
    // An empty file and one holding only blanks, tabs and line ends. Both must still give a whole
    // HTML shell with a UTF-8 meta.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("\r\n  \r\n\r\n\t\r\n")}) {
        ImportTestEnvironment env;
        ImportMakeContents = 1;
        const QString source = env.WriteInput(QStringLiteral("empty.txt"), bytes);
        const QString result = ConvertTxtFileToHtml0(source, {.sourceExt = "txt"});
        ASSERT_FALSE(result.isEmpty());
        const QString book = QString::fromUtf8(readBytes(result));
        EXPECT_TRUE(book.startsWith(QLatin1String("<HTML>\r\n<meta content=\"text/html; charset=utf-8\"")));
        EXPECT_FALSE(book.contains(QLatin1String("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;AAA")));
        // Even with ImportMakeContents on, a book without text gets no contents span and no
        // contents placeholder.
        EXPECT_FALSE(book.contains(QLatin1String("BCONTENTS")));
        EXPECT_FALSE(book.contains(QLatin1String("InsertBookContentHere")));
        EXPECT_TRUE(book.endsWith(QLatin1String("</BODY></HTML>")));
    }
}

TEST(ConvertTxtFileToHtml0, MissingSourceIsAFailedImport)
{
    ImportTestEnvironment env;
    LastFormatType = QStringLiteral("line ends");
    // A source that doesn't exist gives an empty result and writes nothing into BookWorkFolder. It
    // still resets LastFormatType and sets TxtImportFailure for the caller to show.
    EXPECT_TRUE(ConvertTxtFileToHtml0(env.ProgramFolderPath() + QStringLiteral("/missing.txt"), {.sourceExt = "txt"})
                    .isEmpty());
    EXPECT_TRUE(QDir(BookWorkFolder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(LastFormatType, QStringLiteral("auto"));
    EXPECT_EQ(TxtImportFailure, QStringLiteral("the text file cannot be read"));
}

TEST(ConvertTxtFileToHtml0, TcrMarkAtTheVeryStartGoes)
{
    const struct
    {
        const char *start;
        bool kept;
    } cases[] = {{"PPL", false}, {"xPPL", false}, {"xyPPL", true}};
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        LastFormatType = QStringLiteral("line ends");
        const QByteArray text = QByteArray(c.start) + " and then, a line.\r\nSecond line, of it.\r\n";
        const QString result
            = ConvertTxtFileToHtml0(env.WriteInput(QStringLiteral("book.tcr"), text), {.sourceExt = "tcr"});
        EXPECT_EQ(readBytes(result).contains("PPL"), c.kept) << c.start;
    }
}

TEST(ConvertTxtFileToHtml0, BookPartKeepsTheUsersSettings)
{
    ImportTestEnvironment env;
    ImportMakeBookmarks = 1;
    ImportMakeContents = 1;
    LastFormatType = QStringLiteral("line ends");
    const QString source = env.WriteInput(
        QStringLiteral("part.txt"), "Ann Lee\r\n\r\nThe Title\r\n\r\nChapter 1\r\n\r\nSome text here, and more.\r\n");
    const QString part = env.ProgramFolderPath() + QStringLiteral("/0000_005.html");
    // In book-part mode the converter writes to partOutputPath and returns it. The part has no
    // HTML head or tail, no signature and no bookmark anchors, but keeps the title markup.
    EXPECT_EQ(ConvertTxtFileToHtml0(
                  source, {.asBookPart = true, .partOutputPath = part, .leadingEmptyDiv = true, .sourceExt = "txt"}),
              part);
    const QString text = QString::fromUtf8(readBytes(part));
    EXPECT_FALSE(text.contains(QLatin1String("<HTML>")));
    EXPECT_FALSE(text.contains(QLatin1String("<DIV></DIV>")));
    EXPECT_FALSE(text.contains(QLatin1String("LWSIGN")));
    EXPECT_FALSE(text.contains(QLatin1String("</BODY></HTML>")));
    EXPECT_FALSE(text.contains(QLatin1String("<A id=")));
    EXPECT_TRUE(text.contains(QLatin1String("<H2 id=BookTitle align=center><FONT color=#B90000>The Title")));
    EXPECT_TRUE(text.contains(QLatin1String("<SPAN id=title>")));
    EXPECT_TRUE(text.contains(QLatin1String("Some text here, and more.")));
    // The part run must leave the user's contents and bookmark switches as they were, while
    // LastFormatType still returns to "auto".
    EXPECT_EQ(ImportMakeBookmarks, 1);
    EXPECT_EQ(ImportMakeContents, 1);
    EXPECT_EQ(LastFormatType, QStringLiteral("auto"));
}

TEST(ConvertTxtFileToHtml0, TwoCopiesUseTheirOwnWorkFiles)
{
    ImportTestEnvironment env;
    const QString source = env.WriteInput(QStringLiteral("a.txt"), "Alpha text.\r\n");
    ConvertTxtFileToHtml0(source, {.sourceExt = "txt"});
    const QString firstFolder = InstanceTempFolder;
    // A second instance serial with both folders cleared makes the next call set them again; its
    // temp folder must differ from the first and sit under the program folder's Temp.
    InstanceSerial = 2;
    BookWorkFolder.clear();
    InstanceTempFolder.clear();
    ConvertTxtFileToHtml0(source, {.sourceExt = "txt"});
    EXPECT_NE(InstanceTempFolder, firstFolder);
    EXPECT_TRUE(InstanceTempFolder.startsWith(env.ProgramFolderPath() + QStringLiteral("/Temp/")));
    EXPECT_FALSE(FileExists(env.ProgramFolderPath() + QStringLiteral("/0000_000.tmp0")));
}

TEST(TxtFormattingPass, WorkFileWithoutEndMarkYieldsNoBook)
{
    ImportTestEnvironment env;
    // The pass is driven directly: lineCount matches the lines in workText, 2 here and 3 below.
    TxtEngineState state;
    state.workText = QStringLiteral("One line.\r\nTwo lines.\r\n");
    state.outputPath = env.ProgramFolderPath() + QStringLiteral("/out.html0");
    state.paragraphMode = QStringLiteral("advanced");
    state.lineCount = 2;
    // Without the end mark the pass reports Runaway and leaves neither bookText nor an output
    // file.
    EXPECT_EQ(RunTxtFormattingPass(state), TxtPassResult::Runaway);
    EXPECT_TRUE(state.bookText.isEmpty()) << "nothing is left half-written";
    EXPECT_FALSE(FileExists(state.outputPath));

    // The same state is reused with text ending in two 0x01 characters; the pass now finishes and
    // keeps the <BR> line after the closed DIV.
    state.workText = QStringLiteral("One line.\r\n<BR>\r\nTwo.\r\n\x01\x01");
    state.lineCount = 3;
    EXPECT_EQ(RunTxtFormattingPass(state), TxtPassResult::Finished);
    EXPECT_TRUE(state.bookText.contains(QLatin1String("One line.</DIV>\r\n<BR>\r\n")));
}

} // namespace

// A line longer than the longest paragraph the engine makes becomes several,
// at blanks where it has them, and keeps every character. The pieces stay
// apart in a layout that joins every line beginning in lower case to its
// paragraph (KML's), and so do such lines once their paragraph is long.
TEST(ConvertTxtFileToHtml0, OverlongLinesBecomeBoundedParagraphs)
{
    // 45000 unbroken letters are cut at 20000. For 9000 words the trimmed line is 44999
    // characters; 19999 + 19999 + 4999 = 44997, so the two blanks at the cuts go. In the kml rows
    // the five leading blanks are not counted. The last row has 2500 lines of 12 characters, 32499
    // when joined by blanks, and its paragraphs hold 32498.
    const struct
    {
        const char *extension;
        QByteArray line;
        QList<qsizetype> paragraphs; // their lengths
    } cases[] = {
        {"txt", QByteArray(45000, 'a'), {20000, 20000, 5000}},
        {"txt", QByteArray(20000, 'a'), {20000}},
        {"txt", QByteArray("word ").repeated(9000).trimmed(), {19999, 19999, 4999}},
        {"kml", "     " + QByteArray(45000, 'w') + "\r\n", {19999, 20000, 5001}},
        // The first line goes on into the next: it is no title.
        {"kml", QByteArray("     word by word\r\n").repeated(2500), {20006, 12492}},
    };
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        const QString source = env.WriteInput(QStringLiteral("line.") + QLatin1String(c.extension), c.line);
        const QString result = ConvertTxtFileToHtml0(source, {.sourceExt = QLatin1String(c.extension)});
        ASSERT_FALSE(result.isEmpty());
        const VisibleBook visible = VisibleParagraphs(readBytes(result));
        QList<qsizetype> lengths;
        for (const QString &paragraph : visible.head + visible.body)
            lengths.append(paragraph.size());
        EXPECT_EQ(lengths, c.paragraphs) << Joined(visible).substr(0, 200);
        // Only lines with blanks are compared word for word, so the blanks dropped at cut points
        // are the only difference allowed.
        if (c.line.trimmed().contains(' ')) {
            EXPECT_EQ(WordsOf(QString::fromLatin1(c.line)), WordsOf((visible.head + visible.body).join(u' ')));
        }
    }
}
