// The text routines read the program's global state (language tables, text
// constants, settings): build it once, in a program folder of its own.
#include "MainDefinition.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TextTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        SetProgramFileFolder(m_folder.path());
        InitMainDefinitions();
    }

private:
    QTemporaryDir m_folder;
};

const auto *const environment = ::testing::AddGlobalTestEnvironment(new TextTestEnvironment);

} // namespace
