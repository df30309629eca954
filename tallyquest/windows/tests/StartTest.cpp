#include "TallyquestWindowFixture.h"

#include "platform/testing/WaitFor.h"
#include "tallyquest/engine/InstanceChannel.h"
#include "tallyquest/windows/TallyquestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>

namespace {

using StartTest = TallyquestWindowFixture;

TEST_F(StartTest, TheUsageMessageOnlyOnAFirstRunWithoutText)
{
    QString message;
    AnswerMessage(message);
    Main({});
    EXPECT_EQ(message, TallyquestUsageText().replace('\r', '\n'));
    EXPECT_EQ(TallyquestUsageText().count('\r'), 5);
    EXPECT_TRUE(QFile::exists(program + "/Tallyquest.htm"));
    TallyquestF()->close();
    UnloadTallyquestF();
    EXPECT_TRUE(QFile::exists(program + "/Tallyquest.ini"));

    Main({});
    EXPECT_EQ(UnansweredModals(), 0);
    TallyquestF()->close();
    UnloadTallyquestF();
    QFile::remove(program + "/Tallyquest.ini");
    Main({"Winter", "Road"}); // a start with a text never shows it
    EXPECT_EQ(UnansweredModals(), 0);
    EXPECT_EQ(TallyquestF()->FindWhatB->text(), "Winter Road");
}

// The window opens at the size it closed with, start after start, the room its texts take included.
TEST_F(StartTest, EveryStartOpensAtTheSizeTheLastOneClosedWith)
{
    QList<QSize> sizes;
    for (int start = 0; start < 3; ++start) {
        Main({"Winter"});
        sizes << TallyquestF()->size();
        TallyquestF()->close();
        UnloadTallyquestF();
    }
    EXPECT_EQ(sizes[1], sizes[0]);
    EXPECT_EQ(sizes[2], sizes[0]);
}

// A running copy of the program in the same program folder saves its settings and closes before the new
// copy reads them.
TEST_F(StartTest, ASecondCopyClosesTheFirstAfterItSaved)
{
    ASSERT_TRUE(QFile::copy(LW_PROGRAM_FOLDER "/tallyquest", program + "/tallyquest"));
    SaveSettings({"/first/"});
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    first.setProcessEnvironment(env);
    first.start(program + "/tallyquest", {"first"});
    ASSERT_TRUE(WaitForStarted(first));
    const QString channel = InstanceChannelName(QFileInfo(program + "/tallyquest").canonicalFilePath());
    ASSERT_TRUE(WaitFor([&channel] {
        QLocalSocket probe;
        probe.connectToServer(channel);
        return probe.waitForConnected(100);
    }));
    SaveSettings({"/changed meanwhile/"}); // the running copy overwrites this when it closes

    Main({"Winter", "Road"});
    EXPECT_TRUE(WaitForFinished(first));
    EXPECT_EQ(TallyquestF()->FindWhatB->text(), "Winter Road");
    EXPECT_EQ(TallyquestF()->DirToSearchB->currentText(), "/first/");
}

} // namespace
