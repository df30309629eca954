/*
 * Tests of the browser window from start to close, built on the shared BrowserFixture. Start runs
 * the window with the given arguments, Library() and Search() return the two panes whose
 * navigations are recorded, and File names a file in the program folder. The tests check which
 * address the command line opens and what the address box's Go button and Enter key navigate. They
 * also check that closing writes both settings files, and that unreadable settings files are
 * reported through modal boxes, answered in order by AnswerNextModal, and moved aside under new
 * names.
 */
#include "BrowserFixture.h"

#include "SavedDownloads.h"
#include "platform/testing/TestFiles.h"
#include "shelfrove/engine/DownloadArrays.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>

using namespace Shelfrove;

namespace {

using BrowserStartTest = BrowserFixture;

TEST_F(BrowserStartTest, TheCommandLineIsTakenWholeOnlyWithAnExactPrefix)
{
    // The blank page in the program folder opens whenever the arguments are not taken as an
    // address.
    const QString blank = QStringLiteral("file:///") + ProgramFileFolder() + QStringLiteral("/ShelfroveBlank.htm");
    const struct
    {
        QStringList arguments;
        QString start;
    } cases[] = {
        {{}, blank},
        {{"http://127.0.0.1:8080/x", "y"}, "http://127.0.0.1:8080/x y"},
        {{"HTTP://127.0.0.1/x"}, blank},
        {{"\"http://127.0.0.1/x\""}, blank},
        {{"ftp://127.0.0.1/pub"}, "ftp://127.0.0.1/pub"},
        {{"https://127.0.0.1/secure"}, "https://127.0.0.1/secure"},
        {{"HTTPS://127.0.0.1/secure"}, blank},
        {{"file:///tmp/book.htm"}, "file:///tmp/book.htm"},
        {{"127.0.0.1/x"}, blank},
    };
    for (const auto &c : cases) {
        Start(c.arguments);
        EXPECT_EQ(Library()->navigations, QStringList {c.start}) << c.arguments.join(' ').toStdString();
        // At start the search pane navigates nowhere, stays hidden, and the title has no page
        // name.
        EXPECT_TRUE(Search()->navigations.isEmpty());
        EXPECT_FALSE(window->WebSearch->isVisibleTo(window));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Shelfrove"));
    }
}

TEST_F(BrowserStartTest, EnterTakesAnyTextGoOnlyWebAndFtpAddresses)
{
    const struct
    {
        const char *text;
        bool byGo;
    } cases[] = {
        {"https://127.0.0.1/secure", true},
        {"ftp://127.0.0.1/pub", true},
        {"http://127.0.0.1/x", true},
        {"127.0.0.1/catalogue", false},
        {"Ftp://127.0.0.1/pub", false},
    };
    Start();
    window->WebSearch_GotFocus(); // Enter navigates the library pane whichever pane is active
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        window->AddressBox->setText(text);
        // The records are cleared before each press so that each expectation sees that press
        // alone.
        Library()->navigations.clear();
        window->go1_Click();
        EXPECT_EQ(Library()->navigations, c.byGo ? QStringList {text} : QStringList {}) << c.text;
        Library()->navigations.clear();
        window->AddressBox_KeyPress(13);
        EXPECT_EQ(Library()->navigations, QStringList {text}) << c.text;
    }
    EXPECT_TRUE(Search()->navigations.isEmpty());
}

TEST_F(BrowserStartTest, ClosingWritesBothSettingsFilesAndKeepsTheDownloadList)
{
    // Closing must leave DownloaderSettingsFile holding exactly these bytes.
    const QByteArray downloader = SaveOneDownload(File(QStringLiteral("Tovrelay.ini")));
    ASSERT_FALSE(downloader.isEmpty());

    bool ended = false;
    Start();
    // EndProgram is replaced so that the test can see that closing the window calls it.
    window->EndProgram = [&] { ended = true; };
    window->close();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("Shelfrove.ini"))));
    EXPECT_EQ(readBytes(DownloaderSettingsFile), downloader);
}

// Settings files that cannot be read are told of and kept aside, so that the new files the browser writes as it
// closes lose nothing of them.
TEST_F(BrowserStartTest, DamagedSettingsFilesAreToldOfAndKeptAside)
{
    const QByteArray damagedBrowser("\x00\x00\xC0\x7F cut", 8); // a width that is no number
    const QByteArray damagedDownloads("\x05\x00/tmp/\xff", 8); // cut in its first text
    writeBytes(File(QStringLiteral("Shelfrove.ini")), damagedBrowser);
    writeBytes(File(QStringLiteral("Tovrelay.ini")), damagedDownloads);
    QStringList messages;
    // The texts of each box's labels are joined into one message, and the box is closed so that
    // its modal run returns.
    const auto recordMessage = [&messages](QDialog *box) {
        QString text;
        for (QLabel *label : box->findChildren<QLabel *>())
            text += label->text();
        messages << text;
        box->close();
    };
    // One answer is queued for each damaged file, and the browser settings message comes first.
    AnswerNextModal(recordMessage);
    AnswerNextModal(recordMessage);
    RedimDownloadArrays(-1); // a new run: the download list is not read yet

    Start();
    window->close();
    ASSERT_EQ(messages.size(), 2) << messages.join(" / ").toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("the browser settings could not be read")));
    // Each damaged file is renamed to "<name>.damaged(0).ini" with its bytes unchanged, and fresh
    // files are written in its place on closing.
    EXPECT_TRUE(messages[0].contains(File(QStringLiteral("Shelfrove.damaged(0).ini"))));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("the download list could not be read")));
    EXPECT_TRUE(messages[1].contains(File(QStringLiteral("Tovrelay.damaged(0).ini"))));
    EXPECT_EQ(readBytes(File(QStringLiteral("Shelfrove.damaged(0).ini"))), damagedBrowser);
    EXPECT_EQ(readBytes(File(QStringLiteral("Tovrelay.damaged(0).ini"))), damagedDownloads);
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("Shelfrove.ini"))));
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("Tovrelay.ini"))));
}

} // namespace
