/*
 * Checks the book contents window on a book with three title spans. The list shows each title's
 * text with its line breaks dropped, a long title cut short and an empty title kept as an empty
 * row. Showing the window or focusing its list does not move the book; only choosing a row jumps,
 * once, to that title.
 */
#include "quillery/notes/BookContentsF.h"

#include "NotesBook.h"

#include "platform/scoped/ScopedChange.h"
#include "quillery/core/SettingsGlobals.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QString>

using BookContentsFTest = NotesBook;

TEST_F(BookContentsFTest, ListsTitlesAndGoesToThem)
{
    const QString longTitle = QStringLiteral("word ").repeated(30);
    QString html = "<SPAN id=title><DIV align=center>Chapter one<BR>begins</DIV></SPAN>";
    // The 80 paragraphs put the second title far enough down for the view to scroll to it.
    for (int i = 0; i < 80; ++i)
        html += QStringLiteral("<DIV>Paragraph %1 of the chapter.</DIV>").arg(i);
    html += "<SPAN id=title><DIV align=center>" + longTitle + "</DIV></SPAN>";
    for (int i = 0; i < 80; ++i)
        html += QStringLiteral("<DIV>More %1.</DIV>").arg(i);
    html += "<SPAN id=title><DIV align=center></DIV></SPAN>";
    Doc().body().setInnerHTML(html);
    Settle();
    view.layout().documentSize();
    ScopedChange<qint16> margin(ReaderTopMargin, 12);
    int jumps = 0;
    BookContentsWindow window(view, [&jumps] { ++jumps; }, nullptr);
    ASSERT_EQ(window.ElementsL->count(), 3);
    // Line ends are removed, not made blanks; a long title is cut to 100 characters and "...".
    EXPECT_EQ(window.ElementsL->item(0)->text(), "Chapter onebegins");
    // Thirty "word " make 150 characters; the first 100 end in a blank, which trimmed drops before
    // "..." is added.
    EXPECT_EQ(window.ElementsL->item(1)->text(), longTitle.left(100).trimmed() + "...");
    EXPECT_EQ(window.ElementsL->item(2)->text(), "");
    // Showing the window and giving its list the keyboard is no choice of a title: the book stays.
    window.show();
    window.ElementsL->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(jumps, 0);
    EXPECT_EQ(Doc().body().scrollTop(), 0);
    window.ElementsL->setCurrentRow(1);
    Settle();
    EXPECT_EQ(jumps, 1);
    const HtmlElement second = Doc().getElementsByName("title").item(1);
    // With ReaderTopMargin set to 12, the chosen title ends up 12 below the top of the view.
    EXPECT_EQ(second.offsetTop() - Doc().body().scrollTop(), 12);
}
