/*
 * Checks the values InitTallyquestGlobals derives from the program folder and the screen, and a
 * few small helpers. ScopedProgramFolder restores the program folder after the test. ArrayIndexOf
 * matches keys with case. EndPathWithBackslash trims its argument, adds a closing slash when one
 * is missing, changes the string it was given, and turns a blank string into an empty one.
 */
#include "tallyquest/engine/TallyquestGlobals.h"

#include "platform/files/ProgramFolder.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "tallyquest/engine/BookRow.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(TallyquestGlobals, SettingsFileLivesInTheProgramFolder)
{
    ScopedProgramFolder folder;
    SetProgramFileFolder("/opt/books");
    InitTallyquestGlobals();
    EXPECT_EQ(SettingsFile, "/opt/books/Tallyquest.ini");
    EXPECT_EQ(CrLf, "\r\n");
    EXPECT_GT(TwipsPerPixelX, 0);
    // The scroll bar width in twips must be a whole number of pixels.
    EXPECT_DOUBLE_EQ(VScrollWidthTw / TwipsPerPixelX, std::round(VScrollWidthTw / TwipsPerPixelX));
    EXPECT_EQ(MinFormWidth, 6000);
    SetProgramFileFolder(QString());
}

TEST(TallyquestGlobals, SmallRoutines)
{
    EXPECT_EQ(ArrayIndexOf("author", ResultColumnKeys()), 0);
    EXPECT_EQ(ArrayIndexOf("full", ResultColumnKeys()), 6);
    EXPECT_EQ(ArrayIndexOf("Author", ResultColumnKeys()), -1);
    EXPECT_EQ(ArrayIndexOf("none", ResultColumnKeys()), -1);

    QString path = "  /home/books  ";
    EXPECT_EQ(EndPathWithBackslash(path), "/home/books/");
    EXPECT_EQ(path, "/home/books/");
    path = "/";
    EXPECT_EQ(EndPathWithBackslash(path), "/");
    path = "   ";
    EXPECT_EQ(EndPathWithBackslash(path), "");
    EXPECT_EQ(path, "");

    // Negative numbers follow the same rule: -5 is odd and -4 is even.
    for (qint64 odd : {1, 3, -5})
        EXPECT_TRUE(IsOddNumber(odd));
    for (qint64 even : {0, 2, -4})
        EXPECT_FALSE(IsOddNumber(even));
}

} // namespace
