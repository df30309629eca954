// The user's edits and the close: every change of the live book marks it
// changed, whatever made it; closing a changed book asks, and the answer
// decides what is kept for the next start.
#include "MainWindowTestSupport.h"
#include "quillery/core/FileOperations.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/view/HtmlView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

namespace {

const QByteArray StoryPage = "<HTML><HEAD><META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>"
                             "</HEAD><BODY><DIV id=FirstPar>Once upon a time.</DIV><DIV>My name is Ann.</DIV>"
                             "</BODY></HTML>";

class BookChangeTest : public MainWindowTest
{
public:
    Form1Window *form = nullptr;

    void Start(const QString &commandLine)
    {
        form = Form1();
        CountLoads(form);
        const int before = loads;
        form->Form_Load(commandLine);
        ASSERT_TRUE(WaitForLoad(form, before));
        form->HTMLread->setFocus();
    }
    void StartOnStory()
    {
        Write(Path("books/Story.htm"), StoryPage);
        Start("\"" + Path("books/Story.htm") + "\"");
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(form->HTMLread, &event);
    }
    void Type(const QString &text)
    {
        for (const QChar c : text)
            Press(c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
    }
    void CloseAndWait()
    {
        form->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
    }
};

} // namespace

TEST_F(BookChangeTest, EveryEditMarksTheBookChangedAndNeitherMovesNorTheSaveDo)
{
    StartOnStory();
    ASSERT_TRUE(BookSaved) << "the load itself is no change";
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
        EXPECT_TRUE(kept.endsWith("</BODY></HTML>"));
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
