// Every window of the library browser and its downloader, opened as a user opens it at the default fonts,
// shows each of its texts whole and stands wholly on the screen. A new window is one row.
#include "BrowserFixture.h"

#include "platform/testing/WindowTexts.h"
#include "shelfrove/downloader/DownSet.h"
#include "shelfrove/downloader/DownloaderF.h"
#include "shelfrove/engine/DownloadArrays.h"
#include "shelfrove/help/HelpForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTreeWidget>

#include <QStringList>
#include <functional>

namespace {

class WholeWindowsTest : public BrowserFixture
{
};

TEST_F(WholeWindowsTest, EveryWindowShowsItsTextsWholeOnTheScreen)
{
    Start();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(WindowFaults(window), QStringList());
    // The download list opens over the browser window: its address row stays in sight.
    const auto clearOfTheAddressRow = [this](QWidget *opened) {
        QStringList faults = WindowFaults(opened);
        const QRect row(window->AddressBox->mapToGlobal(QPoint(0, 0)), window->AddressBox->size());
        if (opened->frameGeometry().intersects(row))
            faults << QStringLiteral("covers the browser's address row");
        return faults;
    };
    const struct
    {
        const char *name;
        std::function<void()> open;
        std::function<QStringList(QWidget *)> faults = WindowFaults;
    } rows[] = {
        {"libraries list", [this] { window->Toolbar1_ButtonClick(QStringLiteral("Libraries")); }},
        {"find", [this] { window->Toolbar1_ButtonClick(QStringLiteral("Find")); }},
        {"help", [this] { window->Toolbar1_ButtonClick(QStringLiteral("Help")); }},
        {"downloader", [this] { window->DownBut_Click(); }, clearOfTheAddressRow},
        {"downloader settings", [] { DownSet()->show(); }},
        {"already downloaded question",
         [] {
             RedimDownloadArrays(2);
             DownFileName[2] = QStringLiteral("story.zip");
             DownStatus[2] = QStringLiteral("finished");
             DownListCount = 1;
             DownloaderFWindow *downloader = DownloaderF();
             downloader->DownloadList->topLevelItem(0)->setSelected(true);
             downloader->Toolbar1_ButtonClick(QStringLiteral("Restart"));
         }},
    };
    for (const auto &row : rows)
        EXPECT_EQ(FaultsOfWindowsOpenedBy(row.open, row.faults), QStringList()) << row.name;
}

} // namespace
