/*
 * Tests playback with a shell script named like a player that appends its arguments to a log. PATH
 * is narrowed to the temporary folder so that only this script can be found, and it is put back
 * after each test.
 */
#include "platform/sound/Sound.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts a stand-in player on the PATH that writes down its arguments.
class SoundTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QByteArray savedPath = qgetenv("PATH");
    QString log = dir.filePath("played.txt");
    // The file only has to exist; PlayWaveFile checks nothing of its contents.
    QString wave = dir.filePath("About.wav");

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile w(wave);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write("RIFF");
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    void InstallPlayer(const QString &name)
    {
        QFile script(dir.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each run appends one line holding its arguments, so several plays would show up as
        // several lines.
        script.write(QString("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(log).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(dir.path()));
    }

    QString Played()
    {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
};

} // namespace

TEST_F(SoundTest, PlaysTheFileSynchronouslyThroughThePlayerFound)
{
    InstallPlayer("aplay");
    PlayWaveFile(wave);
    // The call returned after the player ended, so its trace is complete.
    EXPECT_EQ(Played(), "-q " + wave);
}

TEST_F(SoundTest, MissingPlayerOrFileDoesNothing)
{
    // PATH holds only the folder, which has no player yet, so FindPlayer finds nothing.
    qputenv("PATH", QFile::encodeName(dir.path()));
    PlayWaveFile(wave);
    EXPECT_TRUE(Played().isEmpty());

    InstallPlayer("paplay");
    // A player exists now, but a missing file and an empty path both return before it is started.
    PlayWaveFile(dir.filePath("missing.wav"));
    PlayWaveFile(QString());
    EXPECT_TRUE(Played().isEmpty());
    // This only exercises the call; the beep count is not checked.
    Beep();
}
