// The element browser and the element properties viewer on a book in an offscreen view.
#include "ElementsBook.h"

#include "platform/scoped/ScopedChange.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/OpenBook.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/editor/ElementBrowserRefresh.h"
#include "quillery/elements/ElementBrowserF.h"
#include "quillery/elements/ElementPropertiesF.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTest>

namespace {
// n centred titles, each followed by a justified paragraph of 3000 characters: 600 "word " pieces
// from 3000 w's taken five at a time. The long paragraphs push later titles below the 600 px view,
// so selecting one must scroll.
QString Titles(int n)
{
    QString body;
    for (int i = 1; i <= n; ++i)
        body += "<SPAN id=title><DIV align=center>Title " + QString::number(i) + "</DIV></SPAN>"
            + Para(QString(3000, u'w').replace(QStringLiteral("wwwww"), QStringLiteral("word ")));
    return body;
}
} // namespace

// Fixture for the element browser: its hooks give the window this fixture's view and count
// reported book changes, and BookSaved starts at true, so a test can see whether an action touched
// the book.
class ElementBrowser : public ElementsBook
{
protected:
    void SetUp() override
    {
        ElementsBook::SetUp();
        hooks.book = [this] { return &view; };
        // Counted so that tests can prove that acting on nothing reports no change.
        hooks.bookChanged = [this] { ++bookChanges; };
    }
    void TearDown() override
    {
        // A browser still open at the end is deleted before the base fixture uninstalls the editor
        // host.
        if (OpenElementBrowser())
            delete OpenElementBrowser();
        ElementsBook::TearDown();
    }
    ElementBrowserWindow *Open() { return ElementBrowserF(hooks, nullptr); }
    // Clicks the centre of the row on the list's viewport, so the list's own mouse handling, Shift
    // and Ctrl included, decides the selection; setSelected would pass it by.
    void Click(ElementBrowserWindow *window, int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QListWidget *list = window->ElementsL;
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, rect.center());
    }
    // The text of the book's current selection range.
    QString SelectedText() { return Context().selection.createRange().text(); }

    ElementBrowserHooks hooks;
    int bookChanges = 0;
    ScopedChange<bool> saved{BookSaved, true};
};

TEST_F(ElementBrowser, OpensEmptyAndCollectsOnFindOrANewKind)
{
    Load(Titles(3));
    ElementBrowserWindow *window = Open();
    EXPECT_EQ(window->ElementsL->count(), 0);
    EXPECT_EQ(window->TotalT->text(), QStringLiteral("0"));
    // "titles" is already the kind shown: choosing it again collects nothing.
    window->ElementTypeL_Click();
    EXPECT_EQ(window->ElementsL->count(), 0);
    // The button's click runs the same collection as FindB_Click.
    window->FindB->click();
    EXPECT_EQ(window->ElementsL->count(), 3);
    EXPECT_EQ(window->TotalT->text(), QStringLiteral("3"));
    window->ElementTypeL->setEditText(QStringLiteral("page breaks"));
    window->ElementTypeL_Click();
    EXPECT_EQ(window->ElementsL->count(), 0);
}

TEST_F(ElementBrowser, ClickingEntriesSelectsTheirElements)
{
    Load(Titles(3));
    ElementBrowserWindow *window = Open();
    window->FindB_Click();
    // Shift+click as the first click after a collection keeps only the lowest entry of the range.
    Click(window, 1);
    Click(window, 2, Qt::ShiftModifier);
    EXPECT_EQ(window->SelectedT->text(), QStringLiteral("2"));
    // After a new collection with row 0 made current by code and not by a click, Shift+click on
    // row 2 still leaves one entry selected and the remembered index at 0.
    window->FindB_Click();
    window->ElementsL->setCurrentRow(0);
    Click(window, 2, Qt::ShiftModifier);
    EXPECT_EQ(window->ElementsL->selectedItems().size(), 1);
    EXPECT_EQ(window->ListIndex(), 0);
    // Three entries by Shift+click: the book selects the element clicked last.
    Click(window, 0);
    Click(window, 2, Qt::ShiftModifier);
    EXPECT_EQ(window->SelectedT->text(), QStringLiteral("3"));
    EXPECT_EQ(window->ListIndex(), 0);
    EXPECT_EQ(SelectedText().trimmed(), QStringLiteral("Title 3"));
    // The third title lies below two long paragraphs, so selecting it scrolled the body.
    EXPECT_GT(Doc().body().scrollTop(), 0);
    // Ctrl+click away every selected entry: the book's selection goes too.
    for (int row : {0, 1, 2})
        Click(window, row, Qt::ControlModifier);
    EXPECT_EQ(window->SelectedT->text(), QStringLiteral("0"));
    EXPECT_EQ(SelectedText(), QString());
}

TEST_F(ElementBrowser, EntriesOfRemovedElementsGoNowhere)
{
    Load(Titles(2));
    ElementBrowserWindow *window = Open();
    // With auto refresh off the list keeps the entry after its element leaves the book, so the
    // click meets an element no longer there and selects nothing.
    window->AutoRefreshB->setChecked(false);
    window->FindB_Click();
    HtmlElement first = window->Entries()[0].element;
    first.setOuterHTML(QString());
    Click(window, 0);
    EXPECT_EQ(SelectedText(), QString());
}

TEST_F(ElementBrowser, AutoRefreshReselectsTheRememberedEntry)
{
    Load(Titles(3));
    ElementBrowserWindow *window = Open();
    window->FindB_Click();
    Click(window, 2);
    // Removing the first title moves the clicked third title to row 1; the refresh rebuilds the
    // list and reselects it there.
    Doc().getElementsByName(QStringLiteral("title")).item(0).setOuterHTML(QString());
    RefreshElementBrowserList();
    EXPECT_EQ(window->ElementsL->count(), 2);
    EXPECT_EQ(window->ElementsL->currentRow(), 1);
    // Unchecked, the list keeps its entries.
    window->AutoRefreshB->setChecked(false);
    Doc().getElementsByName(QStringLiteral("title")).item(0).setOuterHTML(QString());
    RefreshElementBrowserList();
    EXPECT_EQ(window->ElementsL->count(), 2);
    // Closed, nothing is called.
    delete window;
    // The window is gone, so the refresh has no window to reach.
    RefreshElementBrowserList();
}

// Another book loads while the browser shows an entry of the book before:
// nothing of that book stays listed, chosen or remembered, with or without
// auto refresh, so "do" acts on nothing the user did not choose.
TEST_F(ElementBrowser, ABookChangeLeavesNothingOfTheOldBookSelectable)
{
    // Runs once with auto refresh and once without.
    for (const bool autoRefresh : {true, false}) {
        SCOPED_TRACE(autoRefresh ? "auto refresh" : "no auto refresh");
        Load(Titles(3));
        ElementBrowserWindow *window = Open();
        window->AutoRefreshB->setChecked(autoRefresh);
        window->FindB_Click();
        Click(window, 1);
        ASSERT_EQ(window->ListIndex(), 1);

        Load(Titles(3));
        // Tells the browser the book changed; its list and total empty at once.
        ElementBrowserBookLoaded();
        EXPECT_EQ(window->ElementsL->count(), 0);
        EXPECT_EQ(window->TotalT->text(), QStringLiteral("0"));
        RefreshElementBrowserList();
        // The refresh lists the new book's titles only with auto refresh on; either way none is
        // selected and no index is remembered.
        EXPECT_EQ(window->ElementsL->count(), autoRefresh ? 3 : 0);
        EXPECT_TRUE(window->ElementsL->selectedItems().isEmpty());
        EXPECT_EQ(window->ListIndex(), -1);
        // "delete" with nothing chosen leaves the book saved, reports no change and keeps all
        // three titles.
        window->DoAsL->setEditText(QStringLiteral("delete"));
        window->DoB->click();
        EXPECT_TRUE(BookSaved);
        EXPECT_EQ(bookChanges, 0);
        EXPECT_EQ(Doc().getElementsByName(QStringLiteral("title")).length(), 3);
        delete window;
    }
}

TEST_F(ElementBrowser, ReformattingTheChosenEntries)
{
    Load(Titles(3));
    ElementBrowserWindow *window = Open();
    // The box for the user's HTML shows exactly while that action is chosen.
    EXPECT_TRUE(window->UserTextTagT->isHidden());
    // Emitting textActivated acts as the user picking the action from the box.
    emit window->DoAsL->textActivated(QStringLiteral("user text/tag"));
    EXPECT_FALSE(window->UserTextTagT->isHidden());
    // A new collection hides the box again.
    window->FindB_Click();
    EXPECT_TRUE(window->UserTextTagT->isHidden());
    // Nothing chosen: the book keeps its saved state.
    window->DoB->click();
    EXPECT_TRUE(BookSaved);
    EXPECT_EQ(bookChanges, 0);
    // Rows 0 and 2 chosen and deleted: one change is reported and the list is rebuilt with only
    // the middle title.
    window->ElementsL->item(0)->setSelected(true);
    window->ElementsL->item(2)->setSelected(true);
    window->DoAsL->setEditText(QStringLiteral("delete"));
    window->DoB->click();
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(bookChanges, 1);
    ASSERT_EQ(window->ElementsL->count(), 1);
    EXPECT_EQ(window->ElementsL->item(0)->text(), QStringLiteral("Title 2"));
}

TEST_F(ElementBrowser, FindMarksOpensTheBrowserOnTheMarks)
{
    Load(Para("<FONT style=\"BACKGROUND-COLOR: #ffb848\">marked</FONT> text"));
    // Opens the browser on the "marks" kind and collects at once.
    FindMarksWithElementBrowser(hooks, nullptr);
    ASSERT_NE(OpenElementBrowser(), nullptr);
    EXPECT_EQ(OpenElementBrowser()->ElementTypeL->currentText(), QStringLiteral("marks"));
    EXPECT_EQ(OpenElementBrowser()->ElementsL->count(), 1);
}

// Fixture for the properties viewer: the editor's beeps are counted through its seam, and TearDown
// clears the seam before deleting the window.
class ElementProperties : public ElementsBook
{
protected:
    void SetUp() override
    {
        ElementsBook::SetUp();
        SetEditorBeepSeam([this] { ++beeps; });
    }
    void TearDown() override
    {
        SetEditorBeepSeam({});
        delete window;
        ElementsBook::TearDown();
    }
    // Finds the text in the book and returns the centre of its first client rectangle.
    QPoint PointOn(const QString &text)
    {
        TextRange range = TextRange::create(Doc());
        EXPECT_TRUE(range.findText(text));
        return range.getClientRects().front().center();
    }

    ElementPropertiesWindow *window = nullptr;
    int beeps = 0;
};

TEST_F(ElementProperties, PointIndexAndArrows)
{
    Load(Para("First paragraph.") + "<BR><BR><BR><BR>" + Para("Second."));
    window = ElementPropertiesF(&view, nullptr);
    const QPoint at = PointOn(QStringLiteral("First"));
    // With index -1 the element under the point is shown.
    window->GetElementProperties(at.x(), at.y(), -1);
    EXPECT_EQ(window->TagT->text(), QStringLiteral("DIV"));
    EXPECT_EQ(window->xT->text(), QString::number(at.x()));
    EXPECT_EQ(window->yT->text(), QString::number(at.y()));
    EXPECT_TRUE(window->OuterHtmlT->toPlainText().startsWith(QStringLiteral("<DIV")));
    EXPECT_EQ(beeps, 0);
    // The pointer moving over the book shows where it is.
    QMouseEvent move(QEvent::MouseMove, QPointF(123, 45), QPointF(123, 45), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // A pointer move over the book's viewport updates the x and y boxes.
    QCoreApplication::sendEvent(view.viewport(), &move);
    EXPECT_EQ(window->xT->text(), QStringLiteral("123"));
    EXPECT_EQ(window->yT->text(), QStringLiteral("45"));
    // The DIV's index, typed back in below.
    const int divIndex = window->NumT->text().toInt();

    // Beside the paragraphs: the body, a beep, the notice and no offsets.
    window->GetElementProperties(400, PointOn(QStringLiteral("First")).y() + 40, -1);
    EXPECT_EQ(window->TagT->text(), QStringLiteral("BODY"));
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(window->OuterHtmlT->toPlainText().startsWith(QStringLiteral("The element is too big.")));
    EXPECT_EQ(window->TopT->text(), QString());

    // An index typed: its own offsets as the point; 0 puts the last index back.
    window->NumT->setText(QString::number(divIndex));
    window->NumT_Enter();
    EXPECT_EQ(window->yT->text(), window->TopT->text());
    window->NumT->setText(QStringLiteral("0"));
    window->NumT_Enter();
    EXPECT_EQ(window->NumT->text(), QString::number(divIndex));

    // The arrows stop with a beep at either end.
    const int last = Doc().all().length() - 1;
    window->NumT->setText(QString::number(last));
    window->UpDown1_DownClick();
    EXPECT_EQ(window->NumT->text(), QString::number(last));
    EXPECT_EQ(beeps, 2);
    window->NumT->setText(QStringLiteral("0"));
    window->UpDown1_UpClick();
    EXPECT_EQ(beeps, 3);
    window->UpDown1_DownClick();
    EXPECT_EQ(window->NumT->text(), QStringLiteral("1"));
}

TEST_F(ElementProperties, TallElementsShowTheNoticeAndGoScrollsToTheTop)
{
    Load(Para("Top.") + "<DIV align=justify style=\"height: 1000px\">Thousand.</DIV>"
         + "<DIV align=justify style=\"height: 1001px\">Taller.</DIV>" + Para("End."));
    window = ElementPropertiesF(&view, nullptr);
    const ElementCollection divs = Doc().all().tags(QStringLiteral("DIV"));
    // Zero coordinates with a source index: the element is shown by its index.
    window->GetElementProperties(0, 0, divs.item(1).sourceIndex());
    EXPECT_EQ(window->HeightT->text(), QStringLiteral("1000"));
    EXPECT_TRUE(window->OuterHtmlT->toPlainText().contains(QStringLiteral("Thousand.")));
    // 1000 px still shows the outer HTML while 1001 px shows the notice, so the limit lies between
    // them.
    window->GetElementProperties(0, 0, divs.item(2).sourceIndex());
    EXPECT_TRUE(window->OuterHtmlT->toPlainText().startsWith(QStringLiteral("The element is too big.")));
    window->GoToElementB_Click();
    // "Go" scrolls the body until the element's top is the view's top.
    EXPECT_EQ(Doc().body().scrollTop(), divs.item(2).offsetTop());
}
