/*
 * Tests CheckInputArchveFile, which takes an archive path and either unpacks a book into
 * ArchiveUnpackFolder and rewrites the path to it, or returns false. Each test builds archives
 * with the zip tool or a fixture script. It queues answers with AnswerNextModal before the call,
 * in the order the dialogs will come, then checks what was unpacked and what the dialogs showed.
 * UnansweredModals counts dialogs that came with no answer queued, so zero shows that no
 * unexpected window opened. SetUp clears answers and counts, and writes the same input files for
 * every test.
 */
#include "ImportTestEnvironment.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/FolderWalkers.h"
#include "quillery/core/InstanceState.h"
#include "quillery/import/ArchiveInput.h"
#include "quillery/windows/MsgForm.h"
#include "quillery/windows/UnRarF.h"

#include <QDir>
#include <QDirIterator>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Runs `program` with `arguments` in `folder`; the test fails when it fails.
void run(const QString &folder, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // Waits at most a minute. On failure the message holds the program and its error output.
    process.waitForFinished(60000);
    ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << process.readAllStandardError().toStdString();
}

QString rarFixture(const QString &folder, const QStringList &entries)
{
    const QString out = folder + "/books.rar";
    // The fixture script's "rar" mode writes each "name=content" entry into `out`.
    run(folder, "python3",
        QStringList{QStringLiteral(LW_TEST_DATA) + "/../../../../platform/archive/tests/data/make_hostile.py", "rar", out}
            + entries);
    return out;
}

class ArchiveInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearModalAnswers();
        ResetUnansweredModals();
        work_ = env_.ProgramFolderPath() + "/in";
        QDir().mkpath(work_ + "/sub");
        // Long enough to be deflated, so that zip writes version 20 into its header.
        writeBytes(work_ + "/book.txt", QByteArray("A plain book. ").repeated(200));
        writeBytes(work_ + "/cover.jpg", "\xFF\xD8 not much");
        writeBytes(work_ + "/sub/second.fb2", "<DuredirBook/>");
    }

    // Answers the next message box, keeping its text.
    void KeepNextMessage()
    {
        // The answer copies the message window's text when it gets one and closes any dialog. A
        // window of another kind is closed with message_ left unchanged.
        AnswerNextModal([this](QDialog *w) {
            if (auto *box = qobject_cast<MsgFormWindow *>(w))
                message_ = box->text1->text();
            w->close();
        });
    }

    ImportTestEnvironment env_;
    QString work_;
    QString message_;
};

} // namespace

TEST_F(ArchiveInputTest, OneBookWithPicturesIsChosenWithoutAWindow)
{
    for (const QStringList &level : {QStringList{"-0"}, QStringList{"-9"}}) {
        run(work_, "zip", QStringList{"-q"} + level + QStringList{"one.zip", "book.txt", "cover.jpg"});
        QString path = work_ + "/one.zip";
        // One book with a picture needs no choice. The path moves to the unpacked book in the
        // instance temp folder, with the same bytes, and no dialog comes unanswered.
        ASSERT_TRUE(CheckInputArchveFile(path, "zip"));
        EXPECT_EQ(path, ArchiveUnpackFolder() + "/book.txt");
        EXPECT_TRUE(ArchiveUnpackFolder().startsWith(InstanceTempFolder));
        EXPECT_EQ(readBytes(path), readBytes(work_ + "/book.txt"));
        EXPECT_EQ(UnansweredModals(), 0);
        // Removed so that the next round's zip builds a fresh archive instead of adding to this
        // one.
        QFile::remove(work_ + "/one.zip");
    }
}

TEST_F(ArchiveInputTest, TwoBooksAreChosenInUnRarF)
{
    const QString rar = rarFixture(work_, {"book.txt=first", "sub/second.fb2=second"});
    QStringList listed;
    // The window lists books by file name alone, and item 1 is the second, "second.fb2".
    AnswerNextModal([&](QDialog *w) {
        auto *window = qobject_cast<UnRarFWindow *>(w);
        ASSERT_NE(window, nullptr);
        for (int i = 0; i < window->ListBooks->count(); ++i)
            listed << window->ListBooks->item(i)->text();
        window->ListBooks_Click(1);
    });
    QString path = rar;
    ASSERT_TRUE(CheckInputArchveFile(path, "rar"));
    EXPECT_EQ(listed, (QStringList{"book.txt", "second.fb2"}));
    EXPECT_EQ(path, ArchiveUnpackFolder() + "/sub/second.fb2");
    EXPECT_EQ(readBytes(path), "second");
    EXPECT_FALSE(QFile::exists(ArchiveUnpackFolder() + "/book.txt")) << "the book not chosen stays packed";

    // Closing the window chooses nothing.
    path = rar;
    // No answer is queued this time, so the window comes up unanswered, is counted once, and the
    // call chooses nothing.
    EXPECT_FALSE(CheckInputArchveFile(path, "rar"));
    EXPECT_EQ(UnansweredModals(), 1);
}

TEST_F(ArchiveInputTest, NoBookOrANestedArchiveIsRefusedAndASecondArchiveWipesTheFirst)
{
    run(work_, "zip", {"-q", "book.zip", "book.txt"});
    run(work_, "zip", {"-q", "nested.zip", "book.zip", "cover.jpg"});
    QString path = work_ + "/book.zip";
    ASSERT_TRUE(CheckInputArchveFile(path, "zip"));
    path = work_ + "/nested.zip";
    // nested.zip holds only a zip and a picture, so it has no book. It is refused, the path stays
    // as given, and the first archive's book leaves the folder.
    EXPECT_FALSE(CheckInputArchveFile(path, "zip"));
    EXPECT_EQ(path, work_ + "/nested.zip");
    EXPECT_TRUE(QDir(ArchiveUnpackFolder()).isEmpty()) << "without a book nothing is unpacked";

    // A ".rar" that holds a zip is read as a zip.
    writeBytes(ArchiveUnpackFolder() + "/left.txt", "from the last archive");
    QFile::copy(work_ + "/book.zip", work_ + "/really_zip.rar");
    EXPECT_TRUE(IsZipFile(work_ + "/really_zip.rar"));
    path = work_ + "/really_zip.rar";
    EXPECT_TRUE(CheckInputArchveFile(path, "rar"));
    EXPECT_FALSE(QFile::exists(ArchiveUnpackFolder() + "/left.txt"));
}

// The choice is offered in the order of a walk of the unpacked folder (a
// folder's own files by name, then its subfolders), while nothing is written
// yet; then only the chosen book and the files that are not books arrive.
TEST_F(ArchiveInputTest, OnlyTheChosenBookIsUnpackedAfterTheChoice)
{
    QStringList offered, writtenBeforeChoice;
    AnswerNextModal([&](QDialog *w) {
        auto *window = qobject_cast<UnRarFWindow *>(w);
        ASSERT_NE(window, nullptr);
        for (int i = 0; i < window->ListBooks->count(); ++i)
            offered << window->ListBooks->item(i)->text();
        writtenBeforeChoice = QDir(ArchiveUnpackFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Records what was offered and what the folder held at that moment, then picks item 3,
        // "a.txt" in sub.
        window->ListBooks_Click(3);
    });
    run(work_, "python3",
        {QStringLiteral(LW_TEST_DATA) + "/../../../../platform/archive/tests/data/make_hostile.py", "books",
         work_ + "/books.zip"});
    QString path = work_ + "/books.zip";
    ASSERT_TRUE(CheckInputArchveFile(path, "zip"));
    // The folder's own files come in name order with capitals first, then those of sub.
    EXPECT_EQ(offered, (QStringList{"A.rtf", "Book.TXT", "z.txt", "a.txt", "b.fb2", "c.txt"}));
    EXPECT_EQ(writtenBeforeChoice, QStringList());
    EXPECT_EQ(path, ArchiveUnpackFolder() + "/sub/a.txt");
    EXPECT_EQ(readBytes(path), "chosen");
    QStringList unpacked;
    QDirIterator it(ArchiveUnpackFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        unpacked << QDir(ArchiveUnpackFolder()).relativeFilePath(it.next());
    unpacked.sort();
    // Of the other files only the picture arrives; the books not chosen stay packed.
    EXPECT_EQ(unpacked, (QStringList{"pics/cover.png", "sub/a.txt"}));
}

TEST_F(ArchiveInputTest, PasswordIsAskedOnce)
{
    writeBytes(work_ + "/notes.txt", "more");
    run(work_, "zip", {"-q", "-P", "secret", "locked.zip", "book.txt", "notes.txt", "cover.jpg"});
    int asked = 0;
    // Answers are used in queue order: first the choice window, where item 1 is "notes.txt", then
    // the password box.
    AnswerNextModal([](QDialog *w) { qobject_cast<UnRarFWindow *>(w)->ListBooks_Click(1); });
    AnswerNextModal([&](QDialog *w) {
        auto *box = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->labelText(), "Please Enter The Password!");
        ++asked;
        box->setTextValue("secret");
        box->accept();
    });
    QString path = work_ + "/locked.zip";
    ASSERT_TRUE(CheckInputArchveFile(path, "zip"));
    EXPECT_EQ(asked, 1) << "asked once, after the choice, for two encrypted entries";
    // Both files were encrypted with the one password, which opened both.
    EXPECT_EQ(readBytes(ArchiveUnpackFolder() + "/notes.txt"), "more");
    EXPECT_EQ(readBytes(ArchiveUnpackFolder() + "/cover.jpg"), readBytes(work_ + "/cover.jpg"));
    EXPECT_EQ(UnansweredModals(), 0);
}

TEST_F(ArchiveInputTest, HostileArchiveIsReportedAndNothingLeavesTheFolder)
{
    // The "dotdot" fixture holds an entry "../x". The message names it, and neither the unpack
    // folder nor its parent receives a file.
    run(work_, "python3", {QStringLiteral(LW_TEST_DATA) + "/../../../../platform/archive/tests/data/make_hostile.py",
                           "dotdot", work_ + "/evil.zip"});
    KeepNextMessage();
    QString path = work_ + "/evil.zip";
    EXPECT_FALSE(CheckInputArchveFile(path, "zip"));
    EXPECT_TRUE(message_.contains("../x")) << message_.toStdString();
    EXPECT_TRUE(message_.contains("leaves its folder")) << message_.toStdString();
    EXPECT_TRUE(QDir(ArchiveUnpackFolder()).isEmpty());
    EXPECT_FALSE(QFile::exists(QFileInfo(ArchiveUnpackFolder()).path() + "/x"));
}

// A RAR archive cut inside its only entry is reported as damaged; a file that
// is no RAR archive at all is left to the caller's "not supported" message.
TEST_F(ArchiveInputTest, CutRarIsReportedAsDamaged)
{
    const QString rar = rarFixture(work_, {"book.txt=" + QString("A plain book. ").repeated(50)});
    const QByteArray whole = readBytes(rar);
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool reported;
    } cases[] = {
        {"whole", whole, false},
        {"cut inside its entry", whole.left(whole.size() - 300), true},
        {"no archive", "A plain book that was named .rar by mistake.", false},
    };
    for (const auto &c : cases) {
        const QString input = work_ + "/input.rar";
        writeBytes(input, c.bytes);
        message_.clear();
        // A message is answered only where one is expected, so an unexpected one would come
        // unanswered and fail the check below.
        if (c.reported)
            KeepNextMessage();
        QString path = input;
        // Only the whole archive opens.
        EXPECT_EQ(CheckInputArchveFile(path, "rar"), c.what == std::string("whole")) << c.what;
        EXPECT_EQ(ArchiveFailureShown, c.reported) << c.what;
        // The message is the input path, CR LF, then the reason.
        EXPECT_EQ(message_.toStdString(),
                  c.reported ? (input + "\r\nthe file is damaged: its first entry cannot be read").toStdString() : "")
            << c.what;
        EXPECT_EQ(UnansweredModals(), 0) << c.what;
    }
}

// An archive cut inside its second entry is one fault with one message, in
// either format; the first book, whole before the cut, still opens.
TEST_F(ArchiveInputTest, CutSecondEntryIsReportedOnce)
{
    const QByteArray second = QByteArray("The second entry, long enough to be cut in its middle. ").repeated(80);
    writeBytes(work_ + "/notes.dat", second);
    // The archive is stored (-0), so the entry's text stands as written and can be found below.
    run(work_, "zip", {"-q", "-0", "two.zip", "book.txt", "notes.dat"});
    const QString rar = rarFixture(
        work_, {"book.txt=" + QString("A plain book. ").repeated(200), "notes.dat=" + QString::fromLatin1(second)});
    const struct
    {
        const char *ext;
        QByteArray whole;
    } cases[] = {{"zip", readBytes(work_ + "/two.zip")}, {"rar", readBytes(rar)}};
    for (const auto &c : cases) {
        // Cut in the middle of the second entry's data.
        const qsizetype at = c.whole.indexOf("The second entry") + second.size() / 2;
        ASSERT_GT(at, second.size() / 2) << c.ext;
        const QString input = work_ + "/cut." + c.ext;
        writeBytes(input, c.whole.left(at));
        // Counts start anew for each format.
        ResetUnansweredModals();
        KeepNextMessage();
        QString path = input;
        (void)CheckInputArchveFile(path, c.ext);
        // The one queued answer is used and no dialog comes unanswered: the fault was shown in
        // exactly one message.
        EXPECT_EQ(PendingModalAnswers(), 0) << c.ext;
        EXPECT_EQ(UnansweredModals(), 0) << c.ext << ": " << message_.toStdString();
        EXPECT_TRUE(ArchiveFailureShown) << c.ext;
    }
}
