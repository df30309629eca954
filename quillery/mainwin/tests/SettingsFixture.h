#pragma once

#include "platform/forms/ModalSeam.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/testing/ScopedProgramPaths.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Global state as the fixture file was made for it: program folder "/pf" for the
// stored paths, 15 twips a pixel, a 19-pixel caption and a 755 x 550 main window;
// the settings file itself lives in a temporary folder.
class SettingsFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ScopedProgramPaths programPaths;
    ScopedProgramFolder programFolder;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        programFolder.pointAt("/pf");
        TwipsPerPixelX = TwipsPerPixelY = 15;
        CaptionHeightPx = 19;
        DefaultWindowWidth = 755 * 15;
        DefaultWindowHeight = 550 * 15;
        ProgramPathValues &paths = programPaths.values();
        paths.RbDefaultFolder = "/pf/rb";
        paths.LitDefaultFolder = "/pf/Lit";
        paths.PalmDefaultFolder = "/pf/Palm";
        paths.HiebookDefaultFolder = "/pf/Hiebook";
        paths.Fb2DefaultFolder = "/pf/fb2";
        paths.ImpDefaultFolder = "/pf/Imp";
        paths.BookImgDefaultFolder = "/pf/BookImg";
        paths.EbmDefaultFolder = "/pf/EBM";
        paths.PsionDefaultFolder = "/pf/Psion";
        paths.LwDefaultFolder = "/pf/lw";
        paths.SettingsFile = dir.filePath("Quillery.ini");
        ClearModalAnswers();
        ResetUnansweredModals();
        SetDefaultSettings();
    }

    void TearDown() override
    {
        EXPECT_EQ(PendingModalAnswers(), 0);
        EXPECT_EQ(UnansweredModals(), 0);
        ClearModalAnswers();
    }

    // The current book as a distinct book number `n`.
    static void OpenBook(int n)
    {
        const QString s = QString::number(n);
        CurrentBookFile = "/books/" + s + ".txt";
        CurrentHtml0File = "/desk/" + s + ".html0";
        CurrentBookName = "book" + s;
        CurrentBookTitle = "title" + s;
        CurrentBookAuthor = "author" + s;
        ReadingPosition = SavedReadingPosition = n / 100.0;
        ViewZoom = n;
        ReaderLineHeight = static_cast<qint16>(100 + n);
        ScrollMode = n % 2 ? "PM" : "MS";
    }
};
