// Whole documents: decoding, the book dialect round trip and saving.

#include "platform/web/HtmlCharset.h"
#include "platform/web/HtmlDocument.h"
#include "QStringPrinter.h"
#include "platform/testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// LW_TEST_DATA is a string literal joined at compile time with "/", so the name resolves inside
// the test data folder.
QString dataPath(const QString &name)
{
    return QStringLiteral(LW_TEST_DATA "/") + name;
}

// For each name, the page charset-<name>.html must decode to the UTF-8 text in charset-<name>.txt.
// The charset the document reports must equal the name exactly as written in this list.
TEST(Document, DecodesEveryCharsetOfTheEncodingChooser)
{
    const char *charsets[]
        = {"windows-1251", "windows-1252", "windows-1250", "iso-8859-1",   "iso-8859-2", "ibm852", "koi8-r",
           "koi8-u",       "iso-8859-5",   "cp866",        "windows-1257", "iso-8859-4", "utf-8"};
    for (const char *name : charsets) {
        QString charset = QString::fromLatin1(name);
        HtmlDocument doc;
        ASSERT_TRUE(doc.loadFile(dataPath("charset-" + charset + ".html"))) << name;
        QString expected = QString::fromUtf8(readBytes(dataPath("charset-" + charset + ".txt")));
        EXPECT_EQ(doc.body().innerText(), expected) << name;
        EXPECT_EQ(doc.charset(), charset) << name;
    }
}

// The UTF-16 file is recognised as utf-16. A page with no charset declaration is read as
// windows-1251, which the Cyrillic text checks.
TEST(Document, ByteOrderMarkWinsAndNoDeclarationMeansWindows1251)
{
    HtmlDocument note;
    ASSERT_TRUE(note.loadFile(dataPath("utf16-note.htm")));
    EXPECT_EQ(note.body().innerText(), QString::fromUtf8("Жук note"));
    EXPECT_EQ(note.charset(), "utf-16");

    HtmlDocument plain;
    ASSERT_TRUE(plain.loadFile(dataPath("no-meta.html")));
    EXPECT_EQ(plain.body().innerText(), QString::fromUtf8("Привет"));
    EXPECT_EQ(plain.charset(), "windows-1251");
}

// A failed load must leave the earlier tree in place; the element with id keep is still found.
TEST(Document, MissingFileFailsAndKeepsTheDocument)
{
    HtmlDocument doc;
    doc.loadHtml("<div id=keep>x</div>");
    EXPECT_FALSE(doc.loadFile(dataPath("no-such-file.html")));
    EXPECT_TRUE(doc.getElementById("keep"));
}

// First the saved form must match the expected file. Then reloading the saved bytes and saving
// again must give the same HTML, so a second round trip changes nothing.
TEST(Document, BookDialectRoundTripIsStable)
{
    HtmlDocument doc;
    ASSERT_TRUE(doc.loadFile(dataPath("book-dialect.html")));
    QString saved = doc.savedHtml();
    QString expected = QString::fromUtf8(readBytes(dataPath("book-dialect.expected.html")));
    EXPECT_EQ(saved, expected);

    HtmlDocument again;
    again.loadBytes(doc.savedBytes());
    EXPECT_EQ(again.savedHtml(), saved);
}

// The saved form starts with the HTML 4.0 doctype and puts the Content-Type META first in HEAD. CR
// LF appears after the doctype and HEAD, before BODY, and before each block.
TEST(Document, SavedFormHasHeadEndAndDeclaredCharset)
{
    HtmlDocument doc;
    doc.loadHtml("<html><head><title>T</title></head><body><div>a</div><div>b</div></body></html>");
    doc.setCharset("utf-8");
    EXPECT_EQ(doc.savedHtml(),
              QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                             "<HTML><HEAD><META http-equiv=\"Content-Type\" content=\"text/html; "
                             "charset=utf-8\"><TITLE>T</TITLE></HEAD>\r\n"
                             "<BODY>\r\n<DIV>a</DIV>\r\n<DIV>b</DIV></BODY></HTML>"));
}

// The page declares its charset twice, in two forms. After setCharset, the saved form holds a
// single declaration, placed first in HEAD and naming the new charset.
TEST(Document, SavedDeclarationFollowsTheCharsetSetBeforeSaving)
{
    HtmlDocument doc;
    doc.loadBytes("<html><head><meta charset=windows-1251><META http-equiv=Content-Type content=\"text/html; "
                  "charset=windows-1251\"><title>t</title></head><body>x</body></html>");
    ASSERT_TRUE(doc.setCharset("utf-8"));
    QString saved = doc.savedHtml();
    EXPECT_EQ(saved.count("charset="), 1);
    EXPECT_TRUE(saved.contains("<HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                               "<TITLE>t</TITLE></HEAD>"));
}

// The em dash exists in windows-1251 and is written as a single byte. Omega does not, so it
// becomes the numeric reference &#937;. The saved bytes carry no UTF-8 byte-order mark.
TEST(Document, SaveWritesUnrepresentableCharactersAsReferences)
{
    HtmlDocument doc;
    doc.loadHtml(QString::fromUtf8("<body><div>a\u2014\u03A9</div></body>"));
    ASSERT_TRUE(doc.setCharset("windows-1251"));
    QByteArray bytes = doc.savedBytes();
    EXPECT_TRUE(bytes.contains("a\x97&#937;</DIV>"));
    EXPECT_TRUE(bytes.contains("charset=windows-1251"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
}

// Saving to the path the document was loaded from writes the new text and leaves the tree
// unchanged. It also leaves no other files in the folder. Saving into a folder that does not exist
// fails, and so does saving a document that has no file path.
TEST(Document, SaveFileIsAtomicAndLeavesTheDocumentAlone)
{
    QTemporaryDir dir;
    QString path = dir.filePath("book.html0");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><div id=p>old</div></body></html>");
    }
    HtmlDocument doc;
    ASSERT_TRUE(doc.loadFile(path));
    doc.getElementById("p").setInnerText("new");
    QString before = doc.body().outerHTML();
    ASSERT_TRUE(doc.saveFile());
    EXPECT_TRUE(readBytes(path).contains("<DIV id=p>new</DIV></BODY></HTML>"));
    EXPECT_EQ(doc.body().outerHTML(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"book.html0"});

    EXPECT_FALSE(doc.saveFile(dir.filePath("missing-folder/book.html0")));
    HtmlDocument unsaved;
    EXPECT_FALSE(unsaved.saveFile());
}

// The bytes start with FF FE, then '<' as a two-byte little-endian unit. Reloading them must
// detect utf-16 again.
TEST(Document, Utf16SaveCarriesItsByteOrderMarkAndReadsBack)
{
    HtmlDocument doc;
    doc.loadHtml(QString::fromUtf8("<body><div>Жук</div></body>"));
    ASSERT_TRUE(doc.setCharset("utf-16"));
    QByteArray bytes = doc.savedBytes();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE<\0"));
    HtmlDocument again;
    again.loadBytes(bytes);
    EXPECT_EQ(again.charset(), "utf-16");
    EXPECT_EQ(again.body().innerText(), QString::fromUtf8("Жук"));
}

// A UTF-8 page goes to the parser as its own bytes when nothing before the
// parser changes it; a page that something changes, or that holds broken or
// marked bytes, is read as before. Either way the tree is the one its text gives.
TEST(Document, Utf8PageLoadsAsItsTextLoads)
{
    const QByteArray head = "<html><head><meta charset=utf-8></head><body>";
    const QByteArray pages[] = {
        head + "<div>\xD0\x96\xD1\x83\xD0\xBA \xE2\x80\x94 a</div>", // plain
        head + "<basefont size=3><div>x</div></basefont>", // renamed before parsing
        head + "<div>a\x7F" "b</div>", // a control character kept through the parser
        head + "<div>a\xFF" "b</div>", // a broken byte
        "\xEF\xBB\xBF" + head + "<div>bom</div>", // a byte-order mark
    };
    // For every page, both load paths must produce the same tree, and each must report utf-8 as
    // the charset.
    for (const QByteArray &page : pages) {
        HtmlDocument fromBytes;
        fromBytes.loadBytes(page);
        HtmlDocument fromText;
        fromText.loadHtml(HtmlCharset::decodePage(page, nullptr));
        EXPECT_EQ(fromBytes.documentHTML(), fromText.documentHTML()) << page.toStdString();
        EXPECT_EQ(fromBytes.charset(), "utf-8");
    }
}

// A known name in capitals is accepted and stored in lower case. An unknown name returns false and
// keeps the previous charset.
TEST(Document, CharsetSetterAcceptsKnownNamesOnly)
{
    HtmlDocument doc;
    EXPECT_TRUE(doc.setCharset("UTF-8"));
    EXPECT_EQ(doc.charset(), "utf-8");
    EXPECT_FALSE(doc.setCharset("x-no-such"));
    EXPECT_EQ(doc.charset(), "utf-8");
}

} // namespace
