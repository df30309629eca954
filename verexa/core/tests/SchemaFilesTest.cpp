/*
 * Checks CollectSchemaFiles, which gives the main schema file first and then a row for each file
 * its imports name. Each row carries a path, a type, a found flag and a date. Rows are reduced to
 * file name, type and flag for comparison, and operator== and PrintTo let gtest compare and print
 * them. Made-up schemas in temporary folders pin how imports are read: regardless of letter case,
 * relative to the main folder, kept within it, and only up to a limit.
 */
#include "verexa/core/SchemaFiles.h"

#include "quillery/core/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace verexa;

namespace {

// ASSERT_TRUE in a void helper ends only the helper on failure. The calling test goes on without
// the file.
void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

struct Row {
    QString name;
    QString type;
    bool found;
};

// Also checks, for each row, that the date is valid exactly when the file was found.
std::vector<Row> rowsOf(const QVector<SchemaFileRow> &rows)
{
    std::vector<Row> out;
    for (const SchemaFileRow &row : rows) {
        out.push_back({FileOperation(FoFileName, row.path), row.type, row.found});
        EXPECT_EQ(row.date.isValid(), row.found) << row.path.toStdString();
    }
    return out;
}

bool operator==(const Row &a, const Row &b)
{
    return a.name == b.name && a.type == b.type && a.found == b.found;
}

// Found by argument-dependent lookup, so gtest prints a failing row as name/type/found.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name.toStdString() << "/" << row.type.toStdString() << "/" << row.found;
}

} // namespace

TEST(SchemaFiles, TheShippedSchemaListsItselfAndBothFilesItUses)
{
    const QString main = QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/Schemas/DuredirBook.xsd");
    const std::vector<Row> expected{{"DuredirBook.xsd", "main", true},
                                    {"DuredirBookLinks.xsd", "complimentary", true},
                                    {"DuredirBookGenres.xsd", "complimentary", true}};
    // The shipped main schema names its two companions, and they come back in this order, both
    // found.
    EXPECT_EQ(rowsOf(CollectSchemaFiles(main)), expected);
    EXPECT_EQ(CollectSchemaFiles(main).constFirst().path, main);
}

TEST(SchemaFiles, ImportsAreReadAsWrittenRelativeToTheMainFolderAndConfinedToIt)
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/schemas");
    QDir().mkpath(folder);
    writeFile(root.path() + QStringLiteral("/outside.xsd"), QStringLiteral("<xs:schema/>"));
    writeFile(folder + QStringLiteral("/a.xsd"), QStringLiteral("<xs:schema/>"));
    writeFile(folder + QStringLiteral("/b.xsd"), QStringLiteral("<xs:schema/>"));
    // The upper-case XS:IMPORT is still read. An import without schemaLocation still gives a row,
    // with an empty name, not found. gone.xsd does not exist. ../outside.xsd exists but lies
    // outside the main folder, so it is reported as not found.
    writeFile(folder + QStringLiteral("/main.xsd"),
              QStringLiteral("<xs:schema>\n"
                             "<xs:import namespace=\"n\" schemaLocation=\"a.xsd\"/>\n"
                             "<XS:IMPORT schemaLocation=\"b.xsd\">\n"
                             "<xs:import namespace=\"none\"/>\n"
                             "<xs:import schemaLocation=\"gone.xsd\"/>\n"
                             "<xs:import schemaLocation=\"../outside.xsd\"/>\n"
                             "</xs:schema>"));
    const std::vector<Row> expected{{"main.xsd", "main", true},          {"a.xsd", "complimentary", true},
                                    {"b.xsd", "complimentary", true},    {"", "complimentary", false},
                                    {"gone.xsd", "complimentary", false}, {"outside.xsd", "complimentary", false}};
    const QVector<SchemaFileRow> rows = CollectSchemaFiles(folder + QStringLiteral("/main.xsd"));
    EXPECT_EQ(rowsOf(rows), expected);
    // The import with no location resolves to the main folder itself plus a slash.
    EXPECT_EQ(rows.at(3).path, folder + u'/');

    // A missing main file still gives its one row, marked not found.
    EXPECT_EQ(rowsOf(CollectSchemaFiles(folder + QStringLiteral("/missing.xsd"))),
              (std::vector<Row>{{"missing.xsd", "main", false}}));
}

TEST(SchemaFiles, AtMostTwentyImportsAreFollowed)
{
    QTemporaryDir root;
    QString text = QStringLiteral("<xs:schema>");
    for (int i = 1; i <= 25; ++i)
        text += QStringLiteral("<xs:import schemaLocation=\"s%1.xsd\"/>").arg(i);
    writeFile(root.path() + QStringLiteral("/main.xsd"), text + QStringLiteral("</xs:schema>"));
    const QVector<SchemaFileRow> rows = CollectSchemaFiles(root.path() + QStringLiteral("/main.xsd"));
    // 25 imports give 21 rows: the main file plus the first 20 imports, so the last row is
    // s20.xsd.
    ASSERT_EQ(rows.size(), 21);
    EXPECT_EQ(FileOperation(FoFileName, rows.constLast().path), QStringLiteral("s20.xsd"));
}
