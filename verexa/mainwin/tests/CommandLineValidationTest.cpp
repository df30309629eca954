// The "-V" start reports that it is validating before it validates, and a valid file's
// result, when asked for, replaces that report.
#include "verexa/mainwin/CommandLineValidation.h"

#include "platform/forms/ModalSeam.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/mainwin/CommLineInfoF.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <QString>
#include <gtest/gtest.h>

using namespace verexa;

namespace {

TEST(CommandLineValidation, ReportsValidatingFirstAndTheResultWhenAskedFor)
{
    QTemporaryDir folder;
    ScopedProgramFolder programFolder(folder.path());
    InitVerexaGlobals();
    (void)RestoreVerexaSettings(true);
    Settings.SoundsOn = 0;
    Settings.ValidateAgainst = QStringLiteral("namespace"); // parse errors only: no schema needed
    const QString path = folder.filePath(QStringLiteral("Story.fb2"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DuredirBook><body><section><p>Once.</p></section>"
               "</body></DuredirBook>\n");
    file.close();
    ClearModalAnswers();
    ResetUnansweredModals();

    // Without the result asked for, the report stays up until the program ends.
    Settings.CommandLineInfo = 0;
    EXPECT_EQ(ValidateFileFromCommandLine(path, true), ValidationExit::Valid);
    ASSERT_TRUE(CommLineInfoF()->isVisible());
    EXPECT_EQ(CommLineInfoF()->ReportL->text(), QStringLiteral("...validating file...wait, please..."));

    Settings.CommandLineInfo = 1;
    QString result;
    AnswerNextModal([&result](QDialog *window) {
        result = static_cast<CommLineInfoWindow *>(window)->ReportL->text();
        window->close();
    });
    EXPECT_EQ(ValidateFileFromCommandLine(path, true), ValidationExit::Valid);
    EXPECT_EQ(result, QStringLiteral("No errors (against namespace)\r\nStory.fb2"));
    EXPECT_EQ(UnansweredModals(), 0);

    UnloadCommLineInfoF();
    QuietNavigationRefusal = false;
}

} // namespace
