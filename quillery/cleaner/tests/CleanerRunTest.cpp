/*
 * Tests the rule runner end to end. Rows are written as a real rule file into BookCleanerFolder
 * and run by name through RunCleanerRules, and what the runner tells the user is read back from a
 * RecordingStatusServices panel map. Other tests call ApplyCleanerRows directly on the shipped
 * rule files, and check plain rows against Qt's case-blind QString::replace. One test checks how
 * GetCleanUpFunctionArgument finds the argument of a function notation.
 */
#include "quillery/cleaner/CleanerRun.h"
#include "quillery/cleaner/RuleFile.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/testing/ProgramFolderEnvironment.h"
#include "quillery/testing/RecordingStatusServices.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Registering the environment during static initialisation sets it up before any test runs; gtest
// takes ownership of it.
const auto *const environment = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment(true));

// An enabled plain-text row, not a regular expression.
CleanerRow plain(const QString &find, const QString &replacement, bool matchCase = false)
{
    return {find, replacement, matchCase, false, true};
}

// The same as plain, but for a regular-expression row.
CleanerRow pattern(const QString &find, const QString &replacement, bool matchCase = false)
{
    return {find, replacement, matchCase, true, true};
}

class CleanerRunTest : public ::testing::Test
{
protected:
    // Runs the rows as the rule set "set.bcf" over `text`.
    QString run(const QList<CleanerRow> &rows, const QString &text, int codePage = -1)
    {
        RuleTable table;
        table.rows = rows;
        // Every call overwrites the same set.bcf, so cases do not see each other's rows.
        EXPECT_TRUE(WriteRuleFile(BookCleanerFolder + "/set.bcf", table));
        QString result = text;
        // Only the copy is cleaned in place; `text` itself stays as given.
        RunCleanerRules("set.bcf", result, codePage, true, QString());
        return result;
    }
    // Records what the runner shows; the tests read it back through the "msg" panel.
    RecordingStatusServices status;
};

TEST_F(CleanerRunTest, RowsRunInFileOrder)
{
    // Each row runs in file order, with a later row seeing an earlier row's output. A case-blind
    // row changes both spellings and a match-case row only its own. Disabled rows and rows with an
    // empty find text change nothing. RemoveRepeatedSymbols with an argument squeezes each run of
    // that argument to one and ignores the replacement, while with empty parentheses it is matched
    // as plain text. A regular expression replaces every match and ignores case unless asked.
    // Character-code notations in find and replacement stand for those characters.
    const struct
    {
        QList<CleanerRow> rows;
        QString text;
        QString expected;
    } cases[] = {
        {{plain("Chapter", "CHAPTER")}, "chapter CHAPTER", "CHAPTER CHAPTER"},
        {{plain("Chapter", "CHAPTER", true)}, "chapter CHAPTER", "chapter CHAPTER"},
        {{{"a", "x", false, false, false}, plain("", "x")}, "a b", "a b"}, // disabled and empty rows
        {{plain("RemoveRepeatedSymbols(-)", "ignored")}, "a---b--c", "a-b-c"},
        {{plain("RemoveRepeatedSymbols()", "[]")}, "a RemoveRepeatedSymbols() b", "a [] b"},
        {{plain("RemoveRepeatedSymbols(uni(32))", "")}, "a   b", "a b"},
        {{pattern("(\\d+)-(\\d+)", "$2-$1")}, "1-2 and 3-4", "2-1 and 4-3"}, // every match
        {{pattern("chapter", "Ch")}, "CHAPTER", "Ch"}, // case ignored unless asked
        {{plain("a", "b"), plain("b", "c")}, "a", "c"},
        {{plain("uni(8212)", "chr(150)")}, QString::fromUtf8("a—b"), "a" + QString(ByteTextChar(150)) + "b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.rows, c.text), c.expected) << c.text.toStdString();
}

TEST_F(CleanerRunTest, NoneAndMissingSetsLeaveEverything)
{
    // The word "none", a name that does not exist and an empty name each leave both the text and
    // the code page untouched.
    for (const QString name : {"none", "missing.bcf", ""}) {
        QString text = "a";
        int codePage = -1;
        RunCleanerRules(name, text, codePage, true, QString());
        EXPECT_EQ(text, "a");
        EXPECT_EQ(codePage, -1);
    }
}

// Code page 65001 marks the text as UTF-8 bytes held one a character. Rows given in Unicode still
// match, by their UTF-8 bytes. The second check shows a regular-expression group carrying those
// bytes through unchanged while only the "f" becomes "F".
TEST_F(CleanerRunTest, Utf8TextMeetsRowsInItsBytes)
{
    // "café" as iconv writes it in UTF-8: 63 61 66 c3 a9, held one byte a character.
    const QString bytes = BytesToByteText(QByteArray::fromHex("636166c3a9"));
    EXPECT_EQ(run({plain(QString::fromUtf8("é"), "e"), pattern(QString::fromUtf8("f(é)"), "F$1")}, bytes + " x", 65001),
              "cafe x");
    EXPECT_EQ(run({pattern(QString::fromUtf8("f(é)"), "F$1")}, bytes, 65001),
              BytesToByteText(QByteArray::fromHex("636146c3a9")));
}

TEST_F(CleanerRunTest, FailingRowsLeaveTheTextAndAreSaid)
{
    // Row 2 is not a valid pattern, and row 3 nests repeats that backtrack across the 38 x's that
    // a "z" follows. Both are skipped and reported by their 1-based number after the rule set's
    // name, while rows 1 and 4 still run.
    const QList<CleanerRow> rows = {plain("a", "b"), pattern("(", "x"), pattern("(x+x+)+y", "-"), plain("c", "d")};
    const QString text = "ac" + QString(38, u'x') + "zxy";
    EXPECT_EQ(run(rows, text), "bd" + QString(38, u'x') + "zxy");
    const QString said = status.panels.value("msg");
    EXPECT_TRUE(said.startsWith("...BookCleaner: set.bcf ")) << said.toStdString();
    EXPECT_TRUE(said.contains("2: bad regular expression")) << said.toStdString();
    EXPECT_TRUE(said.contains("3: regular expression given up")) << said.toStdString();
}

TEST_F(CleanerRunTest, DamagedRuleFileRunsNothing)
{
    RuleTable table;
    table.rows = {plain("a", "b")};
    // Cutting three bytes off the end cuts into the last row's flags, so the file is damaged. No
    // row runs, not even a whole one, and the read failure is reported.
    QByteArray bytes = RuleFileBytes(table);
    bytes.chop(3);
    QFile file(BookCleanerFolder + "/cut.bcf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString text = "a";
    int codePage = -1;
    RunCleanerRules("cut.bcf", text, codePage, true, QString());
    EXPECT_EQ(text, "a");
    EXPECT_TRUE(status.panels.value("msg").contains("cannot read file")) << status.panels.value("msg").toStdString();
}

// The first occurrence of the name followed by parentheses is taken, and the name is matched with
// case, so a lower-case name gives an empty argument, as empty parentheses do. With only one
// closing parenthesis, the argument still yields the character of chr(133).
TEST(CleanUpFunctionArgument, TakesTheFirstNotation)
{
    EXPECT_EQ(GetCleanUpFunctionArgument("x RemoveRepeatedSymbols(ab) y", "RemoveRepeatedSymbols"), "ab");
    EXPECT_EQ(GetCleanUpFunctionArgument("RemoveRepeatedSymbols(chr(133)", "RemoveRepeatedSymbols"),
              QString(ByteTextChar(133)));
    EXPECT_EQ(GetCleanUpFunctionArgument("RemoveRepeatedSymbols()", "RemoveRepeatedSymbols"), "");
    EXPECT_EQ(GetCleanUpFunctionArgument("removerepeatedsymbols(a)", "RemoveRepeatedSymbols"), "");
}

} // namespace

namespace {

// The rule files that ship with the program.
QString shipped(const QString &name)
{
    // The path climbs from the test data folder to the program's data folder, so it depends on
    // where LW_TEST_DATA lies in the source tree.
    return QStringLiteral(LW_TEST_DATA "/../../../../data/BookCleaner/") + name;
}

// Each shipped rule file must read whole, carry a comment page, and clean its sample text with no
// row failing.
TEST(ShippedRuleFiles, ReadBackCompileAndClean)
{
    const struct
    {
        const char *file;
        QString text;
        QString expected;
    } cases[] = {
        {"Typographic quotes and dashes.bcf", "<P align=\"left\">He said \"yes\" - then... left</P>",
         QString::fromUtf8("<P align=\"left\">He said «yes» — then… left</P>")},
        {"Repeated blanks.bcf", QString::fromUtf8("a   b\u00A0\u00A0c  \r\nd"), QString::fromUtf8("a b\u00A0c\r\nd")},
        {"Page-number lines.bcf", "end of page\r\n  - 12 -\r\nnext page\r\n7\r\nline", "end of page\r\nnext page\r\nline"},
    };
    for (const auto &c : cases) {
        RuleTable table;
        ASSERT_EQ(ReadRuleFile(shipped(c.file), table), RuleFileRead::Read) << c.file;
        EXPECT_FALSE(table.comment.isEmpty());
        QList<CleanerRowFailure> failures;
        EXPECT_EQ(ApplyCleanerRows(c.text, table.rows, {}, &failures), c.expected) << c.file;
        EXPECT_TRUE(failures.isEmpty()) << c.file;
    }
}

} // namespace

namespace {

// The expected text comes from QString::replace with the same case setting, so plain rows must
// find what Qt finds. The cases cover letters with several case forms, repeats such as "aa" in
// "aaaa", a find text longer than the text, and a find text ending in a blank.
TEST(PlainRows, MatchLikeACaseBlindSearch)
{
    // The same cases as Qt's own case-blind replacement gives.
    const struct
    {
        const char *text;
        const char *find;
    } cases[] = {{"Ёлка ёлка ЁЛКА", "ёлка"}, {"aaaa", "aa"}, {"ΣΊΣΥΦΟΣ σίσυφος", "ΣΊΣΥΦΟΣ"}, {"Straße STRASSE", "straße"},
                 {"x", "xy"}, {"İi Iı", "i"}, {"KkK the THE", "k"}, {"Θθϑϴ θ", "θ"}, {"the end, The End", "the "}};
    // Replacements shorter than, as long as and longer than the find text (written in place or not).
    for (const char *replacement : {"#", "##", "#####"}) {
        for (const auto &c : cases) {
            const QString text = QString::fromUtf8(c.text);
            const QString find = QString::fromUtf8(c.find);
            for (const bool matchCase : {false, true}) {
                QString expected = text;
                expected.replace(find, replacement, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
                // The inner braces make one enabled plain row; the empty braces give default run
                // options.
                EXPECT_EQ(ApplyCleanerRows(text, {{find, replacement, matchCase, false, true}}, {}), expected)
                    << c.text << ' ' << replacement << ' ' << matchCase;
            }
            EXPECT_EQ(text, QString::fromUtf8(c.text)); // the caller's text is never written
        }
    }
}

} // namespace
