#include "platform/files/FileNameLength.h"

#include <gtest/gtest.h>

// A name is cut by its bytes in UTF-8, never inside a letter or a sign.
TEST(FileNameLength, CutNameToBytes)
{
    const QString zhe(QChar(0x0416)), smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct
    {
        QString name;
        int bytes;
        QString cut;
    } cases[] = {
        {"short.png", 9, "short.png"},
        {"short.png", 5, "short"},
        {zhe.repeated(3), 5, zhe.repeated(2)},
        {"a" + smile + "b", 4, "a"},
        {"a" + smile + "b", 5, "a" + smile},
        {"abc", 0, ""},
        {"abc", -8, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CutNameToBytes(c.name, c.bytes), c.cut) << c.name.toStdString() << " " << c.bytes;
}
