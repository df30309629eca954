/*
 * Checks what InitMainDefinitions sets up from a temporary program folder: the work folders it
 * creates and the numbered ones it clears, the paths and drive it derives from that folder, the
 * built-in tables and constants, and the screen-derived sizes. Each test runs InitMainDefinitions
 * on the fixture's folder. The last test shows that code can read the program paths anywhere but
 * can swap them only for a scope, through ScopedProgramPaths.
 */
#include "platform/files/ProgramFolder.h"
#include "platform/process/OutsidePrograms.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/LanguageTables.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SectionMarks.h"
#include "quillery/core/TextConstants.h"
#include "quillery/testing/ProgramFolderEnvironment.h"
#include "quillery/testing/ScopedProgramPaths.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

// Runs each test on TemporaryProgramFolder's folder, then clears the outside-program folder that
// InitMainDefinitions pointed at it.
class InitMain : public TemporaryProgramFolder
{
protected:
    void TearDown() override
    {
        TemporaryProgramFolder::TearDown();
        SetOutsideProgramFolder(QString());
    }
};

} // namespace

TEST_F(InitMain, CreatesWorkFoldersAndRemovesNumberedOnes)
{
    // Folders 1, 7 and 20 must be removed, 7 with a nested folder and a file inside it; 21 is
    // expected to survive.
    for (const char *folder : {"1", "7/inner", "20", "21"})
        QDir(dir).mkpath(folder);
    QFile(dir + "/7/inner/leftover.htm").open(QIODevice::WriteOnly);
    InitMainDefinitions(ReadScreenMeasures());
    for (const char *folder : {"FindReplaceHistory", "help", "BookCleaner", "Tools", "Tools/Css"})
        EXPECT_TRUE(QDir(dir + "/" + folder).exists()) << folder;
    for (const char *folder : {"1", "7", "20"})
        EXPECT_FALSE(QDir(dir + "/" + folder).exists()) << folder;
    // Only numbers up to 20 are cleared, as this check and the loop above assert together.
    EXPECT_TRUE(QDir(dir + "/21").exists());
    EXPECT_EQ(ProgramFolder, dir);
    EXPECT_EQ(ProgramDrive, "/");
    EXPECT_EQ(SettingsFile, dir + "/Quillery.ini");
    EXPECT_EQ(FindHistoryFile, dir + "/FindReplaceHistory/QLY_HisFind_Uni.hf");
    EXPECT_EQ(TmpCleanUpFile, dir + "/BookCleaner/$$$TmpCleanUp.htm");
    EXPECT_EQ(OutsideProgramFolder(), dir);
}

TEST_F(InitMain, TablesAndConstants)
{
    InitMainDefinitions(ReadScreenMeasures());
    EXPECT_FALSE(ChapterNumberChars.contains('9'));
    ASSERT_EQ(BoldItalicOpenMarks.size(), 2);
    EXPECT_EQ(BoldItalicOpenMarks[0], QString(QChar(20)));
    EXPECT_EQ(BoldItalicOpenTags[0], "<b>");
    EXPECT_EQ(BoldItalicCloseMarks[1], QString(QChar(23)));
    EXPECT_EQ(BoldItalicCloseTags[1], "</i>");
    // The language tables are parallel lists: one index, found by name in LanguageNames, reads the
    // same language's entry from each of them.
    const int polish = int(LanguageNames.indexOf("Polish"));
    EXPECT_EQ(polish, 5);
    EXPECT_EQ(LanguageCodePages[polish], "1250");
    EXPECT_EQ(LanguageFontCharsets[polish], "238");
    EXPECT_EQ(LanguageLcids[polish], "1045");
    EXPECT_EQ(LanguageShortCodes[polish], "pl");
    // "auto" is only a choice for the book's language, never a language of the tables.
    EXPECT_EQ(LanguageNames.indexOf("auto"), -1);
    EXPECT_EQ(BookLanguageChoices.first(), "auto");
    EXPECT_EQ(LanguageCodePages[0], LanguageCodePages[1]);
    EXPECT_EQ(UnderscoreLine, QString(20, '_'));
    EXPECT_EQ(PngSignature.mid(1), "PNG");
    EXPECT_EQ(SectionMarkBackPart, "; BACKGROUND-COLOR: #FFFF00\"><DIV align=justify>");
    // Twips follow the screen; a 96-dpi screen (and no screen) gives 15 a pixel.
    EXPECT_GT(TwipsPerPixelX, 0);
    EXPECT_EQ(DefaultWindowWidth, 755 * TwipsPerPixelX);
    EXPECT_EQ(TitleBarHeightTw, (2 * SizeFrameHeightPx + CaptionHeightPx) * TwipsPerPixelY);
}

// The paths can be read anywhere but changed only by the start-up code and the
// tests' scoped helper, which puts every one back.
TEST_F(InitMain, ProgramPathsAreReadOnlyAndTestsChangeThemOnlyForAScope)
{
    // These compile-time checks show that the path globals are references to const, so ordinary
    // code cannot write them.
    static_assert(std::is_const_v<std::remove_reference_t<decltype(SettingsFile)>>);
    static_assert(std::is_const_v<std::remove_reference_t<decltype(LwDefaultFolder)>>);
    InitMainDefinitions(ReadScreenMeasures());
    {
        // Changes made through values() last only until paths leaves scope; the checks after the
        // block show the values from InitMainDefinitions back again.
        ScopedProgramPaths paths;
        paths.values().SettingsFile = "/elsewhere/Quillery.ini";
        paths.values().LwDefaultFolder.clear();
        EXPECT_EQ(SettingsFile, "/elsewhere/Quillery.ini");
        EXPECT_TRUE(LwDefaultFolder.isEmpty());
    }
    EXPECT_EQ(SettingsFile, dir + "/Quillery.ini");
    EXPECT_EQ(LwDefaultFolder, dir + "/lw");
}
