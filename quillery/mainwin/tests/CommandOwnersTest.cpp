// The main window with its real owners (no recorder) on a loaded book: every
// command a user can reach finds its owner, and the owners that were missing
// do their work from every surface that reaches them.
#include "BookViewFixture.h"
#include "platform/forms/ToolbarControl.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/SaveDialogAnswer.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/TextRange.h"
#include "quillery/bookwin/MakeLwFileF.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/fb2window/Fb2DescriptionViewer.h"
#include "quillery/fb2window/Fb2F.h"
#include "quillery/mainwin/MainMenuTree.h"
#include "quillery/mainwin/PopupMenuTrees.h"
#include "quillery/mainwin/PopupMenuWindow.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/mainwin/ToolFloatWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include <QString>
#include <QStringList>
#include <functional>

namespace {

const QByteArray WalkPage = "<HTML><BODY><DIV align=center><B>The Title</B></DIV>"
                            "<DIV id=FirstPar>Once upon a time.</DIV><DIV>My name is Ann.</DIV>"
                            "<TABLE border=1><TR><TD>one</TD><TD>two</TD></TR></TABLE></BODY></HTML>";

class CommandOwnersTest : public BookViewTest
{
protected:
    ScopedChange<QString> linkMode {LinkFollowMode, LinkFollowMode};

    QString ToolbarKey(int index) const { return form->Toolbar1->Button(index).Key; }
    int ToolbarIndex(const QString &key) const
    {
        for (int i = 0; i < form->Toolbar1->ButtonCount(); ++i)
            if (ToolbarKey(i) == key)
                return i;
        return -1;
    }
    // Closes every window but the main one (and `keep`), as the user would by its close box.
    void CloseOtherWindows(QWidget *keep = nullptr)
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != form && window != keep && window->isVisible())
                window->close();
    }
    // The commands work on a selection; a book that another one replaced has none to make.
    void SelectFirstParagraph()
    {
        if (!form->FileDoc || !form->FileDoc->getElementById("FirstPar"))
            return;
        TextRange range = selectionOf(*form->FileDoc).createRange();
        range.moveToElementText(form->FileDoc->getElementById("FirstPar"));
        range.select();
    }
};

TEST_F(CommandOwnersTest, EveryMenuItemKeyButtonAndFunctionKeyReachesAnOwner)
{
    StartOn("Story.html0", WalkPage);
    QStringList missing;
    int steps = 0;
    // One user action: the modal windows it opens are closed through the seam, the other windows
    // it opens are closed afterwards, and the editor comes back for the next one.
    const auto step = [&](const QString &what, const std::function<void()> &act, QWidget *keep = nullptr) {
        ++steps;
        form->StatusPanel("msg")->clear();
        SelectFirstParagraph();
        for (int i = 0; i < 3; ++i)
            AnswerNextModal([](QDialog *window) { window->close(); });
        act();
        QCoreApplication::processEvents();
        const QString msg = Msg();
        if (msg.startsWith("not available yet") && msg != "not available yet: Duredir Book Portal")
            missing << what + " -> " + msg;
        CloseOtherWindows(keep);
        ClearModalAnswers();
        ResetUnansweredModals();
    };
    const auto toMode = [](const char *mode) {
        if ((ReaderMode != 0) != (QLatin1String(mode) == QLatin1String("LwReader")))
            RunCommand(Entries::SwitchEditorReaderMode, QLatin1String(mode));
    };
    // Items that end the program or replace the book come after the rest.
    const QStringList last = {"MnEmptyBook", "MnReloadBook", "MnMyFirstBook"};
    const auto walkMenuBar = [&](bool lastOnes) {
        for (const MainMenuItem &item : MainMenuItems()) {
            if (item.kind == MainMenuItem::Kind::Separator || item.kind == MainMenuItem::Kind::Submenu
                || item.name == "MnExit" || last.contains(item.name) != lastOnes)
                continue;
            step("menu " + item.name, [&] {
                toMode("LwEditor");
                QAction *action = form->MenuItem(item.name);
                action->setEnabled(true);
                action->trigger();
            });
        }
    };
    walkMenuBar(false);
    const struct
    {
        PopupMenuWindow *window;
        const std::vector<MainMenuItem> &items;
        const char *mode;
    } popups[] = {
        {form->MenuEditorF(), EditorMenuItems(), "LwEditor"},
        {form->MenuTableF(), TableMenuItems(), "LwEditor"},
        {form->MenuReaderF(), ReaderMenuItems(), "LwReader"},
    };
    for (const auto &popup : popups)
        for (const MainMenuItem &item : popup.items) {
            if (item.kind == MainMenuItem::Kind::Separator || item.kind == MainMenuItem::Kind::Submenu)
                continue;
            step("context menu " + item.name, [&] {
                toMode(popup.mode);
                QAction *action = popup.window->Item(item.name);
                action->setEnabled(true);
                action->trigger();
            });
        }
    toMode("LwEditor");
    for (int i = 0; i < form->Toolbar1->ButtonCount(); ++i)
        if (!ToolbarKey(i).isEmpty())
            step("toolbar " + ToolbarKey(i), [&] {
                toMode("LwEditor");
                form->ToolbarKeyCommand(ToolbarKey(i));
            });
    // The tool window stays open while its buttons are walked.
    ToolFloatFWindow *tool = ToolFloatF(form);
    tool->show();
    const struct
    {
        ToolbarControl *bar;
        void (ToolFloatFWindow::*click)(const QString &);
    } strips[] = {
        {tool->ToolbarCorrect, &ToolFloatFWindow::ToolbarCorrect_ButtonClick},
        {tool->ToolbarFormat, &ToolFloatFWindow::ToolbarFormat_ButtonClick},
        {tool->ToolbarUpDown, &ToolFloatFWindow::ToolbarUpDown_ButtonClick},
    };
    for (const auto &strip : strips)
        for (int i = 0; i < strip.bar->ButtonCount(); ++i) {
            const QString key = strip.bar->Button(i).Key;
            if (!key.isEmpty())
                step(
                    "tool window " + key,
                    [&] {
                        toMode("LwEditor");
                        (tool->*strip.click)(key);
                    },
                    tool);
        }
    UnloadToolFloatF();
    for (int f = 0; f < 12; ++f)
        step(QStringLiteral("F%1").arg(f + 1), [&] {
            toMode("LwEditor");
            Press(Qt::Key_F1 + f);
        });
    walkMenuBar(true);

    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
    EXPECT_GT(steps, 300);
}

// Verexa starts, without a file, from its key, its menu item and its toolbar button.
TEST_F(CommandOwnersTest, VerexaStartsFromF11TheToolsMenuAndTheToolbar)
{
    StartOn("Story.html0", AnnsStoryPage);
    const QString started = Path("verexa-started");
    Write(Path("verexa"), "#!/bin/sh\necho \"$#\" >> \"" + started.toUtf8() + "\"\n");
    QFile::setPermissions(Path("verexa"), QFile::permissions(Path("verexa")) | QFileDevice::ExeOwner);
    const struct
    {
        const char *surface;
        std::function<void()> act;
    } cases[] = {
        {"F11", [&] { Press(Qt::Key_F11); }},
        {"Tools > Verexa", [&] { form->MenuItem("MnVerexa")->trigger(); }},
        {"toolbar button",
         [&] { QTest::mouseClick(form->Toolbar1->ButtonWidget(ToolbarIndex("Verexa")), Qt::LeftButton); }},
    };
    for (const auto &c : cases) {
        QFile::remove(started);
        form->StatusPanel("msg")->clear();
        c.act();
        // The shell creates the file before it writes the line: wait for the whole line.
        EXPECT_TRUE(WaitFor([&] { return Read(started).endsWith('\n'); })) << c.surface;
        EXPECT_EQ(Read(started), "0\n") << c.surface << ": no file is given";
        EXPECT_TRUE(Msg().isEmpty()) << c.surface;
    }
    // Without the program the user is told so.
    QFile::remove(Path("verexa"));
    QString message;
    AnswerMessage(message);
    Press(Qt::Key_F11);
    EXPECT_EQ(message, "verexa not found");
}

// "make fb2" from the toolbar, the tool window, F8 and the File menu asks about notes that were
// never formatted and opens the export only when the user goes on. The chapter bookmarks that a
// contents makes are no notes: a book holding only those opens the export without a question.
TEST_F(CommandOwnersTest, EveryExportEntryAsksAboutUnformattedNotesAlike)
{
    ScopedChange<qint16> forLibrary(Fb2BookForLibrary, 1);
    const auto exportOpen = [] { return Fb2FExists() && Fb2F().isVisible(); };
    const struct
    {
        const char *surface;
        std::function<void()> act;
    } entries[] = {
        {"toolbar", [&] { form->ToolbarKeyCommand("make fb2"); }},
        {"tool window", [&] { ToolFloatF(form)->ToolbarUpDown_ButtonClick("make fb2"); }},
        {"F8", [&] { Press(Qt::Key_F8); }},
        {"File menu", [&] { form->MenuItem("MnMakeDuredirBookFile")->trigger(); }},
    };
    const struct
    {
        const char *name;
        QByteArray page;
        bool asks;
    } books[] = {
        {"Story.html0",
         "<HTML><BODY><DIV>Once<A href=\"#n1\">1</A> upon a time.</DIV>"
         "<DIV><A name=n1></A>1 The note.</DIV></BODY></HTML>",
         true},
        {"Chapters.html0",
         "<HTML><BODY><SPAN id=BCONTENTS><DIV><A id=lwl__1 href=\"#lwn__1\">Chapter 1</A></DIV></SPAN>"
         "<DIV align=center><A id=lwb__1 name=lwn__1>Chapter 1</A></DIV><DIV>The road went on.</DIV></BODY></HTML>",
         false},
    };
    for (const auto &book : books) {
        StartOn(book.name, book.page);
        for (const auto &entry : entries) {
            // 1: "no", do not go on; 2: "yes", go on without formatting.
            for (int button : {1, 2}) {
                QString question;
                if (book.asks)
                    AnswerMessage(question, button);
                ResetUnansweredModals();
                entry.act();
                EXPECT_EQ(UnansweredModals(), 0) << book.name << " " << entry.surface;
                EXPECT_EQ(question.startsWith("Warning. The book contains notes but they are not formatted."),
                          book.asks)
                    << book.name << " " << entry.surface;
                // The advice names the menu item that marks the notes.
                EXPECT_EQ(question.contains("- Format -> " + form->MenuItem("MnNoteBlock")->text() + "."), book.asks)
                    << question.toStdString();
                EXPECT_EQ(exportOpen(), !book.asks || button == 2)
                    << book.name << " " << entry.surface << " button " << button;
                if (Fb2FExists())
                    Fb2F().close();
                UnloadToolFloatF();
            }
        }
    }
}

// A book that loads while the export windows are open refreshes them and hands the focus to
// them, the own-format window last; an edit of the book refreshes them and leaves the focus
// with the book.
TEST_F(CommandOwnersTest, OpenExportWindowsTakeTheFocusWhenABookLoads)
{
    StartOn("Story.html0", WalkPage);
    const auto activeIs
        = [](QWidget *window) { return WaitFor([window] { return QApplication::activeWindow() == window; }); };
    const auto reload = [&] {
        form->activateWindow();
        ASSERT_TRUE(activeIs(form));
        const int before = loads;
        form->MenuItem("MnReloadBook")->trigger();
        ASSERT_TRUE(WaitForLoad(form, before));
    };
    Press(Qt::Key_F8);
    ASSERT_TRUE(Fb2FExists() && Fb2F().isVisible());
    reload();
    EXPECT_TRUE(activeIs(&Fb2F()));

    Press(Qt::Key_F10);
    ASSERT_TRUE(MakeLwFileFExists() && MakeLwFileF()->isVisible());
    reload();
    EXPECT_TRUE(activeIs(MakeLwFileF()));

    form->activateWindow();
    ASSERT_TRUE(activeIs(form));
    RunCommand(Entries::RemoveAllPageBreaks);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), form);
    Fb2F().close();
    MakeLwFileF()->close();
}

// The reader menu shows "DuredirBook description" only for a book with a saved description,
// and the item and the book's description link open the description viewer.
TEST_F(CommandOwnersTest, TheBookDescriptionOpensFromTheReaderMenuAndTheDescriptionLink)
{
    LinkFollowMode = QStringLiteral("single click");
    StartOn("Story.html0",
            "<HTML><BODY><DIV>Once upon a time.</DIV>"
            "<DIV><A id=\"Duredir_Book_Description||link\" href=\"#\">Book description</A></DIV>"
            "</BODY></HTML>");
    const QString description
        = BookWorkFolder + '/' + QFileInfo(CurrentBookFile).completeBaseName() + "Description.html0";
    RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwReader"));
    ASSERT_TRUE(ReaderMode);
    HtmlElement link = form->FileDoc->getElementById("Duredir_Book_Description||link");
    ASSERT_TRUE(link);
    PopupMenuWindow *menu = form->MenuReaderF();
    QAction *item = menu->Item("MnDuredirBookDescription");
    const struct
    {
        const char *surface;
        std::function<void()> act;
    } cases[] = {
        {"reader menu", [&] { item->trigger(); }},
        {"description link",
         [&] {
             TextRange range = selectionOf(*form->FileDoc).createRange();
             range.moveToElementText(link);
             Click(range.getBoundingClientRect().center());
         }},
    };
    Fb2DescriptionWindow &viewer = Fb2DescriptionViewer();
    for (bool saved : {false, true}) {
        if (saved)
            Write(description, "<HTML><BODY>The book's description.</BODY></HTML>");
        form->ShowReaderContextMenu();
        EXPECT_EQ(item->isVisible(), saved);
        for (const auto &c : cases) {
            viewer.close();
            form->StatusPanel("msg")->clear();
            c.act();
            EXPECT_EQ(viewer.isVisible(), saved) << c.surface;
            EXPECT_TRUE(Msg().isEmpty()) << c.surface;
        }
    }
    viewer.close();
}

// The corrector strip's element keys: "select down" steps over the centred
// line to each block in turn, "unselect last element" takes the last block
// out of a selection.
TEST_F(CommandOwnersTest, ElementSteppingKeysOfTheToolWindowMoveTheSelection)
{
    StartOn("Story.html0", WalkPage);
    ToolFloatFWindow *tool = ToolFloatF(form);
    tool->show();
    ScopedChange<int> index {CurrentElementIndex, 0};
    ScopedChange<int> scrollTop {CurrentElementScrollTop, form->FileDoc->body().scrollTop()};
    const auto selected = [&] { return selectionOf(*form->FileDoc).createRange().text().trimmed(); };
    for (const char *expected : {"Once upon a time.", "My name is Ann."}) {
        tool->ToolbarCorrect_ButtonClick("select down");
        EXPECT_EQ(selected(), expected);
    }

    TextRange range = selectionOf(*form->FileDoc).createRange();
    range.moveToElementText(form->FileDoc->getElementById("FirstPar"));
    TextRange last = TextRange::create(*form->FileDoc);
    ASSERT_TRUE(last.findText("Ann"));
    range.setEndPoint("EndToEnd", last);
    range.select();
    tool->ToolbarCorrect_ButtonClick("unselect last element");
    EXPECT_EQ(selected(), "Once upon a time.");
    UnloadToolFloatF();
}

// "Save book as" with hyphenations hyphenates in the book's own language when the
// book language is "auto" (the default): the Russian rule for "й" in a text as it
// comes, and the German umlauts as vowels in a book whose letters stand as written.
TEST_F(CommandOwnersTest, HyphenationFindsTheBooksLanguageInItsText)
{
    const ScopedChange<QString> language(BookLanguage, QStringLiteral("auto"));
    const QString russian = QString::fromUtf16(u"Глава первая\r\n\r\n    Майор вошёл в комнату, и майор сел у окна.\r\n"
                                               u"    Старый майор долго молчал, глядя на дорогу.\r\n"
                                               u"    Потом майор встал и ушёл.\r\n");
    const QString german = QString::fromUtf16(u"<HTML><HEAD><META content=\"text/html; charset=utf-8\" "
                                              u"http-equiv=Content-Type></HEAD><BODY>"
                                              u"<DIV align=justify>Das Mädchen war schön und klug.</DIV>"
                                              u"<DIV align=justify>Über die Brücke ging das Mädchen nach Hause.</DIV>"
                                              u"</BODY></HTML>");
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char16_t *hyphenated; // a word as only the book's language hyphenates it
    } books[] = {
        {"Russian.txt", russian.toUtf8(), u"май\u00ADор"},
        {"German.html0", german.toUtf8(), u"Mäd\u00ADc\u00ADhen"},
    };
    for (const auto &book : books) {
        SCOPED_TRACE(book.name);
        StartOn(QString::fromLatin1(book.name), book.bytes);
        const QString target = Path(QStringLiteral("out/") + QString::fromLatin1(book.name) + QStringLiteral(".html"));
        QDir().mkpath(Path(QStringLiteral("out")));
        AnswerNextModal([&target](QDialog *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            ASSERT_TRUE(dialog);
            dialog->selectNameFilter(QStringLiteral("HTML with hyphenations (*.html)"));
            dialog->selectFile(target);
            static_cast<QDialog *>(dialog)->accept();
        });
        RunCommand(Entries::SaveBookAs);
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        EXPECT_TRUE(text.contains(QString::fromUtf16(book.hyphenated))) << text.toStdString();
        UnloadForm1();
    }
}

// "Save book as" gives a name typed without its extension the chosen type's and
// asks once, about the file it writes: an existing "kept.txt" is replaced only
// when the answer is Yes, and the file "kept" of the name typed is never asked
// about nor written.
TEST_F(CommandOwnersTest, SaveBookAsAsksOnceAboutTheFileItWrites)
{
    StartOn("Story.html0", WalkPage);
    QDir().mkpath(Path("out"));
    const QString target = Path("out/kept.txt");
    const struct
    {
        const char *typed;
        QMessageBox::StandardButton answer;
    } cases[] = {{"kept", QMessageBox::No}, {"kept.txt", QMessageBox::No}, {"kept", QMessageBox::Yes}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.answer == QMessageBox::Yes ? " yes" : " no"));
        Write(target, "the text kept");
        Write(Path("out/kept"), "a file of the name typed");
        QString dialogsQuestion;
        AnswerNextModal([&](QDialog *dialog) {
            AcceptSaveDialog(dialog, Path(QStringLiteral("out/") + QLatin1String(c.typed)), dialogsQuestion,
                             QStringLiteral("Text files (*.txt)"));
        });
        QString question;
        AnswerNextModal([&](QDialog *box) {
            question = static_cast<QMessageBox *>(box)->text();
            box->done(c.answer);
        });
        RunCommand(Entries::SaveBookAs);
        EXPECT_EQ(PendingModalAnswers(), 0);
        EXPECT_EQ(dialogsQuestion, QString());
        EXPECT_EQ(question, "File exists:\r\n" + target + "\r\nReplace?");
        EXPECT_EQ(Read(target) == "the text kept", c.answer == QMessageBox::No);
        EXPECT_TRUE(Read(target).contains("Once upon a time.") == (c.answer == QMessageBox::Yes));
        EXPECT_EQ(Read(Path("out/kept")), "a file of the name typed");
        ClearModalAnswers();
    }
}

} // namespace
