// The book info window's pages and its element finder.
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/bookinfo/BookInfoPages.h"
#include "platform/codepage/CodePage.h"

#include "../../book/tests/LiveBook.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BookMarkup;

namespace {

// The exact prefix MakeBookInfoPage writes: a UTF-8 charset, a pale-yellow body and a preformatted
// blue block. The expected pages are put together from this and the helpers below.
const QString Head = "<HTML><meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">"
                     "<BODY LEFTMARGIN =2 RIGHTMARGIN =0 TOPMARGIN =2 BOTTOMMARGIN =2><BODY bgColor=#FFFFE0><PRE>"
                     "<BASEFONT size=\"2\" face=\"MS Sans Serif\"><STYLE> DIV { line-height:140%} </STYLE>"
                     "<FONT color=#0000FF>";
const QString Tail = "</FONT></BASEFONT></PRE></BODY></HTML>";

// One centred dark-red bold line per group of the page.
QString Heading(const QString &text)
{
    return "<DIV align=center><FONT color=#800000><B>" + text + "</B></FONT></DIV>";
}
// One "label value" line, with the value in red after a non-breaking space.
QString Row(const QString &label, const QString &value)
{
    return "<DIV>" + label + "&nbsp;<FONT color=#FF0000>" + value + "</FONT></DIV>";
}

// The title's "&" and the "<" and ">" in the input path check that book text is escaped. The empty
// author checks the "not recovered" wording.
BookInfoValues Values()
{
    BookInfoValues values;
    values.title = "Night & Day";
    values.author = "";
    values.language = "English";
    values.inputPath = "/books/a<b>.txt";
    values.inputExt = "txt";
    values.inputLength = 70000;
    values.inputModified = QDateTime(QDate(2024, 5, 6), QTime(7, 8));
    values.loadedPath = "/tmp/1/a.html0";
    values.loadedExt = "html0";
    values.loadedLength = "81234";
    return values;
}

// Runs a program on a file and gives its standard output, or "failed".
QString RunProgram(const QString &program, const QStringList &arguments)
{
    // Waits up to 20 seconds. A timeout, a crash or a non-zero exit all give "failed", which the
    // callers check for.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "failed";
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The statistics page's count for a label.
int CountIn(const QString &page, const QString &label)
{
    // For example, "<DIV>dots&nbsp;<FONT color=#FF0000>1</FONT>" reads "1" up to the next "<",
    // giving 1. Text that is not a number reads as 0.
    const QString start = "<DIV>" + label + "&nbsp;<FONT color=#FF0000>";
    const qsizetype at = page.indexOf(start);
    if (at < 0)
        return -1000;
    return page.mid(at + start.size()).section('<', 0, 0).toInt();
}

} // namespace

TEST(BookInfoPage, EnglishPageEscapesWhatComesFromTheBook)
{
    BookInfoValues values = Values();
    const QString page = DecodeByteText(MakeBookInfoPage(values, false), CodePageUtf8);
    // Formatted the same way as the page, through the system locale, so the expected text holds
    // under any locale.
    const QString modified = QLocale::system().toString(values.inputModified, QLocale::ShortFormat);
    // With reformatInfo empty, the page ends after the loaded file's group, with no importer rows.
    EXPECT_EQ(page.toStdString(),
              (Head + Heading("Book Info") + Row("title:", "Night &amp; Day") + Row("author:", "not recovered")
               + Row("language:", "English") + Heading("Input file") + Row("name:", "/books/a&lt;b&gt;.txt")
               + Row("type:", "txt") + Row("length:", "70000") + Row("last modified:", modified)
               + Heading("Loaded file") + Row("name:", "/tmp/1/a.html0") + Row("type:", "html0")
               + Row("length:", "81234") + Tail)
                  .toStdString());

    // A book through the text importer adds its note and time.
    values.reformatInfo = "simple";
    // 1500 milliseconds are expected as "1.5 sec".
    values.importMilliseconds = 1500;
    // Only the verse search is marked as run. The expected ending has no epigraph row while
    // findEpigraphs is 0.
    values.findVerses = 1;
    const QString imported = DecodeByteText(MakeBookInfoPage(values, false), CodePageUtf8);
    EXPECT_TRUE(imported.endsWith(Row("text formatting:", "simple") + Row("formatting time:", "1.5 sec")
                                  + Row("verses search:", "done") + Tail));
}

TEST(BookInfoPage, RussianPageIsValidUtf8)
{
    BookInfoValues values = Values();
    values.title = QString::fromUtf8("Ночь и день");
    // A non-empty reformatInfo makes the page state, as expected below, that the book was not
    // reformatted.
    values.reformatInfo = " ";
    QTemporaryDir folder;
    const QString file = folder.filePath("info.htm");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The byte text is written as raw bytes, so the file holds exactly what the page would.
        out.write(ByteTextToBytes(MakeBookInfoPage(values, true)));
    }
    // Converting UTF-8 to UTF-8 fails on any invalid byte sequence. A run that succeeds shows the
    // page is valid UTF-8, and its output is then searched.
    const QString page = RunProgram("iconv", {"-f", "UTF-8", "-t", "UTF-8", file});
    ASSERT_NE(page, "failed");
    for (const char *piece : {"Информация о книге", "название:&nbsp;<FONT color=#FF0000>Ночь и день",
                              "автор:&nbsp;<FONT color=#FF0000>не найден<", "книга не переформатировалась",
                              "английский"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(piece))) << piece;
}

TEST(BookFinder, KindsInTableOrderWithTheirPages)
{
    // Forty filler paragraphs push the second title well below the first.
    LiveBook book(Paragraph("<I>a</I> <EM>b</EM> <I>c</I> <EM>d</EM> <EM>e</EM> <STRONG>s</STRONG>") + Title("One")
                  + QString(40, 'x').replace("x", Paragraph("filler")) + Title("Two"));
    FoundKinds kinds {};
    // Only titles, italic and bold are asked for. The results come kind by kind in that order,
    // whatever the document order.
    kinds[size_t(FoundKind::Italic)] = kinds[size_t(FoundKind::Bold)] = kinds[size_t(FoundKind::Titles)] = true;
    const HtmlElement second = book.doc().getElementsByName("title").item(1);
    // With this page height, the second title gets offsetTop / pageHeight + 1 = 2. Everything
    // above it gets page 1.
    const double pageHeight = second.offsetTop(); // the second title starts page 2
    ASSERT_GT(pageHeight, 0);
    QStringList names, pages;
    for (const FoundElement &found : FindBookElements(book.doc(), kinds, pageHeight)) {
        names << found.name;
        pages << found.page;
    }
    // The titles' own bold comes before the STRONG element.
    EXPECT_EQ(names.join(',').toStdString(),
              "Title 1,Title 2,Italic 1,Italic 2,Italic 3,Italic 4,Italic 5,Bold 1,Bold 2,Bold 3");
    // Title 1 on page 1, Title 2 on page 2, and Italic 1, in the first paragraph, on page 1.
    EXPECT_EQ(pages.mid(0, 3).join(',').toStdString(), "1,2,1");

    // EM without any I is not listed; STRONG without any B is, from 1; without a page height there is no page.
    LiveBook emphasis(Paragraph("<EM>a</EM> <STRONG>s</STRONG>"));
    // A page height of 0 means no page is known, so the page text stays empty.
    const std::vector<FoundElement> strong = FindBookElements(emphasis.doc(), kinds, 0);
    ASSERT_EQ(strong.size(), 1u);
    EXPECT_EQ(strong.front().name, "Bold 1");
    EXPECT_TRUE(strong.front().page.isEmpty());
}

TEST(BookStatistics, SymbolCounts)
{
    const QString text = QString::fromUtf8("Wait... no\u2026 “quoted” «french» a—b a-b (x) \"q\"");
    // The statistics pages are Windows-1251 byte text, so they are decoded with code page 1251.
    const QString page = DecodeByteText(MakeSymbolStatisticsPage(text, false), 1251);
    EXPECT_EQ(CountIn(page, "points"), 3);
    EXPECT_EQ(CountIn(page, "dots"), 1);
    EXPECT_EQ(CountIn(page, "quotations"), 2);
    EXPECT_EQ(CountIn(page, "dashes"), 1);
    EXPECT_TRUE(page.contains(QString::fromUtf8("<DIV>french brackets&nbsp;<FONT color=#000000>«</FONT>&nbsp;"
                                                 "<FONT color=#FF0000>1</FONT></DIV>")));
    // Symbol rows also show the symbol itself in black before its red count.
    EXPECT_TRUE(page.contains("<DIV>brackets&nbsp;<FONT color=#000000>(</FONT>&nbsp;<FONT color=#FF0000>1</FONT></DIV>"));
    EXPECT_TRUE(page.startsWith("<HTML><meta content=\"text/html; charset=windows-1251\""));
    const QString russian = DecodeByteText(MakeSymbolStatisticsPage(text, true), 1251);
    // Eight rows of the Russian page end their label with this word.
    EXPECT_EQ(russian.count(QString::fromUtf8("скобки&nbsp;")), 8);
}

TEST(BookStatistics, ElementCountsMatchAnHtmlParser)
{
    // A body that holds at least one of each structure the statistics count.
    const QString body = BookAuthorHeading("A") + BookTitleHeading("T") + Title("One") + Epigraph(Paragraph("e"))
        + Paragraph("<I>i</I> <EM>e</EM> <B>b</B>") + PictureLine("p.png") + Verse(Paragraph("v"), TextAuthor("ta"))
        + Subtitle("s") + Paragraph("x");
    LiveBook book(body);
    const QString page = DecodeByteText(MakeBookStatisticsPage(book.doc(), false), 1251);

    QTemporaryDir folder;
    const QString file = folder.filePath("book.htm");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The same body, parsed independently, serves as the reference for the counts.
        out.write(("<HTML><BODY>" + body + "</BODY></HTML>").toUtf8());
    }
    const auto count = [&](const QString &xpath) {
        // An XPath count(). If the program fails, "failed" converts to 0.
        return RunProgram("xmllint", {"--html", "--xpath", "count(" + xpath + ")", file}).toInt();
    };
    const int divisions = count("//div");
    const int headers = count("//h2");
    const int titles = count("//*[@id='title']");
    const int epigraphs = count("//*[@id='epigraph']");
    const int verses = count("//*[@id='verse']");
    const int pictures = count("//img");
    ASSERT_GT(divisions, 0);
    EXPECT_EQ(CountIn(page, "headers"), headers);
    EXPECT_EQ(CountIn(page, "titles"), titles);
    EXPECT_EQ(CountIn(page, "subtitles"), count("//*[@id='subtitle']"));
    EXPECT_EQ(CountIn(page, "text author"), count("//*[@id='txtaut']"));
    EXPECT_EQ(CountIn(page, "emphasizes"), count("//i") + count("//em"));
    EXPECT_EQ(CountIn(page, "bold"), count("//b") + count("//strong"));
    EXPECT_EQ(CountIn(page, "pictures"), pictures);
    // Paragraphs are the DIVs left after removing the headers, titles, epigraphs, verses and
    // pictures.
    EXPECT_EQ(CountIn(page, "paragraphs"), divisions - headers - titles - epigraphs - verses - pictures);

    // More structure than divisions: the paragraph count goes negative and is shown so.
    LiveBook pictures5("<IMG src=a.png><IMG src=b.png><H2>x</H2>");
    // No DIVs, one H2 and two images: 0 - 1 - 2 = -3.
    EXPECT_EQ(CountIn(DecodeByteText(MakeBookStatisticsPage(pictures5.doc(), false), 1251), "paragraphs"), -3);
}
