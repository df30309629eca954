// The message box's text fitted to a room smaller than the message: lines
// broken at blanks or inside long words, the rows that fit and a mark that the
// message goes on, every shown character the message's own.
#include "quillery/windows/FittedLines.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QFont MessageFont = [] {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(9);
    font.setBold(true);
    return font;
}();

QString Names(int count, const QString &separator)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("part%1_").arg(i) + QString(288, u'x') + QStringLiteral(".htm");
    return names.join(separator);
}

} // namespace

TEST(FittedLines, MessagesKeepTheirCharactersAndTheRoom)
{
    const QFontMetrics metrics(MessageFont);
    const QSize room(400, 20 * metrics.lineSpacing());
    const struct
    {
        const char *name;
        QString message;
        bool cut; // taller than the room
    } cases[] = {
        {"words on a long line", QString("The quick brown fox jumps over the lazy dog. ").repeated(30), false},
        {"a word longer than a line", QString(500, u'w') + " and a tail", false},
        {"lines parted by CR LF", "A first short line.\r\n" + QString("word ").repeated(200) + "\r\nThe last line.", false},
        {"Cyrillic with a character outside the basic plane",
         QString::fromUtf8("Сказка о рыбаке и рыбке \xF0\x9F\x90\x9F ").repeated(40), false},
        {"four hundred long names on one line", Names(400, ", "), true},
        {"ten thousand long lines", Names(10000, "\r\n"), true},
    };
    for (const auto &c : cases) {
        const QStringList rows = FittedLines(c.message, MessageFont, room).split(u'\n');
        EXPECT_LE(rows.size() * metrics.lineSpacing(), room.height()) << c.name;
        EXPECT_EQ(rows.back() == QString(u'\u2026'), c.cut) << c.name;
        // Row by row, the message's own characters in their order, each row within the room's width.
        QString message = c.message;
        message.remove(u'\r').remove(u'\n');
        const QString shown = (c.cut ? rows.mid(0, rows.size() - 1) : rows).join(QString());
        EXPECT_TRUE(c.cut ? message.startsWith(shown) : message == shown) << c.name;
        for (const QString &row : rows) {
            // A surrogate pair is never cut in two.
            EXPECT_FALSE(!row.isEmpty() && row.back().isHighSurrogate()) << c.name;
            EXPECT_LE(metrics.horizontalAdvance(row.trimmed()), room.width()) << c.name << " " << row.toStdString();
        }
    }
}

TEST(FittedLines, AMessageThatFitsOrNoScreenLeavesItAsItIs)
{
    const QString message = "File not found:\r\n/home/reader/books/story.txt";
    EXPECT_EQ(FittedLines(message, MessageFont, {400, 200}), message);
    EXPECT_EQ(FittedLines(QString(2000, u'w'), MessageFont, {0, 0}), QString(2000, u'w'));
    EXPECT_EQ(FittedLines(QString(), MessageFont, {400, 200}), QString());
}
