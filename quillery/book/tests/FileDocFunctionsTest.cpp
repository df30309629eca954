// The program's marks in the live document: section marks, non-breaking
// spaces, highlights, page breaks before titles; range offsets and drops.
#include "platform/forms/ModalSeam.h"
#include "platform/scoped/ScopedChange.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/EditCommands.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/book/FileDocFunctions.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"

#include "LiveBook.h"

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using namespace BookMarkup;

namespace {

// Hidden section marks are empty spans: only the id tells a start from an end.
const QString Start = QStringLiteral("<SPAN id=FbSection></SPAN>");
const QString End = QStringLiteral("<SPAN id=FbSectionEnd></SPAN>");

// The levels of marks given as a string of "S" and "E" in document order.
std::pair<std::vector<int>, std::vector<int>> LevelsOf(const std::string &order)
{
    std::vector<int> starts, ends;
    for (size_t i = 0; i < order.size(); ++i)
        (order[i] == 'S' ? starts : ends).push_back(int(i) * 3);
    std::vector<int> startLevels, endLevels;
    // One level is filled in for each start and one for each end.
    ComputeSectionLevels(starts, ends, startLevels, endLevels);
    return {startLevels, endLevels};
}

// Records what the frame was asked to do.
struct FrameLog
{
    QStringList steps;
    // The three callbacks set the bookmark, begin with a status text, and end with or without a
    // return to the bookmark; each appends a line to steps, so a test can compare the exact
    // sequence.
    LongOperationFrame frame()
    {
        return {[this] { steps << "bookmark"; }, [this](const QString &status) { steps << "begin " + status; },
                [this](bool bookmark) { steps << (bookmark ? "end, back to bookmark" : "end"); }};
    }
};

} // namespace

TEST(SectionMarks, LevelsFollowTheNesting)
{
    using Levels = std::vector<int>;
    struct Case
    {
        std::string order;
        Levels starts, ends;
    };
    // Traced cases: in SSESEE the inner section closes at level 1 and the next start opens again
    // at level 1; in SES a start after a closed section is back at 0; and in EEE, ends without
    // starts go 0, -1, -2.
    for (const Case &c : {Case {"SSEE", {0, 1}, {1, 0}}, Case {"SESE", {0, 0}, {0, 0}}, Case {"EEE", {}, {0, -1, -2}},
                          Case {"SSSSSS", {0, 1, 2, 3, 4, 5}, {}}, Case {"SES", {0, 0}, {0}},
                          Case {"SSESEE", {0, 1, 1}, {1, 1, 0}}}) {
        // The structured binding takes apart the pair returned by LevelsOf.
        const auto [starts, ends] = LevelsOf(c.order);
        EXPECT_EQ(starts, c.starts) << c.order;
        EXPECT_EQ(ends, c.ends) << c.order;
    }
}

TEST(SectionMarks, ShowHideRemove)
{
    // BookSaved starts true for this test, so a change made by ShowSectionMarks shows up as false.
    const ScopedChange<bool> saved(BookSaved, true);
    LiveBook book(Start + Paragraph("one") + Start + Paragraph("two") + End + End);
    FrameLog log;
    // Hidden marks count as present but not visible; the two flags are reported separately.
    EXPECT_TRUE(CheckSectionMarks(book.doc()).present);
    EXPECT_FALSE(CheckSectionMarks(book.doc()).visible);

    // Showing the marks counts as an edit and clears BookSaved, unlike the nbsp marks below.
    ShowSectionMarks(book.doc(), "show", log.frame());
    EXPECT_FALSE(BookSaved);
    EXPECT_TRUE(CheckSectionMarks(book.doc()).visible);
    EXPECT_EQ(log.steps, QStringList({"bookmark", "begin ...looking for sections...wait, please...",
                                      "end, back to bookmark"}));
    const QString body = book.body();
    // The nested pair yields starts and ends at both level 0 and level 1.
    for (const QString &mark : {VisibleSectionMark(0, false), VisibleSectionMark(1, false),
                                VisibleSectionMark(1, true), VisibleSectionMark(0, true)})
        EXPECT_TRUE(body.contains(mark)) << mark.toStdString();
    // The inner section's end, at level 1, must come before the outer end, at level 0.
    EXPECT_LT(body.indexOf(VisibleSectionMark(1, true)), body.indexOf(VisibleSectionMark(0, true)));

    ShowSectionMarks(book.doc(), "hide", log.frame());
    // Hiding gives back exactly the hidden spans first loaded, so showing and then hiding changes
    // nothing.
    EXPECT_EQ(book.body(), Start + Paragraph("one") + Start + Paragraph("two") + End + End);
    EXPECT_TRUE(CheckSectionMarks(book.doc()).present);
    EXPECT_FALSE(CheckSectionMarks(book.doc()).visible);

    ShowSectionMarks(book.doc(), "remove", log.frame());
    // Removing drops both kinds of span and leaves only the paragraphs.
    EXPECT_EQ(book.body(), Paragraph("one") + Paragraph("two"));
    EXPECT_FALSE(CheckSectionMarks(book.doc()).present);
}

TEST(SectionMarks, ABookWithoutMarksIsLeftAlone)
{
    const ScopedChange<bool> saved(BookSaved, true);
    LiveBook book(Paragraph("one"));
    FrameLog log;
    // A book with no marks: no action opens the frame or changes the page, so BookSaved stays
    // true.
    for (const char *action : {"show", "hide", "remove"})
        ShowSectionMarks(book.doc(), action, log.frame());
    EXPECT_TRUE(BookSaved);
    EXPECT_TRUE(log.steps.isEmpty());
    EXPECT_EQ(book.body(), Paragraph("one"));
}

TEST(NbspMarks, InnerOnlyKeepsTheParagraphIndent)
{
    // ShowNbspMarks rewrites these three globals, so the test keeps their values; NbspVisible
    // starts false.
    const ScopedChange<QString> entity(NbspEntity), indent(ParagraphIndent), empty(EmptyParagraphHtml);
    const ScopedChange<bool> visible(NbspVisible, false);
    const QString mark = NbspMark;
    const QString nb = "&nbsp;";
    struct Case
    {
        QString html, all, inner;
    };
    const QString j = "<DIV align=justify>";
    // With innerOnly, every leading &nbsp; of a justified division stays however many there are,
    // and the other spaces become marks. A centred division's leading space, and a space inside
    // bold text, are marked in both modes.
    for (const Case &c :
         {Case {j + nb.repeated(4) + "a" + nb + "b</DIV>", j + mark.repeated(4) + "a" + mark + "b</DIV>",
                j + nb.repeated(4) + "a" + mark + "b</DIV>"},
          // Further leading spaces of a justified paragraph stay too.
          Case {j + nb.repeated(6) + "a</DIV>", j + mark.repeated(6) + "a</DIV>", j + nb.repeated(6) + "a</DIV>"},
          Case {j + nb + "a" + nb + nb + "</DIV>", j + mark + "a" + mark + mark + "</DIV>",
                j + nb + "a" + mark + mark + "</DIV>"},
          Case {"<DIV align=center>" + nb + "x</DIV>", "<DIV align=center>" + mark + "x</DIV>",
                "<DIV align=center>" + mark + "x</DIV>"},
          // Leading spaces behind bold text are inside the text.
          Case {j + "<B>" + nb + "a</B></DIV>", j + "<B>" + mark + "a</B></DIV>", j + "<B>" + mark + "a</B></DIV>"}}) {
        // Each mode gets a fresh book, since showing rewrites the page.
        for (const bool innerOnly : {false, true}) {
            LiveBook book(c.html);
            // An empty frame is passed: the call must work with no callbacks at all.
            ShowNbspMarks(&book.doc(), "show", innerOnly, false, {});
            EXPECT_EQ(book.body(), innerOnly ? c.inner : c.all) << c.html.toStdString() << " inner " << innerOnly;
        }
    }
}

// Marks are for the eye: the book stays saved, and undo goes on with the edits made before.
TEST(NbspMarks, ShowingAndHidingIsNoEdit)
{
    const ScopedChange<QString> entity(NbspEntity), indent(ParagraphIndent), empty(EmptyParagraphHtml);
    const ScopedChange<bool> visible(NbspVisible, false), saved(BookSaved, true);
    const QString original = "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;one&nbsp;two</DIV>";
    LiveBook book(original);
    // The stack is empty after loading, so canUndo tells whether showing or hiding pushed a step.
    UndoStack &undo = DocumentEditing::of(book.doc()).undoStack();
    for (const char *action : {"show", "hide"}) {
        ShowNbspMarks(&book.doc(), action, false, false, {});
        EXPECT_TRUE(BookSaved) << action;
        EXPECT_FALSE(undo.canUndo()) << action;
    }

    TextRange word = TextRange::create(book.doc());
    ASSERT_TRUE(word.findText("two"));
    word.setText("three");
    BookSaved = true;
    // Marks shown after a real edit must not stand between that edit and undo: undoing still takes
    // back the word change, and hiding then restores the loaded page.
    ShowNbspMarks(&book.doc(), "show", false, false, {});
    EXPECT_TRUE(BookSaved);
    ASSERT_TRUE(undo.undo());
    ShowNbspMarks(&book.doc(), "hide", false, false, {});
    EXPECT_EQ(book.body(), original);
}

TEST(NbspMarks, ShowAndHideInTheDocument)
{
    const ScopedChange<QString> entity(NbspEntity), indent(ParagraphIndent), empty(EmptyParagraphHtml);
    const ScopedChange<bool> visible(NbspVisible, false);
    LiveBook book("<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;a&nbsp;b</DIV>");
    FrameLog log;
    ShowNbspMarks(&book.doc(), "show", true, false, log.frame());
    EXPECT_EQ(book.body(), "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;a" + NbspMark + "b</DIV>");
    // Showing also switches the globals: NbspVisible turns on, and the empty paragraph template
    // now holds four marks.
    EXPECT_TRUE(NbspVisible);
    EXPECT_EQ(EmptyParagraphHtml, "<DIV align=justify>" + NbspMark.repeated(4) + "</DIV>");

    ShowNbspMarks(&book.doc(), "hide", false, false, log.frame());
    EXPECT_EQ(book.body(), "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;a&nbsp;b</DIV>");
    // Both the show call and the hide call used the frame and returned to the bookmark.
    EXPECT_EQ(log.steps.count("end, back to bookmark"), 2);

    // Globals only: the document is not touched, nor is the frame used.
    ShowNbspMarks(&book.doc(), "show", false, true, log.frame());
    EXPECT_EQ(book.body(), "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;a&nbsp;b</DIV>");
    // Three steps for the show call and three for the hide call; the globals-only call added none.
    EXPECT_EQ(log.steps.size(), 6);
    EXPECT_EQ(NbspEntity, NbspMark);
    // A null document is accepted in the globals-only mode; hiding brings ParagraphIndent back to
    // four &nbsp; entities.
    ShowNbspMarks(nullptr, "hide", false, true, {});
    EXPECT_FALSE(NbspVisible);
    EXPECT_EQ(ParagraphIndent, "&nbsp;&nbsp;&nbsp;&nbsp;");
}

TEST(Highlights, RemovedUnlessThePageItselfIsHighlighted)
{
    const QString marked = "<FONT style=\"BACKGROUND-COLOR: #ffb848\">x</FONT><FONT color=red>y</FONT>";
    LiveBook book(marked);
    // Only the highlight background style goes, leaving an empty FONT element; a FONT with a color
    // attribute stays.
    RemoveAllMarks(book.doc());
    EXPECT_EQ(book.body(), "<FONT>x</FONT><FONT color=red>y</FONT>");

    LiveBook orange(marked);
    // When the page background is the highlight colour itself, RemoveAllMarks leaves everything in
    // place.
    ASSERT_TRUE(orange.doc().setBgColor("#ffb848"));
    RemoveAllMarks(orange.doc());
    EXPECT_EQ(orange.body(), marked);
}

TEST(RulesBeforeTitles, OneUndoStepForTheWholeBook)
{
    const ScopedChange<bool> saved(BookSaved, true);
    // Layout: a paragraph, an empty DIV, title One, an old rule, paragraph b, then title Two.
    const QString before = Paragraph("a") + "<DIV></DIV>" + Title("One") + "<HR>" + Paragraph("b") + Title("Two");
    LiveBook book(before);
    int breaksRemoved = 0;
    FrameLog log;
    // The old page breaks go first, as their own command would take them; the undo takes back both.
    InsertRulesBeforeTitles(book.doc(), [&] {
        ++breaksRemoved;
        book.doc().getElementsByTagName("HR").item(0).setOuterHTML(Paragraph("&nbsp;"));
    }, log.frame());
    EXPECT_EQ(breaksRemoved, 1);
    // The empty DIV before title One has become a rule, and a new rule stands before title Two.
    EXPECT_EQ(book.body(), Paragraph("a") + "<HR>" + Title("One") + Paragraph("&nbsp;") + Paragraph("b") + "<HR>"
                               + Title("Two"));
    EXPECT_FALSE(BookSaved);
    // The frame is used without a bookmark: it begins with an empty status text and ends plainly.
    EXPECT_EQ(log.steps, QStringList({"begin ", "end"}));
    // A single undo takes back the rules and the callback's change together.
    EditCommands::undo(book.doc());
    EXPECT_EQ(book.body(), before);
}

TEST(RulesBeforeTitles, OnlyAnEmptyDivisionRightBeforeATitleGoes)
{
    const ScopedChange<bool> saved(BookSaved, true);
    struct Case
    {
        const char *name;
        QString before, after;
    };
    const QString epigraph = "<SPAN id=epigraph>" + Paragraph("e");
    // Every case is checked after insertion and again after one undo, which must give back the
    // exact input. A division holding the title keeps it and takes the rule inside, and an H3 with
    // id=title also gets a rule.
    const Case cases[] = {
        {"closing a container", epigraph + "<DIV></DIV></SPAN>" + Title("One"),
         epigraph + "</SPAN><HR>" + Title("One")},
        {"with attributes", Paragraph("a") + "<DIV align=justify></DIV>" + Title("One"),
         Paragraph("a") + "<HR>" + Title("One")},
        {"with text", "<DIV>x</DIV>" + Title("One"), "<DIV>x</DIV><HR>" + Title("One")},
        {"a division holding the title", "<DIV>" + Title("") + "</DIV>", "<DIV><HR>" + Title("") + "</DIV>"},
        {"text between", "<DIV></DIV>x" + Title("One"), "x<HR>" + Title("One")},
        {"a title named otherwise", Paragraph("a") + "<DIV></DIV><H3 id=title>One</H3>" + Title("Two"),
         Paragraph("a") + "<HR><H3 id=title>One</H3><HR>" + Title("Two")},
    };
    for (const Case &c : cases) {
        LiveBook book(c.before);
        // Both the callback and the frame are empty here.
        InsertRulesBeforeTitles(book.doc(), {}, {});
        EXPECT_EQ(book.body(), c.after) << c.name;
        EditCommands::undo(book.doc());
        EXPECT_EQ(book.body(), c.before) << c.name;
    }
}

TEST(RulesBeforeTitles, WithoutTitlesOnlyThePageBreaksGo)
{
    const ScopedChange<bool> saved(BookSaved, true);
    LiveBook book(Paragraph("a"));
    int breaksRemoved = 0;
    // With no titles the callback still runs once, but nothing else changes, so BookSaved stays
    // true.
    InsertRulesBeforeTitles(book.doc(), [&] { ++breaksRemoved; }, {});
    EXPECT_EQ(breaksRemoved, 1);
    EXPECT_TRUE(BookSaved);
    EXPECT_EQ(book.body(), Paragraph("a"));
}

TEST(DroppedPicture, LeftOfOrAboveTheViewIsRefused)
{
    // A drop at 0,0 is accepted without a message.
    EXPECT_TRUE(InsertDroppedPicture({0, 0}));
    QStringList messages;
    for (const QPoint &point : {QPoint(-1, 10), QPoint(10, -3)}) {
        // Each refused point opens one modal; the answer collects its label texts and rejects it.
        AnswerNextModal([&](QDialog *window) {
            for (QLabel *label : window->findChildren<QLabel *>())
                messages << label->text();
            window->reject();
        });
        EXPECT_FALSE(InsertDroppedPicture(point));
    }
    ClearModalAnswers();
    EXPECT_TRUE(messages.join(' ').contains("Try to drop the file to same other point"));
}
