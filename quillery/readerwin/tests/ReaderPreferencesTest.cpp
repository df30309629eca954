// The reader preferences and the user book-size window, driven as a user would.
#include "ReaderScreenFixture.h"
#include "platform/sound/Sound.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/readerwin/ReaderPreferencesWindow.h"
#include "quillery/readerwin/UserSizeWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QToolButton>

namespace {

// The window reads the globals when it is built, so SetUp sets known values first: an alarm at
// 23:50, zoom 2, line height 120 and margin 10.
class ReaderPreferencesTest : public ReaderScreenFixture
{
protected:
    std::unique_ptr<ReaderPreferencesWindow> preferences;

    void SetUp() override
    {
        ReaderScreenFixture::SetUp();
        ReaderLeftMargin = 10;
        ReaderZoom = 2;
        ReaderLineHeight = 120;
        HideReadingProgress = 0;
        AlarmOn = 0;
        AlarmHour = QStringLiteral("23");
        AlarmMinute = QStringLiteral("50");
        LinkFollowMode = QStringLiteral("single click");
        HyphenateBookOnLoad = 0;
        // The switch into reader mode comes before the preferences window is built.
        screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
        preferences = std::make_unique<ReaderPreferencesWindow>(*screen, ReaderPreferencesSetup {});
        preferences->show();
    }
};

// Typing 60 minutes rolls over to 00 and adds one hour, and 23 rolls to 00. A single digit is
// padded ("7" becomes "07"), and an hour of 24 shows as "00" once the minutes are typed.
TEST_F(ReaderPreferencesTest, AlarmFieldsRollOverAsTheyAreTyped)
{
    EXPECT_EQ(preferences->AlarmHourT->text(), QStringLiteral("23"));
    preferences->AlarmMinT->setText(QStringLiteral("59"));
    // The spinner takes 59 to 60, which rolls the alarm over to 00:00.
    preferences->minuteUp->click(); // the spinner reaches 60
    EXPECT_EQ(preferences->AlarmHourT->text(), QStringLiteral("00"));
    EXPECT_EQ(preferences->AlarmMinT->text(), QStringLiteral("00"));

    struct Row
    {
        const char *hour, *minute, *hourAfter, *minuteAfter;
    };
    for (const Row &row : {Row {"09", "60", "10", "00"}, Row {"05", "60", "06", "00"}, Row {"12", "60", "13", "00"},
                           Row {"7", "7", "07", "07"}, Row {"24", "30", "00", "30"}}) {
        preferences->AlarmHourT->setText(QLatin1String(row.hour));
        preferences->AlarmMinT->setText(QLatin1String(row.minute));
        EXPECT_EQ(preferences->AlarmHourT->text(), QLatin1String(row.hourAfter)) << row.hour << " " << row.minute;
        EXPECT_EQ(preferences->AlarmMinT->text(), QLatin1String(row.minuteAfter)) << row.hour << " " << row.minute;
    }

    // After a roll-over the hour keeps one typed "24", which the next roll-over makes "00".
    preferences->AlarmHourT->setText(QStringLiteral("23"));
    // Minute 60 rolls 23:00 over to 00:00. The "24" typed next is kept until the following 60
    // turns it into "00".
    preferences->AlarmMinT->setText(QStringLiteral("60"));
    preferences->AlarmHourT->setText(QStringLiteral("24"));
    EXPECT_EQ(preferences->AlarmHourT->text(), QStringLiteral("24"));
    preferences->AlarmMinT->setText(QStringLiteral("60"));
    EXPECT_EQ(preferences->AlarmHourT->text(), QStringLiteral("00"));
}

// Apply clamps zoom to 1..4 and line height to 80..500, and text that is not a number becomes the
// minimum. The margin takes the typed whole number as it is: "-5" gives -5, "x" gives 0 and "12.5"
// gives 12.
TEST_F(ReaderPreferencesTest, ApplyClampsZoomAndLineHeightButNotMargins)
{
    struct Row
    {
        const char *zoom, *lineHeight, *margin;
        const char *zoomShown, *lineHeightShown;
        int margin_;
    };
    for (const Row &row : {Row {"9", "50", "-5", "4", "80", -5}, Row {"0", "999", "20", "1", "500", 20},
                           Row {"x", "x", "x", "1", "80", 0}, Row {"3", "150", "12.5", "3", "150", 12}}) {
        preferences->ZoomValT->setText(QLatin1String(row.zoom));
        preferences->LineHeightT->setText(QLatin1String(row.lineHeight));
        preferences->LeftMarT->setText(QLatin1String(row.margin));
        preferences->ApplyB->click();
        EXPECT_EQ(preferences->ZoomValT->text(), QLatin1String(row.zoomShown)) << row.zoom;
        EXPECT_EQ(preferences->LineHeightT->text(), QLatin1String(row.lineHeightShown)) << row.lineHeight;
        EXPECT_EQ(ReaderZoom, preferences->ZoomValT->text().toInt());
        EXPECT_EQ(ReaderLineHeight, preferences->LineHeightT->text().toInt());
        EXPECT_EQ(ReaderLeftMargin, row.margin_) << row.margin;
    }
    // The last row applied zoom 3, which reaches the view's layout.
    EXPECT_EQ(view->layout().zoomLevel(), 3);

    // A spinner pressed at a bound beeps and changes nothing: up at 4 and down at 1 give two
    // beeps. Spinners change only the box, not ReaderZoom.
    const int beeps = BeepCount();
    preferences->ZoomValT->setText(QStringLiteral("4"));
    preferences->zoomUp->click();
    preferences->ZoomValT->setText(QStringLiteral("1"));
    preferences->zoomDown->click();
    EXPECT_EQ(BeepCount(), beeps + 2);
    EXPECT_EQ(preferences->ZoomValT->text(), QStringLiteral("1"));
    EXPECT_EQ(ReaderZoom, 3); // nothing applied before "apply"

    // Default restores zoom and the margin box. It also turns HideReadingProgress -1 back to 0 and
    // checks the show-progress box.
    HideReadingProgress = -1;
    preferences->DefaultB->click();
    EXPECT_EQ(ReaderZoom, DefaultReaderZoom);
    EXPECT_EQ(preferences->LeftMarT->text(), QString::number(DefaultReaderLeftMargin));
    EXPECT_EQ(HideReadingProgress, 0);
    EXPECT_TRUE(preferences->ShowProgressB->isChecked());
}

TEST_F(ReaderPreferencesTest, CloseKeepsTheRunsChoicesAndDropsUnappliedMargins)
{
    // The keyboard ticks the boxes without effect; a mouse release takes the choice at once.
    preferences->ShowProgressB->setFocus();
    // A space key press unchecks the box but does not change HideReadingProgress, while a mouse
    // click on the alarm box sets AlarmOn at once.
    QTest::keyClick(preferences->ShowProgressB, Qt::Key_Space);
    EXPECT_FALSE(preferences->ShowProgressB->isChecked());
    EXPECT_EQ(HideReadingProgress, 0);
    QTest::mouseClick(preferences->AlarmB, Qt::LeftButton);
    EXPECT_EQ(AlarmOn, 1);

    preferences->LinkGoB->setCurrentText(QStringLiteral("triple click"));
    preferences->HyphenateBookOnLoadB->setChecked(true);
    preferences->AlarmHourT->setText(QStringLiteral("6"));
    preferences->LeftMarT->setText(QStringLiteral("40"));
    // On close the link mode, progress choice, padded alarm hour and hyphenation are stored. The
    // minute stays 50, and the unapplied margin of 40 is dropped, so the margin stays 10.
    preferences->close();
    EXPECT_EQ(LinkFollowMode, QStringLiteral("triple click"));
    EXPECT_EQ(HideReadingProgress, -1);
    EXPECT_EQ(AlarmHour, QStringLiteral("06"));
    EXPECT_EQ(AlarmMinute, QStringLiteral("50"));
    EXPECT_EQ(HyphenateBookOnLoad, 1);
    EXPECT_EQ(ReaderLeftMargin, 10);
}

// With metrics {22, 5} the book page and the client area differ by 32 pixels in height only: a 650
// client gives a 618 page, and a 480 page needs a 512 client.
TEST(UserSizeWindow, ShowsThePageAndSizesTheClientAreaForATypedOne)
{
    const BookPageMetrics metrics {22, 5};
    EXPECT_EQ(BookPageForClient(QSize(430, 650), metrics), QSize(430, 618));
    EXPECT_EQ(ClientForBookPage(QSize(640, 480), metrics), QSize(640, 512));

    QWidget main;
    main.resize(500, 600);
    main.show();
    {
        UserSizeWindow size(&main, metrics);
        // The boxes show the page for the main window's 500 by 600 client: 500 by 568.
        EXPECT_EQ(size.WidthT->text(), QStringLiteral("500"));
        EXPECT_EQ(size.HeightT->text(), QStringLiteral("568"));
        // The unedited 568 converts back to 600, so the window's size stays the same.
        size.ApplyB->click(); // unedited: the window keeps its size
        EXPECT_EQ(size.result(), QDialog::Accepted);
    }
    EXPECT_EQ(main.size(), QSize(500, 600));
    {
        UserSizeWindow size(&main, metrics);
        size.WidthT->setText(QStringLiteral("640"));
        size.HeightT->setText(QStringLiteral("480"));
        // Cancel does not resize the main window; the Apply pressed afterwards on the same dialog
        // does.
        size.CancelB->click();
        EXPECT_EQ(main.size(), QSize(500, 600));
        size.ApplyB->click();
    }
    EXPECT_EQ(main.size(), QSize(640, 512));
}

} // namespace
