// The automatic-scrolling settings and the zoom window, driven as a user would.
#include "ReaderScreenFixture.h"
#include "platform/sound/Sound.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlStyle.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/reader/ReaderScreen.h"
#include "quillery/readerwin/AutoScrollWindow.h"
#include "quillery/readerwin/ZoomWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The box shows the speed for the current unit in the default locale, here with a decimal comma.
// For lines the spinner steps by 0.1 (1 becomes 1.1). Typed text is read up to its leading number,
// accepting a dot as well, and no number stores 0.
TEST(AutoScrollWindow, TheBoxStoresTheSpeedOfTheShownUnitAsItChanges)
{
    AutoScrollType = QStringLiteral("lines");
    AutoScrollSpeedLines = 1;
    AutoScrollSpeed = 7;
    // German is set as the default locale, and the C locale is restored at the end so later tests
    // read numbers as usual.
    QLocale::setDefault(QLocale(QLocale::German)); // a decimal comma
    {
        AutoScrollWindow window;
        EXPECT_TRUE(AutoScrollSettingsShown);
        EXPECT_EQ(window.ScrollTypeL->count(), 3);
        EXPECT_EQ(window.AutoScrollSpeedT->text(), QStringLiteral("1"));
        window.upArrow->click();
        EXPECT_EQ(window.AutoScrollSpeedT->text(), QStringLiteral("1,1"));
        EXPECT_FLOAT_EQ(AutoScrollSpeedLines, 1.1f);
        window.AutoScrollSpeedT->setText(QStringLiteral("2,5"));
        EXPECT_FLOAT_EQ(AutoScrollSpeedLines, 2.5f);
        window.AutoScrollSpeedT->setText(QStringLiteral("3.5 a second"));
        EXPECT_FLOAT_EQ(AutoScrollSpeedLines, 3.5f);
        window.AutoScrollSpeedT->setText(QStringLiteral("x"));
        EXPECT_FLOAT_EQ(AutoScrollSpeedLines, 0);
        // Text with no number makes the spinner leave the box unchanged.
        window.downArrow->click(); // no number: the spinner leaves the box alone
        EXPECT_EQ(window.AutoScrollSpeedT->text(), QStringLiteral("x"));

        // Another unit shows its own speed; the spinner takes that unit's step.
        window.ScrollTypeL->setCurrentText(QStringLiteral("pixels"));
        // setCurrentText does not emit textActivated, which Qt sends only for a user's choice, so
        // it is emitted by hand.
        emit window.ScrollTypeL->textActivated(QStringLiteral("pixels"));
        EXPECT_EQ(AutoScrollType, QStringLiteral("pixels"));
        EXPECT_EQ(window.AutoScrollSpeedT->text(), QStringLiteral("7"));
        // In pixels the step is 0.5: 7 becomes 6.5. The lines speed keeps its 0.
        window.downArrow->click();
        EXPECT_FLOAT_EQ(AutoScrollSpeed, 6.5f);
        EXPECT_FLOAT_EQ(AutoScrollSpeedLines, 0);
        window.close();
        EXPECT_FALSE(AutoScrollSettingsShown);
    }
    QLocale::setDefault(QLocale::c());
}

class ZoomWindowTest : public ReaderScreenFixture
{
};

// Apply clamps the zoom to 1..4 and sets ReaderZoom and the view's zoom level, but not ViewZoom.
// The spinners beep at the bounds and change only the box.
TEST_F(ZoomWindowTest, ApplySetsTheModeOnViewOnlyAndDefaultResetsItsWholeLook)
{
    screen->SwitchEditorReaderMode(QStringLiteral("LwReader"));
    ZoomWindow zoom(*screen);
    zoom.show();
    EXPECT_EQ(zoom.ZoomValT->text(), QStringLiteral("2"));
    struct Row
    {
        const char *typed, *shown;
    };
    // 7 is clamped to 4, 0 to 1, text that is not a number gives 1, and 3 is taken as it is.
    for (const Row &row : {Row {"7", "4"}, Row {"0", "1"}, Row {"x", "1"}, Row {"3", "3"}}) {
        zoom.ZoomValT->setText(QLatin1String(row.typed));
        zoom.ApplyB->click();
        EXPECT_EQ(zoom.ZoomValT->text(), QLatin1String(row.shown)) << row.typed;
        EXPECT_EQ(ReaderZoom, zoom.ZoomValT->text().toInt());
        EXPECT_EQ(view->layout().zoomLevel(), ReaderZoom);
    }
    EXPECT_EQ(ViewZoom, 1);

    const int beeps = BeepCount();
    zoom.ZoomValT->setText(QStringLiteral("4"));
    zoom.upArrow->click();
    zoom.ZoomValT->setText(QStringLiteral("1"));
    zoom.downArrow->click();
    EXPECT_EQ(BeepCount(), beeps + 2);
    EXPECT_EQ(zoom.ZoomValT->text(), QStringLiteral("1"));
    zoom.upArrow->click();
    EXPECT_EQ(zoom.ZoomValT->text(), QStringLiteral("2"));
    EXPECT_EQ(ReaderZoom, 3); // nothing applied before "apply"

    ReaderLineHeight = 150;
    ReaderLeftMargin = 40;
    // Default restores the fixture's defaults (zoom 2, line height 120, margin 10) and applies the
    // margin to the book's body style.
    zoom.DefaultB->click();
    EXPECT_EQ(zoom.ZoomValT->text(), QStringLiteral("2"));
    EXPECT_EQ(ReaderZoom, 2);
    EXPECT_EQ(ReaderLineHeight, 120);
    EXPECT_EQ(ReaderLeftMargin, 10);
    EXPECT_EQ(view->document().body().style().marginLeft(), QStringLiteral("10px"));
}

} // namespace
