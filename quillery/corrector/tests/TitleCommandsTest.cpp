/*
 * Tests for the commands that convert subtitles, titles and page breaks, and that build, remove
 * and rebuild the table of contents linked to every title. Each conversion must keep hand-set
 * colours and undo as a single step, even over more than a hundred elements.
 * FormatAsPlainParagraph is tested directly on title markup. The contents heading follows
 * DefaultTextEncoding, and the anchors put into titles survive removing the contents.
 */
#include "quillery/corrector/TitleCommands.h"
#include "quillery/editor/ElementConverters.h"

#include "CorrectorBookView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"

#include <QString>

class TitleCommands : public CorrectorBookView
{
protected:
    // `html` after the book's only subtitle, as the starting point of the test.
    void AddAfterSubtitle(const QString &html)
    {
        Element("<SPAN id=subtitle>").insertAdjacentHTML("afterEnd", html);
        Rebase();
    }
    // Builds subtitle markup as the converters write it, with the default subtitle colour unless
    // another is given.
    static QString Subtitle(const QString &text, const QString &colour = "#007373")
    {
        return "<SPAN id=subtitle><DIV align=center><FONT color=" + colour + "><B>" + text
               + "</B></FONT></DIV></SPAN>";
    }
    // The contents tests set DefaultTextEncoding to choose the heading's language, so it is held
    // in a scoped change.
    ScopedChange<QString> encoding{DefaultTextEncoding};
};

TEST_F(TitleCommands, SubtitlesBecomeTitlesAndBack)
{
    // The second subtitle's colour was changed by hand: it keeps it.
    AddAfterSubtitle(Subtitle("Ice", "#123456"));
    ConvertSubtitlesToTitles(Context());
    EXPECT_FALSE(Body().contains("subtitle"));
    EXPECT_TRUE(Body().contains("<SPAN id=title><DIV align=center><FONT color=#001950><B>The thaw</B>"));
    EXPECT_TRUE(Body().contains("<SPAN id=title><DIV align=center><FONT color=#123456><B>Ice</B>"));
    EXPECT_FALSE(BookSaved);
    ExpectUndoRestores("subtitles to titles");

    ConvertTitlesToSubtitles(Context());
    // Three subtitles in the default colour: the two former titles and the book's own subtitle,
    // while Ice keeps its own colour.
    EXPECT_EQ(Body().count("<SPAN id=subtitle><DIV align=center><FONT color=#007373>"), 3);
    ExpectUndoRestores("titles to subtitles");
}

TEST_F(TitleCommands, MoreElementsThanTheEngineKeepsUndoStillWhole)
{
    AddAfterSubtitle(Subtitle("Ice").repeated(120));
    ConvertSubtitlesToTitles(Context());
    // The 120 added subtitles and the book's own one make 121 new titles, and the two chapter
    // titles bring the count to 123.
    EXPECT_EQ(Body().count("<SPAN id=title>"), 123);
    ExpectUndoRestores("121 subtitles");
}

TEST_F(TitleCommands, TitlesAndSubtitlesBecomeParagraphs)
{
    AddAfterSubtitle(Subtitle("Ice") + Subtitle("Mud"));
    ConvertTitlesAndSubtitlesToParagraphs(Context());
    EXPECT_FALSE(Body().contains("title"));
    EXPECT_TRUE(Body().contains("<DIV align=justify>" + Indent + "Chapter One</DIV>"));
    EXPECT_TRUE(Body().contains("<DIV align=justify>" + Indent + "Mud</DIV>")) << Body().toStdString();
    EXPECT_EQ(status.panels.value("msg"), QString());
    ExpectUndoRestores("to paragraphs");

    // Nothing to convert: the book is unchanged but counted as changed.
    ConvertTitlesAndSubtitlesToParagraphs(Context());
    Rebase();
    ConvertTitlesAndSubtitlesToParagraphs(Context());
    EXPECT_EQ(Body(), bodyBefore);
    EXPECT_FALSE(BookSaved);
}

TEST_F(TitleCommands, PlainParagraphKeepsInlineTagsButBoldAndItalic)
{
    const struct
    {
        const char *title;
        const char *paragraph;
    } cases[] = {
        {"<SPAN id=title><DIV align=center><FONT color=#001950><B>Chapter&nbsp; <I>One</I></B></FONT></DIV></SPAN>",
         "Chapter One"},
        {"<SPAN id=subtitle><DIV align=center><FONT color=#007373>A <SUP>2</SUP> &lt;b&gt;</FONT></DIV></SPAN>",
         "A <SUP>2</SUP> \u2039b\u203A"},
        {"<SPAN id=title><DIV align=center>Line<BR>two</DIV></SPAN>", "Line<BR>two"},
        {"<SPAN id=title></SPAN>", ""},
    };
    for (const auto &c : cases) {
        QString html = QString::fromUtf8(c.title);
        FormatAsPlainParagraph(html);
        EXPECT_EQ(html, "<DIV align=justify>" + Indent + QString::fromUtf8(c.paragraph) + "</DIV>") << c.title;
    }
}

TEST_F(TitleCommands, PageBreaksBecomeEmptyParagraphs)
{
    // With no page break in the book, both the body and the saved state stay as they were.
    RemoveAllPageBreaks(Context());
    EXPECT_EQ(Body(), bodyBefore);
    EXPECT_TRUE(BookSaved);

    AddAfterSubtitle("<HR><DIV align=justify>" + Indent + "Between</DIV><HR>");
    RemoveAllPageBreaks(Context());
    const QString empty = "<DIV align=justify>" + Indent + "</DIV>";
    EXPECT_TRUE(Body().contains(empty + "<DIV align=justify>" + Indent + "Between</DIV>" + empty));
    EXPECT_FALSE(Body().contains("<HR>"));
    ExpectUndoRestores("page breaks");
}

TEST_F(TitleCommands, ContentsLinkEveryTitleAndUndoWhole)
{
    AddAfterSubtitle("<SPAN id=title><DIV align=center><FONT color=#001950><B>Three&nbsp;</B></FONT></DIV></SPAN>");
    DefaultTextEncoding = "Win1250";
    EXPECT_FALSE(ContentsExist(Context()));
    EXPECT_TRUE(ToggleContents(Context()));
    // Entry n links with id lwl__n to anchor lwn__n, which the command puts into the n-th title;
    // the no-break space after Three turns into a plain space.
    const QString entry = "<DIV align=justify><A id=lwl__%1 href=\"#lwn__%1\">%2</A></DIV>";
    const QString block = "<SPAN id=BCONTENTS><DIV align=center><B><FONT color=#0000ff>Table of Content</FONT></B></DIV>"
                          "<DIV align=justify>" + Indent + "</DIV>"
                          + entry.arg(0).arg("Chapter One") + entry.arg(1).arg("Chapter Two")
                          + entry.arg(2).arg("Three ") + "</SPAN>";
    // The block sits right after the heading that ends with Spring Waters.
    EXPECT_TRUE(Body().contains("Spring Waters</B></FONT></H2>" + block)) << Body().toStdString();
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(Body().count(QString("<SPAN id=title><A id=lwb__%1 name=lwn__%1>").arg(n)), 1) << n;
    EXPECT_TRUE(ContentsExist(Context()));
    ExpectUndoRestores("contents");
}

TEST_F(TitleCommands, ContentsBuiltTwiceKeepOneAnchorAndNoteLinks)
{
    Element("<SPAN id=title>", "Chapter Two").setOuterHTML(
        "<SPAN id=title><DIV align=center><FONT color=#001950><B>Chapter Two<A href=\"#n7\">7</A></B></FONT></DIV></SPAN>");
    Rebase();
    DefaultTextEncoding = "Win1251";
    ToggleContents(Context());
    const QString built = Body();
    EXPECT_TRUE(built.contains(QString::fromUtf8("СОДЕРЖАНИЕ")));
    // The note link inside the title is flattened into the entry's text.
    EXPECT_TRUE(built.contains("href=\"#lwn__1\">Chapter Two 7</A>"));
    EXPECT_TRUE(built.contains("<SPAN id=title><A id=lwb__1 name=lwn__1></A><DIV align=center>"));

    // Toggling off returns false and removes the block but keeps the title anchors, so building
    // again gives back exactly the first body, with the note link only once.
    EXPECT_FALSE(ToggleContents(Context()));
    EXPECT_FALSE(Body().contains("BCONTENTS"));
    EXPECT_TRUE(Body().contains("<A id=lwb__0 name=lwn__0>"));
    EXPECT_TRUE(ToggleContents(Context()));
    EXPECT_EQ(Body().toStdString(), built.toStdString());
    EXPECT_EQ(Body().count("<A href=\"#n7\">7</A>"), 1);
}

TEST_F(TitleCommands, ContentsWithoutHeadingsGoBeforeTheFirstDivision)
{
    // Both H2 headings are removed, so there is no heading to put the contents after.
    for (int i = 0; i < 2; ++i)
        Doc().all().tags("H2").item(0).setOuterHTML(QString());
    Rebase();
    MakeNewContents(Context());
    // Not inside the first title, whose division is the book's first.
    EXPECT_TRUE(Body().startsWith("<BR><A id=lwb__1 name=lwn__1></A><SPAN id=BCONTENTS>")) << Body().toStdString();
    ExpectUndoRestores("contents without headings");
}
