// Plimsa run as a process, the way a user or Quillery runs it: empty standard
// input, so that the fatal exit's wait for RETURN ends at once.
#include "platform/testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Printed first on standard error. The tests below expect it before the usage, the compression
// lines and the expansion alike.
const QByteArray Banner = "Plimsa TCR compressor 1.04\r\n";
// Ends standard error after any failure. The bell at its end is also how the terminal test knows
// that the prompt has been written.
const QByteArray FailureTail = "Press RETURN...\r\n\a";

// What a finished run left: its exit code and everything it wrote to each stream, kept apart.
struct ProcessResult
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built program in `folder` and closes the write channel right after the start, so its
// standard input is at end. A run that does not finish within 60 seconds fails the expectation,
// and the result is read either way.
ProcessResult run_plimsa(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(LW_PROGRAM_FOLDER "/plimsa"), arguments);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Plain files in `folder`, hidden ones included and sorted by name, so that a leftover temporary
// file or a partial output shows up in the comparisons.
QStringList files_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The signature and then 256 zero length bytes, so no code has a string; that is 9 + 256 = 265
// bytes before `body`.
QByteArray empty_tcr(const QByteArray &body = {})
{
    return "!!8-Bit!!" + QByteArray(256, '\0') + body;
}

} // namespace

// With no file to work on, the usage follows the banner on standard error and the run still ends
// with status 0; "-d" alone counts as no files too.
TEST(PlimsaProgram, PrintsUsageWithoutFiles)
{
    const QByteArray usage = "plimsa <text-file> ...\n"
                             "  Compresses each <file> into <file>.tcr\n"
                             "plimsa -d <tcr-file>\n"
                             "  Decompresses each <tcr-file> into <text-file>.txt\n";
    QTemporaryDir folder;
    for (const QStringList &arguments : {QStringList(), QStringList {u"-d"_s}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProcessResult run = run_plimsa(folder.path(), arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, Banner + usage);
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// The 269 bytes are the 265-byte header plus code 1's string "aa" and a body of two codes, and 269
// / 4 gives the 6725.00% shown. The 5000-byte file already there is replaced, with no other file
// left behind.
TEST(PlimsaProgram, CompressesReportsAndReplacesAnOldTcr)
{
    QTemporaryDir folder;
    writeBytes(folder.filePath(u"a4.txt"_s), "aaaa");
    writeBytes(folder.filePath(u"a4.tcr"_s), QByteArray(5000, 'x'));
    const ProcessResult run = run_plimsa(folder.path(), {u"a4.txt"_s});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.startsWith(Banner + "Compressing a4.txt\r\n")) << run.err.toStdString();
    // The report comes after a carriage return, so at a terminal it overwrites the progress line
    // instead of starting a new one.
    static const QRegularExpression report(u"\rGrew from 4 to 269 \\(up to 6725\\.00%\\) in \\d+ seconds\n$"_s);
    EXPECT_TRUE(report.match(QString::fromLatin1(run.err)).hasMatch()) << run.err.toStdString();
    EXPECT_EQ(readBytes(folder.filePath(u"a4.tcr"_s)).size(), 269);
    EXPECT_EQ(files_in(folder.path()), (QStringList {u"a4.tcr"_s, u"a4.txt"_s}));
}

TEST(PlimsaProgram, ATextThatShrinksIsReportedReduced)
{
    QTemporaryDir folder;
    // 24 bytes repeated 200 times make the 4800 that the report must name; only the form of the
    // ratio is checked.
    writeBytes(folder.filePath(u"long.txt"_s), QByteArray("the cat sat on the mat. ").repeated(200));
    const ProcessResult run = run_plimsa(folder.path(), {u"long.txt"_s});
    EXPECT_EQ(run.status, 0);
    static const QRegularExpression report(
        u"\rReduced from 4800 to \\d+ \\(down to \\d+\\.\\d\\d%\\) in \\d+ seconds\n$"_s);
    EXPECT_TRUE(report.match(QString::fromLatin1(run.err)).hasMatch()) << run.err.toStdString();
}

// "-h" alone asks for the usage unless a file of that name is there to compress.
TEST(PlimsaProgram, HelpSwitchGivesTheUsageUnlessSuchAFileExists)
{
    QTemporaryDir folder;
    for (const QString &argument : {u"-h"_s, u"--help"_s}) {
        const ProcessResult run = run_plimsa(folder.path(), {argument});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.err.startsWith(Banner + "plimsa <text-file> ...\n")) << run.err.toStdString();
    }
    writeBytes(folder.filePath(u"-h"_s), "text");
    EXPECT_EQ(run_plimsa(folder.path(), {u"-h"_s}).status, 0);
    EXPECT_TRUE(QFile::exists(folder.filePath(u"-h.tcr"_s)));
}

TEST(PlimsaProgram, AnEmptyTextBecomesATcrOfAnEmptyTextWithoutARatio)
{
    QTemporaryDir folder;
    writeBytes(folder.filePath(u"empty.txt"_s), QByteArray());
    const ProcessResult run = run_plimsa(folder.path(), {u"empty.txt"_s});
    EXPECT_EQ(run.status, 0);
    // An empty text gets no percentage, since a ratio against zero bytes would be infinite.
    static const QRegularExpression report(u"\rGrew from 0 to 265 in \\d+ seconds\n$"_s);
    EXPECT_TRUE(report.match(QString::fromLatin1(run.err)).hasMatch()) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("inf")) << run.err.toStdString(); // nor in the progress figures
    // The expansion refuses to write over an existing text, so the source must go before the empty
    // TCR is expanded back.
    ASSERT_TRUE(QFile::remove(folder.filePath(u"empty.txt"_s)));
    ASSERT_EQ(run_plimsa(folder.path(), {u"-d"_s, u"empty.tcr"_s}).status, 0);
    EXPECT_EQ(readBytes(folder.filePath(u"empty.txt"_s)), QByteArray());
}

// Compression swaps .txt for .tcr or appends it, and expansion swaps .tcr for .txt or appends it.
// "-dx" is still read as the decompress switch, as the book.dat case shows.
TEST(PlimsaProgram, NamesOutputsAndReadsTheSwitchFromTheFirstArgumentOnly)
{
    struct Case
    {
        QStringList inputs;
        bool tcr_inputs;
        QStringList arguments;
        QStringList outputs;
    } cases[] = {
        {{u"BOOK.TXT"_s}, false, {u"BOOK.TXT"_s}, {u"BOOK.tcr"_s}},
        {{u"ab"_s}, false, {u"ab"_s}, {u"ab.tcr"_s}},
        {{u"book.html"_s}, false, {u"book.html"_s}, {u"book.html.tcr"_s}},
        {{u"Book.TCR"_s}, true, {u"-d"_s, u"Book.TCR"_s}, {u"Book.txt"_s}},
        {{u"notes"_s}, true, {u"-d"_s, u"notes"_s}, {u"notes.txt"_s}},
        {{u"book.dat"_s}, true, {u"-dx"_s, u"book.dat"_s}, {u"book.dat.txt"_s}},
        // "-d" after the first argument is just a file name.
        {{u"x.txt"_s, u"-d"_s}, false, {u"x.txt"_s, u"-d"_s}, {u"-d.tcr"_s, u"x.tcr"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QTemporaryDir folder;
        for (const QString &input : c.inputs)
            writeBytes(folder.filePath(input), c.tcr_inputs ? empty_tcr() : QByteArray("text"));
        const ProcessResult run = run_plimsa(folder.path(), c.arguments);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        // files_in sorts by name, so the expected list is sorted the same way before the
        // comparison.
        QStringList expected = c.inputs + c.outputs;
        expected.sort();
        EXPECT_EQ(files_in(folder.path()), expected);
    }
}

TEST(PlimsaProgram, ExpandsWithItsLinesOnStandardOutput)
{
    QTemporaryDir folder;
    // The body is one byte, code 0, which has no string: the expansion warns and writes nothing.
    writeBytes(folder.filePath(u"tmp.tcr"_s), empty_tcr(QByteArray(1, '\0')));
    const ProcessResult run = run_plimsa(folder.path(), {u"-d"_s, u"tmp.tcr"_s});
    EXPECT_EQ(run.status, 0);
    // The expansion's own lines and warnings go to standard output, which leaves the banner alone
    // on standard error.
    EXPECT_EQ(run.out, "Decompressing tmp.tcr into tmp.txt...\r\nWarning: unused code 0 found...\r\n");
    EXPECT_EQ(run.err, Banner);
    EXPECT_TRUE(QFile::exists(folder.filePath(u"tmp.txt"_s)));
    EXPECT_EQ(readBytes(folder.filePath(u"tmp.txt"_s)), QByteArray());
}

TEST(PlimsaProgram, RoundTripsATextThroughAFreshFolder)
{
    QTemporaryDir folder;
    // A Windows-1251 text sends bytes above 127 through both directions.
    const QByteArray text = readBytes(QStringLiteral(LW_TEST_DATA "/russian-cp1251.txt"));
    ASSERT_FALSE(text.isEmpty());
    writeBytes(folder.filePath(u"Book.txt"_s), text);
    ASSERT_EQ(run_plimsa(folder.path(), {u"Book.txt"_s}).status, 0);
    // Expanding in a folder that holds nothing but the TCR file shows that the file carries all it
    // needs.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"fresh"_s));
    ASSERT_TRUE(QFile::rename(folder.filePath(u"Book.tcr"_s), folder.filePath(u"fresh/Book.tcr"_s)));
    ASSERT_EQ(run_plimsa(folder.filePath(u"fresh"_s), {u"-d"_s, u"Book.tcr"_s}).status, 0);
    EXPECT_EQ(readBytes(folder.filePath(u"fresh/Book.txt"_s)), text);
}

// Each failure ends the run with status 255 and its message followed by "!" and the prompt. No
// later argument is processed, earlier outputs stay, and no input is altered or gets a partial
// output.
TEST(PlimsaProgram, TheFirstFailureIsReportedAndEndsTheRun)
{
    // 252 characters plus ".tcr" make 256, one past the 255-character limit on output names.
    const QString long_name = QString(252, u'n');
    struct Case
    {
        const char *name;
        QList<QPair<QString, QByteArray>> files;
        QStringList arguments;
        QByteArray message;
        QStringList files_after;
    } cases[] = {
        {"not a TCR file",
         {{u"bad.tcr"_s, "hello"}},
         {u"-d"_s, u"bad.tcr"_s},
         "Not a TCR compressed file",
         {u"bad.tcr"_s}},
        {"truncated table",
         {{u"cut.tcr"_s,
           "!!8-Bit!!" + QByteArray(17, '\0')
               + "\x05"
                 "ab"}},
         {u"-d"_s, u"cut.tcr"_s},
         "Malformed TCR file - too short",
         {u"cut.tcr"_s}},
        {"text file exists already",
         {{u"tmp.tcr"_s, empty_tcr("x")}, {u"tmp.txt"_s, "old text"}},
         {u"-d"_s, u"tmp.tcr"_s},
         "tmp.txt already exists",
         {u"tmp.tcr"_s, u"tmp.txt"_s}},
        {"zero byte",
         {{u"z.txt"_s, QByteArray("ab\0cd", 5)}},
         {u"z.txt"_s},
         "Can't compress z.txt: contains a zero byte",
         {u"z.txt"_s}},
        {"missing text file", {}, {u"missing.txt"_s}, "Can't check missing.txt: No such file or directory", {}},
        {"missing TCR file", {}, {u"-d"_s, u"gone.tcr"_s}, "Can't open gone.tcr - No such file or directory", {}},
        {"output name over 255 characters",
         {{long_name, "text"}},
         {long_name},
         "Output name for " + long_name.toLatin1() + " is longer than 255 characters",
         {long_name}},
        {"second of three files fails",
         {{u"a.txt"_s, "first"}, {u"b.txt"_s, QByteArray(1, '\0')}, {u"c.txt"_s, "third"}},
         {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s},
         "Can't compress b.txt: contains a zero byte",
         {u"a.tcr"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}},
        {"second of three files missing",
         {{u"a.txt"_s, "first"}, {u"c.txt"_s, "third"}},
         {u"a.txt"_s, u"gone.txt"_s, u"c.txt"_s},
         "Can't check gone.txt: No such file or directory",
         {u"a.tcr"_s, u"a.txt"_s, u"c.txt"_s}},
        {"second of two expansions fails",
         {{u"a.tcr"_s, empty_tcr("x")}, {u"b.tcr"_s, "hello"}, {u"c.tcr"_s, empty_tcr("y")}},
         {u"-d"_s, u"a.tcr"_s, u"b.tcr"_s, u"c.tcr"_s},
         "Not a TCR compressed file",
         {u"a.tcr"_s, u"a.txt"_s, u"b.tcr"_s, u"c.tcr"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        for (const auto &[name, bytes] : c.files)
            writeBytes(folder.filePath(name), bytes);
        const ProcessResult run = run_plimsa(folder.path(), c.arguments);
        EXPECT_EQ(run.status, 255);
        EXPECT_TRUE(run.err.contains(c.message + "!\r\n")) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(FailureTail)) << run.err.toStdString();
        EXPECT_EQ(files_in(folder.path()), c.files_after);
        // Every input is compared byte for byte afterwards, so a failed run has not truncated or
        // rewritten any of them.
        for (const auto &[name, bytes] : c.files)
            EXPECT_EQ(readBytes(folder.filePath(name)), bytes) << name.toStdString();
    }
}

// The output named through a link: to a full device the write fails and the run says so on its own line; to a file the
// file is replaced and the link kept.
TEST(PlimsaProgram, WritesThroughALinkAndReportsAFullDevice)
{
    QTemporaryDir folder;
    // 30000 bytes and a tail give a progress line, which the failure message must follow.
    writeBytes(folder.filePath(u"book.txt"_s), QByteArray(30000, 'a') + "tail");
    // The output name is a link to /dev/full, where every write fails with no space left.
    ASSERT_TRUE(QFile::link(u"/dev/full"_s, folder.filePath(u"book.tcr"_s)));
    const ProcessResult full = run_plimsa(folder.path(), {u"book.txt"_s});
    EXPECT_EQ(full.status, 255);
    // The failure starts a line of its own under the progress line.
    EXPECT_TRUE(full.err.endsWith("%  \r\nCan't write book.tcr: No space left on device!\r\n" + FailureTail))
        << full.err.toStdString();
    // A failed write gets no success report.
    EXPECT_FALSE(full.err.contains("Reduced from"));
    EXPECT_EQ(files_in(folder.path()), (QStringList {u"book.tcr"_s, u"book.txt"_s})); // no partial file
    // The link itself survives; the program did not put a file of its own in its place.
    EXPECT_EQ(QFileInfo(folder.filePath(u"book.tcr"_s)).symLinkTarget(), u"/dev/full"_s);

    // For the second half, the link points at a real file in another folder.
    ASSERT_TRUE(QFile::remove(folder.filePath(u"book.tcr"_s)));
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"out"_s));
    writeBytes(folder.filePath(u"out/old.tcr"_s), "old");
    ASSERT_TRUE(QFile::link(folder.filePath(u"out/old.tcr"_s), folder.filePath(u"book.tcr"_s)));
    EXPECT_EQ(run_plimsa(folder.path(), {u"book.txt"_s}).status, 0);
    EXPECT_TRUE(QFileInfo(folder.filePath(u"book.tcr"_s)).isSymLink());
    // The target's content is replaced with the TCR, and the link in the working folder is still a
    // link.
    EXPECT_TRUE(readBytes(folder.filePath(u"out/old.tcr"_s)).startsWith("!!8-Bit!!"));
    // Nor is a temporary file left beside the target.
    EXPECT_EQ(QDir(folder.filePath(u"out"_s)).entryList(QDir::Files | QDir::Hidden), QStringList {u"old.tcr"_s});
}

// The wait for RETURN is for a person at a terminal: a program feeding standard input through a pipe that
// stays open is not kept waiting.
TEST(PlimsaProgram, WaitsForReturnOnlyAtATerminal)
{
    QTemporaryDir folder;
    writeBytes(folder.filePath(u"bad.tcr"_s), "hello");
    const QString program = QStringLiteral(LW_PROGRAM_FOLDER "/plimsa");

    // Unlike in run_plimsa, standard input here is a pipe that is never closed, and the run must
    // still finish.
    QProcess piped;
    piped.setWorkingDirectory(folder.path());
    piped.start(program, {u"-d"_s, u"bad.tcr"_s});
    ASSERT_TRUE(piped.waitForFinished(60000)) << "waited on a pipe";
    EXPECT_EQ(piped.exitCode(), 255);

    int terminal = -1;
    // forkpty gives the child a pseudo-terminal as its standard streams, so the program sees a
    // terminal; `terminal` is the parent's end of it.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    // The child changes to the folder and execs the program; status 127 marks a failed chdir or
    // exec.
    if (child == 0) {
        if (::chdir(QFile::encodeName(folder.path()).constData()) == 0)
            ::execl(QFile::encodeName(program).constData(), "plimsa", "-d", "bad.tcr", nullptr);
        ::_exit(127);
    }
    QByteArray screen;
    // Reads the terminal until the bell that ends the failure prompt arrives, and fails if nothing
    // comes for 60 seconds.
    while (!screen.contains('\a')) {
        pollfd ready {terminal, POLLIN, 0};
        ASSERT_GT(::poll(&ready, 1, 60000), 0) << screen.toStdString();
        char chunk[256];
        const ssize_t count = ::read(terminal, chunk, sizeof chunk);
        ASSERT_GT(count, 0) << screen.toStdString();
        screen.append(chunk, count);
    }
    // The terminal turns each line feed into a carriage return and a line feed.
    EXPECT_TRUE(screen.contains("Not a TCR compressed file!\r\r\nPress RETURN...")) << screen.toStdString();
    int status = 0;
    // Fifteen checks 20 ms apart: for about 300 ms the child must not have exited.
    for (int i = 0; i < 15; ++i) {
        ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "ended without waiting for RETURN";
        ::usleep(20000); // the program must still be waiting for RETURN over this time
    }
    // A line feed on the terminal answers the prompt, after which the program must exit with
    // status 255.
    ASSERT_EQ(::write(terminal, "\n", 1), 1);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    ::close(terminal);
}
