/*
 * Tests the settings store against a temporary configuration folder. The fixture points
 * XDG_CONFIG_HOME at its own QTemporaryDir before each test and restores the variable afterwards,
 * so no INI file is written to the real user folder.
 */
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegistryTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
    // Read when the fixture is built, before SetUp changes the variable; a null array means the
    // variable was unset, and TearDown then removes it rather than leaving it empty.
    QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    void SetUp() override { qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path())); }
    void TearDown() override
    {
        if (saved.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", saved);
    }
};

} // namespace

TEST_F(RegistryTest, ValuesLiveUnderTheApplicationAndSection)
{
    // Read before anything is saved, so the default comes back even though the file does not exist
    // yet.
    EXPECT_EQ(GetSetting("quillery", "Settings", "Large Icons", "0"), "0");
    SaveSetting("quillery", "Settings", "Large Icons", "1");
    SaveSetting("quillery", "Settings", "Custom Toolbar", "3,1,2");
    // The same section and key under another application, to show that each application's file is
    // kept apart.
    SaveSetting("verexa", "Settings", "Large Icons", "0");
    EXPECT_EQ(GetSetting("quillery", "Settings", "Large Icons"), "1");
    EXPECT_EQ(GetSetting("quillery", "Settings", "Custom Toolbar"), "3,1,2");
    EXPECT_EQ(GetSetting("verexa", "Settings", "Large Icons"), "0");
    EXPECT_EQ(GetSetting("quillery", "Other", "Large Icons", "x"), "x");
    EXPECT_EQ(SettingsStorePath("quillery"), home.path() + "/Leafwright/quillery.ini");
    EXPECT_TRUE(QFile::exists(SettingsStorePath("quillery")));
}

TEST_F(RegistryTest, DeleteRemovesAKeyOrTheWholeSection)
{
    SaveSetting("quillery", "Settings", "No text labels", "1");
    SaveSetting("quillery", "Settings", "Large Icons", "1");
    DeleteSetting("quillery", "Settings", "No text labels");
    EXPECT_EQ(GetSetting("quillery", "Settings", "No text labels", "gone"), "gone");
    EXPECT_EQ(GetSetting("quillery", "Settings", "Large Icons"), "1");
    DeleteSetting("quillery", "Settings");
    EXPECT_EQ(GetSetting("quillery", "Settings", "Large Icons", "gone"), "gone");
}

TEST_F(RegistryTest, SlashInANameDoesNotOpenASubgroup)
{
    SaveSetting("quillery", "Settings", "a/b", "1");
    EXPECT_EQ(GetSetting("quillery", "Settings", "a/b"), "1");
    // The slash was stored as "_", so there is no "Settings/a" group holding a key "b".
    EXPECT_EQ(GetSetting("quillery", "Settings/a", "b", "none"), "none");
}
