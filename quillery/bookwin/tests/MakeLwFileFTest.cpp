// The own-format save window over a small Cyrillic book in an offscreen view:
// fields from the document and the loaded file's header, the file name, the
// pick lists, the settings stored on closing, the guarded "clean lw dir" and
// making the file.
#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/book/LwPickLists.h"
#include "quillery/bookwin/BookWindowHost.h"
#include "quillery/bookwin/MakeLwFileF.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/testing/RecordingStatusServices.h"
#include "quillery/testing/ScopedProgramPaths.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Sample book in the marked-up form the window reads: author, title, subtitle and annotation are
// found by their ids, and the annotation's CRLF-led block later shows up as "    Про ночь.", with
// a four-space lead.
const char *const Book = "<html><body>"
                         "<H2 id=BookAuthor align=center><FONT>Анна Ли</FONT></H2>"
                         "<H2 id=BookTitle align=center><FONT>Ночь</FONT></H2>"
                         "<SPAN id=subtitle><DIV align=center><FONT>(Тёмная Башня 4)</FONT></DIV></SPAN>"
                         "<SPAN id=annotation>\r\n<DIV align=justify>Про ночь.</DIV></SPAN>"
                         "<SPAN id=title><DIV align=center><FONT>Глава 1</FONT></DIV></SPAN>"
                         "<DIV align=justify>Текст книги о ночи, длинный, русский и ещё раз русский.</DIV>"
                         "</body></html>";

// Shared setup for each test: an offscreen view holding the sample book, a temporary folder, and a
// guarded pointer to the window under test.
class MakeLwFileFTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Removing the stored pick lists makes every test start from the default genres and
        // languages.
        QFile::remove(ProgramFolder + QStringLiteral("/LwGenres.dat"));
        QFile::remove(ProgramFolder + QStringLiteral("/LwLanguages.dat"));
        view.resize(800, 600);
        view.document().loadHtml(QString::fromUtf8(Book));
        view.show();
        // Lets the offscreen view work through its queued events before any window reads the
        // document.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        // The host hands out the view's document to the window; TearDown installs an empty host so
        // no later test reaches a deleted view.
        InstallBookWindowHost({{}, [this] { return &view.document(); }, {}, nullptr});
    }
    void TearDown() override
    {
        if (window)
            window->close();
        // Closing only queues the window's deletion; flushing deferred deletes here frees it
        // before the view goes away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InstallBookWindowHost({});
    }
    MakeLwFileWindow *Open()
    {
        window = MakeLwFileF();
        return window;
    }
    // Closes, frees and opens a fresh window, so its lists and fields come from what the old one
    // stored.
    void Reopen()
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Open();
    }
    static QStringList Items(const QListWidget *list) { return PickListItems(list); }

    QTemporaryDir tmp;
    HtmlView view;
    QPointer<MakeLwFileWindow> window;
    // Both paths stay empty while each test runs, so no earlier loaded or working file feeds the
    // header fields.
    const ScopedChange<QString> loaded {LoadedFilePath, QString()};
    const ScopedChange<QString> working {CurrentHtml0File, QString()};
};

TEST_F(MakeLwFileFTest, FieldsAndFileNameComeFromTheBook)
{
    QDir().mkpath(ConverterWorkFolder);
    // Starting from 0 keeps the file name in Cyrillic until LatFileB is clicked.
    const ScopedChange latin(LwLatinFileName, qint16(0));
    MakeLwFileWindow *w = Open();
    EXPECT_TRUE(OwnFormatWindowOpen);
    EXPECT_TRUE(QFileInfo::exists(ConverterWorkFolder)); // another running copy may be converting there
    EXPECT_EQ(w->AuthBox->text(), QString::fromUtf8("Анна Ли"));
    EXPECT_EQ(w->TitBox->text(), QString::fromUtf8("Ночь"));
    EXPECT_EQ(w->SubTitBox->text(), QString::fromUtf8("(Тёмная Башня 4)"));
    // Name traced from the book: author "Анна Ли" turns to "Ли Анна", subtitle "(Тёмная Башня 4)"
    // shrinks to "(тб4)", then the title "Ночь" follows.
    EXPECT_EQ(w->FileSavedB->text(), QString::fromUtf8("Ли Анна_(тб4) Ночь"));
    EXPECT_EQ(w->AbstractT->toPlainText(), QString::fromUtf8("    Про ночь."));
    EXPECT_EQ(w->GenreBox->text(), QStringLiteral("art")); // "keep genre": the list's first
    EXPECT_EQ(w->FileSavedL->text(), QStringLiteral("save file as"));

    // Each click flips between the transliterated and the Cyrillic name; the first click also
    // stores 1 in LwLatinFileName.
    w->LatFileB->click();
    EXPECT_EQ(w->FileSavedB->text(), QStringLiteral("Li Anna_(tb4) Noch'"));
    EXPECT_EQ(LwLatinFileName, 1);
    w->LatFileB->click();
    EXPECT_EQ(w->FileSavedB->text(), QString::fromUtf8("Ли Анна_(тб4) Ночь"));
    // An emptied title is refilled as "untitled", and the file name then becomes just "untitled",
    // with no author or subtitle part.
    w->TitBox->clear();
    EXPECT_EQ(w->TitBox->text(), QStringLiteral("untitled"));
    EXPECT_EQ(w->FileSavedB->text(), QStringLiteral("untitled"));

    // The main window's refresh fills the subtitle with the letters themselves, not their UTF-8 bytes.
    w->SubTitBox->clear();
    w->RefreshFromBook();
    EXPECT_EQ(w->SubTitBox->text(), QString::fromUtf8("(Тёмная Башня 4)"));
    EXPECT_EQ(w->TitBox->text(), QString::fromUtf8("Ночь"));
    EXPECT_EQ(w->LangBox->text(), QString()); // no working file to detect from
}

TEST_F(MakeLwFileFTest, GenreLanguageAndRatingFromTheLoadedFile)
{
    LwHeaderFields fields;
    fields.genre = QStringLiteral("poetry");
    fields.language = QStringLiteral("Latin");
    fields.rating = QStringLiteral("7");
    fields.abstract = QStringLiteral("from the file");
    LoadedFilePath = tmp.filePath(QStringLiteral("book.html0"));
    // The header built from these fields is what the window reads genre, language and rating from;
    // the trailing "<P>x" stands for the body after the header.
    ASSERT_TRUE(WriteWholeFile(LoadedFilePath, BuildLwHeader(fields, false) + QStringLiteral("<P>x")));
    MakeLwFileWindow *w = Open();
    EXPECT_EQ(w->GenreBox->text(), QStringLiteral("poetry"));
    EXPECT_EQ(w->LangBox->text(), QStringLiteral("Latin"));
    EXPECT_EQ(w->RatingB->currentText(), QStringLiteral("7"));
    EXPECT_EQ(w->AbstractT->toPlainText(), QString::fromUtf8("    Про ночь.")); // always the book's annotation
}

TEST_F(MakeLwFileFTest, PickListsPickAddRemoveAndSurviveReopening)
{
    MakeLwFileWindow *w = Open();
    // With the .dat files gone, both lists open as the defaults, and opening writes the languages
    // file back.
    EXPECT_EQ(Items(w->LangL), DefaultLwLanguages());
    EXPECT_EQ(Items(w->GenresL), DefaultLwGenres());
    EXPECT_TRUE(QFile::exists(ProgramFolder + QStringLiteral("/LwLanguages.dat")));

    // The third default genre; a plain click below expects it to be "detective".
    const QRect third = w->GenresL->visualItemRect(w->GenresL->item(2));
    // With Ctrl held, the click clears the box and leaves the list order alone.
    QTest::mouseClick(w->GenresL->viewport(), Qt::LeftButton, Qt::ControlModifier, third.center());
    EXPECT_EQ(w->GenreBox->text(), QString()); // Ctrl-click only empties the box
    EXPECT_EQ(Items(w->GenresL), DefaultLwGenres());
    // A plain click copies the item into the box and moves it to the top of the list.
    QTest::mouseClick(w->GenresL->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    EXPECT_EQ(w->GenreBox->text(), QStringLiteral("detective"));
    EXPECT_EQ(Items(w->GenresL).first(), QStringLiteral("detective"));

    QString message;
    // AnswerNextModal answers only one dialog, so this handler is queued again before each action
    // that is expected to show a message; it keeps the first label's text and dismisses the box.
    const auto readMessage = [&message](QDialog *box) {
        message = static_cast<MsgFormWindow *>(box)->text1->text();
        box->reject();
    };
    w->LangBox->setText(QStringLiteral("english"));
    AnswerNextModal(readMessage);
    w->LangAdd->click();
    EXPECT_EQ(message, QStringLiteral("english is already in the list"));
    EXPECT_EQ(Items(w->LangL), DefaultLwLanguages());
    // Surrounding spaces are trimmed, and the new genre goes to the top of the list.
    w->GenreBox->setText(QStringLiteral("  poetry "));
    w->GeAdd->click();
    EXPECT_EQ(Items(w->GenresL).first(), QStringLiteral("poetry"));

    w->LangL->clearSelection();
    AnswerNextModal(readMessage);
    w->LangRemove->click();
    EXPECT_EQ(message, QStringLiteral("nothing selected - nothing removed"));
    // Removing a selection raises no message here, so no answer is queued.
    w->LangL->selectAll();
    w->LangRemove->click();
    EXPECT_EQ(w->LangL->count(), 0);

    Reopen();
    EXPECT_EQ(Items(window->GenresL).first(), QStringLiteral("poetry"));
    EXPECT_EQ(window->GenreBox->text(), QStringLiteral("poetry"));
    // The genre box reopens with the list's first item, the one stored on closing.
    EXPECT_EQ(Items(window->LangL), DefaultLwLanguages()); // an emptied list comes back as the defaults
}

TEST_F(MakeLwFileFTest, ClosingStoresTheIndentWithinItsRange)
{
    // Each case types into the indent box and closes the window; the stored value is kept between
    // 0 and 6, with non-numbers giving 0. The empty box ends with the 3 stored by the case before
    // it.
    const ScopedChange indent(LwParagraphIndent, qint16(4));
    const struct {
        const char *box;
        qint16 stored;
    } cases[] = {{"9", 6}, {"-1", 0}, {"letters", 0}, {"3", 3}, {"", 3}};
    for (const auto &c : cases) {
        Open()->ParIndB->setText(QLatin1String(c.box));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(LwParagraphIndent, c.stored) << c.box;
    }
    // The last close clears the flag set on opening.
    EXPECT_FALSE(OwnFormatWindowOpen);
}

TEST_F(MakeLwFileFTest, CleanLwDirAsksFirstAndMakeWritesTheFile)
{
    // The output folder and the default folder that "clean lw dir" deletes both point at the same
    // temporary subfolder.
    const ScopedChange output(LwOutputFolder, tmp.filePath(QStringLiteral("made")));
    ScopedProgramPaths paths;
    paths.values().LwDefaultFolder = tmp.filePath(QStringLiteral("made"));
    CurrentHtml0File = tmp.filePath(QStringLiteral("work.html0"));
    ASSERT_TRUE(WriteWholeFile(CurrentHtml0File, QStringLiteral("<html><body><DIV align=justify>text</DIV></body></html>")));
    QDir().mkpath(LwDefaultFolder);
    MakeLwFileWindow *w = Open();
    QString message;
    // Answering "no" keeps the folder; the question names the folder that would be deleted.
    AnswerNextModal([&message](QDialog *box) {
        message = static_cast<MsgFormWindow *>(box)->text1->text();
        static_cast<MsgFormWindow *>(box)->But2_Click(); // "no"
    });
    w->DeleteFilesB->click();
    EXPECT_TRUE(message.contains(LwDefaultFolder));
    EXPECT_TRUE(QFileInfo::exists(LwDefaultFolder));
    // BoxBut confirms, and the whole folder is removed.
    AnswerNextModal([](QDialog *box) { static_cast<MsgFormWindow *>(box)->BoxBut_Click(); });
    w->DeleteFilesB->click();
    EXPECT_FALSE(QFileInfo::exists(LwDefaultFolder));

    // Compression is unchecked so the made file can be read back as text below.
    w->CompressB->setChecked(false);
    w->GenreBox->setText(QStringLiteral("novel"));
    RecordingStatusServices status;
    w->MakeLwFileB->click();
    // The saved name is the same one traced from the book in the first test, with the .html0
    // extension, inside LwOutputFolder.
    const QString made = LwOutputFolder + QString::fromUtf8("/Ли Анна_(тб4) Ночь.html0");
    // The window closes: the status line says where the file went.
    EXPECT_EQ(status.panels.value(QStringLiteral("msg")), QStringLiteral("file has been saved as ") + made);
    const QString text = ReadWholeFile(made);
    // In the header's field list, index 2 holds the genre and index 6 holds the subtitle.
    const QStringList fields = ReadLwHeaderFields(text.left(LwHeaderLength(text)));
    EXPECT_EQ(fields.value(2), QStringLiteral("novel"));
    EXPECT_EQ(fields.value(6), QString::fromUtf8("(Тёмная Башня 4)"));
    // Making the file closes the window; flushing deferred deletes frees it, so the guarded
    // pointer goes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()); // made and released
}

} // namespace
