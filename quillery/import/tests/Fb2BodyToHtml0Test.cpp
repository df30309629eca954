/*
 * These tests cover turning FB2 body markup into html0 and the helpers that build the book's
 * description. converted wraps a body as UTF-8 byte text, runs ConvertFb2BodyToHtml0 on it in
 * place with the fragment and plain-titles options, and decodes the result. The description
 * helpers are fed author, sequence and annotation markup and write into globals:
 * Fb2DescriptionHtml, CurrentBookAuthor and Fb2AnnotationHtml. Repeated title removal and
 * inserting the saved description file are checked on plain strings.
 */
#include "ImportTestEnvironment.h"
#include "platform/codepage/CodePage.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/import/Fb2BodyToHtml0.h"
#include "quillery/import/Fb2Description.h"
#include "quillery/import/Fb2ImportState.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Converts a UTF-8 body with the given options and gives the result as wide text.
QString converted(const QString &body, bool fragment = false, bool plainTitles = false)
{
    // The converter works on byte text in place, so the body is turned into UTF-8 byte text first
    // and decoded back afterwards.
    QString text = Utf8ByteText(body);
    ConvertFb2BodyToHtml0(text, fragment, plainTitles);
    return DecodeByteText(text, CodePageUtf8);
}

} // namespace

TEST(ConvertFb2BodyToHtml0, EdgeCases)
{
    ImportTestEnvironment env;
    const struct
    {
        const char *body;
        const char *expected; // a part of the result
        const char *absent; // what must not stand in the result
    } cases[] = {
        {"<p> - Ты чей?</p>", "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;-&nbsp;Ты чей?</DIV>", "<p>"},
        {"<p>&cent; &sup2; &copy; &sect; &laquo;x&raquo;</p>", "¢ ² © § «x»", "&cent;"},
        {"<title><p>One</p><p>Two</p></title>", "<B>One</B></FONT></DIV></SPAN><BR><BR><SPAN id=title>", "<title"},
        {"<p><a l:href=\"#n1\" type=\"note\">1</a></p>", "<A href=\"#n1\">1</A>", "type="},
        {"<p><a href=\"http://example.org/page#part\">x</a></p>", "<A href=\"#part\">x</A>", "http"},
        {"<poem id=\"v\"><stanza><v>a</v><v>b</v><v>c</v></stanza><stanza><v>d</v><v>e</v><v>f</v></stanza></poem>",
         "<SPAN id=verse><FONT color=#3D00B9><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;<A name=v></A>a</DIV>",
         "stanza"},
        {"<p><strong><strong>x</strong></p>", "<B><B>x</B></DIV>", ""},
        // Line ends and tabs part words; beside blocks they go.
        {"  plain\ttext\r\n  with    blanks ", " plain text with blanks ", "\n"},
        {"<p>dpkg\n\n8.1.2. APT <strong>x</strong>\r\n<emphasis>y</emphasis></p>\r\n\t<p>z</p>",
         "dpkg 8.1.2. APT <B>x</B> <I>y</I></DIV><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;z", "\t"},
        // A book has one annotation, the description's: a section's is body text.
        {"<section><annotation id=\"a\"><p>About</p></annotation><p>Text</p></section>",
         "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;About</DIV>", "annotation"},
        {"<section id=\"s1\"><title><p>Head</p></title></section>", "<A name=s1></A>Head", "FbSection"},
        {"<epigraph><p>Words</p><text-author>Who</text-author></epigraph>", "<SPAN id=txtaut>", "</epigraph>"},
    };
    for (const auto &c : cases) {
        const QString result = converted(QString::fromUtf8(c.body));
        EXPECT_TRUE(result.contains(QString::fromUtf8(c.expected))) << c.body << "\n -> " << result.toStdString();
        // An empty absent string skips the negative check, since every text contains the empty
        // string.
        if (*c.absent) {
            EXPECT_FALSE(result.contains(QString::fromUtf8(c.absent))) << c.body << "\n -> " << result.toStdString();
        }
    }
    // cases[5] is the poem: two stanzas of three lines give 6 justified DIVs, with one verse span
    // for the whole poem.
    const QString poem = converted(QString::fromUtf8(cases[5].body));
    EXPECT_EQ(poem.count("<DIV align=justify>"), 6);
    EXPECT_EQ(poem.count("<SPAN id=verse>"), 1);
}

TEST(ConvertFb2BodyToHtml0, SectionMarksOnlyForTheWholeBody)
{
    ImportTestEnvironment env;
    // With Fb2SectionsImport on, the whole body gets section start and end marks. A fragment, or
    // the plain-titles mode, gets none, and plain titles become centred bold lines with the
    // section's anchor.
    Fb2SectionsImport = 1;
    const QString body = QStringLiteral("<section id=\"s1\"><title><p>Head</p></title><p>Text</p></section>");
    const QString whole = converted(body);
    EXPECT_TRUE(whole.contains("<BR><SPAN id=FbSection></SPAN><SPAN id=title>")) << whole.toStdString();
    EXPECT_TRUE(whole.contains("<SPAN id=FbSectionEnd></SPAN>"));
    EXPECT_FALSE(converted(body, true).contains("FbSection"));
    const QString notes = converted(body, false, true);
    EXPECT_FALSE(notes.contains("FbSection"));
    EXPECT_TRUE(notes.contains("<BR><DIV align=center><B><A name=s1></A>Head</B></DIV><BR>")) << notes.toStdString();
    Fb2SectionsImport = 0;
}

TEST(Fb2Description, PersonsSequenceAndAnnotation)
{
    ImportTestEnvironment env;
    Fb2DescriptionHtml.clear();
    CurrentBookAuthor.clear();
    // Three authors: one with first and last name, one with only a last name, one with a middle
    // name and an e-mail. CurrentBookAuthor joins first, middle and last names, with ", " between
    // authors.
    const QString authors = Utf8ByteText(QStringLiteral(
        "<author><first-name>A</first-name><last-name>Alpha</last-name></author>"
        "<author><last-name>Beta</last-name></author><author><first-name>C</first-name><middle-name>M</middle-name>"
        "<last-name>Gamma</last-name><email>c@example.org</email></author>"));
    AppendFb2PersonLines(authors, QStringLiteral("author"), true);
    EXPECT_EQ(CurrentBookAuthor, "A Alpha, Beta, C M Gamma");
    EXPECT_TRUE(Fb2DescriptionHtml.contains("author:&nbsp;</FONT>&nbsp;Beta</DIV>"));
    EXPECT_TRUE(Fb2DescriptionHtml.contains("author:&nbsp;</FONT>C&nbsp;M&nbsp;Gamma</DIV>"));
    EXPECT_TRUE(Fb2DescriptionHtml.contains("e-mail:&nbsp;</FONT>c@example.org"));

    QString many;
    for (int i = 1; i <= 21; ++i)
        many += QStringLiteral("<author><last-name>N%1</last-name></author>").arg(i);
    AppendFb2PersonLines(many, QStringLiteral("author"), true);
    // Of the 21 authors, the joined author ends at the twentieth, N20.
    EXPECT_TRUE(CurrentBookAuthor.endsWith("N20"));

    // With a number the sequence subtitle reads "(name - number)"; without one it is just the
    // name.
    EXPECT_TRUE(MakeFb2SequenceSubtitle("<sequence name=\"Cycle\" number=\"3\"/>").contains("<B>(Cycle - 3)</B>"));
    EXPECT_TRUE(MakeFb2SequenceSubtitle("<sequence name=\"Cycle\"/>").contains("<B>Cycle</B>"));
    Fb2DescriptionHtml.clear();
    AppendFb2SequenceLine("<sequence name=\"Cycle\" number=\"3\"/>");
    EXPECT_TRUE(Fb2DescriptionHtml.contains("(name=Cycle; number=3)")) << Fb2DescriptionHtml.toStdString();

    QString annotation = QStringLiteral("<annotation><p>First &lt;x&gt;</p><p>- Second</p></annotation>");
    // Each paragraph becomes an indented justified DIV, the escaped angle brackets become single
    // angle quotes, and a leading "- " gets a non-breaking space. The result goes into an
    // annotation span and is also kept in Fb2AnnotationHtml.
    MakeFb2AnnotationSpan(annotation);
    EXPECT_EQ(DecodeByteText(annotation, CodePageUtf8),
              "<SPAN id=annotation><FONT color=" + AnnotationColor + "><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;"
                  "First ‹x›</DIV><DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;-&nbsp;Second</DIV></FONT></SPAN>");
    EXPECT_EQ(Fb2AnnotationHtml, annotation);
}

TEST(Fb2Description, RepeatedBookTitleAndDescriptionAtTheEnd)
{
    ImportTestEnvironment env;
    CurrentBookAuthor = QStringLiteral("Jane Roe");
    CurrentBookTitle = QStringLiteral("Stories");
    QString body = QStringLiteral("<title><p>JANE ROE</p></title><title><p>stories</p></title><title><p>One</p></title>");
    // Leading titles that repeat the book's author or title, in any letter case, are removed, as
    // is a single title holding both; the first other title stays.
    RemoveRepeatedBookTitle(body);
    EXPECT_EQ(body, "<title><p>One</p></title>");
    body = QStringLiteral("<title><p>Jane Roe</p><p>Stories</p></title><p>x</p>");
    RemoveRepeatedBookTitle(body);
    EXPECT_EQ(body, "<p>x</p>");

    CurrentHtml0File = BookWorkFolder + "/book.html0";
    ASSERT_TRUE(WriteWholeFile(BookWorkFolder + "/bookDescription.html0",
                               "<HTML><BODY><fb2_description>\r\n<DIV>block</DIV>\r\n</fb2_description></BODY></HTML>"));
    QString book = QStringLiteral("<A href=\"#Duredir_Book_Description_Name_False\">D</A><P>text</P>");
    // The description file's inner lines are appended after a <BR>, and the link to the
    // description loses its "_False" suffix.
    InsertFb2DescriptionIntoText(book, false);
    EXPECT_EQ(book, "<A href=\"#Duredir_Book_Description_Name\">D</A><P>text</P><BR><DIV>block</DIV>");
}
