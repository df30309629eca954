/*
 * Tests how the first book is picked at start. BookPathFromCommandLine must turn the joined
 * arguments into a book path. ChooseFirstBook must choose between the blank book, the tutorial and
 * the last book, going by whether this is a second copy, the LoadLastFile and NoFinishedBook
 * settings, whether a settings file exists and the first recent entry. FirstBookTest points the
 * program folder and settings file into a temporary folder and resets the recent lists before each
 * test.
 */
#include "platform/testing/ScopedProgramFolder.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/mainwin/StartupChoice.h"
#include "quillery/testing/ScopedProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CommandLineTest, BookPathFollowsTheQuoteAndOptionRules)
{
    // One surrounding pair of quotes is removed, and an opening quote alone still drops the last
    // character. A leading "-r" or "-R" option is removed even inside quotes, but "-rx" is kept as
    // part of the path.
    const struct
    {
        QStringList arguments;
        const char *path;
    } cases[] = {
        {{}, ""},
        {{"/books/a.txt"}, "/books/a.txt"},
        {{"/my", "books/a b.txt"}, "/my books/a b.txt"}, // arguments joined by one blank
        {{"\"/my books/a.txt\""}, "/my books/a.txt"},
        {{"\"/my books/a.txt"}, "/my books/a.tx"}, // the last character goes whatever it is
        {{"-r", "/books/a.txt"}, "/books/a.txt"},
        {{"-R", "/books/a.txt"}, "/books/a.txt"},
        {{"\"-r /books/a.txt\""}, "/books/a.txt"},
        {{"-rx", "/a.txt"}, "-rx /a.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BookPathFromCommandLine(JoinCommandLine(c.arguments)), QString::fromUtf8(c.path))
            << c.arguments.join('|').toStdString();
}

class FirstBookTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ScopedProgramPaths programPaths;
    ScopedProgramFolder programFolder;
    void SetUp() override
    {
        programFolder.pointAt(dir.path());
        programPaths.values().SettingsFile = dir.filePath("Quillery.ini");
        CrLf = "\r\n";
        SetDefaultRecentLists();
    }
    static void Touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<HTML><BODY>book</BODY></HTML>");
    }
};

TEST_F(FirstBookTest, ChoiceFollowsCopySettingsAndLastBook)
{
    const QString last = dir.filePath("LastFile/Book.html0");
    struct Case
    {
        const char *what;
        bool secondCopy;
        int loadLast;
        bool settingsFile;
        bool tutorial;
        const char *lastName;
        double position;
        int noFinished;
        bool lastExists;
        QString path;
        bool firstRun;
        bool reopen;
        bool message;
    };
    const QString blank = BlankBookPath();
    const QString tutorial = TutorialBookPath();
    // The 0.999 and 0.9991 rows put the finished mark between them. With NoFinishedBook set, a
    // position of 0.9991 counts as read to the end and the blank book opens, while 0.999 still
    // reopens the last book.
    const Case cases[] = {
        {"second copy", true, -1, true, true, "Book", 0.5, 0, true, blank, false, false, false},
        {"LoadLastFile off", false, 0, false, true, "Book", 0.5, 0, true, blank, false, false, false},
        {"first run with tutorial", false, -1, false, true, "Book", 0.5, 0, true, tutorial, true, false, false},
        {"first run without tutorial", false, -1, false, false, "Book", 0.5, 0, true, blank, true, false, false},
        {"Empty entry", false, -1, true, true, "Empty", 0.5, 0, true, blank, false, false, false},
        {"read to 0.999", false, -1, true, true, "Book", 0.999, 1, true, last, false, true, false},
        {"finished at 0.9991", false, -1, true, true, "Book", 0.9991, 1, true, blank, false, false, false},
        {"finished but reopened", false, -1, true, true, "Book", 0.9991, 0, true, last, false, true, false},
        {"last book missing", false, -1, true, true, "Book", 0.5, 0, false, blank, false, false, true},
    };
    // Files left by the previous case are removed first, so each case sees only the settings file,
    // tutorial and last book it asks for.
    for (const Case &c : cases) {
        QFile::remove(SettingsFile);
        QDir(dir.filePath("Self Teaching")).removeRecursively();
        QDir(dir.filePath("LastFile")).removeRecursively();
        // The presence of a settings file is what tells a later run from the first.
        if (c.settingsFile)
            Touch(SettingsFile);
        if (c.tutorial)
            Touch(tutorial);
        if (c.lastExists)
            Touch(last);
        LoadLastFile = qint16(c.loadLast);
        NoFinishedBook = qint16(c.noFinished);
        RecentBookNames[0] = c.lastName;
        RecentHtml0Files[0] = last;
        RecentScrollPositions[0] = c.position;

        const FirstBookChoice choice = ChooseFirstBook(c.secondCopy);
        EXPECT_EQ(choice.path, c.path) << c.what;
        EXPECT_EQ(choice.firstRun, c.firstRun) << c.what;
        EXPECT_EQ(choice.reopenLastBook, c.reopen) << c.what;
        // A missing last book falls back to the blank book, with a message naming its path.
        EXPECT_EQ(choice.message, c.message ? "Last loaded file not found: \r\n" + last : QString()) << c.what;
    }
}
