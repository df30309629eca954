#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "platform/image/ImageService.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/HtmlBookConverter.h"
#include "quillery/import/HtmlBookElements.h"
#include "quillery/import/HtmlBookState.h"
#include "quillery/import/ImportedTablesToText.h"
#include "quillery/import/WordImport.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// UTF-8 literal as the converter holds it: its bytes one per character.
QString U8(const char *utf8)
{
    return BytesToByteText(QByteArray(utf8));
}

QString Readable(const QString &byteText)
{
    QString text = QString::fromUtf8(ByteTextToBytes(byteText));
    for (int code = 1; code < 32; ++code) {
        if (code != 10 && code != 13)
            text.replace(QChar(code), QStringLiteral("{%1}").arg(code));
    }
    return text;
}

// The words of a page's text, tags and entities aside.
QStringList Words(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("<head>.*</head>"), QRegularExpression::DotMatchesEverythingOption));
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>|&[a-z]+;")), QStringLiteral(" "));
    QStringList words;
    auto it = QRegularExpression(QStringLiteral("\\w+")).globalMatch(text);
    while (it.hasNext())
        words.append(it.next().captured().toLower());
    return words;
}

class HtmlBookConverter : public ::testing::Test
{
protected:
    ImportTestEnvironment env;
    void SetUp() override { ResetHtmlBookState(); }
};

} // namespace

// A hand-written page in the word processor's style against its golden book,
// read by eye: author and title from the two-line paragraph after the library
// notice, the MsoTitle paragraph and the heading as titles, span classes as
// bold and italic, "* * *" as a subtitle, the split bold paragraph balanced,
// list items and the table cells kept, the web link gone, the escaped "<b>" text.
TEST_F(HtmlBookConverter, WordStylePageBecomesTheGoldenBook)
{
    QString text = BytesToByteText(readBytes(LW_TEST_DATA "/wordstyle.html"));
    ASSERT_FALSE(text.isEmpty());
    ConvertTablesToText = 0;
    ASSERT_TRUE(ConvertWordHtmlText(text));
    QString book = Readable(text);
    // The signature's date is today's.
    book.replace(QRegularExpression(QStringLiteral("<DIV align=center>[^<]*\\d{4}</DIV>")), QStringLiteral("<DATE>"));
    const QString goldenPath = LW_TEST_DATA "/wordstyle.html0.golden";
    const QByteArray golden = readBytes(goldenPath);
    if (golden.isEmpty())
        writeBytes(goldenPath + ".new", book.toUtf8());
    EXPECT_EQ(book.toStdString(), golden.toStdString());
    EXPECT_EQ(Readable(CurrentBookAuthor), QStringLiteral("Михаил Булгаков"));
    EXPECT_EQ(Readable(CurrentBookTitle), QStringLiteral("Белая гвардия"));
}

// The word processor underlines a link's words: in a line taken for the
// book's author or title such markup is no text of the heading.
TEST_F(HtmlBookConverter, InlineMarkupStaysOutOfTheAuthorAndTitle)
{
    QString text = U8("<html><body><p><a href=\"cole.html\"><u>Ann</u> Cole</a></p><p>The <u>Sea</u> Tale<sup>2</sup></p>"
                      "<p>The sailors sang their old songs all night long, and nobody slept.</p></body></html>");
    ASSERT_TRUE(ConvertWordHtmlText(text));
    EXPECT_EQ(Readable(CurrentBookAuthor), QStringLiteral("Ann Cole"));
    EXPECT_EQ(Readable(CurrentBookTitle), QStringLiteral("The Sea Tale2"));
    EXPECT_FALSE(text.contains(Utf8Of(139))) << Readable(text).toStdString();
    EXPECT_TRUE(Readable(text).contains(QStringLiteral("nobody slept")));
}

TEST_F(HtmlBookConverter, LosesNoWordOfTheBody)
{
    const QString source = BytesToByteText(readBytes(LW_TEST_DATA "/wordstyle.html"));
    QString text = source;
    ConvertTablesToText = 1;
    ASSERT_TRUE(ConvertWordHtmlText(text));
    QStringList made = Words(Readable(text));
    for (const QString &word : Words(Readable(source))) {
        if (word == QLatin1String("b") || word == QLatin1String("html") || word == QLatin1String("lang"))
            continue;
        EXPECT_TRUE(made.removeOne(word) || word == QLatin1String("ru") || word == QLatin1String("section1")
                    || word == QLatin1String("msonormal") || word == QLatin1String("msotitle")
                    || word == QLatin1String("centered") || word == QLatin1String("strong")
                    || word == QLatin1String("slanted") || word == QLatin1String("g2") || word == QLatin1String("http")
                    || word == QLatin1String("example") || word == QLatin1String("org") || word == QLatin1String("x")
                    || word == QLatin1String("href") || word == QLatin1String("class") || word == QLatin1String("td")
                    || word == QLatin1String("tr") || word == QLatin1String("table") || word == QLatin1String("p")
                    || word == QLatin1String("li") || word == QLatin1String("ul") || word == QLatin1String("pre")
                    || word == QLatin1String("div") || word == QLatin1String("body") || word == QLatin1String("a")
                    || word == QLatin1String("span") || word == QLatin1String("br") || word == QLatin1String("h1")
                    || word == QLatin1String("lt") || word == QLatin1String("gt"))
            << word.toStdString();
    }
}

TEST_F(HtmlBookConverter, ClassifiesHeadingCandidates)
{
    MaxWordTitleLength = 40;
    struct Case
    {
        const char *text;
        qsizetype lastTitlePos, curPos;
        const char *expected;
    } cases[] = {
        {"IV", 0, 100, "tit"}, // a short number
        {"0", 0, 100, "tit"}, // not as a number, but as capitals
        {"208 151 208 180", 0, 100, ""}, // bare numbers longer than a chapter's number
        {"3 14 15 92 65", 0, 100, ""},
        {"1941-1945", 0, 100, "tit"}, // a range of years heads its part
        {"1941 \u2013 1945", 0, 100, "tit"},
        {"12.04.1961", 0, 100, "tit"}, // so does a date
        {"1941-1945 208 151", 0, 100, ""},
        {"* * *", 0, 100, "sub"},
        {"*гла*ва*", 0, 100, "tit"}, // more than two asterisks
        {"ГЛАВА ПЕРВАЯ", 0, 100, "tit"}, // capitals, also Cyrillic ones
        {"Глава первая", 0, 100, ""}, // mixed case without a special word
        {"ЭПИЛОГ", 0, 9000, "tit"}, // far from the last title
        {"ЭПИЛОГ", 8500, 9000, "sub"}, // soon after a title beyond the start
        {"- ДА", 0, 100, ""}, // dialogue
        {"ВНИМАНИЕ:", 0, 100, ""},
        {"АНОНС КНИГИ", 0, 100, "sub"}, // a marker word of subtitles
        {"БИБЛИОТЕКА", 0, 100, ""}, // a web-page or library mark
        {"ОЧЕНЬ ДЛИННЫЙ ЗАГОЛОВОК КОТОРЫЙ НЕ ВЛЕЗАЕТ", 0, 100, ""}, // longer than the limit
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClassifyHeadingCandidate(U8(c.text), c.lastTitlePos, c.curPos).toStdString(), c.expected) << c.text;
}

TEST_F(HtmlBookConverter, BuildsParagraphsTitlesAndPictureBlocks)
{
    const QString br = Marked("BR");
    struct Case
    {
        QString text;
        const char *kind;
        bool defer;
        QString expected;
    } cases[] = {
        {U8("(вместо предисловия)"), "title", false, "subtitle"}, // parentheses before any title
        {U8("Глава 1"), "title", false, "title"},
        {U8("Электронная БИБЛИОТЕКА"), "title", false, QString(QChar(3)) + U8("Электронная БИБЛИОТЕКА") + QChar(4)},
        {"&lt;IMG src=\"a.png\"&gt;", "title", false, Marked("DIV align=center") + "&lt;IMG src=\"a.png\"&gt;" + Marked("/DIV")},
        {"text", "par", true, QString(QChar(3)) + "text" + QChar(4)},
        {" ", "par", false, br},
        {QString("one") + QChar(25) + "two", "par", false,
         "<DIV align=justify>" + Utf8Of(160).repeated(4) + "one</DIV><BR><DIV align=justify>" + Utf8Of(160).repeated(4)
             + "two</DIV><BR>"},
    };
    for (const Case &c : cases) {
        ScanPosition scan;
        QString text = c.text;
        BuildParagraphOrTitle(text, QLatin1String(c.kind), scan, 100, c.defer);
        if (c.expected == QLatin1String("title") || c.expected == QLatin1String("subtitle"))
            EXPECT_TRUE(text.contains("SPAN id=" + c.expected + QChar(2))) << Readable(c.text).toStdString();
        else
            EXPECT_EQ(Readable(text).toStdString(), Readable(c.expected).toStdString());
    }
    // A paragraph with text and two pictures: the text, then both pictures in order.
    ScanPosition scan;
    QString text = "a &lt;IMG src=1&gt; b &lt;IMG src=2&gt;";
    BuildParagraphOrTitle(text, "par", scan, 100, true);
    EXPECT_EQ(Readable(text).toStdString(), Readable(QString(QChar(3)) + "a  b " + QChar(4) + Marked("DIV align=center") + "&lt;IMG src=1&gt;"
                        + Marked("/DIV") + Marked("DIV align=center") + "&lt;IMG src=2&gt;" + Marked("/DIV")).toStdString());
}

// A picture the book cannot take disappears with its tag: an empty source
// would lose its closing quote when runs of quotes are collapsed, and the
// broken tag would swallow the text after it.
TEST_F(HtmlBookConverter, PicturesTheBookCannotTakeLeaveNoTag)
{
    const QString site = env.ProgramFolderPath() + "/site";
    QDir().mkpath(site);
    WritePicture(site + "/pic.png", 4, 3, "PNG");
    CurrentHtmlBook().pictureFolders = {site};
    // A dropped picture right before a kept one does not hide it.
    QString text = "a <img src=\"gone.png\" align=bottom border=0><img src=\"pic.png\" align=bottom> c";
    EscapeLinksAndPictures(text);
    EXPECT_EQ(text, "a &lt;IMG src=\"WordLw_1.png\" align=bottom&gt; c");
    EXPECT_EQ(ImageFileSize(BookWorkFolder + "/WordLw_1.png"), QSize(4, 3));
}

TEST_F(HtmlBookConverter, BalancesBoldAndItalicAcrossLines)
{
    const QChar b(20), eb(21), i(22), ei(23), br(25);
    struct Case
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {QString(b) + "one" + br + "two" + eb, {QString(b) + "one" + eb, QString(b) + "two" + eb}},
        {QString(i) + "a" + b + "b" + br + "c", {QString(i) + "a" + b + "b" + eb + ei, QString(i) + b + "c" + eb + ei}},
        {QString("x") + eb + br + "y", {QString("x") + eb, "y"}}, // a lone end mark stays, nothing carried
        {QString("end") + br, {"end", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BalanceBoldItalicLines(c.text), c.lines) << Readable(c.text).toStdString();
}

TEST_F(HtmlBookConverter, FindsTheBookAuthorAndTitle)
{
    struct Case
    {
        const char *html;
        const char *author, *title;
        const char *placed;
    } cases[] = {
        {"<p>Электронная библиотека</p><p>Лев Толстой</p><p>Хаджи-Мурат</p>", "Лев Толстой", "Хаджи-Мурат",
         "<p>Электронная библиотека</p><h id=PutHereAuthor><h id=PutHereTitle>"},
        {"<p>Роман</p><p>Лев Толстой</p><p>Анна Каренина</p>", "Лев Толстой", "Анна Каренина",
         "<p>Роман</p><h id=PutHereAuthor><h id=PutHereTitle>"},
        {"<p>Роман в двух частях</p><p>Лев Толстой</p>", "Роман в двух частях", "Лев Толстой", nullptr},
        // A picture in a paragraph that becomes the author or the title stays in the body.
        {"<p>Роман</p><p>Лев Толстой <img src=\"face.png\"></p><p><img src=\"a.png\" width=9>Анна Каренина</p>",
         "Лев Толстой", "Анна Каренина",
         "<p>Роман</p><h id=PutHereAuthor><p><img src=\"face.png\"></p><h id=PutHereTitle>"
         "<p><img src=\"a.png\" width=9></p>"},
    };
    for (const Case &c : cases) {
        ResetHtmlBookState();
        CurrentBookAuthor.clear();
        CurrentBookTitle.clear();
        QString text = U8(c.html);
        MarkBookAuthorAndTitle(text);
        if (c.placed) {
            EXPECT_EQ(Readable(text), QString::fromUtf8(c.placed)) << c.html;
        }
        const QString found = Readable(CurrentBookAuthor) + "|" + Readable(CurrentBookTitle);
        EXPECT_TRUE(found == QString::fromUtf8(c.author) + "|" + QString::fromUtf8(c.title)
                    || found == QString::fromUtf8(c.title) + "|" + QString::fromUtf8(c.author))
            << found.toStdString();
    }
    // Nothing beyond the first 8000 characters is looked at.
    ResetHtmlBookState();
    CurrentBookAuthor.clear();
    QString far = QString(8000, u' ') + U8("<p>Лев Толстой</p>");
    MarkBookAuthorAndTitle(far);
    EXPECT_TRUE(CurrentBookAuthor.isEmpty());
}

TEST_F(HtmlBookConverter, FinishingKeepsOrCollapsesBreakRuns)
{
    for (const int keepAll : {0, 1}) {
        WordHtmlKeepAllBreaks = keepAll;
        QString text = QString("AAA") + QString(3, QChar(25)) + "BBB" + QString(4, QChar(25)) + "CCC";
        FinishConvertedHtml(text);
        // Each break that stays is an empty paragraph of the book.
        const QString empty = "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>";
        const qsizetype a = text.indexOf("AAA"), b = text.indexOf("BBB"), c = text.indexOf("CCC");
        EXPECT_EQ(text.mid(a, b - a).count(empty), keepAll ? 3 : 1);
        EXPECT_EQ(text.mid(b, c - b).count(empty), keepAll ? 2 : 1);
    }
    WordHtmlKeepAllBreaks = 0;
}

TEST_F(HtmlBookConverter, NormalizesTheWordProcessorsHtml)
{
    QString html = "<head>\n<meta name=\"author\" content=\"Ivan\"/>\n<style>\n\t\tp.western { font-size: 12pt; font-weight: bold }\n"
                   "</style></head><p class=\"western\" align=\"center\">a<br/>b</p>";
    NormalizeWordHtml(html);
    EXPECT_EQ(html.toStdString(), "<head>\r\n<o:Author>Ivan</o:Author>\r\n<style>\r\np.western\r\n\t{font-size:12pt;font-weight:bold;}\r\n"
                    "</style></head><p class=western align=center>a<br>b</p>");
}

// Tables as imported pages hold them: each row one justified paragraph behind
// its indent ("P(...)" below), the table between two line breaks; a caption
// and a nested table's rows are paragraphs of their own, the text around a
// nested table is kept, upper-case rows part as lower-case ones do, and the
// lines of a preformatted block in a row run together as the row's text.
TEST_F(HtmlBookConverter, TableRowsBecomeIndentedParagraphs)
{
    const struct
    {
        const char *name;
        const char *table;
        const char *expected;
    } cases[] = {
        {"rows and an empty row", "<table><tr><td>NAME</td><td>PRICE</td></tr><tr><td>12</td></tr><tr><td></td></tr></table>",
         "{25}P(NAME PRICE)P(12)P(){25}"},
        {"caption and no-break spaces", "<table><caption>Prices</caption><tr><td>a&nbsp;b</td></tr></table>",
         "{25}P(Prices)P(a b){25}"},
        {"nested table", "<table><tr><td>outer<table><tr><td>inner</td></tr></table>tail</td></tr></table>",
         "{25}P(outer)P(inner)P(tail){25}"},
        {"upper-case rows", "<TABLE><TR><TD>one</TD></TR><TR><TD>two</TD></TR></TABLE>", "{25}P(one)P(two){25}"},
        // The marked lines of a preformatted block with their kept blanks.
        {"preformatted lines in a cell",
         "<table><tr><td>\x18int\x05\x05x;\x19\x18\x05\x05return\x05x;</td></tr></table>", "{25}P(int x; return x;){25}"},
    };
    for (const auto &c : cases) {
        QString table = QString::fromLatin1(c.table);
        ConvertImportedTablesToText(table);
        table.replace(Marked(QStringLiteral("DIV align=justify")) + Utf8Of(160).repeated(4), QStringLiteral("P("));
        table.replace(Marked(QStringLiteral("/DIV")), QStringLiteral(")"));
        EXPECT_EQ(Readable(table).toStdString(), c.expected) << c.name;
    }
}
