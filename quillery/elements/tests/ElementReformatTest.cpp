// Re-formatting chosen entries in one command, taken back by one editor undo.
#include "ElementsBook.h"

#include "platform/scoped/ScopedChange.h"
#include "platform/web/HtmlStyle.h"
#include "quillery/core/OpenBook.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/elements/ElementReformat.h"

#include <QString>
#include <QStringList>

class ElementReformat : public ElementsBook
{
protected:
    // Re-formats the entries of `kind` at the given list rows.
    int Reformat(const QString &kind, const QString &action, std::initializer_list<int> rows,
                 const QString &userHtml = {})
    {
        const std::vector<BrowserEntry> entries = Collect(kind);
        std::vector<HtmlElement> chosen;
        for (int row : rows)
            chosen.push_back(entries.at(size_t(row)).element);
        return ReformatElements(Context(), kind, action, chosen, userHtml);
    }
    void ExpectOneUndoRestores()
    {
        UndoRedo(Doc(), QStringLiteral("undo"));
        EXPECT_EQ(Body(), bodyBefore);
    }

    ScopedChange<bool> saved{BookSaved, true};
};

TEST_F(ElementReformat, DeletingEntriesTwoFiveAndNine)
{
    QString body;
    for (int i = 1; i <= 10; ++i)
        body += "<SPAN id=title><DIV align=center>T" + QString::number(i) + "</DIV></SPAN>";
    Load(body);
    EXPECT_EQ(Reformat(QStringLiteral("titles"), QStringLiteral("delete"), {1, 4, 8}), 3);
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(Texts(Collect(QStringLiteral("titles"))), (QStringList{"T1", "T3", "T4", "T6", "T7", "T8", "T10"}));
    ExpectOneUndoRestores();
}

// Far more entries than the engine keeps undo steps: still one undo, and a
// redo puts the whole command back.
TEST_F(ElementReformat, ThreeHundredEntriesUndoInOneStep)
{
    QString body;
    for (int i = 1; i <= 300; ++i)
        body += "<SPAN id=title><DIV align=center>T" + QString::number(i) + "</DIV></SPAN>";
    Load(body);
    const std::vector<BrowserEntry> entries = Collect(QStringLiteral("titles"));
    ASSERT_EQ(entries.size(), 300u);
    std::vector<HtmlElement> chosen;
    for (const BrowserEntry &entry : entries)
        chosen.push_back(entry.element);
    EXPECT_EQ(ReformatElements(Context(), QStringLiteral("titles"), QStringLiteral("paragraph"), chosen, {}), 300);
    const QString reformatted = Body();
    EXPECT_TRUE(Collect(QStringLiteral("titles")).empty());
    ExpectOneUndoRestores();
    UndoRedo(Doc(), QStringLiteral("redo"));
    EXPECT_EQ(Body(), reformatted);
}

TEST_F(ElementReformat, ActionsOnTheirKinds)
{
    const QString mark = QStringLiteral("<FONT style=\"BACKGROUND-COLOR: #ffb848\">marked</FONT>");
    const struct {
        QString kind, action, body;
        QString userHtml;
        QString absentHtml; // what must be gone from the body
    } cases[] = {
        {"short paragraphs", "title", Para("&nbsp;&nbsp;Short one") + Para("Long enough paragraph."), {},
         "align=justify>&nbsp;&nbsp;Short"},
        {"pictures", "delete", Para("Text") + Para("<IMG src=\"a.png\">") + Para("After"), {}, "a.png"},
        {"bad sentence ends", "user text/tag", Para("Old words"), "Type tag/text here. FOR EXPERTS ONLY", "Old"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        Load(c.body);
        EXPECT_EQ(Reformat(c.kind, c.action, {0}, c.userHtml), 1);
        EXPECT_FALSE(Body().contains(c.absentHtml)) << Body().toStdString();
        ExpectOneUndoRestores();
    }
    // A picture alone in its paragraph takes the paragraph with it.
    Load(Para("Text") + Para("<IMG src=\"a.png\">") + Para("After"));
    Reformat(QStringLiteral("pictures"), QStringLiteral("delete"), {0});
    EXPECT_EQ(Doc().all().tags(QStringLiteral("DIV")).length(), 2);
    // The title holds the paragraph's text in the book's title markup.
    Load(Para("&nbsp;&nbsp;Short one"));
    Reformat(QStringLiteral("short paragraphs"), QStringLiteral("title"), {0});
    EXPECT_EQ(Texts(Collect(QStringLiteral("titles"))), QStringList{"Short one"});
    // Unmarking keeps the FONT element but no longer lists it.
    Load(Para(mark + " and " + mark));
    EXPECT_EQ(Reformat(QStringLiteral("marks"), QStringLiteral("unmark"), {0, 1}), 2);
    EXPECT_EQ(Doc().getElementsByTagName(QStringLiteral("FONT")).length(), 2);
    EXPECT_TRUE(Collect(QStringLiteral("marks")).empty());
    ExpectOneUndoRestores();
}

TEST_F(ElementReformat, TheSkippedItalicIsNotTheOneChanged)
{
    Load("<SPAN id=title><DIV align=center>Title <I>skipped</I></DIV></SPAN>" + Para("Text <I>listed</I> here."));
    EXPECT_EQ(Reformat(QStringLiteral("italic (I)"), QStringLiteral("delete"), {0}), 1);
    EXPECT_TRUE(Body().contains(QStringLiteral("skipped")));
    EXPECT_FALSE(Body().contains(QStringLiteral("listed")));
}

TEST_F(ElementReformat, NothingChangedCountsNothingAndKeepsTheBookSaved)
{
    Load(Para("One.") + Para("Two.") + "<FONT color=red>m</FONT>");
    const std::vector<BrowserEntry> paragraphs = Collect(QStringLiteral("bad ends (user)"), {50, "x", {}});
    ASSERT_EQ(paragraphs.size(), 2u);
    // Another case of an action's name does nothing.
    EXPECT_EQ(ReformatElements(Context(), QStringLiteral("bad ends (user)"), QStringLiteral("Title"),
                               {paragraphs[0].element}, {}),
              0);
    // An entry whose element left the book is passed over; the others still count.
    HtmlElement gone = paragraphs[0].element;
    gone.setOuterHTML(QString());
    BookSaved = true;
    EXPECT_EQ(ReformatElements(Context(), QStringLiteral("bad ends (user)"), QStringLiteral("delete"),
                               {paragraphs[0].element, paragraphs[1].element}, {}),
              1);
    // Unmarking what bears no mark colour changes nothing and counts nothing.
    const HtmlElement font = Doc().getElementsByTagName(QStringLiteral("FONT")).item(0);
    BookSaved = true;
    EXPECT_EQ(ReformatElements(Context(), QStringLiteral("marks"), QStringLiteral("unmark"), {font}, {}), 0);
    EXPECT_TRUE(BookSaved);
}
