#include "platform/files/ProgramFolder.h"
#include "platform/testing/ScopedProgramFolder.h"

#include <QString>
#include <gtest/gtest.h>

#include <type_traits>

// Only the start-up call changes the folder: a plain assignment does not compile.
static_assert(!std::is_assignable_v<decltype((ProgramFolder)), QString>);

// A test that points the folder elsewhere, even more than once and inside
// another test's change, leaves it as it found it.
TEST(ProgramFolder, ScopedChangesPutBackTheFolderTheyFound)
{
    SetProgramFolderAtStart(QStringLiteral("/opt/program"));
    {
        ScopedProgramFolder outer(QStringLiteral("/tmp/outer"));
        EXPECT_EQ(ProgramFolder, QStringLiteral("/tmp/outer"));
        {
            ScopedProgramFolder inner;
            EXPECT_EQ(ProgramFolder, QStringLiteral("/tmp/outer"));
            inner.pointAt(QStringLiteral("/tmp/first"));
            inner.pointAt(QStringLiteral("/tmp/second"));
            EXPECT_EQ(ProgramFolder, QStringLiteral("/tmp/second"));
        }
        EXPECT_EQ(ProgramFolder, QStringLiteral("/tmp/outer"));
    }
    EXPECT_EQ(ProgramFolder, QStringLiteral("/opt/program"));
    SetProgramFolderAtStart(QString());
}
