#include "BrowserFixture.h"

#include "SavedDownloads.h"

#include <QFile>
#include <QLineEdit>
#include <QString>
#include <QStringList>

using namespace Shelfrove;

namespace {

using BrowserStartTest = BrowserFixture;

TEST_F(BrowserStartTest, TheCommandLineIsTakenWholeOnlyWithAnExactPrefix)
{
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
        {{"file:///tmp/book.htm"}, "file:///tmp/book.htm"},
        {{"127.0.0.1/x"}, blank},
    };
    for (const auto &c : cases) {
        Start(c.arguments);
        EXPECT_EQ(Library()->navigations, QStringList {c.start}) << c.arguments.join(' ').toStdString();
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
    const QByteArray downloader = SaveOneDownload(File(QStringLiteral("Tovrelay.ini")));
    ASSERT_FALSE(downloader.isEmpty());

    bool ended = false;
    Start();
    window->EndProgram = [&] { ended = true; };
    window->close();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("Shelfrove.ini"))));
    EXPECT_EQ(readBytes(DownloaderSettingsFile), downloader);
}

} // namespace
