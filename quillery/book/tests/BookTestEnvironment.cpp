// The book routines read the program's global state (text constants, element
// colours, output settings): build it once, in a program folder of its own.
#include "MainDefinition.h"
#include "SettingsFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class BookTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        SetProgramFileFolder(m_folder.path());
        InitMainDefinitions();
        SetDefaultSettings();
    }

private:
    QTemporaryDir m_folder;
};

const auto *const environment = ::testing::AddGlobalTestEnvironment(new BookTestEnvironment);

} // namespace
