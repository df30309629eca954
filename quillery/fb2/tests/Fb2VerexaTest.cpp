// Verexa is started with its arguments as a list and told where Quillery's tool windows stand; a fake
// program records both.
#include "platform/forms/ModalSeam.h"
#include "platform/testing/ScopedProgramFolder.h"
#include "platform/testing/WaitFor.h"
#include "quillery/fb2/Fb2Verexa.h"
#include "quillery/windows/MsgForm.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <QString>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder as the program folder; installFakeVerexa puts the fake
// program there, and the script writes its records back into the same folder.
class Fb2VerexaTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Declared after folder, so the temporary folder already exists when its path is handed over;
    // the members are built in declaration order.
    ScopedProgramFolder programFolder{folder.path()};

    QString path(const QString &name) const { return folder.path() + u'/' + name; }

    void installFakeVerexa()
    {
        QFile script(path(QStringLiteral("verexa")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes the tool-window variable to toolwindows.txt, then each argument
        // followed by '|' to args.part, and renames that to args.txt, so args.txt appears only
        // with its content complete; a path holding spaces or quotes shows as one field.
        script.write("#!/bin/sh\nprintf '%s' \"$LW_TOOL_WINDOWS\" > \"$(dirname \"$0\")/toolwindows.txt\"\n"
                     "for a in \"$@\"; do printf '%s|' \"$a\"; done > \"$(dirname \"$0\")/args.part\"\n"
                     "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/args.txt\"\n");
        script.close();
        // The owner-execute bit lets the path be started directly through its #! line.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QByteArray recordedArguments()
    {
        QFile args(path(QStringLiteral("args.txt")));
        (void)WaitFor([&args] { return args.exists(); });
        // If args.txt has not appeared by the end of the wait, the open fails and "(not started)"
        // comes back, which no expected value in these tests matches.
        return args.open(QIODevice::ReadOnly) ? args.readAll() : QByteArray("(not started)");
    }

    QString shownMessage(const std::function<void()> &action)
    {
        QString message;
        // The answer is registered before the action runs, so the box the action opens is read and
        // closed by its own button instead of waiting for a user.
        AnswerNextModal([&](QDialog *window) {
            auto *box = static_cast<MsgFormWindow *>(window);
            message = box->text1->text();
            box->BoxBut_Click();
        });
        action();
        ClearModalAnswers();
        return message;
    }
};

TEST_F(Fb2VerexaTest, PassesThePathAsOneArgument)
{
    installFakeVerexa();
    // Spaces, quotes and an upper-case .FB2 extension pass only if the path reaches the program as
    // one unsplit argument and the extension test accepts this case.
    const QString book = path(QStringLiteral("My \"best\" book.FB2"));
    QFile(book).open(QIODevice::WriteOnly);
    ValidateFb2InVerexa(book);
    // Validation passes the path and then -V; opening passes the path and then -L.
    EXPECT_EQ(recordedArguments(), (book + QStringLiteral("|-V|")).toUtf8());
    // Removing the record makes the next recordedArguments wait for the second run instead of
    // reading the first one.
    QFile::remove(path(QStringLiteral("args.txt")));
    OpenFb2InVerexa(book);
    EXPECT_EQ(recordedArguments(), (book + QStringLiteral("|-L|")).toUtf8());
}

TEST_F(Fb2VerexaTest, StartsNothingForAMissingFileOrAnotherType)
{
    installFakeVerexa();
    const QString text = path(QStringLiteral("book.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    ValidateFb2InVerexa(text);
    ValidateFb2InVerexa(path(QStringLiteral("missing.fb2")));
    OpenFb2InVerexa(QString());
    QThread::msleep(300); // a start that must not happen has no condition to wait for: a started one writes by then
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("args.txt"))));
}

TEST_F(Fb2VerexaTest, AMissingProgramIsReported)
{
    // With no verexa in the program folder, RunVerexa shows "verexa not found", and both file
    // actions show that text prefixed with "cannot validate file: ".
    EXPECT_EQ(shownMessage([] { RunVerexa(); }).toStdString(), "verexa not found");
    EXPECT_EQ(shownMessage([this] { ValidateFb2InVerexa(path(QStringLiteral("a.fb2"))); }).toStdString(),
              "cannot validate file: verexa not found");
    EXPECT_EQ(shownMessage([this] { OpenFb2InVerexa(path(QStringLiteral("a.fb2"))); }).toStdString(),
              "cannot validate file: verexa not found");
}

} // namespace

TEST_F(Fb2VerexaTest, TellsVerexaWhereTheToolWindowsStand)
{
    installFakeVerexa();
    // A shown Qt::Tool window; its frame geometry, not the geometry set here, is what the program
    // is expected to receive, as "x,y,width,height".
    QWidget corrector(nullptr, Qt::Tool);
    corrector.setGeometry(700, 40, 90, 500);
    corrector.show();
    RunVerexa();
    (void)recordedArguments();
    // recordedArguments waited for args.txt, which the script writes after toolwindows.txt, so
    // this file is complete by now.
    QFile windows(path(QStringLiteral("toolwindows.txt")));
    ASSERT_TRUE(windows.open(QIODevice::ReadOnly));
    const QRect frame = corrector.frameGeometry();
    EXPECT_EQ(
        windows.readAll(),
        QStringLiteral("%1,%2,%3,%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()).toUtf8());
}
