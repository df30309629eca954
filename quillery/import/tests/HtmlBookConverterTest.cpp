#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/HtmlBookConverter.h"
#include "quillery/import/HtmlBookElements.h"
#include "quillery/import/HtmlBookState.h"
#include "quillery/import/WordImport.h"
#include "quillery/text/UnicodeFunctions.h"
#include "platform/testing/TestFiles.h"

#include <QFile>
#include <QRegularExpression>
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
    const QString goldenPath = LW_TEST_DATA "/wordstyle.html0";
    const QByteArray golden = readBytes(goldenPath);
    if (golden.isEmpty())
        writeBytes(goldenPath + ".new", book.toUtf8());
    EXPECT_EQ(book.toStdString(), golden.toStdString());
    EXPECT_EQ(Readable(CurrentBookAuthor), QStringLiteral("Михаил Булгаков"));
    EXPECT_EQ(Readable(CurrentBookTitle), QStringLiteral("Белая гвардия"));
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
