#include "quillery/corrector/SelectionTextFormat.h"

#include "CorrectorBookView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/corrector/TextCase.h"

#include <QString>
#include <functional>

class SelectionTextFormat : public CorrectorBookView
{
};

TEST_F(SelectionTextFormat, SwitchesChangesCaseAndUndoesWhole)
{
    struct Case
    {
        const char *name;
        std::function<void()> select;
        const char *command;
        QString before, after;
    };
    const QString snow = "<DIV align=justify>" + Indent + "The snow <B>melted</B> early that <STRONG>cold</STRONG> year.</DIV>";
    const QString second = "<DIV align=justify>" + Indent + "Second <I>quiet</I> paragraph <SUB>low</SUB> here.</DIV>";
    const Case cases[] = {
        {"bold on plain words", [&] { SelectText("one two"); }, "bold", "one two three", "<B>one two</B> three"},
        {"bold where STRONG is", [&] { SelectText("early that cold"); }, "bold", "early that <STRONG>cold</STRONG>",
         "early that cold"},
        {"bold on part of a paragraph with tags", [&] { SelectText("Second quiet"); }, "bold", second, second},
        {"underline over two whole paragraphs",
         [&] { SelectElements(Element("<DIV align=justify>", "snow"), Element("<DIV align=justify>", "Second")); },
         "underline", snow + second,
         "<DIV align=justify>" + Indent + "<U>The snow <B>melted</B> early that <STRONG>cold</STRONG> year.</U></DIV>"
             + "<DIV align=justify>" + Indent + "<U>Second <I>quiet</I> paragraph <SUB>low</SUB> here.</U></DIV>"},
        {"superscript on subscript", [&] { SelectText("paragraph low"); }, "superscript",
         "paragraph <SUB>low</SUB>", "<SUP>paragraph low</SUP>"},
        {"underline", [&] { SelectText("two"); }, "underline", "one two", "one <U>two</U>"},
        {"proper case", [&] { SelectText("one two"); }, "proper case", "one two three", "One Two three"},
        {"remove spaces with bold", [&] { SelectText("snow melted early"); }, "remove spaces",
         "The snow <B>melted</B> early", "The snowmeltedearly"},
    };
    for (const Case &c : cases) {
        c.select();
        ASSERT_TRUE(FormatSelectedText(Context(), QLatin1String(c.command))) << c.name;
        QString expected = bodyBefore;
        expected.replace(c.before, c.after);
        EXPECT_EQ(Body().toStdString(), expected.toStdString()) << c.name;
        EXPECT_FALSE(BookSaved) << c.name;
        if (c.before != c.after)
            ExpectUndoRestores(c.name);
        Rebase();
    }
}

TEST_F(SelectionTextFormat, BoldTwiceGivesTheTextBack)
{
    SelectText("one two");
    ASSERT_TRUE(FormatSelectedText(Context(), "bold"));
    ASSERT_TRUE(FormatSelectedText(Context(), "bold"));
    EXPECT_EQ(Body(), bodyBefore);
}

TEST_F(SelectionTextFormat, UpperCaseChangesTheTextOnly)
{
    // The whole title, its anchor and the picture line after the chapter's text.
    SelectElements(Element("<SPAN id=title>", "Chapter Two"), Element("<DIV align=justify>", "See"));
    ASSERT_TRUE(FormatSelectedText(Context(), "upper case"));
    const QString body = Body();
    EXPECT_TRUE(body.contains("<SPAN id=title><DIV align=center><FONT color=#001950><B>CHAPTER TWO</B>"));
    EXPECT_TRUE(body.contains("<SPAN id=subtitle>"));
    EXPECT_TRUE(body.contains(Indent + "SEE <A href=\"#n1\">NOTE 1</A> AND 2 &lt; 3 &amp; MORE."));
    ExpectUndoRestores("upper case");

    Rebase();
    SelectElements(Element("<DIV align=center>", "centred"), Element("<DIV align=center><IMG"));
    ASSERT_TRUE(FormatSelectedText(Context(), "lower case"));
    EXPECT_TRUE(Body().contains("<IMG src=\"pics/River.jpg\">"));
    EXPECT_TRUE(Body().contains("a centred line"));
}

TEST_F(SelectionTextFormat, CaseOfPiecesOfHtml)
{
    const struct
    {
        TextCase to;
        const char *html, *expected;
    } cases[] = {
        {TextCase::Upper, "<SPAN id=title>a&nbsp;b &eacute;</SPAN>", "<SPAN id=title>A&nbsp;B &eacute;</SPAN>"},
        {TextCase::Lower, "<A name=lwn__1>ABC</A>&AMP;", "<A name=lwn__1>abc</A>&AMP;"},
        {TextCase::Proper, "<B>one</B>two it's ÁBC x&amp;y", "<B>One</B>Two It's Ábc X&amp;Y"},
        {TextCase::Upper, "a & b&#233;x", "A & B&#233;X"},
    };
    for (const auto &c : cases) {
        QString html = QString::fromUtf8(c.html);
        ChangeTextCase(html, c.to);
        EXPECT_EQ(html, QString::fromUtf8(c.expected));
    }
}

TEST_F(SelectionTextFormat, NothingWithoutText)
{
    PutCaret("two");
    EXPECT_FALSE(FormatSelectedText(Context(), "bold"));
    EXPECT_TRUE(BookSaved);
    SelectText("two");
    EXPECT_FALSE(FormatSelectedText(Context(), "no such command"));
    EXPECT_EQ(Body(), bodyBefore);
}
