#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/FileTypeDetection.h"
#include "quillery/import/HtmlBookConverter.h"
#include "quillery/import/TextExtractionImports.h"
#include "quillery/import/WordImport.h"
#include "quillery/windows/InfoWindows.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace {

class WordImport : public ToolsFolderTest
{
};

QString Utf8Words(const QString &byteText)
{
    QString text = QString::fromUtf8(ByteTextToBytes(byteText));
    text.replace(QRegularExpression("<[^>]*>|&nbsp;"), " ");
    return text.simplified();
}

} // namespace

TEST_F(WordImport, TellsFileTypesByContent)
{
    struct Case
    {
        QByteArray bytes;
        const char *type;
    } cases[] = {
        {QByteArray("\xD0\xCF\x11\xE0rest", 8), "doc"},
        {"{\\rtf1 text}", "rtf"},
        {"{\\RTF1 text}", "txt"}, // the signature is matched exactly
        {"<html><head><title>x</title></head>", "html"}, // five "<"
        {"<html><head><title>x</title>", "txt"}, // four "<"
        {"plain words", "txt"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = env.WriteInput(QString("type%1").arg(n++), c.bytes);
        EXPECT_EQ(DetectFileTypeByContent(path).toStdString(), c.type) << c.bytes.left(20).toStdString();
    }
}

TEST_F(WordImport, ReadsWord6TextFromCraftedFiles)
{
    const auto document = [](quint8 id, quint32 count, const QByteArray &text) {
        QByteArray bytes(1280, '\0');
        bytes[512] = char(id);
        for (int i = 0; i < 4; ++i)
            bytes[564 + i] = char((count >> (8 * i)) & 0xFF);
        return bytes + text;
    };
    QString text;
    const QByteArray body("a\x01" "b\x0B" "c\x0C" "d\x0D" "e\x1F" "f\x05" "g\tz", 16);
    EXPECT_TRUE(ReadWord6DocumentText(env.WriteInput("w6.doc", document(0xDC, 14, body)), text));
    EXPECT_EQ(text.toStdString(), "a\r\n b\r\n c\r\n d\r\nef g\t");
    // A count past the end reads what the file holds.
    EXPECT_TRUE(ReadWord6DocumentText(env.WriteInput("long.doc", document(0xDC, 0xFFFFFFFF, "abc")), text));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(ReadWord6DocumentText(env.WriteInput("w97.doc", document(0xEC, 3, "abc")), text));
    EXPECT_FALSE(ReadWord6DocumentText(env.WriteInput("short.doc", QByteArray(512, '\0')), text));
}

// The user's page is never written: the word processor reads a copy whose
// relative references point into the page's own folder.
TEST_F(WordImport, ReadsAnHtmlPageFromACopyWithAbsoluteReferences)
{
    QDir().mkpath(dir + "/site/pics");
    const QByteArray page = "<html><body><p>text <img src=\"pics/a.png\"> <a href=\"style.css\">s</a></p></body></html>";
    const QString input = env.WriteInput("site/page.html", page);
    writeScript(dir + "/Tools", "soffice",
                "for a; do o=\"$p\"; p=\"$a\"; done; cp \"$p\" \"" + dir.toUtf8() + "/seen.htm\"; "
                "printf '<html><head><meta name=\"author\" content=\"A\"/></head><body><p align=\"center\">x</p></body></html>' > \"$o/page.html\"");
    QString html;
    ASSERT_TRUE(WordImportDocument(input, BookWorkFolder, html, true));
    EXPECT_EQ(readBytes(input), page);
    const QByteArray seen = readBytes(dir + "/seen.htm");
    EXPECT_TRUE(seen.contains("src=\"" + dir.toUtf8() + "/site/pics/a.png\"")) << seen.toStdString();
    EXPECT_TRUE(seen.contains("href=\"" + dir.toUtf8() + "/site/style.css\"")) << seen.toStdString();
    EXPECT_EQ(html, BookWorkFolder + "/page.html");
    EXPECT_TRUE(readBytes(html).contains("<o:Author>A</o:Author>"));
    EXPECT_TRUE(readBytes(html).contains("<p align=center>"));
}

TEST_F(WordImport, ConvertsRealDocAndRtfFiles)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    SetOutsideProgramFolder(QString());
    for (const char *name : {"story.doc", "story.rtf"}) {
        const QString book = BookWorkFolder + "/story.html0";
        QFile::remove(book);
        ASSERT_TRUE(ConvertHtmlToHtml0(QString(LW_TEST_DATA "/") + name, book, QFileInfo(name).suffix())) << name;
        QString text;
        ASSERT_TRUE(ReadByteTextFile(book, text));
        const QString words = Utf8Words(text);
        EXPECT_TRUE(words.contains(QString::fromUtf8("Иван Петров Зимняя дорога Глава первая Снег шёл"))) << words.toStdString();
        EXPECT_TRUE(words.contains(QString::fromUtf8("Глава вторая К вечеру ветер стих")));
        EXPECT_TRUE(words.contains(QString::fromUtf8("and nobody spoke.")));
        EXPECT_TRUE(text.contains("<H2 id=BookAuthor")) << name;
        EXPECT_EQ(text.count("<SPAN id=title>"), 2) << name;
    }
}

// The installation check names what the word processor said, or what is missing.
TEST_F(WordImport, InstallationCheckReportsWhatItFinds)
{
    const QByteArray savedPath = qgetenv("PATH");
    const struct
    {
        QByteArray script; // empty: no program at all
        QString title;
        QString start;
    } cases[] = {
        {"echo 'LibreOffice 7.4.7.2 40(Build:2)'", "MS Word check",
         "MS Word version: LibreOffice 7.4.7.2 40(Build:2)\r\n       it is suitable"},
        {"true", "MS Word installation check",
         "   MS Word VERSION: \r\nThe following options are not available with this Word version:\r\n\r\n1. "},
        {"", "MS Word installation check",
         "   MS Word IS NOT INSTALLED\r\nThe following options are not available without Word installation:"},
    };
    for (const auto &c : cases) {
        QFile::remove(dir + "/Tools/soffice");
        if (!c.script.isEmpty())
            writeScript(dir + "/Tools", "soffice", c.script);
        qputenv("PATH", QFile::encodeName(dir + "/Tools"));
        QString title, text;
        AnswerNextModal([&](QDialog *w) {
            title = w->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(w))
                text = box->text();
            else if (auto *box = qobject_cast<MsgFormWindow *>(w))
                text = box->text1->text();
            w->close();
        });
        CheckMsWordInstallation();
        qputenv("PATH", savedPath);
        EXPECT_EQ(title, c.title);
        EXPECT_TRUE(text.startsWith(c.start)) << text.toStdString();
    }
}

// A page's linked style sheets: the one beside it is gathered into the
// program's style-sheet folder and the word processor reads it from there;
// the missing one is told in the style-sheet report, and the page stays as it was.
TEST_F(WordImport, LinkedStyleSheetsAreGatheredAndTheMissingOnesTold)
{
    QDir().mkpath(dir + "/site");
    env.WriteInput("site/here.css", "p.c { text-align: center; }");
    const QByteArray page = "<HTML><HEAD><link href=\"here.css\" type=\"text/css\" rel=\"stylesheet\">"
                            "<link href=\"gone.css\" type=\"text/css\" rel=\"stylesheet\"></HEAD>"
                            "<BODY><p class=\"c\">Title</p><p>Words of the page.</p></BODY></HTML>";
    const QString input = env.WriteInput("site/page.html", page);
    InputFileFolder = dir + "/site";
    QFile::remove(CssFolder + "/here.css");
    writeScript(dir + "/Tools", "soffice",
                "for a; do o=\"$p\"; p=\"$a\"; done; cp \"$p\" \"" + dir.toUtf8() + "/seen.htm\"; "
                "printf '<html><body><p>Words of the page.</p></body></html>' > \"$o/page.html\"");
    const QString book = BookWorkFolder + "/page.html0";
    ASSERT_TRUE(ConvertHtmlToHtml0(input, book, "html"));
    EXPECT_EQ(readBytes(input), page);
    EXPECT_EQ(readBytes(CssFolder + "/here.css"), "p.c { text-align: center; }");
    const QByteArray seen = readBytes(dir + "/seen.htm");
    EXPECT_TRUE(seen.contains("<link href=\"" + CssFolder.toUtf8() + "/here.css\" type=\"text/css\"")) << seen.toStdString();
    EXPECT_FALSE(seen.contains("gone.css")) << seen.toStdString();
    MsgFormTextFWindow *report = MsgFormTextF();
    EXPECT_EQ(report->windowTitle(), " Cascading Style Sheets not found");
    EXPECT_TRUE(report->MsgTxt->toPlainText().startsWith("Missed css-files:\n\ngone.css\n"))
        << report->MsgTxt->toPlainText().toStdString();
    // The folder it names is the one the sheets are looked for in.
    EXPECT_TRUE(report->MsgTxt->toPlainText().contains(" /Tools/Css/ ")) << report->MsgTxt->toPlainText().toStdString();
    report->close();
}
