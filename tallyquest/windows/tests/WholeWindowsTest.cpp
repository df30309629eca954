// Every window of the search program, opened at its first size and the default fonts, shows each of its texts
// whole and stands wholly on the screen. A new window is one row.
#include "TallyquestWindowFixture.h"

#include "platform/testing/WindowTexts.h"
#include "tallyquest/windows/ChoosePathF.h"
#include "tallyquest/windows/SettingsF.h"

#include <QApplication>

#include <functional>

namespace {

class WholeWindowsTest : public TallyquestWindowFixture
{
};

TEST_F(WholeWindowsTest, EveryWindowShowsItsTextsWholeOnTheScreen)
{
    const struct
    {
        const char *name;
        std::function<QWidget *()> open;
    } rows[] = {
        {"search window",
         [] {
             TallyquestF()->show();
             return TallyquestF();
         }},
        {"settings",
         [] {
             ShowSettingsF();
             return SettingsF();
         }},
        {"folder chooser",
         [] {
             ShowChoosePathF();
             return ChoosePathF();
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget *window = row.open();
        QApplication::processEvents();
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(WindowFaults(window), QStringList());
    }
}

} // namespace
