// The PDF-text engine: its own join rules, its empty-line rule, and whole
// texts with the hard line ends, broken words and page breaks of a PDF.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/PdfTextEngine.h"
#include "quillery/import/TxtEngineRun.h"
#include "quillery/import/TxtParagraphAssembly.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(PdfTextEngine, AdvancedJoinOfPdfText)
{
    struct Case
    {
        const char *p, *n;
        TxtJoin plain, pdf;
    };
    const Case cases[] = {
        {"Chapter", "V", TxtJoin::Break, TxtJoin::Join}, // a lone numeral joins only in PDF text
        {"a", "Next line here", TxtJoin::Join, TxtJoin::Join},
        {"short line", "Capital", TxtJoin::Break, TxtJoin::Join}, // a lower-case end joins in PDF text
        {"It ended.", "- Yes, he said.", TxtJoin::Break, TxtJoin::Break},
        {"It ended.", "-ing the rest", TxtJoin::Join, TxtJoin::Join},
        {"Then, at last,", "Mary came in.", TxtJoin::Break, TxtJoin::Break},
    };
    for (const Case &c : cases) {
        const QString p = QString::fromLatin1(c.p);
        const QString n = QString::fromLatin1(c.n);
        EXPECT_EQ(DecideAdvancedJoin(p, n, false, false), c.plain) << c.p << " / " << c.n;
        EXPECT_EQ(DecideAdvancedJoin(p, n, false, true), c.pdf) << c.p << " / " << c.n;
    }
}

TEST(PdfTextEngine, EmptyLinesAreHalvedOnlyPast500)
{
    for (int empty : {500, 501}) {
        QString text;
        for (int i = 0; i < empty; ++i)
            text += QStringLiteral("line\r\n\r\n");
        CleanTxtWorkText(text, TxtEngineKind::PdfText);
        EXPECT_EQ(text.count(QStringLiteral("\r\n\r\n")), empty == 500 ? 500 : 0) << empty;
    }
}

TEST(PdfTextEngine, HardWrappedPdfTextBecomesParagraphs)
{
    ImportTestEnvironment env;
    PdfTextCodePage = 1252;
    ImportMakeContents = 1;
    DefaultTextEncoding = QStringLiteral("Win1252");
    LastFormatType = QStringLiteral("simple");
    const QString source = env.WriteInput(
        QStringLiteral("story.txt"),
        "Jane Hill\r\nThe Door\r\n\r\nCHAPTER ONE\r\n\r\n"
        "He waited by the window all evening for a single exam-\r\n"
        "ple of her courage, and when the clock struck nine, then the\r\n\r\n"
        "door opened at last and the cold air of the street came in.\r\n"
        "  - Yes, she said, and she stood there without taking her coat off.\r\n\r\n"
        "The door closed behind her, and for a long while nobody spoke.\r\n");
    const QString book = ConvertPdfTxtToHtml0(source, BookWorkFolder);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(TxtReformatInfo, QStringLiteral("simple"));
    EXPECT_EQ(LastFormatType, QStringLiteral("auto"));
    const QByteArray bytes = readBytes(book);
    const VisibleBook visible = VisibleParagraphs(bytes);
    // The page break before a lower-case line joins; an indented dialogue
    // line after a full stop begins a paragraph.
    EXPECT_EQ(visible.head, (QStringList {QStringLiteral("Jane Hill"), QStringLiteral("The Door")})) << Joined(visible);
    EXPECT_TRUE(visible.body.contains(QStringLiteral("CHAPTER ONE"))) << Joined(visible);
    EXPECT_TRUE(bytes.contains("Table of Content"));
    const QString all = visible.body.join(QStringLiteral(" | "));
    EXPECT_TRUE(all.contains(QStringLiteral("then the door opened at last"))) << Joined(visible);
    EXPECT_TRUE(all.contains(QStringLiteral("came in. | - Yes, she said,"))) << Joined(visible);
    PdfTextCodePage = -1;
}

TEST(PdfTextEngine, WordsBrokenAtEvenLineEndsAreJoined)
{
    ImportTestEnvironment env;
    PdfTextCodePage = 1252;
    // Over 5000 bytes of lines of one length: the text is measured and its
    // broken words are joined, while a dash after a blank stays.
    QByteArray text;
    for (int i = 0; i < 90; ++i)
        text += QByteArray("the lamp was lit at dusk and the keeper wrote in his log every night")
                    .left(66)
                    .append(i == 40 ? " exam-" : i == 60 ? "  -" : " more")
                    .append("\r\n");
    const QString book = ConvertPdfTxtToHtml0(env.WriteInput(QStringLiteral("even.txt"), text), BookWorkFolder);
    const QString all = VisibleParagraphs(readBytes(book)).body.join(QStringLiteral(" "));
    EXPECT_TRUE(all.contains(QStringLiteral(" examthe lamp"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral(" - the lamp"))) << all.toStdString();
    PdfTextCodePage = -1;
}

} // namespace
