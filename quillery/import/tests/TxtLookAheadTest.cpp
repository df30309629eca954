/*
 * Tests for the plain-text import look-ahead helpers. Each test builds an ImportTestEnvironment
 * and fills a TxtInputFile from an in-memory string. It passes that file and a TxtOutputFile to
 * one helper, then checks the returned flag, the markup written and where the reader was left. The
 * helpers read and write shared globals such as TxtSubtitleWanted, TxtFirstLineCheck,
 * TxtAfterTitleBlock, FindEpigraphs and FindVerses, so the tests set these before each call and
 * call ResetTxtImportState between cases. The last test runs the whole title pass over a
 * TxtEngineState rather than a single helper.
 */
#include "ImportTestEnvironment.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/TxtEngineState.h"
#include "quillery/import/TxtImportState.h"
#include "quillery/import/TxtLineReaders.h"
#include "quillery/import/TxtLookAhead.h"
#include "quillery/import/TxtTitlePass.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Builds the tail appended after every test text, so each helper meets the same end of work that
// the title-pass test writes inline.
QString EndOfWork()
{
    return QStringLiteral("\r\nAAA ERT TYU\r\n\x01\x01\r\n");
}

TEST(CheckTitleLine, HeadingRules)
{
    ImportTestEnvironment env;
    // heading is the expected return value and separator is the value TxtSubtitleWanted must hold
    // after the call, so each row checks both outputs at once.
    const struct
    {
        const char *line;
        bool heading;
        bool separator;
    } cases[] = {
        {"12", true, false},
        {"3.", true, false},
        {"10. Summer", false, false},
        {"11. Summer", true, false},
        {"1.2.3. one", false, false},
        {"1.2.3.4", true, false},
        {"THE END", true, false},
        {"the end", false, false},
        {"* * *", true, true},
        {"xxx", true, true},
        {"XXX", true, true},
        {"x-x-x", false, false},
        {"_______", true, true},
        {"---", true, true},
        {"- Да, - сказал он", false, false},
        {"Глава 5", true, false},
        {"Например:", false, false},
        {"", false, false},
        {"LW JOINED FILE N=3", true, true},
    };
    TxtInputFile in;
    // The input holds no text and the output stays open only because the call needs both; the
    // JustCheck mode is expected to write nothing, which is checked once after the loop.
    in.OpenText(QString());
    TxtOutputFile out;
    out.Open();
    for (const auto &c : cases) {
        EXPECT_EQ(CheckTitleLine(in, out, ByteTextOf(c.line), QStringLiteral("JustCheck")), c.heading) << c.line;
        // TxtSubtitleWanted is a global set by each call, so it is read right after that call,
        // before the next row overwrites it.
        EXPECT_EQ(TxtSubtitleWanted, c.separator) << c.line;
    }
    EXPECT_TRUE(out.Text().isEmpty()) << "JustCheck writes nothing";
    // Replaces the whole SpecialWords list; a line starting with the special word in capitals
    // counts as a heading, while the lower-case form does not.
    SpecialWords = {QStringLiteral("Letter")};
    EXPECT_TRUE(CheckTitleLine(in, out, QStringLiteral("Letter to a friend"), QStringLiteral("JustCheck")));
    EXPECT_FALSE(CheckTitleLine(in, out, QStringLiteral("letter to a friend"), QStringLiteral("JustCheck")));
}

TEST(TryTitleBlock, ShortBlocksBecomeTitlesAndTheRestIsLeft)
{
    ImportTestEnvironment env;
    TxtFirstLineCheck = false;
    // titles holds the number of heading lines written, or -1 when the helper must leave the block
    // untouched.
    const struct
    {
        const char *text;
        int maxLines;
        int titles; // written heading lines; -1 when the block is left
    } cases[] = {
        {"\r\nChapter One\r\nThe Storm\r\n\r\nText goes on.", 2, 2},
        {"\r\nOne\r\nTwo\r\nThree\r\n\r\nText.", 2, -1},
        {"\r\nThe end of it,\r\n\r\nText.", 2, -1},
        {"\r\nMr. Smith, the doctor\r\n\r\nText.", 2, -1},
        {"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nLate\r\n\r\nText.", 2, -1},
    };
    for (const auto &c : cases) {
        ResetTxtImportState();
        // Set again after the reset so every case runs with the first-line check off, as the first
        // assignment intends.
        TxtFirstLineCheck = false;
        TxtInputFile in;
        in.OpenText(QString::fromLatin1(c.text) + EndOfWork());
        TxtOutputFile out;
        out.Open();
        bool written = false;
        // With maxLines 2, the three-line block and the block after many blank lines are expected
        // to be left, while the two-line block becomes two headings.
        TryTitleBlock(in, out, c.maxLines, 60, written);
        // Counts title and subtitle spans together, since a taken block may yield either kind.
        const int titles = int(out.Text().count(QLatin1String("<SPAN id=title>"))
                               + out.Text().count(QLatin1String("<SPAN id=subtitle>")));
        if (c.titles < 0) {
            // A block that is left must rewind the reader to position 0, so the caller can read
            // those lines again.
            EXPECT_EQ(in.Position(), 0) << c.text;
            EXPECT_TRUE(out.Text().isEmpty()) << c.text;
        } else {
            EXPECT_EQ(titles, c.titles) << c.text;
            QString next;
            in.ReadLine(next);
            // After a taken block, the blank line that ended it is still unread, and the body text
            // follows it.
            EXPECT_TRUE(next.isEmpty()) << "the caller reads the blank line after the block first";
            in.ReadLine(next);
            EXPECT_EQ(next, QStringLiteral("Text goes on."));
        }
    }
}

// A one-line block in brackets is written as a subtitle after a <BR>, and the call is expected to
// clear TxtFirstLineCheck.
TEST(TryTitleBlock, EnclosedFirstLineIsASubtitle)
{
    ImportTestEnvironment env;
    TxtInputFile in;
    in.OpenText(QStringLiteral("\r\n(a novel)\r\n\r\nText.") + EndOfWork());
    TxtOutputFile out;
    out.Open();
    bool written = false;
    EXPECT_TRUE(TryTitleBlock(in, out, 1, 60, written));
    EXPECT_TRUE(out.Text().startsWith(QLatin1String("<BR><SPAN id=subtitle>")));
    EXPECT_FALSE(TxtFirstLineCheck);
}

TEST(TryEpigraphOrVerseBlock, EpigraphAfterTitleVerseElsewhereNothingWhenOff)
{
    ImportTestEnvironment env;
    FindEpigraphs = 1;
    const QString epigraph = QStringLiteral("\r\nTwo roads diverged in a wood\r\nFrost\r\n\r\nText.") + EndOfWork();
    // With TxtAfterTitleBlock set, the two-line block is read as an epigraph, and its closing
    // single capitalised word as the author.
    TxtAfterTitleBlock = true;
    TxtInputFile in;
    in.OpenText(epigraph);
    TxtOutputFile out;
    out.Open();
    TryEpigraphOrVerseBlock(in, out, 16, 0, false, true);
    EXPECT_TRUE(out.Text().contains(QLatin1String("<SPAN id=epigraph>")));
    EXPECT_TRUE(out.Text().contains(QLatin1String("<SPAN id=txtaut>"))) << "a single capitalised word is its author";

    const QString stanzas = QStringLiteral("\r\nSing me a song of the sea,\r\nSing me a song of the wind,\r\n"
                                           "Sing of the ships that are free,\r\nSing of the shores left behind.\r\n\r\n"
                                           "Over the hills and far away,\r\nOver the fields of corn,\r\n"
                                           "Over the river, under the day,\r\nHome where I was born.\r\n\r\ntext")
        + EndOfWork();
    // Clears the state the epigraph call left behind, so the stanzas are judged on their own.
    ResetTxtImportState();
    TxtInputFile verses;
    verses.OpenText(stanzas);
    TxtOutputFile verseOut;
    verseOut.Open();
    TryEpigraphOrVerseBlock(verses, verseOut, 16, 0, false, true);
    // Both four-line stanzas, separated by one blank line, must come out of a single call as two
    // verse spans.
    EXPECT_EQ(verseOut.Text().count(QLatin1String("<SPAN id=verse>")), 2) << "both stanzas in one call";

    // With FindEpigraphs at 0, the same stanzas return false and leave the output empty.
    FindEpigraphs = 0;
    TxtInputFile off;
    off.OpenText(stanzas);
    TxtOutputFile offOut;
    offOut.Open();
    EXPECT_FALSE(TryEpigraphOrVerseBlock(off, offOut, 16, 0, false, true));
    EXPECT_TRUE(offOut.Text().isEmpty());
}

TEST(TryVerseBlock, RunsOfShortCapitalisedLines)
{
    ImportTestEnvironment env;
    FindVerses = 1;
    // 35 is the line-length limit; the fourth case has a line longer than that, so its block is
    // taken but written as paragraphs.
    MaxVerseLength = 35;
    const struct
    {
        const char *rest; // the lines after the current line "Roses are red"
        const char *expected; // "verse", "paragraphs" or "left"
    } cases[] = {
        {"Violets are blue\r\nSugar is sweet\r\nAnd so are you\r\n\r\n", "verse"},
        {"Violets are blue\r\nSugar is sweet\r\n\r\n", "left"},
        {"  Violets are blue\r\n  Sugar is sweet\r\nAnd so are you\r\n\r\n", "left"},
        {"Violets are blue and so much longer than that\r\nSugar is sweet\r\nAnd so are you\r\n\r\n", "paragraphs"},
    };
    for (const auto &c : cases) {
        TxtInputFile in;
        in.OpenText(QString::fromLatin1(c.rest) + QStringLiteral("Text.") + EndOfWork());
        TxtOutputFile out;
        out.Open();
        const bool taken = TryVerseBlock(in, out, QStringLiteral("Roses are red"));
        // Not taken means left; taken with a verse span means verse; taken without one means
        // paragraphs.
        const QString kind = !taken                          ? QStringLiteral("left")
            : out.Text().contains(QLatin1String("id=verse")) ? QStringLiteral("verse")
                                                             : QStringLiteral("paragraphs");
        EXPECT_EQ(kind, QString::fromLatin1(c.expected)) << c.rest;
        if (!taken) {
            // Only a refused block is checked for rewinding, since a taken one has moved the
            // reader on.
            EXPECT_EQ(in.Position(), 0);
        }
    }
    // Builds 36 identical short lines; a run this long is expected to be refused and left to the
    // engine.
    QString run;
    for (int i = 0; i < 36; ++i)
        run += QStringLiteral("Line of a long run\r\n");
    TxtInputFile in;
    in.OpenText(run + QStringLiteral("\r\n") + EndOfWork());
    TxtOutputFile out;
    out.Open();
    EXPECT_FALSE(TryVerseBlock(in, out, QStringLiteral("Roses are red"))) << "36 lines are left to the engine";
    // With FindVerses at 0, the call returns false whatever the input.
    FindVerses = 0;
    EXPECT_FALSE(TryVerseBlock(in, out, QStringLiteral("Roses are red")));
}

TEST(TxtTitlePass, EmptyLinesBecomeOneBreakUnlessTheTextGoesOn)
{
    const struct
    {
        const char *mode;
        const char *text;
        const char *expected;
    } cases[] = {
        {"advanced", "Some text, here.\r\n\r\n\r\n\r\nMore text, here\r\n",
         "Some text, here.\r\n<BR>\r\nMore text, here\r\n"},
        {"advanced", "Some text, here.\r\n\r\n\r\ngoes on, here\r\n", "Some text, here.\r\ngoes on, here\r\n"},
        {"line ends", "Some text, here.\r\n\r\n\r\ngoes on, here\r\n", "Some text, here.\r\n<BR>\r\ngoes on, here\r\n"},
    };
    for (const auto &c : cases) {
        ImportTestEnvironment env;
        TxtEngineState state;
        // In advanced mode, blank lines between a finished sentence and the next line become one
        // <BR>, but vanish when the next line starts in lower case; the line-ends mode keeps the
        // <BR> in both cases.
        state.paragraphMode = QString::fromLatin1(c.mode);
        // The title lines come first so the title pass consumes them, and each case's text is then
        // checked as body text.
        state.workText = QStringLiteral("The Book\r\n\r\nIts Title\r\n\r\n") + QString::fromLatin1(c.text)
            + QStringLiteral("AAA ERT TYU\r\n\x01\x01\r\n");
        ASSERT_EQ(RunTxtTitlePass(state), TxtPassResult::Finished);
        EXPECT_TRUE(state.workText.contains(QString::fromLatin1(c.expected))) << c.text << "\n"
                                                                              << state.workText.toStdString();
        EXPECT_FALSE(state.workText.contains(QLatin1String("AAA ERT TYU"))) << "the stop line never reaches the book";
        // After the pass the work text must still end with the \x01\x01 pair, while the line
        // before it is removed.
        EXPECT_TRUE(state.workText.endsWith(QStringLiteral("\r\n\x01\x01")));
    }
}

} // namespace
