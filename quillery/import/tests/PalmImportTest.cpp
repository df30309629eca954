// Palm books through the makedoc8 layer over the system's Palm DOC decoder:
// books packed by the decoder's own packer (compressed and not) unpack to the
// decoder's text and import with their author and title lines first; the
// route table of the import settings; and the time-out question, whose "stop"
// ends the unpacker and imports what it wrote so far.
#include "BookTextChecks.h"
#include "ImportTestEnvironment.h"

#include "platform/forms/ModalSeam.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/testing/TestFiles.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/PalmImport.h"
#include "quillery/windows/MsgForm.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const QByteArray PalmStory = "<dc:Creator>Ann Writer</dc:Creator>\n<dc:Title>The Long Road</dc:Title>\n\n"
                         "Chapter One\n\n"
                         "    The snow fell all night, and by morning the road had gone under it.\n"
                         "    Nobody in the village spoke of leaving.\n";

constexpr int RecordSize = 4096;

// An uncompressed Palm DOC book of the text records `texts` whose header
// declares `declaredLength` bytes of text in records of 4096 bytes.
// `lastShift` moves the last record's offset on.
QByteArray PalmDocOfRecords(const QList<QByteArray> &texts, qint64 declaredLength, int lastShift = 0)
{
    QList<QByteArray> records = QList<QByteArray> {QByteArray(16, '\0')} + texts;
    QByteArray pdb(78, '\0');
    pdb.replace(0, 5, "story");
    pdb.replace(60, 8, "TEXtREAd");
    qToBigEndian<quint16>(records.size(), pdb.data() + 76);
    qToBigEndian<quint16>(1, records[0].data());
    qToBigEndian<quint32>(declaredLength, records[0].data() + 4);
    qToBigEndian<quint16>(records.size() - 1, records[0].data() + 8);
    qToBigEndian<quint16>(RecordSize, records[0].data() + 10);
    qint64 offset = 78 + 8 * records.size() + 2;
    for (int i = 0; i < records.size(); ++i) {
        QByteArray entry(8, '\0');
        qToBigEndian<quint32>(offset + (i + 1 == records.size() ? lastShift : 0), entry.data());
        entry[7] = char(i);
        pdb += entry;
        offset += records[i].size();
    }
    pdb += QByteArray(2, '\0');
    for (const QByteArray &record : records)
        pdb += record;
    return pdb;
}

QList<QByteArray> TextRecords(const QByteArray &text)
{
    QList<QByteArray> records;
    for (int at = 0; at < text.size(); at += RecordSize)
        records.append(text.mid(at, RecordSize));
    return records;
}

// An uncompressed Palm DOC book of `text` in records of 4096 bytes.
QByteArray PalmDoc(const QByteArray &text, int lastShift = 0)
{
    return PalmDocOfRecords(TextRecords(text), text.size(), lastShift);
}

void Answer(QPushButton *MsgFormWindow::*button, QString *message = nullptr)
{
    AnswerNextModal([button, message](QDialog *window) {
        auto *box = qobject_cast<MsgFormWindow *>(window);
        ASSERT_NE(box, nullptr);
        if (message)
            *message = box->text1->text();
        (box->*button)->click();
    });
}

class PalmImport : public ToolsFolderTest
{
protected:
    void SetUp() override
    {
        ToolsFolderTest::SetUp();
        KeepBookFormat = -1;
        ReformatHtml = 0;
    }
    void TearDown() override
    {
        ToolsFolderTest::TearDown();
        PalmUnpackTimeoutSeconds = 10;
        KeepBookFormat = -1;
        ReformatHtml = 0;
    }
    bool HaveDecoder() const { return !FindOutsideProgram("txt2pdbdoc").isEmpty(); }
    void InstallLayer() { ASSERT_TRUE(QFile::copy(LW_PROGRAM_FOLDER "/Tools/makedoc8", dir + "/Tools/makedoc8")); }
};

} // namespace

TEST_F(PalmImport, LayerUnpacksLikeTheDecoderAndTheBookKeepsItsWords)
{
    if (!HaveDecoder())
        GTEST_SKIP() << "no Palm DOC decoder here";
    InstallLayer();
    const QString text = env.WriteInput("story.txt", PalmStory);
    for (const char *packing : {"", "-c"}) {
        const QString book = dir + "/story.pdb";
        QFile::remove(book);
        QStringList arguments = {"Story", text, book};
        if (*packing)
            arguments.prepend(packing);
        ASSERT_EQ(QProcess::execute("txt2pdbdoc", arguments), 0);
        ASSERT_EQ(QProcess::execute(dir + "/Tools/makedoc8", {"-d", "-b", book, dir + "/layer.txt"}), 0);
        ASSERT_EQ(QProcess::execute("txt2pdbdoc", {"-d", book, dir + "/decoder.txt"}), 0);
        EXPECT_EQ(readBytes(dir + "/layer.txt"), readBytes(dir + "/decoder.txt")) << packing;
        EXPECT_EQ(readBytes(dir + "/layer.txt"), PalmStory) << packing;

        const ImportResult imported = ImportPalmFile(RequestFor(book));
        ASSERT_EQ(imported.workingFile, BookWorkFolder + "/story.html0") << packing;
        EXPECT_FALSE(imported.failed);
        const VisibleBook visible = VisibleParagraphs(readBytes(BookWorkFolder + "/story.html0"));
        const std::string joined = Joined(visible);
        EXPECT_EQ(FirstLostWord(WordsOf(QString::fromLatin1(PalmStory).remove(QRegularExpression("<[^>]*>"))), visible),
                  QString())
            << joined;
        // The author line comes before the title line.
        EXPECT_LT(joined.find("Ann Writer"), joined.find("The Long Road")) << joined;
    }
}

TEST_F(PalmImport, SettingsChooseTheRoute)
{
    const QString html = "<HTML><HEAD><STYLE>p { margin: 0 }</STYLE></HEAD><BODY>"
                         "<H2 align=center>Ann Writer</H2><H2 align=center>The Long Road</H2>"
                         "<DIV>The snow fell all night.</DIV><DIV align=center>Chapter Two</DIV>"
                         "<DIV>Nobody spoke of leaving.</DIV></BODY></HTML>";
    struct Case
    {
        const char *ext;
        bool html;
        int keep, reformat;
        const char *route; // "copy", "html", "text"
    } cases[] = {
        {"pdb", true, -1, 0, "copy"}, // only a prc keeps HTML formatting
        {"prc", true, -1, 0, "html"},
        {"prc", true, -1, 1, "html"}, // keep format wins
        {"prc", true, 0, 1, "text"},
        {"prc", true, 0, 0, "copy"},
        {"prc", false, -1, 0, "text"},
    };
    const QString book = BookWorkFolder + "/story.html0";
    for (const Case &c : cases) {
        KeepBookFormat = c.keep;
        ReformatHtml = c.reformat;
        // A plain book's "<address>" is text, not a tag.
        const QString text =
            c.html ? html : QString("Chapter One\r\n\r\n    The snow fell all night, see <https://fsf.org/> or ask <name of author>.\r\n");
        QFile::remove(book);
        ASSERT_TRUE(MakePalmBook(text, c.ext, book)) << c.ext << c.route;
        const QByteArray made = readBytes(book);
        const std::string route = c.route;
        if (route == "copy") {
            EXPECT_EQ(made, text.toLatin1());
            continue;
        }
        EXPECT_EQ(made.contains("<H2 id=BookAuthor align=center>Ann Writer</H2>"), route == "html")
            << made.toStdString();
        if (route == "html") {
            EXPECT_TRUE(made.contains("<H2 id=BookTitle align=center>The Long Road</H2>")) << made.toStdString();
            EXPECT_TRUE(made.contains("<SPAN id=title><DIV align=center>Chapter Two</DIV>\r\n</SPAN>"));
            EXPECT_TRUE(made.contains("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;The snow"));
            EXPECT_FALSE(made.contains("margin"));
        }
        const VisibleBook visible = VisibleParagraphs(made);
        EXPECT_EQ(FirstLostWord(WordsOf(QString(text).replace(QRegularExpression("<STYLE>.*</STYLE>|<(?!https|name)[^>]*>"), " ")), visible).toStdString(), "")
            << c.ext << c.route << Joined(visible);
    }
}

TEST_F(PalmImport, TimeOutQuestion)
{
    PalmUnpackTimeoutSeconds = 0.3f;
    const QString input = env.WriteInput("slow.pdb", PalmDoc("The snow fell all night.\n"));
    const QString book = BookWorkFolder + "/slow.html0";
    struct Case
    {
        QByteArray script;
        QPushButton *MsgFormWindow::*answer;
        bool made;
    } cases[] = {
        // "stop" ends the unpacker and imports what it wrote.
        {"printf 'The snow fell all night.\\n' > Tmp.txt; sleep 30", &MsgFormWindow::BoxBut, true},
        // "stop" before anything was written: the import fails.
        {"sleep 30", &MsgFormWindow::BoxBut, false},
        // "continue" waits for the end.
        {"sleep 1; printf 'The snow fell all night.\\n' > Tmp.txt", &MsgFormWindow::But2, true},
    };
    for (const Case &c : cases) {
        QFile::remove(book);
        writeScript(dir + "/Tools", "makedoc8", c.script);
        Answer(c.answer);
        QString failure;
        if (!c.made)
            Answer(&MsgFormWindow::BoxBut, &failure);
        QElapsedTimer clock;
        clock.start();
        const ImportResult imported = ImportPalmFile(RequestFor(input));
        EXPECT_EQ(imported.workingFile, c.made ? book : QString()) << c.script.toStdString();
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_EQ(imported.failed, !c.made);
        EXPECT_EQ(PendingModalAnswers(), 0);
        if (c.made)
            EXPECT_TRUE(readBytes(book).contains("The snow fell all night."));
        else
            EXPECT_EQ(failure.toStdString(), (input + "\r\ncannot unpack Palm-file").toStdString());
    }
}

TEST_F(PalmImport, MissingLayerFails)
{
    const QString input = env.WriteInput("story.pdb", PalmDoc("The snow fell all night.\n"));
    if (!FindOutsideProgram("makedoc8").isEmpty())
        GTEST_SKIP() << "a makedoc8 on the PATH";
    QString failure;
    Answer(&MsgFormWindow::BoxBut, &failure);
    const ImportResult imported = ImportPalmFile(RequestFor(input));
    EXPECT_EQ(imported.workingFile, QString());
    EXPECT_TRUE(imported.failed);
    EXPECT_EQ(failure.toStdString(), (input + "\r\ncannot unpack Palm-file").toStdString());
}

// Damaged books: a header that leaves nothing to unpack is refused with what
// is wrong; records lost unpack to less text than the header declares, which
// is kept only when the user says so. A book of CR LF lines from the decoder's
// packer, which stores each line end as its LF alone but declares the length
// with the CRs, is whole; cut short, it is still damaged, and so is a book of
// LF lines whose record falls short by its line ends.
TEST_F(PalmImport, DamagedBooksAreReportedAndKeptOnlyWhenAsked)
{
    if (!HaveDecoder())
        GTEST_SKIP() << "no Palm DOC decoder here";
    InstallLayer();
    const QByteArray line = "The snow fell all night, and by morning the road had gone under it.\n";
    const QByteArray text = line.repeated(180);
    const QByteArray good = PalmDoc(text);
    QByteArray noRecords = good;
    qToBigEndian<quint16>(0, noRecords.data() + 76);
    QByteArray packedUnknown = good;
    qToBigEndian<quint16>(17480, packedUnknown.data() + 78 + 8 * 4 + 2);
    // Packed by the decoder's own packer; one changed byte makes the first
    // back reference copy 4 bytes more or less, so the first record unpacks
    // to another length while the text stays as long as declared or longer.
    const QString plain = env.WriteInput("plain.txt", text);
    const QString packedPath = dir + "/packed.pdb";
    ASSERT_EQ(QProcess::execute("txt2pdbdoc", {"Story", plain, packedPath}), 0);
    const QByteArray packed = readBytes(packedPath);
    const qsizetype firstText = qFromBigEndian<quint32>(packed.constData() + 78 + 8);
    qsizetype reference = firstText;
    while (uchar(packed[reference]) < 0x80 || uchar(packed[reference]) > 0xBF)
        ++reference;
    QByteArray longer = packed;
    const int lengthBits = uchar(longer[reference + 1]) & 7;
    longer[reference + 1] = char(uchar(longer[reference + 1]) ^ 4);
    // The heading line puts a CR LF across the first record's end.
    const QByteArray crLfText = "The Long Road, Chapter 1\r\n" + QByteArray(line).replace("\n", "\r\n").repeated(180);
    const QString crLfPlain = env.WriteInput("crlf.txt", crLfText);
    // Packed and not packed.
    QByteArray crLf[2];
    for (int plain : {0, 1}) {
        const QString path = dir + "/crlf.pdb";
        QFile::remove(path);
        const QStringList arguments = {"Story", crLfPlain, path};
        ASSERT_EQ(QProcess::execute("txt2pdbdoc", plain ? QStringList("-c") + arguments : arguments), 0);
        crLf[plain] = readBytes(path);
    }
    // A book of LF line ends whose second record lost exactly as many bytes as
    // it holds line ends: its whole first record shows that its packer kept
    // the line ends, so the shortfall is damage.
    QList<QByteArray> cutRecords = TextRecords(text);
    const qsizetype lineEnds = cutRecords[1].count('\n');
    cutRecords[1].chop(lineEnds);
    const std::string cutMessage = "The file is damaged: " + std::to_string(text.size() - lineEnds) + " of "
        + std::to_string(text.size()) + " bytes of its text were read.\r\nKeep the text that was read?";
    const std::string longerMessage = "The file is damaged: record 1 of 3 unpacks to "
        + std::to_string(lengthBits < 4 ? 4100 : 4092) + " bytes, not 4096.\r\nKeep the text that was read?";
    const struct
    {
        QByteArray pdb;
        int answer; // -1: no question; 0: "no"; 1: "yes"
        const char *message; // nullptr: no message
    } cases[] = {
        {good, -1, nullptr},
        {good.left(60), -1, "the file is damaged: it ends inside its header"},
        {good.left(78), -1, "the file is damaged: its first record lies past the end of the file"},
        {noRecords, -1, "the file is damaged: it holds no records"},
        {packedUnknown, -1, "the file is damaged: its text is packed in a way that cannot be read (compression 17480)"},
        {PalmDoc(line.repeated(120), 100000), -1, "the file is damaged: none of its text could be read"},
        {PalmDoc(text, 100000), 0,
         "The file is damaged: 4096 of 12240 bytes of its text were read.\r\nKeep the text that was read?"},
        {PalmDoc(text, 100000), 1, nullptr},
        {packed, -1, nullptr},
        {longer, 0, longerMessage.c_str()},
        {PalmDocOfRecords(cutRecords, text.size()), 0, cutMessage.c_str()},
        {crLf[0], -1, nullptr},
        {crLf[1], -1, nullptr},
        // The CRs the three whole records dropped are no damage; the 100 bytes cut off are.
        {crLf[1].chopped(100), 0,
         "The file is damaged: 12166 of 12269 bytes of its text were read.\r\nKeep the text that was read?"},
    };
    for (const auto &c : cases) {
        const QString input = env.WriteInput("story.pdb", c.pdb);
        QString message;
        if (c.answer >= 0)
            Answer(c.answer == 1 ? &MsgFormWindow::BoxBut : &MsgFormWindow::But2, &message);
        else if (c.message)
            Answer(&MsgFormWindow::BoxBut, &message);
        const ImportResult imported = ImportPalmFile(RequestFor(input));
        const QString &book = imported.workingFile;
        EXPECT_EQ(PendingModalAnswers(), 0) << c.message;
        const bool made = c.answer == 1 || !c.message;
        EXPECT_EQ(imported.failed, !made) << c.message;
        if (c.message) {
            EXPECT_EQ(message.toStdString(), (input + "\r\n" + c.message).toStdString());
        }
        if (!made) {
            EXPECT_EQ(book, QString());
            continue;
        }
        const QByteArray words = readBytes(book);
        EXPECT_TRUE(words.contains("The snow fell all night")) << words.left(300).toStdString();
        EXPECT_EQ(words.count("gone under it"), c.answer == 1 ? 60 : 180);
    }
}
