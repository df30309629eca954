/*
 * Checks the settings record against a golden file byte for byte, the window geometry stored for a
 * maximised window, and the fallbacks taken when the files the record names are gone or the record
 * file is cut short. The fixture points the settings file into a temporary folder through
 * ScopedProgramPaths and fixes 15 twips per pixel, which the geometry expectations depend on.
 */
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"

#include "quillery/core/ProgramPaths.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/testing/ScopedProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace verexa;

namespace {

QByteArray golden()
{
    QFile file(QStringLiteral(LW_TEST_DATA "/settings-golden.ini"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

struct SettingsFolders : ::testing::Test {
    QTemporaryDir folder;
    ScopedProgramPaths programPaths;
    void SetUp() override
    {
        // One pixel is 15 twips here, which gives the 15 and 30 in the maximised window test.
        TwipsPerPixelX = TwipsPerPixelY = 15;
        SchemasFolder = QStringLiteral("/p/Verexa Office/Schemas");
        BookSamplesFolder = QStringLiteral("/p/Verexa Office/Book Samples");
        programPaths.values().SettingsFile = folder.filePath(QStringLiteral("verexa.ini"));
        CurrentFilePath.clear();
    }
    void write(const QByteArray &bytes)
    {
        QFile file(SettingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

} // namespace

// Writing defaults with a non-Latin font name must match the golden bytes. Reading the golden file
// and writing it again must give the same bytes, width 10500 included.
TEST_F(SettingsFolders, TheRecordIsWrittenByteForByteAsAnIndependentWriterWritesIt)
{
    VerexaSettingsRecord record = DefaultVerexaSettings();
    record.ViewFontFamily = QStringLiteral("Шрифт");
    EXPECT_EQ(SettingsRecordBytes(record), golden());
    VerexaSettingsRecord read;
    ASSERT_TRUE(ReadSettingsRecord(golden(), read));
    EXPECT_EQ(read.ViewFontFamily, QStringLiteral("Шрифт"));
    EXPECT_EQ(read.WindowWidth, 10500.0f);
    EXPECT_EQ(SettingsRecordBytes(read), golden());
}

TEST_F(SettingsFolders, SavingKeepsAMaximisedWindowOnePixelInsideItsFrame)
{
    Settings = DefaultVerexaSettings();
    // A maximised 19200 by 14400 twip window is stored one pixel inside: left and top are 15, the
    // width is 19200 - 2*15 = 19170, and the height is 14400 - 30 = 14370.
    ASSERT_TRUE(SaveVerexaSettings({0, 0, 19200, 14400, true}));
    ASSERT_EQ(RestoreVerexaSettings(false), SettingsRestore::Read);
    EXPECT_EQ(Settings.WindowLeft, 15.0f);
    EXPECT_EQ(Settings.WindowTop, 15.0f);
    EXPECT_EQ(Settings.WindowWidth, 19170.0f);
    EXPECT_EQ(Settings.WindowHeight, 14370.0f);
}

TEST_F(SettingsFolders, MissingFilesFallBackAndAShortFileIsAReadError)
{
    VerexaSettingsRecord record = DefaultVerexaSettings();
    // After the restore, the missing book path is cleared and the missing schema falls back to
    // DuredirBook.xsd in SchemasFolder. Other values such as the node shift of 9 are kept.
    record.LastFilePath = folder.filePath(QStringLiteral("gone.fb2"));
    record.SchemaFilePath = folder.filePath(QStringLiteral("gone.xsd"));
    record.NodeShift = 9;
    write(SettingsRecordBytes(record));
    ASSERT_EQ(RestoreVerexaSettings(false), SettingsRestore::Read);
    EXPECT_EQ(Settings.NodeShift, 9);
    EXPECT_TRUE(Settings.LastFilePath.isEmpty());
    EXPECT_EQ(Settings.SchemaFilePath, QStringLiteral("/p/Verexa Office/Schemas/DuredirBook.xsd"));

    // Passing true asks for defaults, so the node shift goes back to 5 even though the file holds
    // 9.
    EXPECT_EQ(RestoreVerexaSettings(true), SettingsRestore::Defaults);
    EXPECT_EQ(Settings.NodeShift, 5);

    // Three bytes short is a read error. The defaults stay in place and the settings file is
    // removed.
    write(SettingsRecordBytes(record).chopped(3));
    EXPECT_EQ(RestoreVerexaSettings(false), SettingsRestore::ReadError);
    EXPECT_EQ(Settings.NodeShift, 5);
    EXPECT_FALSE(QFile::exists(SettingsFile));
}
