/*
 * Runs each edit of a list through four rounds: the mark set before or after the edit, times
 * Ctrl+Z pressed while the mark stands or after its timer removed it. Each round compares the
 * book's body HTML, with the mark's element cut out, against the book before and after the edit.
 * Each round ends with the edit undone, so the next round starts from the same book. The first
 * fatal failure stops all later rounds.
 */
#include "platform/testing/UndoAroundMark.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The book as the user has it: the mark, when one stands, left out.
QString BookShown(const MarkRounds &rounds)
{
    QString shown = rounds.document->body().innerHTML();
    const HtmlElement mark = rounds.document->getElementById(rounds.markId);
    // QString::remove drops every occurrence of the mark's outer HTML from the body's text.
    return mark ? shown.remove(mark.outerHTML()) : shown;
}

// Where the book shown parts from the one expected, for a readable failure.
::testing::AssertionResult ShowsBook(const MarkRounds &rounds, const QString &expected)
{
    const QString shown = BookShown(rounds);
    if (shown == expected)
        return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < shown.size() && at < expected.size() && shown[at] == expected[at])
        ++at;
    // Shows from 40 characters before the first difference, 120 in all: a difference at 100 prints
    // both strings from 60 to 180.
    at = std::max<qsizetype>(0, at - 40);
    return ::testing::AssertionFailure() << "shown: ..." << shown.mid(at, 120).toStdString()
                                         << "\nwanted: ..." << expected.mid(at, 120).toStdString();
}

void OneRound(const MarkRounds &rounds, const MarkedEdit &edit, bool markFirst, bool undoWhileMarked)
{
    SCOPED_TRACE(std::string(edit.name) + (markFirst ? ", mark, edit" : ", edit, mark")
                 + (undoWhileMarked ? ", undo while marked" : ", undo after the mark went"));
    const auto key = [&](Qt::Key k) { QTest::keyClick(rounds.view, k, Qt::ControlModifier); };
    rounds.placeCaret();
    const QString before = BookShown(rounds);
    if (markFirst)
        rounds.setMark();
    edit.keys();
    const QString edited = BookShown(rounds);
    // An edit that left the book as it was could not show what undo gives back.
    ASSERT_NE(edited, before);
    if (!markFirst)
        rounds.setMark();
    if (!undoWhileMarked) {
        // Waits for the mark's timer here, so the undo below meets a book with no mark.
        ASSERT_TRUE(rounds.markGone());
    }
    key(Qt::Key_Z);
    EXPECT_TRUE(ShowsBook(rounds, before));
    // When undo came while the mark stood, its timer must still remove it, and the wait must leave
    // the book unchanged.
    ASSERT_TRUE(rounds.markGone());
    EXPECT_TRUE(ShowsBook(rounds, before));
    key(Qt::Key_Y);
    EXPECT_TRUE(ShowsBook(rounds, edited));
    // Redo must not bring the mark back.
    EXPECT_FALSE(rounds.document->getElementById(rounds.markId));
    key(Qt::Key_Z); // the book as it was, for the next round
    ASSERT_TRUE(ShowsBook(rounds, before));
}

} // namespace

void CheckUndoAroundMark(const MarkRounds &rounds, const std::vector<MarkedEdit> &edits)
{
    for (const MarkedEdit &edit : edits) {
        for (const bool markFirst : {true, false}) {
            for (const bool undoWhileMarked : {false, true}) {
                OneRound(rounds, edit, markFirst, undoWhileMarked);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    }
}
