// The section editor driven through its list and buttons on a live book:
// shifting titles, the refusals, "apply" and the marks it leaves, "remove",
// the opening that clears old marks, and the window's smallest size.
#include "platform/forms/ModalSeam.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/book/BookChanges.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/fb2window/Fb2SectionEditorF.h"
#include "quillery/testing/ProgramFolderEnvironment.h"
#include "quillery/windows/MsgForm.h"
#include "quillery/windows/ScreenMeasures.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The marks "apply" writes around each section. Tests count them and read their order in the
// document's HTML, and opening the editor removes them again.
const QString start = QStringLiteral("<SPAN id=FbSection></SPAN>");
const QString end = QStringLiteral("<SPAN id=FbSectionEnd></SPAN>");

// Puts `titles` title spans, each followed by its text block, after `extra` in one body: book(2)
// gives Chapter 1, text 1, Chapter 2, text 2, and book(0) leaves only `extra`. The line break
// inside each title shows in the list as one space, as the expected items "Chapter 1" and so on
// show.
QString book(int titles, const QString &extra = {})
{
    QString body = extra;
    for (int i = 1; i <= titles; ++i)
        body += QStringLiteral("<SPAN id=title><DIV align=center>Chapter\r\n%1</DIV></SPAN><DIV>text %1</DIV>").arg(i);
    return QStringLiteral("<HTML><BODY>") + body + QStringLiteral("</BODY></HTML>");
}

// The main definitions make the program's work folders: in a temporary program folder, not beside the test.
class Fb2SectionEditorTest : public TemporaryProgramFolder
{
protected:
    // The book the window edits. The window gets a function returning its address, not the
    // document itself.
    HtmlDocument document;
    std::unique_ptr<Fb2SectionEditorWindow> window;
    // Texts of the message boxes answered through expectMessage, in the order they were shown, so
    // one comparison checks them all.
    QStringList messages;

    void SetUp() override
    {
        TemporaryProgramFolder::SetUp();
        InitMainDefinitions(ReadScreenMeasures());
        // As in the main window: the book is edited in design mode, and changed by its document's changes.
        document.setDesignMode(QStringLiteral("On"));
        MarkBookChangedByEdits(document, &document);
    }

    void open(const QString &html)
    {
        document.loadHtml(html);
        // Set after loading, so a later false comes only from the editor's own changes, including
        // the clearing of old marks during Form_Load.
        BookSaved = true;
        // Replacing the pointer deletes the window of the previous open, so one test can open
        // several books in turn.
        window = std::make_unique<Fb2SectionEditorWindow>([this] { return &document; });
        window->Form_Load();
    }

    void TearDown() override
    {
        if (window)
            window->close();
        // Answers a test left unused are dropped so they cannot answer a dialog of the next test.
        // RussianInterface goes back to 0 because one test sets it to 1.
        ClearModalAnswers();
        RussianInterface = 0;
        TemporaryProgramFolder::TearDown();
    }

    // The message box the command shows, answered by its OK button.
    void expectMessage()
    {
        // Registered before the click, since the dialog is modal and the click returns only once
        // it is answered. The answer records the box's text and presses its button.
        AnswerNextModal([this](QDialog *dialog) {
            auto *box = static_cast<MsgFormWindow *>(dialog);
            messages << box->text1->text();
            box->BoxBut_Click();
        });
    }

    void select(std::initializer_list<int> rows)
    {
        // `rows` must hold at least one row, because its first is made current. NoUpdate leaves
        // the selection just made as it is.
        window->TitlesL->clearSelection();
        for (int row : rows)
            window->TitlesL->item(row)->setSelected(true);
        window->TitlesL->setCurrentRow(*rows.begin(), QItemSelectionModel::NoUpdate);
    }

    QStringList items() const
    {
        // Row texts as shown, where a level below the top adds leading spaces: "   Chapter 2" is
        // at level 2.
        QStringList list;
        for (int i = 0; i < window->TitlesL->count(); ++i)
            list << window->TitlesL->item(i)->text();
        return list;
    }
};

TEST_F(Fb2SectionEditorTest, ShiftedTitlesBecomeNestedSectionsInTheBook)
{
    open(book(4));
    EXPECT_TRUE(Fb2SectionEditorOpen);
    EXPECT_EQ(items(), (QStringList{"Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4"}));
    // Rows 1 and 2 shifted together. Each may go one level below the title before the block, row 0
    // at level 1, so both reach 2.
    select({1, 2});
    window->RightB->click();
    EXPECT_EQ(window->levels(), (QList<int>{1, 2, 2, 1}));
    EXPECT_EQ(items(), (QStringList{"Chapter 1", "   Chapter 2", "   Chapter 3", "Chapter 4"}));
    EXPECT_TRUE(window->TitlesL->item(2)->isSelected()); // the selection stays for the next shift

    expectMessage();
    window->ApplyB->click();
    EXPECT_EQ(messages, QStringList{"4 sections have been inserted into the book."});
    const QString html = document.documentHTML();
    EXPECT_EQ(html.count(start), 4);
    // Chapters 2 and 3 are siblings at level 2, so Chapter 2's section ends right before Chapter
    // 3's starts.
    EXPECT_TRUE(html.contains(QStringLiteral("text 2</DIV>") + end + start)) << html.toStdString();
    // After Chapter 3 both its own section and Chapter 1's end, and only then does Chapter 4 start
    // at level 1.
    EXPECT_TRUE(html.contains(QStringLiteral("text 3</DIV>") + end + end + start)) << html.toStdString();
    EXPECT_FALSE(BookSaved);

    // Opening again (as a new book shown does) clears the marks and the levels.
    BookSaved = true;
    window->Fb2SectionEditor_RefreshTitles();
    EXPECT_FALSE(document.documentHTML().contains(QLatin1String("FbSection")));
    // Removing the marks changes the document, so the book counts as unsaved again.
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(window->levels(), (QList<int>{1, 1, 1, 1}));
}

TEST_F(Fb2SectionEditorTest, ShiftsThatWouldBreakTheTreeChangeNothing)
{
    struct Case {
        const char *what;
        QList<int> levelsBefore;
        std::initializer_list<int> selected;
        bool right;
        QList<int> levelsAfter;
    };
    // Each case gives levels before, rows selected, direction and levels expected. With the first
    // title selected a shift in either direction is refused, and so is one that would put a title
    // two levels below the title before it. Within a block a title already at the top stays when
    // shifted left while the others move: {1,2,1} with rows 1 and 2 shifted left gives {1,1,1}. In
    // "right of a block", row 1 goes to 2 under row 0 and row 2 follows it to 2.
    const Case cases[] = {
        {"right with the first title selected", {1, 1, 1}, {0, 1}, true, {1, 1, 1}},
        {"right past one level below the title before", {1, 2, 1}, {1}, true, {1, 2, 1}},
        {"right of a block", {1, 1, 1}, {1, 2}, true, {1, 2, 2}},
        {"left of a top title leaves it, others move", {1, 2, 1}, {1, 2}, false, {1, 1, 1}},
        {"left with the first title selected", {1, 2, 2}, {0, 1}, false, {1, 2, 2}},
    };
    for (const Case &c : cases) {
        open(book(3));
        // Levels as a user reaches them: one right shift per level below the top.
        for (int row = 1; row < 3; ++row) {
            // Row 0 is never shifted, and levelsBefore[0] is 1 in every case.
            for (int level = 1; level < c.levelsBefore[row]; ++level) {
                select({row});
                window->RightB->click();
            }
        }
        // Stops the test if a shift used to build the levels was refused, since every later check
        // would read wrong levels.
        ASSERT_EQ(window->levels(), c.levelsBefore) << c.what;
        select(c.selected);
        (c.right ? window->RightB : window->LeftB)->click();
        EXPECT_EQ(window->levels(), c.levelsAfter) << c.what;
    }

    // In a book of one title that title is also the first, so shifting it right is refused.
    open(book(1));
    select({0});
    window->RightB->click();
    EXPECT_EQ(window->levels(), QList<int>{1});
}

TEST_F(Fb2SectionEditorTest, RemoveNoLevelsAndBooksWithoutTitles)
{
    // The book holds marks from an earlier apply around a front block. Opening removes them, and
    // that counts as a change to the book.
    open(book(3, start + QStringLiteral("<DIV>front</DIV>") + end));
    EXPECT_FALSE(document.documentHTML().contains(QLatin1String("FbSection")));
    EXPECT_FALSE(BookSaved);

    select({1});
    window->RightB->click();
    // One title shifted, then every level reset to 1.
    window->SkipLevelsB->click();
    EXPECT_EQ(window->levels(), (QList<int>{1, 1, 1}));

    select({0, 2});
    // Rows 0 and 2 leave the list, and their title spans in the document are renamed former_title.
    // RestoreFormerTitles turns them back, giving three titles again.
    window->RemoveB->click();
    EXPECT_EQ(items(), QStringList{"Chapter 2"});
    EXPECT_EQ(document.getElementsByName(QStringLiteral("former_title")).length(), 2);
    window->RestoreFormerTitles();
    EXPECT_EQ(document.getElementsByName(QStringLiteral("title")).length(), 3);

    // With RussianInterface at 1 both messages come in Russian. A book with no titles passes the
    // check and applies zero sections.
    RussianInterface = 1;
    open(book(0));
    expectMessage();
    window->TestB->click();
    expectMessage();
    window->ApplyB->click();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("проверка дерева секций:\r\nна первый взгляд ОК"),
                                     QStringLiteral("0 секций включены в книгу.")}));
}

TEST_F(Fb2SectionEditorTest, DoubleClickSelectsTheTitleAndTheWindowKeepsItsSmallestSize)
{
    open(book(3));
    window->show();
    window->TitlesL->setCurrentRow(2);
    // Double-clicking the current row selects that title's text in the book.
    window->TitlesL_DblClick();
    EXPECT_EQ(selectionOf(document).createRange().text().trimmed(), QStringLiteral("Chapter 3"));

    // Smaller than allowed: the window keeps at least 2000 by 3000 twips, converted by the
    // measured twips per pixel. At 15 twips per pixel that is 133 by 200 pixels.
    window->resize(20, 20);
    EXPECT_GE(window->width(), qRound(2000 / TwipsPerPixelX));
    EXPECT_GE(window->height(), qRound(3000 / TwipsPerPixelY));
    // The buttons stay under the list.
    EXPECT_GT(window->ApplyB->y(), window->TitlesL->y() + window->TitlesL->height() - 1);
    // Closing clears the open flag that opening set.
    window->close();
    EXPECT_FALSE(Fb2SectionEditorOpen);
}

} // namespace
