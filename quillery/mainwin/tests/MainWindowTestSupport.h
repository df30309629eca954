// A program folder of its own for each test, the globals the main window needs,
// and answers for the message box.
#pragma once

#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/WaitFor.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

class MainWindowTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString savedCurrent = QDir::currentPath();
    QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    ScopedProgramFolder programFolder;
    // Each test starts as a new run of the program would, and leaves these as it found them: no book on
    // view, and no scroll of the view's own bar pending.
    ScopedChange<OpenBook> book{ShownBook, OpenBook()};
    ScopedChange<bool> pageKeyScrolled{PageKeyScrolled, false};
    ScopedChange<bool> scrollBarResync{ScrollBarResync, false};
    ScopedChange<bool> scrollBarReset{ScrollBarReset, false};
    ScopedChange<bool> scrollThumbDragged{ScrollThumbDragged, false};
    ScopedChange<double> lastScrollBarValue{LastScrollBarValue, 0};

    void SetUp() override
    {
        // The per-user settings store (the toolbar's layout) lies in the test's own folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        SetProgramFileFolder(dir.path());
        programFolder.pointAt(dir.path());
        ClearModalAnswers();
        ResetUnansweredModals();
    }
    void TearDown() override
    {
        if (Form1Loaded())
            UnloadForm1();
        // The tool window outlives the main window here: deleted, not closed, which would store its place
        // in the settings.
        if (ToolFloatFLoaded())
            delete ToolFloatF();
        EXPECT_EQ(PendingModalAnswers(), 0);
        EXPECT_EQ(UnansweredModals(), 0);
        ClearModalAnswers();
        QDir::setCurrent(savedCurrent);
        SetProgramFileFolder(QString());
        if (savedConfigHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    static void Write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Queues an answer for the next message box: its text goes to `text`;
    // `button` 1 or 2 clicks that button (0 closes the box); `tick` ticks its check box.
    static void AnswerMessage(QString &text, int button = 0, bool tick = false)
    {
        AnswerNextModal([&text, button, tick](QDialog *w) {
            auto *box = qobject_cast<MsgFormWindow *>(w);
            ASSERT_NE(box, nullptr);
            text = box->text1->text();
            if (tick)
                box->DoNotShowB->setChecked(true);
            if (button == 1)
                box->BoxBut->click();
            else if (button == 2)
                box->But2->click();
            else
                box->close();
        });
    }

    // Waits for the book view to finish loading the book.
    static bool WaitForLoad(Form1Window *form, int before)
    {
        return WaitFor([&] { return loads > before; });
    }
    static inline int loads = 0;
    static void CountLoads(Form1Window *form)
    {
        QObject::connect(form, &Form1Window::BookLoadFinished, [] { ++loads; });
    }
};

inline const QByteArray AnnsStoryPage
    = "<HTML><HEAD><META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>"
      "</HEAD><BODY><DIV id=FirstPar>Once upon a time.</DIV><DIV>My name is Ann.</DIV>"
      "</BODY></HTML>";

// A main window under test, with keys sent to its book view.
class BookKeysTest : public MainWindowTest
{
public:
    Form1Window *form = nullptr;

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
};

// A session on a book: the program started on a command line, keys sent to
// the book view, and the close.
class BookSessionTest : public BookKeysTest
{
public:
    void Start(const QString &commandLine)
    {
        form = Form1();
        CountLoads(form);
        const int before = loads;
        form->Form_Load(commandLine);
        ASSERT_TRUE(WaitForLoad(form, before));
        form->HTMLread->setFocus();
    }
    // A child process's session: the program folder is the one its parent
    // test named in the environment `variable`.
    void StartInFolderOf(const char *variable)
    {
        const QString folder = qEnvironmentVariable(variable);
        ASSERT_FALSE(folder.isEmpty());
        SetProgramFileFolder(folder);
        programFolder.pointAt(folder);
        Start(QString());
    }
    void StartOnStory()
    {
        Write(Path("books/Story.html0"), AnnsStoryPage);
        Start("\"" + Path("books/Story.html0") + "\"");
    }
    void CloseAndWait()
    {
        form->close();
        ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
    }
};
