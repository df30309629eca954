/*
 * Points the program's folder at a temporary one. The environment builds the main definitions
 * there once for a whole test run. The fixture gives each test an empty folder and clears the
 * setting afterwards.
 */
#include "quillery/testing/ProgramFolderEnvironment.h"

#include "platform/files/ProgramFolder.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QString>

ProgramFolderEnvironment::ProgramFolderEnvironment(bool withDefaultSettings)
    : m_withDefaultSettings(withDefaultSettings)
{
}

void ProgramFolderEnvironment::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    SetProgramFileFolder(m_folder.path());
    InitMainDefinitions(ReadScreenMeasures());
    if (m_withDefaultSettings)
        SetDefaultSettings();
}

void TemporaryProgramFolder::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    dir = tmp.path();
    SetProgramFileFolder(dir);
}

void TemporaryProgramFolder::TearDown()
{
    SetProgramFileFolder(QString());
}
