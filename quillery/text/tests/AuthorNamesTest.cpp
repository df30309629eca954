/*
 * Checks the author-name parsers on Russian and Latin names, on two people sharing one family
 * name, on particles and initials, and on an all-capitals name. It also checks how
 * SplitAuthorTitleAtDash divides the CurrentBookAuthor line into the CurrentBookAuthor and
 * CurrentBookTitle globals.
 */
#include "TextTestGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/AuthorNames.h"

#include <QString>
#include <QStringList>

TEST_F(TextGlobalsTest, ParseAuthorNamesFb2ReadsSharedFamilyNamesPerPart)
{
    using Rows = QList<QStringList>;
    // Each row is first, middle and last name, and an empty middle means none was found. In "Иван
    // и Мария Петровы" the shared plural family name reaches both people as Петров, and "van"
    // stays with the last name.
    const std::pair<QString, Rows> cases[] = {
        {"Иван Сергеевич Петров и Мария Петрова", {{"Иван", "Сергеевич", "Петров"}, {"Мария", "", "Петрова"}}},
        {"Иван и Мария Петровы", {{"Иван", "", "Петров"}, {"Мария", "", "Петров"}}},
        {"Ivan Petrov and Maria Petrova", {{"Ivan", "", "Petrov"}, {"Maria", "", "Petrova"}}},
        {"Karl van Mertz", {{"Karl", "", "van Mertz"}}},
        {"I.I. Petrov", {{"I.I.", "", "Petrov"}}},
        // The capital Er's last UTF-8 byte is A0: the name keeps it.
        {"ПЁТР ГОНЧАР ", {{"ПЁТР", "", "ГОНЧАР"}}},
    };
    for (const auto &[text, expected] : cases) {
        Rows rows;
        for (const AuthorName &n : ParseAuthorNamesFb2(text))
            rows << QStringList {n.first, n.middle, n.last};
        // The parser's results are compared with the expected names after Utf8Text, not with the
        // plain strings.
        Rows utf8Expected;
        for (const QStringList &row : expected)
            utf8Expected << QStringList {Utf8Text(row.at(0)), Utf8Text(row.at(1)), Utf8Text(row.at(2))};
        EXPECT_EQ(rows, utf8Expected) << text.toStdString();
    }
}

TEST_F(TextGlobalsTest, ListModeKeepsInitialsAndNameLikeMovesLastNameForward)
{
    // In list mode "I.I." is kept whole as the first name rather than being split into initials.
    const AuthorNameTable rows = ParseAuthorNames(QStringLiteral("I.I. Petrov"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].first, "I.I.");
    EXPECT_EQ(rows[0].last, "Petrov");

    // IsAuthorNameLike also rewrites its argument, moving the last name to the front.
    QString name = QStringLiteral("Ivan Petrov");
    EXPECT_TRUE(IsAuthorNameLike(name));
    EXPECT_EQ(name, "Petrov Ivan");
}

TEST_F(TextGlobalsTest, SplitAuthorTitleAtDash)
{
    struct Case
    {
        const char *line;
        bool split;
        const char *author;
        const char *title;
    };
    // Only mixed-case lines with a dash split, and a line of digits counts. All capitals, all
    // lower case, or no dash leave both globals untouched, which is why the title is reset to
    // "unchanged" in every round.
    const Case cases[] = {
        {"Ivan Petrov - Spring", true, "Ivan Petrov", "Spring"},
        {"Иван Петров - Весна", true, "Иван Петров", "Весна"},
        {"Karl van Mertz - Letters", true, "Karl van Mertz", "Letters"},
        {"123 - Letters", true, "123", "Letters"},
        {"IVAN PETROV - SPRING", false, "", ""},
        {"ivan petrov - spring", false, "", ""},
        {"Ivan Petrov Spring", false, "", ""},
    };
    for (const Case &c : cases) {
        CurrentBookAuthor = QString::fromUtf8(c.line);
        CurrentBookTitle = QStringLiteral("unchanged");
        EXPECT_EQ(SplitAuthorTitleAtDash(), c.split) << c.line;
        EXPECT_EQ(CurrentBookAuthor, c.split ? QString::fromUtf8(c.author) : QString::fromUtf8(c.line)) << c.line;
        EXPECT_EQ(CurrentBookTitle, c.split ? QString::fromUtf8(c.title) : QStringLiteral("unchanged")) << c.line;
    }

    // For a byte-text line with a trailing blank, the blank goes and the title stays in byte form.
    // The Latin author then equals plain text.
    CurrentBookAuthor = Utf8Text("Ivan Petrov - ВЕЧЕР ");
    EXPECT_TRUE(SplitAuthorTitleAtDash());
    EXPECT_EQ(CurrentBookAuthor, "Ivan Petrov");
    EXPECT_EQ(CurrentBookTitle, Utf8Text("ВЕЧЕР"));
}
