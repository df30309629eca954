#pragma once

#include "platform/forms/ModalSeam.h"
#include "platform/forms/ScreenMetrics.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/mainwin/Form1.h"

#include <gtest/gtest.h>

// Window tests on the screen's own twips with the main window up, which
// installs what the core needs of it; every queued modal answer must be used
// and no modal window left unanswered.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TwipsPerPixelX = ScreenTwipsPerPixelX();
        TwipsPerPixelY = ScreenTwipsPerPixelY();
        ClearModalAnswers();
        ResetUnansweredModals();
        Form1();
    }
    void TearDown() override
    {
        EXPECT_EQ(PendingModalAnswers(), 0);
        EXPECT_EQ(UnansweredModals(), 0);
        ClearModalAnswers();
        UnloadForm1();
    }
};
