/*
 * Checks the browser zoom helpers against a fake browser installed through WBzoom, which logs
 * every level it is asked to set. The fixture points the program folder at a temporary directory,
 * so TestIeZoom's page and the special-word list are written there. TearDown clears WBzoom so no
 * later test reaches the destroyed fixture's browser. Zoom detection runs in two steps: TestIeZoom
 * loads a blank page, and ZoomTestPageComplete reads the level once the page has loaded.
 * ReadListFile is checked against CR, LF and CRLF line ends, short lines and a missing file.
 */
#include "platform/testing/ScopedProgramFolder.h"
#include "quillery/core/BrowserZoom.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/ViewScrollState.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A stand-in browser that records the zoom levels it is set to.
class RecordingBrowser : public ZoomTestBrowser
{
public:
    // Starting level that ZoomTestPageComplete reads back; the test expects it copied into
    // IeZoomLevel.
    int level = 2;
    QList<int> levelsSet;
    QString url;
    double left = 0;
    void SetLeftTwips(double l) override { left = l; }
    void Navigate(const QString &u) override { url = u; }
    int ZoomLevel() const override { return level; }
    void SetZoomLevel(int l) override
    {
        level = l;
        levelsSet << l;
    }
};

class BrowserZoom : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    RecordingBrowser browser;
    ScopedProgramFolder programFolder;
    void SetUp() override
    {
        programFolder.pointAt(tmp.path());
        TwipsPerPixelX = 15;
        WBzoom = &browser;
    }
    void TearDown() override { WBzoom = nullptr; }
    void writeList(const QByteArray &bytes)
    {
        QFile f(tmp.path() + "/SpecialWords.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

TEST_F(BrowserZoom, TestPageCapturesTheLevelInForce)
{
    QFile::remove(tmp.path() + "/IEzoomTest.htm");
    TestIeZoom();
    // Before the page completes, IeZoomLevel holds 1 rather than the browser's 2.
    EXPECT_EQ(IeZoomLevel, 1);
    EXPECT_EQ(browser.left, -300);
    QFile page(tmp.path() + "/IEzoomTest.htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), "<HTML><BODY></BODY></HTML>");
    EXPECT_TRUE(browser.url.startsWith("file:///"));
    EXPECT_TRUE(browser.url.endsWith("/IEzoomTest.htm"));
    ZoomTestPageComplete();
    EXPECT_EQ(IeZoomLevel, 2);
    // Completing the test page sets the browser to level 0, once.
    EXPECT_EQ(browser.levelsSet, QList<int>({0}));
}

TEST_F(BrowserZoom, SetBrowserZoomChangesLevelTwice)
{
    const struct
    {
        int captured;
        QList<int> expected;
    } cases[] = {{0, {1, 0}}, {3, {0, 3}}};
    for (const auto &c : cases) {
        browser.levelsSet.clear();
        IeZoomLevel = c.captured;
        SetBrowserZoom();
        EXPECT_EQ(browser.levelsSet, c.expected) << c.captured;
    }
}

TEST_F(BrowserZoom, ReadListFile)
{
    const QString path = tmp.path() + "/SpecialWords.dat";
    writeList("Chapter\r\nx\r\n\r\n  Prologue  \r\n");
    ReadListFile(path);
    EXPECT_TRUE(SpecialWordsLoaded);
    // The list always starts with an empty entry; the one-character line, the empty line and
    // surrounding spaces are dropped.
    EXPECT_EQ(SpecialWords, QStringList({"", "Chapter", "Prologue"}));

    writeList("\xc3\xeb\xe0\xe2\xe0\rEpilog\nLast"); // CR, lone LF, no final line end
    ReadListFile(path);
    EXPECT_EQ(SpecialWords, QStringList({"", QString::fromUtf8("Глава"), "Epilog", "Last"}));

    writeList("ab\r\n"); // 4 bytes: not read
    ReadListFile(path);
    EXPECT_FALSE(SpecialWordsLoaded);
    // A rejected file leaves two empty entries, not one.
    EXPECT_EQ(SpecialWords, QStringList({"", ""}));

    writeList("a\r\nb\r\n"); // only short lines
    ReadListFile(path);
    EXPECT_FALSE(SpecialWordsLoaded);
    EXPECT_EQ(SpecialWords, QStringList({"", ""}));

    ReadListFile(tmp.path() + "/missing.dat");
    EXPECT_EQ(SpecialWords, QStringList({"", ""}));
}
