// The library browser's build of the shared message box, as its start chooses it: each row shows one message
// through the real window and looks at what this build does differently from the editor's.
#include "BrowserFixture.h"

#include "platform/forms/FormGeometry.h"
#include "platform/sound/Sound.h"
#include "platform/testing/WindowTexts.h"
#include "quillery/core/RunFlags.h"
#include "quillery/windows/DialogOwner.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Fixture for this test; its teardown clears the dialog owner the test installs before the base
// fixture's own teardown runs, so no later test inherits it.
class MessageBoxBuildTest : public BrowserFixture
{
protected:
    void TearDown() override
    {
        InstallDialogOwner(nullptr);
        BrowserFixture::TearDown();
    }
};

TEST_F(MessageBoxBuildTest, TheBrowsersMessageBoxDiffersFromTheEditors)
{
    Start();
    // Every expectation below describes this build only, so the test stops here rather than report
    // row failures that come from a different build being chosen.
    ASSERT_EQ(MessageBoxBuild, MsgBoxBuild::Shelfrove);
    // An owner the editor's build would take: this build stays without one.
    InstallDialogOwner(window);

    const QString message = QStringLiteral("story.zip\r\nhas already been downloaded\r\ndo you want to download it again?");
    const QString tick = QStringLiteral("do not show this message again, whatever it says");
    // Turns a pointer to one of the box's button members into an action that left-clicks that
    // button on whatever box it is handed, so each row names the button it presses.
    const auto click = [](QPushButton *MsgFormWindow::*button) {
        return [button](MsgFormWindow *b) { QTest::mouseClick(b->*button, Qt::LeftButton); };
    };
    // One case per row: the request, what to do with the shown box, the answer MsgBoxAnswer must
    // then hold and the expected window title. The close-box row expects an empty answer, and
    // every row expects the same colours and beep.
    const struct
    {
        const char *what;
        MsgBoxRequest request;
        std::function<void(MsgFormWindow *)> act;
        QString answer;
        QString caption;
    } rows[] = {
        {"first button", {.Message = message, .FirstButton = "yes", .SecondButton = "no"}, click(&MsgFormWindow::BoxBut),
         "yes", "Shelfrove"},
        {"second button", {.Message = message, .FirstButton = "yes", .SecondButton = "no"}, click(&MsgFormWindow::But2),
         "no", "Shelfrove"},
        {"first button captioned no", {.Message = message, .FirstButton = "no", .SecondButton = "yes"},
         click(&MsgFormWindow::BoxBut), "no", "Shelfrove"},
        {"default button, given caption", {.Message = message, .Caption = " Tovrelay"}, click(&MsgFormWindow::BoxBut),
         "ok", " Tovrelay"},
        {"close box", {.Message = message, .SecondButton = "no"}, [](MsgFormWindow *b) { b->close(); }, "", "Shelfrove"},
        {"no beep and a colour asked for",
         {.Message = message, .NoBeep = true, .TextColor = QString::number(255 * 65536)}, click(&MsgFormWindow::BoxBut),
         "ok", "Shelfrove"},
        {"a colour that is no number", {.Message = message, .TextColor = "red"}, click(&MsgFormWindow::BoxBut), "ok",
         "Shelfrove"},
        {"check box longer than the message", {.Message = "again?", .SecondButton = "no", .CheckBoxText = tick},
         click(&MsgFormWindow::But2), "no", "Shelfrove"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QSize text; // the message's natural size in the label's font
        int tickText = 0; // the same for the check box's text
        QString caption;
        QColor ink, paper, checkPaper;
        // Starts as the window rather than nullptr, so the owner check passes only if the handler
        // really read a null parent.
        QWidget *owner = window;
        QRect label, button, check;
        double outerWidth = 0;
        QStringList cut;
        // The handler runs while MyMsgBox shows the box modally; everything is read before
        // row.act, because the click or close ends the dialog.
        AnswerNextModal([&](QDialog *w) {
            auto *b = qobject_cast<MsgFormWindow *>(w);
            ASSERT_NE(b, nullptr);
            caption = b->windowTitle();
            text = b->text1->sizeHint();
            // Measures the tick text in the label's own font, giving the natural width the check
            // box is expected to add 25 px to; it is compared only in the row that asks for a
            // check box.
            QLabel tickProbe(tick);
            tickProbe.setFont(b->text1->font());
            tickText = tickProbe.sizeHint().width();
            ink = b->text1->palette().color(QPalette::WindowText);
            // An invalid QColor stands for no painted background, so the paper checks fail unless
            // the label and the check box fill their backgrounds.
            paper = b->text1->autoFillBackground() ? b->text1->palette().color(QPalette::Window) : QColor();
            checkPaper = b->DoNotShowB->autoFillBackground() ? b->DoNotShowB->palette().color(QPalette::Window) : QColor();
            owner = b->parentWidget();
            label = b->text1->geometry();
            button = b->BoxBut->geometry();
            check = b->DoNotShowB->geometry();
            outerWidth = WidthTw(b);
            cut = TextsCutIn(b);
            row.act(b);
        });
        // Read just before the call, so the +1 below means exactly one beep for this message, also
        // in the row that sets NoBeep.
        const int beeps = BeepCount();
        MyMsgBox(row.request);

        EXPECT_EQ(MsgBoxAnswer, row.answer);
        EXPECT_EQ(caption, row.caption);
        EXPECT_EQ(BeepCount(), beeps + 1);
        EXPECT_EQ(owner, nullptr);
        // Red in every row: the row asking for 255 * 65536 (16711680) and the row giving the
        // non-number "red" get the same ink as rows that ask for nothing.
        EXPECT_EQ(ink, QColor(255, 0, 0));
        EXPECT_EQ(paper, QColor(255, 255, 192));
        EXPECT_EQ(checkPaper, QColor(192, 192, 192));
        EXPECT_EQ(cut, QStringList());
        // The label is its text + 8 px, whatever the check box says; the check box is its own text + 25 px.
        EXPECT_EQ(label, QRect(5, 5, text.width() + 8, text.height()));
        EXPECT_EQ(button.size(), QSize(50, 25));
        // Without a check box the label sets the outer width, e.g. a 200 px text gives 200 + 8 +
        // 15 = 223 px, converted to twips; with one, the check box's width plus 15 px sets it
        // instead.
        if (row.request.CheckBoxText.isEmpty()) {
            EXPECT_DOUBLE_EQ(outerWidth, PixelsToTwipsX(text.width() + 8 + 15));
        } else {
            EXPECT_EQ(check.width(), tickText + 25);
            EXPECT_DOUBLE_EQ(outerWidth, PixelsToTwipsX(check.width() + 15));
        }
    }
}

} // namespace
