/*
 * Checks RecordWriter and RecordReader against each other and against exact bytes. The tests cover
 * number layout, reading past the end, the text length limit on both sides, and how texts are
 * encoded.
 */
#include "platform/record/BinaryRecord.h"

#include <gtest/gtest.h>

#include <limits>

TEST(BinaryRecordTest, NumbersAreLittleEndianAndReadBackBitForBit)
{
    RecordWriter out;
    out.Int16(-2);
    out.Int32(0x01020304);
    out.Raw32(0xFFFFFFFFu);
    out.Float32(1.5f);
    out.Float64(-0.25);
    out.ArrayHeader(3, 1);
    // Each field appears lowest byte first: -2 is fe ff, and the header 0100 03000000 01000000 is
    // one dimension, three elements and lower bound 1.
    EXPECT_EQ(out.Bytes().toHex(), QByteArray("feff"
                                              "04030201"
                                              "ffffffff"
                                              "0000c03f"
                                              "000000000000d0bf"
                                              "0100"
                                              "03000000"
                                              "01000000"));

    RecordReader in(out.Bytes());
    EXPECT_EQ(in.Int16(), -2);
    EXPECT_EQ(in.Int32(), 0x01020304);
    EXPECT_EQ(in.Raw32(), 0xFFFFFFFFu);
    EXPECT_EQ(in.Float32(), 1.5f);
    EXPECT_EQ(in.Float64(), -0.25);
    const RecordArrayHeader header = in.ArrayHeader();
    EXPECT_EQ(header.dimensions, 1);
    EXPECT_EQ(header.count, 3);
    EXPECT_EQ(header.lowerBound, 1);
    EXPECT_TRUE(in.Ok());
    EXPECT_TRUE(in.AtEnd());
    // Reading past the end turns Ok() false instead of yielding stale bytes.
    in.Int16();
    EXPECT_FALSE(in.Ok());
}

// The byte count of a text is unsigned unless a program says its texts are shorter.
TEST(BinaryRecordTest, TextLengthFollowsTheProgramsLongestText)
{
    const QString text(40000, 'x');
    const qsizetype signedLimit = std::numeric_limits<qint16>::max();
    struct Case
    {
        qsizetype longest;
        qsizetype written;
    };
    // With the unsigned limit all 40000 bytes are kept. With the signed limit the text is cut to
    // 32767 bytes; since each x is one byte, that equals text.left(32767).
    for (const Case &c : {Case {LongestRecordText, 40000}, Case {signedLimit, signedLimit}}) {
        RecordWriter out(c.longest);
        out.Text(text);
        EXPECT_EQ(out.Bytes().size(), 2 + c.written);
        RecordReader in(out.Bytes(), c.longest);
        EXPECT_EQ(in.Text(), text.left(c.written));
        EXPECT_TRUE(in.Ok());
    }

    RecordWriter unsignedOut;
    unsignedOut.Text(text);
    // A count of 40000 is beyond a signed reader's 32767, so the text is refused and the reader
    // fails.
    RecordReader signedIn(unsignedOut.Bytes(), signedLimit);
    EXPECT_EQ(signedIn.Text(), QString());
    EXPECT_FALSE(signedIn.Ok());
}

// Texts outside the system code page come back whole; those inside it keep the bytes older versions wrote.
TEST(BinaryRecordTest, TextsKeepEveryCharacter)
{
    const QString texts[] = {QStringLiteral("café"), QStringLiteral("Ελληνικά"), QStringLiteral("日本語"),
                             QStringLiteral("Книга")};
    RecordWriter out;
    for (const QString &text : texts)
        out.Text(text);
    RecordReader in(out.Bytes());
    for (const QString &text : texts)
        EXPECT_EQ(in.Text(), text);
    EXPECT_TRUE(in.Ok() && in.AtEnd());

    RecordWriter older;
    older.Text(QStringLiteral("Книга"));
    // Five letters become a count of 05 00 followed by five single bytes, with no byte-order mark
    // in front.
    EXPECT_EQ(older.Bytes(), QByteArray("\x05\x00\xCA\xED\xE8\xE3\xE0", 7));
}
