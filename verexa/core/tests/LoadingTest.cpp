/*
 * Exercises the loading steps one at a time: the file name check, the choice of encoding and
 * decoding of raw book bytes, the cutting of binary parts out of the decoded text, the alternation
 * of view page paths and the normalising of XML declarations, and the message given when the tree
 * layout is skipped. Most checks are table-driven, and each row's name is streamed into the
 * failure output so a failing row can be told apart. The page path test writes the TempFolder and
 * ViewPagePath globals and does not restore them.
 */
#include "verexa/core/FbLoading.h"
#include "verexa/core/VerexaBook.h"
#include "verexa/core/ViewPages.h"

#include "platform/codepage/CodePage.h"

#include "TextPrinting.h"

#include <gtest/gtest.h>

using namespace verexa;

// Names with an extension starting with fb in any case pass. A dot in a folder name does not
// count, and a name ending in .fb2.zip is refused because its extension is zip.
TEST(VerexaLoading, FileNamesNeedAnExtensionBeginningWithFb)
{
    for (const char *name : {"a.fb2", "a.FB2", "a.fb", "/x.y/a.fbz"})
        EXPECT_TRUE(CheckFbFileName(QString::fromUtf8(name))) << name;
    for (const char *name : {"a.xml", "/books/a", "a.f", "a.fb2.zip"})
        EXPECT_FALSE(CheckFbFileName(QString::fromUtf8(name))) << name;
}

TEST(VerexaLoading, TheEncodingIsDecidedOnceAndTheTextDecodedByIt)
{
    const QString book = QStringLiteral("<DuredirBook><p>Ёжик «в тумане»</p></DuredirBook>");
    // inputEncoding is the user's encoding choice passed to DecodeBookBytes. charset is the
    // encoding finally used, and declaredCharset is what the declaration or byte order mark names.
    struct Case {
        const char *name;
        QByteArray bytes;
        QString inputEncoding;
        QString charset;
        QString declaredCharset;
        QString text; // what the decoded text must hold
    };
    // Builds a declaration naming one encoding, followed by the book encoded in another code page,
    // so that the two can disagree, as in the override row.
    const auto declared = [&](const char *encoding, int codePage) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>" + EncodeText(book, codePage);
    };
    // A lower-case declaration or a byte order mark decides the encoding. With no declaration, or
    // the non-matching "<?XML", the bytes are read as windows-1251. The utf-16 mark wins over the
    // windows-1252 choice. In the override row, a chosen windows-1251 decodes the text while the
    // declared charset is still reported as utf-8.
    const Case cases[] = {
        {"utf-8 declared", declared("UTF-8", CodePageUtf8), "original", "utf-8", "utf-8", "Ёжик «в тумане»"},
        {"utf-8 by its mark", QByteArray("\xEF\xBB\xBF") + EncodeText(book, CodePageUtf8), "original", "utf-8", "utf-8",
         "Ёжик «в тумане»"},
        {"no declaration", EncodeText(book, CodePageWindows1251), "original", "windows-1251", "windows-1251",
         "Ёжик «в тумане»"},
        {"upper-case declaration is not one", "<?XML version=\"1.0\" encoding=\"utf-8\"?>" + EncodeText(book, 1251),
         "original", "windows-1251", "windows-1251", "Ёжик"},
        {"koi8-r", declared("KOI8-R", CodePageKoi8R), "original", "koi8-r", "koi8-r", "Ёжик"},
        {"utf-16", ByteOrderMark(CodePageUtf16LE) + EncodeText(book, CodePageUtf16LE), "windows-1252", "unicode",
         "unicode", "Ёжик «в тумане»"},
        {"override", declared("utf-8", CodePageWindows1251), "windows-1251", "windows-1251", "utf-8",
         "Ёжик «в тумане»"},
    };
    for (const Case &c : cases) {
        const DecodedBook decoded = DecodeBookBytes(c.bytes, c.inputEncoding);
        EXPECT_EQ(decoded.encoding.charset, c.charset) << c.name;
        EXPECT_EQ(decoded.declared.charset, c.declaredCharset) << c.name;
        EXPECT_TRUE(decoded.text.contains(c.text)) << c.name << ": " << decoded.text.toStdString();
        // No row names an encoding outside the known set, so unknownCharset must stay empty for
        // each of them.
        EXPECT_TRUE(decoded.unknownCharset.isEmpty()) << c.name;
    }
    // An unknown declared name is handed back in unknownCharset, and decoding falls back to code
    // page 1251.
    const DecodedBook unknown = DecodeBookBytes("<?xml version=\"1.0\" encoding=\"x-martian\"?><a/>", "original");
    EXPECT_EQ(unknown.unknownCharset, QStringLiteral("x-martian"));
    EXPECT_EQ(unknown.encoding.codePage, 1251);
}

TEST(VerexaLoading, BinaryPartsAreCutFromTheFirstToTheLastAndTheRootClosedAgain)
{
    struct Case {
        const char *name;
        QString text;
        bool ok;
        QString rest;
        QString binaries;
    };
    // The cut runs from the first <binary to the end of the last </binary>, so elements in between
    // go with the binaries. Anything after the root end tag, such as the trailing comment, is
    // dropped, and the root is closed again. An unclosed binary gives false and leaves the text as
    // it was. The root is found after a comment and a DOCTYPE, even when the comment holds the
    // usual root name.
    const Case cases[] = {
        {"none", "<DuredirBook><body/></DuredirBook>", true, "<DuredirBook><body/></DuredirBook>", ""},
        {"two with an element between, a comment after",
         "<DuredirBook><body/><binary id=\"a\">QQ==</binary><x/><binary id=\"b\">Qg==</binary></DuredirBook><!--c-->",
         true, "<DuredirBook><body/></DuredirBook>",
         "<binary id=\"a\">QQ==</binary><x/><binary id=\"b\">Qg==</binary>"},
        {"unclosed", "<DuredirBook><binary id=\"a\">QQ==</DuredirBook>", false,
         "<DuredirBook><binary id=\"a\">QQ==</DuredirBook>", ""},
        {"a root of another name, after a comment and a DOCTYPE",
         "<?xml version=\"1.0\"?><!-- <DuredirBook> --><!DOCTYPE fb:Book [<!ELEMENT x (y)>]>\n<fb:Book "
         "xmlns:fb=\"urn:other\"><body/><binary id=\"a\">QQ==</binary></fb:Book>",
         true,
         "<?xml version=\"1.0\"?><!-- <DuredirBook> --><!DOCTYPE fb:Book [<!ELEMENT x (y)>]>\n<fb:Book "
         "xmlns:fb=\"urn:other\"><body/></fb:Book>",
         "<binary id=\"a\">QQ==</binary>"},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        // Seeded with "old" to show that binaries is overwritten in every case, with an empty
        // string both when there are none and on failure.
        QString binaries = QStringLiteral("old");
        EXPECT_EQ(CutBinaryParts(text, binaries), c.ok) << c.name;
        EXPECT_EQ(text, c.rest) << c.name;
        EXPECT_EQ(binaries, c.binaries) << c.name;
    }
}

TEST(VerexaLoading, PagesAlternateBetweenTwoFilesAndDeclarationsAreNormalised)
{
    TempFolder = QStringLiteral("/t");
    // Clearing ViewPagePath makes the first call give the plain name. Each result is fed back in,
    // so the names run .htm, 1.htm, .htm.
    ViewPagePath.clear();
    QStringList pages;
    for (int i = 0; i < 3; ++i)
        pages += ViewPagePath = NextViewPagePath();
    EXPECT_EQ(pages, QStringList({"/t/Fb2SourceHtml.htm", "/t/Fb2SourceHtml1.htm", "/t/Fb2SourceHtml.htm"}));

    QString charset = QStringLiteral("UTF-8"), declaration;
    int codePage = 0;
    // The declaration writes the charset in lower case. "unicode" is turned into utf-8 in the
    // charset itself and sets the matching code page.
    MakeXmlDeclaration(charset, declaration, codePage);
    EXPECT_EQ(declaration, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    charset = QStringLiteral("unicode");
    MakeXmlDeclaration(charset, declaration, codePage);
    EXPECT_EQ(charset, QStringLiteral("utf-8"));
    EXPECT_EQ(codePage, 65001);
    QString style = QStringLiteral("Compact");
    // List names compare exactly, so "Compact" is not found and the default is taken.
    SetDefaultIfNotInList(OutputStyleNames, style, QStringLiteral("tags tree"));
    EXPECT_EQ(style, QStringLiteral("tags tree"));
}

// A book shown without its tree says what is wrong with it and where, in the file's lines.
TEST(VerexaLoading, ABookWithoutItsTreeIsToldWhy)
{
    const struct {
        const char *name;
        QString text;
        QString message;
    } cases[] = {
        {"a paragraph left open",
         QStringLiteral("<?xml version=\"1.0\"?>\r\n<DuredirBook>\r\n<body>\r\n<p>one\r\n</body>\r\n</DuredirBook>"),
         QStringLiteral("Tree view is skipped: the element <p> of line 4 is not closed: </body> comes first")},
        {"a prefix no one declares", QStringLiteral("<DuredirBook>\r\n<a x:href=\"#n\">1</a>\r\n</DuredirBook>"),
         QStringLiteral("Tree view is skipped, line 2: ")},
        {"a plain text", QStringLiteral("Chapter one.\r\nIt was dark.\r\n").repeated(500),
         QStringLiteral("Tree view is skipped, line 1: the text does not begin with a tag: it is no XML, no Duredir Book")},
    };
    for (const auto &c : cases) {
        const QString message = TreeViewSkippedMessage(c.text);
        EXPECT_TRUE(message.startsWith(c.message)) << c.name << ": " << message.toStdString();
        // No message may carry the parser's "Namespace error" wording, not even for the undeclared
        // prefix.
        EXPECT_FALSE(message.contains(QLatin1String("Namespace error"))) << c.name;
    }
}
