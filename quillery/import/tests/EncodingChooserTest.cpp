/*
 * These tests cover choosing the book's character encoding. Helper functions rewrite or insert the
 * charset meta tag and build a preview text. The fixture drives the EncodingF window through hooks
 * it installs in EncodingChooser: the live book's charset, the save question, the reload call and
 * an open flag. Accepting a new charset rewrites the meta in the html0 file and asks for a reload.
 * When the book has unsaved changes, the window asks one of two questions depending on whether the
 * charset it is shown in reads its bytes whole. The external iconv tool gives reference bytes for
 * each charset.
 */
#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/TestFiles.h"
#include "platform/web/HtmlCharset.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/import/EncodingChoice.h"
#include "quillery/import/EncodingF.h"
#include "quillery/windows/MsgForm.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <gtest/gtest.h>

namespace {

const QString Meta1251 = QStringLiteral("<meta content=\"text/html; charset=windows-1251\" http-equiv=\"Content-Type\">");

// UTF-8 goes to iconv's standard input. Closing the write channel lets iconv see the end of input
// before the wait, and its standard output is returned. The preview test reads an empty result as
// "this charset can't hold the word".
QByteArray iconvTo(const QByteArray &utf8, const QString &charset)
{
    QProcess iconv;
    iconv.start("iconv", {"-f", "UTF-8", "-t", charset.toUpper()});
    iconv.write(utf8);
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return iconv.readAllStandardOutput();
}

} // namespace

TEST(EncodingChoice, MetaTagRewrites)
{
    const QString koi = MakeEncodingMetaTag("koi8-r");
    const struct
    {
        QString before;
        QString after;
        bool changed;
    } cases[] = {
        {"<HTML>" + Meta1251 + "<BODY>x" + Meta1251, "<HTML>" + koi + "<BODY>x" + koi, true},
        {"<html lang=ru><BODY>x", "<html lang=ru>" + koi + "<BODY>x", true},
        {"<BODY>x", "<HTML>\r\n" + koi + "<BODY>x", true},
        {"<HTML>" + koi + "<BODY>x", "<HTML>" + koi + "<BODY>x", false},
        {"<html <BODY", "<html <BODY", false},
    };
    for (const auto &c : cases) {
        QString text = c.before;
        EXPECT_EQ(RewriteBookCharset(text, "koi8-r"), c.changed) << c.before.toStdString();
        EXPECT_EQ(text, c.after) << c.before.toStdString();
    }
    // Lookups ignore letter case in both directions, and an unknown charset gives an empty name.
    EXPECT_EQ(GetEncodingNameFromCharset("KOI8-U"), "Cyrillic (KOI8-U)");
    EXPECT_EQ(GetEncodingCharsetFromName("baltic (iso)"), "iso-8859-4");
    EXPECT_EQ(GetEncodingNameFromCharset("x-unknown"), "");
}

TEST(EncodingChoice, PreviewOfALongBookIsCutAndLosesItsLinks)
{
    const QString head = "<HTML>" + Meta1251 + "<BODY><A href=\"#x\">link</A>";
    // A long book is cut between the two marked DIVs. Its link becomes plain " link ", its old
    // meta is dropped, and the new charset's meta leads the preview. A short book keeps its link
    // and markup.
    QString longBook = head + QString(3800, QLatin1Char('a')) + "<DIV id=1>before</DIV>" + QString(300, QLatin1Char('b'))
        + "<DIV id=2>after</DIV>";
    const QString preview = EncodingPreviewText(longBook, "utf-8");
    EXPECT_TRUE(preview.startsWith(MakeEncodingMetaTag("utf-8") + "<HTML><BODY> link "));
    EXPECT_TRUE(preview.contains("before"));
    EXPECT_FALSE(preview.contains("after"));
    EXPECT_FALSE(preview.contains(Meta1251));
    const QString shortBook = head + "<DIV>words</DIV>";
    EXPECT_EQ(EncodingPreviewText(shortBook, "cp866"),
              MakeEncodingMetaTag("cp866") + "<HTML><BODY><A href=\"#x\">link</A><DIV>words</DIV>");
}

// SetUp points CurrentHtml0File at book.html0 in BookWorkFolder and installs hooks that capture
// the fixture. TearDown empties EncodingChooser so none of those hooks outlive the fixture.
class EncodingChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CurrentHtml0File = BookWorkFolder + "/book.html0";
        // charset_ stands for the charset the live book is shown in; tests change it before
        // opening the window.
        EncodingChooser.documentCharset = [this] { return charset_; };
        // The main window's question: "yes" saves the edit, "no" leaves it, closed keeps the book.
        EncodingChooser.askToSaveBook = [this] {
            // asks_ counts how often the usual question was put. "yes" writes a visible edit into
            // the file and marks the book saved; "no" goes on without saving; any other answer
            // stops the reload.
            ++asks_;
            if (answer_ == "yes") {
                QString text = ReadWholeFile(CurrentHtml0File);
                text.replace("</BODY>", "<DIV>unsaved edit</DIV></BODY>");
                BookSaved = true;
                return WriteWholeFile(CurrentHtml0File, text);
            }
            return answer_ == "no";
        };
        EncodingChooser.reloadBook = [this](const QString &path) { reloaded_ = path; };
        // The window sets this flag while it is open; the accept test sees it turn false only
        // after the deferred delete runs.
        EncodingChooser.windowOpen = &windowOpen_;
        EncodingReloadPending = false;
    }
    void TearDown() override
    {
        EncodingChooser = {};
        BookSaved = true;
    }

    ImportTestEnvironment env_;
    QString charset_ = QStringLiteral("windows-1251");
    int asks_ = 0;
    QString answer_;
    QString reloaded_;
    bool windowOpen_ = false;
};

TEST_F(EncodingChooserTest, EachOfTheThirteenPreviewsAsIconvReads)
{
    const QString sample = QStringLiteral("Sample Ärger Łódź Šiauliai Привіт");
    // Each word goes in only if both the program's code page and iconv can encode it, so the
    // preview must show the same words iconv wrote. That means the chooser decodes each charset
    // the way iconv encodes it.
    for (const QString &charset : EncodingCharsets()) {
        // Only what the charset can hold goes into its book.
        QString words;
        for (const QString &word : sample.split(' ')) {
            bool ok = true;
            EncodeText(word, HtmlCharset::codePageOf(charset), &ok);
            if (ok && !iconvTo(word.toUtf8(), charset).isEmpty())
                words += word + ' ';
        }
        writeBytes(CurrentHtml0File, "<HTML><BODY><DIV>" + iconvTo(words.toUtf8(), charset) + "</DIV></BODY></HTML>");
        auto *window = ShowEncodingF();
        window->ShowEncodingPreview(charset);
        EXPECT_EQ(window->ChPrev->document().body().innerText().trimmed(), words.trimmed()) << charset.toStdString();
        window->close();
    }
}

TEST_F(EncodingChooserTest, OpensOnTheBooksCharsetAndAcceptReloadsTheFile)
{
    // The file declares windows-1251 but holds koi8-r bytes, so only a KOI8-R preview shows the
    // word correctly.
    writeBytes(CurrentHtml0File, "<HTML>" + Meta1251.toLatin1() + "<BODY><DIV>" + iconvTo("Привет", "koi8-r") + "</DIV></BODY></HTML>");
    BookSaved = true;
    charset_ = "x-unknown";
    EncodingFWindow *window = ShowEncodingF();
    // An unknown charset selects no name, and the label shows the raw charset.
    EXPECT_EQ(window->EncodingNameT->currentText(), "");
    EXPECT_EQ(window->EncName->text(), "encoding preview: x-unknown");
    EXPECT_TRUE(windowOpen_);
    window->close();
    // Sending the posted deferred deletes destroys the closed window, which clears the open flag.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(windowOpen_);

    charset_ = "windows-1251";
    window = ShowEncodingF();
    EXPECT_EQ(window->EncodingNameT->currentText(), "Cyrillic (Windows)");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(ShowEncodingF(), window); // a second opening shows the same window

    // The charset the book declares already: nothing happens.
    window->AcceptB->click();
    // Accepting the charset the book already declares neither reloads nor asks anything.
    EXPECT_TRUE(reloaded_.isEmpty());

    window->EncodingNameT->setCurrentText("Cyrillic (KOI8-R)");
    window->ChangePreviewEncoding();
    EXPECT_EQ(window->ChPrev->document().body().innerText().trimmed(), "Привет");
    // A book without changes is not asked about.
    window->AcceptB->click();
    EXPECT_EQ(asks_, 0);
    // With BookSaved true, accepting reloads the same file, sets EncodingReloadPending and
    // rewrites the file's meta to koi8-r.
    EXPECT_EQ(reloaded_, CurrentHtml0File);
    EXPECT_TRUE(EncodingReloadPending);
    EXPECT_TRUE(readBytes(CurrentHtml0File).contains("charset=koi8-r"));
}

// Unsaved changes: saved only when the user says so and only where the charset
// the book is shown in reads its bytes whole; a book misread into replacement
// letters never has them written into it.
TEST_F(EncodingChooserTest, ChangesAreAskedAboutAndAMisreadBookIsNeverSavedOver)
{
    const QByteArray koiBytes = iconvTo("Привет", "koi8-r");
    const QByteArray book = "<HTML>" + Meta1251.toLatin1() + "<BODY><DIV>" + koiBytes + "</DIV></BODY></HTML>";
    // In the windows-1251 rows the shown charset reads these bytes whole and the usual hook
    // question is put. In the utf-8 rows it doesn't, so a message box asks about reloading without
    // the changes.
    const struct
    {
        const char *shownIn; // the charset the live book was read in
        const char *answer; // to the question asked
        bool usualQuestion; // the usual "save the changes?" question, else the reload-without-them one
        bool reloaded;
        bool editSaved;
    } cases[] = {
        {"windows-1251", "yes", true, true, true},
        {"windows-1251", "no", true, true, false},
        {"windows-1251", "closed", true, false, false},
        {"utf-8", "yes", false, true, false},
        {"utf-8", "no", false, false, false},
        {"utf-8", "closed", false, false, false},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.shownIn) + " " + c.answer;
        writeBytes(CurrentHtml0File, book);
        charset_ = c.shownIn;
        BookSaved = false;
        asks_ = 0;
        reloaded_.clear();
        // answer_ feeds only the usual-question hook; in the utf-8 rows that hook must not be
        // called, which asks_ checks.
        answer_ = c.usualQuestion ? c.answer : "";
        QString asked;
        if (!c.usualQuestion)
            AnswerNextModal([&](QDialog *box) {
                auto *message = static_cast<MsgFormWindow *>(box);
                asked = message->text1->text();
                if (std::string(c.answer) == "yes")
                    message->BoxBut_Click();
                else if (std::string(c.answer) == "no")
                    message->But2_Click();
                else
                    message->close();
            });
        EncodingFWindow *window = ShowEncodingF();
        window->ShowEncodingPreview("koi8-r");
        window->AcceptB->click();
        EXPECT_EQ(asks_, c.usualQuestion ? 1 : 0) << what;
        if (!c.usualQuestion) {
            EXPECT_EQ(asked, "Current file has been changed\r\nThe book is shown in an encoding that cannot save it "
                             "without damaging its letters.\r\nReload the book in the new encoding without the changes?")
                << what;
        }
        EXPECT_EQ(!reloaded_.isEmpty(), c.reloaded) << what;
        // The window stays open exactly when nothing was reloaded.
        EXPECT_EQ(window->isVisible(), !c.reloaded) << what;
        const QByteArray after = readBytes(CurrentHtml0File);
        EXPECT_EQ(after.contains("unsaved edit"), c.editSaved) << what;
        EXPECT_EQ(after.contains("charset=koi8-r"), c.reloaded) << what;
        // Whatever was answered, the koi8-r bytes survive; a book not reloaded stays byte for byte
        // as written.
        EXPECT_TRUE(after.contains(koiBytes)) << what; // the book's own bytes, never replacement letters
        if (!c.reloaded) {
            EXPECT_EQ(after, book) << what;
        }
        EXPECT_EQ(PendingModalAnswers(), 0) << what;
        window->close();
        // The closed window is deleted before the next row opens a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
