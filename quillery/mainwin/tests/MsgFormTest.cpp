/*
 * Tests the shared message box shown by MyMsgBox, which blocks until the modal MsgFormWindow is
 * dismissed. Each test first queues a callback through the fixture's AnswerNextModal. The callback
 * runs while the box is open, records what it shows, then dismisses it with a click, a key or
 * close(). After MyMsgBox returns, the tests check the captured geometry and the globals
 * MsgBoxAnswer and MsgBoxCheckState. Expected sizes come from the message measured in the label's
 * own font, so they follow the font rather than fixed pixel counts.
 */
#include "MainWindowFixture.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/AppTitle.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <string>
#include <gtest/gtest.h>

namespace {

class MsgFormTest : public MainWindowFixture
{
protected:
    // Queues an answer that looks at the window, then acts on it.
    void Answer(std::function<void(MsgFormWindow *)> act)
    {
        // ASSERT_NE inside the lambda only returns from the lambda, so a modal of another type is
        // reported and `act` is not run on it.
        AnswerNextModal([act](QDialog *w) {
            auto *box = qobject_cast<MsgFormWindow *>(w);
            ASSERT_NE(box, nullptr);
            act(box);
        });
    }

    // The natural size of a text in the message label's font, in pixels.
    static QSize Measured(const QString &text)
    {
        // A throwaway label sized by adjustSize gives the text's natural size. It must carry the
        // message label's font, or every size derived from it below would disagree with the box.
        QLabel probe;
        probe.setFont(MsgForm()->text1->font());
        probe.setText(text);
        probe.adjustSize();
        return probe.size();
    }
};

} // namespace

TEST_F(MsgFormTest, AnswersComeFromTheButtonsAndTheCheckBox)
{
    struct Case
    {
        const char *what;
        std::function<void(MsgFormWindow *)> act;
        QString answer;
        int checked;
    };
    // The close box and Escape leave the answer empty, while Return answers like the first button.
    // The tick survives a close, so "close box, ticked" expects an answer of "" with a check state
    // of 1.
    const Case cases[] = {
        {"first button", [](MsgFormWindow *b) { QTest::mouseClick(b->BoxBut, Qt::LeftButton); }, "yes", 0},
        {"second button", [](MsgFormWindow *b) { QTest::mouseClick(b->But2, Qt::LeftButton); }, "no", 0},
        {"first button, ticked",
         [](MsgFormWindow *b) {
             QTest::mouseClick(b->DoNotShowB, Qt::LeftButton);
             QTest::mouseClick(b->BoxBut, Qt::LeftButton);
         },
         "yes", 1},
        {"close box, ticked",
         [](MsgFormWindow *b) {
             QTest::mouseClick(b->DoNotShowB, Qt::LeftButton);
             b->close();
         },
         "", 1},
        {"escape key", [](MsgFormWindow *b) { QTest::keyClick(b, Qt::Key_Escape); }, "", 0},
        {"enter key", [](MsgFormWindow *b) { QTest::keyClick(b, Qt::Key_Return); }, "yes", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both globals are seeded with values no case expects. Every case then proves that
        // MyMsgBox overwrites them, including resetting the check state to 0 when the box is left
        // unticked.
        MsgBoxAnswer = "stale";
        MsgBoxCheckState = 1;
        Answer(c.act);
        // The two zeros are the left and top position, in the same argument places as in the
        // placement test below.
        MyMsgBox("Save the changed book?", "", "yes", "", "", 0, 0, "no", "do not ask again");
        EXPECT_EQ(MsgBoxAnswer, c.answer);
        EXPECT_EQ(MsgBoxCheckState, c.checked);
    }
}

TEST_F(MsgFormTest, EmptyCaptionAndButtonGetTheProgramDefaults)
{
    QString caption, button;
    bool secondShown = true, checkShown = true;
    Answer([&](MsgFormWindow *b) {
        caption = b->windowTitle();
        button = b->BoxBut->text();
        secondShown = b->But2->isVisible();
        checkShown = b->DoNotShowB->isVisible();
        // The box is parented to the main window even though no owner is passed.
        EXPECT_EQ(b->parentWidget(), Form1());
        QTest::mouseClick(b->BoxBut, Qt::LeftButton);
    });
    MyMsgBox("cannot find file");
    // The caption is AppTitle with a leading blank, and the single button falls back to "ok".
    EXPECT_EQ(caption, " Quillery");
    EXPECT_EQ(button, "ok");
    EXPECT_FALSE(secondShown);
    EXPECT_FALSE(checkShown);
    EXPECT_EQ(MsgBoxAnswer, "yes");

    // Another program of the suite that shows the shared message box gets its own title.
    const ScopedChange otherProgram(AppTitle, QStringLiteral("Shelfrove"));
    Answer([&](MsgFormWindow *b) {
        caption = b->windowTitle();
        QTest::mouseClick(b->BoxBut, Qt::LeftButton);
    });
    // A null caption is treated like an empty one, so it too takes the title from AppTitle.
    MyMsgBox("download it again?", QString(), QStringLiteral("yes"));
    EXPECT_EQ(caption, " Shelfrove");
}

TEST_F(MsgFormTest, WindowIsSizedFromTheMeasuredMessage)
{
    // Long enough that the message, not the window's title, sets the width.
    const QString message = "one line of a message, longer than the title of its window";
    const QSize text = Measured(message);
    QRect label, button, second;
    double outerWidth = 0, outerHeight = 0;
    Answer([&](MsgFormWindow *b) {
        label = b->text1->geometry();
        button = b->BoxBut->geometry();
        outerWidth = WidthTw(b);
        outerHeight = HeightTw(b);
        QTest::mouseClick(b->BoxBut, Qt::LeftButton);
    });
    MyMsgBox(message);
    // Label: its text + 15 px wide; window: 15 px wider, text + 25 + 35 px high; one 60 x 25 px button.
    const int windowW = text.width() + 30, windowH = text.height() + 60;
    EXPECT_EQ(label, QRect(5, 5, text.width() + 15, text.height()));
    EXPECT_DOUBLE_EQ(outerWidth, windowW * TwipsPerPixelX);
    EXPECT_DOUBLE_EQ(outerHeight, windowH * TwipsPerPixelY);
    EXPECT_EQ(button, QRect(std::lround((windowW - 60) / 2.0), windowH - 25 - 27, 60, 25));

    // Two buttons stand 8 px apart about the middle; a check box wider than the message widens both.
    const QString tick = "a check box text that is much longer than the message above it, so that it widens both";
    const QSize tickText = Measured(tick);
    QRect check;
    int checkHeight = 0;
    Answer([&](MsgFormWindow *b) {
        label = b->text1->geometry();
        button = b->BoxBut->geometry();
        second = b->But2->geometry();
        check = b->DoNotShowB->geometry();
        checkHeight = b->DoNotShowB->sizeHint().height();
        outerWidth = WidthTw(b);
        QTest::mouseClick(b->But2, Qt::LeftButton);
    });
    MyMsgBox({.Message = message, .SecondButton = "no", .CheckBoxText = tick});
    const int wideW = tickText.width() + 15 + 15;
    // The check box adds a row of its own height plus 2 px below the buttons, and the buttons move
    // up by that row.
    const int row = checkHeight + 2;
    const int tallH = text.height() + 60 + row;
    EXPECT_EQ(label.width(), tickText.width() + 15);
    EXPECT_DOUBLE_EQ(outerWidth, wideW * TwipsPerPixelX);
    // A half pixel of the middle rounds as a twip position does.
    EXPECT_EQ(button, QRect(std::lround(wideW / 2.0 - 64), tallH - 25 - 27 - row, 60, 25));
    EXPECT_EQ(second.left(), std::lround(wideW / 2.0 + 4));
    // The check box sits 2 px below the buttons' bottom edge and takes the label's width.
    EXPECT_EQ(check, QRect(5, tallH - row - 25, tickText.width() + 15, checkHeight));
    EXPECT_EQ(MsgBoxAnswer, "no");
}

TEST_F(MsgFormTest, ALongCaptionAndLongButtonTextsAreNotCut)
{
    // The close question's own texts over a message shorter than its caption.
    int width = 0, captionNeeds = 0;
    QRect first, second;
    QString secondText;
    Answer([&](MsgFormWindow *b) {
        width = b->width();
        // The window must be at least as wide as its title text needs, even though "Save?" alone
        // would give a narrow window.
        captionNeeds = TitleBarTextWidth(b, b->windowTitle());
        first = b->BoxBut->geometry();
        second = b->But2->geometry();
        secondText = b->But2->text();
        // No button may be narrower than its size hint, so the long second text stays whole.
        for (QPushButton *button : {b->BoxBut, b->But2})
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        QTest::mouseClick(b->BoxBut, Qt::LeftButton);
    });
    MyMsgBox({.Message = "Save?",
              .Caption = "Leafwright message",
              .FirstButton = "yes",
              .SecondButton = "continue without saving",
              .NoBeep = true});
    EXPECT_GE(width, captionNeeds);
    EXPECT_EQ(secondText, "continue without saving");
    EXPECT_GE(first.left(), 0);
    EXPECT_LE(second.right(), width);
    EXPECT_FALSE(first.intersects(second));
}

// A message wider than the screen (six missing pictures of 300-character
// names) is shown broken into lines at its blanks, and inside its long names;
// one taller than the screen (400 left-out parts of 300-character names on one
// line, or 10,000 such names a line) shows the lines that fit. The window and
// its button stay on the screen, and the message keeps every character. Both
// builds of the window.
TEST_F(MsgFormTest, AMessageLargerThanTheScreenKeepsTheWindowOnIt)
{
    // The names contain no blanks, so the box can only fit them by breaking inside a name.
    const auto names = [](int count, const QString &separator) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QString("m%1_").arg(i) + QString(294, u'm') + ".png";
        return list.join(separator);
    };
    const struct
    {
        const char *name;
        QString message;
        int minimumLines;
    } cases[] = {
        {"six long names", "6 picture(s) of the page left out: their files are missing or cannot be read: "
                               + names(6, ", ") + "\r\nThe rest of the book is kept.",
         12},
        {"400 long names on one line", "Parts of the book left out: " + names(400, ", "), 12},
        {"10,000 long lines", names(10000, "\r\n"), 12},
    };
    const QRect screen(0, 0, ScreenWidthPixels(), ScreenHeightPixels());
    for (const auto &c : cases) {
        // Each case runs once per build. MessageBoxBuild is changed only for the one iteration.
        for (const MsgBoxBuild build : {MsgBoxBuild::Quillery, MsgBoxBuild::Shelfrove}) {
            SCOPED_TRACE(std::string(c.name) + (build == MsgBoxBuild::Shelfrove ? ", library browser" : ""));
            const ScopedChange<MsgBoxBuild> kept(MessageBoxBuild, build);
            QRect window, label, button;
            QString text;
            Answer([&](MsgFormWindow *b) {
                window = b->frameGeometry();
                label = b->text1->geometry();
                button = b->BoxBut->geometry();
                text = b->text1->text();
                QTest::mouseClick(b->BoxBut, Qt::LeftButton);
            });
            MyMsgBox(c.message);
            // The label's text must equal the whole message, even when only part of it fits on
            // screen.
            EXPECT_EQ(text, c.message);
            EXPECT_TRUE(screen.contains(window)) << window.x() << "," << window.y() << " " << window.width() << "x"
                                                 << window.height();
            EXPECT_LE(button.right(), window.width());
            EXPECT_LE(label.right(), window.width());
            // Every name takes more than one line, and the lines stand above the button.
            EXPECT_GT(label.height(), c.minimumLines * Measured("m").height());
            EXPECT_LT(label.bottom(), button.top());
            // In the other build the first button's answer is "ok" rather than "yes".
            EXPECT_EQ(MsgBoxAnswer, build == MsgBoxBuild::Shelfrove ? "ok" : "yes");
        }
    }
}

TEST_F(MsgFormTest, PlacementAndAlignment)
{
    struct Case
    {
        float left, top;
        QString alignment;
        bool centred;
        Qt::Alignment expected;
    };
    // Only the exact lowercase "left" or "right" changes the alignment; "Left" and "" centre the
    // text. A left position of 0 or less centres the window on screen, and otherwise the twip
    // position is converted to pixels.
    const Case cases[] = {
        {1500, 900, "left", false, Qt::AlignLeft},
        {0, 900, "right", true, Qt::AlignRight},
        {-30, 900, "Left", true, Qt::AlignHCenter},
        {1500, 900, "", false, Qt::AlignHCenter},
    };
    for (const Case &c : cases) {
        QPoint at;
        QSize inner;
        Qt::Alignment alignment;
        Answer([&](MsgFormWindow *b) {
            at = b->frameGeometry().topLeft();
            inner = b->size();
            // Only the horizontal bits are compared, so a vertical alignment flag on the label
            // does not matter.
            alignment = b->text1->alignment() & Qt::AlignHorizontal_Mask;
            b->close();
        });
        MyMsgBox("where am I", "", "", "", c.alignment, c.left, c.top);
        EXPECT_EQ(alignment, c.expected) << c.alignment.toStdString();
        if (c.centred)
            EXPECT_EQ(at,
                      QPoint(qRound((ScreenWidthPixels() - inner.width()) / 2.0),
                             qRound((ScreenHeightPixels() - inner.height()) / 2.0)));
        else
            EXPECT_EQ(at, QPoint(TwipsToPixelsX(c.left), TwipsToPixelsY(c.top)));
    }
}

TEST_F(MsgFormTest, ABadColourShowsNothingAndLeavesNoOldAnswer)
{
    MsgBoxAnswer = "yes";
    MsgBoxCheckState = 1;
    // A colour that is not a number stops the box from being shown at all. The answer still clears
    // to "" and the check state to 0.
    MyMsgBox({.Message = "not shown", .NoBeep = true, .TextColor = "red"});
    EXPECT_EQ(MsgBoxAnswer, "");
    EXPECT_EQ(MsgBoxCheckState, 0);

    QColor colour;
    Answer([&](MsgFormWindow *b) {
        colour = b->text1->palette().color(QPalette::WindowText);
        b->close();
    });
    // 255 * 65536 puts 255 in the third byte of the number, and that byte becomes the blue
    // component.
    MyMsgBox({.Message = "blue text", .NoBeep = true, .TextColor = QString::number(255 * 65536)});
    EXPECT_EQ(colour, QColor(0, 0, 255));
}
