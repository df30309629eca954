/*
 * Tests the TCR reader on hand-built files and the compressor on small, long and real texts.
 * tcr_bytes builds a file from a map of code strings, and expand runs expand_tcr_file from a
 * temporary file into memory streams. round_trip compresses a text, writes it with write_tcr_file
 * in a temporary folder, reads the bytes back and expands them, so each compressor case also
 * checks the writer and the reader together.
 */
#include "plimsa/TcrCompressor.h"
#include "plimsa/TcrFile.h"
#include "TestTexts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

using namespace plimsa;

namespace {

// Reads a whole file in binary mode, so CR LF pairs and high bytes come back unchanged.
std::string read_bytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A file from the shared test data folder.
std::string fixture(const char *name)
{
    return read_bytes(std::string(LW_TEST_DATA) + "/" + name);
}

// A TCR file from a signature, the strings of some codes and a body.
std::string tcr_bytes(const std::map<int, std::string> &strings, const std::string &body,
                      std::string_view signature = TcrSignature)
{
    // Each code's length byte is cast from the string's size, so the strings given here must be at
    // most 255 bytes; codes missing from the map get length 0.
    std::string bytes(signature);
    for (int code = 0; code < 256; ++code) {
        const auto found = strings.find(code);
        const std::string string = found == strings.end() ? std::string() : found->second;
        bytes += static_cast<char>(string.size());
        bytes += string;
    }
    return bytes + body;
}

struct Expansion
{
    bool ok = false;
    std::string text;
    std::string warnings;
    std::string failure;
};

// Feeds `tcr` through expand_tcr_file from a temporary file into two memory streams. The streams
// are closed before their buffers are read, because open_memstream sets the buffer and the size
// only on flush or close.
Expansion expand(const std::string &tcr)
{
    Expansion result;
    std::FILE *input = std::tmpfile();
    std::fwrite(tcr.data(), 1, tcr.size(), input);
    std::rewind(input);
    char *text = nullptr;
    size_t text_size = 0;
    char *warnings = nullptr;
    size_t warnings_size = 0;
    std::FILE *output = open_memstream(&text, &text_size);
    std::FILE *warning_stream = open_memstream(&warnings, &warnings_size);
    result.ok = expand_tcr_file(input, output, "book.txt", warning_stream, result.failure);
    std::fclose(input);
    std::fclose(output);
    std::fclose(warning_stream);
    result.text.assign(text, text_size);
    result.warnings.assign(warnings, warnings_size);
    std::free(text);
    std::free(warnings);
    return result;
}

// Compresses, writes the TCR file and expands it again.
struct RoundTrip
{
    std::string tcr;
    Expansion expanded;
};

// The temporary folder and its file are removed when this returns, so the bytes are read back
// first. The written size must equal tcr_size, the compressor's own count.
RoundTrip round_trip(const std::string &text)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("book.tcr").toStdString();
    TcrCompressor compressor(text);
    compressor.compress();
    std::string failure;
    EXPECT_TRUE(write_tcr_file(path, compressor, failure)) << failure;
    RoundTrip result {read_bytes(path), {}};
    EXPECT_EQ(static_cast<int64_t>(result.tcr.size()), compressor.tcr_size());
    result.expanded = expand(result.tcr);
    return result;
}

} // namespace

TEST(PlimsaTcrReader, ReadsTheFormatAndRefusesBrokenFiles)
{
    // The entries for codes 0 to 16 are empty, so the reader's next step is the length byte of
    // entry 17.
    const std::string seventeen_empty_entries(17, '\0');
    const std::string header = std::string(TcrSignature) + seventeen_empty_entries;
    struct Case
    {
        const char *name;
        std::string tcr;
        std::string text;
        std::string warnings;
        std::string failure; // empty when the expansion succeeds
    } cases[] = {
        {"empty table and body", tcr_bytes({}, ""), "", "", ""},
        {"body code without string", tcr_bytes({}, std::string(1, '\0')), "", "Warning: unused code 0 found...\r\n",
         ""},
        {"unused code among used ones", tcr_bytes({{1, "ab"}, {200, "c"}}, "\x01\x02\x01\xc8"), "ababc",
         "Warning: unused code 2 found...\r\n", ""},
        {"every byte value in strings", tcr_bytes({{1, std::string("\x00\xff\x98\r\n", 5)}}, "\x01\x01"),
         std::string("\x00\xff\x98\r\n\x00\xff\x98\r\n", 10), "", ""},
        {"shorter than the signature", "!!8-B", "", "", "Not a TCR compressed file"},
        {"other signature", tcr_bytes({}, "", "!!7-Bit!!"), "", "", "Not a TCR compressed file"},
        {"ends at the length of entry 17", header, "", "", "Can't read entry 17 length - "},
        {"ends inside entry 17",
         header
             + "\x05"
               "ab",
         "", "", "Malformed TCR file - too short"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Expansion result = expand(c.tcr);
        EXPECT_EQ(result.ok, c.failure.empty());
        // Only a prefix is compared, because a read failure's message goes on after " - " with the
        // system's text.
        EXPECT_EQ(result.failure.substr(0, c.failure.size()), c.failure);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.warnings, c.warnings);
    }
}

TEST(PlimsaTcrReader, ExpandsBodiesLongerThanOneBlock)
{
    // Strings of several lengths, so that block ends fall inside strings.
    const std::map<int, std::string> strings
        = {{1, std::string(255, 'x')}, {2, "seven.."}, {3, std::string(100, 'y') + "z"}, {255, "\r\n"}};
    // A fixed seed gives the same body on every run.
    std::mt19937 random(7);
    std::string body;
    std::string expected;
    const int codes[] = {1, 2, 3, 255};
    // Runs until the text passes three 65536-byte blocks by 1000 bytes, so the reader must carry
    // on across at least three block ends.
    while (expected.size() < 3 * TcrBlockSize + 1000) {
        const int code = codes[random() % 4];
        body += static_cast<char>(code);
        expected += strings.at(code);
    }
    const Expansion result = expand(tcr_bytes(strings, body));
    ASSERT_TRUE(result.ok) << result.failure;
    EXPECT_EQ(result.text.size(), expected.size());
    EXPECT_TRUE(result.text == expected);
}

TEST(PlimsaTcrReader, ReportsAFailedWrite)
{
    std::FILE *input = std::tmpfile();
    const std::string tcr = tcr_bytes({{1, "some text"}}, "\x01");
    std::fwrite(tcr.data(), 1, tcr.size(), input);
    std::rewind(input);
    // /dev/full allows the open but fails every write. Unbuffered, the failure shows at the
    // reader's first write and not later, at close.
    std::FILE *full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    std::string failure;
    EXPECT_FALSE(expand_tcr_file(input, full, "book.txt", stdout, failure));
    // The message names the `output_name` given, not the device.
    EXPECT_EQ(failure, "Can't write book.txt - No space left on device");
    std::fclose(full);
    std::fclose(input);
}

TEST(PlimsaCompressor, SmallTextsGiveTheirKnownTables)
{
    // The size is the 265-byte header plus the body plus each used string: "aaaa" gives 265 + 2 +
    // 2 = 269, "abababab" 265 + 4 + 2 = 271 and "x" 265 + 1 + 1 = 267.
    struct Case
    {
        const char *text;
        int64_t tcr_size;
        std::string body;
        std::map<int, std::string> strings; // every code in use
    } cases[] = {
        // The pair of two a codes takes code 1; the letter's own code is freed.
        {"aaaa", 269, "\x01\x01", {{1, "aa"}}},
        // The first merge alone: a always followed by b.
        {"abababab", 271, "aaaa", {{'a', "ab"}}},
        {"x", 267, "x", {{'x', "x"}}},
        {"", 265, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TcrCompressor compressor(c.text);
        compressor.compress();
        EXPECT_EQ(compressor.tcr_size(), c.tcr_size);
        EXPECT_EQ(compressor.body(), c.body);
        for (int code = 0; code < 256; ++code) {
            const auto found = c.strings.find(code);
            EXPECT_EQ(compressor.code_string(code), found == c.strings.end() ? "" : found->second) << code;
        }
        const RoundTrip trip = round_trip(c.text);
        // Byte 9, just after the signature, is code 0's length byte.
        EXPECT_EQ(trip.tcr[TcrSignature.size()], '\0') << "entry 0 is empty";
        EXPECT_EQ(trip.expanded.text, c.text);
    }
}

TEST(PlimsaCompressor, NeverJoinsStringsBeyond255Bytes)
{
    // A run of one letter doubles its strings until two of them no longer fit in one.
    const std::string text(100000, 'a');
    TcrCompressor compressor(text);
    compressor.compress();
    size_t longest = 0;
    for (int code = 0; code < 256; ++code)
        longest = std::max(longest, compressor.code_string(code).size());
    // Two strings of 128 would make 256, more than a length byte holds, so 128 is the longest.
    // 100000 / 128 is about 781 codes, under the 1000 checked.
    EXPECT_EQ(longest, 128u);
    EXPECT_LT(compressor.text_length(), 1000);
    EXPECT_EQ(round_trip(text).expanded.text, text);
}

TEST(PlimsaCompressor, RealTextsComeBackByteForByte)
{
    // Bytes 1 to 255, three times over; zero is left out because the compressor refuses a text
    // that holds it.
    std::string every_byte;
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (int byte = 1; byte < 256; ++byte)
            every_byte += static_cast<char>(byte);
    }
    const struct
    {
        const char *name;
        std::string text;
    } cases[] = {
        {"English with CRLF", fixture("english.txt")},
        {"Russian in Windows-1251", fixture("russian-cp1251.txt")},
        {"UTF-8", fixture("utf8.txt")},
        {"every byte value", every_byte},
        {"1 MB of generated words", test_texts::generated_text(1 << 20)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.text.empty());
        const RoundTrip trip = round_trip(c.text);
        EXPECT_TRUE(trip.expanded.ok) << trip.expanded.failure;
        EXPECT_TRUE(trip.expanded.warnings.empty());
        EXPECT_EQ(trip.expanded.text.size(), c.text.size());
        EXPECT_TRUE(trip.expanded.text == c.text);
        // Only the long texts are held to a ratio: they must come out under half their size.
        if (c.text.size() > 100000) {
            EXPECT_LT(trip.tcr.size(), c.text.size() / 2);
        }
    }
}

TEST(PlimsaCompressor, RepetitiveTextsOfFewLettersComeBack)
{
    // Small alphabets and repeated chunks drive the merge and the counters hard.
    std::mt19937 random(42);
    // Sixty rounds with one to five letters, chunks of 1 to 12 letters and texts of 1 to 20000
    // bytes; three picks in four append the chunk, the rest a single letter.
    for (int round = 0; round < 60; ++round) {
        const int letters = 1 + round % 5;
        std::string chunk;
        for (int n = 1 + random() % 12; n > 0; --n)
            chunk += static_cast<char>('a' + random() % letters);
        std::string text;
        const size_t size = 1 + random() % 20000;
        while (text.size() < size)
            text += random() % 4 ? chunk : std::string(1, static_cast<char>('a' + random() % letters));
        SCOPED_TRACE(round);
        EXPECT_TRUE(round_trip(text).expanded.text == text);
    }
}
