// PDF books through the real pdftohtml: real PDFs in three languages keep
// every word, running headers and page numbers go, and a converter that is
// missing or hangs ends in the failure message with nothing left behind.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/import/PdfConverter.h"
#include "quillery/import/PdfPageHeaders.h"
#include "quillery/import/PdfTextEngine.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Joins the fixture name onto the pdf folder under LW_TEST_DATA unchanged, so callers add the
// extension themselves (".pdf" for the book, ".txt" for its expected words).
QString PdfData(const char *name)
{
    return QStringLiteral(LW_TEST_DATA "/pdf/") + QLatin1String(name);
}

// Every entry of the work folder but the folder itself.
QStringList FilesIn(const QString &folder)
{
    // Leaving out "." and ".." makes an empty folder give an empty list, so the tests can compare
    // against QStringList() or a one-name list directly.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

struct RealPdf
{
    // Base name shared by the fixture's .pdf and its .txt, and also the name the input file is
    // written under.
    const char *name;
    const char *language; // BookLanguage
};

// Each case gets its own ImportTestEnvironment, so the work and temp folders start empty every
// time. The two extra cases convert zima_ru and chateau_fr again with BookLanguage forced to
// "Russian", so the same word lists must come through under that setting as well as "auto".
TEST(PdfImport, RealPdfsKeepEveryWord)
{
    const RealPdf pdfs[] = {{"miller_en", "auto"}, {"chateau_fr", "auto"}, {"zima_ru", "auto"}, {"zima_ru", "Russian"}, {"chateau_fr", "Russian"}};
    for (const RealPdf &pdf : pdfs) {
        ImportTestEnvironment env;
        // BookLanguage is a global setting, so it is set before every conversion and not only
        // once.
        BookLanguage = QString::fromLatin1(pdf.language);
        // The input keeps the fixture's name, so the expected book is BookWorkFolder/<name>.html0,
        // for example miller_en.html0.
        const QString input = env.WriteInput(QLatin1String(pdf.name) + QStringLiteral(".pdf"),
                                             readBytes(PdfData(pdf.name) + QStringLiteral(".pdf")));
        const ImportResult imported = ConvertPdfToHtml0(RequestFor(input));
        const QString &book = imported.workingFile;
        // ASSERT and not EXPECT, because every later check reads this path.
        ASSERT_EQ(book, BookWorkFolder + QStringLiteral("/") + QLatin1String(pdf.name) + QStringLiteral(".html0"))
            << pdf.name;
        EXPECT_FALSE(imported.failed);
        // The .txt beside each PDF holds its words; an empty result from FirstLostWord means none
        // of them is missing from the visible paragraphs.
        const QString text = QString::fromUtf8(readBytes(PdfData(pdf.name) + QStringLiteral(".txt")));
        const VisibleBook visible = VisibleParagraphs(readBytes(book));
        EXPECT_EQ(FirstLostWord(WordsOf(text), visible).toStdString(), "") << pdf.name << ": " << Joined(visible);
        // Hard-wrapped lines became paragraphs: a handful, not one per PDF line.
        EXPECT_LE(visible.body.size(), 12) << Joined(visible);
        // Only the book is left in the work folder; the converter's folder is gone.
        EXPECT_EQ(FilesIn(BookWorkFolder), QStringList {QLatin1String(pdf.name) + QStringLiteral(".html0")});
        // Only entries whose names contain "TmpOut" count; anything else in the instance temp
        // folder is ignored.
        EXPECT_EQ(FilesIn(InstanceTempFolder).filter(QStringLiteral("TmpOut")), QStringList());
    }
}

// One fixture with a running title and a number on its pages, copied in under the name keeper.pdf.
TEST(PdfImport, RunningTitleAndPageNumbersGoFromEveryPage)
{
    ImportTestEnvironment env;
    const QString input = env.WriteInput(QStringLiteral("keeper.pdf"), readBytes(PdfData("running_header.pdf")));
    const ImportResult imported = ConvertPdfToHtml0(RequestFor(input));
    const QString &book = imported.workingFile;
    // An empty path would mean the conversion failed, and reading it would give nothing to check.
    ASSERT_FALSE(book.isEmpty());
    const QString text = QString::fromUtf8(readBytes(book));
    // Page 1 keeps its own first lines; pages 2 to 12 lose their running title and number.
    EXPECT_EQ(text.count(QStringLiteral("The Lighthouse Keeper"), Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Anna Westwood")));
    const VisibleBook visible = VisibleParagraphs(readBytes(book));
    // A sentence end, a number and "The" inside one paragraph is the shape a page number and
    // running title left between two pages would take.
    for (const QString &paragraph : visible.body)
        EXPECT_FALSE(paragraph.contains(QRegularExpression(QStringLiteral("sea\\. \\d+ The"))))
            << paragraph.toStdString();
    // The story runs on across the page ends: every evening is there once, in order.
    QString story = visible.body.join(QStringLiteral(" "));
    // Search start; each evening must be found at or after the place of the one before, so a gap
    // or a reordering fails the ASSERT.
    qsizetype at = 0;
    // Evenings 1 to 60 must all be present. From 61 on, the first missing number ends the loop, so
    // the fixture may hold any count above 60 up to 100. A missing evening 30 gives next = -1,
    // which fails ASSERT_GE.
    for (int evening = 1; evening <= 100; ++evening) {
        // The trailing space keeps "evening 1 " from matching inside "evening 10 ".
        const qsizetype next = story.indexOf(QStringLiteral("evening %1 ").arg(evening), at);
        if (next < 0 && evening > 60)
            break;
        ASSERT_GE(next, at) << evening << ": " << Joined(visible);
        at = next;
    }
}

// Fills every position-by-page cell of the table by calling line, with the sizes taken from
// PdfHeadPositions and PdfHeadPages.
PdfHeadLines TableOf(const std::function<QString(int position, int page)> &line)
{
    PdfHeadLines table;
    for (int position = 0; position < PdfHeadPositions; ++position) {
        for (int page = 0; page < PdfHeadPages; ++page)
            table.lines[position][page] = line(position, page);
    }
    return table;
}

// Only position 0 varies between cases. Every other position holds body text with its own page
// number, so it never repeats across pages.
TEST(PdfImport, HeaderAnalysisOfHeadLineTables)
{
    struct Case
    {
        const char *name;
        std::function<QString(int, int)> line;
        int rank1; // headerRank of position 1
        bool page1Exempt;
        bool page2Exempt;
    };
    // Text that differs on every page and at every position, so it can never read as a header.
    const auto body = [](int position, int page) { return QStringLiteral("text %1 of page %2").arg(position).arg(page); };
    // Expected results of the cases. Plain page numbers 1, 2, 3 give rank 1. Numbers starting at 3
    // also give rank 1 and exempt both first pages. "p40", "p41"... give no header. "x" on page 0
    // with a constant file line elsewhere exempts the first page only. A rank of -1 means no
    // header is expected.
    const Case cases[] = {
        {"same title", [&](int pos, int page) { return pos == 0 ? QStringLiteral("Title") : body(pos, page); }, 1,
         false, false},
        {"title, own first pages",
         [&](int pos, int page) {
             // A different first line on pages 0 and 1 ("Cover", "Preface") before the constant
             // "Title" is the case expected to exempt both first pages.
             return pos == 0 ? (page == 0 ? QStringLiteral("Cover") : page == 1 ? QStringLiteral("Preface")
                                                                            : QStringLiteral("Title"))
                             : body(pos, page);
         },
         1, true, true},
        {"page numbers j", [&](int pos, int page) { return pos == 0 ? QString::number(page + 1) : body(pos, page); }, 1,
         false, false},
        {"page numbers j+2",
         [&](int pos, int page) { return pos == 0 ? QString::number(page + 3) : body(pos, page); }, 1, true, true},
        {"page numbers j+3",
         [&](int pos, int page) { return pos == 0 ? QStringLiteral("p") + QString::number(page + 40) : body(pos, page); },
         -1, false, false},
        {"file name",
         [&](int pos, int page) { return pos == 0 ? (page == 0 ? QStringLiteral("x") : QStringLiteral("FILE a.doc")) : body(pos, page); },
         1, true, false},
        {"no header", body, -1, false, false},
    };
    for (const Case &c : cases) {
        const PdfHeadLines table = TableOf(c.line);
        // A fresh analysis for each case, so no result carries over from the case before.
        PdfHeaderAnalysis analysis;
        // The return value is expected to be true exactly when a positive rank is expected.
        EXPECT_EQ(AnalysePdfPageHeadLines(table, analysis), c.rank1 > 0) << c.name;
        EXPECT_EQ(analysis.headerRank[0], c.rank1) << c.name;
        EXPECT_EQ(analysis.firstPageExempt[0], c.page1Exempt) << c.name;
        EXPECT_EQ(analysis.secondPageExempt[0], c.page2Exempt) << c.name;
    }
}

// Builds text in the shape the header code reads, with CRLF line ends. Each page opens with
// PdfPageMark and a name anchor with its number, then the same "Running Title", then five lines
// where only the first carries the page number.
QString PagedText(int pages)
{
    const QString CrLf = QStringLiteral("\r\n");
    QString text;
    for (int page = 1; page <= pages; ++page)
        text += QString(PdfPageMark) + CrLf + QStringLiteral("<A name=%1></A>").arg(page) + CrLf
            + QStringLiteral("Running Title") + CrLf + QStringLiteral("Line one of page %1").arg(page) + CrLf
            + QStringLiteral("Line two") + CrLf + QStringLiteral("Line three") + CrLf + QStringLiteral("Line four")
            + CrLf + QStringLiteral("Line five") + CrLf;
    return text;
}

TEST(PdfImport, UnderTenPagesKeepTheirHeadLines)
{
    PdfHeadLines table;
    // Nine pages are too few to collect head lines, so the header step is skipped.
    EXPECT_FALSE(CollectPdfPageHeadLines(PagedText(9), table, 9));
    // A fresh text is built, since the collect call was given a temporary.
    QString text = PagedText(9);
    // With no header analysis, only the page marks and anchors are taken out; all nine titles
    // stay.
    RemovePdfPageMarks(text);
    EXPECT_EQ(text.count(QStringLiteral("Running Title")), 9);
    EXPECT_FALSE(text.contains(PdfPageMark));
    EXPECT_FALSE(text.contains(QStringLiteral("<A name")));

    text = PagedText(10);
    // With ten pages the collection succeeds; lines[0][9] is the first line of the tenth page.
    ASSERT_TRUE(CollectPdfPageHeadLines(text, table, 10));
    EXPECT_EQ(table.lines[0][9], QStringLiteral("Running Title"));
    PdfHeaderAnalysis analysis;
    ASSERT_TRUE(AnalysePdfPageHeadLines(table, analysis));
    // The title goes from all ten pages while the body lines stay, so "Line five" still counts 10.
    RemovePdfPageHeaders(text, analysis, 10);
    EXPECT_EQ(text.count(QStringLiteral("Running Title")), 0);
    EXPECT_EQ(text.count(QStringLiteral("Line five")), 10);
}

// Builds HTML in the converter's shape. Three pages each have a page comment, an anchor and a div.
// Each page holds eight positioned lines with &#160; and &amp;, and one paragraph with a link into
// tmp.html and a <br/>.
TEST(PdfImport, ConverterPageBecomesTextWithBookLinks)
{
    QString html = QStringLiteral("<html><head><title>t</title></head><body>\n");
    for (int page = 1; page <= 3; ++page) {
        html += QStringLiteral("<!-- Page %1 -->\n<a name=\"%1\"></a>\n<div id=\"page%1-div\">\n").arg(page);
        for (int line = 0; line < 8; ++line)
            html += QStringLiteral("<p style=\"top:%1px\" class=\"ft00\">Words&#160;of line %1 on&#160;page %2, A&amp;B&#160;</p>\n")
                        .arg(line)
                        .arg(page);
        html += QStringLiteral("<p class=\"ft01\">See <a href=\"tmp.html#6\">chapter six</a><br/>next</p>\n</div>\n");
    }
    html += QStringLiteral("</body></html>");
    // Converts the string in place.
    PdfHtmlToBookText(html);
    // The link loses its file name and keeps only "#6", and its tags come out upper-case.
    EXPECT_TRUE(html.contains(QStringLiteral("See <A href=\"#6\">chapter six</A>"))) << html.toStdString();
    // &#160; becomes a space and the trailing one is dropped, while &amp; stays escaped; each line
    // ends in CRLF.
    EXPECT_TRUE(html.contains(QStringLiteral("Words of line 0 on page 1, A&amp;B\r\n"))) << html.toStdString();
    // The <br/> becomes a CRLF line end.
    EXPECT_TRUE(html.contains(QStringLiteral("</A>\r\nnext"))) << html.toStdString();
    EXPECT_FALSE(html.contains(PdfPageMark));
    EXPECT_FALSE(html.contains(QStringLiteral("<A name")));
}

TEST(PdfImport, MissingConverterFailsWithTheMessageAndNoBook)
{
    ImportTestEnvironment env;
    // The original PATH is kept so it can be put back after the conversion.
    const QByteArray path = qgetenv("PATH");
    // PATH now names only a folder that does not exist, so a search of PATH finds no converter.
    qputenv("PATH", QByteArray("/nonexistent"));
    const QString input = env.WriteInput(QStringLiteral("b.pdf"), readBytes(PdfData("miller_en.pdf")));
    // The pointer is read only after the conversion, once the message has been shown.
    const QString *message = ExpectMessage();
    const ImportResult imported = ConvertPdfToHtml0(RequestFor(input));
    const QString &book = imported.workingFile;
    // PATH is restored straight after the conversion and before any check.
    qputenv("PATH", path);
    EXPECT_TRUE(book.isEmpty());
    EXPECT_TRUE(imported.failed);
    // Only the end of the message is fixed; any prefix before it is accepted.
    EXPECT_TRUE(message->endsWith(QStringLiteral("cannot convert pdf-file to Leafwright format"))) << message->toStdString();
    EXPECT_EQ(FilesIn(BookWorkFolder), QStringList());
    EXPECT_EQ(FilesIn(InstanceTempFolder).filter(QStringLiteral("TmpOut")), QStringList());
}

TEST(PdfImport, HangingConverterIsStoppedAtTheLimit)
{
    ImportTestEnvironment env;
    // A converter that never ends, found first in the program's Tools folder.
    QDir().mkpath(ProgramFolder + QStringLiteral("/Tools"));
    // A shell script that sleeps 60 seconds stands where pdftohtml is looked for in Tools.
    const QString stub = env.WriteInput(QStringLiteral("Tools/pdftohtml"), QByteArray("#!/bin/sh\nsleep 60\n"));
    // The owner's execute bit is needed for the script to be run at all.
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The old limit is saved and put back after the conversion; one second is used here.
    const int limit = PdfConverterTimeLimitSeconds;
    PdfConverterTimeLimitSeconds = 1;
    // The book on view stays as it was when its reload fails.
    const QString previous = BookWorkFolder + QStringLiteral("/b.html0");
    QFile file(previous);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the book on view");
    file.close();
    const QString input = env.WriteInput(QStringLiteral("b.pdf"), readBytes(PdfData("miller_en.pdf")));
    ExpectMessage();
    QElapsedTimer clock;
    clock.start();
    const ImportResult imported = ConvertPdfToHtml0(RequestFor(input));
    const QString &book = imported.workingFile;
    PdfConverterTimeLimitSeconds = limit;
    // The bound of 20000 ms is well under the script's 60-second sleep, so passing shows the
    // converter was stopped and not waited out.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(book.isEmpty());
    EXPECT_TRUE(imported.failed);
    // The failed import left the earlier book's bytes unchanged.
    EXPECT_EQ(readBytes(previous), QByteArray("the book on view"));
    EXPECT_EQ(FilesIn(InstanceTempFolder).filter(QStringLiteral("TmpOut")), QStringList());
}

} // namespace
