// Rocket eBook books written by a small container writer: the reader takes
// out what the table names (compressed pages inflated, the body page found
// with either line end), the driver makes the book in the three modes, and a
// container that lies about itself yields only the entries that pass every check,
// when the user keeps them, and never a file outside the work folder.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"

#include "platform/forms/ModalSeam.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/RbContainer.h"
#include "quillery/import/RbImport.h"
#include "quillery/testing/RbBookWriter.h"
#include "quillery/windows/MsgForm.h"

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QByteArray Page(const char *words)
{
    return QByteArray("<html><head></head><body><p>") + words + "</p></body></html>";
}

QStringList FilesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

class RbImport : public ::testing::Test
{
protected:
    ImportTestEnvironment env;
    QString dir = env.ProgramFolderPath();
    void SetUp() override
    {
        CurrentBookName = "book";
        KeepBookFormat = 0;
        ReformatHtml = 0;
    }
    void TearDown() override
    {
        SetOutsideProgramFolder(QString());
        KeepBookFormat = -1;
        ReformatHtml = 0;
    }
    QString Write(const QList<RbEntrySpec> &entries)
    {
        return env.WriteInput("book.rb", RbContainerBytes(entries));
    }
};

} // namespace

TEST_F(RbImport, ReaderTakesOutWhatTheTableNames)
{
    QByteArray long10000;
    for (int i = 0; long10000.size() < 10000; ++i)
        long10000 += QByteArray::number(i % 10);
    long10000.truncate(10000);
    struct Case
    {
        const char *info;
        const char *body; // the file name expected as body
    } cases[] = {
        {"TITLE=x\nBODY=second.html\nAUTHOR=y\n", "second.html"},
        {"TITLE=x\r\nBODY=second.html\r\nAUTHOR=y\r\n", "second.html"},
        {"TITLE=x\n", "first.html"}, // no body named: the first page
    };
    for (const Case &c : cases) {
        const QString folder = dir + "/out";
        QDir(folder).removeRecursively();
        const QString path = Write({{"book.info", c.info},
                                    {"menumark.html", Page("menu")},
                                    {"first.html", Page("old first")},
                                    {"big.txt", long10000, true},
                                    {"pic.png", "\x89PNG data"},
                                    {"second.html", Page("second"), true},
                                    {"first.html", Page("new first")},
                                    {"notes.dat", "ignored"}});
        const RbExtraction got = RbExtractEntries(path, folder, true);
        EXPECT_FALSE(got.damaged);
        EXPECT_EQ(got.bodyPath, folder + "/" + c.body) << c.info;
        EXPECT_EQ(got.htmlEntryFiles, QStringList({folder + "/first.html", folder + "/second.html"}));
        EXPECT_EQ(readBytes(folder + "/big.txt"), long10000); // 4096 + 4096 + 1808
        EXPECT_EQ(readBytes(folder + "/first.html"), Page("new first")); // the later row wins
        EXPECT_EQ(readBytes(folder + "/second.html"), Page("second"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files),
                  QStringList({"big.txt", "first.html", "pic.png", "second.html"}));
    }
    // Without the text flag only the pictures come out.
    const QString folder = dir + "/pictures";
    const RbExtraction pictures = RbExtractEntries(Write({{"a.html", Page("a")}, {"p.png", "png"}}), folder, false);
    EXPECT_EQ(pictures.bodyPath, QString());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"p.png"}));
}

TEST_F(RbImport, MakesTheBookInEachMode)
{
    const QList<RbEntrySpec> entries = {{"book.info", "BODY=one.html\r\n"},
                                        {"one.html", Page("Alpha morning came"), true},
                                        {"two.html", Page("Beta evening fell")}};
    const QString book = BookWorkFolder + "/book.html0";

    // As is: the body page itself.
    EXPECT_EQ(ImportRbFile(RequestFor(Write(entries))).workingFile, book);
    EXPECT_EQ(readBytes(book), Page("Alpha morning came"));

    // Re-format: the words of every page, through the plain-text engine.
    ReformatHtml = 1;
    EXPECT_EQ(ImportRbFile(RequestFor(Write(entries))).workingFile, book);
    VisibleBook visible = VisibleParagraphs(readBytes(book));
    EXPECT_EQ(FirstLostWord(WordsOf("Alpha morning came Beta evening fell"), visible).toStdString(), "") << Joined(visible);
    EXPECT_FALSE(QFile::exists(BookWorkFolder + "/one.html"));

    // Keep format: the joined pages through the word processor (a stand-in
    // that hands the page back as it got it).
    QDir().mkpath(dir + "/Tools");
    SetOutsideProgramFolder(dir);
    writeScript(dir + "/Tools", "soffice",
                WordStandInPaths + "b=$(basename \"$p\"); cp \"$p\" \"$o/${b%.*}.html\"");
    KeepBookFormat = -1;
    EXPECT_EQ(ImportRbFile(RequestFor(Write(entries))).workingFile, book);
    visible = VisibleParagraphs(readBytes(book));
    EXPECT_EQ(FirstLostWord(WordsOf("Alpha morning came Beta evening fell"), visible).toStdString(), "") << Joined(visible);
    EXPECT_FALSE(QFile::exists(BookWorkFolder + "/JoinedHtmls.htm"));
    EXPECT_FALSE(QFile::exists(BookWorkFolder + "/JoinedHtmls.html"));

    // Keep format, one page of plain text: the plain-text engine.
    EXPECT_EQ(ImportRbFile(RequestFor(Write({{"only.txt", "Gamma plain words\r\n\r\nDelta more words\r\n"}}))).workingFile, book);
    visible = VisibleParagraphs(readBytes(book));
    EXPECT_EQ(FirstLostWord(WordsOf("Gamma plain words Delta more words"), visible).toStdString(), "") << Joined(visible);
}

TEST_F(RbImport, ContainerThatLiesKeepsOnlyWhatTheUserAccepts)
{
    QByteArray notZlib = U32(1) + U32(5) + U32(5) + "hello";
    QByteArray hugeTotal = U32(1) + U32(0xFFFFFFFFu) + U32(5) + "hello";
    QByteArray chunkPastEnd = U32(1) + U32(5) + U32(5000) + "hello";
    QByteArray thirtyThousand(0x12C + 44, '\0');
    qToLittleEndian<qint16>(30000, thirtyThousand.data() + 0x128);
    QByteArray offsetPastEnd = RbContainerBytes({{"a.html", Page("a")}});
    PutU32(offsetPastEnd, 0x12C + 36, offsetPastEnd.size() + 10);
    QByteArray tableCut = RbContainerBytes({{"good.html", Page("good")}});
    qToLittleEndian<qint16>(4, tableCut.data() + 0x128); // the table runs on into the page and past the file's end

    auto withCompressed = [](const QByteArray &stored) {
        QByteArray file = RbContainerBytes({{"good.html", Page("good")}, {"bad.html", stored}});
        PutU32(file, 0x12C + 44 + 40, 8);
        return file;
    };
    const struct
    {
        QByteArray container;
        const char *unread; // null: no page can be read, the import fails whole
    } cases[] = {
        {thirtyThousand, nullptr},
        {offsetPastEnd, nullptr},
        {withCompressed(notZlib), "1 of its 2"},
        {withCompressed(hugeTotal), "1 of its 2"},
        {withCompressed(chunkPastEnd), "1 of its 2"},
        {tableCut, "2 of its 4"},
        // A compressed page whose flag was lost would read as junk text.
        {RbContainerBytes({{"good.html", Page("good")}, {"bad.html", Compressed(Page("lost flag"))}}), "1 of its 2"},
        {RbContainerBytes({{"good.html", Page("good")}, {"../x.html", Page("x")}}), "1 of its 2"},
        {RbContainerBytes({{"good.html", Page("good")}, {"/tmp/rb-escape-check.html", Page("x")}}), "1 of its 2"},
        {RbContainerBytes({{"good.html", Page("good")}, {"a\\..\\b.html", Page("x")}}), "1 of its 2"},
    };
    QFile::remove("/tmp/rb-escape-check.html");
    writeBytes(BookWorkFolder + "/book.html0", "the book on view");
    env.WriteInput("bad.rb", "");
    const QStringList before = FilesUnder(dir);
    ResetUnansweredModals();
    for (const auto &c : cases) {
        const QString input = env.WriteInput("bad.rb", c.container);
        if (!c.unread) {
            QString *message = ExpectMessage();
            const ImportResult imported = ImportRbFile(RequestFor(input));
            EXPECT_TRUE(imported.failed);
            EXPECT_TRUE(message->contains("cannot convert rb-file to Leafwright format")) << message->toStdString();
            EXPECT_EQ(FilesUnder(dir), before);
            continue;
        }
        // Declined: nothing is written and nothing more is said.
        QString *question = AnswerMessage(false);
        const ImportResult declined = ImportRbFile(RequestFor(input));
        EXPECT_TRUE(declined.failed);
        EXPECT_EQ(question->toStdString(),
                  (input + "\r\nThe file is damaged: " + c.unread
                   + " entries could not be read.\r\nKeep the text that was read?")
                      .toStdString());
        EXPECT_EQ(FilesUnder(dir), before);
        EXPECT_EQ(UnansweredModals(), 0);
        // Kept: the book of the page that was read, and nothing outside the work folder.
        question = AnswerMessage(true);
        const ImportResult kept = ImportRbFile(RequestFor(input));
        EXPECT_EQ(kept.workingFile, BookWorkFolder + "/book.html0") << c.unread;
        EXPECT_EQ(readBytes(BookWorkFolder + "/book.html0"), Page("good"));
        EXPECT_FALSE(question->isEmpty());
        EXPECT_EQ(UnansweredModals(), 0);
        writeBytes(BookWorkFolder + "/book.html0", "the book on view");
        QFile::remove(BookWorkFolder + "/good.html");
    }
    EXPECT_FALSE(QFile::exists("/tmp/rb-escape-check.html"));
    EXPECT_EQ(FilesUnder(dir), before);
}
