// The fragment editor window on the test book: what it shows and reports,
// the size limit, the bad-tag steps, the read-back and the space keys, and an
// edit applied and undone.
#include "quillery/fragment/FragmentEditorF.h"

#include "EditorBookView.h"
#include "platform/forms/ModalSeam.h"
#include "platform/testing/WaitFor.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/fragment/SourceView.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>

namespace {

// Drives the fragment editor window against the test book. The editor reaches the book through a
// lambda that returns the fixture's view, and it is destroyed before modal prompts nobody answered
// are reset. Showing and reporting run through queued events and timers. Each test therefore
// selects a range, asks the editor to show it, and then pumps the event loop before it reads the
// report label or the view's code. The tests cover the report texts, the one-million-character
// limit, the bad-tag marks and stepping through them, reading back typed changes, the space keys,
// and an edit applied and undone.
class FragmentEditor : public EditorBookView
{
protected:
    FragmentEditor() : EditorBookView(QStringLiteral("FragmentBook.html")) {}

    void SetUp() override
    {
        EditorBookView::SetUp();
        // The lambda returns the fixture's view on every call, so the editor works on the book the
        // base fixture set up.
        editor = std::make_unique<FragmentEditorWindow>([this] { return &view; });
    }
    void TearDown() override
    {
        editor.reset();
        ResetUnansweredModals();
    }

    // Lets the queued report and the editor's timers run.
    static void Wait(int ms = 150)
    {
        QElapsedTimer timer;
        timer.start();
        // Pumps events in slices of up to 10 ms until the time has passed, since the report and
        // the timers fire at no fixed moment.
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QString Report() const { return editor->ReportL->text(); }
    void Show(TextRange range)
    {
        range.select();
        editor->ShowBookFragment(false, false, true);
        Wait(10);
    }

    std::unique_ptr<FragmentEditorWindow> editor;
};

} // namespace

TEST_F(FragmentEditor, OpensOnTheSelectionOrReportsNothingSelected)
{
    CaretIn(QStringLiteral("Second")).select();
    editor->ShowHtmlCodeInEditorWb();
    // The first showing comes with the window's own timer.
    EXPECT_TRUE(WaitFor([this] { return Report() == QStringLiteral("nothing selected: empty fragment"); }))
        << Report().toStdString();
    EXPECT_TRUE(editor->HtmlEditor->Code().isEmpty());

    Over(QStringLiteral("Second")).select();
    editor->ShowHtmlCodeInEditorWb(); // open already: shows the selection anew
    Wait();
    EXPECT_EQ(Report(), QStringLiteral("complete fragment"));
    EXPECT_EQ(editor->HtmlEditor->Code(), QStringLiteral("<P>Second one.</P>"));
    EXPECT_FALSE(editor->FragmentHasTable);
    // The "<" is drawn blue: the listing's colours are its lines' layout formats.
    QColor bracket;
    // Keeps the foreground colour of the format range that starts at offset 0 of the first block,
    // which is the opening bracket of <P>.
    for (const QTextLayout::FormatRange &range : editor->FileDoc2fr()->begin().layout()->formats())
        if (range.start == 0 && range.length > 0)
            bracket = range.format.foreground().color();
    EXPECT_EQ(bracket, QColor(Qt::blue));

    editor->CompleteFragmentB->setChecked(false);
    Show(Over(QStringLiteral("Last line")));
    EXPECT_EQ(Report(), QStringLiteral("user fragment"));
    EXPECT_TRUE(editor->FragmentHasTable) << "a TT tag counts as a table: " << editor->FragmentCode.toStdString();

    // Whole code ignores the selection, so the view starts with the body's first paragraph.
    editor->WholeCodeB->setChecked(true);
    editor->ShowBookFragment(false, false, false);
    Wait(10);
    EXPECT_EQ(Report(), QStringLiteral("whole code"));
    EXPECT_TRUE(editor->HtmlEditor->Code().startsWith(QLatin1String("<P>First")));
}

TEST_F(FragmentEditor, RefusesAFragmentAboveTheLimit)
{
    // The limit lies between these two sizes: one million characters are shown, and one more is
    // refused.
    for (int size : {1000000, 1000001}) {
        Doc().body().setInnerHTML(QStringLiteral("<P>") + QString(size, QLatin1Char('a')) + QStringLiteral("</P>"));
        TextRange all = TextRange::create(Doc().body());
        ASSERT_EQ(all.text().size(), size);
        Show(all);
        EXPECT_EQ(Report(), size == 1000000 ? QStringLiteral("complete fragment")
                                            : QStringLiteral("cannot show the chosen fragment: it is too big"));
        // The shown code is the text plus 7 characters for <P> and </P>, so 1000007; a refused
        // fragment leaves the view empty.
        EXPECT_EQ(editor->HtmlEditor->Code().size(), size == 1000000 ? size + 7 : 0);
    }
    // Only the larger size raises a message, so exactly one modal is left unanswered.
    EXPECT_EQ(UnansweredModals(), 1) << "the refusal's message";
}

TEST_F(FragmentEditor, MarksTreeCheckAndReadBack)
{
    Show(Over(QStringLiteral("Second")));
    editor->FragmentCode = QStringLiteral("<B><I></B></I>"); // an unchanged view is not read back
    editor->ShowTreeB->setChecked(false);
    editor->CheckTreeB->click();
    Wait(10);
    EXPECT_TRUE(editor->ShowTreeB->isChecked());
    EXPECT_EQ(Report(), QStringLiteral("bad tree: <I> does't match to </B>"));
    // Two stretches are marked: the unmatched <I> line and the line that holds </B></I>.
    EXPECT_EQ(editor->HtmlEditor->MarkCount(), 2);
    EXPECT_TRUE(editor->ShowBadTagsB->isEnabled());
    QList<int> steps;
    // The anchor is read before each click. <B> is 3 characters plus a block break, so <I> starts
    // at 4, and the next line starts 4 further on at 8; the third value shows the stepping
    // wrapping back to the first mark.
    for (int i = 0; i < 3; ++i) {
        steps << editor->HtmlEditor->textCursor().anchor();
        editor->ShowBadTagsB->click();
    }
    EXPECT_EQ(steps, (QList<int>{4, 8, 4})); // "<B>" then "<I>" and the rest on the lines after it

    // Typed changes are read back before the view is rebuilt.
    QTextCursor end(editor->FileDoc2fr());
    // Typing </B> at the end changes the view, so the next check reads the view back and drops the
    // string set just after it.
    end.movePosition(QTextCursor::End);
    editor->HtmlEditor->setTextCursor(end);
    QTest::keyClicks(editor->HtmlEditor, QStringLiteral("</B>"));
    editor->FragmentCode = QStringLiteral("<B><I></I></B>");
    editor->CheckTreeB->click();
    Wait(10);
    EXPECT_EQ(editor->FragmentCode, QStringLiteral("<B><I></B></I></B>"));
    EXPECT_FALSE(editor->ShowBadTagsB->isEnabled() && editor->HtmlEditor->MarkCount() == 0);
}

TEST_F(FragmentEditor, SpaceKeys)
{
    Show(Over(QStringLiteral("Second")));
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        const char *typed;
    };
    // Each case types at the start of the first block and is then undone, so every case starts
    // from the same code.
    for (const Case &c : {Case{Qt::NoModifier, " "}, Case{Qt::ShiftModifier, " "}, Case{Qt::ControlModifier, "&nbsp;"}}) {
        QTextCursor start(editor->FileDoc2fr());
        editor->HtmlEditor->setTextCursor(start);
        QTest::keyClick(editor->HtmlEditor, Qt::Key_Space, c.modifiers);
        EXPECT_TRUE(editor->HtmlEditor->Code().startsWith(QLatin1String(c.typed) + QLatin1String("<P>")))
            << editor->HtmlEditor->Code().toStdString();
        editor->HtmlEditor->undo();
    }
}

TEST_F(FragmentEditor, EditAppliedAndUndone)
{
    Show(Over(QStringLiteral("Second")));
    QTextCursor found = editor->FileDoc2fr()->find(QStringLiteral("Second"));
    // Changes only the view's document; nothing reaches the book until Apply writes the view's
    // code into it.
    found.insertText(QStringLiteral("Changed"));
    editor->ApplyB->click();
    EXPECT_TRUE(Doc().body().innerHTML().contains(QLatin1String("<P>Changed one.</P>")));
    // The applied paragraph is selected and shown again once the editor's timer has run.
    EXPECT_TRUE(WaitFor([&] { return Sel().createRange().text() == QStringLiteral("Changed one."); }))
        << Sel().createRange().text().toStdString();
    EXPECT_EQ(editor->HtmlEditor->Code(), QStringLiteral("<P>Changed one.</P>"));
    // One undo of the main window takes back the applied edit.
    UndoRedo(Doc(), QStringLiteral("undo"));
    EXPECT_EQ(Doc().body().innerHTML(), bodyBefore);
}

TEST(SourceViewCode, BreaksInsideALineStayInItsBlockAndComeBackAsTheyWere)
{
    SourceView view;
    SourceListing listing;
    listing.lines = {{0, QStringLiteral("<PRE>")}, {4, QStringLiteral("a\nb\rc")}, {0, QStringLiteral("</PRE>")},
                     {0, QStringLiteral("<P>x</P>")}};
    view.ShowListing(listing, true);
    QTextDocument *doc = view.document();
    ASSERT_EQ(doc->blockCount(), 4); // a block a line, so each line keeps its own colours
    EXPECT_EQ(doc->findBlockByNumber(3).text(), QStringLiteral("<P>x</P>"));
    // Code() joins the blocks with nothing between, yet the \n and \r inside the PRE line come
    // back as they were written.
    EXPECT_EQ(view.Code(), QStringLiteral("<PRE>a\nb\rc</PRE><P>x</P>"));

    QTextCursor cursor(doc->findBlockByNumber(1));
    // The cursor sits at the start of block 1, so the z lands before the a.
    cursor.insertText(QStringLiteral("z"));
    EXPECT_EQ(view.Code(), QStringLiteral("<PRE>za\nb\rc</PRE><P>x</P>"));
    // After inserting, the cursor is past the z; one more step puts it past the a, so deleteChar
    // removes the separator that stands for \n, and Code() loses exactly that break.
    cursor.movePosition(QTextCursor::NextCharacter);
    cursor.deleteChar(); // the first break
    EXPECT_EQ(view.Code(), QStringLiteral("<PRE>zab\rc</PRE><P>x</P>"));
}
