// The user's edits and the close: every change of the live book marks it
// changed, whatever made it; closing a changed book asks, and the answer
// decides what is kept for the next start.
#include "MainWindowTestSupport.h"
#include "platform/files/ProgramFolder.h"
#include "platform/testing/TestFiles.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/notes/BookmarkEditing.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace {

class BookChangeTest : public BookSessionTest
{
public:
    // Selects the text from the start of `from` to the end of `to`.
    void SelectText(const QString &from, const QString &to)
    {
        TextRange range = TextRange::create(*form->FileDoc);
        ASSERT_TRUE(range.findText(from));
        TextRange end = TextRange::create(*form->FileDoc);
        ASSERT_TRUE(end.findText(to));
        range.setEndPoint(QStringLiteral("EndToEnd"), end);
        range.select();
    }
};

} // namespace

TEST_F(BookChangeTest, EveryEditMarksTheBookChangedAndNeitherMovesNorTheSaveDo)
{
    StartOnStory();
    ASSERT_TRUE(BookSaved) << "the load itself is no change";
    ScrollMode = QStringLiteral("MS"); // the caret keys move the caret: in "PM" they page
    Press(Qt::Key_End, Qt::ControlModifier);

    const struct
    {
        const char *what;
        std::function<void(BookChangeTest &)> act;
        bool changes;
    } cases[] = {
        {"typing", [](BookChangeTest &t) { t.Type(" Tester"); }, true},
        {"Enter", [](BookChangeTest &t) { t.Press(Qt::Key_Return); }, true},
        {"Backspace", [](BookChangeTest &t) { t.Press(Qt::Key_Backspace); }, true},
        {"Delete",
         [](BookChangeTest &t) {
             t.Press(Qt::Key_Home);
             t.Press(Qt::Key_Delete);
         },
         true},
        {"cut",
         [](BookChangeTest &t) {
             t.Press(Qt::Key_Right, Qt::ShiftModifier);
             t.Press(Qt::Key_X, Qt::ControlModifier);
         },
         true},
        {"paste", [](BookChangeTest &t) { t.Press(Qt::Key_V, Qt::ControlModifier); }, true},
        {"undo", [](BookChangeTest &t) { t.Press(Qt::Key_Z, Qt::ControlModifier); }, true},
        {"redo", [](BookChangeTest &t) { t.Press(Qt::Key_Y, Qt::ControlModifier); }, true},
        {"a dragged text",
         [](BookChangeTest &t) {
             QMimeData dragged;
             dragged.setText("dragged");
             ASSERT_TRUE(t.form->HTMLread->dropMimeData(dragged, QPoint(10, 10)));
         },
         true},
        {"caret keys and a selection",
         [](BookChangeTest &t) {
             for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down})
                 t.Press(key);
             t.Press(Qt::Key_Home, Qt::ShiftModifier);
         },
         false},
        {"copy", [](BookChangeTest &t) { t.Press(Qt::Key_C, Qt::ControlModifier); }, false},
        {"a formatting command",
         [](BookChangeTest &t) {
             t.SelectText("name", "name");
             CallEntry(Entries::FormatSelectedText, QStringLiteral("bold"));
         },
         true},
        {"a corrector command",
         [](BookChangeTest &t) {
             t.SelectText("upon", "upon");
             CallEntry(Entries::InsertNonBreakingSpace);
         },
         true},
        {"a link",
         [](BookChangeTest &t) {
             t.SelectText("time", "time");
             AddOuterLink(EditingContextOf(*t.form->HTMLread), QStringLiteral("http://example.org/"));
         },
         true},
        {"a table command",
         [](BookChangeTest &t) {
             t.SelectText("Once", "Ann");
             CallEntry(Entries::ElementsToTable);
         },
         true},
        {"scrolling and a new layout",
         [](BookChangeTest &t) {
             t.form->resize(t.form->width() - 40, t.form->height() - 40);
             t.form->FileDoc->body().setScrollTop(40);
             QTest::qWait(0);
         },
         false},
    };
    for (const auto &c : cases) {
        // The save counts as no change: the book is unchanged right after it.
        ASSERT_TRUE(form->SaveCurrentHTML(CurrentHtml0File));
        ASSERT_TRUE(BookSaved) << c.what;
        const QString before = form->FileDoc->body().innerHTML();
        c.act(*this);
        EXPECT_EQ(form->FileDoc->body().innerHTML() != before, c.changes) << c.what;
        EXPECT_EQ(!BookSaved, c.changes) << c.what;
    }
    CloseAndWait(); // saved and not changed since: no question
}

TEST_F(BookChangeTest, ClosingAChangedBookAsksAndTheAnswerDecidesWhatIsKept)
{
    const struct
    {
        int button; // 1 "yes", 2 "no"
        bool typedKept;
        bool savedAfter;
    } cases[] = {{1, true, true}, {2, false, false}};
    for (const auto &c : cases) {
        StartOnStory();
        ScrollMode = QStringLiteral("MS"); // the caret keys move the caret: in "PM" they page
        Press(Qt::Key_End, Qt::ControlModifier);
        Type(" Tester");
        ASSERT_FALSE(BookSaved);
        QString question;
        AnswerMessage(question, c.button);
        CloseAndWait();
        EXPECT_EQ(question, "Current file has been changed\r\nDo you want to save the changes?");
        EXPECT_EQ(BookSaved, c.savedAfter);
        const QByteArray kept = Read(Path("LastFile/Story.html0"));
        EXPECT_TRUE(kept.contains("My name is Ann.")) << kept.constData();
        EXPECT_EQ(kept.contains("Ann. Tester"), c.typedKept) << kept.constData();
        EXPECT_TRUE(kept.trimmed().endsWith("</HTML>"));
        UnloadForm1();
    }
}

// A first book that cannot be opened leaves the window on the blank page,
// ready for typing, as a start without a book does.
TEST_F(BookChangeTest, FailedFirstOpeningShowsTheBlankPage)
{
    Write(Path("books/nine.txt"), "123456789");
    const struct
    {
        QString commandLine;
        QString message;
    } cases[] = {
        {"\"" + Path("books/missing.txt") + "\"", "File not found: \r\n" + Path("books/missing.txt")},
        {"\"" + Path("books/nine.txt") + "\"", "Empty file: \r\n" + Path("books/nine.txt")},
    };
    for (const auto &c : cases) {
        QString text;
        AnswerMessage(text);
        Start(c.commandLine);
        EXPECT_EQ(text, c.message);
        EXPECT_EQ(form->windowTitle(), "LeafwrightBlank");
        EXPECT_FALSE(StartupInProgress);
        ASSERT_TRUE(form->FileDoc && form->FileDoc->isDesignMode());
        Type("abc");
        EXPECT_TRUE(form->FileDoc->body().innerText().contains("abc"));
        AnswerMessage(text, 2);
        CloseAndWait();
        UnloadForm1();
    }
}

// The blank page is no book of the user's: a copy on it (its first book
// could not be opened) keeps it out of the recent list, leaves the kept book
// to the next start, and a book opened from it comes before the last one.
TEST_F(BookChangeTest, TheBlankPageNeverBecomesTheKeptBookNorARecentEntry)
{
    StartOnStory();
    CloseAndWait();
    UnloadForm1();
    const QByteArray kept = Read(Path("LastFile/Story.html0"));
    ASSERT_TRUE(kept.trimmed().endsWith("</HTML>"));
    const QString missing = "\"" + Path("books/missing.txt") + "\"";

    QString message;
    AnswerMessage(message);
    Start(missing);
    ASSERT_EQ(form->windowTitle(), "LeafwrightBlank");
    EXPECT_EQ(RecentBookNames.value(0), "Story");
    CloseAndWait();
    UnloadForm1();
    EXPECT_EQ(Read(Path("LastFile/Story.html0")), kept);
    EXPECT_EQ(QDir(Path("LastFile")).entryList(QDir::Files), QStringList {"Story.html0"});

    Start(QString());
    EXPECT_EQ(form->windowTitle(), "Story");
    CloseAndWait();
    UnloadForm1();

    AnswerMessage(message);
    Start(missing);
    Write(Path("books/Other.html0"), AnnsStoryPage);
    QString other = Path("books/Other.html0");
    form->New_File_Open();
    const int before = loads;
    form->Show_book(other);
    ASSERT_TRUE(WaitForLoad(form, before));
    EXPECT_EQ(RecentBookNames.mid(0, 2), (QStringList {"Other", "Story"}));
    CloseAndWait();
}

namespace {

// Another running copy of the program, as this one sees it: the running lock
// held and the counter counting it.
class OtherCopy
{
public:
    explicit OtherCopy(const QString &folder)
    {
        fd = ::open(QFile::encodeName(folder + "/ProgInstances.lock").constData(), O_RDWR | O_CREAT, 0644);
        ::flock(fd, LOCK_SH);
        QFile counter(folder + "/ProgInstances.dat");
        if (!counter.exists() && counter.open(QIODevice::WriteOnly))
            counter.write(" 1 \r\n 1 \r\n");
    }
    ~OtherCopy() { ::close(fd); }

private:
    int fd = -1;
};

} // namespace

// Copies on one program folder, closed in either order: the copy with the
// book keeps it, whichever closes last writes the settings, and the next
// start opens the book they name, with the edit answered "yes".
TEST_F(BookChangeTest, CopiesClosedInEitherOrderKeepTheBookAndTheSettings)
{
    const struct
    {
        const char *what;
        bool bookCopyIsFirst; // the copy with the book started first (it read the settings)
        bool bookCopyClosesLast;
        int others; // copies on the blank page beside it
    } cases[] = {
        {"first copy with the book closes first", true, false, 1},
        {"first copy with the book closes last", true, true, 1},
        {"further copy with the book closes first", false, false, 1},
        {"further copy with the book closes last", false, true, 1},
        {"three copies, the book's closes first", false, false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        Write(Path("books/Story.html0"), AnnsStoryPage);
        {
            std::optional<OtherCopy> before;
            if (!c.bookCopyIsFirst)
                before.emplace(dir.path());
            Start("\"" + Path("books/Story.html0") + "\"");
        }
        ScrollMode = QStringLiteral("MS"); // the caret keys move the caret: in "PM" they page
        Press(Qt::Key_End, Qt::ControlModifier);
        Type(" Tester");
        std::vector<std::unique_ptr<OtherCopy>> running;
        if (!c.bookCopyClosesLast)
            running.push_back(std::make_unique<OtherCopy>(dir.path()));
        QString question;
        AnswerMessage(question, 1);
        CloseAndWait();
        UnloadForm1();
        EXPECT_TRUE(Read(Path("LastFile/Story.html0")).contains("Ann. Tester"));
        EXPECT_TRUE(FileExists(Path("Quillery.ini")));
        // The copies on the blank page end now, the last of them on its own.
        for (int i = 0; i < c.others && !c.bookCopyClosesLast; ++i) {
            {
                const OtherCopy starting(dir.path());
                Start(QString());
            }
            running.clear();
            if (i + 1 < c.others)
                running.push_back(std::make_unique<OtherCopy>(dir.path()));
            CloseAndWait();
            UnloadForm1();
        }
        running.clear();
        ASSERT_TRUE(FileExists(Path("Quillery.ini")));
        ASSERT_FALSE(FileExists(Path("ProgInstances.dat")));

        Start(QString()); // the next start
        EXPECT_EQ(form->windowTitle(), "Story");
        EXPECT_TRUE(form->FileDoc->body().innerText().contains("Ann. Tester"));
        CloseAndWait();
        UnloadForm1();
    }
}

// Three copies on the blank page, started on a fresh program folder: the
// last to close leaves the settings, whichever it is.
TEST_F(BookChangeTest, LastOfThreeBlankCopiesWritesTheSettings)
{
    std::optional<OtherCopy> first(std::in_place, dir.path()), second(std::in_place, dir.path());
    Start(QString());
    EXPECT_EQ(form->windowTitle(), "LeafwrightBlank");
    first.reset();
    second.reset();
    CloseAndWait();
    EXPECT_TRUE(FileExists(Path("Quillery.ini")));
    EXPECT_FALSE(FolderExists(Path("LastFile")));
}

// The settings are the last step of a close: a close that stops before them
// (killed, or a full disk) leaves the kept book they still name whole.
TEST_F(BookChangeTest, KeptBookTheSettingsNameSurvivesACloseCutShortBeforeThem)
{
    Write(Path("books/Old.html0"), AnnsStoryPage);
    Start("\"" + Path("books/Old.html0") + "\"");
    CloseAndWait();
    UnloadForm1();
    const QByteArray oldKept = Read(Path("LastFile/Old.html0"));
    const qint64 settingsSize = QFileInfo(Path("Quillery.ini")).size();
    ASSERT_TRUE(oldKept.endsWith("</BODY></HTML>"));

    StartOnStory();
    ASSERT_LT(QFileInfo(CurrentHtml0File).size(), settingsSize);
    QString settingsFailure;
    AnswerMessage(settingsFailure);
    {
        const FileSizeLimit fullDisk(settingsSize - 1); // the book fits, the settings do not
        CloseAndWait();
    }
    UnloadForm1();
    EXPECT_EQ(settingsFailure, "file not saved: \r\n" + Path("Quillery.ini"));
    EXPECT_EQ(Read(Path("LastFile/Old.html0")), oldKept);

    Start(QString());
    EXPECT_EQ(form->windowTitle(), "Old");
    CloseAndWait();
}

// A program folder where no work folder can be made: one message naming the
// folder, the start ends in a usable window, and a later opening keeps the
// reason on the status line without saying it again.
TEST_F(BookChangeTest, ProgramFolderThatCannotBeWrittenIsSaidOnce)
{
    Write(Path("books/Story.html0"), AnnsStoryPage);
    Write(Path("Temp"), "not a folder"); // stands in for a folder without write access (tests may run as root)
    QString message;
    AnswerMessage(message);
    form = Form1();
    form->Form_Load("\"" + Path("books/Story.html0") + "\"");
    EXPECT_EQ(message, "the program folder cannot be written: " + ProgramFolder);
    EXPECT_FALSE(StartupInProgress);
    EXPECT_EQ(form->windowTitle(), " Quillery");

    QString path = Path("books/Story.html0");
    form->Show_book(path); // no second message: none is answered
    EXPECT_EQ(form->StatusPanel("msg")->text(), "the program folder cannot be written: " + ProgramFolder);
    CloseAndWait();
}

// A book opens at its own place: one never read before starts at its top, wherever the book
// read before it was left, whether it is named on the command line or opened in the session;
// and each keeps its own place in the recent list.
TEST_F(BookChangeTest, ANewBookOpensAtItsStartNotWhereTheBookBeforeWasLeft)
{
    QByteArray page = "<HTML><HEAD><META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>"
                      "</HEAD><BODY>";
    for (int i = 0; i < 300; ++i)
        page += "<DIV>Paragraph " + QByteArray::number(i) + " of a book much taller than its view.</DIV>";
    page += "</BODY></HTML>";
    for (const char *name : {"First", "Second", "Third"})
        Write(Path(QStringLiteral("books/%1.html0").arg(QLatin1String(name))), page);
    const auto top = [this] { return form->FileDoc->body().scrollTop(); };

    Start("\"" + Path("books/First.html0") + "\"");
    HtmlElement body = form->FileDoc->body();
    body.setScrollTop(body.scrollHeight()); // read to the end
    ASSERT_GT(top(), 0);
    CloseAndWait();
    UnloadForm1();

    Start("\"" + Path("books/Second.html0") + "\"");
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(RecentBookNames.mid(0, 2), (QStringList {"Second", "First"}));
    EXPECT_EQ(RecentScrollPositions.value(0), 0);
    EXPECT_GT(RecentScrollPositions.value(1), 0.5);

    form->FileDoc->body().setScrollTop(form->FileDoc->body().scrollHeight());
    ASSERT_GT(top(), 0);
    form->New_File_Open();
    const int before = loads;
    QString third = Path("books/Third.html0");
    form->Show_book(third);
    ASSERT_TRUE(WaitForLoad(form, before));
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(RecentBookNames.mid(0, 3), (QStringList {"Third", "Second", "First"}));
    EXPECT_EQ(RecentScrollPositions.value(0), 0);
    EXPECT_GT(RecentScrollPositions.value(1), 0.5);
    CloseAndWait();
}
