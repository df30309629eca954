// Every window of the library browser and its downloader, opened as a user opens it at the default fonts,
// shows each of its texts whole and stands wholly on the screen. A new window is one row.
#include "BrowserFixture.h"

#include "platform/testing/WindowTexts.h"
#include "shelfrove/downloader/DownSet.h"
#include "shelfrove/downloader/DownloaderF.h"
#include "shelfrove/help/HelpForm.h"

#include <QAbstractButton>
#include <QApplication>

#include <QStringList>
#include <functional>

namespace {

class WholeWindowsTest : public BrowserFixture
{
protected:
    void TearDown() override
    {
        UnloadDownSet();
        if (DownloaderFLoaded())
            delete DownloaderF();
        BrowserFixture::TearDown();
    }
};

TEST_F(WholeWindowsTest, EveryWindowShowsItsTextsWholeOnTheScreen)
{
    Start();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(WindowFaults(window), QStringList());
    const struct
    {
        const char *name;
        std::function<void()> open;
    } rows[] = {
        {"libraries list", [this] { window->Toolbar1_ButtonClick(QStringLiteral("Libraries")); }},
        {"find", [this] { window->Toolbar1_ButtonClick(QStringLiteral("Find")); }},
        {"help", [this] { window->Toolbar1_ButtonClick(QStringLiteral("Help")); }},
        {"downloader", [] { DownloaderF()->show(); }},
        {"downloader settings", [] { DownSet()->show(); }},
    };
    for (const auto &row : rows)
        EXPECT_EQ(FaultsOfWindowsOpenedBy(row.open), QStringList()) << row.name;
}

} // namespace
