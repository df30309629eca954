// The section navigator's list: entries from the marks' texts, the merge of
// the two kinds in document order, removal and going to a mark.
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/book/FileDocFunctions.h"
#include "quillery/bookinfo/SectionNavigatorF.h"
#include "platform/web/TextRange.h"

#include "../../book/tests/LiveBook.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace BookMarkup;

TEST(SectionNavigator, EntryFromTheMarkText)
{
    struct Case
    {
        QString text;
        QString label, level, colour;
    };
    // The guillemets the marks use for angle brackets. SectionEntryOf turns them into "<" and ">".
    const QString lt = QChar(0x2039), gt = QChar(0x203A);
    for (const Case &c : {
             // Level 1 indents by 2 spaces. Level 30 would need 60 but is capped at 49.
             Case {lt + "section" + gt + " level: 1", "  <section>", "1", "#0000FF"},
             Case {lt + "/section" + gt + " level: 2", "    </section>", "2", "#1E90FF"},
             Case {lt + "section" + gt + " level: 7", QString(14, ' ') + "<section>", "7", "#8A2BE2"},
             Case {lt + "section" + gt + " level: 30", QString(49, ' ') + "<section>", "30", "#8A2BE2"},
             Case {lt + "/section" + gt + " level: -1", "</section>", "-1", "#FF0000"},
             // Hidden marks have no text: no level, red, and the kind cannot be told.
             Case {"", "<section>", "", "#FF0000"},
         }) {
        const SectionEntry entry = SectionEntryOf(c.text);
        EXPECT_EQ(entry.label, c.label) << c.text.toStdString();
        EXPECT_EQ(entry.level, c.level) << c.text.toStdString();
        EXPECT_EQ(entry.colour, c.colour) << c.text.toStdString();
    }
}

namespace {

// Each row as "label|level". An empty level leaves nothing after the bar.
QStringList Labels(const SectionNavigatorWindow &window)
{
    QStringList labels;
    for (int i = 0; i < window.SectionsL->topLevelItemCount(); ++i)
        labels << window.SectionsL->topLevelItem(i)->text(0) + "|" + window.SectionsL->topLevelItem(i)->text(1);
    return labels;
}

struct Navigator
{
    explicit Navigator(const QString &body) : book(body)
    {
        // No owner. The document callback returns the live test book, and the action callback runs
        // ShowSectionMarks on it, as the main window would.
        window = new SectionNavigatorWindow(
            {[this] { return &book.doc(); },
             [this](const QString &action) { ShowSectionMarks(book.doc(), action, {}); }},
            nullptr);
    }
    ~Navigator()
    {
        // Closing first runs closeEvent, which clears the global open flag before the next test.
        window->close();
        delete window;
    }
    LiveBook book;
    SectionNavigatorWindow *window;
};

} // namespace

TEST(SectionNavigator, ListsEveryMarkOnceInDocumentOrder)
{
    Navigator nav(HiddenSectionStart + Paragraph("one") + HiddenSectionEnd + HiddenSectionStart + Paragraph("two"));
    EXPECT_TRUE(SectionNavigatorOpen);
    // Hidden marks have no text, so all three read "<section>" with no level until they are shown.
    EXPECT_EQ(Labels(*nav.window), QStringList({"<section>|", "<section>|", "<section>|"}));
    EXPECT_EQ(nav.window->StSecT->text(), "2");
    EXPECT_EQ(nav.window->EndSecT->text(), "1");

    // Refresh first shows the marks through the callback, then rebuilds. The texts now give each
    // kind and level 0.
    nav.window->RefreshB->click();
    EXPECT_EQ(Labels(*nav.window), QStringList({"<section>|0", "</section>|0", "<section>|0"}));

    nav.window->close();
    EXPECT_FALSE(SectionNavigatorOpen);
}

TEST(SectionNavigator, RemoveDeletesOnlyTheSelectedMarks)
{
    Navigator nav(VisibleSectionMark(0, false) + Paragraph("one") + VisibleSectionMark(1, false) + Paragraph("two")
                  + VisibleSectionMark(1, true) + VisibleSectionMark(0, true));
    EXPECT_EQ(Labels(*nav.window),
              QStringList({"<section>|0", "  <section>|1", "  </section>|1", "</section>|0"}));
    // Rows 1 and 2 are the inner level-1 start and end. Only those two marks must leave the body.
    nav.window->SectionsL->topLevelItem(1)->setSelected(true);
    nav.window->SectionsL->topLevelItem(2)->setSelected(true);
    nav.window->RemoveB->click();
    EXPECT_EQ(Labels(*nav.window), QStringList({"<section>|0", "</section>|0"}));
    EXPECT_EQ(nav.book.body(), VisibleSectionMark(0, false) + Paragraph("one") + Paragraph("two")
                                   + VisibleSectionMark(0, true));
}

TEST(SectionNavigator, StaleEntriesNeverTouchOtherElements)
{
    const QString body = VisibleSectionMark(0, false) + Paragraph("one") + Paragraph("two") + VisibleSectionMark(0, true);
    Navigator nav(body);

    // An edit that deletes nothing moves every element after it: the entries still find their marks.
    nav.book.doc().body().insertAdjacentHTML("afterBegin", Paragraph("new"));
    nav.window->ClickedSectionItem = 2;
    nav.window->GoToSectionItem(2);
    EXPECT_TRUE(nav.book.selection().createRange().text().contains("/section"));

    // A listed mark deleted in the editor: "remove" rebuilds the list and deletes nothing.
    HtmlElement(nav.book.doc().getElementsByName(SectionEndId).item(0)).setOuterHTML(QString());
    const QString edited = nav.book.body();
    for (int i = 0; i < nav.window->SectionsL->topLevelItemCount(); ++i)
        nav.window->SectionsL->topLevelItem(i)->setSelected(true);
    // Rows are visited from the last. The stale end mark fails markOf, which rebuilds the list and
    // stops before the start mark is touched.
    nav.window->RemoveB->click();
    EXPECT_EQ(nav.book.body(), edited);
    EXPECT_EQ(Labels(*nav.window), QStringList({"<section>|0"}));

    // Without marks the list is empty and the buttons do nothing.
    ShowSectionMarks(nav.book.doc(), "remove", {});
    nav.window->MakeSectionsTree();
    EXPECT_EQ(nav.window->SectionsL->topLevelItemCount(), 0);
    EXPECT_EQ(nav.window->StSecT->text(), "0");
    nav.window->RemoveB->click();
    nav.window->GoToSectionItem(1);
}

// A double click goes to the entry last clicked, also when it lands on empty space below the entries.
TEST(SectionNavigator, DoubleClickOnEmptySpaceGoesToTheEntryLastClicked)
{
    Navigator nav(VisibleSectionMark(0, false) + Paragraph("one") + VisibleSectionMark(0, true));
    nav.window->show();
    QTreeWidget *list = nav.window->SectionsL;
    // Five pixels above the viewport's bottom, below both rows.
    const QPoint empty(10, list->viewport()->height() - 5);
    ASSERT_EQ(list->itemAt(empty), nullptr);

    // ClickedSectionItem is still 0, so GoToSectionItem returns without selecting anything.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty); // nothing clicked yet: nothing happens
    EXPECT_EQ(nav.book.selection().createRange().text(), "");

    // Clicking row index 1 stores the 1-based number 2, which is the end mark.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
    EXPECT_EQ(nav.window->ClickedSectionItem, 2);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_TRUE(nav.book.selection().createRange().text().contains("/section"));
}
