// Every window of the library browser and its downloader, opened as a user opens it at the default fonts,
// shows each of its texts whole and stands wholly on the screen. A new window is one row.
#include "BrowserFixture.h"

#include "platform/testing/WindowTexts.h"
#include "shelfrove/downloader/DownSet.h"
#include "shelfrove/downloader/DownloaderF.h"
#include "shelfrove/help/HelpForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>

#include <functional>
#include <set>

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

QStringList Faults(QWidget *window)
{
    QStringList faults = TextsCutIn(window);
    if (!window->screen()->availableGeometry().contains(window->frameGeometry()))
        faults << QStringLiteral("off the screen");
    return faults;
}

std::set<QWidget *> ShownWindows()
{
    std::set<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown.insert(w);
    return shown;
}

TEST_F(WholeWindowsTest, EveryWindowShowsItsTextsWholeOnTheScreen)
{
    Start();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(Faults(window).join(u'\n').toStdString(), "");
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
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::set<QWidget *> before = ShownWindows();
        int checked = 0;
        AnswerNextModal([&](QDialog *dialog) {
            dialog->show();
            QApplication::processEvents();
            EXPECT_EQ(Faults(dialog).join(u'\n').toStdString(), "");
            ++checked;
            dialog->reject();
        });
        row.open();
        QApplication::processEvents();
        if (checked == 0) {
            ClearModalAnswers();
            for (QWidget *shown : ShownWindows()) {
                if (before.count(shown))
                    continue;
                EXPECT_EQ(Faults(shown).join(u'\n').toStdString(), "") << shown->windowTitle().toStdString();
                ++checked;
                shown->hide();
            }
        }
        EXPECT_GT(checked, 0) << "no window came up";
    }
}

} // namespace
