/*
 * Checks the HTML entity tables against a tab-separated data file. For each group, the name and
 * the UTF-8 bytes at each index must match, and each table must hold exactly the rows listed. A
 * second test checks which names stay out of the tables and that building them again adds nothing.
 */
#include "TextTestGlobals.h"
#include "quillery/core/EntityTables.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace {

QString HexBytes(const QString &byteText)
{
    // Upper-case hex bytes separated by blanks, the form used in the file's fourth column.
    return QString::fromLatin1(ByteTextToBytes(byteText).toHex(' ').toUpper());
}

} // namespace

// entity_tables.txt comes from Python's own entity list (make_entity_table.py):
// every reference, in table order, with the UTF-8 bytes of its character.
TEST_F(TextGlobalsTest, EntityTablesMatchAnIndependentList)
{
    QFile file(QStringLiteral(LW_TEST_DATA "/entity_tables.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Maps the group name in the first column to that group's name list and UTF-8 list, which
    // share indexes.
    const std::map<QString, std::pair<const QStringList *, const QStringList *>> groups
        = {{"often", {&EntityNamesOften, &EntityUtf8Often}},
           {"symbols", {&EntityNamesSymbols, &EntityUtf8Symbols}},
           {"greek", {&EntityNamesGreek, &EntityUtf8Greek}},
           {"latin", {&EntityNamesLatin, &EntityUtf8Latin}},
           {"special", {&EntityNamesSpecial, &EntityUtf8Special}}};
    // Rows counted per group, compared with the table sizes afterwards so that extra table entries
    // fail too.
    std::map<QString, int> rows;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u'\t');
        ASSERT_EQ(f.size(), 4);
        // at() throws on a group name the map lacks.
        const auto &[names, bytes] = groups.at(f[0]);
        const int i = f[1].toInt();
        ASSERT_LT(i, names->size()) << f[0].toStdString();
        EXPECT_EQ(names->at(i), f[2]) << f[0].toStdString() << " " << i;
        EXPECT_EQ(HexBytes(bytes->at(i)), f[3]) << f[2].toStdString();
        ++rows[f[0]];
    }
    for (const auto &[group, tables] : groups) {
        EXPECT_EQ(tables.first->size(), rows[group]) << group.toStdString();
        EXPECT_EQ(tables.second->size(), rows[group]) << group.toStdString();
    }
}

TEST_F(TextGlobalsTest, EntityTablesHoldNoSpaceHyphenOrBracketReferences)
{
    for (const QStringList *names :
         {&EntityNamesOften, &EntityNamesSymbols, &EntityNamesGreek, &EntityNamesLatin, &EntityNamesSpecial}) {
        for (const char *absent : {"&nbsp;", "&shy;", "&lt;", "&gt;", "&ALPHA;"})
            EXPECT_FALSE(names->contains(QLatin1String(absent))) << absent;
    }
    // The sizes checked next are unchanged after this call, so a rebuild replaces the lists rather
    // than appending to them.
    InitHtmlEntityTables(); // a second build gives the same tables
    EXPECT_EQ(EntityNamesOften.size(), 19);
    EXPECT_EQ(EntityNamesLatin.size(), 94);
}
