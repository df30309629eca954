/*
 * Tests how dropped text becomes a link (DroppedLink), how a link becomes a plain file name
 * (LinkFileName), and how a link gets a free name and, when needed, a question
 * (ChooseDownloadName). A name is taken by a file in the output or partial folder, or by a list
 * entry whose download is running. A taken name gets a number, (0) and then (1), together with a
 * question whose wording tells whether the output file or the download list holds the name.
 */
#include "shelfrove/downloader/DownloadNames.h"
#include "DownloaderFixture.h"

#include <QMimeData>
#include <QUrl>

namespace {

struct Names : DownloaderFixture
{
    // Appends an entry naming these paths, as a queued download does.
    // A row of the list; `running` gives it a connection, as a transfer under way has.
    static void ListEntry(const QString &savedAs, const QString &partial, bool running = true)
    {
        // The entry index is the current array size, so each call appends after the last entry.
        const int e = static_cast<int>(DownFileLocation.size());
        RedimDownloadArrays(e);
        DownSavedAs[e] = savedAs;
        DownTmpFile[e] = partial;
        DownConnectionInd[e] = running ? 1 : -1;
    }
};

} // namespace

// Only a lower-case http or https scheme counts. Spaces and a trailing line break are trimmed,
// while a line break or tab inside the text refuses it, so a dropped text cannot carry a second
// header line.
TEST(DroppedLinks, OnlyTrimmedHttpTextOnOneLineIsALink)
{
    const struct
    {
        const char *text;
        const char *link;
    } cases[] = {
        {"http://h/story.zip", "http://h/story.zip"},
        {"  http://h/story.zip \r\n", "http://h/story.zip"},
        {"https://h/a", "https://h/a"},
        {"HTTP://h/story.zip", ""},
        {"ftp://h/story.zip", ""},
        {"a plain sentence", ""},
        {"http://h/a\r\nHost: evil", ""},
        {"http://h/a\tb", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DroppedLink(QString::fromLatin1(c.text)), QString::fromLatin1(c.link)) << c.text;

    QMimeData uris;
    uris.setUrls({QUrl("http://h/first.zip"), QUrl("http://h/second.zip")});
    // Of several dropped addresses, the first is taken.
    EXPECT_EQ(DroppedLink(&uris), "http://h/first.zip");
    // A caption that begins with "http" is still a caption: the address names the link.
    QMimeData captioned;
    captioned.setUrls({QUrl("http://h/uri.zip")});
    captioned.setText("http tutorial, part 1");
    EXPECT_EQ(DroppedLink(&captioned), "http://h/uri.zip");
    // An address that is no link leaves the text to name one.
    QMimeData fileAndText;
    fileAndText.setUrls({QUrl("file:///home/u/a.zip")});
    fileAndText.setText("http://h/text.zip");
    EXPECT_EQ(DroppedLink(&fileAndText), "http://h/text.zip");
    // A link dragged from a page: its caption as the text, the address in the list, kept encoded.
    QMimeData pageLink;
    pageLink.setUrls({QUrl("http://h/%D0%BA%D0%BD%D0%B8%D0%B3%D0%B0%201.zip")});
    pageLink.setText("The first book");
    // The escapes in the address are kept as they came, not decoded.
    EXPECT_EQ(DroppedLink(&pageLink), "http://h/%D0%BA%D0%BD%D0%B8%D0%B3%D0%B0%201.zip");
}

// The name is the last path segment. An empty or dot segment falls back to the host without its
// port, and backslashes separate segments just as slashes do.
TEST(DroppedLinks, NamesAreOnePlainNameWithinLimits)
{
    const struct
    {
        const char *link;
        const char *name;
    } cases[] = {
        {"http://h/lib/story.zip", "story.zip"},
        {"http://h/lib/book", "book"},
        {"http://h/", "h"},
        {"http://h/a/..", "h"},
        {"http://h:8080/.", "h"},
        {"http://h/x%2F..%2Fy", "x..y"}, // escapes are decoded, separators still dropped
        {"http://h/%2E%2E", "h"},
        {"http://h/a\\..\\..\\b.txt", "b.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LinkFileName(QString::fromLatin1(c.link)), QString::fromLatin1(c.name)) << c.link;
    EXPECT_EQ(LinkFileName("http://h/%D0%BA%D0%BD%D0%B8%D0%B3%D0%B0%201.zip"), QStringLiteral("книга 1.zip"));

    const QString longName = LinkFileName("http://h/" + QString(300, 'n') + ".zip");
    // The limit is counted in UTF-8 bytes and cuts the front of the name, so the end and the
    // extension survive.
    EXPECT_LE(longName.toUtf8().size(), 255 - 12);
    EXPECT_TRUE(longName.endsWith("nnn.zip"));
    // Each of these characters takes two UTF-8 bytes, so 200 of them (400 bytes) are cut as well.
    const QString wide = LinkFileName("http://h/" + QString(200, QChar(0x0436)) + ".fb2");
    EXPECT_LE(wide.toUtf8().size(), 255 - 12);
    EXPECT_TRUE(wide.endsWith(QString(QChar(0x0436)) + ".fb2"));
}

TEST_F(Names, FreeNameAsksNothingAndTakenNamesAreNumbered)
{
    DownloadName name = ChooseDownloadName("http://h/lib/story.zip");
    EXPECT_EQ(name.fileName, "story.zip");
    EXPECT_EQ(name.outputPath, DownOutPath + "/story.zip");
    EXPECT_EQ(name.partialPath, PartialDownloadsFolder() + "/story.zip");
    // A name no file or entry holds is taken without a question.
    EXPECT_TRUE(name.question.isEmpty());

    // An existing output file numbers the name from (0), and the question says the file has
    // already been downloaded; once (0) exists too, the next free number is (1).
    Touch(DownOutPath + "/story.zip");
    name = ChooseDownloadName("http://h/lib/story.zip");
    EXPECT_EQ(name.fileName, "story(0).zip");
    EXPECT_EQ(name.question, "story.zip\r\nhas already been downloaded \r\ndo you want to download it again?\r\n"
                             "if yes, the file will be saved as\r\nstory(0).zip");
    Touch(DownOutPath + "/story(0).zip");
    EXPECT_EQ(ChooseDownloadName("http://h/lib/story.zip").fileName, "story(1).zip");

    // A partial file holds the name as well, and the question then speaks of the download list
    // instead.
    Touch(PartialDownloadsFolder() + "/book");
    name = ChooseDownloadName("http://h/book");
    EXPECT_EQ(name.fileName, "book(0)");
    EXPECT_EQ(name.partialPath, PartialDownloadsFolder() + "/book(0)");
    EXPECT_EQ(name.question, "book\r\nis already in the download list\r\ndo you want to proccess it again?\r\n"
                             "if yes, the file will be saved as\r\nbook(0)");
}

TEST_F(Names, ANameTheListHoldsIsTakenBeforeItsFileExists)
{
    // The same link dropped twice before the first transfer made its partial file.
    ListEntry(DownOutPath + "/story.zip", PartialDownloadsFolder() + "/story.zip");
    DownloadName name = ChooseDownloadName("http://h/story.zip");
    EXPECT_EQ(name.fileName, "story(0).zip");
    EXPECT_TRUE(name.question.contains("is already in the download list"));
    // The numbered entry now holds story(0).zip in turn, so the next drop gets (1).
    ListEntry(name.outputPath, name.partialPath);
    EXPECT_EQ(ChooseDownloadName("http://h/story.zip").fileName, "story(1).zip");
}

TEST_F(Names, ARowThatIsNotRunningTakesOnlyTheNamesOfItsFiles)
{
    // A row that is not running reserves no name on its own, so the same link is taken unnumbered
    // and without a question.
    ListEntry(DownOutPath + "/big50.bin", PartialDownloadsFolder() + "/big50.bin", false);
    DownloadName name = ChooseDownloadName("http://h/big50.bin");
    EXPECT_EQ(name.fileName, "big50.bin");
    EXPECT_TRUE(name.question.isEmpty());
    // Once the partial file exists, it holds the name even though its row is not running.
    Touch(PartialDownloadsFolder() + "/big50.bin"); // its partial file waits for a restart
    name = ChooseDownloadName("http://h/big50.bin");
    EXPECT_EQ(name.fileName, "big50(0).bin");
    EXPECT_TRUE(name.question.contains("is already in the download list"));
}
