/*
 * Converts between byte text (a QString whose characters carry bytes, turned into a QByteArray by
 * ByteTextToBytes and back by BytesToByteText) and standard Base64 with "=" padding. The encoder
 * walks the bytes three at a time and finishes any one or two left over with padding. The decoder
 * looks up each character in a 128-entry table built at compile time, where a character of the
 * alphabet gives its 6-bit value, "=" gives 64 and every other character gives 255. It collects
 * four values at a time into one group.
 */
#include "quillery/core/Base64.h"

#include "platform/codepage/CodePage.h"

#include <array>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// One past the largest 6-bit value, so padding can be told apart from "A" (0). The decoder masks
// it with 63, which turns it into 0 before the bits are put together.
constexpr quint8 Padding = 64;
constexpr quint8 NotInAlphabet = 255;

// The table covers ASCII only, which is why valueOf checks the range before indexing.
constexpr std::array<quint8, 128> buildDecodeTable()
{
    std::array<quint8, 128> table {};
    for (auto &entry : table)
        entry = NotInAlphabet;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = quint8(i);
    table['='] = Padding;
    return table;
}

constexpr std::array<quint8, 128> DecodeTable = buildDecodeTable();

quint8 valueOf(QChar c)
{
    return c.unicode() < 128 ? DecodeTable[c.unicode()] : NotInAlphabet;
}

} // namespace

QString Base64Encode(const QString &byteText)
{
    const QByteArray bytes = ByteTextToBytes(byteText);
    QString out;
    // Four characters for each started group of three: 5 bytes reserve (7 / 3) * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    qsizetype i = 0;
    // Takes only complete triples. With 5 bytes the loop runs once, at i = 0, then stops at i = 3
    // because 3 + 2 is not below 5, so rest is 2.
    for (; i + 2 < bytes.size(); i += 3) {
        // Storing into quint8 keeps bytes above 127 from becoming negative, so each shift yields
        // an index from 0 to 63.
        const quint8 b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        // The 24 bits split into four 6-bit indices: "Man" (0x4D 0x61 0x6E) gives 19, 22, 5, 46,
        // which is "TWFu".
        out += QLatin1Char(Alphabet[b0 >> 2]);
        out += QLatin1Char(Alphabet[((b0 & 3) << 4) | (b1 >> 4)]);
        out += QLatin1Char(Alphabet[((b1 & 15) << 2) | (b2 >> 6)]);
        out += QLatin1Char(Alphabet[b2 & 63]);
    }
    const qsizetype rest = bytes.size() - i;
    if (rest > 0) {
        // A missing second byte counts as 0. One leftover byte gives two characters and "==" ("M"
        // becomes "TQ=="); two leftover bytes give three characters and "=".
        const quint8 b0 = bytes[i], b1 = rest == 2 ? quint8(bytes[i + 1]) : 0;
        out += QLatin1Char(Alphabet[b0 >> 2]);
        out += QLatin1Char(Alphabet[((b0 & 3) << 4) | (b1 >> 4)]);
        out += rest == 2 ? QString(QLatin1Char(Alphabet[(b1 & 15) << 2])) + "=" : QStringLiteral("==");
    }
    return out;
}

QString Base64Decode(const QString &base64)
{
    QByteArray bytes;
    bytes.reserve(base64.size() / 4 * 3);
    quint8 group[4];
    int filled = 0;
    for (const QChar c : base64) {
        const quint8 value = valueOf(c);
        // Skipping keeps the four values of a group together across line breaks or blanks.
        if (value == NotInAlphabet)
            continue;
        group[filled++] = value;
        if (filled < 4)
            continue;
        filled = 0;
        // For "TQ==" the values are s0 19 and s1 16, with s2 and s3 masked to 0. That yields 0x4D,
        // 0x00 and 0x00, and the two chops below leave just "M".
        const quint8 s0 = group[0], s1 = group[1] & 63, s2 = group[2] & 63, s3 = group[3] & 63;
        bytes.append(char(((s0 << 2) & 255) | ((s1 >> 4) & 3)));
        bytes.append(char(((s1 & 15) << 4) | ((s2 >> 2) & 15)));
        bytes.append(char(((s2 & 3) << 6) | s3));
        // Padding in the fourth place drops the third byte, and padding in the third place drops
        // the second. The group is still written out, so the groups after it decode in order.
        if (group[3] == Padding)
            bytes.chop(1);
        if (group[2] == Padding)
            bytes.chop(1);
    }
    return BytesToByteText(bytes);
}
