/*
 * Tests the program's small information windows: the reused text-message window, the waiting
 * window, the info box with its cancel flag, and the help-page window. The fixture points the
 * program folder at an empty temporary folder, so a help page exists only when a test writes one
 * there. The tests show how each window is placed, filled and unloaded, and how a fresh one is
 * made on the next use. A modal message box is answered through AnswerNextModal, which also reads
 * its text.
 */
#include "MainWindowFixture.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/windows/HelpPageViewer.h"
#include "quillery/windows/InfoWindows.h"
#include "quillery/windows/MsgForm.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

class InfoWindowsTest : public MainWindowFixture
{
protected:
    // dir is declared first, so it is built first and destroyed last: programFolder is restored
    // before the temporary folder is deleted.
    QTemporaryDir dir;
    ScopedProgramFolder programFolder;
    void SetUp() override
    {
        // Set before the base SetUp runs, so everything the fixture builds already sees the
        // temporary folder.
        programFolder.pointAt(dir.path());
        // Line breaks are "\r\n"; the message window shows text written with them as plain "\n"
        // lines.
        CrLf = "\r\n";
        MainWindowFixture::SetUp();
    }
};

} // namespace

TEST_F(InfoWindowsTest, TextMessageWindowIsPlacedReusedAndFilled)
{
    MsgFormTextFWindow *w = MsgFormTextF();
    // Left 1500 and Top 900 put the frame at (100, 60). With both last flags true, the window's
    // parent is the main window.
    w->MyMsgText("first\r\nsecond", " Cascading Style Sheets not found", 1500, 900, true, true);
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), " Cascading Style Sheets not found");
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(100, 60));
    EXPECT_EQ(w->parentWidget(), Form1());
    EXPECT_EQ(w->MsgTxt->toPlainText(), "first\nsecond");

    // Left 500 with Top 0: centred, not at 500; an empty caption is the program's.
    MsgFormTextF()->MyMsgText("third", "", 500, 0, false, false);
    QApplication::processEvents();
    EXPECT_EQ(MsgFormTextF(), w);
    EXPECT_EQ(w->windowTitle(), " Quillery");
    EXPECT_EQ(w->MsgTxt->toPlainText(), "third");
    EXPECT_EQ(w->parentWidget(), nullptr);
    // Centred on the screen, each offset rounded. For example, a 1000 px wide screen and a 400 px
    // wide window give x = 300.
    EXPECT_EQ(
        w->frameGeometry().topLeft(),
        QPoint(qRound((ScreenWidthPixels() - w->width()) / 2.0), qRound((ScreenHeightPixels() - w->height()) / 2.0)));

    // Resizing keeps the text one pixel inside the top left corner, filling the rest.
    w->resize(400, 250);
    QApplication::processEvents();
    // The text area keeps a one-pixel margin all round: 400 by 250 gives (1, 1, 398, 248).
    EXPECT_EQ(w->MsgTxt->geometry(), QRect(1, 1, 398, 248));
    w->close();
}

TEST_F(InfoWindowsTest, WaitingWindowCentresOnTheMainWindow)
{
    Form1Window *main = Form1();
    main->show();
    // The main window is placed half-way down the screen, so centring on it differs from centring
    // on the screen.
    main->setGeometry(100, ScreenHeightPixels() / 2, 400, 200);
    QApplication::processEvents();
    SpellInfoFWindow *w = SpellInfoF();
    w->setWindowTitle("saving");
    w->SpellReport->setText("please wait");
    w->show();
    QApplication::processEvents();
    const QRect m = main->frameGeometry(), s = w->frameGeometry();
    EXPECT_NEAR(s.center().x(), m.center().x(), 1);
    EXPECT_NEAR(s.center().y(), m.center().y(), 1);
    EXPECT_EQ(w->SpellReport->geometry(), QRect(8, 6, 231, 57));
    // Unloading drops the window; the next SpellInfoF() builds a new one rather than returning
    // null.
    UnloadSpellInfoF();
    QApplication::processEvents();
    EXPECT_NE(SpellInfoF(), nullptr); // a fresh one on the next use
    UnloadSpellInfoF();
}

TEST_F(InfoWindowsTest, InfoBoxTellsWhetherItWasCanceled)
{
    InfoBoxFWindow *w = InfoBoxF();
    w->show();
    QTest::mouseClick(w->CancelB, Qt::LeftButton);
    // Clicking Cancel sets the global flag at once, and UnloadInfoBoxF clears it again.
    EXPECT_TRUE(InfoBoxCanceled);
    QApplication::processEvents();
    InfoBoxF()->show();
    UnloadInfoBoxF();
    EXPECT_FALSE(InfoBoxCanceled);
}

TEST_F(InfoWindowsTest, MissingHelpPageIsReportedOnce)
{
    QString text;
    // Answers the "not found" box by clicking its button, so that ShowHelpForm can return.
    AnswerNextModal([&](QDialog *w) {
        auto *box = qobject_cast<MsgFormWindow *>(w);
        ASSERT_NE(box, nullptr);
        text = box->text1->text();
        QTest::mouseClick(box->BoxBut, Qt::LeftButton);
    });
    // No help page exists in the temporary program folder, so no help window is made.
    EXPECT_EQ(ShowHelpForm(), nullptr);
    EXPECT_EQ(text, "help file not found\r\nre-install Pagemoor to be able to use the help");
}

TEST_F(InfoWindowsTest, HelpPageOpensAtTheLastRequestedSection)
{
    QFile page(dir.filePath("PagemoorHelp.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>");
    for (int i = 0; i < 400; ++i)
        page.write("<p>help line</p>");
    page.write("</body></html>");
    page.close();

    // Both flags are set before the window shows; showing it clears both.
    HelpPageBrowser = HelpPageDownloader = true;
    ShowHelpFormWindow *w = ShowHelpForm();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Tovrelay help");
    w->show();
    QApplication::processEvents();
    EXPECT_FALSE(HelpPageBrowser);
    EXPECT_FALSE(HelpPageDownloader);
    const double height = w->HelpRead->document()->size().height();
    // The page opens scrolled to 76% of the document height, give or take a pixel.
    EXPECT_NEAR(w->HelpRead->verticalScrollBar()->value(), 0.76 * height, 1);
    // The viewer fills the whole client area of the window.
    EXPECT_EQ(w->HelpRead->geometry(), QRect(QPoint(0, 0), w->size()));
    UnloadShowHelpForm();
}
