/*
 * Checks the anchor list builders against the NotesBook book: which anchors each builder lists and
 * in what order, how an entry's text comes from its anchor, and how a page number comes from an
 * offset and a page height. Texts reduces the entries to their shown texts, so a whole list
 * compares in one expectation.
 */
#include "quillery/notes/NoteLinkLists.h"

#include "NotesBook.h"

#include <functional>

namespace {
QStringList Texts(const AnchorEntries &entries)
{
    QStringList texts;
    for (const AnchorEntry &entry : entries)
        texts << entry.text;
    return texts;
}
} // namespace

using NoteLinkLists = NotesBook;

TEST_F(NoteLinkLists, EachBuilderListsItsAnchors)
{
    const struct
    {
        const char *mode;
        std::function<AnchorEntries(const HtmlDocument &)> build;
        QStringList texts;
    } cases[] = {
        // The description anchor counts as a note here only; an id alone makes no note.
        {"all notes", [](const HtmlDocument &d) { return AllNotes(d, 600); },
         {"1", "2", "3", "note1", "Duredir_Book_Description_Name_False"}},
        {"bad notes", [](const HtmlDocument &d) { return BadNotes(d, 600); }, {"2", "3"}},
        // "#Note1" does not reach "note1": names compare with their case.
        {"empty notes", [](const HtmlDocument &d) { return EmptyNotes(d, 600); }, {"2", "3", "note1"}},
        {"all links", [](const HtmlDocument &d) { return AllLinks(d, 600); },
         {"link one", "again", "wrong case", "web", "href not found", "gone"}},
        // A web address without "#" is its own target, and names no anchor.
        {"empty links", [](const HtmlDocument &d) { return EmptyLinks(d, 600); },
         {"wrong case", "web", "href not found", "gone"}},
        {"links of n1", [](const HtmlDocument &d) { return LinksOfNote(d, "n1", 600); }, {"link one", "again"}},
        {"notes of dup", [](const HtmlDocument &d) { return NotesOfLink(d, "dup", 600); }, {"2", "3"}},
        {"notes of a blank target", [](const HtmlDocument &d) { return NotesOfLink(d, "  ", 600); }, {}},
    };
    // Besides the texts, every entry's page must equal AnchorPage of its element's top with the
    // same height of 600, whichever builder made it.
    for (const auto &c : cases) {
        const AnchorEntries entries = c.build(Doc());
        EXPECT_EQ(Texts(entries), c.texts) << c.mode;
        for (const AnchorEntry &entry : entries)
            EXPECT_EQ(entry.page, AnchorPage(entry.element.offsetTop(), 600)) << c.mode;
    }
}

TEST_F(NoteLinkLists, EntryTexts)
{
    // "abcd efghi " is 11 characters. Four copies cut to 40 end in "abcd ef", with no trailing
    // blank, so trimming leaves it whole.
    const QString forty = QStringLiteral("abcd efghi ").repeated(4).left(40); // its last blank 3 characters from the end
    const struct
    {
        const char *html;
        bool note;
        QString text;
    } cases[] = {
        {"<A name=x>  some\r\nwords  </A>", true, "some words"},
        {"<A name=\" nm \"></A>", true, "nm"},
        {"<A name=\"   \"></A>", true, "name not found"},
        {"<A href=\"#\"><IMG src=a.jpg></A>", false, "href not found"},
        {"<A href=\"x.htm# tgt \"></A>", false, "tgt"},
    };
    for (const auto &c : cases) {
        Doc().body().setInnerHTML(QString::fromUtf8(c.html));
        EXPECT_EQ(AnchorEntryText(Doc().body().children().item(0), c.note), c.text) << c.html;
    }
    const struct
    {
        QString inner, text;
    } lengths[] = {
        {forty, forty.trimmed()},
        {forty + QStringLiteral("x"), QStringLiteral("abcd efghi abcd efghi abcd efghi abcd")},
        {QStringLiteral("y").repeated(45), QStringLiteral("y").repeated(40)},
    };
    // At exactly 40 characters the text stays whole. At 41 it is cut back to its last blank within
    // 40, ending at "abcd". Forty-five y's, with no blank, are cut hard at 40.
    for (const auto &c : lengths) {
        Doc().body().setInnerHTML(QStringLiteral("<A name=n>") + c.inner + QStringLiteral("</A>"));
        EXPECT_EQ(AnchorEntryText(Doc().body().children().item(0), true), c.text) << c.inner.toStdString();
    }
}

TEST(AnchorPage, PageFromOffset)
{
    const struct
    {
        int top;
        double height;
        const char *page;
    } cases[] = {{0, 600, "1"}, {599, 600, "1"}, {600, 600, "2"}, {600, 599.6, "2"}, {1197, 599.4, "2"}, {50, 0, ""},
                 {50, 0.4, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(AnchorPage(c.top, c.height), QString::fromLatin1(c.page)) << c.top << " " << c.height;
}

