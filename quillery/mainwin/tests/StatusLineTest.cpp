/*
 * Drives the status-line calls against the main form and checks three effects together: the "msg"
 * panel's text, the screen pointer value and whether the page-number box is visible, each step
 * starting from the state the previous one left.
 */
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ScreenMetrics.h"
#include "quillery/core/StatusLine.h"
#include "quillery/mainwin/Form1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(StatusLineTest, ProgressTextsPointerAndPageBox)
{
    Form1Window *form = Form1();
    form->show();
    form->PageNumB->show();
    QLabel *msg = form->StatusPanel("msg");
    ASSERT_NE(msg, nullptr);

    ShowStatusMessage("...detecting charset...");
    EXPECT_EQ(msg->text(), "...detecting charset...");
    EXPECT_EQ(ScreenMousePointer(), 0);
    EXPECT_TRUE(form->PageNumB->isVisible());

    ShowStatusMessage("...converting txt to html0...", true, true);
    EXPECT_EQ(msg->text(), "...converting txt to html0...");
    EXPECT_EQ(ScreenMousePointer(), 11);
    EXPECT_FALSE(form->PageNumB->isVisible());

    // With both flags passed as false, the text is cleared but pointer 11 and the hidden box stay;
    // only the next call with default flags restores pointer 0 and the box.
    EndStatusMessage("", false, false);
    EXPECT_EQ(msg->text(), "");
    EXPECT_EQ(ScreenMousePointer(), 11);
    EXPECT_FALSE(form->PageNumB->isVisible());

    EndStatusMessage("");
    EXPECT_EQ(ScreenMousePointer(), 0);
    EXPECT_TRUE(form->PageNumB->isVisible());
    UnloadForm1();
}
