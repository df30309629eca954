/*
 * Drives the help window and the file viewer end to end. The fixture writes English and Russian
 * topic pages into HelpFolder and opens them through Show_CurrentHelp. Because the HTML panes load
 * asynchronously, the tests poll with WaitFor rather than reading state right away. Message boxes
 * are caught with AnswerNextModal, so their label text can be compared. The last two tests read
 * the help pages shipped in the data folder: they check that local links resolve and that the
 * packed .html0 books match their sources.
 */
#include "quillery/help/HelpForm.h"
#include "quillery/help/PackedHelpPages.h"
#include "quillery/help/WbF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/testing/ProgramFolderEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each section is a named heading followed by 40 paragraphs. This makes the page tall enough that
// going to an anchor changes the body's scrollTop.
QString Section(const QString &name, const QString &title)
{
    return QStringLiteral("<h2><a name=\"%1\">%2</a></h2>").arg(name, title) + QStringLiteral("<p>text</p>").repeated(40);
}

// A title in scripts that no single-byte code page holds together.
const QString SecondTitle = QStringLiteral("Second: Straße, Ελληνικά, 日本語");

// Each test starts from default settings with four pages written. TearDown closes the help form
// and clears unused modal answers, so a leftover handler cannot catch another test's box.
struct HelpViewer : ::testing::Test
{
    void SetUp() override
    {
        SetDefaultSettings();
        // mkpath also creates any missing parent folders of HelpFolder.
        QDir().mkpath(HelpFolder);
        Write("ContTitEng.htm", "<html><body>Contents</body></html>");
        Write("ContTitRus.htm", "<html><body>Оглавление</body></html>");
        // The English topic declares UTF-8 in a meta tag, which matches the bytes Write puts on
        // disk. The Russian topic has no such tag.
        Write("TopicEng.htm", "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\"></head><body>"
                                  + Section("a", "First") + Section("b", SecondTitle)
                                  + "<p id=tail>end</p></body></html>");
        Write("TopicRus.htm", "<html><body>" + Section("a", "Первый") + "</body></html>");
        ClearModalAnswers();
    }
    void TearDown() override
    {
        CloseHelpForm();
        QApplication::processEvents();
        ClearModalAnswers();
    }
    // A failing ASSERT here ends only this helper, not the calling test.
    static void Write(const QString &name, const QString &html)
    {
        QFile file(HelpFolder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
    }
    // Answers the next modal dialog by appending the text of every QLabel to `text` and closing
    // the box. `text` is captured by reference, so it must still exist when the dialog appears.
    static void CatchMessage(QString &text)
    {
        AnswerNextModal([&text](QDialog *box) {
            for (QLabel *label : box->findChildren<QLabel *>())
                text += label->text();
            box->close();
        });
    }
    // Uses EXPECT rather than ASSERT, so it can return null; each caller then ASSERTs on the
    // result. A visible ShowContBut is taken as the sign that the window is up.
    static HelpFormWindow *ShowTopic(const QString &anchor = {})
    {
        Show_CurrentHelp("TopicRus.htm", "TopicEng.htm", "Topic", 7000, 5000, anchor, 0, 0, 0);
        HelpFormWindow *window = HelpForm();
        EXPECT_TRUE(window);
        if (window) {
            EXPECT_TRUE(WaitFor([&] { return window->ShowContBut->isVisible(); }));
        }
        return window;
    }
    static int ScrollTop(HelpFormWindow *window) { return window->HtmlHelp->document().body().scrollTop(); }
};

TEST_F(HelpViewer, ShowsTheTopicWithItsContentsAndGoesToTheAnchor)
{
    // The anchor given here is the title of the second section. It matches entry 1's text, so the
    // viewer scrolls to that entry's top.
    HelpFormWindow *window = ShowTopic(SecondTitle);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Topic");
    EXPECT_NEAR(WidthTw(window), 7000, 15);
    EXPECT_EQ(window->CurrentPage, HelpFolder + "/TopicEng.htm");
    ASSERT_EQ(window->Contents.size(), 2);
    // The generated contents page is written as a file inside this instance's temp folder.
    EXPECT_TRUE(QFileInfo(window->ContentsFile).path().startsWith(InstanceTempFolderPath()));
    EXPECT_TRUE(QFile::exists(window->ContentsFile));
    EXPECT_TRUE(WaitFor([&] { return window->ContHTML->document().body().innerText().contains(SecondTitle); }));
    EXPECT_TRUE(WaitFor([&] { return ScrollTop(window) > 0; }));
    EXPECT_NEAR(ScrollTop(window), window->Contents[1].top, 2);

    // An anchor that is no entry's text is an element id.
    Show_CurrentHelp("TopicRus.htm", "TopicEng.htm", "", 0, 0, "tail", 0, 0, 0);
    // "tail" comes after section b, so the view must scroll past entry 1's top.
    EXPECT_TRUE(WaitFor([&] { return ScrollTop(window) > window->Contents[1].top; }));

    window->ShowContBut_Click();
    EXPECT_TRUE(window->ContentsOpen());
    // ChooseContentsEntry counts from 1: choosing 1 scrolls to Contents[0] and closes the contents
    // pane.
    window->ChooseContentsEntry(1);
    EXPECT_FALSE(window->ContentsOpen());
    EXPECT_TRUE(WaitFor([&] { return ScrollTop(window) == window->Contents[0].top; }));
    window->ChooseContentsEntry(3); // past the last entry: nothing moves

    // The main window leaves the focus to the help window while it is open.
    EXPECT_TRUE(HelpWindowOpen);
    CloseHelpForm();
    EXPECT_FALSE(HelpWindowOpen);
}

// The lang button names the language it switches to. The Eng page is showing, so the button reads
// "russian".
TEST_F(HelpViewer, ThePageLanguageBecomesTheInterfaceLanguage)
{
    HelpFormWindow *window = ShowTopic();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lang->text(), "russian");
    window->lang_Click();
    // After the click, RussianInterface is -1, the Russian page is loaded and the button offers
    // English.
    EXPECT_TRUE(WaitFor([&] { return RussianInterface == -1 && window->lang->text() == "english"; }));
    EXPECT_EQ(window->CurrentPage, HelpFolder + "/TopicRus.htm");
    // A page without "Rus" in its name switches back to English.
    window->HtmlHelp->Navigate("file:///" + HelpFolder.mid(1) + "/TopicEng.htm");
    EXPECT_TRUE(WaitFor([] { return RussianInterface == 0; }));
}

TEST_F(HelpViewer, AMissingTopicIsReportedAndTheOpenWindowKeepsItsPages)
{
    HelpFormWindow *window = ShowTopic();
    ASSERT_TRUE(window);
    QString message;
    CatchMessage(message);
    // Neither file exists, so the message appears and the open window keeps its English page and
    // its title.
    Show_CurrentHelp("NoneRus.htm", "NoneEng.htm", "None", 0, 0, {}, 0, 0, 0);
    EXPECT_EQ(message, "quick help on this topic is not available");
    EXPECT_EQ(window->EnglishPage, HelpFolder + "/TopicEng.htm");
    EXPECT_EQ(window->windowTitle(), "Topic");
}

TEST_F(HelpViewer, PackedPagesAreUnpackedIntoTheViewersOwnFolder)
{
    // The extension is upper case, yet the page still counts as packed. It is shown as
    // PackedEng.htm from UnpackFolder.
    Write("PackedEng.HTML0", "<html><body>" + Section("p", "Packed") + "</body></html>");
    Show_CurrentHelp("PackedRus.HTML0", "PackedEng.HTML0", "Packed", 0, 0, {}, 0, 0, 0);
    HelpFormWindow *window = HelpForm();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->CurrentPage, window->UnpackFolder + "/PackedEng.htm");
    EXPECT_TRUE(window->UnpackFolder.startsWith(InstanceTempFolderPath()));
    EXPECT_TRUE(WaitFor([&] { return window->Contents.size() == 1; }));
    // The unpack folder is removed after the page has loaded.
    EXPECT_TRUE(WaitFor([&] { return !QFile::exists(window->UnpackFolder); })); // gone once loaded

    // A packed header followed by a body that is not compressed data: unpacking fails, and the
    // missing-topic message appears.
    Write("BrokenEng.html0", "<!lwfile 1>not a compressed body");
    QString message;
    CatchMessage(message);
    Show_CurrentHelp("BrokenRus.html0", "BrokenEng.html0", "Broken", 0, 0, {}, 0, 0, 0);
    EXPECT_EQ(message, "quick help on this topic is not available");
}

// For each address, HelpPaneNavigation sets cancel and skip together. A message is shown, naming
// the address, only for schemes that nothing here opens; gopher and SFTP are refused whatever
// their letter case. https, an empty address and https without a host are cancelled silently.
// mailto, file and relative links go ahead.
TEST_F(HelpViewer, RemoteLinksOtherThanWebAndFtpAreRefused)
{
    const struct
    {
        const char *url;
        bool cancel;
        bool named; // the refusal is said, with the address
    } cases[] = {
        {"https://example.org/", true, false}, {"mailto:me@example.org", false, false}, {"gopher://host/", true, true},
        {"SFTP://host/book.fb2", true, true}, {"file:///help/Other.htm", false, false}, {"Other.htm#x", false, false},
        {"", true, false}, {"https:///no-host", true, false},
    };
    for (const auto &c : cases) {
        bool cancel = false;
        bool skip = false;
        QString message;
        // A handler is installed only where a box is expected. Clearing at the end of each case
        // stops an unused handler from reaching the next case.
        if (c.named)
            CatchMessage(message);
        HelpPaneNavigation(QString::fromLatin1(c.url), cancel, skip);
        EXPECT_EQ(cancel, c.cancel) << c.url;
        EXPECT_EQ(skip, c.cancel) << c.url;
        if (c.named)
            EXPECT_EQ(message, "this link cannot be opened:" + CrLf + c.url);
        ClearModalAnswers();
    }
}

// A web link clicked in the help viewer or in the file viewer, secure or not, opens the library browser
// with its address, and the page stays; a remote link nothing here can open is named in a message.
TEST_F(HelpViewer, AClickedWebLinkOpensTheLibraryBrowserInEitherViewer)
{
    const QString recorded = ProgramFolder + "/shelfrove-arguments";
    QFile fake(ProgramFolder + "/shelfrove");
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write(("#!/bin/sh\nprintf '%s|' \"$@\" > '" + recorded + ".part' && mv '" + recorded + ".part' '" + recorded
                + "'\n")
                   .toUtf8());
    fake.close();
    // Without owner-execute permission, the script could not be started.
    fake.setPermissions(fake.permissions() | QFile::ExeOwner);
    const QString links = "<html><body><p><a href=\"https://example.org/books?q=1\">secure</a></p>"
                          "<p><a href=\"http://example.org/plain\">plain</a></p>"
                          "<p><a href=\"gopher://example.org/menu\">old</a></p></body></html>";
    Write("LinksEng.htm", links);

    const struct
    {
        const char *viewer;
        // Each viewer is shown through its own call, and both are then clicked and checked in the
        // same way.
        std::function<HtmlView *()> show;
    } viewers[] = {
        {"help viewer",
         [] {
             Show_CurrentHelp("LinksRus.htm", "LinksEng.htm", "Links", 7000, 5000, {}, 0, 0, 0);
             return HelpForm() ? HelpForm()->HtmlHelp : nullptr;
         }},
        {"file viewer",
         [] {
             WbF().ShowFileInWb_NoLang(HelpFolder + "/LinksEng.htm", "Links", 600, 400, 0, 0, false, false);
             return WbF().WB;
         }},
    };
    for (const auto &v : viewers) {
        SCOPED_TRACE(v.viewer);
        HtmlView *pane = v.show();
        ASSERT_TRUE(pane);
        ASSERT_TRUE(WaitFor([&] { return pane->document().body().innerText().contains("secure"); }));
        const QString page = pane->LoadedDocumentUrl();
        // Clicks the centre of the bounding rectangle of the text of the index-th <a>: 0 is
        // secure, 1 plain, 2 gopher.
        const auto click = [pane](int index) {
            TextRange range = TextRange::create(pane->document());
            range.moveToElementText(HtmlElement(pane->document().getElementsByTagName("A").item(index)));
            QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, range.getBoundingClientRect().center());
        };
        for (const QString address : {"https://example.org/books?q=1", "http://example.org/plain"}) {
            // The old record is removed first, so the wait below only succeeds for this click's
            // launch.
            QFile::remove(recorded);
            click(address.startsWith("https") ? 0 : 1);
            ASSERT_TRUE(WaitFor([&] { return QFile::exists(recorded); })) << address.toStdString();
            QFile arguments(recorded);
            ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(arguments.readAll()), address + "|");
        }
        QString message;
        CatchMessage(message);
        click(2);
        EXPECT_EQ(message, "this link cannot be opened:" + CrLf + "gopher://example.org/menu");
        QTest::qWait(100); // the cancelled navigations' reports come and change nothing
        // The refused and redirected clicks must leave the loaded document unchanged.
        EXPECT_EQ(pane->LoadedDocumentUrl(), page);
        EXPECT_TRUE(pane->document().body().innerText().contains("secure"));
    }
    WbF().close();
    QFile::remove(fake.fileName());
    QFile::remove(recorded);
}

TEST_F(HelpViewer, TextSizesZoomBothPanes)
{
    HelpFormWindow *window = ShowTopic();
    ASSERT_TRUE(window);
    // "Largest" maps to zoom level 4. ApplyHelpZoom returns that level, stores it in HelpZoomSize
    // and sets it on the pane.
    window->ZoomSizeL->setCurrentText("Largest");
    EXPECT_EQ(window->ApplyHelpZoom(false), 4);
    EXPECT_EQ(HelpZoomSize, 4);
    QVariant zoom;
    window->HtmlHelp->ExecWB(HtmlView::ZoomCommand, 0, {}, &zoom);
    EXPECT_EQ(zoom.toInt(), 4);
}

// Every shipped help page loads in both languages and its local links name files that exist.
TEST(ShippedHelpPages, LoadAndTheirLocalLinksResolve)
{
    // The shipped help folder is found by a fixed relative path from LW_TEST_DATA.
    const QString folder = QDir::cleanPath(QStringLiteral(LW_TEST_DATA "/../../../../data/help"));
    const QStringList pages = QDir(folder).entryList({"*Eng.htm"}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    // Captures an href up to its closing quote or '#'. Values containing ':' (links with a scheme)
    // or starting with '#' do not match, so only local file targets are checked.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+)[\"#]"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &english : pages) {
        // Each English page's Russian counterpart is named by replacing "Eng.htm" with "Rus.htm".
        for (const QString &name : {english, QString(english).replace("Eng.htm", "Rus.htm")}) {
            ASSERT_TRUE(QFile::exists(folder + "/" + name)) << name.toStdString();
            HtmlDocument page;
            ASSERT_TRUE(page.loadFile(folder + "/" + name)) << name.toStdString();
            QFile file(folder + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The raw file is read as UTF-8 so that the regular expression sees the literal href
            // attributes.
            const QString html = QString::fromUtf8(file.readAll());
            for (auto m = href.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(1);
                EXPECT_TRUE(QFile::exists(folder + "/" + target)) << name.toStdString() << " -> " << target.toStdString();
            }
        }
    }
}

// The shipped help books are their sources, packed: unpacked, they show the same text.
TEST(ShippedHelpPages, PackedPagesHoldTheirSources)
{
    const QString folder = QDir::cleanPath(QStringLiteral(LW_TEST_DATA "/../../../../data/help"));
    const QString sources = QDir::cleanPath(QStringLiteral(LW_TEST_DATA "/../../packed"));
    const QStringList books = QDir(folder).entryList({"*.html0"}, QDir::Files);
    // Exactly four packed books are expected. Adding or removing one means changing this count.
    ASSERT_EQ(books.size(), 4);
    QTemporaryDir work;
    for (const QString &book : books) {
        QString page = folder + "/" + book;
        ASSERT_TRUE(UnpackHtml0HelpFile(page, work.path())) << book.toStdString();
        HtmlDocument unpacked;
        HtmlDocument source;
        ASSERT_TRUE(unpacked.loadFile(page));
        // completeBaseName drops only the last suffix, so "XEng.html0" is compared with "XEng.htm"
        // in the sources folder.
        ASSERT_TRUE(source.loadFile(sources + "/" + QFileInfo(book).completeBaseName() + ".htm"));
        EXPECT_EQ(unpacked.body().innerText(), source.body().innerText()) << book.toStdString();
        // Without this check, two empty bodies would pass the comparison above.
        EXPECT_FALSE(source.body().innerText().isEmpty());
    }
}

} // namespace
