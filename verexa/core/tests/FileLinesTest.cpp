/*
 * Tests mapping positions in the view's text to lines and columns of the file the book was loaded
 * from. viewTextOf runs the loading steps: it decodes the file, cuts out the binary parts, updates
 * the document info, converts to the view page, loads that into an HtmlDocument and reads the
 * DuredirBook text back. A FileLineMap takes the file text, then the view text, and is set only
 * once both are known. The place it gives for a word must match the place found directly in the
 * file.
 */
#include "verexa/core/FbLoading.h"
#include "verexa/core/FbSaving.h"
#include "verexa/core/FileLines.h"
#include "verexa/core/SourceView.h"
#include "verexa/core/TagLists.h"
#include "verexa/core/ViewText.h"

#include "platform/web/HtmlDocument.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace verexa;

namespace {

const QString header = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
const QString root = QStringLiteral("<DuredirBook xmlns=\"urn:leafwright:duredirbook:2.0\" "
                                    "xmlns:l=\"http://www.w3.org/1999/xlink\">");

// The text of the view a file is shown in, as loading makes it.
QString viewTextOf(const QString &fileText)
{
    DecodedBook book = DecodeBookBytes(fileText.toUtf8(), QStringLiteral("original"));
    QString binaries;
    // Binary parts are cut from the text before conversion, as loading does.
    EXPECT_TRUE(CutBinaryParts(book.text, binaries));
    UpdateDocumentInfo(book.text);
    const ViewConversion view = ConvertFb2ToHtmlView(
        book.text, VerexaSettingsRecord(),
        ReadInLineTagsFile(QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/InLineTags.dat")),
        book.encoding.xmlDeclaration);
    HtmlDocument document;
    document.loadHtml(view.page);
    return Fb2TextFromViewLines(ViewLinesOfDocument(document));
}

// CR, LF and CR LF each end a line.
FilePlace placeInFile(const QString &fileText, const QString &word)
{
    const qsizetype at = fileText.indexOf(word);
    // The alternation tries "\r\n" first, so a CR LF counts as one line end, not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    FilePlace place;
    qsizetype lineStart = 0;
    for (QRegularExpressionMatchIterator ends = lineEnd.globalMatch(fileText.left(at)); ends.hasNext();) {
        // Each line end before the word moves the line on and marks where the word's line starts.
        lineStart = ends.next().capturedEnd();
        ++place.line;
    }
    // Columns count from 1. In "ab\r\ncd" the word "cd" is at index 4, and the single line end's
    // match ends at 4, so the column is 4 - 4 + 1 = 1.
    place.column = at - lineStart + 1;
    return place;
}

} // namespace

// Books laid out by other programs: each marked word of the view's text is named by the line and
// column it has in the file, wherever the view's own layout has put it.
TEST(FileLines, TheViewsTextIsNumberedByTheFilesLines)
{
    // Forty repeats of a Cyrillic word make long lines of non-ASCII text. Both sides count columns
    // in QString positions.
    const QString words = QStringLiteral("Слово ").repeated(40);
    const struct {
        const char *name;
        QString file;
    } cases[] = {
        {"one long line, single quotes, character references, empty elements",
         header + root + QStringLiteral("<description><title-info><genre>prose</genre><book-title>Alpha</book-title>"
                                        "</title-info></description><body><section id='s1'><p>&#1040;&#1041; Bravo "
                                        "<a l:href='#n1'>Charlie</a></p><empty-line></empty-line><p>")
             + words + QStringLiteral("Delta</p></section></body></DuredirBook>")},
        {"Windows line ends, indenting by blanks, pictures",
         QString(header + QStringLiteral("\n") + root
                 + QStringLiteral("\n  <description>\n    <title-info>\n      <book-title>Alpha</book-title>\n"
                                  "    </title-info>\n  </description>\n  <body>\n    <section>\n      <p>\n"
                                  "        Bravo\n      </p>\n      <p>Charlie</p>\n    </section>\n  </body>\n"
                                  "  <binary id=\"p.jpg\" content-type=\"image/jpeg\">")
                 + QStringLiteral("QUJD").repeated(200)
                 + QStringLiteral("</binary>\n</DuredirBook>\n"))
             .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))},
        {"old Mac line ends (a bare CR), blank lines",
         QString(header + QStringLiteral("\n") + root
                 + QStringLiteral("\n<description>\n<title-info>\n<book-title>Alpha</book-title>\n</title-info>\n"
                                  "</description>\n\n<body>\n<section>\n<p>Bravo</p>\n<p>\nCharlie</p>\n</section>\n"
                                  "</body>\n</DuredirBook>\n"))
             .replace(u'\n', u'\r')},
        {"mixed line ends",
         header + QStringLiteral("\r\n") + root
             + QStringLiteral("\r<description>\n<title-info>\r\n<book-title>Alpha</book-title>\r</title-info>\r\n"
                              "</description>\n\r<body>\r<section>\r\n<p>Bravo</p>\r\r\n<p>Charlie</p>\n"
                              "</section>\r</body>\r\n</DuredirBook>\r")},
        {"indenting by TABs, a DOCTYPE, blank lines",
         header + QStringLiteral("\n<!DOCTYPE DuredirBook>\n\n") + root
             + QStringLiteral("\n\t<description>\n\t\t<title-info>\n\t\t\t<book-title>Alpha</book-title>\n"
                              "\t\t</title-info>\n\t</description>\n\n\n\t<body>\n\t\t<section>\n\t\t\t<p>Bravo  "
                              "Charlie</p>\n\t\t</section>\n\t</body>\n</DuredirBook>\n")},
        {"a long paragraph wrapped into lines, no document info",
         header + QStringLiteral("\n") + root
             + QStringLiteral("\n<description><title-info><book-title>Alpha</book-title></title-info></description>\n"
                              "<body><section><p>")
             + words + QStringLiteral("\nBravo ") + words + QStringLiteral("\n") + words
             + QStringLiteral("Charlie\n") + words + QStringLiteral("\nDelta</p></section></body>\n</DuredirBook>\n")},
        {"a paragraph left open (the flat layout)",
         header + QStringLiteral("\n") + root
             + QStringLiteral("\n<body>\n  <section>\n    <p>Alpha\n    <p>Bravo</p>\n      <p>")
             + words + QStringLiteral("\n") + words
             + QStringLiteral("Charlie</p>\n  </section>\n</body>\n</DuredirBook>\n")},
    };
    for (const auto &c : cases) {
        const QString view = viewTextOf(c.file);
        FileLineMap lines;
        lines.SetFileText(c.file);
        EXPECT_FALSE(lines.IsSet()) << c.name; // until the view's text is known
        lines.SetViewText(view);
        ASSERT_TRUE(lines.IsSet()) << c.name;
        for (const char *marked : {"Alpha", "Bravo", "Charlie", "Delta"}) {
            const QString word = QString::fromLatin1(marked);
            // A word the file does not contain is skipped; Delta appears in only some of the
            // files.
            if (!c.file.contains(word))
                continue;
            ASSERT_TRUE(view.contains(word)) << c.name << ": " << marked;
            // The map is asked with a position in the view's text. It returns an optional, so a
            // position can have no place.
            const std::optional<FilePlace> place = lines.PlaceOf(view.indexOf(word));
            ASSERT_TRUE(place) << c.name;
            const FilePlace expected = placeInFile(c.file, word);
            EXPECT_EQ(place->line, expected.line) << c.name << ": " << marked;
            EXPECT_EQ(place->column, expected.column) << c.name << ": " << marked;
        }
    }
}

// A saved file is the view laid out in the save's style: a compact one is one line; the view's
// text numbers itself again once a file no longer stands for it.
TEST(FileLines, ASavedFileNumbersTheViewUntilTheMapIsCleared)
{
    const QString file = header + QStringLiteral("\n") + root
                         + QStringLiteral("\n<body>\n<section>\n<p>Alpha</p>\n<p>Bravo</p>\n</section>\n</body>\n"
                                          "</DuredirBook>\n");
    const QString view = viewTextOf(file);
    SaveRequest request;
    request.viewText = view;
    request.charset = QStringLiteral("utf-8");
    request.outputStyle = QStringLiteral("compact");
    // The compact style writes the whole book on one line.
    const SavedBook saved = MakeFb2File(request);
    FileLineMap lines;
    lines.SetFileText(saved.text);
    lines.SetViewText(view);
    ASSERT_TRUE(lines.IsSet());
    const std::optional<FilePlace> bravo = lines.PlaceOf(view.indexOf(QLatin1String("Bravo")));
    ASSERT_TRUE(bravo);
    EXPECT_EQ(bravo->line, 1);
    EXPECT_EQ(bravo->column, saved.text.indexOf(QLatin1String("Bravo")) + 1);
    lines.Clear();
    // After Clear the map gives no places.
    EXPECT_FALSE(lines.PlaceOf(view.indexOf(QLatin1String("Bravo"))));
    lines.SetViewText(view); // no file waits for it
    // Setting only the view text does not set the map.
    EXPECT_FALSE(lines.IsSet());
}
