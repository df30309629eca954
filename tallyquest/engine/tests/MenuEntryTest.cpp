/*
 * Tests writing the menu script page and registering the menu entry in the settings store. SetUp
 * points XDG_CONFIG_HOME at a temporary folder, so the store is written there and not to the
 * user's configuration, and TearDown restores the old value. The program folder is moved to a
 * temporary folder with a Cyrillic name. CrLf is set because the page's lines end with it. Value
 * reads one named value of the menu entry.
 */
#include "tallyquest/engine/MenuEntry.h"

#include "platform/files/ProgramFolder.h"
#include "platform/registry/Registry.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "tallyquest/engine/TallyquestGlobals.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MenuEntryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        programFolder.pointAt(folder.path() + "/Книги программы");
        CrLf = "\r\n";
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", oldConfig); }
    QString Value(const char *name)
    {
        return GetSetting(MenuExtensionStore, MenuExtensionSection, name);
    }

    QTemporaryDir folder, config;
    QByteArray oldConfig;
    ScopedProgramFolder programFolder;
};

// The page is compared byte for byte, with CRLF line ends. The second half shows that an existing
// page is left as it is: an edited page survives a second call.
TEST_F(MenuEntryTest, ThePageIsWrittenOnceAndKept)
{
    ASSERT_TRUE(QDir().mkpath(ProgramFolder));
    WriteMenuScriptPage();
    QFile page(ProgramFolder + "/Tallyquest.htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray expected = "<script language=\"JSCRIPT\">\r\n"
                                "var Txt=external.menuArguments.document.selection.createRange().text;\r\n"
                                "var ws = new ActiveXObject(\"WScript.Shell\");\r\n"
                                "ws.run(\""
                                + folder.path().toUtf8()
                                + "/\xCA\xED\xE8\xE3\xE8 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB/tallyquest\" + ' ' + Txt);\r\n"
                                  "</SCRIPT>";
    EXPECT_EQ(page.readAll(), expected);
    page.close();

    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("edited");
    page.close();
    WriteMenuScriptPage();
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), "edited");
}

// A fresh store needs an update. After registering, the default value holds the page path and the
// contexts value holds "48". A default that differs only in case is accepted and kept. A wrong
// contexts value causes a rewrite that also restores the exact-case path. Moving the program
// folder makes the stored path stale, so an update is needed again.
TEST_F(MenuEntryTest, TheKeyIsWrittenFreshKeptForAnotherCaseAndMended)
{
    EXPECT_TRUE(IeMenuEntryNeedsUpdate());
    RegisterIeMenuEntry();
    EXPECT_EQ(Value(MenuDefaultValue), MenuScriptPagePath());
    EXPECT_EQ(Value(MenuContextsValue), "48");
    EXPECT_FALSE(IeMenuEntryNeedsUpdate());

    const QString otherCase = MenuScriptPagePath().toUpper();
    SaveSetting(MenuExtensionStore, MenuExtensionSection, MenuDefaultValue, otherCase);
    RegisterIeMenuEntry();
    EXPECT_EQ(Value(MenuDefaultValue), otherCase);

    SaveSetting(MenuExtensionStore, MenuExtensionSection, MenuContextsValue, "1");
    RegisterIeMenuEntry();
    EXPECT_EQ(Value(MenuContextsValue), "48");
    EXPECT_EQ(Value(MenuDefaultValue), MenuScriptPagePath());

    programFolder.pointAt(ProgramFolder + "-moved");
    EXPECT_TRUE(IeMenuEntryNeedsUpdate());
}

} // namespace
