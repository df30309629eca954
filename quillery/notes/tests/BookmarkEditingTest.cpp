#include "quillery/notes/BookmarkEditing.h"

#include "BookmarkBook.h"

#include "platform/web/ElementCollection.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"

#include <QString>
#include <QStringList>

namespace {
class BookmarkEditing : public BookmarkBook
{
protected:
    std::vector<HtmlElement> ListedBookmarks()
    {
        std::vector<HtmlElement> all;
        for (const AnchorEntry &entry : AllBookmarks(Doc(), 0))
            all.push_back(entry.element);
        return all;
    }
};
} // namespace

// The importers' numbers are taken already: a new bookmark takes the next free one.
TEST_F(BookmarkEditing, AddBookmarkTakesAFreeNumber)
{
    SelectText(QStringLiteral("plain"));
    int counter = 0;
    EXPECT_EQ(AddBookmark(Context(), counter), NoteEditOutcome::Done);
    EXPECT_EQ(counter, 3);
    EXPECT_TRUE(Body().contains(QStringLiteral("<A id=lwb__3 name=lwn__3>plain</A> words"))) << Body().toStdString();
    ExpectUndoneWhole();
}

TEST_F(BookmarkEditing, AddBookmarkRefusals)
{
    int counter = 0;
    selectionOf(Doc()).empty();
    EXPECT_EQ(AddBookmark(Context(), counter), NoteEditOutcome::NoSelection);
    ExpectUnchanged();
    ASSERT_TRUE(selectionOf(Doc()).selectControl(Doc().getElementsByTagName("IMG").item(0)));
    EXPECT_EQ(AddBookmark(Context(), counter), NoteEditOutcome::NoText);
    ExpectUnchanged();
    EXPECT_EQ(counter, 0);
}

// Numbers in use as an id or a name under any of the three prefixes are all skipped.
TEST_F(BookmarkEditing, NextFreeNumberSkipsEveryClash)
{
    const QString prefixes[] = {BookmarkIdPrefix, NoteIdPrefix, LinkIdPrefix};
    QString taken;
    for (int n = 3; n <= 22; ++n)
        taken += QStringLiteral("<A %1=%2%3>x</A>")
                     .arg(QLatin1String(n % 2 ? "id" : "name"), prefixes[n % 3], QString::number(n));
    Doc().body().insertAdjacentHTML(QStringLiteral("beforeEnd"), QStringLiteral("<DIV>") + taken + "</DIV>");
    EXPECT_EQ(NextFreeBookmarkNumber(Doc(), 0), 23);
    EXPECT_EQ(NextFreeBookmarkNumber(Doc(), 30), 31);
}

TEST_F(BookmarkEditing, CounterOfTheList)
{
    const struct
    {
        const char *names;
        int counter;
    } cases[] = {
        {"lwn__5", 0}, // no "|": the importers' form
        {"toc lwn__|7,lwn__|12,x|40", 12}, // "x|40" lacks the note prefix
        {"lwn__| 9 ", 9},
    };
    for (const auto &c : cases) {
        AnchorEntries entries;
        for (const QString &name : QString::fromLatin1(c.names).split(QLatin1Char(','))) {
            HtmlElement anchor = Doc().createElement(QStringLiteral("A"));
            anchor.setAttribute(QStringLiteral("name"), name);
            entries.push_back({anchor, {}, {}});
        }
        EXPECT_EQ(BookmarkCounterOf(entries), c.counter) << c.names;
    }
}

TEST_F(BookmarkEditing, AddBookmarkLink)
{
    int counter = 0;
    SelectText(QStringLiteral("plain"));
    EXPECT_EQ(AddBookmarkLink(Context(), Named("lwn__1"), counter), NoteEditOutcome::Done);
    EXPECT_TRUE(Body().contains(QStringLiteral("<A id=lwl__3 href=\"#lwn__1\">plain</A>"))) << Body().toStdString();
    EXPECT_EQ(counter, 3);
    ExpectUndoneWhole();
    // A name numbered after its "|" gives the link that number; the counter stays.
    counter = 0;
    SelectText(QStringLiteral("words"));
    EXPECT_EQ(AddBookmarkLink(Context(), Named("toc lwn__|7"), counter), NoteEditOutcome::Done);
    EXPECT_TRUE(Body().contains(QStringLiteral("<A id=lwl__7 href=\"#toc lwn__|7\">words</A>"))) << Body().toStdString();
    EXPECT_EQ(counter, 0);
    ExpectUndoneWhole();
    BookSaved = true;
    selectionOf(Doc()).empty();
    EXPECT_EQ(AddBookmarkLink(Context(), Named("n3"), counter), NoteEditOutcome::NoText);
    ExpectUnchanged();
}

// The typed address reaches the book as the attribute's value, never as markup.
TEST_F(BookmarkEditing, AddOuterLinkTakesTheAddressAsTyped)
{
    const QString url = QStringLiteral("http://example.org/?a=1&b=\"2\"><B>x</B>");
    SelectText(QStringLiteral("plain"));
    EXPECT_EQ(AddOuterLink(Context(), url), NoteEditOutcome::Done);
    const HtmlElement link = LinkWithText(QStringLiteral("plain"));
    EXPECT_EQ(link.getAttribute(QStringLiteral("href"), 2), url);
    EXPECT_TRUE(link.id().isEmpty());
    EXPECT_EQ(Doc().getElementsByTagName("B").length(), 0);
    ExpectUndoneWhole();
    // With only a caret the link is empty and stands at the caret.
    PutCaretBefore(QStringLiteral("plain"));
    EXPECT_EQ(AddOuterLink(Context(), QStringLiteral("http://e.org/")), NoteEditOutcome::Done);
    EXPECT_TRUE(Body().contains(QStringLiteral("with <A href=\"http://e.org/\"></A>plain"))) << Body().toStdString();
    ExpectUndoneWhole();
    BookSaved = true;
    EXPECT_EQ(AddOuterLink(Context(), QString()), NoteEditOutcome::NoText);
    ExpectUnchanged();
}

// A bookmark goes with every link to it, the two side by side included; its text stays.
TEST_F(BookmarkEditing, RemoveBookmarkWithItsLinks)
{
    EXPECT_EQ(RemoveBookmarks(Context(), {Named("lwn__1")}), 1);
    EXPECT_TRUE(Body().contains(QStringLiteral("Chapter one begins"))) << Body().toStdString();
    EXPECT_TRUE(Body().contains(QStringLiteral("See the firstagain and <A href="))) << Body().toStdString();
    EXPECT_EQ(LinksOfNote(Doc(), QStringLiteral("n3"), 0).size(), 1u);
    ExpectUndoneWhole();
}

// Clearing all unwraps the listed bookmarks and their links only: web links,
// id-only anchors and links to no bookmark stay, and no word is lost.
TEST_F(BookmarkEditing, ClearAllKeepsEverythingElse)
{
    const QString textBefore = Doc().body().innerText();
    EXPECT_EQ(RemoveBookmarks(Context(), ListedBookmarks()), 3);
    EXPECT_EQ(Doc().body().innerText(), textBefore);
    EXPECT_EQ(Doc().anchors().length(), 1); // the id-only one
    QStringList hrefs;
    for (int i = 0; i < Doc().links().length(); ++i)
        hrefs << Doc().links().item(i).getAttribute(QStringLiteral("href"), 2);
    EXPECT_EQ(hrefs, QStringList({"http://example.org/a", "#missing", "http://example.org/end"}));
    ExpectUndoneWhole();
}

// Entries kept from an earlier build may point at anchors that have left the
// book; a link inside a bookmark outlives it.
TEST_F(BookmarkEditing, StaleAndNestedAnchors)
{
    HtmlElement third = Named("n3");
    ASSERT_TRUE(third.setInnerHTML(QStringLiteral("third <A href=\"http://example.org/in\">inner</A>")));
    const HtmlElement first = Named("lwn__1");
    first.parentElement().setOuterHTML(QString());
    Settle(); // the preparation is an undo unit of its own
    bodyBefore = Body();
    BookSaved = true; // the preparation is no edit under test
    EXPECT_EQ(RemoveBookmarks(Context(), {first}), 0);
    ExpectUnchanged();
    ASSERT_EQ(third.all().length(), 1) << Body().toStdString();
    EXPECT_EQ(RemoveBookmarks(Context(), {first, third}), 1);
    EXPECT_TRUE(Body().contains(QStringLiteral("third <A href=\"http://example.org/in\">inner</A> here")))
        << Body().toStdString();
    EXPECT_EQ(UnwrapLinks(Context(), {LinkWithText(QStringLiteral("gone")), first}), 1);
    EXPECT_TRUE(Body().contains(QStringLiteral("id only</A> gone <A"))) << Body().toStdString();
}
