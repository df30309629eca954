// "Shelfrove.ini" against fixtures written by an independent writer (tests/data/make_settings_golden.py).
#include "shelfrove/browser/BrowserSettings.h"
#include "shelfrove/browser/ShelfroveDefinition.h"
#include "platform/forms/FormGeometry.h"
#include "platform/testing/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Shelfrove;

namespace {

// Joins the test-data folder, which LW_TEST_DATA fixes at build time, with a fixture name read as
// Latin-1.
QString Fixture(const char *name)
{
    return QStringLiteral(LW_TEST_DATA "/") + QString::fromLatin1(name);
}

// Each test gets a fresh temporary folder, and BrowserSettingsFile, the file that
// RestoreBrowserSettings and SaveBrowserSettings use, points at "Shelfrove.ini" inside it, so no
// test sees another test's file.
class BrowserSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        BrowserSettingsFile = folder.filePath(QStringLiteral("Shelfrove.ini"));
        // At 15 twips per pixel the fixtures' twip sizes are whole pixels; for example 10950 twips
        // is 730 pixels.
        TwipsPerPixelX = TwipsPerPixelY = 15;
    }

    void UseFixture(const char *name)
    {
        // QFile::copy does not overwrite an existing file, so a test that loads several fixtures
        // removes the file before each copy.
        ASSERT_TRUE(QFile::copy(Fixture(name), BrowserSettingsFile));
    }

    // Saves with the window's outer bounds at the given place and size (twips).
    QByteArray SaveWithBounds(double left, double top, double width, double height)
    {
        // The window is shown before it is moved, and the returned bytes are the whole saved file,
        // ready for a byte-for-byte comparison with a fixture.
        window.show();
        MoveTw(&window, left, top, width, height);
        EXPECT_TRUE(SaveBrowserSettings(&window));
        return readBytes(BrowserSettingsFile);
    }

    QTemporaryDir folder;
    QWidget window;
};

TEST_F(BrowserSettingsTest, WithoutAFileTheDefaultsAreSavedAsTheIndependentWriterWritesThem)
{
    RestoreBrowserSettings(&window);
    EXPECT_EQ(BrowserWidth, 10950);
    EXPECT_EQ(BrowserHeight, 7950);
    EXPECT_EQ(SearchPaneWidth, 4950);
    EXPECT_EQ(HelpInRussian, 0);
    // With no file, each of the two recent lists holds one empty entry rather than none.
    EXPECT_EQ(RecentUrls, QStringList {QString()});
    EXPECT_EQ(SearchRecentTitles, QStringList {QString()});
    // A left and top of 15 twips is one pixel, and the size matches the default width and height.
    EXPECT_EQ(SaveWithBounds(15, 15, 10950, 7950), readBytes(Fixture("defaults.ini")));
}

TEST_F(BrowserSettingsTest, TwentyFiveEntriesAreAllReadAndTheFirstTwentySaved)
{
    UseFixture("twenty-five.ini");
    RestoreBrowserSettings(&window);
    // Reading keeps all 25 entries, but the save writes only 20, as the re-read at the end
    // confirms.
    ASSERT_EQ(RecentTitles.size(), 25);
    EXPECT_EQ(RecentTitles[24], QStringLiteral("Book 25"));
    EXPECT_EQ(RecentUrls[0], QStringLiteral("http://127.0.0.1/book/01"));
    EXPECT_EQ(SearchRecentTitles, QStringList {QStringLiteral("Книги")});
    EXPECT_EQ(SaveWithBounds(15, 15, 10950, 7950), readBytes(Fixture("twenty-five-saved.ini")));
    RestoreBrowserSettings(&window);
    EXPECT_EQ(RecentTitles.size(), 20);
}

TEST_F(BrowserSettingsTest, ASearchPaneWiderThanTheWindowLessTenPixelsGetsHalfTheWindow)
{
    // The window is 10950 twips wide, and ten pixels is 150 twips. A pane of 10950 - 150 = 10800
    // still fits and keeps its width, while a wider pane is set to 10950 / 2 = 5475.
    const struct
    {
        const char *fixture;
        float paneWidth;
    } cases[] = {
        {"pane-too-wide.ini", 10950 / 2.0f},
        {"pane-just-fits.ini", 10950 - 150},
    };
    for (const auto &c : cases) {
        // The previous case's file is removed so that the copy can succeed.
        QFile::remove(BrowserSettingsFile);
        UseFixture(c.fixture);
        RestoreBrowserSettings(&window);
        EXPECT_EQ(SearchPaneWidth, c.paneWidth) << c.fixture;
    }
}

TEST_F(BrowserSettingsTest, TheRussianHelpFlagIsTheTwoBytesAtOffsetTwenty)
{
    UseFixture("russian-help.ini");
    RestoreBrowserSettings(&window);
    // The flag reads as -1, is saved as the two bytes FF FF at offset 20, and the file comes back
    // unchanged.
    EXPECT_EQ(HelpInRussian, -1);
    const QByteArray saved = SaveWithBounds(15, 15, 10950, 7950);
    EXPECT_EQ(saved.mid(20, 2), QByteArray("\xFF\xFF", 2));
    EXPECT_EQ(saved, readBytes(Fixture("russian-help.ini")));
}

TEST_F(BrowserSettingsTest, ACutOrDamagedFileKeepsEveryDefault)
{
    // There are three damaged inputs: a cut file, a first array count far too large at offset 24,
    // and a file whose first four bytes are replaced.
    QByteArray huge = readBytes(Fixture("defaults.ini"));
    huge.replace(24, 4, QByteArray("\xFF\xFF\xFF\x7F", 4)); // the first array claims 2^31 elements
    QByteArray notANumber = readBytes(Fixture("defaults.ini"));
    notANumber.replace(0, 4, QByteArray("\x00\x00\xC0\x7F", 4));
    for (const QByteArray &bytes : {readBytes(Fixture("ten-bytes.ini")), huge, notANumber}) {
        writeBytes(BrowserSettingsFile, bytes);
        RestoreBrowserSettings(&window);
        // Whatever the damage, every default survives, just as when there is no file at all.
        EXPECT_EQ(BrowserWidth, 10950);
        EXPECT_EQ(BrowserHeight, 7950);
        EXPECT_EQ(SearchPaneWidth, 4950);
        EXPECT_EQ(RecentTitles, QStringList {QString()});
    }
}

TEST_F(BrowserSettingsTest, AFailedWriteKeepsTheOldFile)
{
    UseFixture("twenty-five.ini");
    RestoreBrowserSettings(&window);
    // With the lists cleared, any save that succeeded would change the file, so an unchanged file
    // shows the old one was kept.
    RecentTitles.clear();
    RecentUrls.clear();
    {
        // The save is tried inside readOnly's scope and must report failure; the file is compared
        // after that scope ends.
        ReadOnlyFolder readOnly(folder.path());
        EXPECT_FALSE(SaveBrowserSettings(&window));
    }
    EXPECT_EQ(readBytes(BrowserSettingsFile), readBytes(Fixture("twenty-five.ini")));
}

} // namespace
