/*
 * Tests for the commands that format selected text. Bold, italic, underline, superscript and
 * subscript work as switches, the case commands change letters only and remove spaces drops the
 * blanks. Each command is run over many selections, and the tests check the whole body, the kept
 * text and element count, the kept selection and a single undo step. ChangeTextCase is also tested
 * on its own on pieces of HTML with entities and tags.
 */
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
    // One row per command: how to select, the command name, and a substring of the body before the
    // command with the text expected in its place.
    struct Case
    {
        const char *name;
        std::function<void()> select;
        const char *command;
        QString before, after;
    };
    const QString snow = "<DIV align=justify>" + Indent + "The snow <B>melted</B> early that <STRONG>cold</STRONG> year.</DIV>";
    const QString second = "<DIV align=justify>" + Indent + "Second <I>quiet</I> paragraph <SUB>low</SUB> here.</DIV>";
    // The rows show a switch turning off where the same or a matching tag already covers the text,
    // as STRONG does for bold. SUB is replaced by SUP over both words, remove spaces also drops
    // the inline tags it passes, and bold over part of an already tagged paragraph leaves the body
    // unchanged.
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
        // Rows whose body is unchanged are not checked for undo, since there is no difference to
        // restore.
        if (c.before != c.after)
            ExpectUndoRestores(c.name);
        // Each row's expected body is built from bodyBefore, so it is rebased before the next row
        // selects.
        Rebase();
    }
}

TEST_F(SelectionTextFormat, BoldTwiceGivesTheTextBack)
{
    SelectText("one two");
    ASSERT_TRUE(FormatSelectedText(Context(), "bold"));
    // Bold over text that is already all bold switches it off, giving back the original body.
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
    // The case change reaches the link text and the words, while the href, the ids and the escaped
    // &lt; and &amp; are left as they were.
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
    // Entities stay as written whatever the case. Proper case capitalises the first letter after a
    // tag or an entity just as after a space, but not after an apostrophe, so x&amp;y becomes
    // X&amp;Y and it's becomes It's.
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
    // A bare caret has no text to format, so the command returns false and the book stays saved.
    EXPECT_FALSE(FormatSelectedText(Context(), "bold"));
    EXPECT_TRUE(BookSaved);
    SelectText("two");
    EXPECT_FALSE(FormatSelectedText(Context(), "no such command"));
    EXPECT_EQ(Body(), bodyBefore);
}

// A book of short lines: the title, two task lines, an empty line, a line with
// an italic word, a picture line and one more task line.
class FormattingShortLines : public CorrectorBookView
{
protected:
    // Opens the view on the ShortLines.html0 book.
    FormattingShortLines()
        : CorrectorBookView(QStringLiteral("ShortLines.html0"))
    {
    }

    // What a formatting kind may change of the text: the letters' case, and
    // "remove spaces" the blanks. Lines and blocks stand as innerText joins them.
    static QString Kept(QString text, const char *command)
    {
        if (QLatin1String(command) == QLatin1String("remove spaces"))
            text.remove(u' ');
        return text.toLower();
    }
};

TEST_F(FormattingShortLines, EveryCommandOverEverySelectionKeepsEveryCharacter)
{
    const struct
    {
        const char *name;
        std::function<TextRange()> range;
    } selections[] = {
        {"inside one line", [&] { return Over("loading News"); }},
        {"across two lines", [&] { return Between("Downloading", 3, "Searching", 3); }},
        {"from an empty line", [&] { return Between("Catalogue", 10, "offline", 3); }},
        {"across the title and a line", [&] { return Between("Part Two", 6, "Downloading", 3); }},
        {"over the picture line", [&] { return Between("offline", 3, "Sharing", 3); }},
    };
    // Every formatting command is tried over every selection; each run starts from the undone and
    // rebased body.
    const char *commands[] = {"bold",       "italic",     "underline",   "superscript",  "subscript",
                              "upper case", "lower case", "proper case", "remove spaces"};
    const QString text = Doc().body().innerText();
    const int divs = Doc().getElementsByTagName("DIV").length();
    for (const auto &s : selections) {
        for (const char *command : commands) {
            const std::string what = std::string(s.name) + ", " + command;
            Select(s.range());
            const QString selected = Sel().createRange().text();
            ASSERT_TRUE(FormatSelectedText(Context(), QLatin1String(command))) << what;
            // The visible text may differ only by case, or also by blanks for remove spaces, and
            // the DIV count check makes sure no line is split or merged.
            EXPECT_EQ(Kept(Doc().body().innerText(), command), Kept(text, command)) << what;
            EXPECT_EQ(Doc().getElementsByTagName("DIV").length(), divs) << what;
            EXPECT_TRUE(Body().contains("<DIV align=center><IMG src=\"pics/River.jpg\"></DIV>")) << what;
            EXPECT_NE(Body(), bodyBefore) << what;
            // The formatted text stays selected.
            EXPECT_EQ(Kept(Sel().createRange().text(), command), Kept(selected, command)) << what;
            ExpectUndoRestores(what.c_str());
            Rebase();
        }
    }
}

TEST_F(FormattingShortLines, SwitchesGoOnInEachLineAndOffAgain)
{
    const QString task4 = "<DIV align=justify>" + Indent + "Task 4: Downloading News</DIV>";
    const QString task5 = "<DIV align=justify>" + Indent + "Task 5: Searching the Catalogue</DIV>";
    // The selection starts three letters into Downloading and ends three letters into Searching.
    // Bold therefore comes in two pieces: one closing at the end of the first line and one
    // starting after the second line's indent.
    Select(Between("Downloading", 3, "Searching", 3));
    ASSERT_TRUE(FormatSelectedText(Context(), "bold"));
    EXPECT_TRUE(Body().contains("<DIV align=justify>" + Indent + "Task 4: Dow<B>nloading News</B></DIV>"
                                + "<DIV align=justify>" + Indent + "<B>Task 5: Sea</B>rching the Catalogue</DIV>"))
        << Body().toStdString();
    // The same selection bolded again takes both pieces off.
    ASSERT_TRUE(FormatSelectedText(Context(), "bold"));
    EXPECT_TRUE(Body().contains(task4 + task5)) << Body().toStdString();

    // Whole lines get the tags after their indent; the empty line none.
    Rebase();
    Select(ElementsRange(Element("<DIV align=justify>", "Catalogue"), Element("<DIV align=justify>", "Reading")));
    ASSERT_TRUE(FormatSelectedText(Context(), "underline"));
    EXPECT_TRUE(Body().contains("<DIV align=justify>" + Indent + "<U>Task 5: Searching the Catalogue</U></DIV>"
                                + "<DIV align=justify>" + Indent + "</DIV>" + "<DIV align=justify>" + Indent
                                + "<U>Task 6: Reading <I>offline</I> at home</U></DIV>"))
        << Body().toStdString();
}
