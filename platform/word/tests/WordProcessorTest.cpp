#include "platform/word/WordProcessor.h"

#include "platform/process/OutsidePrograms.h"
#include "platform/testing/ScopedEnvironment.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>
#include <thread>

namespace {

// Writes what it was called with to calls.log (one argument a line, runs ended
// by "--"), notes whether its profile folder was empty, and writes the output
// with one picture beside it, as the real program does for an HTML target.
QByteArray StubBody()
{
    return WordStandInPaths + R"sh(i="$p"
log="$(dirname "$0")/../calls.log"
{ for a in "$@"; do printf '%s\n' "$a"; done; echo --; } >> "$log"
while [ $# -gt 0 ]; do
  case "$1" in
    --convert-to) t="$2"; shift;;
    -env:UserInstallation=*) p=$(wordpath "${1#-env:UserInstallation=}");;
  esac
  shift
done
[ -z "$(ls -A "$p")" ] && echo fresh >> "$(dirname "$0")/../profiles.log"
touch "$p/used"
b=$(basename "$i"); b="${b%.*}"
printf 'made from %s' "$b" > "$o/$b.${t%%:*}"
echo pic > "$o/${b}_html_1.png"
)sh";
}

// Alive and not a zombie waiting for a parent that does not reap.
bool running(pid_t pid)
{
    const QByteArray stat = readBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    const int close = stat.lastIndexOf(')');
    return close > 0 && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

class WordProcessor : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString dir;
    QString input;
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dir = tmp.path();
        QDir().mkpath(dir + "/Tools");
        SetOutsideProgramFolder(dir);
        input = dir + "/My Book.doc";
        writeBytes(input, "doc");
    }
    void TearDown() override { SetOutsideProgramFolder(QString()); }
    WordRequest request(const QString &target = WordTargetHtml) const
    {
        WordRequest r;
        r.inputPath = input;
        r.target = target;
        r.workFolder = dir + "/Temp";
        r.destinationFolder = dir + "/book";
        return r;
    }
    QStringList calls() const { return QString::fromUtf8(readBytes(dir + "/calls.log")).split('\n'); }
};

} // namespace

TEST_F(WordProcessor, PassesTheArgumentsAndMovesEveryFileItWrote)
{
    writeScript(dir + "/Tools", "soffice", StubBody());
    const WordResult result = RunWordConversion(request());
    ASSERT_EQ(result.outcome, WordOutcome::Done);
    EXPECT_EQ(result.outputPath, dir + "/book/My Book.html");
    EXPECT_EQ(readBytes(result.outputPath), "made from My Book");
    EXPECT_EQ(result.sideFiles, QStringList{dir + "/book/My Book_html_1.png"});

    const QStringList args = calls();
    ASSERT_GE(args.size(), 9);
    EXPECT_EQ(args.mid(0, 2), (QStringList{"--headless", "--norestore"}));
    EXPECT_TRUE(args[2].startsWith("-env:UserInstallation=file://" + dir + "/Temp/word-")) << args[2].toStdString();
    EXPECT_EQ(args.mid(3, 6), (QStringList{"--convert-to", "html:HTML (StarWriter):UTF8", "--outdir",
                                           args[6], "file://" + dir + "/My%20Book.doc", "--"}));
    EXPECT_TRUE(args[6].startsWith("file://" + dir + "/Temp/word-"));
    // The run's profile and output folder are gone.
    EXPECT_TRUE(QDir(dir + "/Temp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Whatever the user's locale, the word processor runs in a UTF-8 one (the user's own where it is
// one), and every path reaches it whole, also from a folder and a book named in other letters.
TEST_F(WordProcessor, PathsInAnyLettersReachTheWordProcessorInAUtf8Locale)
{
    writeScript(dir + "/Tools", "soffice",
                WordStandInPaths + "locale charmap > \"" + dir.toUtf8() + "/charmap\"; "
                "printf '%s' \"$LC_ALL\" > \"" + dir.toUtf8() + "/lc_all\"; "
                "b=$(basename \"$p\"); cp \"$p\" \"$o/${b%.*}.html\"");
    const QString folder = dir + QStringLiteral("/Programmé łódź");
    QDir().mkpath(folder + "/Temp");
    WordRequest r = request();
    r.inputPath = folder + QStringLiteral("/Книга №1 #2 100%.htm");
    r.workFolder = folder + "/Temp";
    r.destinationFolder = folder + "/book";
    writeBytes(r.inputPath, "<p>Words</p>");
    const struct {
        const char *lang, *lcAll;
        const char *runsIn; // LC_ALL of the word processor
    } cases[] = {
        {"xx_YY.UTF-8", nullptr, "C.UTF-8"}, // a locale the machine lacks: the C locale would apply
        {"C", nullptr, "C.UTF-8"},
        {"xx_YY.UTF-8", "C", "C.UTF-8"},
        {"C.UTF-8", nullptr, ""}, // the user's own UTF-8 locale
        {"xx_YY.UTF-8", "C.UTF-8", "C.UTF-8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + (c.lcAll ? c.lcAll : "-"));
        const ScopedEnvironment locale{{"LANG", c.lang}, {"LC_ALL", c.lcAll}, {"LC_CTYPE", nullptr}};
        const WordResult result = RunWordConversion(r);
        ASSERT_EQ(result.outcome, WordOutcome::Done);
        EXPECT_EQ(result.outputPath, folder + QStringLiteral("/book/Книга №1 #2 100%.html"));
        EXPECT_EQ(readBytes(result.outputPath), "<p>Words</p>");
        EXPECT_EQ(readBytes(dir + "/charmap").trimmed(), "UTF-8");
        EXPECT_EQ(readBytes(dir + "/lc_all"), c.runsIn);
    }
}

TEST_F(WordProcessor, EveryRunHasAFreshProfileAlsoWhenTwoRunAtOnce)
{
    writeScript(dir + "/Tools", "soffice", StubBody());
    WordResult first, second;
    WordRequest other = request(WordTargetRtf);
    other.inputPath = dir + "/Other.doc";
    writeBytes(other.inputPath, "doc");
    std::thread a([&] { first = RunWordConversion(request(WordTargetDoc)); });
    std::thread b([&] { second = RunWordConversion(other); });
    a.join();
    b.join();
    EXPECT_EQ(first.outcome, WordOutcome::Done);
    EXPECT_EQ(second.outcome, WordOutcome::Done);
    EXPECT_EQ(readBytes(dir + "/book/My Book.doc"), "made from My Book");
    EXPECT_EQ(readBytes(dir + "/book/Other.rtf"), "made from Other");
    EXPECT_EQ(readBytes(dir + "/profiles.log"), "fresh\nfresh\n");
}

TEST_F(WordProcessor, ReportsEachWayOfFailing)
{
    // A program that writes nothing.
    writeScript(dir + "/Tools", "soffice", "exit 0");
    EXPECT_EQ(RunWordConversion(request()).outcome, WordOutcome::NoOutput);
    // One that writes an empty file.
    writeScript(dir + "/Tools", "soffice", WordStandInPaths + R"(: > "$o/My Book.html")");
    EXPECT_EQ(RunWordConversion(request()).outcome, WordOutcome::NoOutput);
    EXPECT_FALSE(QFile::exists(dir + "/book/My Book.html"));
    // A file that cannot be run.
    QFile::remove(dir + "/Tools/soffice");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.toUtf8());
    writeBytes(dir + "/soffice", "not a program");
    QFile(dir + "/soffice").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(RunWordConversion(request()).outcome, WordOutcome::NotInstalled);
    EXPECT_FALSE(QueryWordVersion().installed);
    qputenv("PATH", path);
}

TEST_F(WordProcessor, StopsARunAtTheLimitWithTheProgramsItStarted)
{
    writeScript(dir + "/Tools", "soffice", R"(sleep 60 & echo $! > ")" + dir.toUtf8() + R"(/child.pid"; wait)");
    WordRequest r = request();
    r.timeLimitSeconds = 3; // room for a loaded machine to start the stub and its child
    EXPECT_EQ(RunWordConversion(r).outcome, WordOutcome::TimedOut);
    const pid_t child = readBytes(dir + "/child.pid").trimmed().toInt();
    ASSERT_GT(child, 0);
    EXPECT_TRUE(WaitFor([child] { return !running(child); })) << "the stub's child outlived the stop";
}

TEST_F(WordProcessor, ReadsTheVersion)
{
    writeScript(dir + "/Tools", "soffice", "echo '  Office 7.4.7.2 40(Build:2)'");
    const WordVersion version = QueryWordVersion();
    EXPECT_TRUE(version.installed);
    EXPECT_TRUE(version.answered);
    EXPECT_EQ(version.text, "Office 7.4.7.2 40(Build:2)");
    writeScript(dir + "/Tools", "soffice", "exit 1");
    EXPECT_FALSE(QueryWordVersion().answered);
}
