/*
 * Tests of the HTML editing window: its pane shows markup from the view's selection, Apply writes
 * the edited text back, and its tools show character codes, colour tags and change the pane's
 * font. Each test gets a window from EditHtmlWbF() over the fixture's book. Teardown deletes the
 * window and drops unused modal answers.
 */
#include "quillery/core/OpenBook.h"
#include "verexa/tools/EditHtmlWbF.h"

#include "platform/forms/ModalSeam.h"
#include "verexa/editor/EditingCommands.h"

#include "SourceViewFixture.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace verexa;

namespace {

class EditHtmlWbFTest : public SourceViewFixture
{
protected:
    void SetUp() override
    {
        SourceViewFixture::SetUp();
        window = EditHtmlWbF();
    }
    void TearDown() override
    {
        delete window;
        ClearModalAnswers();
        SourceViewFixture::TearDown();
    }

    QString pane() const { return window->HtmlEditor->toPlainText(); }
    void setPane(const QString &text) { window->HtmlEditor->setPlainText(text); }
    void edit(const QString &from, const QString &to) { setPane(pane().replace(from, to)); }
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // goes one past `position`. colourAt(2) in "a <b>c</b> <d" reads the first '<'.
    QColor colourAt(int position)
    {
        QTextCursor cursor(window->HtmlEditor->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color();
    }

    EditHtmlWindow *window = nullptr;
};

} // namespace

TEST_F(EditHtmlWbFTest, AWholeLineIsShownAppliedAndTakenBackByOneUndo)
{
    const QString before = Body();
    // With validation on, Refresh over "beta" shows the whole line that holds it, and Apply
    // replaces that line.
    Select(Over(QStringLiteral("beta")));
    window->RefreshB->click();
    EXPECT_EQ(pane(), LineMarkup(QStringLiteral("Alpha")));
    edit(QStringLiteral("beta"), QStringLiteral("BETA"));
    window->ApplyB->click();
    EXPECT_TRUE(Lines().contains(QStringLiteral("<p>Alpha BETA gamma</p>")));
    EXPECT_EQ(UndoStepCount, 2);
    EXPECT_FALSE(BookSaved);
    UndoEdits();
    EXPECT_EQ(Body(), before);
}

TEST_F(EditHtmlWbFTest, WithoutValidationOnlyTheSelectionIsShownAndReplaced)
{
    window->ValidateSelectionB->setChecked(false);
    Select(Over(QStringLiteral("beta")));
    // A window activation event refreshes the pane; with validation off it shows only the selected
    // text.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
    EXPECT_EQ(pane(), QStringLiteral("beta"));
    setPane(QStringLiteral("delta"));
    window->ApplyB->click();
    EXPECT_TRUE(Lines().contains(QStringLiteral("<p>Alpha delta gamma</p>")));
    EXPECT_EQ(UndoStepCount, 1);

    // Another selection is shown at the next activation; unapplied edits are gone.
    Select(Over(QStringLiteral("Delta")));
    setPane(QStringLiteral("lost"));
    QCoreApplication::sendEvent(window, &activate);
    EXPECT_EQ(pane(), QStringLiteral("Delta"));
}

TEST_F(EditHtmlWbFTest, AnUnchangedFragmentOrACaretLeavesTheView)
{
    const QString before = Body();
    // Neither an untouched refresh of a fragment nor a caret changes the body or marks the book
    // changed.
    for (const TextRange &range : {Over(QStringLiteral("beta")), CaretIn(QStringLiteral("Delta"))}) {
        Select(range);
        window->RefreshB->click();
        window->ApplyB->click();
        EXPECT_EQ(Body(), before);
        EXPECT_TRUE(BookSaved);
    }
    EXPECT_TRUE(pane().isEmpty()) << "a caret shows nothing";
}

TEST_F(EditHtmlWbFTest, LineEndsAreMarkedOutsideTheTextSoEveryLetterComesBack)
{
    // The selection runs from "beta" to two characters into "Delta", across more than two line
    // ends, and the pane shows them as visible separators.
    Select(Between(QStringLiteral("beta"), 0, QStringLiteral("Delta"), 2));
    window->RefreshB->click();
    ASSERT_GT(pane().count(u'\n'), 2);
    EXPECT_TRUE(window->HtmlEditor->document()->defaultTextOption().flags()
                & QTextOption::ShowLineAndParagraphSeparators);
    // U+0402 and the character of code 128 are letters of a book like any other.
    edit(QStringLiteral("gamma"), QStringLiteral("\u0402ura \u0080 \u0452"));
    window->ApplyB->click();
    EXPECT_TRUE(Lines().contains(QStringLiteral("<p>Alpha beta \u0402ura \u0080 \u0452</p>")));
    EXPECT_TRUE(Lines().contains(QStringLiteral("<p>Delta</p>")));
    EXPECT_EQ(UndoStepCount, 2);
}

TEST_F(EditHtmlWbFTest, AClickShowsTheCodesOfTheCharacterAfterIt)
{
    window->show();
    // Positions: 0 is 'x', 1 is U+0410, 2 is the no-break space placeholder, 3 is the line end, 4
    // is 'y' and 5 is the end of the text.
    setPane(QStringLiteral("x\u0410") + NbspPlaceholder + QStringLiteral("\ny"));
    struct Case
    {
        int position;
        QString unicode, ansi;
    };
    // Both boxes get decimal codes: U+0410 shows as 1040 in the first and 192 in the second. A
    // no-break space and a line end get words, and the end of the text leaves both boxes empty.
    const Case cases[] = {
        {1, QStringLiteral("1040"), QStringLiteral("192")},
        {2, QStringLiteral("160 (nbsp)"), QStringLiteral("160 (nbsp)")},
        {3, QStringLiteral("line end"), QStringLiteral("line end")},
        {5, QString(), QString()}, // the end of the text
    };
    for (const Case &c : cases) {
        QTextCursor cursor = window->HtmlEditor->textCursor();
        cursor.setPosition(c.position);
        window->HtmlEditor->setTextCursor(cursor);
        // A click at the middle of the caret's rectangle puts the cursor before the character
        // whose codes are then shown.
        const QPoint at = window->HtmlEditor->cursorRect().center();
        QTest::mouseClick(window->HtmlEditor->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(window->HexNumT->text(), c.unicode) << c.position;
        EXPECT_EQ(window->AsciiNumT->text(), c.ansi) << c.position;
    }
}

TEST_F(EditHtmlWbFTest, ColourMarksTagsBlueInThePaneOnly)
{
    setPane(QStringLiteral("a <b>c</b> <d"));
    // In "a <b>c</b> <d", position 2 is '<' and 4 is '>' of the first tag, 5 is the 'c' between
    // the tags, and 11 is the last '<'.
    window->ColorB->click();
    const QColor blue(0, 0, 0xFF);
    EXPECT_EQ(colourAt(2), blue);
    EXPECT_EQ(colourAt(4), blue);
    EXPECT_NE(colourAt(5), blue);
    EXPECT_NE(colourAt(11), blue) << "a '<' without a later '>' ends the colouring";
    EXPECT_FALSE(window->HtmlEditor->textCursor().hasSelection());
}

TEST_F(EditHtmlWbFTest, ACancelledFontChangesNothingAndAChosenOneOutlivesReloads)
{
    const QFont before = window->HtmlEditor->document()->defaultFont();
    // A rejected font dialog leaves the default font unchanged.
    AnswerNextModal([](QDialog *dialog) { dialog->reject(); });
    window->FontB->click();
    EXPECT_EQ(window->HtmlEditor->document()->defaultFont(), before);

    AnswerNextModal([](QDialog *dialog) {
        auto *fonts = qobject_cast<QFontDialog *>(dialog);
        ASSERT_TRUE(fonts);
        EXPECT_EQ(fonts->windowTitle(), QStringLiteral("Change viewer font"));
        fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold));
        fonts->accept();
    });
    window->FontB->click();
    // The bold font is still the default after a refresh reloads the pane.
    Select(Over(QStringLiteral("beta")));
    window->RefreshB->click();
    EXPECT_TRUE(window->HtmlEditor->document()->defaultFont().bold());
}
