/*
 * Drives the help window end to end on pages written into a temporary program folder: showing and
 * sizing it, switching language by a link and by the button, picking a heading from the contents
 * list, and sending web links to another browser copy. Tests call Show_CurrentHelp and HelpForm,
 * wait with WaitFor for the window's page loads, and answer message boxes through the modal seam.
 */
#include "shelfrove/help/HelpForm.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A tall section so that every heading can be scrolled to the top.
QString Section(const QString &name, const QString &id)
{
    // The anchor's id is also its visible text, and its name is what makes the contents collect
    // it.
    return QStringLiteral("<h2><a name=\"%1\" id=\"%2\">%2</a></h2>").arg(name, id)
        + QStringLiteral("<p>text</p>").repeated(40);
}

struct HelpWindow : ::testing::Test
{
    // Declared first because the members below use its path in their initialisers, which run in
    // declaration order.
    QTemporaryDir folder;
    // The window finds ContTitEng.htm and ContTitRus.htm in the help subfolder of this folder,
    // though no call passes that path.
    ScopedProgramFolder programFolder {folder.path()};
    // The setting is 0, English, when each test starts, which the lang button's first expected
    // text relies on.
    ScopedChange<qint16> keptLanguage {Shelfrove::HelpInRussian, 0};
    QString help = folder.filePath("help");

    void SetUp() override
    {
        QDir().mkpath(help);
        Write("ContTitEng.htm", "<html><body>Contents</body></html>");
        Write("ContTitRus.htm", "<html><body>Rus</body></html>");
        // Two links come first, to the Russian page and to a web archive; they carry no name, so
        // the contents hold the three sections, the second a sub entry.
        Write("GuideEng.htm", "<html><body><a href=\"GuideRus.htm\">in Russian</a>"
                              "<a href=\"http://example.org/book.zip\">a book</a>"
                                  + Section("one", "First") + Section("two", "_Second_part") + Section("three", "Third")
                                  + "</body></html>");
        Write("GuideRus.htm", "<html><body>" + Section("one", "Rus") + "</body></html>");
        ClearModalAnswers();
    }
    void TearDown() override
    {
        if (HelpForm())
            HelpForm()->close();
        // Waiting here keeps a close that completes later from overlapping the next test's window.
        EXPECT_TRUE(WaitFor([] { return HelpForm() == nullptr; }));
        ClearModalAnswers();
    }

    void Write(const QString &name, const QString &html)
    {
        QFile file(help + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
    }

    // The contents button turning visible is taken as the window being ready; each caller checks
    // for a null result.
    HelpFormWindow *ShowGuide(float width = 0, float height = 0)
    {
        Show_CurrentHelp(help + "/GuideRus.htm", help + "/GuideEng.htm", "Guide", width, height);
        HelpFormWindow *window = HelpForm();
        EXPECT_TRUE(window);
        if (window)
            EXPECT_TRUE(WaitFor([&] { return window->ShowContBut->isVisible(); }));
        return window;
    }

    // The centre of an element of a view's page, in the view's client coordinates.
    static QPoint CentreOf(HtmlView *view, const HtmlElement &element)
    {
        // A text range over the element's text gives its box on screen, so a click at its centre
        // lands on the link text.
        TextRange range = TextRange::create(view->document());
        range.moveToElementText(element);
        return range.getBoundingClientRect().center();
    }

    static HtmlElement Link(HtmlView *view, int index)
    {
        // Index counts A elements in document order: 0 is the Russian-page link, 1 the web link.
        return HtmlElement(view->document().getElementsByTagName("A").item(index));
    }
};

} // namespace

TEST_F(HelpWindow, MissingPageOfTheLanguageShowsItsMessageAndNoWindow)
{
    // Each case sets the language, hides only that language's page and expects that language's
    // message.
    const struct
    {
        qint16 russian;
        const char *missing;
        QString message;
    } cases[] = {
        {0, "GuideEng.htm", "quick help on this topic is not available"},
        {-1, "GuideRus.htm", QString::fromUtf8("помощь по этому разделу отсутствует")},
    };
    for (const auto &c : cases) {
        Shelfrove::HelpInRussian = c.russian;
        QFile::rename(help + "/" + c.missing, help + "/moved.htm");
        QString message;
        // The box is answered by collecting its label texts and closing it, so the modal call
        // returns.
        AnswerNextModal([&](QDialog *box) {
            for (QLabel *label : box->findChildren<QLabel *>())
                message += label->text();
            box->close();
        });
        Show_CurrentHelp(help + "/GuideRus.htm", help + "/GuideEng.htm", "Guide", 7000, 5000);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(HelpForm(), nullptr);
        QFile::rename(help + "/moved.htm", help + "/" + c.missing);
    }
}

TEST_F(HelpWindow, SizeInTwipsIsSetOrKeptAndThePaneFollowsIt)
{
    HelpFormWindow *window = ShowGuide(7000, 5000);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Guide");
    // A tolerance of 15 twips is one pixel at 96 dots per inch.
    EXPECT_NEAR(WidthTw(window), 7000, 15);
    EXPECT_NEAR(HeightTw(window), 5000, 15);
    // Designed 7155 x 4080 around a 7080 x 3645 pane: the pane grows by as much as the window.
    EXPECT_NEAR(WidthTw(window->HtmlHelp) - ScaleWidthTw(window), 7080 - 7155, 30);
    // Likewise for height: 3645 - 4080 leaves the pane 435 twips short of the window's inner
    // height.
    EXPECT_NEAR(HeightTw(window->HtmlHelp) - ScaleHeightTw(window), 3645 - 4080, 30);

    // The second call finds the open window: an empty caption and sizes of 0 leave the title and
    // these 600 x 400 pixels.
    window->resize(600, 400);
    Show_CurrentHelp(help + "/GuideRus.htm", help + "/GuideEng.htm", "", 0, 0);
    EXPECT_EQ(window->size(), QSize(600, 400));
    EXPECT_EQ(window->windowTitle(), "Guide");
}

TEST_F(HelpWindow, RussianPageSwitchesTheLanguageAndTheButtonSwitchesBack)
{
    HelpFormWindow *window = ShowGuide();
    ASSERT_TRUE(window);
    // The button names the language it would switch to.
    EXPECT_EQ(window->lang->text(), "russian");
    // A click on a link to the Russian page, followed in the pane.
    QTest::mouseClick(window->HtmlHelp->viewport(), Qt::LeftButton, {}, CentreOf(window->HtmlHelp, Link(window->HtmlHelp, 0)));
    // Loading the Russian page in the pane alone switches the setting, the current file and the
    // contents title.
    ASSERT_TRUE(WaitFor([&] { return window->lang->text() == "english"; }));
    EXPECT_TRUE(window->HtmlHelp->LoadedDocumentUrl().endsWith("/help/GuideRus.htm"));
    EXPECT_EQ(Shelfrove::HelpInRussian, -1);
    EXPECT_EQ(window->CurrentHelpFile, help + "/GuideRus.htm");
    EXPECT_TRUE(window->ContTitHTML->LoadedDocumentUrl().endsWith("/help/ContTitRus.htm"));

    window->lang->click();
    EXPECT_EQ(window->lang->text(), "russian");
    // Three entries again show the English page was reloaded and its contents collected anew; the
    // Russian page has one.
    ASSERT_TRUE(WaitFor([&] { return window->Contents.size() == 3; }));
    EXPECT_TRUE(window->HtmlHelp->LoadedDocumentUrl().endsWith("/help/GuideEng.htm"));
    EXPECT_EQ(Shelfrove::HelpInRussian, 0);
    EXPECT_EQ(window->Contents.size(), 3);
}

TEST_F(HelpWindow, ContentsClickScrollsToTheHeadingButNotAtTheRightEdge)
{
    HelpFormWindow *window = ShowGuide(7000, 5000);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->Contents.size(), 3);
    EXPECT_EQ(window->Contents[1].text, "_Second_part");
    // The click writes ContentsFile and loads it into ContHTML.
    window->ShowContBut->click();
    ASSERT_TRUE(WaitFor([&] { return window->ContHTML->LoadedDocumentUrl().endsWith("ContHelp.htm"); }));
    EXPECT_TRUE(WaitFor([&] { return window->ContHTML->isVisible(); }));
    EXPECT_TRUE(QFile::exists(window->ContentsFile));
    EXPECT_TRUE(window->ContentsFile.startsWith(QDir::tempPath()));

    HtmlView *list = window->ContHTML;
    const QPoint second = CentreOf(list, list->document().getElementById("2"));
    const int scrolledBefore = window->HtmlHelp->document().body().scrollTop();
    // Five pixels from the list's right edge on the second entry's row: a press there must neither
    // scroll the page nor hide the list.
    const QPoint edge(list->width() - 5, second.y());
    QTest::mouseMove(list->viewport(), edge);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, edge);
    QTest::qWait(100); // a click that must change nothing has no condition to wait for
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(window->HtmlHelp->document().body().scrollTop(), scrolledBefore);

    QTest::mouseMove(list->viewport(), second);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_TRUE(WaitFor([&] { return !list->isVisible(); }));
    EXPECT_GT(window->Contents[1].top, 0);
    // The heading is scrolled to the top, so the body's offset equals the entry's recorded top,
    // above 0 for the second section.
    EXPECT_EQ(window->HtmlHelp->document().body().scrollTop(), window->Contents[1].top);

    const QString contentsFile = window->ContentsFile;
    window->close();
    EXPECT_TRUE(WaitFor([] { return HelpForm() == nullptr; }));
    EXPECT_FALSE(QFile::exists(contentsFile));
}

// A folder whose name is known in advance could be made first by another local user, who would then serve
// his own contents page: the page lives in a folder of a random name that only its owner may enter.
TEST_F(HelpWindow, TheContentsPageLivesInAPrivateFolderOfItsOwn)
{
    // A folder with the predictable name of prefix and process id, holding its own page whose
    // first entry reads "planted".
    const QString planted
        = QDir::tempPath() + QStringLiteral("/shelfrove-help-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(planted));
    QFile plantedPage(planted + "/ContHelp.htm");
    ASSERT_TRUE(plantedPage.open(QIODevice::WriteOnly));
    plantedPage.write("<html><body><div id=1>planted</div></body></html>");
    plantedPage.close();

    HelpFormWindow *window = ShowGuide(7000, 5000);
    ASSERT_TRUE(window);
    window->ShowContBut->click();
    ASSERT_TRUE(WaitFor([&] { return window->ContHTML->LoadedDocumentUrl().endsWith("ContHelp.htm"); }));
    // The guide's own first heading shows, so the planted page was not loaded.
    EXPECT_EQ(window->ContHTML->document().getElementById("1").innerText().trimmed(), "First");
    const QFileInfo own(QFileInfo(window->ContentsFile).absolutePath());
    EXPECT_NE(own.absoluteFilePath(), QFileInfo(planted).absoluteFilePath());
    // The window's folder is a direct child of the temporary folder, yet not the planted one.
    EXPECT_EQ(own.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // No group or other permission bit may be set on it.
    EXPECT_EQ(own.permissions()
                  & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                      | QFile::ExeUser),
              QFile::Permissions());

    window->close();
    EXPECT_TRUE(WaitFor([] { return HelpForm() == nullptr; }));
    EXPECT_FALSE(QFileInfo::exists(own.absoluteFilePath()));
    EXPECT_TRUE(QFile::exists(planted + "/ContHelp.htm")); // what is not the window's own is left alone
    QDir(planted).removeRecursively();
}

// The browser ends the program without closing its help window: the contents page goes with the program.
TEST_F(HelpWindow, TheContentsFolderGoesWhenTheProgramEndsWithTheWindowOpen)
{
    HelpFormWindow *window = ShowGuide(7000, 5000);
    ASSERT_TRUE(window);
    window->ShowContBut->click();
    ASSERT_TRUE(WaitFor([&] { return window->ContHTML->LoadedDocumentUrl().endsWith("ContHelp.htm"); }));
    const QString folder = QFileInfo(window->ContentsFile).absolutePath();
    ASSERT_TRUE(QFileInfo::exists(window->ContentsFile));

    // The queued exit stops the loop started below as soon as it runs, as a program end would,
    // with the window never closed.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    // TearDown later closes the window that remains.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(HelpForm(), window) << "the window stays as a program's end leaves it";
}

TEST_F(HelpWindow, WebLinkStartsAnotherBrowserCopyAndThePageStays)
{
    // A shell script named shelfrove in the program folder writes each argument followed by "|"
    // into arguments.txt, so the launch can be read back.
    const QString recorded = folder.filePath("arguments.txt");
    QFile fake(folder.filePath("shelfrove"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(recorded).toUtf8());
    fake.close();
    fake.setPermissions(fake.permissions() | QFile::ExeOwner);

    HelpFormWindow *window = ShowGuide();
    ASSERT_TRUE(window);
    const QString page = window->HtmlHelp->LoadedDocumentUrl();
    QTest::mouseClick(window->HtmlHelp->viewport(), Qt::LeftButton, {}, CentreOf(window->HtmlHelp, Link(window->HtmlHelp, 1)));
    // The copy runs as its own process, so the test waits until the file has content.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(recorded) && QFile(recorded).size() > 0; }));
    QFile arguments(recorded);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(arguments.readAll(), "http://example.org/book.zip|");
    // The cancelled navigation's posted report comes and is skipped.
    EXPECT_TRUE(WaitFor([&] { return !window->NavigationCancelled; }));
    EXPECT_EQ(window->HtmlHelp->LoadedDocumentUrl(), page);
    EXPECT_FALSE(window->NavigationCancelled); // the cancelled navigation's report was skipped
    // Language and contents are untouched, so the cancelled navigation was not taken for a new
    // page.
    EXPECT_EQ(window->lang->text(), "russian");
    EXPECT_EQ(window->Contents.size(), 3);
}
