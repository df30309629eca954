/*
 * Tests the find window against a plain text edit. Opening the window takes the selected word as
 * the find text. A case-matched search runs from the start, then onward, until a not-found message
 * resets the button to "find". Replace-all, with a replacement that contains the find text, passes
 * each match once instead of looping. The modal messages it raises are counted through the modal
 * seam so that the test can check them.
 */
#include "quillery/findwin/FrmFind.h"

#include "platform/forms/ModalSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

namespace {

TEST(FrmFind, FindsFromTheStartThenOnAndReplacesAllWithoutLooping)
{
    QTextEdit source;
    source.setPlainText("<P>a</P>\n<p>b</p>");
    QTextCursor word(source.document());
    // Positions 1 to 2 select the first "P" of "<P>", which the window takes as its find text.
    word.setPosition(1);
    word.setPosition(2, QTextCursor::KeepAnchor); // "P"
    source.setTextCursor(word);
    QPointer<FrmFindWindow> window = SearchRtfText(&source);
    EXPECT_TRUE(FrmFindOpen);
    EXPECT_EQ(window->cboFind->currentText(), "P");

    window->chkMatchCase->setChecked(true);
    window->cmdFind_Click();
    // The first hit is index 1 in "<P>a</P>", and the lowercase p's are skipped because case is
    // matched.
    EXPECT_EQ(source.textCursor().selectionStart(), 1);
    EXPECT_EQ(window->cmdFind->text(), "find next");
    window->cmdFind_Click();
    // Index 6 is the P of "</P>": < 0, P 1, > 2, a 3, < 4, / 5, P 6.
    EXPECT_EQ(source.textCursor().selectionStart(), 6);
    ResetUnansweredModals();
    // Only lowercase p's remain after index 6, so the case-matched search finds nothing.
    window->cmdFind_Click(); // "Text not found"
    EXPECT_EQ(UnansweredModals(), 1);
    EXPECT_EQ(window->cmdFind->text(), "find");
    EXPECT_FALSE(window->cmdReplace->isEnabled());

    // A replacement holding the find text: each search goes on behind it.
    window->chkMatchCase->setChecked(false);
    window->cboReplace->setEditText("PP");
    // With case ignored, all four of P, P, p and p match.
    window->cmdReplaceAll_Click(); // "4 replacements have been made."
    EXPECT_EQ(source.toPlainText(), "<PP>a</PP>\n<PP>b</PP>");
    EXPECT_EQ(UnansweredModals(), 2);
    // A single undo takes back all four replacements together.
    source.document()->undo();
    EXPECT_EQ(source.toPlainText(), "<P>a</P>\n<p>b</p>");

    window->cmdCancel->click();
    EXPECT_FALSE(FrmFindOpen);
}

} // namespace
