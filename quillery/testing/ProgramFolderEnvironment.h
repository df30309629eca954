// Test support for code that reads the program's global state: a temporary
// program folder with the global tables built in it, once for a whole test
// executable or afresh for each test.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Register with ::testing::AddGlobalTestEnvironment: builds the main
// definitions (and, when asked, the default settings) in a folder of its own.
class ProgramFolderEnvironment : public ::testing::Environment
{
public:
    explicit ProgramFolderEnvironment(bool withDefaultSettings = false);
    void SetUp() override;

private:
    QTemporaryDir m_folder;
    bool m_withDefaultSettings;
};

// A fixture whose tests each run with an empty temporary program folder `dir`.
class TemporaryProgramFolder : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir tmp;
    QString dir;
};
