// Run: build/bench/plimsa_bench. Reports the time of one compression and one
// expansion of a generated 5 MB text, and the TCR size as a share of the text.
#include "plimsa/TcrCompressor.h"
#include "plimsa/TcrFile.h"
#include "TestTexts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// This is a decimal 5,000,000 bytes, not the 5 × 1024 × 1024 used elsewhere.
constexpr size_t TextSize = 5 * 1000 * 1000;

const std::string &sample_text()
{
    // The text is generated on first use and shared by both benchmarks.
    static const std::string text = plimsa::test_texts::generated_text(TextSize);
    return text;
}

void BM_CompressFiveMegabytes(benchmark::State &state)
{
    int64_t tcr_size = 0;
    for (auto _ : state) {
        // A new compressor in each iteration means every compress starts from scratch. Only the
        // last size is kept.
        plimsa::TcrCompressor compressor(sample_text());
        compressor.compress();
        tcr_size = compressor.tcr_size();
    }
    // The counter gives the TCR size as a percentage of the text. For example, a TCR of 2,000,000
    // bytes from 5,000,000 bytes of text gives 40.
    state.counters["tcr_percent"] = static_cast<double>(tcr_size) * 100 / sample_text().size();
    state.SetBytesProcessed(state.iterations() * sample_text().size());
}
BENCHMARK(BM_CompressFiveMegabytes)->Unit(benchmark::kMillisecond);

void BM_ExpandFiveMegabytes(benchmark::State &state)
{
    plimsa::TcrCompressor compressor(sample_text());
    compressor.compress();
    // The process id in the name keeps concurrent runs from sharing one file.
    const std::string path
        = (std::filesystem::temp_directory_path() / ("plimsa_bench_" + std::to_string(getpid()) + ".tcr")).string();
    std::string failure;
    if (!plimsa::write_tcr_file(path, compressor, failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::FILE *tcr = std::fopen(path.c_str(), "rb");
    // Writing to /dev/null discards the expanded text, so no disk write is timed.
    std::FILE *text = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        // rewind returns to the start of the TCR file, so every iteration expands the whole file
        // again.
        std::rewind(tcr);
        if (!plimsa::expand_tcr_file(tcr, text, "/dev/null", stderr, failure))
            state.SkipWithError(failure.c_str());
    }
    std::fclose(text);
    std::fclose(tcr);
    std::filesystem::remove(path);
    // Bytes processed counts the expanded text size, not the smaller TCR file.
    state.SetBytesProcessed(state.iterations() * sample_text().size());
}
BENCHMARK(BM_ExpandFiveMegabytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
