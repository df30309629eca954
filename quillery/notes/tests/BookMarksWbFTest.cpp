/*
 * Tests the bookmarks window that BookMarksWbF builds over the shared bookmark book. The tests
 * cover opening, with its bookmark and outer-link lists, and clicks on the list pages that choose
 * entries and switch the right column between a bookmark's links and the outer links. They also
 * cover refused commands, whose messages leave the book unchanged and saved, the outer-link entry
 * fields, adding and removing through the buttons, and the position column that follows the name
 * list's height and scroll. Each test opens the window through the fixture, which counts jumps
 * requested by double clicks.
 */
#include "quillery/notes/BookMarksWbF.h"

#include "BookmarkBook.h"

#include "platform/scoped/ScopedChange.h"
#include "platform/web/DomEvents.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlStyle.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/notes/BookmarkPages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {
class BookMarksWbFTest : public BookmarkBook
{
protected:
    void TearDown() override
    {
        // Deleted before the base teardown: the window was handed a getter returning the fixture's
        // view, so it must be gone before the book it shows is torn down.
        delete OpenBookMarksWbF();
        BookmarkBook::TearDown();
    }
    BookMarksWbWindow &Open()
    {
        // The first callback hands the window the book's view; the second only counts jumps, which
        // the double-click test reads back.
        BookMarksWbWindow *window = BookMarksWbF({[this] { return &view; }, [this] { ++jumps; }}, nullptr);
        window->show();
        // Settles pending work so the list pages are built before any test reads them.
        Settle();
        return *window;
    }
    // A click on the list's entry (-1: beside the entries), as the list's page reports it.
    static void Click(HtmlView *list, int entry, bool ctrl = false, bool twice = false)
    {
        DomEvent event;
        event.type = QLatin1String(twice ? "dblclick" : "click");
        event.ctrlKey = ctrl;
        // Entries are found by their numeric id; -1 targets the page body, which is how a click
        // beside the rows is modelled.
        event.srcElement = entry >= 0 ? list->document().getElementById(QString::number(entry)) : list->document().body();
        // fire returns false when the page handler cancels the default action, so a click never
        // navigates the list page.
        EXPECT_FALSE(DomWindow::of(list->document()).fire(event)); // the entry's href is never followed
    }
    static QStringList Texts(const AnchorEntries &entries)
    {
        QStringList texts;
        for (const AnchorEntry &entry : entries)
            texts << entry.text;
        return texts;
    }
    // The entries' texts as the list's page shows them.
    static QStringList Shown(HtmlView *list)
    {
        QStringList texts;
        // Stops at the first missing id, so this relies on rows numbered 0, 1, 2… without gaps.
        for (HtmlElement entry; (entry = list->document().getElementById(QString::number(texts.size())));)
            texts << entry.innerText();
        return texts;
    }
    static bool Highlighted(HtmlView *list, int entry)
    {
        // Compares the inline style string exactly, so a color written in another form would read
        // as not highlighted.
        return list->document().getElementById(QString::number(entry)).style().backgroundColor() == "#191970";
    }

    int jumps = 0;
    // Fixes the page size at 600 for the fixture's life; ScopedChange restores the global
    // afterwards.
    ScopedChange<double> pageHeight{VScrollPageSize, 600};
};
} // namespace

TEST_F(BookMarksWbFTest, OpeningListsBookmarksAndOuterLinks)
{
    // Markup characters in a bookmark's text check that the lists show them as text and that the
    // generated pages still lint clean.
    Named("n3").setInnerText(QStringLiteral("a<b & \"c\""));
    BookMarksWbWindow &w = Open();
    EXPECT_EQ(Texts(w.Bookmarks()), QStringList({"one", "Contents", "a<b & \"c\""}));
    // "toc lwn__|7" is the only name with a "|" number here, so the counter starts at 7.
    EXPECT_EQ(w.BookmarkCounter, 7); // from the "|" name
    EXPECT_EQ(Shown(w.BookmarksNamesL), QStringList({"one", "Contents", "a<b & \"c\""}));
    EXPECT_EQ(w.BookmarkPosL->document().getElementsByTagName("DIV").length(), 4); // three rows and the tail
    EXPECT_TRUE(w.OuterLinksListed());
    EXPECT_EQ(Texts(w.ListedLinks()), QStringList({"the web", "gone", "after"}));
    EXPECT_EQ(w.Label4->text(), "       outer link name");
    EXPECT_EQ(w.Label5->text(), "click on bookmark name to see its links");
    EXPECT_TRUE(w.Label5->isVisible());
    // The generated pages are well-formed HTML.
    QTemporaryDir dir;
    // "<&>" checks that the outer-link field page escapes its argument.
    const QString pages[] = {BookmarkEntriesPage(w.Bookmarks()), BookmarkPageColumn(w.Bookmarks()),
                             OuterLinkFieldPage(QStringLiteral("<&>"))};
    for (const QString &page : pages) {
        QFile file(dir.filePath(QStringLiteral("page.htm")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(page.toUtf8());
        file.close();
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), file.fileName()});
        ASSERT_TRUE(lint.waitForFinished());
        EXPECT_EQ(lint.exitCode(), 0) << page.toStdString();
        // Any warning on stderr fails the page even when xmllint exits with 0.
        EXPECT_EQ(lint.readAllStandardError(), QByteArray()) << page.toStdString();
    }
}

TEST_F(BookMarksWbFTest, ClicksChooseEntriesAndTheirLinks)
{
    BookMarksWbWindow &w = Open();
    Click(w.BookmarksNamesL, 0);
    EXPECT_EQ(w.GetChosenBookmark(), 0);
    EXPECT_FALSE(w.OuterLinksListed());
    // Entry 0 is "one"; exactly two links point at it, side by side.
    EXPECT_EQ(Texts(w.ListedLinks()), QStringList({"the first", "again"}));
    EXPECT_EQ(w.Label4->text(), "bookmark link name");
    EXPECT_EQ(w.Label5->text(), "click here to see outer links");
    // Ctrl adds an entry; the first highlighted one counts.
    Click(w.BookmarksNamesL, 2, true);
    EXPECT_TRUE(Highlighted(w.BookmarksNamesL, 0));
    EXPECT_TRUE(Highlighted(w.BookmarksNamesL, 2));
    // With "one" and "third" both highlighted, the lower-numbered one is reported.
    EXPECT_EQ(w.GetChosenBookmark(), 0);
    // A plain click chooses one again; a click beside the entries chooses none.
    Click(w.BookmarksNamesL, 2);
    EXPECT_FALSE(Highlighted(w.BookmarksNamesL, 0));
    // A plain click on "third" drops the earlier highlight and lists its single link.
    EXPECT_EQ(Texts(w.ListedLinks()), QStringList({"to third"}));
    Click(w.BookmarksRefL, 0);
    EXPECT_EQ(w.GetChosenLink(), 0);
    Click(w.BookmarksNamesL, -1);
    EXPECT_EQ(w.GetChosenBookmark(), -1);
    EXPECT_TRUE(w.ListedLinks().empty());
    // The hint goes back to the outer links.
    Click(w.BookmarksNamesL, 1);
    // The hint label switches back to the outer links and drops the chosen bookmark even though
    // one was just clicked.
    w.Label5_Click();
    EXPECT_EQ(w.GetChosenBookmark(), -1);
    EXPECT_TRUE(w.OuterLinksListed());
    EXPECT_EQ(w.ListedLinks().size(), 3u);
    // Double clicks move the book to the entry.
    Click(w.BookmarksNamesL, 2, false, true);
    Click(w.BookmarksRefL, 1, false, true);
    // Each double click requests one jump; the second, on the outer link "gone", also leaves the
    // book's selection on that text.
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(selectionOf(Doc()).createRange().text(), "gone");
}

TEST_F(BookMarksWbFTest, MessagesOfRefusedCommands)
{
    BookMarksWbWindow &w = Open();
    // Each preparation sets up the state in which the paired command must refuse: a bare caret, a
    // chosen bookmark with a caret, or an open outer-link entry with no URL typed.
    const auto caret = [this] { PutCaretBefore(QStringLiteral("plain")); };
    const auto bookmarkChosen = [this, &w] {
        PutCaretBefore(QStringLiteral("plain"));
        Click(w.BookmarksNamesL, 0);
    };
    const auto entryOpen = [this, &w] {
        w.Label5_Click();
        SelectText(QStringLiteral("plain"));
        w.AddRef_Click();
    };
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        void (BookMarksWbWindow::*action)();
        const char *english, *russian;
    } cases[] = {
        {"A", caret, &BookMarksWbWindow::Add_Click,
         "\"add bookmark\" operation failed: no word selected in the main window.", "Закладка не добавлена."},
        {"B", caret, &BookMarksWbWindow::AddRef_Click,
         "\"add outer link\" operation failed: nothing selected in the main window.", "Внешняя ссылка не добавлена: не выбран"},
        {"C", bookmarkChosen, &BookMarksWbWindow::AddRef_Click,
         "\"add bookmark link\" operation failed: nothing selected in the main window.", "Линк не добавлен"},
        {"D", entryOpen, &BookMarksWbWindow::doneLink_Click, "\"add outer link\" operation failed: URL is not inputed.",
         "Внешняя ссылка не добавлена: не введен URL."},
        {"E", [&w] { w.Label5_Click(); }, &BookMarksWbWindow::RemoveChosenBookmark,
         "\"remove bookmark\" operation failed: no bookmark has been selected.", "закладка не удалена"},
        {"F", [&w] { w.Label5_Click(); }, &BookMarksWbWindow::RemoveChosenLink,
         "\"remove link\" operation failed: no link has been selected in the right window.", "линк не убран"},
    };
    // Runs every case under both interface languages; the scoped change restores the setting after
    // each pass.
    for (const qint16 russian : {0, 1}) {
        ScopedChange<qint16> language(RussianInterface, russian);
        for (const auto &c : cases) {
            c.prepare();
            const QString message = MessageOf([&w, &c] { (w.*c.action)(); });
            // Only the start of the message is checked, so the trailing wording may vary.
            EXPECT_TRUE(message.startsWith(QString::fromUtf8(russian ? c.russian : c.english)))
                << c.name << ": " << message.toStdString();
            EXPECT_EQ(Body(), bodyBefore) << c.name;
            // A refusal must not mark the book unsaved, since BookmarkBook's SetUp leaves it
            // saved.
            EXPECT_TRUE(BookSaved) << c.name;
        }
    }
    // After D the entry is closed.
    EXPECT_FALSE(w.doneLink->isVisible());
    EXPECT_TRUE(w.Add->isVisible());
}

TEST_F(BookMarksWbFTest, OuterLinkEntry)
{
    BookMarksWbWindow &w = Open();
    // A marker on the clipboard checks, at the end, that adding the outer link leaves the
    // clipboard as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    SelectText(QStringLiteral("plain"));
    w.AddRef_Click();
    EXPECT_TRUE(w.OuterLinkEntry);
    EXPECT_TRUE(w.nameT->isVisible() && w.urlT->isVisible() && w.doneLink->isVisible());
    EXPECT_FALSE(w.Add->isVisible() || w.ClearAllRef->isVisible() || w.Label2->isVisible());
    // The name field is prefilled from the book's selection.
    EXPECT_EQ(w.nameT->document().body().innerText().trimmed(), "plain");
    // Cancelling leaves the book as it was, saved.
    w.CancelLink->click();
    EXPECT_EQ(Body(), bodyBefore);
    EXPECT_TRUE(BookSaved);
    EXPECT_TRUE(w.Add->isVisible());

    w.AddRef_Click();
    // The URL is typed into the bold element of the URL field's page, where the window reads it.
    w.urlT->document().getElementsByTagName("B").item(0).setInnerText(QStringLiteral("http://example.org/new"));
    w.doneLink->click();
    // A successful add is an edit, so the book is no longer saved.
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(LinkWithText(QStringLiteral("plain")).getAttribute(QStringLiteral("href"), 2), "http://example.org/new");
    EXPECT_TRUE(Texts(w.ListedLinks()).contains("plain"));
    // The URL field is emptied for the next entry.
    EXPECT_EQ(w.urlT->document().body().innerText().trimmed(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    EXPECT_FALSE(w.nameT->isVisible());
}

TEST_F(BookMarksWbFTest, AddAndRemoveThroughTheWindow)
{
    BookMarksWbWindow &w = Open();
    SelectText(QStringLiteral("plain"));
    w.Add->click();
    ASSERT_EQ(w.Bookmarks().size(), 4u);
    // The new bookmark "plain" sorts second in document order and takes 8, the number after the
    // counter of 7.
    EXPECT_EQ(NoteName(w.Bookmarks()[1].element), "lwn__8"); // after the "|7" name's number
    EXPECT_EQ(w.GetChosenBookmark(), -1);
    // A link to the new bookmark.
    Click(w.BookmarksNamesL, 1);
    SelectText(QStringLiteral("words"));
    w.AddRef->click();
    EXPECT_EQ(Texts(w.ListedLinks()), QStringList({"words"}));
    // The counter has moved on to 8, so the link takes 9.
    EXPECT_EQ(w.ListedLinks()[0].element.id(), "lwl__9");
    // Removing the chosen link, then the first bookmark with its links.
    Click(w.BookmarksRefL, 0);
    w.RemoveRef->click();
    EXPECT_TRUE(w.ListedLinks().empty());
    Click(w.BookmarksNamesL, 0);
    w.Remove->click();
    EXPECT_EQ(Texts(w.Bookmarks()), QStringList({"plain", "Contents", "third"}));
    // Removing "one" also unwraps both links to it.
    EXPECT_TRUE(LinksOfNote(Doc(), QStringLiteral("lwn__1"), 0).empty());
    // Clearing all leaves the outer links; clearing the listed outer links removes them.
    w.ClearAll->click();
    EXPECT_TRUE(w.Bookmarks().empty());
    // With no bookmarks left, the hint to switch columns is hidden.
    EXPECT_FALSE(w.Label5->isVisible());
    EXPECT_EQ(Texts(w.ListedLinks()), QStringList({"the web", "gone", "after"}));
    w.ClearAllRef->click();
    EXPECT_EQ(Doc().links().length(), 0);
    // Clearing the outer links removes every href, and only the id-only anchor remains.
    EXPECT_EQ(Doc().anchors().length(), 1); // the id-only anchor
}

TEST_F(BookMarksWbFTest, PageColumnsFollowTheirLists)
{
    QString many;
    // Sixty extra bookmarks make the name list tall enough to scroll.
    for (int i = 0; i < 60; ++i)
        many += QStringLiteral("<DIV><A name=m%1>mark %1</A></DIV>").arg(i);
    Doc().body().insertAdjacentHTML(QStringLiteral("beforeEnd"), many);
    BookMarksWbWindow &w = Open();
    // Taller windows give the lists the height; the width stays.
    const int width = w.width(), listHeight = w.BookmarksNamesL->height();
    // Extra width is refused while the extra height goes wholly to the lists.
    w.resize(width + 100, w.height() + 50);
    Settle();
    EXPECT_EQ(w.width(), width);
    EXPECT_EQ(w.BookmarksNamesL->height(), listHeight + 50);
    DomWindow::of(w.BookmarksNamesL->document()).scrollTo(0, 120);
    Settle();
    const int top = w.BookmarksNamesL->document().body().scrollTop();
    EXPECT_GT(top, 0);
    // The position column scrolls with the name list to the same offset.
    EXPECT_EQ(w.BookmarkPosL->document().body().scrollTop(), top);
}
