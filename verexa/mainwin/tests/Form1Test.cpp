#include "verexa/mainwin/Form1.h"
#include "verexa/tools/FbTagListF.h"

#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/ToolbarControl.h"
#include "platform/process/DesktopActions.h"
#include "platform/sound/Sound.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/UndoAroundMark.h"
#include "platform/testing/WaitFor.h"
#include "platform/testing/WindowTexts.h"
#include "platform/web/DomEvents.h"
#include "platform/web/EditCommands.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/charswin/SpecialCharactersF.h"
#include "platform/web/HtmlSerializer.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/findwin/FindField.h"
#include "quillery/findwin/FindReplaceWbF.h"
#include "quillery/reader/TemporalBookmark.h"
#include "quillery/spell/SpellCheckF.h"
#include "quillery/toolbar/frmTBCustomise.h"
#include "verexa/core/CaretPosition.h"
#include "verexa/core/CleanUpFile.h"
#include "verexa/core/CommandLine.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/core/ViewText.h"
#include "verexa/editor/EditorState.h"
#include "verexa/mainwin/CommLineInfoF.h"
#include "verexa/mainwin/CommandLineValidation.h"
#include "verexa/mainwin/VerexaDialogs.h"
#include "verexa/tools/CleanUpF.h"
#include "verexa/tools/SchemaViewerF.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QApplication>
#include <QDropEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <set>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using namespace verexa;

namespace {

const QString bin = QStringLiteral(LW_PROGRAM_FOLDER);

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray book()
{
    return readFile(QStringLiteral(VEREXA_BOOK_FIXTURE)); // the core's round-trip book
}

int xmllintSchema(const QString &path)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                              bin + QStringLiteral("/Verexa Office/Schemas/DuredirBook.xsd"), path});
    xmllint.waitForFinished(30000);
    return xmllint.exitCode();
}

// A program folder of its own with the shipped schemas, and the window fresh.
struct VerexaWindow : ::testing::Test {
    QTemporaryDir folder;
    ScopedProgramFolder programFolder;
    QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path())); // the toolbar layout's store
        programFolder.pointAt(folder.path());
        InitVerexaGlobals();
        for (const char *schema : {"DuredirBook.xsd", "DuredirBookGenres.xsd", "DuredirBookLinks.xsd"})
            QFile::copy(bin + QStringLiteral("/Verexa Office/Schemas/") + schema, SchemasFolder + u'/' + schema);
        InLineTags = ReadInLineTagsFile(bin + QStringLiteral("/Verexa Office/InLineTags.dat"));
        (void)RestoreVerexaSettings(true);
        Settings.SoundsOn = 0;
        CurrentFilePath.clear();
        ViewPagePath.clear();
        ClearModalAnswers();
        ResetUnansweredModals();
        Form1()->Form_Load();
        Form1()->show();
        Form1()->activateWindow();
        (void)WaitForWindowActive(Form1());
    }
    void TearDown() override
    {
        delete Form1();
        UnloadSchemaViewerF();
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }

    // Loading ends when the view is complete in design mode and the window says so.
    bool waitForDesignMode()
    {
        return WaitFor([] {
            return !ProgramNavigating && Form1()->HTMLread->document().designMode() == QLatin1String("On")
                   && Form1()->StatusMsgText() == QLatin1String("document complete");
        });
    }
    QString open(const QByteArray &bytes, const char *name = "book.fb2")
    {
        const QString path = folder.filePath(QString::fromUtf8(name));
        writeFile(path, bytes);
        EXPECT_TRUE(Form1()->LoadFbFile(path, false));
        EXPECT_TRUE(waitForDesignMode());
        return path;
    }    // A scroll is over once the view's posted report of it has started the scroll timer and the timer,
    // seeing no scroll and no button held, has recorded the place (or let a jump go) and stopped.
    static bool waitForScrollEnd()
    {
        QCoreApplication::processEvents();
        return WaitFor([] { return !Form1()->TimerScroll->isActive(); });
    }
};

// The view line (BODY child) whose text starts with `start`, and its line number from 1.
std::pair<HtmlElement, int> viewLine(const QString &start)
{
    const ElementCollection lines = Form1()->HTMLread->document().body().children();
    for (int i = 0; i < lines.length(); ++i) {
        if (lines.item(i).innerText().startsWith(start))
            return {lines.item(i), i + 1};
    }
    return {};
}

// Puts the caret `offset` characters into the line, or selects `length` characters from there.
void placeCaret(const HtmlElement &line, int offset, int length = 0)
{
    TextRange range = selectionOf(Form1()->HTMLread->document()).createRange();
    range.moveToElementText(line);
    range.collapse();
    range.move(QStringLiteral("character"), offset);
    range.moveEnd(QStringLiteral("character"), length);
    range.select();
}

} // namespace

TEST_F(VerexaWindow, OpensValidatesEditsAndSavesABook)
{
    const QString path = open(book());
    EXPECT_EQ(Form1()->windowTitle(), QStringLiteral(" Verexa: book.fb2"));
    EXPECT_TRUE(Form1()->StatusPanel(3).startsWith(QLatin1String("file len:")));
    EXPECT_TRUE(BookSaved);

    QTest::keyClick(Form1(), Qt::Key_F8);
    EXPECT_EQ(Form1()->StatusMsgText(), QStringLiteral("No errors (against schema)"));

    // Typing marks the book changed; saving writes a valid file and marks it saved.
    Form1()->HTMLread->setFocus();
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral("x"));
    EXPECT_FALSE(BookSaved);
    Settings.OutputEncoding = QStringLiteral("windows-1251");
    Form1()->uSaveFile_Click();
    EXPECT_TRUE(BookSaved);
    EXPECT_EQ(Form1()->StatusMsgText(), QStringLiteral("file saved as: ") + path) << readFile(path).toStdString();
    EXPECT_TRUE(readFile(path).startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
}

TEST_F(VerexaWindow, AnErrorPutsTheCaretWhereTheParserStopped)
{
    QByteArray broken = book();
    broken.replace("<lang>ru</lang>", "<lang>ru</lang><colour>red</colour>");
    open(broken);
    Form1()->ValidateFbDocument();
    EXPECT_TRUE(Form1()->StatusMsgText().startsWith(QLatin1String("Error against schema. Element 'colour'")))
        << Fb2TextFromViewLines(Form1()->ViewLines()).left(3000).toStdString()
        << Form1()->StatusMsgText().toStdString();
    EXPECT_TRUE(Form1()->StatusPanel(1).startsWith(QLatin1String("Error pos: ")));
    // The caret stands after the "<" of the unexpected element.
    Form1()->HTMLread->setFocus();
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral("Q"));
    EXPECT_TRUE(Fb2TextFromViewLines(Form1()->ViewLines()).contains(QLatin1String("<Qcolour>")));
}

// The view shows a book's references decoded; an "&" typed into a paragraph is saved as "&amp;", so the
// saved book is well-formed and loads again without a fault, and an error after an "&" still gets the caret.
TEST_F(VerexaWindow, AnAmpersandTypedOrReferencedIsSavedWellFormed)
{
    Settings.OutputEncoding = QStringLiteral("utf-8");
    QByteArray text = book();
    text.replace("<p>Кто", "<p>Smith &amp; Sons, caf&#233;. Кто");
    const QString path = open(text);
    const auto [line, number] = viewLine(QStringLiteral("<p>Smith"));
    ASSERT_TRUE(line.node()) << number;
    EXPECT_TRUE(line.innerText().startsWith(QStringLiteral("<p>Smith & Sons, café. "))) << line.innerText().toStdString();

    placeCaret(line, int(QStringLiteral("<p>Smith & Sons").size()));
    Form1()->HTMLread->setFocus();
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral(" & Daughters"));
    QTest::keyClick(Form1()->HTMLread, Qt::Key_F4);
    ASSERT_TRUE(BookSaved);
    const QByteArray saved = readFile(path);
    EXPECT_TRUE(saved.contains("<p>Smith &amp; Sons &amp; Daughters, café. ")) << saved.toStdString();
    EXPECT_EQ(xmllintSchema(path), 0);

    ASSERT_TRUE(Form1()->LoadFbFile(path, false));
    ASSERT_TRUE(waitForDesignMode());
    QTest::keyClick(Form1(), Qt::Key_F8);
    EXPECT_EQ(Form1()->StatusMsgText(), QStringLiteral("No errors (against schema)"));

    text.replace("Sons, caf&#233;. ", "Sons, caf&#233;. <colour>red</colour>");
    open(text, "unknown.fb2");
    QTest::keyClick(Form1(), Qt::Key_F8);
    ASSERT_TRUE(Form1()->StatusMsgText().startsWith(QLatin1String("Error against schema. Element 'colour'")));
    Form1()->HTMLread->setFocus();
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral("Q"));
    EXPECT_TRUE(Fb2TextFromViewLines(Form1()->ViewLines()).contains(QLatin1String("<Qcolour>")));
}

// A bare "&" of the file is no error the view mends: validation from the command line opens the editor at
// the file's line of it, F8 says the same, and once the user writes it out the book is valid. An "&" of a
// CDATA section or a processing instruction is saved as it stands, whichever layout the view shows.
TEST_F(VerexaWindow, ABareAmpersandIsFoundWhereTheFileHoldsIt)
{
    Settings.OutputEncoding = QStringLiteral("utf-8");
    Settings.NamespaceErrorWarning = 0;
    QByteArray text = book();
    text.replace("<p>Кто", "<p>Smith & Sons &amp; Co <![CDATA[R&D]]><?note a&b?> Кто");
    const QString path = folder.filePath(QStringLiteral("bare.fb2"));
    writeFile(path, text);
    const QString line = QString::number(text.left(text.indexOf("Smith &")).count('\n') + 1);

    EXPECT_EQ(ValidateFileFromCommandLine(path, true), ValidationExit::Invalid);
    ASSERT_TRUE(WaitFor([] { return Form1()->StatusMsgText().startsWith(QLatin1String("XML error.")); }))
        << Form1()->StatusMsgText().toStdString();
    EXPECT_TRUE(Form1()->StatusPanel(1).endsWith(QStringLiteral(", line ") + line))
        << Form1()->StatusPanel(1).toStdString();
    EXPECT_TRUE(Form1()->StatusPanel(2).contains(QStringLiteral("ln:") + line + u','))
        << Form1()->StatusPanel(2).toStdString();
    Form1()->activateWindow(); // the user's hand is back in the editor
    ASSERT_TRUE(WaitForWindowActive(Form1()));
    Form1()->SetStatusMsg(QString());
    QTest::keyClick(Form1(), Qt::Key_F8);
    EXPECT_TRUE(Form1()->StatusMsgText().startsWith(QLatin1String("XML error."))) << Form1()->StatusMsgText().toStdString();

    const auto [shown, number] = viewLine(QStringLiteral("<p>Smith"));
    ASSERT_TRUE(shown.node()) << number;
    EXPECT_TRUE(shown.innerText().startsWith(QStringLiteral("<p>Smith & Sons & Co <![CDATA[R&D]]>")))
        << shown.innerText().toStdString();
    placeCaret(shown, int(QStringLiteral("<p>Smith ").size()), 1);
    Form1()->HTMLread->setFocus();
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral("and"));
    QTest::keyClick(Form1(), Qt::Key_F8);
    EXPECT_EQ(Form1()->StatusMsgText(), QStringLiteral("No errors (against schema)"))
        << Form1()->StatusMsgText().toStdString();
    for (int save = 0; save < 2; ++save) { // from the flat layout, then from the tree layout
        Form1()->uSaveFile_Click();
        const QByteArray saved = readFile(path);
        EXPECT_TRUE(saved.contains("<p>Smith and Sons &amp; Co <![CDATA[R&D]]>") && saved.contains("<?note a&b?> Кто"))
            << save << saved.toStdString();
        EXPECT_EQ(xmllintSchema(path), 0);
        ASSERT_TRUE(Form1()->LoadFbFile(path, false));
        ASSERT_TRUE(waitForDesignMode());
    }
}

TEST_F(VerexaWindow, UnsavedEditsAreAskedAboutAndADropOpensAFile)
{
    const QString first = open(book());
    Form1()->HTMLread->setFocus();
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral("z"));
    ASSERT_FALSE(BookSaved);
    const QString second = folder.filePath(QStringLiteral("second.fb2"));
    writeFile(second, book());

    AnswerNextModal([](QDialog *box) {
        auto *message = qobject_cast<QMessageBox *>(box);
        ASSERT_TRUE(message);
        message->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(Form1()->LoadFbFile(second, false));
    EXPECT_EQ(CurrentFilePath, first);

    AnswerNextModal([](QDialog *box) { qobject_cast<QMessageBox *>(box)->button(QMessageBox::Discard)->click(); });
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(second)});
    EXPECT_TRUE(Form1()->HTMLread->dropMimeData(mime, QPoint(50, 50))); // a file dropped on the view
    EXPECT_TRUE(WaitFor([&] { return CurrentFilePath == second; }));
    EXPECT_TRUE(waitForDesignMode());
    EXPECT_EQ(readFile(first), book()); // discarded, not saved
    EXPECT_EQ(UnansweredModals(), 0);
}

namespace {

// Takes the files the program hands to the desktop to open, instead of the desktop.
// Clicks `button` of the next message box and keeps its text.
void answerNextBox(QMessageBox::StandardButton button, QString *text = nullptr)
{
    AnswerNextModal([button, text](QDialog *box) {
        auto *message = qobject_cast<QMessageBox *>(box);
        ASSERT_TRUE(message);
        // Messages quote tags ("<p>") that must reach the user as they stand.
        EXPECT_EQ(message->textFormat(), Qt::PlainText);
        if (text)
            *text = message->text();
        message->button(button)->click();
    });
}

QByteArray foreignBook()
{
    QByteArray bytes = book();
    bytes.replace("<DuredirBook xmlns=\"urn:leafwright:duredirbook:2.0\"", "<Book xmlns=\"urn:elsewhere:book\"");
    bytes.replace("</DuredirBook>", "</Book>");
    return bytes;
}

} // namespace

TEST_F(VerexaWindow, ABookMadeElsewhereIsSavedWellFormedWithItsRootAndPicture)
{
    const QString path = open(foreignBook());
    EXPECT_FALSE(Fb2TextFromViewLines(Form1()->ViewLines()).contains(QLatin1String("DuredirBook>")));
    Form1()->ValidateFbDocument();
    EXPECT_EQ(Form1()->StatusMsgText(),
              QStringLiteral("Error against schema. The root element is <Book> in the namespace \"urn:elsewhere:book\"; "
                             "the schema expects <DuredirBook> in the namespace \"urn:leafwright:duredirbook:2.0\""));
    Form1()->HTMLread->setFocus();
    placeCaret(viewLine(QStringLiteral("<book-title>")).first, 12);
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral("New "));
    Form1()->uSaveFile_Click();
    EXPECT_TRUE(BookSaved);
    const QByteArray saved = readFile(path);
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    xmllint.waitForFinished(30000);
    EXPECT_EQ(xmllint.exitCode(), 0) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<Book xmlns=\"urn:elsewhere:book\""));
    EXPECT_TRUE(saved.contains("<book-title>New Записки охотника</book-title>"));
    EXPECT_TRUE(saved.trimmed().endsWith("</binary>\r\n</Book>")) << saved.right(100).toStdString();
    EXPECT_EQ(UnansweredModals(), 0);
}

// The copy for the book reader is not the book: closing afterwards still asks about the edits.
// A desktop that has nothing to open the copy with is told of, not passed over in silence.
TEST_F(VerexaWindow, ReadingInTheBookReaderLeavesTheEditsUnsaved)
{
    QList<DesktopRequest> requests;
    bool opens = true;
    SetDesktopActionRecorder([&](const DesktopRequest &request) {
        requests << request;
        return opens;
    });
    const QString path = open(book());
    Form1()->HTMLread->setFocus();
    placeCaret(viewLine(QStringLiteral("<book-title>")).first, 12);
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral("New "));
    ASSERT_FALSE(BookSaved);
    QTest::keyClick(Form1(), Qt::Key_F11);
    const QString copy = TempFolder + QStringLiteral("/book.fb2");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].action, DesktopAction::Open);
    EXPECT_EQ(requests[0].path, copy);
    EXPECT_TRUE(readFile(copy).contains("<book-title>New "));
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(UnansweredModals(), 0);

    opens = false;
    QString told;
    answerNextBox(QMessageBox::Ok, &told);
    QTest::keyClick(Form1(), Qt::Key_F11);
    SetDesktopActionRecorder(nullptr);
    EXPECT_EQ(requests.size(), 2);
    EXPECT_EQ(told, QStringLiteral("no book reader could open the file\r\n") + copy);
    EXPECT_FALSE(BookSaved);

    QString asked;
    answerNextBox(QMessageBox::Cancel, &asked);
    EXPECT_FALSE(Form1()->close());
    EXPECT_EQ(asked, QStringLiteral("The book has changed. Save it?"));
    EXPECT_EQ(readFile(path), book());
    EXPECT_EQ(UnansweredModals(), 0);
}

// A view that is not well-formed is saved only when the user says so; the caret goes to the line the parser names.
TEST_F(VerexaWindow, AMalformedViewIsSavedOnlyOnYesAndItsFaultIsFound)
{
    Settings.NamespaceErrorWarning = 0;
    QByteArray unclosed = book();
    unclosed.replace("<title><p>Хорь и Калиныч</p></title>", "<title><p>Хорь и Калиныч</title>");
    const QString path = open(unclosed);
    Form1()->ValidateFbDocument();
    // A fault of the XML form is called so, also when the schema was asked for.
    EXPECT_TRUE(Form1()->StatusMsgText().startsWith(QLatin1String("XML error. the element <p> of line ")))
        << Form1()->StatusMsgText().toStdString();
    // The status line shows the tag, not markup read from it (every panel of both status bars alike).
    for (const QStatusBar *bar : Form1()->findChildren<QStatusBar *>())
        for (const QLabel *panel : bar->findChildren<QLabel *>())
            EXPECT_EQ(panel->textFormat(), Qt::PlainText) << panel->objectName().toStdString();
    Form1()->HTMLread->setFocus();
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral("Q"));
    EXPECT_TRUE(Fb2TextFromViewLines(Form1()->ViewLines()).contains(QStringLiteral("<Qp>Хорь")));

    QString asked;
    answerNextBox(QMessageBox::No, &asked);
    Form1()->uSaveFile_Click();
    EXPECT_TRUE(asked.contains(QLatin1String("not well-formed"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QLatin1String("<Qp>"))) << asked.toStdString();
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(readFile(path), unclosed);
    answerNextBox(QMessageBox::Yes);
    Form1()->uSaveFile_Click();
    EXPECT_TRUE(BookSaved);
    EXPECT_TRUE(readFile(path).contains("<Qp>"));
    EXPECT_EQ(UnansweredModals(), 0);
}

// Books the parser turns away on its bounds are refused with a message, quickly, and the view stays empty.
TEST_F(VerexaWindow, HostileBooksAreRefusedWithAMessage)
{
    QByteArray crowded = "<p ";
    for (int i = 0; i < 100000; ++i)
        crowded += "a" + QByteArray::number(i) + "=\"v\" ";
    crowded += ">x</p>";
    const struct {
        const char *name;
        QByteArray body;
        const char *reason;
    } cases[] = {
        {"100,000 nested sections", QByteArray("<section>").repeated(100000) + QByteArray("</section>").repeated(100000),
         "elements are nested deeper than 256 levels"},
        {"100,000 attributes", crowded, "an element has more than 1000 attributes"},
    };
    for (const auto &c : cases) {
        QByteArray bytes = book();
        bytes.replace("<section id=\"s1\">", c.body + "<section id=\"s1\">");
        const QString path = folder.filePath(QStringLiteral("hostile.fb2"));
        writeFile(path, bytes);
        QString said;
        answerNextBox(QMessageBox::Ok, &said);
        EXPECT_FALSE(Form1()->LoadFbFile(path, false)) << c.name;
        EXPECT_EQ(said, QStringLiteral("Cannot load file: ") + QLatin1String(c.reason)) << c.name;
        EXPECT_EQ(Form1()->StatusMsgText(), QStringLiteral("cannot load file: ") + QLatin1String(c.reason)) << c.name;
        EXPECT_NE(CurrentFilePath, path) << c.name;
    }
    EXPECT_EQ(UnansweredModals(), 0);
}

// The status panels speak of the book on screen: opening another drops the last one's error place, caret and
// length, and "save as" shows the new file's length.
TEST_F(VerexaWindow, TheStatusPanelsShowTheBookOnScreen)
{
    const auto lengthShown = [] { return Form1()->StatusPanel(3).remove(u' '); };
    QByteArray broken = book();
    broken.replace("<lang>ru</lang>", "<lang>ru</lang><colour>red</colour>");
    open(broken, "first.fb2");
    QTest::keyClick(Form1(), Qt::Key_F8);
    ASSERT_TRUE(Form1()->StatusPanel(1).startsWith(QLatin1String("Error pos: ")));
    const QString caretInFirst = Form1()->StatusPanel(2);
    ASSERT_FALSE(caretInFirst.isEmpty());

    QByteArray second = book();
    second.replace("<p>Кто", "<p>Другая книга. Кто");
    open(second, "second.fb2");
    EXPECT_EQ(Form1()->StatusPanel(1), QString());
    EXPECT_NE(Form1()->StatusPanel(2), caretInFirst);
    EXPECT_EQ(lengthShown(), QStringLiteral("filelen:") + QString::number(second.size()));

    const QString renamed = folder.filePath(QStringLiteral("renamed.fb2"));
    Settings.OutputStyle = QStringLiteral("compact");
    AnswerNextModal([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_TRUE(files);
        files->selectFile(renamed);
        QMetaObject::invokeMethod(files, "accept");
    });
    Form1()->HTMLread->setFocus();
    QTest::keyClick(Form1()->HTMLread, Qt::Key_F5);
    ASSERT_EQ(CurrentFilePath, renamed);
    ASSERT_NE(QFileInfo(renamed).size(), second.size());
    EXPECT_EQ(lengthShown(), QStringLiteral("filelen:") + QString::number(QFileInfo(renamed).size()));
    EXPECT_EQ(UnansweredModals(), 0);
}

// "save as" opens where the book lies until a save as chose a folder that exists; the stored
// default names a Windows folder.
TEST_F(VerexaWindow, SaveAsOpensInTheBooksFolderUntilAFolderWasChosen)
{
    ASSERT_FALSE(QFileInfo::exists(Settings.LastSaveFolder)) << Settings.LastSaveFolder.toStdString();
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("books")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("chosen")));
    open(book(), "books/tale.fb2");
    const auto saveAs = [](const QString &target) {
        QString shown;
        AnswerNextModal([&shown, target](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            ASSERT_TRUE(files);
            shown = files->directory().absolutePath();
            if (target.isEmpty()) {
                files->reject();
                return;
            }
            files->selectFile(target);
            QMetaObject::invokeMethod(files, "accept");
        });
        Form1()->HTMLread->setFocus();
        QTest::keyClick(Form1()->HTMLread, Qt::Key_F5);
        return shown;
    };
    EXPECT_EQ(saveAs(QString()), folder.filePath(QStringLiteral("books")));
    EXPECT_EQ(saveAs(folder.filePath(QStringLiteral("chosen/tale.fb2"))), folder.filePath(QStringLiteral("books")));
    EXPECT_EQ(saveAs(QString()), folder.filePath(QStringLiteral("chosen")));
    EXPECT_EQ(UnansweredModals(), 0);
}

// A name typed into "save as" without the book's extension gets it, so that the open dialog shows the file
// it wrote; the question about replacing names that file.
TEST_F(VerexaWindow, SaveAsGivesANameWithoutTheBooksExtensionThatExtension)
{
    open(book(), "tale.fb2");
    writeFile(folder.filePath(QStringLiteral("taken.fb2")), book());
    const struct {
        const char *typed, *saved;
        QString question; // the dialog's own, when it asks
    } cases[] = {
        {"plain", "plain.fb2", {}},
        {"Smith. Bread", "Smith. Bread.fb2", {}},
        {"notes.txt", "notes.txt.fb2", {}},
        {"Сказка", "Сказка.fb2", {}},
        {"upper.FB2", "upper.FB2", {}},
        {"taken", "taken.fb2", QStringLiteral("taken.fb2 already exists.")},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        QString question;
        AnswerNextModal([&](QDialog *dialog) {
            // The name typed into the dialog's name box, and Return; its question about replacing comes over it.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            dialog->activateWindow();
            name->setFocus();
            ASSERT_TRUE(WaitFor([name] { return name->hasFocus(); }));
            name->selectAll();
            for (const QChar c : typed) // the keys of any script
                QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
            ASSERT_EQ(name->text(), typed);
            QTimer::singleShot(0, dialog, [dialog, &question] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (box && box->parentWidget() == dialog) {
                    question = box->text();
                    box->button(QMessageBox::Yes)->click();
                }
            });
            QTest::keyClick(name, Qt::Key_Return);
        });
        Form1()->HTMLread->setFocus();
        QTest::keyClick(Form1()->HTMLread, Qt::Key_F5);
        const QString saved = folder.filePath(QString::fromUtf8(c.saved));
        EXPECT_EQ(CurrentFilePath, saved) << c.typed;
        EXPECT_TRUE(QFileInfo(saved).isFile()) << c.typed;
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(typed)) && typed != QString::fromUtf8(c.saved)) << c.typed;
        EXPECT_EQ(question.section(u'\n', 0, 0), c.question) << c.typed;
        EXPECT_EQ(Form1()->windowTitle(), QStringLiteral(" Verexa: ") + QString::fromUtf8(c.saved));
    }
    EXPECT_EQ(UnansweredModals(), 0);
}

// The program copied into a program folder of the test's own with the shipped schemas: a run makes
// its work folders beside the program, and must not make them in the build's program folder.
QString programCopy(const QTemporaryDir &folder)
{
    const QString schemas = folder.filePath(QStringLiteral("program/Verexa Office/Schemas"));
    EXPECT_TRUE(QDir().mkpath(schemas));
    for (const char *schema : {"DuredirBook.xsd", "DuredirBookGenres.xsd", "DuredirBookLinks.xsd"})
        EXPECT_TRUE(QFile::copy(bin + QStringLiteral("/Verexa Office/Schemas/") + schema, schemas + u'/' + schema));
    const QString program = folder.filePath(QStringLiteral("program/verexa"));
    EXPECT_TRUE(QFile::copy(bin + QStringLiteral("/verexa"), program));
    return program;
}

// Starts the program on the offscreen platform, as without a display.
void startOffscreen(QProcess &program, const QString &verexa, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(verexa, arguments);
}

// The program as Quillery starts it: a valid file ends quietly, an invalid one opens the editor.
TEST(VerexaProgram, ValidatesFromTheCommandLine)
{
    QTemporaryDir folder;
    const QString valid = folder.filePath(QStringLiteral("valid.fb2"));
    writeFile(valid, book());
    QByteArray broken = book();
    broken.replace("</title-info>", "<colour/></title-info>");
    const QString invalid = folder.filePath(QStringLiteral("invalid.fb2"));
    writeFile(invalid, broken);
    EXPECT_EQ(xmllintSchema(valid), 0);

    const QString verexa = programCopy(folder);
    QProcess program;
    startOffscreen(program, verexa, {valid, QStringLiteral("-V")});
    ASSERT_TRUE(WaitForFinished(program));
    EXPECT_EQ(program.exitCode(), 0);

    // A screen no one sees gets no editor: the verdict is said and the run ends, as without a display.
    program.start(verexa, {invalid, QStringLiteral("-V")});
    ASSERT_TRUE(WaitForFinished(program));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("Error against schema. Element 'colour'"));
}

// In a script, without a display: the exit code says valid (0), invalid (1) or not checked (2),
// and standard error says why.
TEST(VerexaProgram, ValidationWithoutADisplayAnswersByExitCodeAndStandardError)
{
    QTemporaryDir folder;
    const auto file = [&](const char *name, const QByteArray &bytes) {
        const QString path = folder.filePath(QString::fromUtf8(name));
        writeFile(path, bytes);
        return path;
    };
    QByteArray nested = book();
    nested.replace("<section id=\"s1\">", QByteArray("<section>").repeated(100000) + "<section id=\"s1\">");
    // What "-V" says of a file: the line of the place named, then the words.
    const auto saidAt = [](const char *name, const QByteArray &text, qsizetype at, const char *words) {
        return QByteArray(name) + ", line " + QByteArray::number(text.left(at).count('\n') + 1) + ": " + words;
    };
    QByteArray unclosedComment = book();
    unclosedComment.replace("</DuredirBook>", "<!-- left open </DuredirBook>");
    const QByteArray commentLine = saidAt("comment.fb2", unclosedComment, unclosedComment.lastIndexOf("<!--"),
                                          "XML error. Comment not terminated");
    // What only looks like a comment comes first: "<!--" in a CDATA section.
    QByteArray commentAfterCdata = book();
    commentAfterCdata.replace("<p>Сноска", "<p><![CDATA[a <!-- b]]></p>\n<p>Сноска");
    commentAfterCdata.replace("</section>\n</body>\n<body", "<!-- left open\n</section>\n</body>\n<body");
    const QByteArray cdataLine = saidAt("cdata.fb2", commentAfterCdata, commentAfterCdata.indexOf("<!-- left"),
                                        "XML error. Comment not terminated");
    // An instruction ends at its first "?>": the rest of its line is text, where only elements may stand.
    QByteArray closedEarly = book();
    closedEarly.replace("<lang>ru</lang>\n", "<lang>ru</lang>\n<?pi a=\"?>\" b\" ?>\n");
    const QByteArray instructionLine
        = saidAt("instruction.fb2", closedEarly, closedEarly.indexOf("<?pi"),
                 "Error against schema. Element 'title-info': Character content other than whitespace");
    const struct {
        QString path;
        int exitCode;
        const char *said;
    } cases[] = {
        {file("valid.fb2", book()), 0, ""},
        {file("foreign.fb2", foreignBook()), 1, "line 2: Error against schema. The root element is <Book>"},
        {file("nested.fb2", nested), 1, "XML error. elements are nested deeper than 256 levels"},
        {file("comment.fb2", unclosedComment), 1, commentLine.constData()}, // named where it opens
        {file("cdata.fb2", commentAfterCdata), 1, cdataLine.constData()},
        {file("instruction.fb2", closedEarly), 1, instructionLine.constData()}, // named where the text stands
        {folder.filePath(QStringLiteral("missing.fb2")), 2, "missing.fb2: file not found"},
        {file("book.txt", book()), 2, "not allowed file extension"},
        {file("plain.fb2", "Chapter one.\r\nIt was dark.\r\n"), 1, "it is no XML, no Duredir Book"},
        {folder.filePath(QStringLiteral("shelf.fb2")), 2, "shelf.fb2: file loading error: a folder, not a file"},
    };
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("shelf.fb2"))));
    const QString verexa = programCopy(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    for (const auto &c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(verexa, {c.path, QStringLiteral("-V")});
        ASSERT_TRUE(WaitForFinished(program)) << c.path.toStdString();
        const QString said = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.path.toStdString();
        EXPECT_EQ(program.exitCode(), c.exitCode) << c.path.toStdString() << ": " << said.toStdString();
        EXPECT_TRUE(*c.said ? said.contains(QLatin1String(c.said)) : said.isEmpty())
            << c.path.toStdString() << ": " << said.toStdString();
    }
}

// Each run works in "Verexa Office/Temp/<its process id>": gone when it ends, and folders of copies that
// died without ending are swept at the next start, while those of running copies stay.
TEST(VerexaProgram, RemovesItsTempFolderAtExitAndStaleOnesAtStart)
{
    QTemporaryDir folder;
    const QString valid = folder.filePath(QStringLiteral("valid.fb2"));
    writeFile(valid, book());
    const QString verexa = programCopy(folder);
    const QString tempRoot = folder.filePath(QStringLiteral("program/Verexa Office/Temp/"));
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(WaitForStarted(ended));
    const QString stale = tempRoot + QString::number(ended.processId());
    ASSERT_TRUE(WaitForFinished(ended));
    const QString running = tempRoot + QString::number(QCoreApplication::applicationPid());
    const QString foreign = tempRoot + QStringLiteral("keep me");
    for (const QString &path : {stale, running, foreign})
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/images")));

    QProcess program;
    startOffscreen(program, verexa, {valid, QStringLiteral("-V")});
    ASSERT_TRUE(WaitForStarted(program));
    const QString own = tempRoot + QString::number(program.processId());
    ASSERT_TRUE(WaitForFinished(program));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_TRUE(QFileInfo::exists(foreign));
}

TEST_F(VerexaWindow, TheCaretPanelShowsShiftLineColumnAndCodes)
{
    Form1()->resize(1200, 700);
    open(book());
    // Lines and columns are the file's, which the view lays out otherwise.
    const QString file = QString::fromUtf8(book());
    const auto fileLineAndColumn = [&file](qsizetype at) {
        return QStringLiteral("ln:%1, col:%2")
            .arg(file.left(at).count(u'\n') + 1)
            .arg(at - file.lastIndexOf(u'\n', at - 1));
    };
    const HtmlElement paragraph = viewLine(QStringLiteral("<p>Кто")).first;
    const HtmlElement section = viewLine(QStringLiteral("<section id=\"s1\">")).first;
    const HtmlElement note = viewLine(QStringLiteral("<p>Примечание")).first;
    ASSERT_TRUE(paragraph.node() && section.node() && note.node());
    const int nbspAt = int(note.innerText().indexOf(QChar(0x7F)));
    ASSERT_GT(nbspAt, 0);
    const QString inParagraph = fileLineAndColumn(file.indexOf(QStringLiteral("<p>Кто")) + 3);
    const QString atSection = fileLineAndColumn(file.indexOf(QStringLiteral("<section id=\"s1\">")));
    const struct {
        HtmlElement line;
        int offset, length, nodeShift;
        QString panel;
    } cases[] = {
        {viewLine(QStringLiteral("<?xml")).first, 0, 0, 5, QStringLiteral("sh:0, ln:1, col:1, ansi:60, unicode:60")},
        {paragraph, 3, 0, 5, QStringLiteral("sh:3, %1, ansi:202, unicode:1050").arg(inParagraph)},
        {section, 0, 0, 4, QStringLiteral("sh:2, %1, ansi:60, unicode:60").arg(atSection)}, // 10 px / 4
        {section, 0, 0, 0, QStringLiteral("%1, ansi:60, unicode:60").arg(atSection)},
        {paragraph, 3, 1, 5, QString()}, // a selection empties the panel
    };
    for (const auto &c : cases) {
        Settings.NodeShift = qint16(c.nodeShift);
        placeCaret(c.line, c.offset, c.length);
        Form1()->ShowCaretPositionInStatus();
        EXPECT_EQ(Form1()->StatusPanel(2).toStdString(), c.panel.toStdString());
    }
    // The no-break space, shown as its placeholder.
    Settings.NodeShift = 5;
    placeCaret(note, nbspAt);
    Form1()->ShowCaretPositionInStatus();
    EXPECT_EQ(Form1()->StatusPanel(2),
              QStringLiteral("sh:3, %1, ansi:160 (nbsp), unicode:160 (nbsp)")
                  .arg(fileLineAndColumn(file.indexOf(QChar(0xA0), file.indexOf(QStringLiteral("<p>Примечание"))))));
}

// In a whole book, as the user does it: F7, pick an entry, "insert", type.
TEST_F(VerexaWindow, ATagFromTheTagListTakesTheNextKeyInside)
{
    open(book());
    const auto [line, number] = viewLine(QStringLiteral("<p>Знаки:"));
    ASSERT_FALSE(line.isNull());
    placeCaret(line, 8); // after "<p>Знаки"
    QTest::keyClick(Form1(), Qt::Key_F7);
    FbTagListWindow *tags = FbTagListF();
    ASSERT_TRUE(tags->isVisible());
    tags->DefaultB->click();
    const QList<QListWidgetItem *> strong = tags->TagListL->findItems(QStringLiteral("<strong>"), Qt::MatchExactly);
    ASSERT_EQ(strong.size(), 1);
    tags->TagListL->setCurrentItem(strong[0]);
    tags->InsertB->click();
    tags->close();
    Form1()->activateWindow();
    Form1()->HTMLread->setFocus();
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral("x"));
    const QString text = Fb2TextFromViewLines(Form1()->ViewLines());
    EXPECT_TRUE(text.contains(QStringLiteral("<p>Знаки<strong>x</strong>: a "))) << text.toStdString();
}

TEST_F(VerexaWindow, ToolbarKeysDispatchExactlyAndTheCustomiserMovesTheSchemaControls)
{
    Form1()->resize(1200, 600); // room for every button
    open(book());
    Form1()->ToolbarKeyCommand(QStringLiteral("Validate")); // keys match exactly
    EXPECT_EQ(Form1()->StatusMsgText(), QStringLiteral("document complete"));
    Form1()->ToolbarKeyCommand(QStringLiteral("validate"));
    EXPECT_EQ(Form1()->StatusMsgText(), QStringLiteral("No errors (against schema)"));
    Form1()->ToolbarKeyCommand(QStringLiteral("tag list"));
    EXPECT_TRUE(FbTagListF()->isVisible());
    FbTagListF()->close();

    // Removing the last three buttons in the customiser brings the schema boxes after the new last one.
    const int before = Form1()->ValidateOptL->x();
    AnswerNextModal([](QDialog *box) {
        auto *dialog = qobject_cast<frmTBCustomise *>(box);
        ASSERT_TRUE(dialog);
        for (int i = 0; i < 3; ++i) {
            dialog->LVRight->setCurrentRow(dialog->LVRight->count() - 1);
            dialog->cmdRemove_Click();
        }
        dialog->cmdClose->click();
    });
    emit Form1()->TB->DblClick();
    EXPECT_EQ(UnansweredModals(), 0);
    EXPECT_EQ(Form1()->TB->ButtonCount(), 16);
    QWidget *last = Form1()->TB->ButtonWidget(15);
    ASSERT_TRUE(last);
    EXPECT_LT(Form1()->ValidateOptL->x(), before);
    EXPECT_TRUE(last->isVisible());
    EXPECT_LE(Form1()->ValidateOptL->x() - (Form1()->TB->x() + last->geometry().right()), 16);
}

namespace {

// The book with 300 more paragraphs: a view several pages long.
QByteArray longBook()
{
    QByteArray longBook = book();
    QByteArray paragraphs;
    for (int i = 0; i < 300; ++i)
        paragraphs += "<p>Paragraph " + QByteArray::number(i) + " of a long book.</p>\n";
    return longBook.replace("<!-- a comment that stays -->", paragraphs);
}

} // namespace

TEST_F(VerexaWindow, AResizeWhileScrolledKeepsTheTopLineAndLeavesNoMark)
{
    Form1()->resize(900, 600);
    open(longBook());
    HtmlDocument &document = Form1()->HTMLread->document();
    DomWindow::of(document).scrollTo(0, 2000);
    const HtmlElement body = document.body();
    ASSERT_TRUE(WaitFor([&] { return body.scrollTop() > 0; }));
    TextRange top = selectionOf(document).createRange();
    ASSERT_TRUE(top.moveToPoint(0, 2));
    const QString line = document.all().item(FindLineAtRangeStart(top)).innerText();
    ASSERT_TRUE(line.startsWith(QLatin1String("<p>Paragraph "))) << line.toStdString();

    // The view's own resize starts the timer that returns to the mark: wait until it has run.
    const QSize viewSize = Form1()->HTMLread->size();
    Form1()->resize(700, 500);
    ASSERT_TRUE(
        WaitFor([&] { return Form1()->HTMLread->size() != viewSize && !Form1()->TmpBookmarkTimer->isActive(); }));
    EXPECT_FALSE(document.getElementById(TemporalBookmarkId).node());
    EXPECT_TRUE(BookSaved);
    const auto [shown, number] = viewLine(line);
    ASSERT_TRUE(shown.node()) << line.toStdString();
    EXPECT_GE(shown.offsetTop() + shown.offsetHeight(), body.scrollTop());
    EXPECT_LE(shown.offsetTop(), body.scrollTop() + body.clientHeight());
}

TEST_F(VerexaWindow, AGenreErrorSelectsTheGenreAndShowsTheGenreSchema)
{
    QByteArray broken = book();
    broken.replace("<genre>prose_classic</genre>", "<genre>prose_clasic</genre>");
    open(broken);
    Form1()->ValidateFbDocument();
    EXPECT_EQ(selectionOf(Form1()->HTMLread->document()).createRange().text(), QStringLiteral("prose_clasic"));
    ASSERT_TRUE(SchemaViewerF()->isVisible());
    EXPECT_EQ(SchemaViewerF()->windowTitle(), QStringLiteral(" Verexa Schema Viewer: DuredirBookGenres.xsd"));
    EXPECT_TRUE(SchemaViewerF()->ShWb->toPlainText().contains(QLatin1String("prose_classic")));
}

namespace {

// The point (in the view's client coordinates) `offset` characters into the line.
QPoint pointInLine(HtmlElement line, int offset)
{
    line.scrollIntoView();
    TextRange range = selectionOf(Form1()->HTMLread->document()).createRange();
    range.moveToElementText(line);
    range.collapse();
    range.move(QStringLiteral("character"), offset);
    const QRect box = range.getBoundingClientRect();
    return {box.left() + 1, box.top() + box.height() / 2};
}

void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *viewport = Form1()->HTMLread->viewport();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, modifiers);
    QCoreApplication::sendEvent(viewport, &event);
}

void click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
{
    mouse(QEvent::MouseButtonPress, at, button, modifiers);
    mouse(QEvent::MouseButtonRelease, at, button, modifiers);
}

void doubleClick(QPoint at)
{
    click(at);
    mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

QString selectedText()
{
    return selectionOf(Form1()->HTMLread->document()).createRange().text();
}

} // namespace

TEST_F(VerexaWindow, ARightClickShowsTheContextMenuForTheTagUnderIt)
{
    open(book());
    const auto [section, number] = viewLine(QStringLiteral("<section id=\"s1\""));
    ASSERT_TRUE(section.node());
    const QPoint at = pointInLine(section, 4);
    placeCaret(viewLine(QStringLiteral("<p>Знаки")).first, 4);
    click(at, Qt::RightButton); // the caret comes to the click
    EXPECT_FALSE(Form1()->MnRightClick->isVisible()) << "the menu waits for its timer";
    EXPECT_TRUE(WaitFor([] { return Form1()->MnRightClick->isVisible(); }));
    EXPECT_TRUE(Form1()->MenuEntry(QStringLiteral("Ed_CheckId"))->isEnabled());
    EXPECT_FALSE(Form1()->MenuEntry(QStringLiteral("Ed_GoToLink"))->isEnabled());
    Form1()->MenuEntry(QStringLiteral("Ed_CheckId"))->trigger();
    Form1()->MnRightClick->hide();
    EXPECT_EQ(Form1()->StatusMsgText(), QStringLiteral("id is OK: id=\"s1\""));

    // The picture of the image tag is among the binary parts.
    const auto [image, imageLine] = viewLine(QStringLiteral("<image"));
    placeCaret(image, 20);
    Form1()->PrepareContextMenu();
    Form1()->MnRightClick->hide();
    EXPECT_TRUE(Form1()->MenuEntry(QStringLiteral("Ed_ShowImage"))->isEnabled());
    EXPECT_FALSE(Form1()->MenuEntry(QStringLiteral("Ed_AddImageResource"))->isEnabled());
    EXPECT_FALSE(Form1()->MenuEntry(QStringLiteral("Ed_CheckId"))->isEnabled());
}

TEST_F(VerexaWindow, DoubleTripleAndShiftClicksSelectLines)
{
    open(book());
    const auto [line, number] = viewLine(QStringLiteral("<p>Знаки"));
    ASSERT_TRUE(line.node());
    const QPoint word = pointInLine(line, 5);
    doubleClick(word);
    EXPECT_EQ(selectedText(), line.innerText()) << "a double click selects the whole line";
    click(word);
    EXPECT_TRUE(WaitFor([&] { return selectedText() == QStringLiteral("Знаки"); }))
        << "the third click takes back the double-clicked word: " << selectedText().toStdString();

    doubleClick(word);
    ASSERT_TRUE(WaitFor([] { return !Form1()->TimerTripleClick->isActive(); })); // the triple-click window closes
    const auto [next, nextNumber] = viewLine(QStringLiteral("<p>Сноска"));
    click(pointInLine(next, 4), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selectedText(), line.innerText() + QStringLiteral("\r\n") + next.innerText());

    // A plain click ends the whole-line selection: a shift+click is the browser's again.
    click(word);
    click(pointInLine(line, 8), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selectedText().size(), 3);
}

TEST_F(VerexaWindow, KeysInTheViewRunTheEditingCommands)
{
    open(book());
    HtmlView *view = Form1()->HTMLread;
    view->setFocus();
    const auto [line, number] = viewLine(QStringLiteral("<p>Знаки"));
    placeCaret(line, 11);
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(BookSaved) << "a blank before the caret takes no second one";
    placeCaret(line, 5);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(BookSaved);
    const HtmlElement changed = viewLine(QStringLiteral("<p>Зн аки:")).first;
    ASSERT_TRUE(changed.node());

    const QString margin = changed.outerHTML().section(u'>', 0, 0);
    placeCaret(changed, 3);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_NE(viewLine(QStringLiteral("<p>Зн аки")).first.outerHTML().section(u'>', 0, 0), margin);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(viewLine(QStringLiteral("<p>Зн аки")).first.outerHTML().section(u'>', 0, 0), margin);

    placeCaret(viewLine(QStringLiteral("<p>Зн аки")).first, 3, 2);
    QTest::keyClick(view, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(viewLine(QStringLiteral("<p><strong>Зн</strong> аки")).first.node());
}

TEST_F(VerexaWindow, FileAndToolsMenusEnableTheirEntriesWhenOpened)
{
    open(book());
    Settings.LastFilePath = folder.filePath(QStringLiteral("gone.fb2"));
    Form1()->uFile_Opening();
    EXPECT_FALSE(Form1()->MenuEntry(QStringLiteral("uOpenLastFile"))->isEnabled());
    Settings.LastFilePath = CurrentFilePath;
    Form1()->uFile_Opening();
    EXPECT_TRUE(Form1()->MenuEntry(QStringLiteral("uOpenLastFile"))->isEnabled());

    Form1()->uTools_Opening();
    EXPECT_TRUE(Form1()->MenuEntry(QStringLiteral("uShowBinaryList"))->isEnabled());
    EXPECT_EQ(Form1()->MenuEntry(QStringLiteral("uDeleteExtractedImages"))->isEnabled(),
              QDir(ExtractedImagesFolder).exists());
    BinaryPartsText.clear();
    Form1()->uTools_Opening();
    EXPECT_FALSE(Form1()->MenuEntry(QStringLiteral("uExtractAllImages"))->isEnabled());
    EXPECT_FALSE(Form1()->MenuEntry(QStringLiteral("uShowBinaryList"))->isEnabled());

    EXPECT_EQ(Form1()->MenuEntry(QStringLiteral("uRightShift"))->text(), QStringLiteral("right shift  (Tab)"));
    EXPECT_FALSE(Form1()->MenuEntry(QStringLiteral("uInsertTagField"))->isVisible());
    EXPECT_EQ(Form1()->MenuEntry(QStringLiteral("uValidate"))->shortcut(), QKeySequence(Qt::Key_F8));
}

TEST_F(VerexaWindow, ToolbarEditingButtonsActOnTheView)
{
    open(book());
    const auto [line, number] = viewLine(QStringLiteral("<p>Знаки"));
    const QString before = Form1()->HTMLread->document().body().innerHTML();
    placeCaret(line, 3);
    Form1()->ToolbarKeyCommand(QStringLiteral("right shift"));
    EXPECT_NE(Form1()->HTMLread->document().body().innerHTML(), before);
    Form1()->ToolbarKeyCommand(QStringLiteral("undo"));
    EXPECT_EQ(Form1()->HTMLread->document().body().innerHTML(), before);
    Form1()->ToolbarKeyCommand(QStringLiteral("Right shift"));
    EXPECT_EQ(Form1()->HTMLread->document().body().innerHTML(), before);
}

TEST_F(VerexaWindow, TheSchemaBoxShowsTheSchemaStateAndTakesADroppedSchema)
{
    Form1()->resize(1200, 600); // room for the box after every button
    const QString shipped = Settings.SchemaFilePath;
    ASSERT_TRUE(QFile::exists(shipped));
    const QString missing = folder.filePath(QStringLiteral("gone/DuredirBook.xsd"));
    const QString warning = QStringLiteral("Schema file not found. Only namespace validatioon is available.");
    QLineEdit *box = Form1()->SchemaFileL;
    const struct {
        const char *mode;
        QString schema, text;
        bool warns, visible;
    } cases[] = {
        {"schema", shipped, QStringLiteral("DuredirBook.xsd"), false, true},
        {"schema", missing, warning, true, true},
        {"namespace", missing, QString(), false, false},
        {"namespace", shipped, QString(), false, false},
    };
    for (const auto &c : cases) {
        Settings.SchemaFilePath = c.schema;
        Form1()->ValidateOptL->setCurrentText(QString::fromLatin1(c.mode));
        Form1()->UpdateSchemaFileLabel();
        EXPECT_EQ(box->text(), c.text) << c.mode;
        EXPECT_EQ(box->isVisible(), c.visible) << c.mode;
        EXPECT_EQ(box->font().bold(), c.warns) << c.mode;
        EXPECT_EQ(box->palette().color(QPalette::Text), c.warns ? QColor(Qt::red) : QColor(Qt::black)) << c.mode;
    }

    // Dropped on the box (shown with its warning): an .xsd file becomes the schema; any other file changes nothing.
    const QString other = folder.filePath(QStringLiteral("Other.XSD"));
    ASSERT_TRUE(QFile::copy(shipped, other));
    const QString text = folder.filePath(QStringLiteral("notes.fb2"));
    writeFile(text, book());
    Settings.SchemaFilePath = missing;
    Form1()->ValidateOptL->setCurrentText(QStringLiteral("schema"));
    const auto dropOnBox = [&](const QString &path) {
        QTest::qWait(20); // the shown box is laid out
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = box->mapTo(Form1(), QPoint(2, 2));
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Form1(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Form1(), &drop);
        QTest::qWait(20); // a book that must not open has no condition to wait for: a drop that opened it shows by then
    };
    dropOnBox(text);
    EXPECT_EQ(Settings.SchemaFilePath, missing);
    EXPECT_TRUE(CurrentFilePath.isEmpty()) << "a book dropped on the schema box is not opened";
    dropOnBox(other);
    EXPECT_EQ(Settings.SchemaFilePath, other);
    EXPECT_EQ(box->text(), QStringLiteral("Other.XSD"));
    EXPECT_FALSE(box->font().bold());

    // Chosen while validating by namespace, a schema brings the "schema" mode back.
    Form1()->ValidateOptL->setCurrentText(QStringLiteral("namespace"));
    Form1()->UseSchemaFile(shipped);
    EXPECT_EQ(Form1()->ValidateOptL->currentText(), QStringLiteral("schema"));
    EXPECT_EQ(box->text(), QStringLiteral("DuredirBook.xsd"));
    EXPECT_TRUE(box->isVisible());
}

TEST_F(VerexaWindow, ReloadAsksAboutEditsThenShowsTheEmptyPage)
{
    const QString path = open(book());
    Form1()->HTMLread->setFocus();
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral("z"));
    ASSERT_FALSE(BookSaved);
    const auto answer = [](QMessageBox::StandardButton button) {
        AnswerNextModal([button](QDialog *box) { qobject_cast<QMessageBox *>(box)->button(button)->click(); });
    };
    answer(QMessageBox::Cancel);
    Form1()->ReloadForm1();
    EXPECT_FALSE(Form1()->IsSourceViewEmpty());
    EXPECT_EQ(Form1()->windowTitle(), QStringLiteral(" Verexa: book.fb2"));

    answer(QMessageBox::Discard);
    Form1()->ReloadForm1();
    EXPECT_TRUE(WaitFor([] { return Form1()->IsSourceViewEmpty(); }));
    EXPECT_EQ(Form1()->windowTitle(), QStringLiteral(" Verexa"));
    EXPECT_EQ(Form1()->TB->ButtonCount(), 19) << "a new toolbar object over the same buttons";
    EXPECT_EQ(UndoStepCount, 0);
    EXPECT_EQ(readFile(path), book());
    EXPECT_EQ(UnansweredModals(), 0);
}

TEST_F(VerexaWindow, PreviousAndNextPositionStepThroughTheScrolledPlaces)
{
    Form1()->resize(900, 600);
    open(longBook());
    HtmlDocument &document = Form1()->HTMLread->document();
    const HtmlElement body = document.body();
    for (int top : {2000, 4000}) {
        DomWindow::of(document).scrollTo(0, top);
        ASSERT_TRUE(waitForScrollEnd());
    }
    ASSERT_EQ(body.scrollTop(), 4000);
    // The jumps' own scrolls are not recorded; at either end the view stays.
    const struct {
        const char *key;
        int top;
    } steps[] = {{"previous position", 2000}, {"previous position", 0}, {"previous position", 0},
                 {"next position", 2000},     {"next position", 4000},     {"next position", 4000}};
    for (const auto &step : steps) {
        Form1()->ToolbarKeyCommand(QString::fromLatin1(step.key));
        ASSERT_TRUE(waitForScrollEnd());
        EXPECT_EQ(body.scrollTop(), step.top) << step.key;
    }
}

TEST_F(VerexaWindow, TheWelcomePageStepsOnlyBetweenThePlacesScrolledTo)
{
    // The first run's welcome page starts no history: the first place scrolled to starts it.
    FirstRun = true;
    Form1()->Form_Load();
    HtmlDocument &document = Form1()->HTMLread->document();
    ASSERT_TRUE(WaitFor([&document] {
        return document.URL().contains(QStringLiteral("Welcome.htm"))
            && document.readyState() == QLatin1String("complete");
    }));
    Form1()->resize(Form1()->minimumSize());
    QApplication::processEvents();
    ResizeScrollPending = false; // the resize's own re-flow is over
    const HtmlElement body = document.body();
    const int room = body.scrollHeight() - body.clientHeight();
    ASSERT_GT(room, 30);
    for (int top : {room / 3, room}) {
        DomWindow::of(document).scrollTo(0, top);
        ASSERT_TRUE(waitForScrollEnd());
    }
    const struct
    {
        const char *key;
        int top;
    } steps[] = {{"previous position", room / 3},
                 {"previous position", room / 3},
                 {"next position", room},
                 {"next position", room}};
    for (const auto &step : steps) {
        Form1()->ToolbarKeyCommand(QString::fromLatin1(step.key));
        ASSERT_TRUE(waitForScrollEnd());
        EXPECT_EQ(body.scrollTop(), step.top) << step.key;
    }
}

TEST_F(VerexaWindow, DraggingTheScrollThumbRecordsOnePosition)
{
    Form1()->resize(900, 600);
    open(longBook());
    const HtmlElement body = Form1()->HTMLread->document().body();
    QScrollBar *bar = Form1()->HTMLread->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // Through the window, so that the application knows the left button is held.
    QWindow *window = Form1()->windowHandle();
    QPoint at = bar->mapTo(Form1(), QPoint(bar->width() / 2, bar->width() + 3)); // the thumb, below the arrow
    int ticks = 0;
    QObject counter;
    QObject::connect(Form1()->TimerScroll, &QTimer::timeout, &counter, [&ticks] { ++ticks; });
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    int before = body.scrollTop();
    for (int step = 0; step < 4; ++step) {
        at.ry() += 25;
        QTest::mouseMove(window, at);
        // The thumb follows the mouse, and the scroll timer ticks while the button is down.
        const int ticked = ticks;
        ASSERT_TRUE(WaitFor([&] { return body.scrollTop() > before && ticks > ticked; })) << "step " << step;
        before = body.scrollTop();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitForScrollEnd());
    const int dropped = body.scrollTop();

    Form1()->ToolbarKeyCommand(QStringLiteral("previous position"));
    ASSERT_TRUE(waitForScrollEnd());
    EXPECT_EQ(body.scrollTop(), 0) << "no place between the start and the end of the drag";
    Form1()->ToolbarKeyCommand(QStringLiteral("next position"));
    ASSERT_TRUE(waitForScrollEnd());
    EXPECT_EQ(body.scrollTop(), dropped);
}

TEST_F(VerexaWindow, F3AndF4GoToTheFindWindowWhileItIsOpen)
{
    const QString path = open(book());
    Form1()->ToolbarKeyCommand(QStringLiteral("find/replace"));
    FindReplaceWindow *find = OpenFindReplaceWbF();
    ASSERT_TRUE(find);
    find->FindCB->setText(QStringLiteral("Знаки"));
    find->ReplaceCB->setText(QStringLiteral("ЗНАКИ"));
    HtmlView *view = Form1()->HTMLread;
    placeCaret(viewLine(QStringLiteral("<?xml")).first, 0);
    view->setFocus();

    QTest::keyClick(view, Qt::Key_F3); // find next, not the open dialog
    EXPECT_EQ(selectedText(), QStringLiteral("Знаки"));
    QTest::keyClick(view, Qt::Key_F4); // replace, not save
    EXPECT_TRUE(viewLine(QStringLiteral("<p>ЗНАКИ")).first.node());
    EXPECT_EQ(readFile(path), book());
    EXPECT_EQ(UnansweredModals(), 0);

    find->close();
    ASSERT_TRUE(WaitFor([] { return !OpenFindReplaceWbF(); })); // the closed window is deleted
    view->setFocus();
    Settings.OutputEncoding = QStringLiteral("utf-8");
    QTest::keyClick(view, Qt::Key_F4); // the window is gone: F4 saves
    EXPECT_TRUE(QString::fromUtf8(readFile(path)).contains(QStringLiteral("<p>ЗНАКИ")));
    EXPECT_TRUE(BookSaved);
}

// F4 writes only over a match the find window selected: after a search that
// found nothing it searches again and leaves the book as it was.
TEST_F(VerexaWindow, F4AfterASearchThatFoundNothingChangesNothing)
{
    open(book());
    Form1()->ToolbarKeyCommand(QStringLiteral("find/replace"));
    FindReplaceWindow *find = OpenFindReplaceWbF();
    ASSERT_TRUE(find);
    find->FindCB->setText(QStringLiteral("Unfindable"));
    find->ReplaceCB->setText(QStringLiteral("ZZZ"));
    HtmlView *view = Form1()->HTMLread;
    placeCaret(viewLine(QStringLiteral("<p>Знаки")).first, 6);
    view->setFocus();
    const QString before = view->document().body().innerHTML();

    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_EQ(find->ReportL->text(), QStringLiteral("Search finished. Found: 0 Replaced: 0"));
    QTest::keyClick(view, Qt::Key_F4);
    EXPECT_EQ(find->ReportL->text(), QStringLiteral("Search finished. Found: 0 Replaced: 0"));
    EXPECT_EQ(view->document().body().innerHTML(), before);
}

// Every window of the program, opened as a user opens it on a small book at the default fonts, shows each of
// its texts whole and stands wholly on the screen. A new window is one row.
TEST_F(VerexaWindow, EveryWindowShowsItsTextsWholeOnTheScreen)
{
    open(book(), "a book with a rather long file name.fb2");
    EXPECT_EQ(WindowFaults(Form1()), QStringList());
    const struct {
        const char *name;
        std::function<void()> open;
    } rows[] = {
        {"schema list", [] { Form1()->MenuEntry(QStringLiteral("uShowSchema"))->trigger(); }},
        {"settings", [] { Form1()->MenuEntry(QStringLiteral("uSettings"))->trigger(); }},
        {"book cleaner", [] { Form1()->MenuEntry(QStringLiteral("uBookCleaner"))->trigger(); }},
        {"html fragment editor", [] { Form1()->MenuEntry(QStringLiteral("uHtmlFragmentEditor"))->trigger(); }},
        {"inline tags", [] { Form1()->MenuEntry(QStringLiteral("uInLineTags"))->trigger(); }},
        {"find and replace", [] { Form1()->MenuEntry(QStringLiteral("uFindReplace"))->trigger(); }},
        {"about", [] { Form1()->MenuEntry(QStringLiteral("uAbout"))->trigger(); }},
        {"validation report",
         [] { CommLineInfoF()->ShowActionReport(QStringLiteral("No errors (against schema)\r\nbook.fb2"), QString(), false, true); }},
        {"missing file",
         [] { ShowVerexaMessage(nullptr, QStringLiteral("file not found"), VerexaTitle(QStringLiteral("/books/missing.fb2")), true); }},
    };
    for (const auto &row : rows)
        EXPECT_EQ(FaultsOfWindowsOpenedBy(row.open), QStringList()) << row.name;
}

// A file that cannot be loaded changes nothing: the book stays editable and its edits can still be taken back.
TEST_F(VerexaWindow, ARefusedLoadLeavesTheOpenBookAsItWas)
{
    const QString path = open(book());
    const QString before = Fb2TextFromViewLines(Form1()->ViewLines());
    placeCaret(viewLine(QStringLiteral("<book-title>")).first, 12);
    Form1()->HTMLread->setFocus();
    QTest::keyClicks(Form1()->HTMLread, QStringLiteral("z"));
    ASSERT_NE(Fb2TextFromViewLines(Form1()->ViewLines()), before);
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    writeFile(text, "plain text");
    const QString gone = folder.filePath(QStringLiteral("gone.fb2"));
    writeFile(gone, book());
    const QString folderNamedAsBook = folder.filePath(QStringLiteral("shelf.fb2"));
    ASSERT_TRUE(QDir().mkpath(folderNamedAsBook));
    const struct {
        const char *name;
        std::function<void()> load;
        const char *status;
    } cases[] = {
        {"a dropped text file",
         [&] {
             QMimeData mime;
             mime.setUrls({QUrl::fromLocalFile(text)});
             const QPoint at(10, Form1()->height() - 10);
             QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
             QCoreApplication::sendEvent(Form1(), &enter);
             QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
             QCoreApplication::sendEvent(Form1(), &drop);
             EXPECT_TRUE(drop.isAccepted());
             QTest::qWait(50);
         },
         "file loading error: not allowed file extension"},
        {"open on a wrong file", [&] { Form1()->LoadFbFile(text, false); },
         "file loading error: not allowed file extension"},
        {"open on a folder", [&] { Form1()->LoadFbFile(folderNamedAsBook, false); },
         "file loading error: a folder, not a file"},
        {"open last file when it is gone",
         [&] {
             Settings.LastFilePath = gone;
             QFile::remove(gone);
             Form1()->uOpenLastFile_Click();
         },
         "file not found"},
    };
    for (const auto &c : cases) {
        c.load();
        EXPECT_EQ(Form1()->StatusMsgText(), QLatin1String(c.status)) << c.name;
        EXPECT_EQ(Form1()->HTMLread->document().designMode(), QStringLiteral("On")) << c.name;
        EXPECT_EQ(CurrentFilePath, path) << c.name;
        EXPECT_FALSE(BookSaved) << c.name;
    }
    EXPECT_EQ(UnansweredModals(), 0) << "a refused file asks nothing about the edits";
    Form1()->HTMLread->setFocus();
    QTest::keyClick(Form1()->HTMLread, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Fb2TextFromViewLines(Form1()->ViewLines()), before);
}

// A book opened by a name relative to the folder the program started in is remembered by its full path.
TEST_F(VerexaWindow, ABookOpenedByARelativeNameIsKeptByItsFullPath)
{
    const QString kept = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("books"))));
    const QString path = folder.filePath(QStringLiteral("books/relative.fb2"));
    writeFile(path, book());
    ASSERT_TRUE(QDir::setCurrent(folder.filePath(QStringLiteral("books"))));
    EXPECT_TRUE(Form1()->LoadFbFile(QStringLiteral("relative.fb2"), false));
    QDir::setCurrent(kept);
    EXPECT_TRUE(waitForDesignMode());
    EXPECT_EQ(CurrentFilePath, path);
    EXPECT_TRUE(SaveVerexaSettings({0, 0, 9000, 6000, false}));
    EXPECT_EQ(Settings.LastFilePath, path);
    Form1()->uFile_Opening();
    EXPECT_TRUE(Form1()->MenuEntry(QStringLiteral("uOpenLastFile"))->isEnabled());
}

// The program ends with its main window: no tool window stays open on a book no window can save.
TEST_F(VerexaWindow, ClosingTheMainWindowClosesEveryToolWindow)
{
    open(book());
    for (const char *entry : {"uBookCleaner", "uHtmlFragmentEditor", "uInsertSpecialSymbols"})
        Form1()->MenuEntry(QString::fromLatin1(entry))->trigger();
    QList<QPointer<QWidget>> tools;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != Form1() && window->isVisible())
            tools += window;
    }
    ASSERT_GE(tools.size(), 3);
    EXPECT_TRUE(Form1()->close());
    for (const QPointer<QWidget> &window : tools)
        EXPECT_TRUE(!window || !window->isVisible()) << window->windowTitle().toStdString();
}

// The special symbols window's code box takes Unicode numbers: 192 is "À" here, not a letter of the system's
// code page.
TEST_F(VerexaWindow, TheSymbolsCodeBoxInsertsTheUnicodeCharacterOfEachNumber)
{
    open(book());
    const auto [line, number] = viewLine(QStringLiteral("<p>Кто"));
    ASSERT_TRUE(line.node()) << number;
    placeCaret(line, 3);
    Form1()->MenuEntry(QStringLiteral("uInsertSpecialSymbols"))->trigger();
    SpecialCharactersWindow *symbols = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        symbols = symbols ? symbols : qobject_cast<SpecialCharactersWindow *>(window);
    ASSERT_TRUE(symbols);
    symbols->AsciiCodeT->setText(QStringLiteral("192 233 1040 8212"));
    symbols->InsertAsciiB->click();
    EXPECT_TRUE(Fb2TextFromViewLines(Form1()->ViewLines()).contains(QStringLiteral("<p>ÀéА—Кто")));
    EXPECT_FALSE(BookSaved);
}

// What "-V" and the editor say of a file's first fault: its line as "-V" names it, as panel 1 names it, and as
// the caret panel names it after the jump to the fault; and the two messages.
struct NamedLines {
    QString byMinusV, byPanel, byCaret;
    QString minusVMessage, message;
};

NamedLines namedLinesOf(const QString &path, const QString &verexa)
{
    static const QRegularExpression minusVLine(QStringLiteral(", line (\\d+): (.*)$"));
    static const QRegularExpression panelLine(QStringLiteral("^Error pos: \\d+, line (\\d+)$"));
    static const QRegularExpression caretLine(QStringLiteral("\\bln:(\\d+),"));
    NamedLines named;
    QProcess program;
    startOffscreen(program, verexa, {path, QStringLiteral("-V")});
    EXPECT_TRUE(WaitForFinished(program));
    const QRegularExpressionMatch said = minusVLine.match(QString::fromUtf8(program.readAllStandardError()).trimmed());
    named.byMinusV = said.captured(1);
    named.minusVMessage = said.captured(2);

    EXPECT_TRUE(Form1()->LoadFbFile(path, false));
    EXPECT_TRUE(WaitFor([] {
        return !ProgramNavigating && Form1()->HTMLread->document().designMode() == QLatin1String("On")
               && Form1()->StatusMsgText() == QLatin1String("document complete");
    }));
    Form1()->ValidateFbDocument();
    named.byPanel = panelLine.match(Form1()->StatusPanel(1)).captured(1);
    named.message = Form1()->StatusMsgText();
    // The genre help selects the wrong name; the panel shows a caret, at its start.
    TextRange caret = selectionOf(Form1()->HTMLread->document()).createRange();
    caret.collapse();
    caret.select();
    Form1()->ShowCaretPositionInStatus();
    named.byCaret = caretLine.match(Form1()->StatusPanel(2)).captured(1);
    UnloadSchemaViewerF();
    return named;
}

// One numbering, the lines of the book's text: the line "-V" names for a fault is the line of the editor's
// message and of its caret panel, also where the screen wraps long lines. The files are in the editor's own
// layout, as it saves them, so that the file's lines are the editor's.
TEST_F(VerexaWindow, TheCaretPanelTheMessageAndMinusVNameOneLine)
{
    Settings.NamespaceErrorWarning = 0;
    Form1()->resize(700, 500);
    open(book());
    const QString layout = Fb2TextFromViewLines(Form1()->ViewLines());
    const QString words = QStringLiteral("Слово ").repeated(150);
    const struct {
        const char *name;
        QString from, to;
    } cases[] = {
        {"an unknown element after a wrapped text", QStringLiteral("<p>Кто"),
         QStringLiteral("<p>") + words + QStringLiteral("<colour>x</colour>Кто")},
        {"a paragraph left open above another", QStringLiteral("<p>Примечание"),
         QStringLiteral("<p>") + words + QStringLiteral("<p>Примечание")},
        {"an unknown genre below a wrapped title", QStringLiteral("<genre>prose_classic</genre>"),
         QStringLiteral("<genre>prose_nonsense</genre><annotation><p>") + words + QStringLiteral("</p></annotation>")},
    };
    const QString verexa = programCopy(folder);
    for (const auto &c : cases) {
        ASSERT_TRUE(layout.contains(c.from)) << c.name;
        const QString path = folder.filePath(QStringLiteral("case.fb2"));
        writeFile(path, QString(layout).replace(c.from, c.to).toUtf8());
        const NamedLines named = namedLinesOf(path, verexa);
        EXPECT_FALSE(named.byMinusV.isEmpty()) << c.name;
        EXPECT_EQ(named.byPanel, named.byMinusV) << c.name << ": " << Form1()->StatusPanel(1).toStdString();
        EXPECT_EQ(named.byCaret, named.byMinusV) << c.name << ": " << Form1()->StatusPanel(2).toStdString();
        // The message line is cut at the window's width; its tool tip holds it whole.
        const QLabel *message = Form1()->StatusMsg->findChild<QLabel *>(QStringLiteral("panel1"));
        EXPECT_EQ(QTextDocumentFragment::fromHtml(message->toolTip()).toPlainText(), Form1()->StatusMsgText())
            << c.name;
    }
}

// A book laid out by another program keeps its own lines in the editor, which lays every book out anew:
// "-V", the message, panel 1 and the caret panel after the jump to the fault all name the file's line.
TEST_F(VerexaWindow, ABookLaidOutElsewhereIsNamedByTheFilesLines)
{
    Settings.NamespaceErrorWarning = 0;
    Form1()->resize(700, 500);
    const QString source = QString::fromUtf8(book());
    const QString unknown = QStringLiteral("<colour>x</colour>");
    const QString words = QStringLiteral("Слово ").repeated(12);
    QString wrapped;
    for (int line = 1; line <= 6; ++line)
        wrapped += words + (line == 4 ? unknown : QString()) + QStringLiteral("\n");
    const struct {
        const char *name;
        QString file;
        QString fault; // what the fault's line holds
    } cases[] = {
        {"one long line",
         QString(source).remove(u'\n').replace(QStringLiteral("<p>Кто"),
                                                QStringLiteral("<p>") + unknown + QStringLiteral("Кто")),
         unknown},
        {"Windows line ends, indenting by blanks",
         QString(source)
             .replace(QStringLiteral("\n"), QStringLiteral("\r\n    "))
             .replace(QStringLiteral("<p>Кто"), QStringLiteral("<p>\r\n        ") + unknown + QStringLiteral("Кто")),
         unknown},
        {"a long paragraph wrapped into lines",
         QString(source).replace(QStringLiteral("<p>Кто"), QStringLiteral("<p>") + wrapped + QStringLiteral("Кто")),
         unknown},
        {"a paragraph left open, indenting by TABs",
         QString(source)
             .replace(QStringLiteral("\n<"), QStringLiteral("\n\t\t<"))
             .replace(QStringLiteral("<p>Сноска"), QStringLiteral("<p>Open\n\n\t\t\t<p>Сноска")),
         QStringLiteral("<p>Open")},
        {"old Mac line ends (a bare CR), a paragraph left open",
         QString(source).replace(u'\n', u'\r').replace(QStringLiteral("<p>Сноска"),
                                                          QStringLiteral("<p>Open\r\r<p>Сноска")),
         QStringLiteral("<p>Open")},
        {"mixed line ends",
         QString(source)
             .replace(QStringLiteral("</title-info>\n"), QStringLiteral("</title-info>\r"))
             .replace(QStringLiteral("</document-info>\n"), QStringLiteral("</document-info>\r\n"))
             .replace(QStringLiteral("<body>\n"), QStringLiteral("<body>\r"))
             .replace(QStringLiteral("<p>Кто"), QStringLiteral("<p>") + unknown + QStringLiteral("Кто")),
         unknown},
        {"a comment left open after a CDATA section holding \"<!--\"",
         QString(source)
             .replace(QStringLiteral("<p>Сноска"), QStringLiteral("<p><![CDATA[a <!-- b]]></p>\n<p>Сноска"))
             .replace(QStringLiteral("<!-- a comment that stays -->"), QStringLiteral("<!-- left open")),
         QStringLiteral("<!-- left open")},
        {"text an instruction closed early leaves",
         QString(source).replace(QStringLiteral("<lang>ru</lang>\n"),
                                 QStringLiteral("<lang>ru</lang>\n<?pi a=\"?>\" b\" ?>\n")),
         QStringLiteral("<?pi")},
    };
    // CR, LF and CR LF each end a line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const auto lineOf = [](const QString &text, qsizetype at) {
        qsizetype line = 1;
        for (QRegularExpressionMatchIterator ends = lineEnd.globalMatch(text.left(at)); ends.hasNext(); ends.next())
            ++line;
        return line;
    };
    const QString verexa = programCopy(folder);
    static const QRegularExpression messageLine(QStringLiteral("of line (\\d+)"));
    for (const auto &c : cases) {
        const QString path = folder.filePath(QStringLiteral("elsewhere.fb2"));
        writeFile(path, c.file.toUtf8());
        const QString line = QString::number(lineOf(c.file, c.file.indexOf(c.fault)));
        const NamedLines named = namedLinesOf(path, verexa);
        EXPECT_EQ(named.byMinusV, line) << c.name << ": " << named.minusVMessage.toStdString();
        EXPECT_EQ(named.byPanel, line) << c.name << ": " << Form1()->StatusPanel(1).toStdString();
        EXPECT_EQ(named.byCaret, line) << c.name << ": " << Form1()->StatusPanel(2).toStdString();
        const QString minusVNamed = messageLine.match(named.minusVMessage).captured(1);
        EXPECT_EQ(messageLine.match(named.message).captured(1), minusVNamed)
            << c.name << ": " << named.message.toStdString();
        if (c.fault.startsWith(QLatin1String("<p>"))) { // the words for an element left open name its line too
            EXPECT_EQ(minusVNamed, line) << c.name;
        }
    }

    // Saved in one line, the book is named by that line; an edit leaves the view's text to number itself.
    const QString path = open(cases[1].file.toUtf8(), "elsewhere.fb2");
    Settings.OutputStyle = QStringLiteral("compact");
    ASSERT_TRUE(Form1()->SaveFbFile(path, true));
    Form1()->ValidateFbDocument();
    EXPECT_TRUE(Form1()->StatusPanel(1).endsWith(QLatin1String(", line 1"))) << Form1()->StatusPanel(1).toStdString();
    EXPECT_TRUE(FileLines.IsSet());
    EditCommands::typeText(Form1()->HTMLread->document(), QStringLiteral("a"));
    EXPECT_FALSE(FileLines.IsSet());
}

TEST_F(VerexaWindow, TheSpellCheckSoundsEachWordAndKeepsVerexasCaption)
{
    open("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DuredirBook><body><section><p>The qwzxv and the "
         "vbnqz.</p></section></body></DuredirBook>\n");
    Settings.SoundsOn = 1;
    Form1()->ToolbarKeyCommand(QStringLiteral("spell check"));
    SpellCheckWindow *window = SpellCheckF();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Verexa: Spell Check"));
    const int sounded = WaveFileRequests(QStringLiteral("ParseError.wav"));
    window->StartB_Click();
    ASSERT_TRUE(window->WordShown());
    EXPECT_EQ(WaveFileRequests(QStringLiteral("ParseError.wav")), sounded + 1);
    window->Ignore_Click();
    ASSERT_TRUE(window->WordShown());
    EXPECT_EQ(WaveFileRequests(QStringLiteral("ParseError.wav")), sounded + 2);
    // Back from the dictionary layout, either way, the caption is Verexa's again.
    for (QPushButton *back : {window->Done, window->Cancel1}) {
        window->Edit_Click();
        EXPECT_EQ(window->windowTitle(), QStringLiteral(" Edit Custom Dictionary"));
        back->click();
        EXPECT_EQ(window->windowTitle(), QStringLiteral(" Verexa: Spell Check"));
    }
    window->close();
}

// The place is kept as the inner area, the way the next start puts it back: a window closed maximised is
// stored one pixel inside the area it had, not as its frame, which the next start would grow by the frame.
TEST_F(VerexaWindow, AWindowClosedMaximisedIsStoredJustInsideItsArea)
{
    Form1()->showMaximized();
    ASSERT_TRUE(WaitFor([] { return Form1()->isMaximized(); }));
    QCoreApplication::processEvents();
    const QRect inner = Form1()->geometry().adjusted(1, 1, -1, -1);
    ASSERT_NE(Form1()->frameGeometry(), Form1()->geometry()); // the platform draws a frame
    ASSERT_TRUE(Form1()->close());
    (void)RestoreVerexaSettings(false);
    EXPECT_EQ(QRectF(Settings.WindowLeft / TwipsPerPixelX, Settings.WindowTop / TwipsPerPixelY,
                     Settings.WindowWidth / TwipsPerPixelX, Settings.WindowHeight / TwipsPerPixelY),
              QRectF(inner));
}

TEST_F(VerexaWindow, OpensClearOfTheToolWindowsOfTheProgramThatStartedIt)
{
    // Quillery names its Corrector, over the right part of where Verexa would stand.
    const QRect place = Form1()->frameGeometry();
    const QRect corrector(place.right() - 80, place.top(), 90, place.height() / 2);
    qputenv("LW_TOOL_WINDOWS",
            QStringLiteral("%1,%2,%3,%4")
                .arg(corrector.x())
                .arg(corrector.y())
                .arg(corrector.width())
                .arg(corrector.height())
                .toLatin1());
    TakeToolWindowsFromEnvironment();
    Form1()->Form_Load();
    QApplication::processEvents();
    EXPECT_FALSE(Form1()->frameGeometry().intersects(corrector))
        << Form1()->frameGeometry().x() << "," << Form1()->frameGeometry().y() << " "
        << Form1()->frameGeometry().width() << "x" << Form1()->frameGeometry().height();
    EXPECT_TRUE(Form1()->screen()->geometry().contains(Form1()->frameGeometry()));
    TakeToolWindowsFromEnvironment(); // none named any more
}

// A damaged book laid out by hand: its title holds a bare "&" on line 7, and the view lays its lines out anew.
QByteArray smallDamagedBook()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<DuredirBook xmlns=\"urn:leafwright:duredirbook:2.0\" xmlns:l=\"http://www.w3.org/1999/xlink\">\n"
        "<description>\n"
        "<title-info>\n"
        "<genre>prose_classic</genre>\n"
        "<author><first-name>Anna</first-name><last-name>Smith</last-name></author>\n"
        "<book-title>Bread & Butter</book-title>\n"
        "<lang>en</lang>\n"
        "</title-info>\n"
        "<document-info>\n"
        "<author><nickname>maker</nickname></author>\n"
        "<date>2020</date>\n"
        "<id>small-1</id>\n"
        "<version>1.0</version>\n"
        "</document-info>\n"
        "</description>\n"
        "<body>\n"
        "<section>\n"
        "<title><p>One</p></title>\n"
        "<p>First paragraph of the small book.</p>\n"
        "<p>Second paragraph.</p>\n"
        "</section>\n"
        "</body>\n"
        "</DuredirBook>\n");
}

// A damaged book named on the command line, as the user opens it: the page the program starts on (the welcome
// page at the first start, the empty page at every later one) completes behind the message about the book's
// layout. F8 names the file's line and a place inside the file, and the caret panel follows the caret over the
// file's lines after Ctrl+End, Page Up and Ctrl+Home, whatever moves it.
TEST_F(VerexaWindow, ADamagedBookOpenedBehindItsMessageIsNamedByTheFilesLines)
{
    Settings.NamespaceErrorWarning = 1;
    const QByteArray text = smallDamagedBook();
    const QString path = folder.filePath(QStringLiteral("small.fb2"));
    writeFile(path, text);
    for (const bool firstStart : {true, false}) {
        SCOPED_TRACE(firstStart ? "the first start" : "a later start");
        delete Form1();
        // The settings file a closed run leaves behind tells a later start from the first.
        QFile::remove(SettingsFile);
        if (!firstStart) {
            ASSERT_TRUE(SaveVerexaSettings({0, 0, float(700 * TwipsPerPixelX), float(300 * TwipsPerPixelY), false}));
        }
        FirstRun = !QFileInfo::exists(SettingsFile);
        (void)RestoreVerexaSettings(false);
        Settings.SoundsOn = 0;
        QString message;
        AnswerNextModal([&message](QDialog *box) {
            message = qobject_cast<QMessageBox *>(box) ? qobject_cast<QMessageBox *>(box)->text() : QString();
            // The welcome page completes as a document, the empty page as no book.
            EXPECT_TRUE(WaitFor([] {
                const QString status = Form1()->StatusMsgText();
                return status == QLatin1String("document complete") || status == QLatin1String("ready");
            })) << "the start page completes while the message waits";
            box->accept();
        });
        OpenEditorFromCommandLine(ParseCommandLine(JoinArguments({path})));
        ASSERT_TRUE(waitForDesignMode());
        EXPECT_TRUE(message.startsWith(QLatin1String("Tree view is skipped, line 7:"))) << message.toStdString();

        Form1()->activateWindow(); // the user's hand is back in the editor
        ASSERT_TRUE(WaitForWindowActive(Form1()));
        HtmlView *view = Form1()->HTMLread;
        view->setFocus();
        QTest::keyClick(Form1(), Qt::Key_F8);
        EXPECT_TRUE(Form1()->StatusMsgText().startsWith(QLatin1String("XML error.")))
            << Form1()->StatusMsgText().toStdString();
        const QString ampersand = QString::number(QString::fromUtf8(text).indexOf(u'&') + 1); // the parser stops after it
        EXPECT_EQ(Form1()->StatusPanel(1).toStdString(),
                  (QStringLiteral("Error pos: ") + ampersand + QStringLiteral(", line 7")).toStdString());
        EXPECT_TRUE(Form1()->StatusPanel(2).contains(QLatin1String("ln:7,"))) << Form1()->StatusPanel(2).toStdString();

        const QString lastLine = QString::number(text.count('\n'));
        const struct {
            const char *name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QString line;
        } moves[] = {
            {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, lastLine},
            {"Page Up", Qt::Key_PageUp, Qt::NoModifier, QString()},
            {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, QStringLiteral("1")},
        };
        for (const auto &move : moves) {
            const QString before = Form1()->StatusPanel(2);
            QTest::keyClick(view, move.key, move.modifiers);
            const QString expected = move.line.isEmpty() ? QString() : QStringLiteral("ln:") + move.line + u',';
            EXPECT_TRUE(WaitFor([&] {
                const QString panel = Form1()->StatusPanel(2);
                return panel != before && panel.contains(QLatin1String("ln:")) && panel.contains(expected);
            })) << move.name << ": " << Form1()->StatusPanel(2).toStdString();
        }
    }
}

// F4 lays the file out anew: the caret panel numbers the caret by the saved file's lines as soon as the save
// is over, without waiting for the caret to move.
TEST_F(VerexaWindow, TheCaretPanelNamesTheSavedFilesLineRightAfterF4)
{
    QByteArray text = smallDamagedBook();
    text.replace("Bread & Butter", "Bread &amp; Butter");
    const QString path = open(text, "small.fb2");
    HtmlView *view = Form1()->HTMLread;
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    const QString lastLine = QStringLiteral("ln:") + QString::number(text.count('\n')) + u',';
    ASSERT_TRUE(WaitFor([&] { return Form1()->StatusPanel(2).contains(lastLine); }))
        << Form1()->StatusPanel(2).toStdString();
    const struct {
        const char *style;
        bool oneLine;
    } saves[] = {{"compact", true}, {"tags tree", false}};
    for (const auto &save : saves) {
        Settings.OutputStyle = QString::fromLatin1(save.style);
        QTest::keyClick(view, Qt::Key_F4);
        ASSERT_TRUE(BookSaved) << save.style;
        const QByteArray saved = readFile(path);
        ASSERT_EQ(saved.count('\n') <= 1, save.oneLine) << save.style;
        const QString expected = QStringLiteral("ln:") + QString::number(save.oneLine ? 1 : saved.count('\n')) + u',';
        EXPECT_TRUE(Form1()->StatusPanel(2).contains(expected))
            << save.style << ": " << Form1()->StatusPanel(2).toStdString() << ", expected " << expected.toStdString();
    }
}

// A symbol clicked in the special symbols window goes into the view, and the window keeps the focus with the
// word selected before still selected, so that one symbol after another can be clicked in around it.
TEST_F(VerexaWindow, SymbolsClickedInKeepTheWordSelectedAndTheFocusInTheWindow)
{
    open(book());
    const auto [line, number] = viewLine(QStringLiteral("<p>Кто"));
    ASSERT_TRUE(line.node()) << number;
    placeCaret(line, 3, 3);
    ASSERT_EQ(selectedText(), QStringLiteral("Кто"));
    Form1()->MenuEntry(QStringLiteral("uInsertSpecialSymbols"))->trigger();
    SpecialCharactersWindow *symbols = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        symbols = symbols ? symbols : qobject_cast<SpecialCharactersWindow *>(window);
    ASSERT_TRUE(symbols);
    symbols->activateWindow();
    ASSERT_TRUE(WaitForWindowActive(symbols));

    const struct {
        const char *button;
        QString line;
    } clicks[] = {
        {"FrenchRight", QStringLiteral("<p>Кто» случался")},
        {"FrenchBrackets", QStringLiteral("<p>«Кто»» случался")},
        {"ThreePoints", QStringLiteral("<p>«Кто…»» случался")},
    };
    for (const auto &click : clicks) {
        QPushButton *button = symbols->QuickButton(QString::fromLatin1(click.button));
        ASSERT_TRUE(button) << click.button;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(Fb2TextFromViewLines(Form1()->ViewLines()).contains(click.line)) << click.button;
        EXPECT_EQ(selectedText(), QStringLiteral("Кто")) << click.button;
        EXPECT_EQ(QApplication::activeWindow(), symbols) << click.button;
        EXPECT_FALSE(Form1()->HTMLread->hasFocus()) << click.button;
    }
    EXPECT_FALSE(BookSaved);
    // The view's own no-break space takes the place of the selection; nothing is left selected.
    QTest::mouseClick(symbols->QuickButton(QStringLiteral("Nbsp")), Qt::LeftButton);
    EXPECT_TRUE(Fb2TextFromViewLines(Form1()->ViewLines()).contains(QStringLiteral("<p>«\u00A0…»» случался")))
        << Fb2TextFromViewLines(Form1()->ViewLines()).toStdString();
    EXPECT_EQ(selectedText(), QString());
    EXPECT_EQ(QApplication::activeWindow(), symbols);
}

// What the user types in place of the file's bare "&" is what the file gets, whichever way the "&" was
// taken out: F8's advice followed gives "&amp;", a word typed there gives the word, blanks go in, and an "&"
// typed there is the character, so the book is well-formed.
TEST_F(VerexaWindow, WhatIsTypedInPlaceOfABareAmpersandIsWhatTheFileGets)
{
    Settings.OutputEncoding = QStringLiteral("utf-8");
    Settings.NamespaceErrorWarning = 0;
    const int before = int(QStringLiteral("<book-title>Bread ").size());
    const struct {
        const char *name;
        int caret, selected;
        Qt::Key key; // pressed first, or Qt::Key_unknown
        QString typed, saved;
    } cases[] = {
        {"BackSpace after it", before + 1, 0, Qt::Key_Backspace, QStringLiteral("&amp;"), QStringLiteral("Bread &amp; Butter")},
        {"Delete before it", before, 0, Qt::Key_Delete, QStringLiteral("&amp;"), QStringLiteral("Bread &amp; Butter")},
        {"selected and typed over", before, 1, Qt::Key_unknown, QStringLiteral("&amp;"), QStringLiteral("Bread &amp; Butter")},
        {"BackSpace, then a word", before + 1, 0, Qt::Key_Backspace, QStringLiteral("and"), QStringLiteral("Bread and Butter")},
        {"BackSpace, then an \"&\"", before + 1, 0, Qt::Key_Backspace, QStringLiteral("&"), QStringLiteral("Bread &amp; Butter")},
        {"selected and typed over by an \"&\"", before, 1, Qt::Key_unknown, QStringLiteral("&"),
         QStringLiteral("Bread &amp; Butter")},
        {"Delete, then words and blanks", before, 0, Qt::Key_Delete, QStringLiteral("x y & z"),
         QStringLiteral("Bread x y &amp; z Butter")},
        {"selected and typed over by words", before, 1, Qt::Key_unknown, QStringLiteral("salt & pepper"),
         QStringLiteral("Bread salt &amp; pepper Butter")},
    };
    for (const auto &c : cases) {
        const QString path = open(smallDamagedBook(), "small.fb2");
        const auto [line, number] = viewLine(QStringLiteral("<book-title>"));
        ASSERT_TRUE(line.node()) << c.name;
        placeCaret(line, c.caret, c.selected);
        Form1()->HTMLread->setFocus();
        if (c.key != Qt::Key_unknown) {
            QTest::keyClick(Form1()->HTMLread, c.key);
            EXPECT_EQ(line.innerText(), QStringLiteral("<book-title>Bread Butter</book-title>")) << c.name;
        }
        QTest::keyClicks(Form1()->HTMLread, c.typed);
        QTest::keyClick(Form1(), Qt::Key_F8);
        EXPECT_EQ(Form1()->StatusMsgText(), QStringLiteral("No errors (against schema)")) << c.name;
        QTest::keyClick(Form1()->HTMLread, Qt::Key_F4);
        ASSERT_TRUE(BookSaved) << c.name;
        EXPECT_TRUE(readFile(path).contains("<book-title>" + c.saved.toUtf8() + "</book-title>"))
            << c.name << ": " << readFile(path).toStdString();
    }
}

// A cleaner run leaves the file's bare "&" and its entities XML does not know as the file has them: only
// what a rule asks for changes.
TEST_F(VerexaWindow, TheCleanerKeepsABareAmpersandAndAnUnknownEntity)
{
    Settings.NamespaceErrorWarning = 0;
    QByteArray text = smallDamagedBook();
    text.replace("Second paragraph.", "Second&nbsp;paragraph, caf&#233;.");
    open(text);
    Form1()->MenuEntry(QStringLiteral("uBookCleaner"))->trigger();
    CleanUpWindow *cleaner = CleanUpF();
    ASSERT_TRUE(cleaner->isVisible());
    cleaner->RemoveAllCleanUpRows();
    cleaner->AddCleanUpRow(QStringLiteral("last"));
    QTableWidget &grid = *cleaner->ListDH;
    grid.item(0, CleanUpWindow::RepWhat)->setText(QStringLiteral("First"));
    grid.item(0, CleanUpWindow::RepBy)->setText(QStringLiteral("Opening"));
    grid.item(0, CleanUpWindow::Enabled)->setCheckState(Qt::Checked);
    grid.item(0, CleanUpWindow::RegExp)->setCheckState(Qt::Unchecked);
    cleaner->CleanWhere->setCurrentText(WholeBookScope);
    QTest::mousePress(cleaner->ApplyB, Qt::LeftButton);
    QTest::mouseRelease(cleaner->ApplyB, Qt::LeftButton);

    const QString back = Fb2TextFromViewLines(Form1()->ViewLines());
    EXPECT_TRUE(back.contains(QStringLiteral("<p>Opening paragraph"))) << back.toStdString();
    EXPECT_TRUE(back.contains(QStringLiteral("<book-title>Bread & Butter</book-title>"))) << back.toStdString();
    EXPECT_TRUE(back.contains(QStringLiteral("<p>Second&nbsp;paragraph, café.</p>"))) << back.toStdString();
    cleaner->close();
}

// Each resize of the window puts the reading mark into the top line until the view has
// re-flowed; edits by keys in that line, before the mark or while it stands, are undone and
// redone exactly, whenever Ctrl+Z comes.
TEST_F(VerexaWindow, UndoAndRedoAroundTheResizeMarkGiveBackExactlyTheBook)
{
    Form1()->resize(900, 600);
    open(longBook());
    HtmlView *view = Form1()->HTMLread;
    HtmlDocument &document = view->document();
    view->setFocus();
    auto *clip = new QMimeData;
    clip->setText(QStringLiteral("<B>pasted</B> words"));
    QGuiApplication::clipboard()->setMimeData(clip);
    const auto emptyClipboard = qScopeGuard([] { QGuiApplication::clipboard()->clear(); });
    MarkRounds rounds;
    rounds.view = view;
    rounds.document = &document;
    rounds.markId = TemporalBookmarkId;
    rounds.placeCaret = [&] {
        DomWindow::of(document).scrollTo(0, 2000);
        ASSERT_TRUE(WaitFor([&] { return document.body().scrollTop() > 0; }));
        // Inside the top line's opening tag, whose text the mark goes into.
        TextRange top = selectionOf(document).createRange();
        ASSERT_TRUE(top.moveToPoint(0, 2));
        top.move(QStringLiteral("character"), 2);
        top.select();
    };
    rounds.setMark = [&] {
        Form1()->resize(Form1()->width() == 900 ? 860 : 900, 600);
        ASSERT_TRUE(document.getElementById(TemporalBookmarkId));
    };
    rounds.markGone = [&] {
        return WaitFor([&] { return !Form1()->TmpBookmarkTimer->isActive(); })
            && !document.getElementById(TemporalBookmarkId);
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view, k, modifiers);
    };
    CheckUndoAroundMark(rounds, {{"a paste", [&] { key(Qt::Key_V, Qt::ControlModifier); }},
                                 {"a paste as html", [&] { key(Qt::Key_H, Qt::ControlModifier); }},
                                 {"a new line", [&] { key(Qt::Key_Return); }},
                                 {"a deletion over the mark's place", [&] {
                                      for (int i = 0; i < 8; ++i)
                                          key(Qt::Key_Left, Qt::ShiftModifier);
                                      key(Qt::Key_Delete);
                                  }}});
}
