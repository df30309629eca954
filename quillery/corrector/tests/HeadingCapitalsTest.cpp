/*
 * Tests for the commands that capitalise the book's author, title, titles and subtitles, and that
 * exchange the author and title headings. The texts change while ids, colours and anchors stay.
 * Both commands return false when the headings they need are missing, and each change undoes as a
 * whole.
 */
#include "quillery/corrector/HeadingCapitals.h"

#include "CorrectorBookView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"

#include <QString>

class HeadingCapitals : public CorrectorBookView
{
protected:
    // The exchange rewrites CurrentBookAuthor and CurrentBookTitle, so both are held in scoped
    // changes for the test.
    ScopedChange<QString> author{CurrentBookAuthor};
    ScopedChange<QString> title{CurrentBookTitle};
};

TEST_F(HeadingCapitals, CapitalsKeepIdsAndLinks)
{
    ASSERT_TRUE(CapitalizeElements(Context(), "book author"));
    EXPECT_TRUE(Body().startsWith("<H2 id=BookAuthor align=center><FONT color=#ff0000><B>IVAN PETROV</B>"));
    ExpectUndoRestores("book author");

    Rebase();
    ASSERT_TRUE(CapitalizeElements(Context(), "titles"));
    EXPECT_TRUE(Body().contains("<A id=lwb__1 name=lwn__1></A><SPAN id=title><DIV align=center><FONT "
                                "color=#001950><B>CHAPTER ONE</B>"));
    EXPECT_TRUE(Body().contains("<B>CHAPTER TWO</B>"));
    EXPECT_EQ(Doc().getElementsByName("title").length(), 2);
    EXPECT_EQ(status.panels.value("msg"), "");
    ExpectUndoRestores("titles");
}

TEST_F(HeadingCapitals, NothingWithoutTheHeadings)
{
    // Deleting the second H2 leaves the book without its title heading, so neither capitalising it
    // nor the exchange has anything to work on.
    Doc().all().tags("H2").item(1).setOuterHTML(QString());
    Rebase();
    EXPECT_FALSE(CapitalizeElements(Context(), "book title"));
    EXPECT_FALSE(ExchangeBookAuthorTitle(Context()));
    Element("<SPAN id=subtitle>").setOuterHTML(QString());
    Rebase();
    EXPECT_FALSE(CapitalizeElements(Context(), "subtitles"));
    EXPECT_EQ(Body(), bodyBefore);
    EXPECT_TRUE(BookSaved);
}

TEST_F(HeadingCapitals, ExchangeEscapesTheTexts)
{
    Element("<H2 id=BookTitle").setOuterHTML("<H2 id=BookTitle align=center><B>A &amp; &lt;B&gt;</B></H2>");
    Rebase();
    ASSERT_TRUE(ExchangeBookAuthorTitle(Context()));
    EXPECT_TRUE(Body().startsWith("<H2 id=BookAuthor align=center><FONT color=#ff0000><B>A &amp; &lt;B&gt;</B></FONT>"
                                  "</H2><H2 id=BookTitle align=center><FONT color=#B90000><B>Ivan Petrov</B></FONT></H2>"));
    // The globals get the unescaped texts while the body keeps the entities.
    EXPECT_EQ(CurrentBookAuthor, "A & <B>");
    EXPECT_EQ(CurrentBookTitle, "Ivan Petrov");
    ExpectUndoRestores("exchange");
}
