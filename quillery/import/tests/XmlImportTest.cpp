#include "quillery/import/XmlImport.h"
#include "quillery/import/TxtImportState.h"
#include "ImportTestEnvironment.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsGlobals.h"
#include "platform/codepage/CodePage.h"
#include "platform/testing/TestFiles.h"

#include <gtest/gtest.h>

namespace {

const char *const Book = R"(<?xml version="1.0" encoding="windows-1251"?>
<book>
<description><author><first-name>Jane</first-name><last-name>Roe</last-name></author>
<title>Other title</title><book-title>The
Book</book-title>
<annotation><p>&nbsp;</p></annotation></description>
<BODY>
<CHAPTER name="One"><P>- Hello, said she.</P><P>See <a href="x.htm">this</a> page.</P></CHAPTER>
<CHAPTER name="Два"></CHAPTER>
<CHAPTER name=""><P>Last words.</P></CHAPTER>
</BODY></book>)";

QString importedXml(const ImportTestEnvironment &env)
{
    const QString input = env.WriteInput("book.xml", EncodeText(QString::fromUtf8(Book), CodePageWindows1251));
    QString failure;
    const QString book = ImportXmlFile(input, &failure);
    EXPECT_FALSE(book.isEmpty()) << failure.toStdString();
    return DecodeBytes(readBytes(book), CodePageUtf8);
}

} // namespace

TEST(ImportXmlFile, ChaptersHeadingsBookmarksAndContents)
{
    ImportTestEnvironment env;
    InputFileExt = QStringLiteral("xml");
    ImportMakeBookmarks = 1;
    ImportMakeContents = 1;
    DefaultTextEncoding = QStringLiteral("Win1252");
    const QString text = importedXml(env);
    EXPECT_TRUE(text.contains("<H2 id=BookAuthor align=center><FONT color=#ff0000>  Jane  Roe </FONT></H2>"))
        << text.toStdString();
    // A line end inside the title parts its words like a blank.
    EXPECT_TRUE(text.contains("<H2 id=BookTitle align=center><FONT color=#B90000> The Book</FONT></H2>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<FONT color=#001950><DIV align=center><A id=One|1 name=one|1><B>One</B></A></DIV></FONT>"));
    EXPECT_TRUE(text.contains("name=dva|2><B>Два</B>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<A id=no_name|3 name=no_name|3>"));
    EXPECT_TRUE(text.contains("Table of Content"));
    EXPECT_TRUE(text.contains("href=\"#one|1\">One</A>"));
    EXPECT_TRUE(text.contains("-&nbsp;Hello, said she."));
    EXPECT_TRUE(text.contains("See <a href=\"x.htm\">this</a> page.")); // the link keeps its tag end
    EXPECT_FALSE(text.contains("<I>&nbsp;&nbsp;&nbsp;&nbsp;")); // an annotation of "&nbsp;" adds nothing
    EXPECT_TRUE(text.contains("Last words."));

    ImportMakeBookmarks = 0;
    EXPECT_FALSE(importedXml(env).contains("BCONTENTS"));
    ImportMakeBookmarks = 1;
    DefaultTextEncoding = QStringLiteral("Win1251");
    EXPECT_TRUE(importedXml(env).contains("СОДЕРЖАНИЕ"));
}
