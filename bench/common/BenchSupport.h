// What the benchmarks share: an offscreen main, the peak memory counter and
// the generated 5 MB book in the editor's HTML dialect.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Runs the registered benchmarks under an application on the offscreen
// platform (unless QT_QPA_PLATFORM names another); `setup` runs once the
// application exists, before the first benchmark.
int RunOffscreenBenchmarks(int argc, char **argv, const std::function<void()> &setup = {});

// The process's peak resident memory so far, in MB.
double PeakMemoryMB();

struct ChildRun {
    int exitCode = -1; // -1 when it did not start or did not end by itself
    double ms = 0;     // wall time from start to end
    double peakMB = 0; // the child's own peak resident memory
};
// Runs a program to its end and measures it alone. `unset` names environment
// variables the child does not get (DISPLAY, to run it as a script would).
ChildRun RunChildMeasured(const QString &program, const QStringList &arguments, const QStringList &unset = {});

// About 5 MB of the editor's HTML: 20,000 justified paragraphs in Russian and
// English with inline tags, a chapter title every 200 paragraphs. With
// `numberedParagraphs` each paragraph carries id=p<N> and the book ends
// without the editor's closing empty paragraph.
const QString &GeneratedEditorBook(bool numberedParagraphs);

// About 5 MB of the same paragraphs, dense in headings: after the book's author
// and title, a page break and a chapter title every 10 paragraphs, and a
// subtitle halfway between them (2,000 of each).
const QString &GeneratedHeadingBook();

// The nth of the generated books' sentences: 14 Russian and English words with
// commas, then "конец.".
QString GeneratedSentence(int n);
