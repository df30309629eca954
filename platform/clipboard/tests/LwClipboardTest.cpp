/*
 * Tests the block encoding of the program's clipboard format and then the clipboard functions
 * against the application clipboard. The block tests check the byte layout of a text block, a
 * round trip of each held type, and rejection of malformed blocks. The clipboard tests share the
 * one application clipboard, so each one sets the clipboard's contents before it reads them.
 */
#include "platform/clipboard/LwClipboard.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>
#include <gtest/gtest.h>

TEST(LwClipboardBlock, TextBlockLayout)
{
    const QString text = QString::fromUtf8("<TABLE>Ж</TABLE>");
    const QByteArray block = EncodeLwClipboardBlock(text);
    const int n = int(text.size());
    // "<TABLE>Ж</TABLE>" is 16 characters, so the block is 2 + 4 + 32 + 1 = 39 bytes and its
    // stored length is 33.
    ASSERT_EQ(block.size(), 2 * n + 7);
    EXPECT_EQ(qFromLittleEndian<quint16>(block.constData()), 8);
    EXPECT_EQ(qFromLittleEndian<qint32>(block.constData() + 2), 2 * n + 1);
    EXPECT_EQ(block.mid(6, 2 * n), QByteArray(reinterpret_cast<const char *>(text.utf16()), 2 * n)); // UTF-16LE here
    EXPECT_EQ(DecodeLwClipboardBlock(block).toString(), text);

    const QByteArray empty = EncodeLwClipboardBlock(QString());
    // Empty text still has a header and the ignored byte, 2 + 4 + 1 = 7 bytes, with stored length
    // 1.
    EXPECT_EQ(empty.size(), 7);
    EXPECT_EQ(qFromLittleEndian<qint32>(empty.constData() + 2), 1);
    EXPECT_EQ(DecodeLwClipboardBlock(empty).toString(), "");
}

TEST(LwClipboardBlock, ValuesRoundTrip)
{
    const QDateTime when(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);
    const QVariant values[]
        = {QVariant::fromValue(short(-7)),     QVariant(123456), QVariant(1.5f), QVariant(2.25),
           QVariant(qlonglong(-5000000000LL)), QVariant(when),   QVariant(true), QVariant::fromValue(uchar(200))};
    // Each value must come back equal in both value and type; the type name marks which one
    // failed.
    for (const QVariant &v : values) {
        const QVariant back = DecodeLwClipboardBlock(EncodeLwClipboardBlock(v));
        EXPECT_EQ(back, v) << v.typeName();
    }
    // A date must keep type code 7 and not travel as some other number type.
    EXPECT_EQ(qFromLittleEndian<quint16>(EncodeLwClipboardBlock(QDateTime(when)).constData()), 7);
    // A byte array comes back as its L bytes, so "ab" returns with its final 0, three bytes in
    // all.
    EXPECT_EQ(DecodeLwClipboardBlock(EncodeLwClipboardBlock(QByteArray("ab"))).toByteArray(), QByteArray("ab\0", 3));
    // A string list has no type code, so the encoder returns an empty block.
    EXPECT_TRUE(EncodeLwClipboardBlock(QVariant(QStringList {"x"})).isEmpty());
}

TEST(LwClipboardBlock, RejectsBlocksThatLie)
{
    // "abcdef" encodes to 19 bytes with stored length 13; each forged block edits this one.
    QByteArray block = EncodeLwClipboardBlock(QString("abcdef"));
    // Each case breaks one rule: fewer bytes than the length claims, a length that is huge,
    // negative or zero, type 0x63, or an int (type 3) whose stored length 3 leaves only 2 data
    // bytes.
    const struct
    {
        const char *what;
        QByteArray block;
    } forged[] = {
        {"cut short", block.left(block.size() - 3)},
        {"header only", block.left(6)},
        {"shorter than a header", block.left(4)},
        {"huge length", block.left(2) + QByteArray("\xff\xff\xff\x7f", 4) + block.mid(6)},
        {"negative length", block.left(2) + QByteArray("\x00\x00\x00\x80", 4) + block.mid(6)},
        {"zero length", block.left(2) + QByteArray(4, '\0') + block.mid(6)},
        {"unknown type", QByteArray("\x63\x00", 2) + block.mid(2)},
        {"int with 2 bytes", QByteArray("\x03\x00\x03\x00\x00\x00\x01\x02\x00", 9)},
    };
    for (const auto &f : forged)
        EXPECT_FALSE(DecodeLwClipboardBlock(f.block).isValid()) << f.what;
}

TEST(LwClipboard, PutBesideOrInPlaceOfTheClipboardAndReadBack)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard takes ownership of the QMimeData given to setMimeData, so it is not deleted
    // here.
    auto *copied = new QMimeData; // what a copy in another program left
    copied->setText("other program");
    copied->setHtml("<p>other program</p>");
    clipboard->setMimeData(copied);
    // Without alsoAsText the block is added beside the text and HTML already there.
    ASSERT_TRUE(SetLwClipboardData("LW", QString("<TR>row</TR>"), false, false));
    EXPECT_EQ(clipboard->text(), "other program"); // the other formats kept
    EXPECT_EQ(clipboard->mimeData()->html(), "<p>other program</p>");
    bool found = false;
    EXPECT_EQ(GetClipboardDataOwner("LW", found).toString(), "<TR>row</TR>");
    EXPECT_TRUE(found);

    // As text the value takes the whole clipboard: no earlier HTML is left to be pasted in its place.
    ASSERT_TRUE(SetLwClipboardData("LW", QString("second"), true, false));
    EXPECT_EQ(clipboard->text(), "second");
    // The exact format list shows that the earlier HTML is gone.
    EXPECT_EQ(clipboard->mimeData()->formats(), QStringList({"text/plain", LwClipboardMimeType("LW")}));
    EXPECT_EQ(GetClipboardDataOwner("LW", found).toString(), "second");

    bool browserCopied = false;
    LwClipboardBrowserCopy = [&] { browserCopied = true; };
    // With throughBrowser the hook runs in place of writing plain text; this hook copies nothing,
    // so the text stays "second".
    ASSERT_TRUE(SetLwClipboardData("LW", QString("third"), true, true));
    // Reset the hook so that nothing later calls a lambda that holds references to this test's
    // locals.
    LwClipboardBrowserCopy = nullptr;
    EXPECT_TRUE(browserCopied);
    EXPECT_EQ(clipboard->text(), "second");

    clipboard->clear(); // another program emptied the clipboard
    EXPECT_FALSE(GetClipboardDataOwner("LW", found).isValid());
    EXPECT_FALSE(found);
}

TEST(LwClipboard, ForgedShortBlockOnTheClipboardIsRejected)
{
    auto *mime = new QMimeData;
    const QByteArray block = EncodeLwClipboardBlock(QString("a long text"));
    // "a long text" gives stored length 23, but only 10 bytes are kept, 4 of them data.
    mime->setData(LwClipboardMimeType("LW"), block.left(10));
    QGuiApplication::clipboard()->setMimeData(mime);
    // found starts true, so the check shows that the call set it to false.
    bool found = true;
    EXPECT_FALSE(GetClipboardDataOwner("LW", found).isValid());
    EXPECT_FALSE(found);
}
