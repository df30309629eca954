/*
 * Holds what the benchmarks share: an offscreen main, memory figures and the generated books.
 * RunOffscreenBenchmarks builds the application, then hands the remaining arguments to Google
 * Benchmark. RunChildMeasured starts a measuring helper and reads its figures back from a
 * temporary file. The books are function-local statics, built on first call and kept to the end of
 * the process, so every benchmark reads the same text.
 */
#include "bench/common/BenchSupport.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <QTemporaryFile>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <vector>

extern char **environ;

int RunOffscreenBenchmarks(int argc, char **argv, const std::function<void()> &setup)
{
    // The platform is chosen when the application is constructed, so the variable has to be set
    // first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication takes argc by reference and may remove its own options before
    // benchmark::Initialize parses the rest.
    QApplication app(argc, argv);
    if (setup)
        setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

double PeakMemoryMB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

ChildRun RunChildMeasured(const QString &program, const QStringList &arguments, const QStringList &unset)
{
    QTemporaryFile figures;
    figures.open();
    // The helper is spawned with the figures file, the program and then its arguments; posix_spawn
    // does not search PATH, so the helper must be given as a path.
    std::vector<QByteArray> argumentBytes{QByteArrayLiteral(LW_MEASURED_RUN), QFile::encodeName(figures.fileName()),
                                          QFile::encodeName(program)};
    for (const QString &argument : arguments)
        argumentBytes.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    // These pointers point into argumentBytes, which must outlive the spawn.
    for (QByteArray &argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char *> environment;
    // Each entry is matched by the name before its first '='; the kept entries still point into
    // environ.
    for (char **variable = environ; *variable; ++variable) {
        const QByteArray name = QByteArray(*variable).split('=').constFirst();
        if (!unset.contains(QString::fromLocal8Bit(name)))
            environment.push_back(*variable);
    }
    environment.push_back(nullptr);

    ChildRun run;
    pid_t helper = 0;
    int status = 0;
    // A failed spawn or wait returns the default run, with exitCode -1.
    if (posix_spawn(&helper, argv[0], nullptr, nullptr, argv.data(), environment.data()) != 0
        || waitpid(helper, &status, 0) != helper)
        return run;
    // The helper writes elapsed ms, peak kilobytes and the exit code, so "812.5 204800 0" gives
    // 812.5 ms, 200 MB and exit 0; any other shape leaves the defaults.
    const QList<QByteArray> values = figures.readAll().simplified().split(' ');
    if (values.size() == 3) {
        run.ms = values[0].toDouble();
        run.peakMB = values[1].toDouble() / 1024.0;
        run.exitCode = values[2].toInt();
    }
    return run;
}

namespace {

const QString &bookParagraph()
{
    static const QString paragraph = QString::fromUtf8(
        "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;Съешь же ещё этих мягких французских булок, да выпей чаю. "
        "The quick brown fox jumps over the lazy dog, <I>again</I> and <B>again</B>; and then "
        "it rests a while under the old oak tree by the river bank.</DIV>\r\n");
    return paragraph;
}

QString editorBook(bool numberedParagraphs)
{
    const QString &paragraph = bookParagraph();
    QString out = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                 "charset=utf-8\"><title>Book</title></head>\r\n<body text=000000 "
                                 "bgColor=FFFFFF><BASEFONT face=\"Times New Roman\" size=3>\r\n");
    int chapter = 0;
    for (int i = 0; i < 20000; ++i) {
        // A chapter anchor and title come before paragraphs 0, 200, 400 and so on, which makes 100
        // chapters.
        if (i % 200 == 0) {
            ++chapter;
            out += QStringLiteral("<A id=lwb__%1 name=lwn__%1></A><BR>\r\n<SPAN id=title><DIV align=center>"
                                  "<FONT color=#001950><B>Chapter %1</B></FONT></DIV></SPAN><BR>\r\n")
                       .arg(chapter);
        }
        if (numberedParagraphs)
            out += QStringLiteral("<DIV id=p%1 align=justify>").arg(i) + paragraph.mid(19);
        else
            out += paragraph;
    }
    if (numberedParagraphs)
        return out + QStringLiteral("</BASEFONT></body></html>");
    return out
        + QStringLiteral("<DIV id=LastPar align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV></BASEFONT></body></html>");
}

QString headingBook()
{
    QString out = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                 "charset=utf-8\"><title>Book</title></head>\r\n<body text=000000 bgColor=FFFFFF>\r\n"
                                 "<H2 id=BookAuthor>Author</H2><H2 id=BookTitle>Book</H2>\r\n");
    for (int i = 0; i < 20000; ++i) {
        // At i = 0 this writes Chapter 1, at i = 5 the subtitle for chapter 1, and at i = 10
        // Chapter 2.
        if (i % 10 == 0)
            out += QStringLiteral("<HR><SPAN id=title><DIV align=center><FONT color=#001950><B>Chapter %1</B></FONT>"
                                  "</DIV></SPAN><BR>\r\n")
                       .arg(i / 10 + 1);
        else if (i % 10 == 5)
            out += QStringLiteral("<BR><SPAN id=subtitle><DIV align=center><FONT color=#007373><B>* * * %1</B>"
                                  "</FONT></DIV></SPAN><BR>\r\n")
                       .arg(i / 10 + 1);
        out += bookParagraph();
    }
    return out + QStringLiteral("<DIV id=LastPar align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV></body></html>");
}

} // namespace

QString GeneratedSentence(int n)
{
    static const QStringList words = {"дорога", "станция", "ласточка", "весна", "земля", "river", "morning",
                                      "letter", "garden", "bridge", "туман", "берег", "письмо", "тишина"};
    QString s;
    // The word index is (n*7 + w*3) mod 14: for n = 1, w = 0 gives "letter" and w = 1 gives
    // "туман". A comma follows words 4 and 9.
    for (int w = 0; w < 14; ++w)
        s += words[(n * 7 + w * 3) % words.size()] + (w % 5 == 4 ? QStringLiteral(", ") : QStringLiteral(" "));
    return s + QStringLiteral("конец.");
}

const QString &GeneratedEditorBook(bool numberedParagraphs)
{
    // Each flag has its own static, built on its first call; C++ initializes a function static
    // only once.
    if (numberedParagraphs) {
        static const QString numbered = editorBook(true);
        return numbered;
    }
    static const QString plain = editorBook(false);
    return plain;
}

const QString &GeneratedHeadingBook()
{
    static const QString book = headingBook();
    return book;
}
