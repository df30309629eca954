/*
 * Tests saving and restoring the settings record against expected bytes. The Python script
 * settings_record.py builds those bytes from a JSON description of the settings. SetUp places the
 * settings file in a temporary folder, fixes twips per pixel at 15, and restores with no file
 * present, so each test starts from the defaults. ScopedChange puts the file path, scale and line
 * break back afterwards. AnswerNextModal answers the error boxes that some restores and saves
 * raise.
 */
#include "tallyquest/engine/TallyquestSettings.h"

#include "platform/forms/ModalSeam.h"
#include "platform/record/BinaryRecord.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/testing/TestFiles.h"
#include "tallyquest/engine/TallyquestGlobals.h"

#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

// The settings travel as one JSON command-line argument. The script's error output is shown when
// it exits with a non-zero code.
QByteArray Golden(const QVariantMap &settings)
{
    QProcess python;
    python.start("python3", {LW_TEST_DATA "/settings_record.py",
                             QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(settings)).toJson())});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

class TallyquestSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsFile = dir.path() + "/Tallyquest.ini";
        TwipsPerPixelX = TwipsPerPixelY = 15;
        RestoreTallyquestSettings(); // no file: the defaults
    }
    void WriteFile(const QByteArray &bytes)
    {
        QFile file(SettingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray FileBytes()
    {
        QFile file(SettingsFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    ScopedChange<QString> file {SettingsFile};
    ScopedChange<double> tx {TwipsPerPixelX};
    ScopedChange<double> ty {TwipsPerPixelY};
    ScopedChange<QString> lineBreak {CrLf, "\r\n"};
};

TEST_F(TallyquestSettingsTest, DefaultsAreWrittenAsAnIndependentWriterWritesThem)
{
    EXPECT_EQ(FormLeft, 15);
    EXPECT_EQ(FormWidth, 6000);
    EXPECT_EQ(AutoStartSearch, 1);
    EXPECT_EQ(SortColumn, -1);
    EXPECT_EQ(ExtensionList, "txt;doc;rtf;html0;fb2;lit;rb;htm;html;shtml");
    ASSERT_TRUE(SaveTallyquestSettings({15, 15, 6000, 4000}));
    EXPECT_EQ(FileBytes(), Golden({{"place", QVariantList {15, 15, 6000, 4000}}, {"auto", 1},
                                   {"extensions", "txt;doc;rtf;html0;fb2;lit;rb;htm;html;shtml"},
                                   {"sortColumn", -1}, {"sortAscending", 0}, {"folders", QVariantList()},
                                   {"ticks", QVariantList()}}));
}

TEST_F(TallyquestSettingsTest, FoldersWithTicksRoundTrip)
{
    SearchFolderCount = 2;
    SearchFolders = {"", "/home/книги/", "/srv/old/"};
    SearchFolderChecked = {false, false, true};
    ExtensionList = "txt;rft";
    SortColumn = 5;
    // With 15 twips per pixel, left and top grow by 15 and width and height shrink by 30: 300
    // becomes 315 and 9000 becomes 8970. Slot 0 of the folder arrays is not written, and only
    // SearchFolderCount entries after it are stored.
    ASSERT_TRUE(SaveTallyquestSettings({300, 450, 9000, 6000, true, 1}));
    const QVariantMap golden {{"place", QVariantList {315, 465, 8970, 5970}}, {"auto", 1}, {"extensions", "txt;rft"},
                              {"sortColumn", 5}, {"sortAscending", 1},
                              {"folders", QVariantList {"/home/книги/", "/srv/old/"}},
                              {"ticks", QVariantList {false, true}}};
    EXPECT_EQ(FileBytes(), Golden(golden));

    RestoreTallyquestSettings();
    EXPECT_EQ(SearchFolderCount, 2);
    EXPECT_EQ(SearchFolders, QVector<QString>({"", "/home/книги/", "/srv/old/"}));
    EXPECT_EQ(SearchFolderChecked, QVector<bool>({false, false, true}));
    EXPECT_EQ(ExtensionList, "txt;rft"); // a stored list stays as stored
    EXPECT_EQ(FormLeft, 315);
    EXPECT_EQ(SortAscending, 1);
}

// Names and extensions outside the code page come back whole; a file of the older version, whose record
// held the code page's stand-ins followed by a tail of the names percent-encoded, still reads whole.
TEST_F(TallyquestSettingsTest, NamesOutsideTheCodePageRoundTripAndOlderFilesStillRead)
{
    // "/a%20b/" checks that a real percent sign in a current-format name comes back unchanged, not
    // decoded.
    const QVector<QString> folders {"", "/srv/Éditions 日本/", "/home/книги/", "/a%20b/", "/Straße/Ελλάδα/"};
    SearchFolderCount = 4;
    SearchFolders = folders;
    SearchFolderChecked = {false, true, false, true, true};
    ExtensionList = "txt;épub;книга";
    ASSERT_TRUE(SaveTallyquestSettings({15, 15, 6000, 4000}));
    SearchFolders.clear();
    ExtensionList.clear();
    RestoreTallyquestSettings();
    EXPECT_EQ(SearchFolderCount, 4);
    EXPECT_EQ(SearchFolders, folders);
    EXPECT_EQ(SearchFolderChecked, QVector<bool>({false, true, false, true, true}));
    EXPECT_EQ(ExtensionList, "txt;épub;книга");

    RecordWriter tail(std::numeric_limits<qint16>::max());
    tail.Text("utf-8 folder names");
    tail.TextArray({"", "/srv/%C3%89ditions%20%E6%97%A5%E6%9C%AC/", "/home/%D0%BA%D0%BD%D0%B8%D0%B3%D0%B8/"});
    WriteFile(Golden({{"place", QVariantList {15, 15, 6000, 4000}}, {"auto", 1}, {"extensions", "txt"},
                      {"sortColumn", -1}, {"sortAscending", 0},
                      {"folders", QVariantList {"/srv/?ditions ?\?/", "/home/книги/"}},
                      {"ticks", QVariantList {true, false}}})
              + tail.Bytes());
    RestoreTallyquestSettings();
    EXPECT_EQ(SearchFolders, QVector<QString>({"", "/srv/Éditions 日本/", "/home/книги/"}));
}

TEST_F(TallyquestSettingsTest, SmallSizesAreRaisedToTheMinimum)
{
    // A width of 3000 is raised to the 6000 minimum, and a height of 5000 is kept. An empty stored
    // extension list stays empty and is not replaced by the default list.
    WriteFile(Golden({{"place", QVariantList {0, 0, 3000, 5000}}, {"auto", 0}, {"extensions", ""},
                      {"sortColumn", 2}, {"sortAscending", 0}, {"folders", QVariantList()}, {"ticks", QVariantList()}}));
    RestoreTallyquestSettings();
    EXPECT_EQ(FormWidth, 6000);
    EXPECT_EQ(FormHeight, 5000);
    EXPECT_EQ(AutoStartSearch, 0);
    EXPECT_EQ(ExtensionList, "");
}

TEST_F(TallyquestSettingsTest, ACountTheArraysDoNotHoldIsReportedAndTheFileGoes)
{
    // The count of 5 exceeds the two folders and ticks stored. The restore shows one message,
    // deletes the file, resets the settings to the defaults, and clears DeleteSettingsFile
    // afterwards.
    WriteFile(Golden({{"place", QVariantList {0, 0, 7000, 5000}}, {"auto", 0}, {"extensions", "txt"},
                      {"count", 5}, {"sortColumn", 2}, {"sortAscending", 1},
                      {"folders", QVariantList {"/a/", "/b/"}}, {"ticks", QVariantList {true, true}}}));
    QString message;
    AnswerNextModal([&](QDialog *box) {
        message = box->findChild<QObject *>("qt_msgbox_label")->property("text").toString();
        box->accept();
    });
    RestoreTallyquestSettings();
    EXPECT_EQ(message, "error reading Tallyquest.ini file\r\nThe default settings will be used");
    EXPECT_FALSE(QFile::exists(SettingsFile));
    EXPECT_EQ(SearchFolderCount, 0);
    EXPECT_EQ(AutoStartSearch, 1);
    EXPECT_EQ(FormWidth, 6000);
    EXPECT_FALSE(DeleteSettingsFile);
}

TEST_F(TallyquestSettingsTest, AFailedWriteKeepsTheOldFileAndIsReported)
{
    ASSERT_TRUE(SaveTallyquestSettings({15, 15, 6000, 4000}));
    const QByteArray old = FileBytes();
    ExtensionList = "fb2";
    int messages = 0;
    AnswerNextModal([&](QDialog *box) {
        ++messages;
        box->accept();
    });
    {
        // The settings folder is read-only only inside this block. The failed save raises exactly
        // one message and leaves the earlier file's bytes as they were.
        ReadOnlyFolder readOnly(dir.path());
        EXPECT_FALSE(SaveTallyquestSettings({15, 15, 6000, 4000}));
    }
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(FileBytes(), old);
}

} // namespace
