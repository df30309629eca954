/*
 * Checks that a book survives the editor's whole path without a window. That path is: decode, cut
 * binaries, update the description, convert to the HTML view, load the page into an HtmlDocument,
 * read its lines back, and save with MakeFb2File. Saved files are checked with the external
 * xmllint tool, both for schema validity and for equality with the source after canonicalisation.
 * This is done in every output style and save encoding. Fixtures, the shipped schema and the
 * in-line tag list are found through the LW_TEST_DATA and LW_PROGRAM_FOLDER macros. Smaller tests
 * pin where pictures go back and how the description's program-used entry is filled in.
 */
#include "verexa/core/FbLoading.h"
#include "verexa/core/FbSaving.h"
#include "verexa/core/SourceView.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/ViewText.h"

#include "platform/web/HtmlDocument.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "TextPrinting.h"

#include <gtest/gtest.h>

using namespace verexa;

namespace {

const QString roundTripSchema = QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/Schemas/DuredirBook.xsd");

// A failed open is recorded as a test failure, and the test carries on with whatever readAll gives
// back.
QByteArray roundTripFixture(const char *name)
{
    QFile file(QStringLiteral(LW_TEST_DATA "/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Waits up to 30 seconds and returns xmllint's standard output. The exit code is written only when
// a pointer is given, and validation tests read it instead of the output.
QByteArray xmllint(const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xmllint"), arguments);
    process.waitForFinished(30000);
    if (exitCode)
        *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

QByteArray canonical(const QString &path)
{
    // --noblanks drops whitespace-only text and --c14n writes canonical XML, so files that differ
    // only in layout or encoding compare equal byte for byte.
    return xmllint({QStringLiteral("--noblanks"), QStringLiteral("--c14n"), path});
}

// Load, show in the engine, read the view's lines back and save: what the editor does without a window.
QByteArray loadShowAndSave(const QByteArray &bytes, const QString &charset, const QString &style)
{
    // "original" lets the bytes' own declaration or mark decide the encoding.
    DecodedBook book = DecodeBookBytes(bytes, QStringLiteral("original"));
    QString binaries;
    // Pictures are taken out before conversion so the view holds only the text. They come back to
    // the saver through request.binaries.
    EXPECT_TRUE(CutBinaryParts(book.text, binaries));
    UpdateDocumentInfo(book.text);
    const ViewConversion view = ConvertFb2ToHtmlView(book.text, VerexaSettingsRecord(),
                                                     ReadInLineTagsFile(QStringLiteral(LW_PROGRAM_FOLDER
                                                                                       "/Verexa Office/InLineTags.dat")),
                                                     book.encoding.xmlDeclaration);
    // The fixture must parse as a tree. A flat layout would mean the book itself is broken.
    EXPECT_TRUE(view.treeLayout);
    HtmlDocument document;
    document.loadHtml(view.page);
    SaveRequest request;
    // The saved text is what the view shows, read back line by line from the loaded document
    // rather than taken from book.text, so anything the view loses shows up in the comparison.
    request.viewText = Fb2TextFromViewLines(ViewLinesOfDocument(document));
    request.charset = charset;
    request.outputStyle = style;
    request.binaries = binaries;
    request.inlineTags = ReadInLineTagsFile(QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/InLineTags.dat"));
    const SavedBook saved = MakeFb2File(request);
    EXPECT_FALSE(saved.namespaceError);
    return saved.bytes;
}

} // namespace

// Every layout in every save encoding: a valid file equal to its source once
// both are canonical. The fixture holds "&lt;", "&gt;", "&amp;", the book's own
// U+2039/U+203A and U+007F, "&#60;" and "&quot;" in an attribute, a no-break
// space, a comment and a picture.
TEST(VerexaRoundTrip, EveryLayoutAndEncodingGivesBackTheSourceBook)
{
    QTemporaryDir folder;
    // Setting VEREXA_KEEP keeps the folder and its saved files after the test.
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("VEREXA_KEEP"));
    const QString source = folder.filePath(QStringLiteral("source.fb2"));
    QFile sourceFile(source);
    ASSERT_TRUE(sourceFile.open(QIODevice::WriteOnly));
    sourceFile.write(roundTripFixture("book.fb2"));
    sourceFile.close();
    const QByteArray expected = canonical(source);
    // An empty result means xmllint did not run or rejected the source, and nothing below could be
    // compared.
    ASSERT_FALSE(expected.isEmpty());
    // Three styles times four charsets gives twelve saved files, each validated against the schema
    // and compared with the canonical source.
    for (const QString &style : {QStringLiteral("compact"), QStringLiteral("line ends"), QStringLiteral("tags tree")}) {
        for (const QString &charset : {QStringLiteral("windows-1251"), QStringLiteral("windows-1252"),
                                       QStringLiteral("windows-1250"), QStringLiteral("utf-8")}) {
            const QString path = folder.filePath(style + u'-' + charset + QStringLiteral(".fb2"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(loadShowAndSave(roundTripFixture("book.fb2"), charset, style));
            file.close();
            int exitCode = -1;
            xmllint({QStringLiteral("--noout"), QStringLiteral("--schema"), roundTripSchema, path}, &exitCode);
            EXPECT_EQ(exitCode, 0) << style.toStdString() << " " << charset.toStdString();
            EXPECT_EQ(canonical(path), expected) << style.toStdString() << " " << charset.toStdString() << " " << path.toStdString();
        }
    }
}

// The comment in the body holds a root end tag. The picture must go only before the real last one.
TEST(VerexaRoundTrip, PicturesGoBackBeforeTheLastRootEndTagOnly)
{
    SaveRequest request;
    request.viewText = QStringLiteral("<?xml version=\"1.0\"?>\r\n<DuredirBook><body><!-- </DuredirBook> -->"
                                      "</body>\r\n</DuredirBook>");
    request.charset = QStringLiteral("utf-8");
    request.binaries = QStringLiteral("<binary id=\"p\" content-type=\"image/png\">QQ==</binary>");
    for (const QString &style : {QStringLiteral("compact"), QStringLiteral("line ends"), QStringLiteral("tags tree")}) {
        request.outputStyle = style;
        const QString saved = QString::fromUtf8(MakeFb2File(request).bytes);
        // Exactly one binary in each style, followed by CRLF and the root end tag. A lower-case
        // utf-8 declaration leads, replacing the view text's bare declaration.
        EXPECT_EQ(saved.count(QLatin1String("<binary")), 1) << style.toStdString();
        EXPECT_TRUE(saved.trimmed().endsWith(request.binaries + QStringLiteral("\r\n</DuredirBook>")))
            << style.toStdString() << saved.toStdString();
        EXPECT_TRUE(saved.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>")))
            << style.toStdString();
    }
}

// A book made elsewhere: another root name and namespace, a picture. Every layout writes
// well-formed XML that keeps the root, its namespace and the picture.
TEST(VerexaRoundTrip, ABookMadeElsewhereKeepsItsRootAndNamespace)
{
    QByteArray foreign = roundTripFixture("book.fb2");
    // Renames the root and its default namespace so that the saver cannot rely on the usual root
    // name.
    foreign.replace("<DuredirBook xmlns=\"urn:leafwright:duredirbook:2.0\"", "<Book xmlns=\"urn:elsewhere:book\"");
    foreign.replace("</DuredirBook>", "</Book>");
    // Guards that both replacements hit and the picture is there. Otherwise the loop would test
    // the usual book again.
    ASSERT_TRUE(foreign.contains("<Book xmlns=\"urn:elsewhere:book\"") && foreign.contains("<binary"));
    QTemporaryDir folder;
    for (const QString &style : {QStringLiteral("compact"), QStringLiteral("line ends"), QStringLiteral("tags tree")}) {
        const QByteArray saved = loadShowAndSave(foreign, QStringLiteral("utf-8"), style);
        const QString path = folder.filePath(style + QStringLiteral(".fb2"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(saved);
        file.close();
        int exitCode = -1;
        // No schema here, since the root is foreign: only well-formedness is checked.
        xmllint({QStringLiteral("--noout"), path}, &exitCode);
        EXPECT_EQ(exitCode, 0) << style.toStdString() << ": " << saved.right(200).toStdString();
        EXPECT_TRUE(saved.contains("<Book xmlns=\"urn:elsewhere:book\"")) << style.toStdString();
        EXPECT_TRUE(saved.trimmed().endsWith("</binary>\r\n</Book>")) << style.toStdString();
        EXPECT_FALSE(saved.contains("DuredirBook>")) << style.toStdString();
    }
}

// A program-used entry is inserted after the author when it is missing. Another program's name
// gets ", Verexa" appended, while an existing mention in any letter case is left alone. A missing
// document-info is built after title-info with empty author fields and version 1.0. An empty
// description also gets a title-info.
TEST(VerexaRoundTrip, TheDescriptionNamesVerexaOnce)
{
    struct Case {
        QString text;
        QString expected;
    };
    const QString author = QStringLiteral("<author><first-name></first-name><last-name></last-name></author>");
    const Case cases[] = {
        {"<document-info><author>A</author><date/></document-info>",
         "<document-info><author>A</author><program-used>Verexa</program-used><date/></document-info>"},
        {"<program-used>Quillery</program-used>", "<program-used>Quillery, Verexa</program-used>"},
        {"<program-used>quillery, VEREXA</program-used>", "<program-used>quillery, VEREXA</program-used>"},
        {"<description><title-info>T</title-info></description>",
         "<description><title-info>T</title-info><document-info>" + author
             + "<program-used>Verexa</program-used><date></date><id></id><version>1.0</version></document-info>"
               "</description>"},
        {"<description></description>",
         "<description><title-info>" + author + "</title-info><document-info>" + author
             + "<program-used>Verexa</program-used><date></date><id></id><version>1.0</version></document-info>"
               "</description>"},
    };
    for (const Case &c : cases) {
        QString text = c.text;
        UpdateDocumentInfo(text);
        EXPECT_EQ(text, c.expected);
    }
}
