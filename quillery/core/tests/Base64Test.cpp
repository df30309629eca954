/*
 * Checks Base64Encode and Base64Decode against small fixed cases and against the output of the
 * coreutils base64 program on random data. Bytes reach the text form through BytesToByteText and
 * come back through ByteTextToBytes.
 */
#include "quillery/core/Base64.h"
#include "platform/codepage/CodePage.h"

#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Runs coreutils base64 with the given options on the input.
QByteArray coreutilsBase64(const QStringList &options, const QByteArray &input)
{
    QProcess process;
    process.start("base64", options);
    process.write(input);
    process.closeWriteChannel();
    // Waits at most ten seconds; a missing or stuck program gives empty output, which the
    // ASSERT_FALSE below catches.
    process.waitForFinished(10000);
    return process.readAllStandardOutput();
}

} // namespace

TEST(Base64, SmallCases)
{
    struct Case
    {
        const char *bytes;
        const char *base64;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
    for (const Case &c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.base64) << c.bytes;
        EXPECT_EQ(Base64Decode(c.base64), c.bytes) << c.base64;
    }
    EXPECT_EQ(Base64Decode("Zg==Zm8="), "ffo"); // padded groups one after another
    EXPECT_EQ(Base64Decode("Zm9vYg"), "foo"); // the incomplete last group is dropped
    EXPECT_EQ(Base64Decode(" Zm\r\n9v\tYg ==\n"), "foob"); // line breaks and blanks are skipped
}

TEST(Base64, MatchesCoreutilsOnRandomData)
{
    // A fixed seed makes every run test the same bytes.
    QRandomGenerator random(20261214);
    // The sizes cover all three remainders modulo 3, and 57 bytes encode to exactly one full
    // 76-character wrapped line.
    for (int size : {1, 2, 3, 57, 58, 59, 1000, 65537}) {
        QByteArray data(size, Qt::Uninitialized);
        for (char &b : data)
            b = char(random.bounded(256));
        const QString byteText = BytesToByteText(data);
        const QByteArray flat = coreutilsBase64({"-w0"}, data);
        const QByteArray wrapped = coreutilsBase64({}, data); // lines of 76 characters
        ASSERT_FALSE(flat.isEmpty());
        EXPECT_EQ(Base64Encode(byteText), QString::fromLatin1(flat)) << size;
        EXPECT_EQ(ByteTextToBytes(Base64Decode(QString::fromLatin1(flat))), data) << size;
        EXPECT_EQ(ByteTextToBytes(Base64Decode(QString::fromLatin1(wrapped))), data) << size;
        QByteArray crlf = wrapped;
        // Each line break becomes CR, LF and a blank, all of which decoding must skip.
        crlf.replace("\n", "\r\n ");
        EXPECT_EQ(ByteTextToBytes(Base64Decode(QString::fromLatin1(crlf))), data) << size;
    }
}
