/*
 * Tests the spell-check window end to end through its host. Each test loads HTML into a
 * design-mode HtmlDocument, places the caret or a selection, and opens the window with a host
 * whose speller is a FakeSpeller built from the fixture's misspelt table. The tests then call the
 * window's click handlers directly. The fixture counts the spellers made, keeps the texts the last
 * one was asked to check, and records each scroll mode the window applies, so tests can check the
 * parts walked and the scrolling restored on close. Modal boxes are answered through the modal
 * seam, and TearDown unloads the window so each test opens a new one.
 */
#include "quillery/spell/SpellCheckF.h"

#include "platform/forms/ModalSeam.h"
#include "platform/spell/FakeSpeller.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "quillery/book/BookChanges.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsFile.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/testing/ProgramFolderEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Registered when the file loads, so the environment is set up before any test runs.
const auto *const environment = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment(true));

struct SpellCheck : ::testing::Test
{
    HtmlDocument book;
    // Words the fake speller reports as wrong, each with its suggestions; "qqq" has none, which
    // drives the "no suggestions" path. A test may add entries before Open, as the
    // custom-dictionary test adds "Teh".
    QHash<QString, QStringList> misspelt {{"teh", {"the", "ten"}}, {"recieve", {"receive"}}, {"qqq", {}}};
    // Copied into every speller made; false makes the speller fail to load its dictionary.
    bool loadable = true;
    int spellersMade = 0;
    // Points into the speller the window owns, so it is valid only while that speller lives and
    // moves to each new one.
    QStringList *checkedTexts = nullptr; // of the last speller made
    QStringList scrollModes;

    void SetUp() override
    {
        // Each test starts from default settings, with no custom dictionary file and no queued
        // modal answers.
        SetDefaultSettings();
        QFile::remove(CustomDictionaryFile);
        ClearModalAnswers();
        // As in the main window: the book is edited in design mode, and changed by its document's changes.
        book.setDesignMode("On");
        MarkBookChangedByEdits(book, &book);
    }
    void TearDown() override
    {
        // Events still queued by the closing window are handled here, so they do not reach the
        // next test.
        UnloadSpellCheckF();
        QApplication::processEvents();
        ClearModalAnswers();
    }

    SpellCheckWindow *Open()
    {
        SpellCheckHost host;
        host.document = [this] { return &book; };
        // Called whenever the window needs a speller; the count lets a test see that a failed load
        // is retried on the next show.
        host.makeSpeller = [this] {
            ++spellersMade;
            auto speller = std::make_unique<FakeSpeller>(misspelt);
            speller->loadable = loadable;
            checkedTexts = &speller->checkedTexts;
            return speller;
        };
        // Only records the modes, in the order the window asks for them.
        host.applyScrollMode = [this](const QString &mode) { scrollModes.append(mode); };
        // ShowSpellCheck creates or shows the single instance, and SpellCheckF returns it, or
        // nullptr once it has closed.
        ShowSpellCheck(host);
        return SpellCheckF();
    }
    void Load(const QString &body) { book.loadHtml("<html><body>" + body + "</body></html>"); }
    // The caret before unit `position`, or a selection of [from, to).
    void Select(int from, int to = -1)
    {
        // Counts character units from the body's start. For example, on "one teh" Select(4, 7)
        // selects "teh", and Select(4) leaves the caret before it.
        TextRange range = TextRange::create(book);
        range.collapse(true);
        range.move("character", from);
        if (to > from)
            range.moveEnd("character", to - from);
        range.select();
    }
    TextRange Selected() { return selectionOf(book).createRange(); }
    QString BodyText() { return book.body().innerText(); }
    // Starts and ignores every word, recording each selected word's place.
    QList<int> IgnoreAll(SpellCheckWindow *w)
    {
        // The cap of 100 ends the loop if the window never stops showing words. Each pass also
        // checks that the range selected in the book is the word shown in the box.
        QList<int> places;
        w->StartB_Click();
        while (w->WordShown() && places.size() < 100) {
            EXPECT_EQ(Selected().text(), w->txtWord->text());
            places.append(Selected().startPosition());
            w->Ignore_Click();
        }
        return places;
    }
};

// Builds numbered filler words with slips at the given indexes; Words(3, {{1, "teh"}}) gives "w0
// teh w2".
QString Words(int count, const QMap<int, QString> &slips)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(slips.value(i, QStringLiteral("w%1").arg(i)));
    return words.join(u' ');
}

TEST_F(SpellCheck, WalksTheTextFromTheCaretInPartsAndASelectionAsOnePart)
{
    // With the caret before word 3, 447 words remain, so parts of at most 200 words need at least
    // three checks.
    const QString text = Words(450, {{1, "teh"}, {5, "teh"}, {260, "recieve"}, {445, "teh"}});
    Load("<p>" + text + "</p>");
    // "w3" first occurs at word 3, so the caret lies after the slip at word 1.
    Select(text.indexOf("w3"));
    SpellCheckWindow *w = Open();
    const QList<int> places = IgnoreAll(w);
    // The search for "teh" starts at "w4", so it finds the slip at word 5 and skips the one at
    // word 1.
    const QList<int> expected = {int(text.indexOf("teh", text.indexOf("w4"))), int(text.indexOf("recieve")),
                                 int(text.lastIndexOf("teh"))};
    EXPECT_EQ(places, expected); // the slip before the caret is not looked at
    ASSERT_GE(checkedTexts->size(), 3);
    for (const QString &part : *checkedTexts)
        EXPECT_LE(SpellWords(part).size(), 200);
    EXPECT_EQ(w->ReportL->text(), "Spell Check has been finished\nsearch area: from cursor down\nwords found: 3\n"
                                  "words replaced: 0");

    // The selection runs from the start through "w300" and holds the slips at words 1, 5 and 260.
    // All of it is checked as one part, although it has 301 words.
    Select(0, text.indexOf("w300") + 4);
    checkedTexts->clear();
    IgnoreAll(w);
    EXPECT_EQ(w->FoundCount(), 3);
    ASSERT_FALSE(checkedTexts->isEmpty());
    EXPECT_EQ(checkedTexts->first().trimmed(), text.left(text.indexOf("w300") + 4)); // the whole selection at once
}

TEST_F(SpellCheck, EachWordIsSelectedExactlyAcrossBlocksBreaksAndPictures)
{
    // Paragraphs, a line break, a picture and a div sit between the words; the selected text must
    // equal each word exactly, so no offset drifts across them.
    Load("<p>one teh</p><p>two<br>teh<img src=x.png> teh</p><div>qqq</div>");
    Select(0);
    SpellCheckWindow *w = Open();
    w->StartB_Click();
    QStringList shown;
    while (w->WordShown()) {
        shown.append(Selected().text());
        w->Ignore_Click();
    }
    EXPECT_EQ(shown, QStringList({"teh", "teh", "teh", "qqq"}));
}

TEST_F(SpellCheck, ReplacementsOfAnyLengthKeepTheLaterWordsInPlace)
{
    // The first "teh" gets a longer typed replacement and the second gets a shorter one. The later
    // words must still be selected at their true places.
    Load("<p>teh cat teh dog qqq and I recieve it.</p>");
    Select(0);
    SpellCheckWindow *w = Open();
    w->StartB_Click();
    w->txtReplaceWith->setText("thereafter");
    w->ReplaceB_Click();
    // After a replacement, the next word's first suggestion fills the box.
    EXPECT_EQ(w->txtReplaceWith->text(), "the");
    w->txtReplaceWith->setText("a");
    w->ReplaceB_Click();
    ASSERT_EQ(w->txtWord->text(), "qqq");
    ASSERT_EQ(w->lstWords->count(), 1);
    EXPECT_EQ(w->lstWords->item(0)->text(), "no suggestions");
    EXPECT_EQ(w->txtReplaceWith->text(), "");
    w->ReplaceB_Click(); // no suggestion: the word goes
    // Double-clicking the suggestion replaces "recieve" with "receive"; it was the last slip, so
    // the check ends.
    w->lstWords_DblClick(w->lstWords->item(0));
    EXPECT_FALSE(w->WordShown());
    EXPECT_EQ(BodyText(), "thereafter cat a dog  and I receive it.");
    EXPECT_EQ(w->ReplacedCount(), 4);
    // The replacements are book edits, so the book is marked unsaved.
    EXPECT_FALSE(BookSaved);
}

TEST_F(SpellCheck, CustomWordsAreSkippedInExactCaseAndAddedWordsAtOnce)
{
    QFile file(CustomDictionaryFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The blanks and the empty line must be dropped on load, leaving "Teh" and "qqq".
    file.write("  Teh \r\n\r\nqqq\r\n");
    file.close();
    // "Teh" is made a slip for the speller, so its being skipped can only come from the custom
    // dictionary; the lowercase "teh" still stops the check because the match is case-exact.
    misspelt.insert("Teh", {});
    Load("<p>Teh teh qqq recieve teh</p>");
    Select(0);
    SpellCheckWindow *w = Open();
    EXPECT_EQ(w->Dictionary().words(), QStringList({"Teh", "qqq"}));
    w->StartB_Click();
    EXPECT_EQ(w->txtWord->text(), "teh");
    w->Add_Click(); // the later "teh" of the same part is skipped too
    EXPECT_EQ(w->txtWord->text(), "recieve");
    w->Ignore_Click();
    EXPECT_FALSE(w->WordShown());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is rewritten with trimmed words and no empty lines, and the added word is at the
    // end.
    EXPECT_EQ(file.readAll(), "Teh\r\nqqq\r\nteh\r\n");
}

TEST_F(SpellCheck, NoDictionaryClosesTheWindowAndTheNextShowTriesAgain)
{
    // The speller fails to load, so the first Start must show the message and close the window.
    loadable = false;
    Load("<p>teh</p>");
    Select(0);
    QString message;
    // Gathers the text of every label in the next modal box, then closes the box so the test goes
    // on.
    AnswerNextModal([&message](QDialog *box) {
        for (QLabel *label : box->findChildren<QLabel *>())
            message += label->text();
        box->close();
    });
    Open()->StartB_Click();
    QApplication::processEvents();
    EXPECT_EQ(message, "cannot find Word dictionary");
    EXPECT_EQ(SpellCheckF(), nullptr);
    loadable = true;
    // A new window makes a new speller, which now loads.
    SpellCheckWindow *w = Open();
    w->StartB_Click();
    EXPECT_TRUE(w->WordShown());
    EXPECT_EQ(spellersMade, 2);
}

TEST_F(SpellCheck, ReplaceWithoutAShownWordChangesNothing)
{
    Load("<p>teh book</p>");
    // Selects "teh book" without starting, so the window has an area but no shown word.
    Select(0, 8);
    SpellCheckWindow *w = Open();
    w->TakeAreaFromSelection();
    w->txtReplaceWith->setText("x");
    w->ReplaceB_Click();
    w->lstWords->addItem("y");
    w->lstWords_DblClick(w->lstWords->item(0));
    EXPECT_EQ(BodyText(), "teh book");
}

// The first half grows "bb" to "bbbb" while "teh" is shown, moving "recieve" two units past the
// offset it was checked at. The second half deletes "recieve" instead.
TEST_F(SpellCheck, AWordMovedByAnEditIsFoundFurtherOnOrSkipped)
{
    Load("<p>aa teh bb recieve cc</p>");
    Select(0);
    SpellCheckWindow *w = Open();
    w->StartB_Click();
    ASSERT_EQ(w->txtWord->text(), "teh");
    // The user types before the next word: its checked offset no longer holds it.
    TextRange typed = TextRange::create(book);
    typed.findText("bb");
    typed.setText("bbbb");
    w->Ignore_Click();
    EXPECT_EQ(Selected().text(), "recieve");
    // A word deleted meanwhile is skipped, not some other text selected.
    Load("<p>aa teh bb recieve cc teh</p>");
    Select(0);
    w->StartB_Click();
    TextRange gone = TextRange::create(book);
    gone.findText("recieve");
    gone.setText("");
    w->Ignore_Click();
    EXPECT_EQ(Selected().text(), "teh");
    // The later "teh" is selected at its real place, not text left at the deleted word's offset.
    EXPECT_EQ(Selected().startPosition(), BodyText().lastIndexOf("teh"));
}

TEST_F(SpellCheck, DictionaryCancelUndoesRemovalsAndClosingRestoresPageScrolling)
{
    QFile file(CustomDictionaryFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("alpha\r\nbeta\r\n");
    file.close();
    // Page scrolling "PM" must become "MS" while the window is open.
    ScrollMode = "PM";
    Load("<p>teh</p>");
    SpellCheckWindow *w = Open();
    EXPECT_EQ(ScrollMode, "MS");
    w->Edit_Click();
    ASSERT_EQ(w->CustWords->count(), 2);
    // Removing "alpha" is undone by Cancel1; ClearAll followed by Done then writes an empty file.
    w->CustWords->item(0)->setSelected(true);
    w->Remove_Click();
    EXPECT_EQ(w->Dictionary().words(), QStringList({"beta"}));
    w->Cancel1_Click();
    EXPECT_EQ(w->Dictionary().words(), QStringList({"alpha", "beta"}));
    w->Edit_Click();
    w->ClearAll_Click();
    w->Done_Click();
    EXPECT_EQ(QFile(CustomDictionaryFile).size(), 0);
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(ScrollMode, "PM");
    // The host saw the switch on opening and the restore on closing, in that order.
    EXPECT_EQ(scrollModes, QStringList({"MS", "PM"}));
}

// The user leaves the reader for the editor while the check is open: the
// editor's scrolling stands after the close, whichever one it chose.
TEST_F(SpellCheck, ClosingAfterASwitchToTheEditorKeepsTheEditorsScrolling)
{
    // The window opens in the reader, and the user then moves to the editor and picks a scroll
    // mode. Closing must keep that choice and make no restore call. Both choices are tried, so the
    // kept mode cannot match the saved "PM" by chance.
    ReaderMode = true;
    for (const char *editorChoice : {"MS", "PM"}) {
        ScrollMode = "PM";
        scrollModes.clear();
        Load("<p>teh</p>");
        SpellCheckWindow *w = Open();
        ASSERT_EQ(ScrollMode, "MS");
        ReaderMode = false;
        ScrollMode = editorChoice;
        w->close();
        QApplication::processEvents();
        EXPECT_EQ(ScrollMode, editorChoice);
        EXPECT_EQ(scrollModes, QStringList({"MS"})) << editorChoice;
        ReaderMode = true;
    }
    // ReaderMode is reset, so later tests start outside the reader.
    ReaderMode = false;
}

} // namespace
