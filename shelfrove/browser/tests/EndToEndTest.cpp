// The program on real WebEngine panes against pages of a loopback server: start with an address, open a
// search engine from the engine list, follow a link in its page, close.
#include "NewDownloaderRun.h"
#include "PageServer.h"
#include "SavedDownloads.h"
#include "WebViewInput.h"

#include "platform/files/ProgramFolder.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/TestFiles.h"
#include "shelfrove/browser/BrowserF.h"
#include "shelfrove/browser/BrowserSettings.h"
#include "shelfrove/browser/ListEditorF.h"
#include "shelfrove/browser/ShelfroveDefinition.h"
#include "shelfrove/browser/WebEnginePane.h"

#include <QAction>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace Shelfrove;

namespace {

TEST(EndToEndTest, BrowsesALibraryAndASearchEngineAndKeepsWhatItShouldOnClosing)
{
    ASSERT_TRUE(webEnginePrepared);
    // The server answers only the paths in pages and records every path asked for in requested,
    // which is checked after browsing.
    PageServer server;
    server.pages["/library"] = "<html><head><title>Library Page</title></head><body>books</body></html>";
    // The link is a block in a large font at the very top of the page, so a click at its centre
    // lands on it.
    server.pages["/engine"] = "<html><head><title>Engine Page</title></head><body style='margin:0'>"
                              "<a id=next href='/found' style='display:block;font-size:60px'>Found it</a></body></html>";
    server.pages["/found"] = "<html><head><title>Found Page</title></head><body>found</body></html>";

    const NewDownloaderRun downloaderRun;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Both the program file folder and ScopedProgramFolder point at the temporary folder; the
    // former is cleared by hand at the end.
    SetProgramFileFolder(folder.path());
    ScopedProgramFolder programFolder(folder.path());
    // Search.dat holds one entry, a name line then an address line, each ending CR LF, so "Engine"
    // is row 0 of the engine list.
    writeBytes(folder.filePath(QStringLiteral("Search.dat")), "Engine\r\n" + server.Url("/engine").toLatin1() + "\r\n");

    const QByteArray downloader = SaveOneDownload(folder.filePath(QStringLiteral("Tovrelay.ini")));
    ASSERT_FALSE(downloader.isEmpty());

    BrowserFWindow *window = BrowserF();
    bool ended = false;
    window->EndProgram = [&] { ended = true; };
    // The library address is given to Form_Load as a command line would give it.
    window->Form_Load({server.Url("/library")});
    window->show();
    // WaitFor polls until the library pane has finished loading and the title reads "Shelfrove: "
    // plus the page's title.
    ASSERT_TRUE(WaitFor([&] { return window->LibraryComplete && window->windowTitle() == "Shelfrove: Library Page"; }));
    EXPECT_EQ(window->AddressBox->text(), server.Url("/library"));

    window->ToolbarButton(QStringLiteral("Search"))->trigger();
    ASSERT_TRUE(SearchF()->isVisible());
    SearchF()->ListNames->setCurrentRow(0);
    SearchF()->ListNames_DblClick();
    // Pages in the search pane put "Web Search: " before their title, and the engine's address
    // becomes the first search-history entry.
    ASSERT_TRUE(WaitFor([&] { return window->SearchComplete && window->windowTitle() == "Web Search: Engine Page"; }));
    EXPECT_EQ(SearchRecentUrls.first(), server.Url("/engine"));

    auto *pane = static_cast<WebEnginePane *>(window->WebSearch);
    const QPoint link = ElementCentre(pane->View(), QStringLiteral("next"));
    ASSERT_FALSE(link.isNull());
    // The click goes to the view's focus proxy, which the view may create only after loading, so
    // the test waits for it.
    ASSERT_TRUE(WaitFor([&] { return pane->View()->focusProxy() != nullptr; }));
    ClickOn(pane->View()->focusProxy(), link);
    ASSERT_TRUE(WaitFor([&] { return window->SearchComplete && window->windowTitle() == "Web Search: Found Page"; }));
    EXPECT_EQ(window->AddressBox->text(), server.Url("/found"));
    // Following the link puts the found page first in the search history, ahead of the engine
    // page.
    EXPECT_EQ(SearchRecentUrls.mid(0, 2), (QStringList {server.Url("/found"), server.Url("/engine")}));
    EXPECT_EQ(SearchRecentTitles.first(), QStringLiteral("Found Page"));
    for (const QByteArray &path : server.requested)
        EXPECT_TRUE(server.pages.contains(path) || path == "/favicon.ico") << path.constData();

    window->close();
    EXPECT_TRUE(ended);
    // The saved settings are decoded and checked field by field rather than byte by byte.
    const auto saved = DecodeBrowserSettings(readBytes(folder.filePath(QStringLiteral("Shelfrove.ini"))));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->RecentUrls.first(), server.Url("/library"));
    EXPECT_EQ(saved->RecentTitles.first(), QStringLiteral("Library Page"));
    EXPECT_EQ(saved->SearchRecentUrls.mid(0, 2), (QStringList {server.Url("/found"), server.Url("/engine")}));
    EXPECT_EQ(readBytes(DownloaderSettingsFile), downloader);
    // Windows queued for deletion by closing are destroyed before the program folder is cleared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetProgramFileFolder(QString());
}

} // namespace
