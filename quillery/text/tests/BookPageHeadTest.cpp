/*
 * Tests how a book page's head is built and normalized: the exact bytes of MakeHtmlHeader, font
 * size words and numbers, rewriting BASEFONT pages into a styled BODY, dropping section marks,
 * rewriting a page file and writing blank pages. Some tests change settings globals through
 * ScopedChange, inside blocks or for the whole test.
 */
#include "TextTestGlobals.h"
#include "platform/files/ProgramFolder.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/text/BookPageHead.h"
#include "quillery/text/CharsetLanguageFunctions.h"

#include <QString>

// The first call writes the HTML line, the meta line and the BODY line, each ended by CRLF. The
// second call, with other flags, writes only the BODY line, with the style parts in a fixed order
// followed by the text and background colors.
TEST(BookPageHead, HeadIsByteExact)
{
    EXPECT_EQ(MakeHtmlHeader("#FFFFFF", "#000000", "small", "Times New Roman", false, true, false, "normal", "245px",
                             "normal", false),
              "<HTML>\r\n<meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">\r\n"
              "<BODY style=\"FONT-WEIGHT:normal; FONT-SIZE:small; MARGIN-BOTTOM:245px; LINE-HEIGHT:normal; "
              "FONT-FAMILY:Times New Roman\" text=#000000 bgColor=#FFFFFF>\r\n");
    EXPECT_EQ(MakeHtmlHeader("#fff", "#000", "large", "Arial", true, false, false, "bold", "0px", "150%", true),
              "<BODY style=\"FONT-WEIGHT:bold; FONT-SIZE:large; MARGIN-BOTTOM:0px; LINE-HEIGHT:150%; "
              "FONT-FAMILY:Arial\" text=#000 bgColor=#fff>\r\n");
    // Values cannot end the style or the tag early.
    EXPECT_EQ(MakeHtmlHeader("#fff x=1>", "#000", "small", "A\" onload=\"x", false, false, false, "normal", "245px",
                             "normal", true),
              "<BODY style=\"FONT-WEIGHT:normal; FONT-SIZE:small; MARGIN-BOTTOM:245px; LINE-HEIGHT:normal; "
              "FONT-FAMILY:A&quot; onload=&quot;x\" text=#000 bgColor=#fffx1>\r\n");
}

// A word is lowered in place and then mapped: "Large" gives 5 and becomes "large", while "huge"
// gives 3. The numbers 0 and 1 both name xx-small, and 7 and 8 both name xx-large. A number string
// is trimmed first, and a non-number gives empty.
TEST(BookPageHead, FontSizeWords)
{
    QString word = QStringLiteral("Large");
    EXPECT_EQ(FontSizeNameToNumber(word), 5);
    EXPECT_EQ(word, "large");
    word = QStringLiteral("huge");
    EXPECT_EQ(FontSizeNameToNumber(word), 3);
    const std::pair<double, const char *> numbers[]
        = {{0, "xx-small"}, {1, "xx-small"}, {2, "x-small"},  {4, "medium"},
           {6, "x-large"},  {7, "xx-large"}, {8, "xx-large"}, {2.5, "xx-large"}};
    for (const auto &[number, name] : numbers)
        EXPECT_EQ(FontSizeNumberToName(number), name) << number;
    EXPECT_EQ(FontSizeNumberToName(QStringLiteral(" 4")), "medium");
    EXPECT_EQ(FontSizeNumberToName(QStringLiteral("big")), "");
}

// BASEFONT's size and face move into the BODY style and the BASEFONT tags go: size 4 reads as
// medium, and the colors stay. The extra line ends and the plain BR before KeepBr become one
// EmptyParagraphHtml, while the BR with an id is kept.
TEST_F(TextGlobalsTest, NormalizeBookHeadRestylesBaseFontPages)
{
    QString page = QStringLiteral("<HTML><BODY text=#111111 bgColor=#eeeeee><BASEFONT size=4 face=Arial>\r\n"
                                  "<DIV>a</DIV>\r\n\r\n\r\n<BR><BR id=KeepBr></BASEFONT></BODY></HTML>");
    NormalizeBookHead(page, false);
    EXPECT_EQ(page,
              "<HTML><BODY style=\"FONT-WEIGHT:normal; FONT-SIZE:medium; MARGIN-BOTTOM:245px; "
              "LINE-HEIGHT:normal; FONT-FAMILY:Arial\" text=#111111 bgColor=#eeeeee>\r\n<DIV>a</DIV>\r\n"
                  + EmptyParagraphHtml + "<BR id=KeepBr></BODY></HTML>");

    // Without a BODY tag the BASEFONT is simply removed. With a BODY but no size, small is
    // written.
    page = QStringLiteral("<BASEFONT face=\"Book Face\"><DIV>a</DIV>");
    NormalizeBookHead(page, false);
    EXPECT_EQ(page, "<DIV>a</DIV>"); // no BODY tag to restyle
    page = QStringLiteral("<BODY><BASEFONT face=x>a");
    NormalizeBookHead(page, false);
    EXPECT_TRUE(page.startsWith("<BODY style=\"FONT-WEIGHT:normal; FONT-SIZE:small;")) << page.toStdString();
}

// With Fb2SectionsImport at 0, the section marks, the empty DIV and the closing br go, and
// former_title becomes title. With 1, the FbSection marks stay.
TEST_F(TextGlobalsTest, NormalizeBookHeadWithoutBaseFont)
{
    const QString body = QStringLiteral("<BODY bgColor=#fff><DIV></DIV><SPAN id=FbSection></SPAN>"
                                        "<SPAN id=former_title>T</SPAN><DIV>kept text</DIV>"
                                        "<SPAN id=FbSectionEnd></SPAN><SPAN id=FbSection></SPAN>"
                                        "<DIV>more</DIV><SPAN id=FbSectionEnd></SPAN><br></BODY>");
    QString page = body;
    {
        ScopedChange sections(Fb2SectionsImport, qint16(0));
        NormalizeBookHead(page, false);
    }
    // Each mark goes on its own; the book text between marks stays.
    EXPECT_EQ(page,
              "<BODY bgColor=#fff><SPAN id=title>T</SPAN><DIV>kept text</DIV><DIV>more</DIV>" + EmptyParagraphHtml
                  + "</BODY>");

    page = body;
    {
        ScopedChange sections(Fb2SectionsImport, qint16(1));
        NormalizeBookHead(page, false);
    }
    EXPECT_TRUE(page.contains("<SPAN id=FbSection></SPAN><SPAN id=title>"));

    page = body;
    // With the second argument true only the empty DIV goes. remove(19, 11) cuts the 11 characters
    // of "<DIV></DIV>" that start right after the 19-character BODY tag.
    NormalizeBookHead(page, true);
    EXPECT_EQ(page, QString(body).remove(19, 11));
}

// RewriteBookFileHead uses the defaults here: size=2 becomes x-small, the family is Times New
// Roman, and the colors are #000000 on #ffffff. For a missing file it still returns true and does
// not create the file.
TEST_F(TextGlobalsTest, BookPageFiles)
{
    const QString path = folder.path() + "/book.htm";
    ASSERT_TRUE(WriteWholeFile(path, "<BODY><BASEFONT size=2>x<BR></BODY>"));
    EXPECT_TRUE(RewriteBookFileHead(path));
    EXPECT_EQ(ReadWholeFile(path),
              "<BODY style=\"FONT-WEIGHT:normal; FONT-SIZE:x-small; MARGIN-BOTTOM:245px; "
              "LINE-HEIGHT:normal; FONT-FAMILY:Times New Roman\" text=#000000 bgColor=#ffffff>\r\n"
              "x" + EmptyParagraphHtml
                  + "</BODY>");
    EXPECT_TRUE(RewriteBookFileHead(folder.path() + "/missing.htm"));
    EXPECT_FALSE(FileExists(folder.path() + "/missing.htm"));

    // With an empty path, LeafwrightBlank.htm is written in the program folder with one indented
    // paragraph. With ClipEmptyFile, a bare HTML and BODY page is written there instead.
    EXPECT_TRUE(WriteBlankBookFile(QString()));
    EXPECT_EQ(ReadWholeFile(ProgramFolder + "/LeafwrightBlank.htm"),
              "<HTML><BODY><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV></BODY></HTML>");
    EXPECT_TRUE(WriteBlankBookFile(ClipEmptyFile));
    EXPECT_EQ(ReadWholeFile(ClipEmptyFile), "<HTML><BODY></BODY></HTML>");
}

// While this reader is in place, the meta line takes the charset it returns instead of utf-8.
TEST(BookPageHead, CharsetOfTheShownPage)
{
    ScopedChange reader(ShownDocumentCharset, [] { return QStringLiteral("windows-1252"); });
    ScopedChange keptCharset(DefaultHtmlCharset);
    EXPECT_TRUE(MakeHtmlHeader("#fff", "#000", "small", "Arial", true, true, true, "normal", "245px", "normal", false)
                    .startsWith("<HTML>\r\n<meta content=\"text/html; charset=windows-1252\""));
}
