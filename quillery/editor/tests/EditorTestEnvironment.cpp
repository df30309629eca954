// The editor routines read the program's global tables: build them once, in a
// program folder of their own.
#include "MainDefinition.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class EditorTestEnvironment : public ::testing::Environment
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

const auto *const environment = ::testing::AddGlobalTestEnvironment(new EditorTestEnvironment);

} // namespace
