#include "MainWindowTestSupport.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/TreeDepth.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlInputBounds.h"
#include "platform/webview/HtmlView.h"
#include "platform/webview/LayoutEngine.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/book/LwPictureData.h"
#include "quillery/bookwin/FindBookF.h"
#include "quillery/bookwin/JoinFilesF.h"
#include "quillery/bookwin/MakeLwFileF.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/help/HelpForm.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/mainwin/WorkingBookText.h"
#include "quillery/pictures/InsertHTMLPicture.h"
#include "quillery/testing/LitBookWriter.h"
#include "quillery/windows/InfoWindows.h"
#include "quillery/windows/ScreenMeasures.h"
#include "quillery/windows/SettingsWindow.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QUrl>
#include <QWindow>

#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QByteArray StoryPage = "<HTML><HEAD><META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>"
                             "</HEAD><BODY><DIV id=FirstPar>Once upon a time.</DIV></BODY></HTML>";

class ShowBookTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        InitMainDefinitions(ReadScreenMeasures());
        SetDefaultSettings();
        InstanceSerial = 1;
        BookSessionCounter = 0;
        BookWorkFolder.clear();
        CurrentBookName = "Shown";
        CountLoads(Form1());
    }
    void Open(const QString &path)
    {
        QString p = path;
        Form1()->Show_book(p);
    }
    void OpenAndWait(const QString &path)
    {
        const int before = loads;
        Open(path);
        ASSERT_TRUE(WaitForLoad(Form1(), before));
    }
    // The boxes of the book's pictures as the view lays them out.
    static QList<QSize> ShownPictureSizes()
    {
        QList<QSize> shown;
        const ElementCollection images = Form1()->FileDoc->getElementsByTagName("IMG");
        for (int i = 0; i < images.length(); ++i)
            shown << QSize(images.item(i).offsetWidth(), images.item(i).offsetHeight());
        return shown;
    }
    static QByteArray Png(QSize size)
    {
        QByteArray png;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QBuffer buffer(&png);
        EXPECT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        return png;
    }
    // The books "story" and "received" each open showing pictures of `sizes`, are made a book file
    // through the make window (F10) that carries them all, and open from it showing the same.
    void ExpectPicturesBackFromTheMadeBookFiles(const QList<QSize> &sizes)
    {
        LwOutputFolder = Path("made");
        for (const char *book : {"story", "received"}) {
            SCOPED_TRACE(book);
            OpenAndWait(Path("books/") + book + ".html0");
            EXPECT_EQ(ShownPictureSizes(), sizes);
            Form1()->MenuItem("MnMakeLeafwrightFile")->trigger();
            ASSERT_TRUE(MakeLwFileFExists());
            MakeLwFileF()->FileSavedB->setText(book);
            MakeLwFileF()->MakeLwFileB->click();
            EXPECT_EQ(Read(Path("made/") + book + ".html0").count(LwPictureDataStart), sizes.size());
            OpenAndWait(Path("made/") + book + ".html0");
            EXPECT_EQ(ShownPictureSizes(), sizes);
        }
    }
};

} // namespace

// A LIT book as converters make them: its parts named in other scripts
// ("жук.htm", "café.htm"), twice the same ("s.htm") or so that they climb out
// of its folder ("..", then "//", which the extractor takes as a name), a
// picture named "рис.png", and a title page that its package lists but the
// book does not hold. The story opens whole, in its order, with its picture
// and without a message; nothing is written outside this copy's folders.
TEST_F(ShowBookTest, LitBookOpensWholeWhateverItsPartsAreNamed)
{
    if (FindOutsideProgram("clit").isEmpty())
        GTEST_SKIP() << "the LIT extractor (clit) is not installed";
    KeepBookFormat = 0; // the book's pages as they are
    ReformatHtml = 0;
    const QString story = QString::fromUtf8(
        Read(QDir::cleanPath(QStringLiteral(LW_TEST_DATA) + "/../../../import/tests/data/realtexts/Хамелеон.txt")));
    const QStringList paragraphs = story.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(paragraphs.size(), 20);
    QList<LitPage> pages(5);
    for (qsizetype i = 0; i < paragraphs.size(); ++i)
        pages[i * 5 / paragraphs.size()].Paragraph(paragraphs[i].trimmed());
    pages[0].Picture("pic");
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(Path("picture.png"));
    Write(Path("books/far/away/story.lit"),
          LitBookFile("ХАМЕЛЕОН",
                      {{"titlepage", "titlepage.xhtml", "application/xhtml+xml", {}, true},
                       {"p1", "жук.htm", "text/x-oeb1-document", pages[0].Bytes()},
                       {"p2", "café.htm", "text/x-oeb1-document", pages[1].Bytes()},
                       {"s1", "s.htm", "text/x-oeb1-document", pages[2].Bytes()},
                       {"s2", "s.htm", "text/x-oeb1-document", pages[3].Bytes()},
                       {"c1", "..//..//..//climb.htm", "text/x-oeb1-document", pages[4].Bytes()},
                       {"pic", "рис.png", "image/png", Read(Path("picture.png"))}},
                      "Антон Чехов"));
    ResetUnansweredModals();
    OpenAndWait(Path("books/far/away/story.lit"));
    EXPECT_EQ(UnansweredModals(), 0);
    // Every word of the story, in its order.
    static const QRegularExpression word("\\w+");
    const QString shown = Form1()->FileDoc->body().innerText();
    QStringList seen;
    for (auto it = word.globalMatch(shown); it.hasNext();)
        seen << it.next().captured();
    qsizetype found = 0;
    for (auto it = word.globalMatch(story); it.hasNext();) {
        const QString next = it.next().captured();
        found = seen.indexOf(next, found);
        ASSERT_GE(found, 0) << "missing: " << next.toStdString() << "\n" << shown.toStdString();
        ++found;
    }
    const HtmlElement shownPicture = Form1()->FileDoc->getElementsByTagName("IMG").item(0);
    const QString source = shownPicture.getAttribute("src");
    EXPECT_EQ(QImage(QUrl(source).toLocalFile()).size(), QSize(20, 20)) << source.toStdString();
    // Not in this copy's Temp nor in any folder above it, up to the test's folder and the one holding it.
    for (QString above = InstanceTempFolder; above.size() >= dir.path().size(); above = QFileInfo(above).path()) {
        EXPECT_FALSE(QFileInfo::exists(above + "/climb.htm")) << above.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(above).path() + "/climb.htm")) << above.toStdString();
    }
}

TEST_F(ShowBookTest, RefusalsAreReportedAndKeepTheBookOnView)
{
    Write(Path("books/nine.txt"), "123456789");
    Write(Path("books/book.xyz"), "a book of some kind");
    Write(Path("books/book.lit"), "a book of some kind");
    Write(Path("books/book.rtf"), "{\\rtf1 a book of some kind}");
    writeScript(Path("Tools"), "soffice", "true"); // a word processor that writes nothing
    Write(Path("books/Shown.html0"), StoryPage);
    // A compressed book file whose body stops short of its own counts.
    Write(Path("books/damaged.html0"), ByteTextToBytes(BuildLwHeader(LwHeaderFields(), true)) + "\x01");
    OpenAndWait(Path("books/Shown.html0"));
    const QString shownFolder = BookWorkFolder;
    ASSERT_TRUE(FolderExists(shownFolder));
    // What Book Info shows of the book on view must not come from a refused one.
    CurrentBookTitle = "Winter Road";
    CurrentBookAuthor = "Ada Fenwick";
    TxtReformatInfo = "simple";
    ImportDuration = 250;

    const struct
    {
        QString path;
        QString message;
        QString status = {}; // the importer's own reason, left on the status line
    } cases[] = {
        {"http://host/a.txt", "Web browsing is not currenly supported: \r\nhttp://host/a.txt"},
        {"HTTP://host/a.txt", "File not found: \r\nHTTP://host/a.txt"}, // the web test minds case
        {Path("books/missing.txt"), "File not found: \r\n" + Path("books/missing.txt")},
        {Path("books/nine.txt"), "Empty file: \r\n" + Path("books/nine.txt")},
        {Path("books/book.xyz"), "Not supported input file format: \r\n" + Path("books/book.xyz")},
        // The extractor is looked up among the outside programs; a real one refuses this book.
        {Path("books/book.lit"), FindOutsideProgram("clit").isEmpty()
             ? QString("file not found: \r\nclit")
             : Path("books/book.lit") + "\r\ncannot convert lit-file to html-file"},
        // No working file came out of the conversion.
        {Path("books/book.rtf"), Path("books/book.rtf") + "\r\ncannot transform to Leafwright format"},
        {Path("books/damaged.html0"), "cannot convert to Leafwright format\r\n" + Path("books/damaged.html0"),
         "the compressed body is cut short"},
    };
    for (const auto &c : cases) {
        QString text;
        AnswerMessage(text);
        Open(c.path);
        EXPECT_EQ(text, c.message) << c.path.toStdString();
        EXPECT_EQ(Form1()->StatusPanel("msg")->text(), c.status) << c.path.toStdString();
        EXPECT_EQ(BookSessionCounter, 1) << c.path.toStdString();
        EXPECT_EQ(BookWorkFolder, shownFolder);
        EXPECT_EQ(CurrentBookName, "Shown");
        EXPECT_EQ(QStringList({CurrentBookTitle, CurrentBookAuthor, TxtReformatInfo}),
                  QStringList({"Winter Road", "Ada Fenwick", "simple"}))
            << c.path.toStdString();
        EXPECT_EQ(ImportDuration, 250) << c.path.toStdString();
        EXPECT_FALSE(ShownBook.opening || OwnNavigation);
        EXPECT_FALSE(FolderExists(ProgramFolder + "/Temp/tmp1/2")) << c.path.toStdString();
    }
    EXPECT_TRUE(FolderExists(shownFolder));
    EXPECT_EQ(CurrentHtml0File, shownFolder + "/Shown.html0");

    // A failed reload converts into the shown book's own folder, which stays.
    QString text;
    AnswerMessage(text);
    Form1()->Show_book(OpenRequest {Path("books/book.rtf"), OpeningMode::Reload});
    EXPECT_TRUE(text.endsWith("cannot transform to Leafwright format"));
    EXPECT_TRUE(FileExists(CurrentHtml0File));
    EXPECT_EQ(BookWorkFolder, shownFolder);
    EXPECT_FALSE(ShownBook.opening);
}

// Web pages and RTF files become books through the word processor (a stand-in
// here) and the converter; without "keep the book's format" a page is read as text.
TEST_F(ShowBookTest, WebPagesAndRtfGoThroughTheWordProcessor)
{
    writeScript(Path("Tools"), "soffice",
                WordStandInPaths + "b=$(basename \"$p\"); printf '<html><head><title>T</title>"
                "</head><body><p>Words the word processor wrote.</p></body></html>' > \"$o/${b%.*}.html\"");
    const QByteArray page = "<HTML><HEAD><TITLE>Page</TITLE></HEAD><BODY><P>Words of the page.</P></BODY></HTML>";
    for (const QString name : {"a.htm", "b.html", "c.shtml", "d.rtf"}) {
        Write(Path("books/" + name), name.endsWith("rtf") ? QByteArray("{\\rtf1 words}") : page);
        OpenAndWait(Path("books/" + name));
        EXPECT_TRUE(Form1()->FileDoc->body().innerText().contains("Words the word processor wrote."))
            << name.toStdString();
    }
    KeepBookFormat = 0;
    OpenAndWait(Path("books/a.htm"));
    EXPECT_TRUE(Form1()->FileDoc->body().innerText().contains("Words of the page."));
}

// A page whose blocks nest thousands deep after a style sheet in math, where
// the parser reads markup, once crashed the program. It opens through every
// route (the defaults, which hand it to the word processor; as it is;
// re-formatted; read as text), every word in view, the tree within its
// bound, laid out and drawn whole.
TEST_F(ShowBookTest, APageNestedThousandsDeepInMathOpensWhole)
{
    const int words = 6500;
    QString page = QString::fromUtf8("<html><head><meta charset=\"utf-8\"></head><body><p>Начало рассказа.</p>"
                                     "<math><style>");
    for (int i = 0; i < words; ++i)
        page += QString::fromUtf8("<div>слово ");
    page += QString::fromUtf8("</style></math><p>Конец рассказа.</p></body></html>");
    const struct
    {
        const char *label;
        const char *name;
        SettingInt16 keepFormat;
        SettingInt16 reformat;
    } routes[] = {
        {"the defaults", "deep.html", -1, 0},
        {"as it is", "deep.html", 0, 0},
        {"re-formatted", "deep.html", 0, -1},
        {"read as text", "deep.txt", 0, 0},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.label);
        if (route.keepFormat && FindOutsideProgram("soffice").isEmpty())
            continue; // no word processor here
        KeepBookFormat = route.keepFormat;
        ReformatHtml = route.reformat;
        Write(Path(QStringLiteral("books/") + route.name), page.toUtf8());
        ResetUnansweredModals();
        OpenAndWait(Path(QStringLiteral("books/") + route.name));
        EXPECT_EQ(UnansweredModals(), 0);
        const QString shown = Form1()->FileDoc->body().innerText();
        EXPECT_EQ(shown.count(QString::fromUtf8("слово")), words);
        EXPECT_TRUE(shown.contains(QString::fromUtf8("Начало рассказа.")));
        EXPECT_TRUE(shown.contains(QString::fromUtf8("Конец рассказа.")));
        EXPECT_LE(DepthBelow(*Form1()->FileDoc->documentElement().node()), HtmlInputBounds::MaxTreeDepth);
        EXPECT_GT(Form1()->HTMLread->layout().documentSize().height(), 0);
        EXPECT_FALSE(Form1()->HTMLread->grab().isNull());
    }
}

// A web page whose style sheet is missing opens with the report of it standing
// over the main window: a dialog of that window, which the window manager keeps
// above it, where a plain window with a parent falls behind the book shown.
TEST_F(ShowBookTest, MissingStyleSheetsAreReportedOverTheMainWindow)
{
    writeScript(Path("Tools"), "soffice",
                WordStandInPaths + "b=$(basename \"$p\"); printf '<html><body><p>Words the word "
                "processor wrote.</p></body></html>' > \"$o/${b%.*}.html\"");
    Write(Path("books/page.htm"), "<HTML><HEAD><LINK rel=stylesheet type=\"text/css\" href=\"gone.css\"></HEAD>"
                                  "<BODY><P>Words of the page.</P></BODY></HTML>");
    OpenAndWait(Path("books/page.htm"));
    MsgFormTextFWindow *report = MsgFormTextF();
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle(), " Cascading Style Sheets not found");
    EXPECT_TRUE(report->MsgTxt->toPlainText().contains("gone.css")) << report->MsgTxt->toPlainText().toStdString();
    EXPECT_EQ(report->windowType(), Qt::Dialog);
    ASSERT_TRUE(report->windowHandle());
    EXPECT_EQ(report->windowHandle()->transientParent(), Form1()->windowHandle());
    report->close();
}

// Each e-reader extension reaches its own driver, whose message is the only
// one, and whose failure leaves the book on view.
TEST_F(ShowBookTest, EReaderBooksReachTheirOwnDriver)
{
    Write(Path("books/Shown.html0"), StoryPage);
    OpenAndWait(Path("books/Shown.html0"));
    const struct
    {
        const char *name;
        const char *message;
    } cases[] = {
        {"bad.kml", "cannot convert kml-file to html-file"},
        {"bad.rb", "cannot convert rb-file to Leafwright format"},
        {"bad.tcr", "cannot convert tcr-file to Leafwright format"},
        {"bad.pdb", "the file is damaged: it ends inside its header"},
        {"bad.prc", "the file is damaged: it ends inside its header"},
    };
    for (const auto &c : cases) {
        const QString path = Path(QString("books/") + c.name);
        Write(path, "not a book of that kind at all");
        QString text;
        ResetUnansweredModals();
        AnswerMessage(text);
        Open(path);
        EXPECT_EQ(text, path + "\r\n" + c.message) << c.name;
        EXPECT_EQ(UnansweredModals(), 0) << c.name;
        EXPECT_EQ(CurrentBookName, "Shown");
    }
}

TEST_F(ShowBookTest, EachOpeningTakesTheNextWorkFolderAndKeepsTheInput)
{
    Write(Path("books/Shown.html0"), "0123456789"); // ten bytes are enough
    OpenAndWait(Path("books/Shown.html0"));
    EXPECT_EQ(BookWorkFolder, ProgramFolder + "/Temp/tmp1/1");
    EXPECT_EQ(Form1()->windowTitle(), "Shown");
    OpenAndWait(Path("books/Shown.html0"));
    EXPECT_EQ(BookWorkFolder, ProgramFolder + "/Temp/tmp1/2");
    EXPECT_EQ(CurrentHtml0File, ProgramFolder + "/Temp/tmp1/2/Shown.html0");
    EXPECT_EQ(RecentBookNames.value(0), "Shown");
    EXPECT_EQ(Read(Path("books/Shown.html0")), "0123456789");
    EXPECT_FALSE(FolderExists(ProgramFolder + "/InputCopy"));
    ASSERT_NE(Form1()->FileDoc, nullptr);
    EXPECT_TRUE(Form1()->FileDoc->isDesignMode());
    EXPECT_TRUE(BookSaved);
}

TEST(WorkingBookTextTest, BrowserAdditionsGoAndTheHeadIsRenewed)
{
    NbspMark = QString(QChar(127));
    const QString saved = "<!DOCTYPE html><HTML><HEAD><META charset=x><TITLE>t</TITLE></HEAD>\r\n"
                          "<BODY text=red><BASEFONT size=3><DIV>a"
        + QString(QChar(127))
        + "b <EM>c</EM> \r\n"
          "<A style=\"COLOR: blue\" href=\"#n1\">1</A><A id=()*^^^%^*></A><STRONG>d</STRONG></DIV>"
          "<DIV><SPAN id=verse>v</SPAN></DIV></BASEFONT></BODY></HTML>";
    const QString text = MakeWorkingBookText(saved, "<HTML>\r\n<BODY x>\r\n", false);
    EXPECT_EQ(text,
              "<HTML>\r\n<BODY x>\r\n"
              "<DIV>a&nbsp;b <I>c</I> <A href=\"#n1\">1</A><B>d</B></DIV>\r\n"
              "<DIV>\r\n<SPAN id=verse>v\r\n</SPAN>\r\n</DIV>\r\n</BODY>\r\n</HTML>\r\n");
}

TEST_F(ShowBookTest, SaveQuestionAndItsAnswers)
{
    Write(Path("books/Story.html0"), StoryPage);
    OpenAndWait(Path("books/Story.html0"));
    Form1Window *form = Form1();
    const QString working = CurrentHtml0File;
    const QByteArray before = Read(working);

    // Nothing changed: no question, nothing written.
    BookSaved = true;
    EXPECT_TRUE(form->GeneralFileNotSavedWarning());
    EXPECT_EQ(Read(working), before);

    // Ticking the box and answering "no": the question is off from now on, this change stays unsaved.
    BookSaved = false;
    NotSavedWarning = -1;
    QString question, notice;
    AnswerMessage(question, 2, true);
    AnswerMessage(notice, 1);
    EXPECT_FALSE(form->GeneralFileNotSavedWarning());
    EXPECT_EQ(question, "Current file has been changed\r\nDo you want to save the changes?");
    EXPECT_EQ(notice, "\"file not saved\" warning was disabled\r\nyou can turn it on again from \"Settings\" menu");
    EXPECT_EQ(NotSavedWarning, 0);
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(Read(working), before);

    // With the question off a change is saved without a window, in the working form.
    form->FileDoc->body().insertAdjacentHTML("beforeEnd", "<DIV>The end" + QString(QChar(127)) + "</DIV>");
    EXPECT_TRUE(form->GeneralFileNotSavedWarning());
    EXPECT_TRUE(BookSaved);
    const QByteArray after = Read(working);
    EXPECT_TRUE(after.startsWith("<HTML>\r\n<meta content=\"text/html; charset=windows-1251\""));
    EXPECT_TRUE(after.contains("<DIV>The end&nbsp;</DIV>")) << after.constData();
    EXPECT_TRUE(after.endsWith("</BODY>\r\n</HTML>\r\n"));

    // A save that cannot be written is reported and the book stays changed.
    BookSaved = false;
    QString failure;
    AnswerMessage(failure);
    EXPECT_FALSE(form->SaveCurrentHTML(Path("no such folder/x.html0")));
    EXPECT_EQ(failure, "file not saved: \r\n" + Path("no such folder/x.html0"));
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(Read(working), after);

    // On a full disk too, and the working book stays whole.
    form->FileDoc->body().insertAdjacentHTML("beforeEnd", "<DIV>" + QString(4096, 'x') + "</DIV>");
    {
        const FileSizeLimit fullDisk(after.size());
        AnswerMessage(failure);
        EXPECT_FALSE(form->SaveCurrentHTML(working));
    }
    EXPECT_EQ(failure, "file not saved: \r\n" + working);
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(Read(working), after);
}

// The picture window still open when the program ends: the default width
// typed into it is in the settings the next start reads.
TEST_F(MainWindowTest, PictureWindowOpenAtTheEndKeepsItsDefaultWidth)
{
    Write(Path("books/Story.html0"), StoryPage);
    Form1Window *form = Form1();
    CountLoads(form);
    const int before = loads;
    form->Form_Load("\"" + Path("books/Story.html0") + "\"");
    ASSERT_TRUE(WaitForLoad(form, before));
    OpenPictureWindowForNewPicture();
    ASSERT_TRUE(PictureWindowOpen);
    QLineEdit *width = InsertHTMLPicture().DefWidthT;
    width->selectAll();
    QTest::keyClicks(width, "345");
    form->close();
    ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
    EXPECT_FALSE(PictureWindowOpen);
    UnloadForm1();

    DefaultPictureWidth = 200;
    RestoreSettingsFile(nullptr, false, {});
    EXPECT_EQ(DefaultPictureWidth, 345);
}

// A whole run: start on a text book named on the command line, edit, close
// with saving, then start again and find the book reopened from LastFile.
TEST_F(MainWindowTest, BookIsKeptForTheNextStart)
{
    Write(Path("books/Story.txt"),
          "John Smith\r\nThe River\r\n\r\n"
          "    Once upon a time there was a river that ran through the old town and on, "
          "past the mills and the fields, until at last it ran to the sea.\r\n"
          "    Nobody in the town remembered when it had begun to run that way.\r\n");
    Write(Path("My own.html0"), "a book the user keeps here");
    Write(Path("notes.txt"), "the user's notes");

    Form1Window *form = Form1();
    CountLoads(form);
    int before = loads;
    form->Form_Load("\"" + Path("books/Story.txt") + "\"");
    ASSERT_TRUE(WaitForLoad(form, before));
    EXPECT_TRUE(form->Hooked);
    EXPECT_FALSE(StartupInProgress);
    EXPECT_EQ(form->windowTitle(), "Story");
    ASSERT_TRUE(form->FileDoc && form->FileDoc->isDesignMode());
    EXPECT_EQ(CurrentHtml0File, Path("Temp/tmp1/1/Story.html0"));
    EXPECT_TRUE(form->FileDoc->body().innerText().contains("until at last it ran to the sea."));

    // Typing goes into the document in design mode and marks the book changed.
    form->HTMLread->setFocus();
    QTest::keyClicks(form->HTMLread, "Typed later");
    ASSERT_TRUE(form->FileDoc->body().innerText().contains("Typed later"));
    EXPECT_FALSE(BookSaved);
    QString question;
    AnswerMessage(question, 1);
    QWidget ownWindow; // a window of its own, as the find window is: it ends with the program
    ownWindow.show();
    form->close();
    EXPECT_TRUE(form->isVisible()); // the first request only unhooks
    ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
    EXPECT_EQ(question, "Current file has been changed\r\nDo you want to save the changes?");
    EXPECT_FALSE(ownWindow.isVisible());

    const QString kept = Path("LastFile/Story.html0");
    EXPECT_TRUE(Read(kept).contains("Typed later"));
    EXPECT_FALSE(FolderExists(Path("Temp")));
    EXPECT_TRUE(FileExists(Path("Quillery.ini")));
    // Files of the user in the program folder are never removed.
    EXPECT_EQ(Read(Path("My own.html0")), "a book the user keeps here");
    EXPECT_EQ(Read(Path("notes.txt")), "the user's notes");
    UnloadForm1();

    form = Form1();
    CountLoads(form);
    before = loads;
    form->Form_Load(QString());
    ASSERT_TRUE(WaitForLoad(form, before));
    EXPECT_EQ(form->windowTitle(), "Story");
    EXPECT_EQ(RecentHtml0Files.value(0), kept);
    EXPECT_TRUE(form->FileDoc->body().innerText().contains("Typed later"));
    EXPECT_TRUE(CurrentHtml0File.startsWith(Path("Temp/tmp1/"))) << CurrentHtml0File.toStdString();
    EXPECT_TRUE(CurrentHtml0File.endsWith("/Story.html0")) << CurrentHtml0File.toStdString();
    form->close();
    ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
}

// Five starts on one program folder: the window comes back on the same
// rectangle each time, and with the page scroll bar of the "PM" mode (set by
// the command line, then restored) no control stands over the book view.
TEST_F(MainWindowTest, RestartsKeepTheWindowsRectangleAndLeaveTheBookUncovered)
{
    Write(Path("books/Story.html0"), StoryPage);
    const QRect fixed(120, 90, 520, 380);
    QList<QRect> rects;
    for (int run = 0; run < 5; ++run) {
        Form1Window *form = Form1();
        CountLoads(form);
        const int before = loads;
        form->Form_Load(run == 0 ? "\"" + Path("books/Story.html0") + "\"" : QString());
        ASSERT_TRUE(WaitForLoad(form, before)) << run;
        if (run == 0) {
            form->setGeometry(fixed);
            QApplication::processEvents();
        }
        rects << form->geometry();
        EXPECT_TRUE(form->VScroll->isVisible()) << run;
        QWidget *book = form->HTMLread;
        const QRect bookRect(book->mapTo(form, QPoint()), book->size());
        for (QWidget *control : form->findChildren<QWidget *>()) {
            if (!control->isVisible() || control->isWindow() || control == book || control->isAncestorOf(book)
                || book->isAncestorOf(control))
                continue;
            EXPECT_FALSE(QRect(control->mapTo(form, QPoint()), control->size()).intersects(bookRect))
                << "start " << run << ": " << control->metaObject()->className() << " "
                << control->objectName().toStdString();
        }
        form->close();
        ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
        UnloadForm1();
    }
    EXPECT_EQ(rects, QList<QRect>(5, fixed));
}

// A window still open at the close ends before the settings are written: the
// folder the Book Searcher or Join Books shows is the one the next start offers.
TEST_F(MainWindowTest, WindowsOpenAtTheCloseLeaveTheirFolderInTheSettings)
{
    Write(Path("books/Story.html0"), StoryPage);
    const ScopedChange keptFolder(FindBookSearchFolder, QString());
    const struct
    {
        const char *menuItem;
        std::function<QLineEdit *()> folderBox;
    } cases[] = {
        {"MnuFindBook", [] { return FindBookF()->SearchInB; }},
        {"MnuJoinBooks", [] { return JoinFilesF()->PathToSearchT; }},
    };
    for (const auto &c : cases) {
        const QString folder = Path(QStringLiteral("searched with ") + QLatin1String(c.menuItem));
        ASSERT_TRUE(QDir().mkpath(folder));
        Form1Window *form = Form1();
        CountLoads(form);
        const int before = loads;
        form->Form_Load("\"" + Path("books/Story.html0") + "\"");
        ASSERT_TRUE(WaitForLoad(form, before));
        form->MenuItem(c.menuItem)->trigger();
        c.folderBox()->setText(folder);
        form->close();
        ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
        UnloadForm1();

        FindBookSearchFolder.clear();
        RestoreSettings(nullptr, nullptr, false);
        EXPECT_EQ(FindBookSearchFolder, folder) << c.menuItem;
    }
}

// Closing on a full disk without the change: the save, the kept copy and the
// settings each fail and leave what was there whole. The kept copy fails for
// the full disk the save has told of: one message for it, not a second.
TEST_F(MainWindowTest, CloseOnAFullDiskKeepsTheKeptBookAndTheSettings)
{
    Write(Path("books/Story.html0"), StoryPage);
    Write(Path("LastFile/Story.html0"), "the book kept last time");
    Write(Path("LastFile/cover.jpg"), "its cover");
    Form1Window *form = Form1();
    CountLoads(form);
    const int before = loads;
    form->Form_Load("\"" + Path("books/Story.html0") + "\"");
    ASSERT_TRUE(WaitForLoad(form, before));
    const QString working = CurrentHtml0File;
    form->FileDoc->body().insertAdjacentHTML("beforeEnd", "<DIV>" + QString(4096, 'x') + "</DIV>");
    BookSaved = false;

    QString question, bookFailure, leave, settingsFailure;
    AnswerMessage(question, 1);
    AnswerMessage(bookFailure);
    AnswerMessage(leave, 2); // close without the change that could not be saved
    AnswerMessage(settingsFailure); // a further box would be left unanswered
    {
        const FileSizeLimit fullDisk(16);
        form->close();
        ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
    }
    EXPECT_EQ(bookFailure, "file not saved: \r\n" + working);
    EXPECT_TRUE(leave.startsWith("The changes could not be saved.")) << leave.toStdString();
    EXPECT_EQ(settingsFailure, "file not saved: \r\n" + Path("Quillery.ini"));
    EXPECT_EQ(Read(Path("LastFile/Story.html0")), "the book kept last time");
    EXPECT_EQ(Read(Path("LastFile/cover.jpg")), "its cover");
    EXPECT_EQ(QDir(Path("LastFile")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"Story.html0", "cover.jpg"})); // no temporary file left
    EXPECT_FALSE(FileExists(Path("Quillery.ini")));
}

// An empty working book is what a failed save leaves: it never replaces the kept copy.
TEST_F(MainWindowTest, EmptyWorkingBookIsNotKept)
{
    Write(Path("books/Story.html0"), StoryPage);
    Write(Path("LastFile/Story.html0"), "the book kept last time");
    Form1Window *form = Form1();
    CountLoads(form);
    const int before = loads;
    form->Form_Load("\"" + Path("books/Story.html0") + "\"");
    ASSERT_TRUE(WaitForLoad(form, before));
    Write(CurrentHtml0File, "");
    BookSaved = true;
    form->close();
    ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
    EXPECT_EQ(Read(Path("LastFile/Story.html0")), "the book kept last time");
}

// A further copy: blank page, default settings; at its end it asks about its own
// book and removes only its own folder.
TEST_F(MainWindowTest, FurtherCopyTouchesOnlyItsOwnFolder)
{
    Write(Path("LastFile/Story.html0"), StoryPage);
    Write(Path("Temp/tmp1/1/Other.html0"), StoryPage); // the first copy's book
    const int first = ::open(QFile::encodeName(Path("ProgInstances.lock")).constData(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(first, 0);
    ASSERT_EQ(::flock(first, LOCK_SH), 0); // the first copy runs
    Write(Path("ProgInstances.dat"), " 1 \r\n 1 \r\n");

    Form1Window *form = Form1();
    CountLoads(form);
    const int before = loads;
    form->Form_Load(QString());
    ASSERT_TRUE(WaitForLoad(form, before));
    EXPECT_EQ(form->windowTitle(), "LeafwrightBlank");
    EXPECT_EQ(InstanceSerial, 2);

    BookSaved = false;
    QString question;
    AnswerMessage(question, 2);
    form->close();
    ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
    EXPECT_FALSE(question.isEmpty());
    EXPECT_FALSE(FolderExists(Path("Temp/tmp2")));
    EXPECT_TRUE(FileExists(Path("Temp/tmp1/1/Other.html0")));
    EXPECT_EQ(Read(Path("LastFile/Story.html0")), StoryPage);
    EXPECT_FALSE(FileExists(Path("Quillery.ini")));
    ::close(first);
}

// The first run opens the tutorial with its picture and the tool window; a
// link to a blocked address shows the blank page instead.
TEST_F(MainWindowTest, FirstRunShowsTheTutorialAndBlockedAddressesTheBlankPage)
{
    // The tutorial as it ships, from the source tree.
    const QString data = QDir::cleanPath(QStringLiteral(LW_TEST_DATA) + "/../../../../data/Self Teaching") + "/";
    ASSERT_TRUE(QFile::exists(data + "1_MyFirstEbook.html0"));
    QDir().mkpath(Path("Self Teaching"));
    for (const char *name : {"1_MyFirstEbook.html0", "quill.png"})
        ASSERT_TRUE(QFile::copy(data + name, Path("Self Teaching/") + name));
    // The main help page opens after the first book, so the shipped pages come along.
    QDir().mkpath(Path("help"));
    for (const char *name : {"LeafwrightHelpEng.htm", "LeafwrightHelpRus.htm"})
        ASSERT_TRUE(QFile::copy(data + "../help/" + name, Path("help/") + name));

    Form1Window *form = Form1();
    CountLoads(form);
    int before = loads;
    form->Form_Load(QString());
    ASSERT_TRUE(WaitForLoad(form, before));
    EXPECT_EQ(form->windowTitle(), "1_MyFirstEbook");
    EXPECT_FALSE(FirstRunPending || ShownBook.opening);
    EXPECT_TRUE(FileExists(Path("Temp/tmp1/1/quill.png")));
    EXPECT_TRUE(form->FileDoc->body().innerText().contains("Chapter One. The Blank Page"));
    EXPECT_TRUE(ToolFloatF()->isVisible());
    EXPECT_TRUE(HelpForm() && HelpForm()->isVisible());

    before = loads;
    form->HTMLread->Navigate("about:blank");
    ASSERT_TRUE(WaitForLoad(form, before));
    EXPECT_EQ(form->windowTitle(), "LeafwrightBlank");
    EXPECT_TRUE(form->FileDoc->isDesignMode());
    QTest::qWait(50); // the cancelled navigation's own report changes nothing
    EXPECT_TRUE(LoadedDocumentUrl.endsWith("/Temp/tmp1/2/LeafwrightBlank.html0")) << LoadedDocumentUrl.toStdString();

    form->close();
    ASSERT_TRUE(WaitFor([&] { return !form->isVisible(); }));
    EXPECT_TRUE(FileExists(Path("Quillery.ini")));
}

TEST_F(ShowBookTest, DroppedFileOpensAsANewBookAndAPictureDoesNot)
{
    Write(Path("books/Shown.html0"), StoryPage);
    Write(Path("books/Dropped.html0"), StoryPage);
    Write(Path("books/picture.jpg"), "not really a picture");
    OpenAndWait(Path("books/Shown.html0"));
    Form1Window *form = Form1();

    QMimeData picture;
    picture.setUrls({QUrl::fromLocalFile(Path("books/picture.jpg"))});
    // The picture cannot be read: it is refused with a message and not opened as a book.
    QString refused;
    AnswerMessage(refused);
    form->HTMLread->dropMimeData(picture, QPoint(5, 5));
    EXPECT_TRUE(WaitFor([&] { return !refused.isEmpty(); }));
    EXPECT_TRUE(refused.startsWith("cannot insert the picture:")) << refused.toStdString();
    EXPECT_EQ(form->windowTitle(), "Shown");
    EXPECT_TRUE(form->DroppedFilePath.isEmpty());

    const int before = loads;
    QMimeData book;
    book.setUrls({QUrl::fromLocalFile(Path("books/Dropped.html0"))});
    form->HTMLread->dropMimeData(book, QPoint(5, 5));
    ASSERT_TRUE(WaitForLoad(form, before));
    EXPECT_EQ(form->windowTitle(), "Dropped");
    EXPECT_EQ(CurrentBookFile, Path("books/Dropped.html0"));
    EXPECT_EQ(RecentBookNames.value(0), "Dropped");
}

// A page whose pictures lie below its folder, and a book file made elsewhere
// whose page writes its sources in other forms (unquoted, after an attribute
// that holds "src=", spaced around "="), show their pictures. Made a book
// file through the make window, each opens again showing the same pictures.
TEST_F(ShowBookTest, PicturesComeBackFromTheBookFileMadeOfABook)
{
    const QSize sizes[] = {{30, 10}, {12, 8}, {7, 5}};
    const QByteArray png[] = {Png(sizes[0]), Png(sizes[1]), Png(sizes[2])};
    const QByteArray head = "<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></HEAD><BODY>"
                            "<DIV id=FirstPar>Once upon a time.</DIV>";
    Write(Path("books/story.html0"), head + "<DIV><IMG src=\"images/a.png\"><IMG src=\"images/my%20pic.png\">"
                                            "<IMG src='b.png'></DIV></BODY></HTML>");
    Write(Path("books/images/a.png"), png[0]);
    Write(Path("books/images/my pic.png"), png[1]);
    Write(Path("books/b.png"), png[2]);
    Write(Path("books/received.html0"),
          ByteTextToBytes(BuildLwHeader({.title = QStringLiteral("Received")}, false)) + head
              + "<DIV><IMG src=a.png><IMG title=\"src=my.png\" src=\"my pic.png\"><IMG SRC = 'b.png'></DIV></BODY></HTML>"
              + MakeLwPictureBlock("a.png", png[0]) + MakeLwPictureBlock("my pic.png", png[1])
              + MakeLwPictureBlock("b.png", png[2]));
    ExpectPicturesBackFromTheMadeBookFiles(QList<QSize>(std::begin(sizes), std::end(sizes)));
}

// Pictures whose names are as long as names get (255 bytes, in Latin letters
// or in Cyrillic ones of two bytes; 248 too) open with the page beside them
// and with a book file that carries them, without a message; made a book file
// (F10), the book carries them all, and they come back from it.
TEST_F(ShowBookTest, PicturesNamedAsLongAsNamesGetComeBackFromTheBookFileMadeOfABook)
{
    const QString names[] = {QString(244, u'a') + ".png", QString(251, u'b') + ".png",
                             QString(125, QChar(0x0436)) + "a.png"};
    const QSize sizes[] = {{30, 10}, {12, 8}, {7, 5}};
    const QByteArray head = "<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></HEAD><BODY>"
                            "<DIV id=FirstPar>Once upon a time.</DIV><DIV>";
    QByteArray pictures, blocks;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(names[i].toUtf8().size(), i == 0 ? 248 : 255);
        Write(Path("books/") + names[i], Png(sizes[i]));
        pictures += "<IMG src=\"" + names[i].toUtf8() + "\">";
        blocks += MakeLwPictureBlock(BytesToByteText(names[i].toUtf8()), Png(sizes[i]));
    }
    Write(Path("books/story.html0"), head + pictures + "</DIV></BODY></HTML>");
    Write(Path("books/received.html0"), ByteTextToBytes(BuildLwHeader({.title = QStringLiteral("Received")}, false))
                                            + head + pictures + "</DIV></BODY></HTML>" + blocks);
    ExpectPicturesBackFromTheMadeBookFiles(QList<QSize>(std::begin(sizes), std::end(sizes)));
}

// A received book file whose page names its picture by a percent-encoded
// address shows the picture its block carries under the decoded name.
TEST_F(ShowBookTest, AReceivedBooksPercentEncodedPictureAddressShowsItsPicture)
{
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && QImage(17, 9, QImage::Format_RGB32).save(&buffer, "PNG"));
    Write(Path("books/received.html0"),
          ByteTextToBytes(BuildLwHeader({.title = QStringLiteral("Received")}, false))
              + "<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></HEAD><BODY>"
                "<DIV id=FirstPar>Once upon a time.</DIV><DIV><IMG id=pic src=\"my%20pic.png\"></DIV></BODY></HTML>"
              + MakeLwPictureBlock("my pic.png", png));
    OpenAndWait(Path("books/received.html0"));
    const HtmlElement picture = Form1()->FileDoc->getElementById("pic");
    EXPECT_EQ(QSize(picture.offsetWidth(), picture.offsetHeight()), QSize(17, 9));
}
