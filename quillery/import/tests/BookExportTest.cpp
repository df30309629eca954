/*
 * Tests exporting a book page, the working .html0 file, to plain text, to word processor formats
 * through an outside program, and through SaveBookAs with or without hyphenation. The BookExport
 * fixture points CurrentHtml0File at Tales.html0 in the work folder and clears queued modal
 * answers around each test. AnswerMessage queues an answer that records the next message window's
 * text and closes it, so failing exports report their message instead of blocking.
 * StubWordProcessor puts a "soffice" script in the Tools folder that keeps the page it receives as
 * seen.htm and writes a chosen result, so tests see both sides of the hand-over. The last test
 * uses the real program when one is found and is skipped otherwise.
 */
#include "ImportTestEnvironment.h"

#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/TestFiles.h"
#include "platform/word/WordProcessor.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/SaveBookAs.h"
#include "quillery/import/TextExport.h"
#include "quillery/import/WordExport.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace {

class BookExport : public ToolsFolderTest
{
protected:
    // The working file path is set only after the base class's SetUp has run. Answers are cleared
    // first so that none left from an earlier test closes this test's first dialog.
    void SetUp() override
    {
        ToolsFolderTest::SetUp();
        CurrentHtml0File = BookWorkFolder + "/Tales.html0";
        ClearModalAnswers();
    }
    void TearDown() override
    {
        // Answers still queued when a test ends are dropped here, for example one for a message
        // that never appeared, so they cannot reach the next test.
        ToolsFolderTest::TearDown();
        ClearModalAnswers();
    }
    // The next message box's text goes to `text`.
    static void AnswerMessage(QString &text)
    {
        // The handler runs on whichever dialog opens next. It records text1 only when that dialog
        // is a MsgFormWindow and closes any dialog, so the call under test goes on. `text` is
        // captured by reference, so the caller's string must outlive that dialog; each test passes
        // a local declared before the call.
        AnswerNextModal([&text](QDialog *w) {
            if (auto *box = qobject_cast<MsgFormWindow *>(w))
                text = box->text1->text();
            w->close();
        });
    }
    // A stand-in word processor: keeps the page it was given as seen.htm and
    // writes `output` as its result.
    void StubWordProcessor(const QByteArray &output)
    {
        // The script copies the page named by $p to seen.htm. It takes the page's base name, sets
        // the extension from any argument starting "doc:" or "rtf:", and prints `output` to
        // $o/<base>.<extension>. With an empty `output` it runs `true` and writes nothing, which
        // the failure test uses. Any other target format sets no extension.
        writeScript(dir + "/Tools", "soffice",
                    WordStandInPaths + "cp \"$p\" \"" + dir.toUtf8() + "/seen.htm\"; "
                    "b=$(basename \"$p\" .htm); "
                    + (output.isEmpty() ? QByteArray("true")
                                        : "for t; do case \"$t\" in doc:*) e=doc;; rtf:*) e=rtf;; esac; done; "
                                          "printf '" + output + "' > \"$o/$b.$e\""));
    }
};

// A book with a title, a paragraph with a line break, bold and italic words
// side by side, empty paragraphs and a description kept beside it.
const QByteArray Book
    = "<HTML><HEAD><META content=\"text/html; charset=utf-8\" http-equiv=Content-Type><TITLE>Tales</TITLE></HEAD>\r\n"
      "<BODY><H2 id=BookAuthor align=center>Ann Smith</H2>\r\n"
      "<DIV align=center><SPAN id=title>Chapter One</SPAN></DIV>\r\n"
      "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;First line<BR>second line.</DIV>"
      "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;<B>Bold</B> <I>italic</I> words.</DIV>\r\n"
      "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>\r\n<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>\r\n"
      "<DIV align=justify>Last\xC2\xA0words.</DIV><SPAN id=FB2TEXTEND></SPAN>\r\n</BODY></HTML>";

} // namespace

TEST_F(BookExport, TextExportOfABookWithItsDescription)
{
    // The description file is named after the book's base name, Tales, and is placed in the work
    // folder. This is how the export finds it.
    writeBytes(BookWorkFolder + "/TalesDescription.html0",
               "<HTML><BODY><fb2_description><DIV align=center>Genre: tales</DIV></fb2_description></BODY></HTML>");
    const QDate date(2026, 3, 1);
    // The trailer's date uses the system locale's short format, so the expected text follows the
    // machine running the test.
    const QString trailer = "This file was created with\r\nLeafwright program\r\nleafwright@example.org\r\n"
        + QLocale::system().toString(date, QLocale::ShortFormat) + "\r\n";
    const QString text = BytesToByteText(Book);
    // A paragraph right after the previous one's end keeps no indent, one after a
    // line end of the page keeps one blank; the words of neighbouring bold and
    // italic stay apart.
    EXPECT_EQ(MakeExportText(text, false, 2, date).toStdString(),
              ("Ann Smith\r\n\r\nChapter One\r\n\r\n First line\r\n\r\nsecond line.\r\nBold italic words.\r\n\r\n"
               " Last words.\r\n\r\n\x1DGenre: tales\r\n"
               + trailer)
                  .toStdString());
    // With true, the same paragraphs come out without the blank lines between them. In both forms
    // the two empty paragraphs leave nothing, and the no-break space in "Last words" becomes a
    // plain space.
    EXPECT_EQ(MakeExportText(text, true, 2, date).toStdString(),
              ("Ann Smith\r\nChapter One\r\n First line\r\nsecond line.\r\nBold italic words.\r\n Last words.\r\n"
               "\x1DGenre: tales\r\n"
               + trailer)
                  .toStdString());
}

TEST_F(BookExport, TextExportReplacesTheFileOnlyWhenWritten)
{
    const QString page = BytesToByteText("<HTML><BODY><DIV>Only words.</DIV></BODY></HTML>");
    const QString target = dir + "/out.txt";
    writeBytes(target, "old");
    // "old" in the target is overwritten by a successful export.
    ASSERT_TRUE(ExportHtml0ToText(target, &page, false));
    EXPECT_TRUE(readBytes(target).startsWith("Only words.\r\nThis file was created with\r\n"));
    // The book comes from the working file when no text is given.
    writeBytes(CurrentHtml0File, "<HTML><BODY><DIV>From the file.</DIV></BODY></HTML>");
    // With a null page, the book is read from CurrentHtml0File as it is at the time of the call.
    ASSERT_TRUE(ExportHtml0ToText(target, nullptr, false));
    EXPECT_TRUE(readBytes(target).startsWith("From the file."));

    QString message;
    AnswerMessage(message);
    // The folder does not exist, so writing fails. The export returns false and shows the message
    // that the queued answer captures.
    EXPECT_FALSE(ExportHtml0ToText(dir + "/no such folder/out.txt", &page, false));
    EXPECT_EQ(message, "cannot transform to txt-file");
}

TEST_F(BookExport, WordExportPicturesBecomeNumberedPngFiles)
{
    // Pictures are looked up relative to the book's work folder.
    WritePicture(BookWorkFolder + "/a.png", 40, 30, "PNG");
    WritePicture(BookWorkFolder + "/b.jpg", 20, 20, "JPG");
    const QString folder = dir + "/pictures";
    QDir().mkpath(folder);
    QString text = "<DIV>x<img src=\"a.png\" width=10 height=12> y <IMG src=\"a.png\" width=10 height=12> "
                   "<IMG src=\"gone.png\"><IMG alt=none> <IMG src=\"b.jpg\"></DIV>";
    PrepareWordExportPictures(text, folder, "doc");
    // The repeated tag is converted twice and both places take the first picture.
    EXPECT_EQ(text.toStdString(), "<DIV>x<IMG src=\"im__1.png\"> y <IMG src=\"im__1.png\">  <IMG src=\"im__5.png\"></DIV>");
    // The tag's width and height set the saved size, so the 40x30 picture is saved at 10x12. b.jpg
    // has neither attribute and keeps its 20x20 size, saved as PNG.
    EXPECT_EQ(QImage(folder + "/im__1.png").size(), QSize(10, 12));
    EXPECT_TRUE(QFile::exists(folder + "/im__2.png"));
    EXPECT_EQ(QImage(folder + "/im__5.png").size(), QSize(20, 20));
    // Three files: the third and fourth tags name no existing picture and are removed from the
    // text without writing a file. They still use up numbers 3 and 4, since names follow the tag's
    // position.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);

    // A text that begins with a picture takes none.
    QString leading = "<img src=\"a.png\"><DIV>x</DIV>";
    PrepareWordExportPictures(leading, folder, "doc");
    // Only the tag's name changes to upper case; its src is left as it was.
    EXPECT_EQ(leading, "<IMG src=\"a.png\"><DIV>x</DIV>");

    // Tags after the 301st stay as they are.
    QString many = "<DIV>";
    // Each tag carries its own alt, so no two tags are alike and each gets its own number.
    for (int i = 1; i <= 303; ++i)
        many += QString("<IMG src=\"a.png\" alt=%1>").arg(i);
    PrepareWordExportPictures(many, folder, "doc");
    EXPECT_TRUE(many.startsWith("<DIV><IMG src=\"im__1.png\"><IMG src=\"im__2.png\">"));
    // Numbers run from 1 to 301. Tags 302 and 303 keep both their src and alt.
    EXPECT_TRUE(many.endsWith("<IMG src=\"im__301.png\"><IMG src=\"a.png\" alt=302><IMG src=\"a.png\" alt=303>"));
}

TEST_F(BookExport, WordExportHandsThePreparedCopyToTheWordProcessor)
{
    // "мама" in the default code page, in a justified paragraph.
    writeBytes(CurrentHtml0File, "<HTML><HEAD><TITLE>Tales</TITLE></HEAD><BODY><DIV>Words <IMG src=\"a.png\"></DIV>"
                                 "<DIV align=justify>\xEC\xE0\xEC\xE0</DIV><SPAN id=FB2TEXTEND></SPAN></BODY></HTML>");
    // ScopedChange puts BookLanguage back when the test ends. The language selects the hyphenation
    // that the advanced export applies.
    const ScopedChange<QString> language(BookLanguage, "Russian");
    WritePicture(BookWorkFolder + "/a.png", 4, 3, "PNG");
    writeBytes(BookWorkFolder + "/TalesDescription.html0",
               "<HTML><BODY><fb2_description><DIV>Genre: tales</DIV></fb2_description></BODY></HTML>");
    StubWordProcessor("made by the word processor");
    const QString target = dir + "/Tales.doc";
    // An old file at the target shows that the word processor's result replaces it.
    writeBytes(target, "old document");

    // With advanced export the copy handed over gets a justify style in its head, its picture
    // inlined as base64 PNG data, and the description appended after a <BR> before </BODY>.
    DocRtfAdvanced = 1;
    ASSERT_TRUE(ExportHtml0ToWord(CurrentHtml0File, target));
    EXPECT_EQ(readBytes(target), "made by the word processor");
    const QByteArray seen = readBytes(dir + "/seen.htm");
    EXPECT_TRUE(seen.contains("<STYLE>BODY, P, DIV {text-align:justify}</STYLE></HEAD>")) << seen.toStdString();
    EXPECT_TRUE(seen.contains("<DIV>Words <IMG src=\"data:image/png;base64,iVBORw0KGgo")) << seen.toStdString();
    EXPECT_TRUE(seen.contains("<BR><DIV>Genre: tales</DIV></BODY>")) << seen.toStdString();
    EXPECT_TRUE(seen.contains("\xEC\xE0\xAD\xEC\xE0")) << "hyphenated";
    // Nothing of the run stays behind.
    EXPECT_TRUE(QDir(InstanceTempFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).filter("Word").isEmpty());

    // Without the advanced export the word processor gets the book as it is.
    DocRtfAdvanced = 0;
    ASSERT_TRUE(ExportHtml0ToWord(CurrentHtml0File, dir + "/Tales.rtf"));
    // Unchanged means byte for byte equal to the working file. The .rtf target gives the stub an
    // "rtf:" argument, so its result lands under the requested name.
    EXPECT_EQ(readBytes(dir + "/seen.htm"), readBytes(CurrentHtml0File));
    EXPECT_EQ(readBytes(dir + "/Tales.rtf"), "made by the word processor");
}

TEST_F(BookExport, SaveAsWithHyphenationsHyphenatesACopyOnly)
{
    const QByteArray page = "<HTML><BODY><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;ok \xEC\xE0\xEC\xE0</DIV></BODY></HTML>";
    writeBytes(CurrentHtml0File, page);
    const ScopedChange<QString> language(BookLanguage, "Russian");
    const QByteArray hyphenated = "\xEC\xE0\xAD\xEC\xE0";
    // Each case saves the same page; softHyphens says whether the hyphenated form of the word must
    // appear in the written file.
    const struct
    {
        SaveBookAsType type;
        const char *name;
        bool softHyphens;
    } cases[] = {
        {SaveBookAsType::Html, "plain.html", false},
        {SaveBookAsType::HtmlHyphenated, "hyphenated.html", true},
        {SaveBookAsType::Text, "plain.txt", false},
        {SaveBookAsType::TextHyphenated, "hyphenated.txt", true},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(SaveBookAs(dir + "/" + c.name, c.type)) << c.name;
        const QByteArray written = readBytes(dir + "/" + c.name);
        EXPECT_EQ(written.contains(hyphenated), c.softHyphens) << c.name;
        EXPECT_TRUE(written.contains("ok")) << c.name;
    }
    // The plain HTML save is byte for byte the page, and the working file is untouched.
    // Hyphenation is applied to the saved copy only.
    EXPECT_EQ(readBytes(dir + "/plain.html"), page);
    EXPECT_EQ(readBytes(CurrentHtml0File), page);

    QString shown;
    AnswerMessage(shown);
    // A working file that does not exist makes the save fail with the "file not written" message,
    // and no target file is created.
    CurrentHtml0File = dir + "/missing.html0";
    EXPECT_FALSE(SaveBookAs(dir + "/none.html", SaveBookAsType::HtmlHyphenated));
    EXPECT_TRUE(shown.startsWith("file not written")) << shown.toStdString();
    EXPECT_FALSE(QFile::exists(dir + "/none.html"));
}

TEST_F(BookExport, AFailedWordExportKeepsTheOldFile)
{
    writeBytes(CurrentHtml0File, "<HTML><BODY><DIV>Words</DIV></BODY></HTML>");
    const struct
    {
        QByteArray output; // what the word processor writes; empty: nothing
        const char *target;
        const char *message;
    } cases[] = {
        {"", "Tales.doc", "cannot convert to doc format\r\ncheck your MS Word installation"},
        {"made", "Tales.odt", "cannot convert to odt format\r\ncheck your MS Word installation"},
    };
    for (const auto &c : cases) {
        StubWordProcessor(c.output);
        const QString target = dir + "/" + c.target;
        writeBytes(target, "old document");
        QString message;
        AnswerMessage(message);
        EXPECT_FALSE(ExportHtml0ToWord(CurrentHtml0File, target)) << c.target;
        EXPECT_EQ(message, c.message);
        // A failed export leaves the earlier target file as it was.
        EXPECT_EQ(readBytes(target), "old document");
    }
}

// The real word processor embeds the pictures and writes every word.
TEST_F(BookExport, RealWordExportReadsBack)
{
    if (FindOutsideProgram("soffice").isEmpty())
        GTEST_SKIP() << "no word processor here";
    SetOutsideProgramFolder(QString());
    writeBytes(CurrentHtml0File, "<HTML><HEAD><META content=\"text/html; charset=utf-8\" http-equiv=Content-Type>"
                                 "</HEAD><BODY><DIV align=center>Winter Road</DIV><DIV align=justify>"
                                 "&nbsp;&nbsp;&nbsp;&nbsp;Snow fell \xD0\xB2\xD1\x87\xD0\xB5\xD1\x80\xD0\xB0 all day."
                                 "<IMG src=\"a.png\" width=30 height=20></DIV></BODY></HTML>");
    WritePicture(BookWorkFolder + "/a.png", 60, 40, "PNG");
    DocRtfAdvanced = 2;
    ASSERT_TRUE(ExportHtml0ToWord(CurrentHtml0File, dir + "/Tales.doc"));
    EXPECT_TRUE(readBytes(dir + "/Tales.doc").contains("\x89PNG"));
    QProcess back;
    // A separate user profile under the test folder keeps this run from touching the user's own
    // word processor profile. The document is read back as UTF-8 text.
    back.start("soffice", {"--headless", "-env:UserInstallation=file://" + dir + "/profile", "--convert-to",
                           "txt:Text (encoded):UTF8", "--outdir", dir + "/back", dir + "/Tales.doc"});
    // The wait is capped at the same time limit the export uses, in milliseconds.
    ASSERT_TRUE(back.waitForFinished(WordTimeLimitSeconds * 1000));
    // simplified() joins the heading and paragraph lines with single blanks, so both are compared
    // as one sentence.
    const QString words = QString::fromUtf8(readBytes(dir + "/back/Tales.txt")).simplified();
    EXPECT_TRUE(words.contains(QString::fromUtf8("Winter Road Snow fell вчера all day."))) << words.toStdString();
}
