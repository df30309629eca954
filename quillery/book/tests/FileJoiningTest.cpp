// Joining files: golden outputs for text and HTML, skipped entries, the
// deletion of sources and a failed output.
#include "LwBookTestSupport.h"
#include "platform/forms/ModalSeam.h"
#include "quillery/book/FileJoining.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder holding copies of the six inputs, so overwriting or
// deleting sources leaves the test data untouched.
class FileJoiningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name : {"a.txt", "b.txt", "c.txt", "a.htm", "b.htm", "c.htm"})
            QFile::copy(QStringLiteral(LW_TEST_DATA "/join/") + name, Path(name));
    }
    // Gives the full path of a name inside the temporary folder.
    QString Path(const QString &name) const { return m_dir.path() + u'/' + name; }
    QStringList Paths(const QStringList &names) const
    {
        QStringList paths;
        for (const QString &name : names)
            paths << Path(name);
        return paths;
    }
    // Reads expected bytes from the test data, never from the temporary folder.
    static QByteArray Golden(const char *name) { return ReadBytes(QStringLiteral(LW_TEST_DATA "/join/") + name); }

    QTemporaryDir m_dir;
};

TEST_F(FileJoiningTest, ThreeTextFiles)
{
    // Options are the format, the marks flag, the deletion flag and the output path; an empty path
    // names the output after the first input, adding _JoinedWithMarks and the format's extension.
    const JoinFilesResult result = JoinFiles(Paths({"a.txt", "b.txt", "c.txt"}), {"txt", true, false, QString()});
    EXPECT_EQ(result.outputPath, Path("a_JoinedWithMarks.txt")); // marks name the file but are not written in text
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.joinedCount, 3);
    EXPECT_EQ(ReadBytes(result.outputPath), Golden("joined_text.txt"));
}

TEST_F(FileJoiningTest, ThreeHtmlFilesWithMarks)
{
    // In HTML the marks are written into the output, so this golden file differs from the text
    // one.
    const JoinFilesResult result = JoinFiles(Paths({"a.htm", "b.htm", "c.htm"}), {"html", true, false, QString()});
    EXPECT_EQ(result.outputPath, Path("a_JoinedWithMarks.html"));
    EXPECT_EQ(ReadBytes(result.outputPath), Golden("joined_marks.html"));
}

TEST_F(FileJoiningTest, MissingEntriesAreSkippedAndNotCounted)
{
    // The output goes to a subfolder that does not exist yet, and it is written there.
    const JoinFilesResult result
        = JoinFiles(Paths({"a.txt", "gone.txt", "c.txt"}), {"txt", false, false, Path("out/joined.txt")});
    EXPECT_TRUE(result.written);
    // The missing entry is left out of the count and listed in leftOut.
    EXPECT_EQ(result.joinedCount, 2);
    EXPECT_EQ(result.leftOut, Paths({"gone.txt"}));
    EXPECT_EQ(ReadBytes(Path("out/joined.txt")),
              QByteArray("First file\r\nline two end\r\n<br><br>\r\n\r\nThird  file\r\n<br><br>\r\n\r\n"));
}

TEST_F(FileJoiningTest, EmptyListOnlyShowsTheMessage)
{
    QString message;
    AnswerNextModal([&](QDialog *window) {
        // The modal is the message form, so the cast reaches its label and button.
        auto *box = static_cast<MsgFormWindow *>(window);
        message = box->text1->text();
        box->BoxBut_Click();
    });
    // An empty list only shows the message: there is no output path and nothing is written.
    const JoinFilesResult result = JoinFiles({}, {"txt", false, true, QString()});
    EXPECT_TRUE(message.startsWith(QStringLiteral("the list \"number of files\" is empty")));
    EXPECT_TRUE(result.outputPath.isEmpty());
    EXPECT_FALSE(result.written);
}

TEST_F(FileJoiningTest, SourcesAreDeletedOnlyAfterTheOutputIsSafe)
{
    // The output names the first input: it is replaced by the joined text, never deleted.
    const JoinFilesResult result = JoinFiles(Paths({"a.txt", "b.txt", "c.txt"}), {"txt", false, true, Path("a.txt")});
    ASSERT_TRUE(result.written);
    // Only the sources other than the output are deleted, and only after the write succeeded.
    EXPECT_EQ(result.deletedFiles, Paths({"b.txt", "c.txt"}));
    EXPECT_FALSE(QFileInfo::exists(Path("b.txt")));
    EXPECT_EQ(ReadBytes(Path("a.txt")), Golden("joined_text.txt"));

    // An output that cannot be written keeps every source.
    WriteBytes(Path("file"), "not a folder");
    const JoinFilesResult failed = JoinFiles(Paths({"a.htm", "b.htm"}), {"html", false, true, Path("file/x/out.html")});
    EXPECT_FALSE(failed.written);
    // A failed write counts no joined files and deletes nothing.
    EXPECT_EQ(failed.joinedCount, 0);
    EXPECT_TRUE(failed.deletedFiles.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Path("a.htm")));
    EXPECT_TRUE(QFileInfo::exists(Path("b.htm")));
}

} // namespace
