// What the benchmarks share: an offscreen main, the peak memory counter and
// the generated 5 MB book in the editor's HTML dialect.
#pragma once

#include <QString>

#include <functional>

// Runs the registered benchmarks under an application on the offscreen
// platform (unless QT_QPA_PLATFORM names another); `setup` runs once the
// application exists, before the first benchmark.
int RunOffscreenBenchmarks(int argc, char **argv, const std::function<void()> &setup = {});

// The process's peak resident memory so far, in MB.
double PeakMemoryMB();

// About 5 MB of the editor's HTML: 20,000 justified paragraphs in Russian and
// English with inline tags, a chapter title every 200 paragraphs. With
// `numberedParagraphs` each paragraph carries id=p<N> and the book ends
// without the editor's closing empty paragraph.
const QString &GeneratedEditorBook(bool numberedParagraphs);

// The nth of the generated books' sentences: 14 Russian and English words with
// commas, then "конец.".
QString GeneratedSentence(int n);
