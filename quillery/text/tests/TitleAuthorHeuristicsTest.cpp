/*
 * Tests of the title and author heuristics, run in TextGlobalsTest so each starts from the
 * fixture's settings (Russian, Win1251, empty current author and title), and every global a test
 * assigns is put back afterwards. Most tests are tables checked in a loop that streams the input
 * on failure, so a failing row names itself. NormalizeAuthorList and SwapTitleAndAuthorIfNeeded
 * take no text: they read and rewrite CurrentBookAuthor and CurrentBookTitle, so the tests set
 * those globals before each call and read them after.
 */
#include "TextTestGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/AuthorNames.h"
#include "quillery/text/TitleAuthorHeuristics.h"

#include <QString>
#include <QStringList>

namespace {

// Encodes the text as UTF-8 and hands the bytes on as byte text, one character per byte; the swap
// test stores author and title in this form.
QString Utf8ByteText(const QString &text)
{
    return BytesToByteText(text.toUtf8());
}

} // namespace

TEST_F(TextGlobalsTest, IsNotTitleLine)
{
    // All lower case and 47 characters long: the whole line is rejected, yet its first 40
    // characters pass, so for this line length alone decides. The capitalized line of the same
    // length passes, and only its trailing comma gets it rejected.
    const QString longLower = QStringLiteral("it was a long and quiet evening in the old town"); // 47
    const std::pair<QString, bool> cases[] = {
        {"", true},
        {"A", true},
        {"(C) 2004", true},
        {" (c) Ivan Petrov", true},
        {"Глава первая", true},
        {"Роман", true},
        {"Война и мир. Роман", false},
        {"Роман. Глава 1", false},
        {"- Yes, he said", true},
        {"\"Quoted line\"", true},
        {"(bracketed)", true},
        {"Copyright Ivan", true},
        {"Ivan Petrov", false},
        {"ВОЙНА И МИР", false},
        {longLower, true},
        {longLower.left(40), false},
        {"It Was A Long And Quiet Evening In The Old Town,", true},
        {"It Was A Long And Quiet Evening In The Old Town", false},
    };
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(IsNotTitleLine(line), expected) << line.toStdString();
}

TEST_F(TextGlobalsTest, TidyTitleText)
{
    // The trailing period goes, with any blank before it, unless it ends a one-letter initial as
    // in "Ivan Petrov I.". A period glued to the next word gets a blank after it.
    const std::pair<QString, QString> cases[] = {
        {"War and Peace", "War and Peace"},   {"War and Peace .", "War and Peace"}, {"First.Second", "First. Second"},
        {"Ivan Petrov I.", "Ivan Petrov I."}, {"Hello world.", "Hello world"},      {"One.Two.", "One. Two"},
    };
    for (const auto &[input, expected] : cases) {
        // Copied because TidyTitleText edits its argument in place.
        QString title = input;
        TidyTitleText(title);
        EXPECT_EQ(title, expected) << input.toStdString();
    }
}

TEST_F(TextGlobalsTest, SmallTextRoutines)
{
    // StripHtmlToText returns the text and also rewrites its argument. Tags leave no trace, the
    // &amp; vanishes, and the run of &nbsp; blanks ends as a single blank.
    QString html = QStringLiteral("<B>word</B>&nbsp;&amp;&nbsp;second");
    EXPECT_EQ(StripHtmlToText(html), "word second");
    EXPECT_EQ(html, "word second");

    // Codes gives single characters by byte value. The four coded marks are dropped, the tab
    // becomes a blank, and the apostrophe inside O'Hara stays.
    QString quoted = Codes({171}) + "Война и мир" + Codes({187}) + "\tO'Hara " + Codes({147}) + "x" + Codes({148});
    RemoveQuoteMarks(quoted);
    EXPECT_EQ(quoted, "Война и мир O'Hara x");

    // Blanks around the line are ignored; a lone or unclosed opening bracket does not count as
    // enclosed.
    EXPECT_TRUE(IsEnclosedLine(" (note) "));
    EXPECT_TRUE(IsEnclosedLine("\"quoted\""));
    EXPECT_FALSE(IsEnclosedLine("("));
    EXPECT_FALSE(IsEnclosedLine("(open"));

    // A single word is left exactly as it was, &nbsp; padding included.
    QString single = QStringLiteral("&nbsp;Ivan&nbsp;");
    MoveFirstWordToEnd(single);
    EXPECT_EQ(single, "&nbsp;Ivan&nbsp;");
    // With several words the first moves behind the rest, the doubled blank collapses and the ends
    // are trimmed.
    QString two = QStringLiteral(" Petrov  Ivan Ivanovich ");
    MoveFirstWordToEnd(two);
    EXPECT_EQ(two, "Ivan Ivanovich Petrov");

    // The closed author heading goes first, then the closed title heading, both ahead of the
    // paragraph; the unclosed title heading at the end stays where it was.
    QString headings = QStringLiteral("<P>x</P><H2 id=BookTitle>T</H2><H2 id=BookAuthor>A</H2><H2 id=BookTitle>open");
    MoveTitleHeadingsToTop(headings);
    EXPECT_EQ(headings, "<H2 id=BookAuthor>A</H2><H2 id=BookTitle>T</H2><P>x</P><H2 id=BookTitle>open");
}

TEST_F(TextGlobalsTest, StripNameParticles)
{
    // Which particles go depends on BookLanguage. English drops van, de, d', and, commas and
    // periods; Russian drops и and де; under French the Russian и stays.
    const std::tuple<const char *, QString, QString> cases[] = {
        {"English", "Karl van Mertz, Jr.", "Karl Mertz Jr"},
        {"English", "Anna de Lonn and d'Artagnan", "Anna Lonn Artagnan"},
        {"Russian", "Пётр и Мария де Ла", "Пётр Мария Ла"},
        // particles are cut as substrings, also at the end of a longer word
        {"Russian", "Иван Ван", "И Ван"},
        {"French", "Иван и Мария", "Иван и Мария"},
    };
    for (const auto &[language, input, expected] : cases) {
        // Set for each row; the fixture restores BookLanguage after the test.
        BookLanguage = QLatin1String(language);
        QString name = input;
        StripNameParticles(name);
        EXPECT_EQ(name, expected) << input.toStdString();
    }
}

TEST_F(TextGlobalsTest, ParseAuthorNames)
{
    using Rows = QList<QStringList>;
    // Each row is first, middle and last name. A shared plural surname after two first names goes
    // to both without its plural ending, initials lose their periods, van and de stay with the
    // surname, a bracketed name stays in it, an empty field between commas gives an empty row, and
    // a blank text gives no rows.
    const std::pair<QString, Rows> cases[] = {
        {"Иван и Мария Петровы", {{"Иван", "", "Петров"}, {"Мария", "", "Петров"}}},
        {"Ivan Petrov and Maria Petrova", {{"Ivan", "", "Petrov"}, {"Maria", "", "Petrova"}}},
        {"Иван Сергеевич Петров и Мария Петрова", {{"Иван", "Сергеевич", "Петрова"}, {"Мария", "Петрова", "Петрова"}}},
        {"Ivan Petrov and Maria Petrova and Oleg Sidorov",
         {{"Ivan", "Petrov", "Petrova"}, {"Maria", "Petrova", "Petrova"}}},
        {"Karl van Mertz", {{"Karl", "", "van Mertz"}}},
        {"Anna Maria de Lonn", {{"Anna", "Maria", "de Lonn"}}},
        {"Ivan Sergeevich Petrovich Petrov", {{"Ivan", " Sergeevich Petrovich", "Petrov"}}},
        {"Petrov, Sidorov", {{"Petrov", "", ""}, {"Sidorov", "", ""}}},
        {"A,,B", {{"A", "", ""}, {"", "", ""}, {"B", "", ""}}},
        {"Иван Петров (Сидоров)", {{"Иван", "", "Петров (Сидоров)"}}},
        {"I.I. Petrov and A.A. Sidorov", {{"II", "", "Petrov"}, {"AA", "", "Sidorov"}}},
        {"   ", {}},
    };
    for (const auto &[text, expected] : cases) {
        Rows rows;
        // Each AuthorName is flattened to a string list, so a whole case compares as one list
        // equality.
        for (const AuthorName &n : ParseAuthorNames(text))
            rows << QStringList {n.first, n.middle, n.last};
        EXPECT_EQ(rows, expected) << text.toStdString();
    }
    // IsAuthorNameLike also rewrites its argument: the trailing initials move in front of the
    // surname.
    QString name = QStringLiteral("Petrov I.I.");
    EXPECT_TRUE(IsAuthorNameLike(name));
    EXPECT_EQ(name, "I.I. Petrov");
    QString blank = QStringLiteral("  ");
    EXPECT_FALSE(IsAuthorNameLike(blank));
}

TEST_F(TextGlobalsTest, NormalizeAuthorList)
{
    // The author list is tidied in place and true returned. Doubled blanks collapse, a blank
    // follows each comma, и becomes a comma, surname-first names are turned round, and the text
    // from a colon on is dropped.
    const std::pair<QString, QString> cases[] = {
        {"Ivan  Ivanovich Petrov,Anna Sidorova", "Ivan Ivanovich Petrov, Anna Sidorova"},
        {"Лев Толстой и Софья Толстая", "Лев Толстой, Софья Толстая"},
        {"Петров Иван: Другие Произведения", "Иван Петров"},
        {"Петров Иван, Сидоров Пётр: другие произведения. Список", "Иван Петров, Пётр Сидоров"},
    };
    for (const auto &[author, expected] : cases) {
        CurrentBookAuthor = author;
        EXPECT_TRUE(NormalizeAuthorList()) << author.toStdString();
        EXPECT_EQ(CurrentBookAuthor, expected);
    }
    // A title taken for two names keeps every word, and its words their order.
    for (const QString &title : {QStringLiteral("Users and Groups in the Debian System"), QStringLiteral("Толстый и тонкий"),
                                 QStringLiteral("The Fat and the Thin"), QStringLiteral("Отцы и дети")}) {
        CurrentBookAuthor = title;
        EXPECT_FALSE(NormalizeAuthorList()) << title.toStdString();
        EXPECT_EQ(CurrentBookAuthor, title);
    }
    // A name with question marks is refused and left as it was; an empty author also gives false.
    CurrentBookAuthor = QStringLiteral("Iv??n Petrov");
    EXPECT_FALSE(NormalizeAuthorList());
    EXPECT_EQ(CurrentBookAuthor, "Iv??n Petrov");
    CurrentBookAuthor.clear();
    EXPECT_FALSE(NormalizeAuthorList());
}

// Lines that open a story (talk, however it is set, and sentences), lines
// that name authors and lines of one word that may, as the first lines of
// pages and books hold them.
TEST_F(TextGlobalsTest, StoryLinesAndAuthorLines)
{
    // oneName defaults to false, so most rows give only the story and author flags.
    const struct
    {
        const char *line;
        bool story, author, oneName = false;
    } cases[] = {
        {"– Батюшки! – изумился тонкий. – Миша!", true, false},
        {"— Так ты кусаться, окаянная?", true, false},
        {"-- Иван Иваныч! -- позвал хозяин.", true, false},
        {"-s, --standard", true, false},
        {"«Батюшки!» — изумился тонкий.", true, false},
        {"„Здравствуй“, сказал он.", true, false},
        {"\"Home,\" she said.", true, false},
        {"The first paragraph of the page says what the manual is about.", true, false},
        {"Оба были приятно ошеломлены, и долго молчали!", true, false},
        {"Это было давно и неправда…", true, false},
        {"Антон Чехов", false, true},
        {"А.П. Чехов", false, true},
        {"Ivan Petrov and Maria Petrova.", false, true},
        {"Karl van Mertz", false, true},
        {"Иван Петров и Мария Петрова", false, true},
        {"«Толстый и тонкий»", false, false},
        {"Толстый и тонкий", false, false},
        {"Хамелеон", false, false, true},
        {"Options", false, false, true},
        {"Гомер", false, false, true},
        {"Homer", false, false, true},
        {"ВОЛЬТЕР", false, false, true},
        {"А.П.Чехов", false, true},
        {"J.R.R. Tolkien", false, true},
        {"Антон Чехов (1860–1904)", false, true},
        {"Вольтер (1694—1778)", false, true},
        {"Voltaire, 1694-1778", false, true},
        {"Толстой Л. Н. [1828 - 1910]", false, true},
        {"Hamlet (1603)", false, false},
        {"1812 (1812-1814)", false, false},
        {"Top", false, false, true},
        {"IV", false, false},
        {"XII.", false, false},
        {"bc", false, false},
        {"1.2", false, false},
        {"Next:", false, false},
        {"Version 11.0", false, false},
        {"bc Command Manual", false, false},
        {"Next: Introduction, Previous: (dir), Up: (dir) [Contents]", false, false},
        {"Часто задаваемые вопросы о Debian GNU/Linux", false, false},
        {"Что такое Debian GNU/Linux?", false, false},
        {"Было холодно.", false, false},
    };
    // Each line goes through all three predicates and no row sets more than one flag, so every row
    // also pins the other two as false.
    for (const auto &c : cases) {
        // fromUtf8 because the literals hold Cyrillic letters, dashes and quotation marks as
        // UTF-8.
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(IsStoryLine(line), c.story) << c.line;
        EXPECT_EQ(IsAuthorLine(line), c.author) << c.line;
        EXPECT_EQ(IsOneNameLine(line), c.oneName) << c.line;
    }
}

// The swap happens only where the author field reads like a title and the title field like a name:
// a lower-case or all-caps author against a capitalized title. Both fields in all caps, a
// lower-case title, an empty author or a capitalized English author field leave the two as they
// are.
TEST_F(TextGlobalsTest, SwapTitleAndAuthorIfNeeded)
{
    // author, title (as the imports hold them: UTF-8 bytes), swapped?
    const std::tuple<QString, QString, bool> cases[] = {
        {"война и мир", "Лев Толстой", true},        {"ВОЙНА И МИР", "Лев ТОЛСТОЙ", true},
        {"Лев Толстой", "война и мир", false},       {"ВОЙНА И МИР", "ЛЕВ ТОЛСТОЙ", false},
        {"война и мир", "лев толстой", false},       {"", "Лев Толстой", false},
        {"Spring Came Early", "Ivan Petrov", false}, {"spring came early", "Ivan Petrov", true},
    };
    BookLanguage = QStringLiteral("Russian");
    for (const auto &[author, title, swapped] : cases) {
        // Both fields are stored as UTF-8 byte text, and the results are compared in the same
        // form.
        CurrentBookAuthor = Utf8ByteText(author);
        CurrentBookTitle = Utf8ByteText(title);
        EXPECT_EQ(SwapTitleAndAuthorIfNeeded(), swapped) << author.toStdString() << " / " << title.toStdString();
        EXPECT_EQ(CurrentBookAuthor, Utf8ByteText(swapped ? title : author));
        EXPECT_EQ(CurrentBookTitle, Utf8ByteText(swapped ? author : title));
    }
}
