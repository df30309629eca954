// The files Verexa writes for itself give back every character: the settings record (its paths
// above all) and the two tag lists, in any alphabet; files older versions wrote still read.
#include "verexa/core/TagLists.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"

#include "quillery/core/ProgramPaths.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/testing/ScopedProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace verexa;

namespace {

struct OwnFiles : ::testing::Test {
    QTemporaryDir folder;
    ScopedProgramPaths programPaths;
    void SetUp() override
    {
        TwipsPerPixelX = TwipsPerPixelY = 15;
        SchemasFolder = folder.filePath(QStringLiteral("Schemas"));
        BookSamplesFolder = folder.filePath(QStringLiteral("Book Samples"));
        programPaths.values().SettingsFile = folder.filePath(QStringLiteral("verexa.ini"));
    }
    void TearDown() override { CurrentFilePath.clear(); }
    // A file that exists, so that the settings keep naming it.
    QString touch(const QString &relative)
    {
        const QString path = folder.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path.left(path.lastIndexOf(u'/'))));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
};

const struct {
    const char *name;
    QString word;
} Alphabets[] = {
    {"Latin", QStringLiteral("caf\u00e9 \u0142\u00f3d\u017a Stra\u00dfe f\u00fcr")},
    {"Greek", QStringLiteral("\u03b2\u03b9\u03b2\u03bb\u03af\u03bf")},
    {"CJK", QStringLiteral("\u66f8\u7c4d \u672c")},
    {"Cyrillic", QStringLiteral("\u043a\u043d\u0438\u0433\u0430 \u0402\u0443\u0440\u0430")},
    {"all at once", QStringLiteral("caf\u00e9 \u03b2 \u66f8 \u043a\u043d\u0438\u0433\u0430")},
};

} // namespace

TEST_F(OwnFiles, EveryCharacterComesBackFromEachFile)
{
    for (const auto &a : Alphabets) {
        const QString book = touch(a.word + QStringLiteral("/") + a.word + QStringLiteral(".fb2"));
        const QString schema = touch(a.word + QStringLiteral("/") + a.word + QStringLiteral(".xsd"));
        Settings = DefaultVerexaSettings();
        Settings.SchemaFilePath = schema;
        Settings.ViewFontFamily = a.word;
        CurrentFilePath = book; // the last file is the one open at the close
        ASSERT_TRUE(SaveVerexaSettings({0, 0, 9000, 6000, false})) << a.name;
        Settings = VerexaSettingsRecord();
        ASSERT_EQ(RestoreVerexaSettings(false), SettingsRestore::Read) << a.name;
        EXPECT_EQ(Settings.LastFilePath, book) << a.name;
        EXPECT_EQ(Settings.SchemaFilePath, schema) << a.name;
        EXPECT_EQ(Settings.ViewFontFamily, a.word) << a.name;

        const QString list = folder.filePath(QStringLiteral("FbTagsList.dat"));
        const QStringList tags{QStringLiteral("<p>") + a.word + QStringLiteral("</p>"), QStringLiteral("<p>")};
        ASSERT_TRUE(WriteListFile(tags, list)) << a.name;
        EXPECT_EQ(LoadListFile(list), tags) << a.name;

        // In-line tags are parted by blanks: each word is a tag of its own.
        const QString inLine = folder.filePath(QStringLiteral("InLineTags.dat"));
        QStringList inLineTags{QString()};
        for (const QString &word : a.word.split(u' '))
            inLineTags += u'<' + word + u'>';
        EXPECT_EQ(SaveListToFile(inLineTags.mid(1), inLine), inLineTags.mid(1)) << a.name;
        EXPECT_EQ(ReadInLineTagsFile(inLine), inLineTags) << a.name;
    }
}

TEST_F(OwnFiles, TagListsOfOlderVersionsReadInTheSystemCodePage)
{
    const QString list = folder.filePath(QStringLiteral("FbTagsList.dat"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>\xea\xed\xe8\xe3\xe0</p>\r\n<a :href=\"#\">\r\n"); // "книга" in Windows-1251
    file.close();
    EXPECT_EQ(LoadListFile(list), (QStringList{QStringLiteral("<p>\u043a\u043d\u0438\u0433\u0430</p>"),
                                               QStringLiteral("<a :href=\"#\">")}));
    // A list that fits the code page is still written as older versions wrote it.
    ASSERT_TRUE(WriteListFile({QStringLiteral("<p>\u043a\u043d\u0438\u0433\u0430</p>")}, list));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<p>\xea\xed\xe8\xe3\xe0</p>\r\n"));
}
