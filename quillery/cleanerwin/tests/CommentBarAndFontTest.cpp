// The comment formatting bar on the Book Cleaner's comment page and the table
// font through the shared font dialog, as a user picks entries in their lists.
#include "quillery/cleanerwin/CleanUpF.h"
#include "quillery/cleanerwin/CleanerTableView.h"
#include "quillery/cleanerwin/DhtmlEditorF.h"
#include "quillery/cleaner/RuleFile.h"

#include "platform/scoped/ScopedChange.h"
#include "platform/testing/WaitFor.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/FontDlgF.h"
#include "quillery/windows/MyDialogsFuncs.h"
#include "quillery/windows/SimpleComboBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a newly built and shown Book Cleaner window with a one-sentence comment page. The
// six comment and table font settings are held in ScopedChange members, which are constructed
// before SetUp assigns to them.
class CommentBarAndFontTest : public ::testing::Test
{
protected:
    CleanUpWindow *window = nullptr;
    ScopedChange<QString> commentName{DhtmlEditorFontName};
    ScopedChange<float> commentSize{DhtmlEditorFontSize};
    ScopedChange<qint16> commentBold{DhtmlEditorFontBold};
    ScopedChange<QString> tableName{CleanerFontName};
    ScopedChange<float> tableSize{CleanerFontSize};
    ScopedChange<qint16> tableBold{CleanerFontBold};

    void SetUp() override
    {
        QDir().mkpath(BookCleanerFolder);
        CleanerRuleFile.clear();
        // These are set before CleanUpF builds the window, and the first test expects the bar's
        // lists to show exactly them: Times New Roman, "small" for size 10, and "normal" for bold
        // 0.
        DhtmlEditorFontName = QStringLiteral("Times New Roman");
        DhtmlEditorFontSize = 10;
        DhtmlEditorFontBold = 0;
        window = CleanUpF();
        window->show();
        // The SPAN gives selectWord an element whose text is exactly "word", which lies between
        // "one" and "two".
        comment().loadHtml(QStringLiteral("<HTML><BODY><DIV>one <SPAN id=w>word</SPAN> two</DIV></BODY></HTML>"));
    }
    void TearDown() override
    {
        window->close();
        QCoreApplication::processEvents();
        // Closing may only post work, so events are processed and pending deferred deletions run
        // before the next test builds its window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    HtmlDocument &comment() { return window->CommentDH->document(); }
    void selectWord()
    {
        // The range is moved onto the SPAN's text and then made the document's selection.
        TextRange range = TextRange::create(comment());
        range.moveToElementText(comment().getElementById(QStringLiteral("w")));
        range.select();
    }
    DhtmlEditorWindow *openBar()
    {
        window->ComEditorB->click();
        DhtmlEditorWindow *bar = OpenDhtmlEditor();
        // EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(bar);
        return bar;
    }
    // The body's inline style, where choices made with only a caret, or with "apply for whole
    // text" on, land.
    HtmlStyle body() { return comment().body().style(); }
};

TEST_F(CommentBarAndFontTest, WholeTextChoicesStyleTheBodyAndBecomeTheCommentFont)
{
    DhtmlEditorWindow *bar = openBar();
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Book Cleaner: Comment Editor"));
    EXPECT_EQ(bar->parentWidget(), window);
    // Opened with a caret only, the lists show the kept comment font.
    EXPECT_EQ(bar->FontNameL->text(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(bar->FontSizeL->text(), QStringLiteral("small"));
    EXPECT_EQ(bar->FontStyleL->text(), QStringLiteral("normal"));

    // The first listed font is used so the test does not depend on which fonts are installed.
    const QString font = bar->FontNameL->list->item(0)->text();
    bar->FontNameL->clickItem(font);
    EXPECT_EQ(body().fontFamily(), font);
    EXPECT_EQ(DhtmlEditorFontName, font);

    bar->FontStyleL->clickItem(QStringLiteral("bold"));
    EXPECT_EQ(body().fontWeight(), QStringLiteral("bold"));
    // Bold is stored as -1 and normal as 0, the same values the fourth test writes before loading
    // a rule file.
    EXPECT_EQ(DhtmlEditorFontBold, -1);
    bar->FontStyleL->clickItem(QStringLiteral("underline")); // needs a selection
    // Underline made with only a caret adds no U element anywhere on the page.
    EXPECT_FALSE(comment().documentHTML().contains(QLatin1String("<U>"), Qt::CaseInsensitive));

    // With BackColorB checked, a color choice sets the page background (red reads back as #ff0000)
    // and leaves the body's text color empty.
    bar->BackColorB->setChecked(true);
    bar->FontColorL->clickItem(QStringLiteral("red"));
    EXPECT_EQ(comment().bgColor(), QStringLiteral("#ff0000"));
    EXPECT_EQ(body().color(), QString());

    // With a word selected and "apply for whole text" on, the body still takes the size.
    selectWord();
    bar->ApplyForWholeTextB->setChecked(true);
    bar->FontSizeL->clickItem(QStringLiteral("large"));
    EXPECT_EQ(body().fontSize(), QStringLiteral("large"));
    // The "large" size word is stored as the point size 14.
    EXPECT_EQ(DhtmlEditorFontSize, 14.0f);
    EXPECT_TRUE(window->TableShown().comment.contains("large")); // saved with the rule file
}

TEST_F(CommentBarAndFontTest, SelectionChoicesGoThroughTheEditingCommands)
{
    selectWord();
    DhtmlEditorWindow *bar = openBar();
    EXPECT_EQ(bar->FontSizeL->text(), QString()); // no current values over a selection

    // Over a selection, a size choice becomes size=5 markup in the page, while the stored size
    // stays at SetUp's 10 and the body gets no size.
    bar->FontSizeL->clickItem(QStringLiteral("large"));
    EXPECT_TRUE(comment().documentHTML().contains(QStringLiteral("size=5"), Qt::CaseInsensitive))
        << comment().documentHTML().toStdString();
    EXPECT_EQ(DhtmlEditorFontSize, 10.0f);
    EXPECT_EQ(body().fontSize(), QString());

    bar->FontStyleL->clickItem(QStringLiteral("italic"));
    EXPECT_EQ(selectionOf(comment()).createRange().text(), QStringLiteral("word")); // still selected for the next entry
    bar->FontStyleL->clickItem(QStringLiteral("superscript"));
    // Two clicks on superscript must leave exactly one SUP element, with "word" still selected.
    bar->FontStyleL->clickItem(QStringLiteral("superscript"));
    QString html = comment().documentHTML();
    EXPECT_EQ(html.count(QLatin1String("<SUP>")), 1) << html.toStdString();
    EXPECT_EQ(selectionOf(comment()).createRange().text(), QStringLiteral("word"));
    // Subscript takes the place of the superscript: no SUP element is left, there is a single SUB,
    // and the word itself stays.
    bar->FontStyleL->clickItem(QStringLiteral("subscript"));
    html = comment().documentHTML();
    EXPECT_FALSE(html.contains(QLatin1String("<SUP>"))) << html.toStdString();
    EXPECT_EQ(html.count(QLatin1String("<SUB>")), 1) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("word"))) << html.toStdString();
}

TEST_F(CommentBarAndFontTest, TableFontFromTheFontDialog)
{
    // Set before the dialog opens, so it shows bold for -1.
    CleanerFontName = QStringLiteral("DejaVu Sans");
    CleanerFontSize = 9;
    CleanerFontBold = -1;
    window->ShowTableFontDialog();
    FontDlgWindow *dialog = SharedFontDlg();
    // The title starts with a blank, exactly as the window sets it.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Book Cleaner: Table Font"));
    EXPECT_TRUE(dialog->FontSizeL->list->findItems(QStringLiteral("xx-small"), Qt::MatchExactly).isEmpty());
    // The table font offers only two style entries here, and the size list has no xx-small.
    EXPECT_EQ(dialog->FontStyleL->count(), 2);
    EXPECT_EQ(dialog->FontStyleL->text(), QStringLiteral("bold"));

    // The row height is taken before the change, so a taller row proves that the xx-large choice
    // (stored as 24) reached the table without any confirming step.
    const int rowHeight = window->ListDH->rowHeight(0);
    dialog->FontSizeL->clickItem(QStringLiteral("xx-large")); // applied at once
    EXPECT_EQ(CleanerFontSize, 24.0f);
    EXPECT_GT(window->ListDH->rowHeight(0), rowHeight);

    // An unknown size word changes nothing, while the weight in the same choice applies.
    dialog->FontSizeL->edit->setText(QStringLiteral("huge"));
    dialog->FontStyleL->clickItem(QStringLiteral("normal"));
    EXPECT_EQ(CleanerFontSize, 24.0f);
    EXPECT_EQ(CleanerFontBold, 0);
    EXPECT_EQ(CleanerFontName, QStringLiteral("DejaVu Sans"));
}

// A rule file's comment shows in the stored comment font, and the page stays
// the file's own: saved again untouched, it keeps its bytes. A right click on
// the page offers the comment menu.
TEST_F(CommentBarAndFontTest, LoadedCommentTakesTheStoredFontAndTheRightButtonItsMenu)
{
    // The stored comment font differs from the file's Arial on purpose. The loaded body shows
    // DejaVu Sans, "medium" for 12 and bold for -1, while the table's comment text stays byte for
    // byte as it was written.
    DhtmlEditorFontName = QStringLiteral("DejaVu Sans");
    DhtmlEditorFontSize = 12;
    DhtmlEditorFontBold = -1;
    RuleTable rules;
    rules.rows = {{"x", "y", false, false, true}};
    rules.comment = "<HTML><BODY style=\"FONT-FAMILY: Arial\"><DIV>old comment</DIV></BODY></HTML>";
    const QString file = BookCleanerFolder + "/font.bcf";
    // ASSERT because everything after this needs the file on disk and loaded.
    ASSERT_TRUE(WriteRuleFile(file, rules));
    ASSERT_TRUE(window->ReadCleanerRuleFile(file));
    EXPECT_EQ(body().fontFamily(), "DejaVu Sans");
    EXPECT_EQ(body().fontSize(), "medium");
    EXPECT_EQ(body().fontWeight(), "bold");
    EXPECT_EQ(window->TableShown().comment, rules.comment);

    EXPECT_FALSE(window->MnuCLeanUpComment->isVisible());
    QWidget *page = window->CommentDH->viewport();
    QTest::mouseClick(page, Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
    // The menu is polled for until it shows, since it need not appear within the click itself.
    EXPECT_TRUE(WaitFor([&] { return window->MnuCLeanUpComment->isVisible(); }));
    window->MnuCLeanUpComment->close();
    // A left click at the same point must not bring the closed menu back.
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_FALSE(window->MnuCLeanUpComment->isVisible());
}

} // namespace
