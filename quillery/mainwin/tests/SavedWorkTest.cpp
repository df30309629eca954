// What the user saved survives the ways a session ends or moves on: a close
// question dismissed without an answer, a close on a full disk, other books
// opened and the program restarted, and a second copy of the program on the
// same book.
#include "MainWindowTestSupport.h"
#include "platform/files/ProgramFolder.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/KeptRecentBooks.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/pictures/InsertHTMLPicture.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace {

constexpr char OtherCopyFolderVariable[] = "QUILLERY_OTHER_COPY_FOLDER";
constexpr char OtherCopyModeVariable[] = "QUILLERY_OTHER_COPY_MODE";
constexpr char OtherCopyBookVariable[] = "QUILLERY_OTHER_COPY_BOOK";
constexpr char GuideText[] = "Guide\r\nA Short Guide\r\n\r\n"
                             "    Licensed under a free licence for everyone who reads this guide to the end.\r\n"
                             "    Chapter one tells how to begin, and chapter two how to stop.\r\n";

class SavedWorkTest : public BookSessionTest
{
public:
    QString BodyText() const { return form->FileDoc ? form->FileDoc->body().innerText() : QString(); }
    void TypeAtTheEnd(const QString &text)
    {
        ScrollMode = QStringLiteral("MS"); // the caret keys move the caret: in "PM" they page
        Press(Qt::Key_End, Qt::ControlModifier);
        Type(text);
    }
    bool OpenAndWait(const std::function<void()> &open)
    {
        const int before = loads;
        open();
        return WaitForLoad(form, before);
    }
    void OpenNewBook(const QString &path)
    {
        ASSERT_TRUE(OpenAndWait([&] {
            form->New_File_Open();
            form->Show_book(OpenRequest {path, OpeningMode::NewBook});
        }));
    }
    int RecentIndexOf(const QString &name) const { return RecentBookNames.indexOf(name); }
    // The open dialog of the menu, as the user opens a book; `savedBook` answers the
    // question whether to open the saved book (1) or convert the file again (2).
    void OpenThroughTheDialog(const QString &path, QString *question = nullptr, int savedBook = 0)
    {
        AnswerNextModal([path](QDialog *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        if (question)
            AnswerMessage(*question, savedBook);
        const int before = loads;
        form->MenuItem(QStringLiteral("MnOpen"))->trigger();
        if (!question || savedBook != 0) {
            ASSERT_TRUE(WaitForLoad(form, before)) << path.toStdString();
        }
    }
    void SaveThroughTheMenu() { form->MenuItem(QStringLiteral("MnSave"))->trigger(); }
    // A second copy of the program in this folder, run to its end while this one runs.
    void RunOtherCopy(const char *book, const char *mode)
    {
        QProcess other;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(OtherCopyFolderVariable, dir.path());
        environment.insert(OtherCopyModeVariable, mode);
        environment.insert(OtherCopyBookVariable, book);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        other.setProcessEnvironment(environment);
        other.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=SavedWorkTest.DISABLED_OtherCopyOnTheSameBook"});
        ASSERT_TRUE(WaitForFinished(other));
        ASSERT_EQ(other.exitCode(), 0) << other.readAll().constData();
    }
};

constexpr char SavedBookQuestionEnd[] = "Open the saved book? Converting the file again drops these edits.";

} // namespace

// Escape or the close button on the "save the changes?" question is no answer:
// the program keeps running with the change, and so does the book on view when
// another opening asked.
TEST_F(SavedWorkTest, QuestionClosedWithoutAnAnswerCancelsTheClose)
{
    StartOnStory();
    TypeAtTheEnd(" Kept");
    ASSERT_FALSE(BookSaved);
    const struct
    {
        const char *how;
        std::function<void(QDialog *)> dismiss;
    } cases[] = {
        {"Escape", [](QDialog *box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"close button", [](QDialog *box) { box->close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        QString question;
        AnswerNextModal([&](QDialog *box) {
            question = qobject_cast<MsgFormWindow *>(box)->text1->text();
            c.dismiss(box);
        });
        form->close();
        ASSERT_TRUE(WaitFor([&] { return !question.isEmpty(); }));
        EXPECT_EQ(question, "Current file has been changed\r\nDo you want to save the changes?");
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->Hooked); // a later close runs its two passes again
        EXPECT_FALSE(BookSaved);
        EXPECT_TRUE(BodyText().contains("My name is Ann. Kept"));

        AnswerNextModal(c.dismiss);
        form->mnuRecDocs[0]->trigger(); // asks before it opens the book again
        EXPECT_FALSE(BookSaved);
        EXPECT_TRUE(BodyText().contains("My name is Ann. Kept"));
    }

    // "no" still closes without saving; the kept book is the one last saved.
    QString question;
    AnswerMessage(question, 2);
    CloseAndWait();
    EXPECT_FALSE(Read(Path("LastFile/Story.html0")).contains("Kept"));
}

// A full disk at the close: the save fails and the program stays open with the
// change. Let go, the change is lost, but what was saved earlier in the run
// stays in Temp, is said, and comes back in the recent books at the next start.
TEST_F(SavedWorkTest, CloseOnAFullDiskStaysOpenAndKeepsWhatWasSaved)
{
    Write(Path("books/Guide.txt"), GuideText);
    Start("\"" + Path("books/Guide.txt") + "\"");
    TypeAtTheEnd(" Saved once");
    ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
    TypeAtTheEnd(" Typed last");
    const QString working = CurrentHtml0File;
    {
        const FileSizeLimit fullDisk(16);
        QString question, failure, stay;
        AnswerMessage(question, 1);
        AnswerMessage(failure);
        AnswerMessage(stay, 1);
        form->close();
        ASSERT_TRUE(WaitFor([&] { return !stay.isEmpty(); }));
        EXPECT_EQ(failure, "file not saved: \r\n" + working);
        EXPECT_EQ(stay, "The changes could not be saved.\r\nQuillery stays open so that they are not lost. "
                        "Close without them?");
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->Hooked);
        EXPECT_FALSE(BookSaved);
        EXPECT_TRUE(BodyText().contains("Saved once Typed last"));

        // The kept copy fails for the full disk told already: no box of its own.
        QString leave, kept, settingsFailure;
        AnswerMessage(question, 1);
        AnswerMessage(failure);
        AnswerMessage(leave, 2);
        AnswerMessage(kept);
        AnswerMessage(settingsFailure);
        CloseAndWait();
        EXPECT_EQ(kept, "saved changes could not be kept for the next start; they stay in\r\n" + Path("Temp")
                            + "\r\nand come back in the recent books at the next start");
        EXPECT_EQ(settingsFailure, "file not saved: \r\n" + Path("Quillery.ini"));
    }
    EXPECT_TRUE(Read(working).contains("Saved once"));
    UnloadForm1();

    // Without settings the start is a first run, whose help this folder lacks.
    QString noHelp;
    AnswerMessage(noHelp);
    Start(QString());
    const int guide = RecentIndexOf("Guide");
    ASSERT_GE(guide, 0);
    EXPECT_TRUE(IsKeptBook(RecentHtml0Files.value(guide))) << RecentHtml0Files.value(guide).toStdString();
    EXPECT_TRUE(Read(RecentHtml0Files.value(guide)).contains("Saved once"));
    EXPECT_FALSE(Read(RecentHtml0Files.value(guide)).contains("Typed last"));
    CloseAndWait();
}

// The guide is edited and saved, and the program restarted; other books are
// opened and the program restarted again: the guide's recent entry still opens
// the saved edit, not a new conversion of its text file. Each book has one
// entry, at the top when opened again.
TEST_F(SavedWorkTest, SavedEditComesBackFromTheRecentList)
{
    Write(Path("books/Guide.txt"), GuideText);
    Write(Path("books/Other.html0"), "<HTML><BODY><DIV>The other book, by Bob.</DIV></BODY></HTML>");
    Write(Path("books/Third.html0"), "<HTML><BODY><DIV>A third book.</DIV></BODY></HTML>");
    Start("\"" + Path("books/Guide.txt") + "\"");
    TypeAtTheEnd(" Edited");
    ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));

    // In the same run: another book, then the guide from the list.
    OpenNewBook(Path("books/Other.html0"));
    ASSERT_TRUE(OpenAndWait([&] { form->mnuRecDocs[RecentIndexOf("Guide")]->trigger(); }));
    EXPECT_TRUE(BodyText().contains("Edited"));
    CloseAndWait();
    UnloadForm1();

    // Across runs: the guide reopens at start, other books come and the program ends twice.
    Start(QString());
    ASSERT_TRUE(BodyText().contains("Edited"));
    OpenNewBook(Path("books/Other.html0"));
    CloseAndWait();
    UnloadForm1();
    Start(QString());
    OpenNewBook(Path("books/Third.html0"));
    CloseAndWait();
    UnloadForm1();

    Start(QString());
    const int guide = RecentIndexOf("Guide");
    ASSERT_GT(guide, 0);
    ASSERT_TRUE(OpenAndWait([&] { form->mnuRecDocs[guide]->trigger(); }));
    EXPECT_TRUE(BodyText().contains("Edited")) << BodyText().toStdString();

    // The same book opened again and again keeps one entry, moved to the top.
    for (int i = 0; i < 3; ++i)
        OpenNewBook(Path("books/Other.html0"));
    EXPECT_EQ(RecentBookNames.count("Other"), 1);
    EXPECT_EQ(RecentBookNames.value(0), "Other");
    EXPECT_EQ(RecentBookNames.count("Guide"), 1);
    CloseAndWait();
    UnloadForm1();
    // Kept folders that no entry names are not left behind.
    for (const QString &folder : QDir(KeptBooksFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(RecentHtml0Files.join('\n').contains(KeptBooksFolder() + '/' + folder + '/')) << folder.toStdString();
}

// The book the last run ended on is kept where the next run finds it: opened
// from the list in a run that started on another book, it is edited there, and
// the close keeps it without a failure to tell.
TEST_F(SavedWorkTest, TheLastRunsBookOpenedFromTheListIsKeptAtTheClose)
{
    Write(Path("books/Guide.txt"), GuideText);
    Write(Path("books/Other.html0"), "<HTML><BODY><DIV>The other book, by Bob.</DIV></BODY></HTML>");
    Start("\"" + Path("books/Guide.txt") + "\"");
    CloseAndWait();
    UnloadForm1();

    Start("\"" + Path("books/Other.html0") + "\"");
    const int guide = RecentIndexOf("Guide");
    ASSERT_GT(guide, 0);
    ASSERT_TRUE(OpenAndWait([&] { form->mnuRecDocs[guide]->trigger(); }));
    TypeAtTheEnd(" Edited");
    ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
    ResetUnansweredModals();
    CloseAndWait();
    EXPECT_EQ(UnansweredModals(), 0);
    UnloadForm1();

    Start(QString());
    EXPECT_EQ(RecentBookNames.value(0), "Guide");
    EXPECT_TRUE(BodyText().contains("Edited")) << BodyText().toStdString();
    CloseAndWait();
}

// A book reopened from the list is edited where it is kept: a picture inserted
// through the picture window and one pasted from another program go into the
// book's own folder, not into that of the book the run started on, and the book
// shows them after a restart.
TEST_F(SavedWorkTest, PicturesAddedToABookReopenedFromTheListGoBesideIt)
{
    Write(Path("books/Guide.txt"), GuideText);
    Write(Path("books/Other.html0"), "<HTML><BODY><DIV>The other book, by Bob.</DIV></BODY></HTML>");
    QDir().mkpath(Path("pictures"));
    ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(Path("pictures/river.png")));
    ASSERT_TRUE(QImage(20, 10, QImage::Format_RGB32).save(Path("pictures/lake.png")));
    Start("\"" + Path("books/Guide.txt") + "\"");
    TypeAtTheEnd(" Edited");
    ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
    CloseAndWait();
    UnloadForm1();

    Start("\"" + Path("books/Other.html0") + "\"");
    const QString startFolder = BookWorkFolder;
    ASSERT_TRUE(OpenAndWait([&] { form->mnuRecDocs[RecentIndexOf("Guide")]->trigger(); }));
    const QString bookFolder = QFileInfo(CurrentHtml0File).absolutePath();
    ASSERT_NE(QDir(bookFolder), QDir(startFolder));
    const auto sources = [this] {
        QStringList names;
        const ElementCollection images = form->FileDoc->getElementsByTagName("IMG");
        for (int i = 0; i < images.length(); ++i)
            names << images.item(i).getAttribute("src", 2);
        return names;
    };

    // F5, "browse", a picture, "insert".
    TypeAtTheEnd(" ");
    Press(Qt::Key_F5);
    InsertHtmlPictureWindow &window = InsertHTMLPicture();
    AnswerNextModal([this](QDialog *dialog) {
        qobject_cast<QFileDialog *>(dialog)->selectFile(Path("pictures/river.png"));
        dialog->accept();
    });
    window.BrowseB_Click();
    window.ApplyB->click();
    window.close();
    // A picture another program put on the clipboard, pasted.
    auto *mime = new QMimeData;
    mime->setHtml("<HTML><BODY><!--StartFragment-->A lake: <IMG src=\""
                  + QUrl::fromLocalFile(Path("pictures/lake.png")).toString() + "\"><!--EndFragment--></BODY></HTML>");
    mime->setText("A lake: ");
    QGuiApplication::clipboard()->setMimeData(mime);
    TypeAtTheEnd(" ");
    Press(Qt::Key_V, Qt::ControlModifier);

    const QStringList added = sources();
    ASSERT_EQ(added.size(), 2) << form->FileDoc->body().innerHTML().toStdString();
    for (const QString &name : added) {
        EXPECT_FALSE(name.contains(u'/')) << name.toStdString();
        EXPECT_TRUE(QFile::exists(bookFolder + '/' + name)) << name.toStdString();
        EXPECT_FALSE(QFile::exists(startFolder + '/' + name)) << name.toStdString();
    }
    ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
    CloseAndWait();
    UnloadForm1();

    Start(QString());
    ASSERT_EQ(sources(), added);
    for (const QString &name : added)
        EXPECT_TRUE(QFile::exists(QFileInfo(CurrentHtml0File).absolutePath() + '/' + name)) << name.toStdString();
    CloseAndWait();
}

// The guide's text file opened again after an edit was saved offers the saved
// book: a question closed without an answer opens nothing; taken, the saved
// book opens, in the same run and after a restart; let go, a new conversion
// takes the guide's one entry and the saved folder goes at the end of the run.
TEST_F(SavedWorkTest, OpeningTheSourceAgainOffersTheSavedBook)
{
    Write(Path("books/Guide.txt"), GuideText);
    Write(Path("books/Other.html0"), "<HTML><BODY><DIV>The other book, by Bob.</DIV></BODY></HTML>");
    Start("\"" + Path("books/Other.html0") + "\"");
    OpenThroughTheDialog(Path("books/Guide.txt"));
    TypeAtTheEnd(" Edited");
    SaveThroughTheMenu();
    ASSERT_TRUE(BookSaved);
    OpenThroughTheDialog(Path("books/Other.html0"));

    QString question;
    OpenThroughTheDialog(Path("books/Guide.txt"), &question);
    EXPECT_TRUE(question.startsWith("Edits of this book were saved:\r\n")) << question.toStdString();
    EXPECT_TRUE(question.endsWith(SavedBookQuestionEnd)) << question.toStdString();
    EXPECT_EQ(RecentBookNames.value(0), "Other");

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        OpenThroughTheDialog(Path("books/Guide.txt"), &question, 1);
        EXPECT_TRUE(BodyText().contains("Edited")) << BodyText().toStdString();
        EXPECT_EQ(RecentBookNames, (QStringList {"Guide", "Other"}));
        OpenThroughTheDialog(Path("books/Other.html0"));
        CloseAndWait();
        UnloadForm1();
        Start(QString());
    }

    OpenThroughTheDialog(Path("books/Guide.txt"), &question, 2);
    EXPECT_FALSE(BodyText().contains("Edited")) << BodyText().toStdString();
    EXPECT_EQ(RecentBookNames, (QStringList {"Guide", "Other"}));
    // A conversion that holds no saved edit is asked about no more.
    OpenThroughTheDialog(Path("books/Other.html0"));
    OpenThroughTheDialog(Path("books/Guide.txt"));
    EXPECT_EQ(RecentBookNames, (QStringList {"Guide", "Other"}));
    CloseAndWait();
    // The guide is kept in LastFile; of the kept books only the other book's entry remains.
    EXPECT_EQ(QDir(KeptBooksFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList {"Other"});
}

// The case the recent list is too short for: a text opened, edited and saved,
// then 21 other books and an exit. The saved book outlives the list and comes
// back when its text is opened again, at the next start as in the same one.
TEST_F(SavedWorkTest, ASavedBookOutlivesTheRecentListAndComesBackFromItsSource)
{
    Write(Path("books/Guide.txt"), GuideText);
    StartOnStory();
    OpenThroughTheDialog(Path("books/Guide.txt"));
    TypeAtTheEnd(" Edited");
    SaveThroughTheMenu();
    for (int i = 1; i <= 21; ++i) {
        const QString other = Path(QStringLiteral("books/Other %1.html0").arg(i));
        Write(other, "<HTML><BODY><DIV>Another book.</DIV></BODY></HTML>");
        OpenThroughTheDialog(other);
    }
    ASSERT_EQ(RecentIndexOf("Guide"), 21);
    CloseAndWait();
    UnloadForm1();

    Start(QString());
    EXPECT_EQ(RecentIndexOf("Guide"), -1);
    QString question;
    OpenThroughTheDialog(Path("books/Guide.txt"), &question, 1);
    EXPECT_TRUE(question.endsWith(SavedBookQuestionEnd)) << question.toStdString();
    EXPECT_TRUE(BodyText().contains("Edited")) << BodyText().toStdString();
    EXPECT_EQ(RecentBookNames.value(0), "Guide");
    EXPECT_EQ(RecentBookNames.count("Guide"), 1);
    CloseAndWait();
    UnloadForm1();

    Start(QString());
    EXPECT_TRUE(BodyText().contains("Edited")) << BodyText().toStdString();
    CloseAndWait();
}

// Saved edits the user let go for a new conversion are not offered again after a
// restart, also when the saved book was opened where it was kept and closed, which
// leaves a second copy of it behind.
TEST_F(SavedWorkTest, EditsLetGoForANewConversionAreNotOfferedAgain)
{
    Write(Path("books/Guide.txt"), GuideText);
    Write(Path("books/Other.html0"), "<HTML><BODY><DIV>The other book, by Bob.</DIV></BODY></HTML>");
    Start("\"" + Path("books/Other.html0") + "\"");
    OpenThroughTheDialog(Path("books/Guide.txt"));
    TypeAtTheEnd(" Edited");
    SaveThroughTheMenu();
    OpenThroughTheDialog(Path("books/Other.html0"));
    CloseAndWait();
    UnloadForm1();

    // The saved book opened from its source, and the program closed on it.
    Start(QString());
    QString question;
    OpenThroughTheDialog(Path("books/Guide.txt"), &question, 1);
    ASSERT_TRUE(BodyText().contains("Edited")) << BodyText().toStdString();
    CloseAndWait();
    UnloadForm1();

    Start(QString());
    ASSERT_TRUE(BodyText().contains("Edited")) << BodyText().toStdString();
    OpenThroughTheDialog(Path("books/Other.html0"));
    OpenThroughTheDialog(Path("books/Guide.txt"), &question, 2);
    ASSERT_TRUE(question.endsWith(SavedBookQuestionEnd)) << question.toStdString();
    EXPECT_FALSE(BodyText().contains("Edited")) << BodyText().toStdString();
    CloseAndWait();
    UnloadForm1();

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Start(QString());
        OpenThroughTheDialog(Path("books/Other.html0"));
        OpenThroughTheDialog(Path("books/Guide.txt")); // no question
        EXPECT_EQ(UnansweredModals(), 0);
        EXPECT_FALSE(BodyText().contains("Edited")) << BodyText().toStdString();
        EXPECT_EQ(RecentBookNames.count("Guide"), 1);
        CloseAndWait();
        UnloadForm1();
    }
}

// "empty book" is a book of its own: the book shown before keeps its entry, and
// an empty book made again replaces only the empty one before it.
TEST_F(SavedWorkTest, AnEmptyBookTakesNoOtherBooksEntry)
{
    Write(Path("books/Guide.txt"), GuideText);
    Write(Path("books/Other.html0"), "<HTML><BODY><DIV>The other book, by Bob.</DIV></BODY></HTML>");
    Start("\"" + Path("books/Other.html0") + "\"");
    const auto emptyBook
        = [&] { ASSERT_TRUE(OpenAndWait([&] { form->MenuItem(QStringLiteral("MnEmptyBook"))->trigger(); })); };
    emptyBook();
    EXPECT_EQ(RecentBookNames, (QStringList {"NewBook", "Other"}));
    OpenThroughTheDialog(Path("books/Guide.txt"));
    emptyBook();
    EXPECT_EQ(RecentBookNames, (QStringList {"NewBook", "Guide", "Other"}));
    EXPECT_EQ(RecentBookFiles.value(0), NewBookFile);
    emptyBook();
    EXPECT_EQ(RecentBookNames, (QStringList {"NewBook", "Guide", "Other"}));
    CloseAndWait();
    UnloadForm1();

    Start(QString());
    EXPECT_EQ(RecentBookNames, (QStringList {"NewBook", "Guide", "Other"}));
    const int guide = RecentIndexOf("Guide");
    ASSERT_TRUE(OpenAndWait([&] { form->mnuRecDocs[guide]->trigger(); }));
    EXPECT_TRUE(BodyText().contains("A Short Guide")) << BodyText().toStdString();
    CloseAndWait();
}

// The other copy, run in a child process by the test below while this process
// runs the first copy: it opens its book (the story unless named), and in
// "edit" mode types and saves, then closes.
TEST_F(SavedWorkTest, DISABLED_OtherCopyOnTheSameBook)
{
    StartInFolderOf(OtherCopyFolderVariable);
    ASSERT_EQ(InstanceSerial, 2);
    const QString book = qEnvironmentVariable(OtherCopyBookVariable, QStringLiteral("Story.html0"));
    OpenNewBook(ProgramFolder + "/books/" + book);
    if (qEnvironmentVariable(OtherCopyModeVariable) == QLatin1String("edit")) {
        TypeAtTheEnd(" Saved by the other copy");
        ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
    }
    CloseAndWait();
}

// Two copies on one book, or each on its own: what either copy saved is there
// after both closed.
TEST_F(SavedWorkTest, SecondCopyClosingKeepsWhatTheOtherSaved)
{
    const struct
    {
        const char *firstCopy; // what this process's copy does
        bool firstSaves;
        const char *otherBook; // what the other copy opens
        bool fromEarlierRun;   // the story comes back from a run that saved it
    } cases[] = {
        {"looks only", false, "Story.html0", false},
        {"saves too", true, "Story.html0", false},
        {"saves its own book", true, "Other.html0", false},
        {"saves the book kept from an earlier run", true, "Story.html0", true},
        {"saves the book kept from an earlier run, the other its own", true, "Other.html0", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.firstCopy);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const bool sameBook = QLatin1String(c.otherBook) == QLatin1String("Story.html0");
        Write(Path("books/Other.html0"), "<HTML><BODY><DIV>The other book, by Bob.</DIV></BODY></HTML>");
        StartOnStory();
        if (c.fromEarlierRun) {
            TypeAtTheEnd(" Saved in an earlier run");
            ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
            CloseAndWait();
            UnloadForm1();
            Start(QString());
            ASSERT_TRUE(BodyText().contains("Saved in an earlier run"));
        }
        if (c.firstSaves) {
            TypeAtTheEnd(" Saved by the first copy");
            ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
        }

        RunOtherCopy(c.otherBook, "edit");

        QString notice;
        // Only a copy that saved the same book is told that the other's version stays.
        if (c.firstSaves && sameBook)
            AnswerMessage(notice);
        CloseAndWait();
        UnloadForm1();
        if (c.firstSaves && sameBook) {
            EXPECT_TRUE(notice.endsWith("Story (another copy)")) << notice.toStdString();
        }

        // The next start reopens the last book; the list holds every saved version.
        Start(QString());
        if (c.firstSaves) {
            EXPECT_TRUE(BodyText().contains("Saved by the first copy"));
            if (c.fromEarlierRun) {
                EXPECT_TRUE(BodyText().contains("Saved in an earlier run"));
            }
            const int others = RecentIndexOf(sameBook ? "Story (another copy)" : "Other");
            ASSERT_GT(others, 0);
            if (!sameBook) {
                EXPECT_EQ(RecentIndexOf("Story (another copy)"), -1);
            }
            ASSERT_TRUE(OpenAndWait([&] { form->mnuRecDocs[others]->trigger(); }));
        }
        EXPECT_TRUE(BodyText().contains("Saved by the other copy")) << BodyText().toStdString();
        CloseAndWait();
        UnloadForm1();
    }
}

// A second copy opens a book and ends while this copy runs; this copy, the
// last to end, keeps its own options, its book's place and its recent books,
// and the book the other copy opened joins them.
TEST_F(SavedWorkTest, TheLastCopyToEndKeepsItsOwnSettings)
{
    QByteArray longBook = "<HTML><BODY>";
    for (int i = 0; i < 200; ++i)
        longBook += "<P>Paragraph " + QByteArray::number(i) + " of a long book read to its middle.</P>";
    Write(Path("books/Long.html0"), longBook + "</BODY></HTML>");
    Write(Path("books/Other.html0"), "<HTML><BODY><DIV>The other book, by Bob.</DIV></BODY></HTML>");
    StartOnStory();
    OpenThroughTheDialog(Path("books/Long.html0"));
    form->MenuItem(QStringLiteral("MnHideMenu"))->trigger();
    ScrollMode = QStringLiteral("MS");
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_PageDown);
    ASSERT_TRUE(WaitFor([&] { return form->FileDoc->body().scrollTop() > 0; }));

    RunOtherCopy("Other.html0", "");
    CloseAndWait();
    UnloadForm1();

    Start(QString());
    EXPECT_EQ(ShowMenuBar, 0);
    EXPECT_FALSE(form->menuBar()->isVisible());
    EXPECT_EQ(RecentBookNames.value(0), "Long");
    EXPECT_TRUE(BodyText().contains("Paragraph 0"));
    EXPECT_GT(form->FileDoc->body().scrollTop(), 0);
    EXPECT_EQ(RecentBookNames.mid(1), (QStringList {"Other", "Story"}));
    CloseAndWait();
}

// A book whose name the system code page cannot hold, in a program folder whose
// path cannot be held either: the saved edit comes back at the next start, from
// the kept last book and, after another book took its place, from the recent
// list; nothing of it is removed from KeptBooks.
TEST_F(SavedWorkTest, ABookNamedInAnyScriptKeepsItsSavedEdit)
{
    const QString folder = Path(QStringLiteral("Programmé łódź"));
    QDir().mkpath(folder);
    SetProgramFileFolder(folder);
    programFolder.pointAt(folder);
    const QString book = Path(QStringLiteral("books/café Ελληνικά.txt"));
    Write(book, GuideText);
    Write(Path("books/Other.html0"), "<HTML><BODY><DIV>The other book, by Bob.</DIV></BODY></HTML>");
    Start("\"" + book + "\"");
    TypeAtTheEnd(" Edited");
    ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
    CloseAndWait();
    UnloadForm1();

    Start(QString());
    EXPECT_EQ(RecentBookNames.value(0), QStringLiteral("café Ελληνικά"));
    EXPECT_TRUE(BodyText().contains("Edited")) << BodyText().toStdString();
    OpenNewBook(Path("books/Other.html0"));
    CloseAndWait();
    UnloadForm1();
    const QStringList kept = QDir(KeptBooksFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(kept, QStringList {QStringLiteral("café Ελληνικά")});

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        Start(QString());
        const int entry = RecentIndexOf(QStringLiteral("café Ελληνικά"));
        ASSERT_GT(entry, 0);
        ASSERT_TRUE(OpenAndWait([&] { form->mnuRecDocs[entry]->trigger(); }));
        EXPECT_TRUE(BodyText().contains("Edited")) << BodyText().toStdString();
        OpenNewBook(Path("books/Other.html0"));
        CloseAndWait();
        UnloadForm1();
        EXPECT_EQ(QDir(KeptBooksFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), kept);
    }
}
