/*
 * Tests FindEngine through TestWindow, a FindHost that keeps its options and fields in plain
 * members and records reports, repaints, beeps, histories, shown text and change counts. Engine
 * builds a document from a body, fills the fields, puts the caret at the start and calls
 * InitFindRange, so each test begins with a search from the body's start. The tests drive the
 * commands or the lower-level find and replace methods and then check the body, the selection, the
 * report and the undo stack. They also check SelectionToRegExpHex and GetRangeCharOffset.
 */
#include "quillery/find/FindEngine.h"
#include "quillery/find/FindReplaceFunctions.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/web/UndoStack.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A find window as the engine sees it: options and fields set by the test,
// what the engine shows recorded.
struct TestWindow : FindHost
{
    // The body is wrapped in HTML and BODY so that caret positions count from the body's first
    // character.
    explicit TestWindow(const QString &body) { doc.loadHtml("<HTML><BODY>" + body + "</BODY></HTML>"); }

    HtmlDocument *document() override { return &doc; }
    FindOptions options() const override { return opts; }
    void setSelectionOption() override { opts.selection = true; }
    QString findText() const override { return find; }
    QString replaceText() const override { return replace; }
    // Unlike AddToFindHistory, this always prepends, so repeats pile up; the tests read only the
    // first entry.
    void addToHistory(bool replaceList, const QString &text) override
    {
        (replaceList ? replaceHistory : findHistory).prepend(text);
    }
    // `report` keeps the latest text; `repainted` collects only texts shown at once, which are the
    // progress lines of long runs.
    void showReport(const QString &text, bool repaint) override
    {
        report = text;
        if (repaint)
            repainted << text;
    }
    bool replaceEnabled() const override { return replaceOn; }
    void setReplaceEnabled(bool enabled) override { replaceOn = enabled; }
    void setButtonsIdle(bool idle) override { this->idle = idle; }
    void setBusyPointer(bool) override {}
    void beep() override { ++beeps; }
    // The hook lets a test act while a run lets events through, such as requesting a stop or
    // sending commands.
    void processEvents() override
    {
        if (onEvents)
            onEvents();
    }
    // The range is selected here, so selected() reads back whatever the engine last showed.
    void showRange(TextRange &range, bool) override
    {
        range.select();
        shown = range.text();
    }
    // Holds the latest count of undo units, not a sum over all changes.
    void documentChanged(int undoUnits) override { changeCount = undoUnits; }
    void focusFindField() override {}

    QString body() { return doc.body().innerHTML(); }
    QString selected() { return selectionOf(doc).createRange().text(); }
    // Selects the caret positions [from, to) of the body.
    void select(int from, int to)
    {
        // The end moves first so the start never passes it; callers need from <= to.
        TextRange r = TextRange::create(doc);
        r.collapse(true);
        r.moveEnd("character", to);
        r.moveStart("character", from);
        r.select();
    }
    // Read from the document's own undo stack, independently of what the engine reported through
    // documentChanged.
    int undoUnits() { return DocumentEditing::of(doc).undoStack().undoCount(); }

    HtmlDocument doc;
    FindOptions opts;
    QString find;
    QString replace;
    QStringList findHistory, replaceHistory, repainted;
    QString report, shown;
    bool replaceOn = false;
    bool idle = true;
    int beeps = 0;
    int changeCount = 0;
    std::function<void()> onEvents;
};

struct Engine
{
    explicit Engine(const QString &body, const QString &find = {}, const QString &replace = {})
        : window(body)
        , engine(window)
    {
        window.find = find;
        window.replace = replace;
        // Caret at the body's start before InitFindRange(false), so the first search runs forward
        // from position 0.
        window.select(0, 0);
        engine.InitFindRange(false);
    }
    TestWindow window;
    FindEngine engine;
};

TEST(FindEngine, FindsInTurnThenReportsTheEndWithoutWrappingAround)
{
    Engine e("<P>one cat</P><P>two cat</P>", "cat");
    e.engine.Find_Text();
    EXPECT_EQ(e.window.report, "Found: 1 Replaced: 0");
    EXPECT_EQ(e.window.selected(), "cat");
    EXPECT_TRUE(e.window.replaceOn);
    e.engine.Find_Text();
    EXPECT_EQ(e.window.report, "Found: 2 Replaced: 0");
    EXPECT_EQ(e.window.beeps, 0);
    e.engine.Find_Text();
    // The third find does not wrap to the top: it beeps once, turns replace off and resets the
    // engine's found counter, as the next check shows.
    EXPECT_EQ(e.window.report, "Search finished. Found: 2 Replaced: 0");
    EXPECT_EQ(e.window.beeps, 1);
    EXPECT_FALSE(e.window.replaceOn);
    EXPECT_EQ(e.engine.foundCount(), 0);
    EXPECT_EQ(e.window.findHistory.first(), "cat");

    // From a caret in the second paragraph the first one is not searched.
    e.window.select(10, 10);
    e.engine.InitFindRange(false);
    e.engine.Find_Text();
    e.engine.Find_Text();
    EXPECT_EQ(e.window.report, "Search finished. Found: 1 Replaced: 0");

    // An empty find text beeps and reports the counts as they stand.
    e.window.find.clear();
    // The counts were reset by the previous finish, so the report shows 0 found. This is the third
    // beep: two finishes and this empty field.
    e.engine.Find_Text();
    EXPECT_EQ(e.window.report, "Search finished. Found: 0 Replaced: 0");
    EXPECT_EQ(e.window.beeps, 3);
}

TEST(FindEngine, UpInsideASelectionRejectsAMatchBeforeTheArea)
{
    Engine e("cat dog cat", "cat");
    e.window.opts.up = true;
    e.window.opts.selection = true;
    // The area 4 to 11 is "dog cat". Searching up, the first find takes the cat at 8.
    e.window.select(4, 11);
    e.engine.InitFindRange(false);
    e.engine.Find_Text();
    EXPECT_EQ(e.window.report, "Found: 1 Replaced: 0");
    EXPECT_EQ(e.engine.findRange().startPosition(), 8);
    e.engine.Find_Text(); // the cat at 0 lies before the area
    EXPECT_EQ(e.window.report, "Search finished. Found: 1 Replaced: 0");
}

TEST(FindEngine, KeysActOnlyWhileOpenAndWithoutModifiers)
{
    Engine e("abc", "b", "X");
    // The window is closed, so F3 is not handled.
    EXPECT_FALSE(e.engine.HandleFindKeys(114, false, false, false, false));
    EXPECT_FALSE(e.engine.HandleFindKeys(114, true, true, false, false)); // Shift+F3 from the book
    // Key 65 is neither F3 nor F4 and is not handled; the empty report confirms that no command
    // ran.
    EXPECT_FALSE(e.engine.HandleFindKeys(65, true, false, false, false));
    EXPECT_EQ(e.window.report, "");

    // F4 before any find finds "b"; the next F4 replaces it.
    e.window.select(0, 0);
    // No match is selected yet, so F4 finds instead of replacing.
    EXPECT_TRUE(e.engine.HandleFindKeys(115, true, false, false, false));
    EXPECT_EQ(e.window.body(), "abc");
    EXPECT_EQ(e.window.selected(), "b");
    EXPECT_EQ(e.window.report, "Found: 1 Replaced: 0");

    // With auto-find off the new text stays selected.
    e.window.opts.autoFindNext = false;
    EXPECT_TRUE(e.engine.HandleFindKeys(115, true, false, false, false));
    EXPECT_EQ(e.window.body(), "aXc");
    EXPECT_EQ(e.window.selected(), "X");
    EXPECT_EQ(e.window.report, "Found: 1 Replaced: 1");
    EXPECT_EQ(e.window.changeCount, 1);
}

// A replace writes only over the match a find selected and the user still
// sees selected; in every other state it finds instead and changes nothing.
TEST(FindEngine, ReplaceWithoutAFoundMatchFindsInstead)
{
    // Each state runs both plain ("12") and by pattern ("(\d+)"), with the replacement "[$1]".
    // foundAt is the caret position after the setup has made its changes.
    const struct
    {
        const char *state;
        const char *body;
        std::function<void(Engine &)> before;
        int foundAt; // the start of the match the press selects; -1: none
        const char *report;
    } cases[] = {
        {"caret, no find yet", "<P>x 12 y</P>", [](Engine &) {}, 2, "Found: 1 Replaced: 0"},
        {"after a find that found nothing", "<P>Unknown</P>",
         [](Engine &e) {
             // Case 2: "Unknown" holds no "12", so this find finishes with 0 found; the press then
             // finishes again.
             e.window.select(3, 3);
             e.engine.InitFindRange(false);
             e.engine.FindNextCommand();
         },
         -1, "Search finished. Found: 0 Replaced: 0"},
        {"text selected by the user after a find", "<P>ab 12 cd 12</P>",
         [](Engine &e) {
             // Case 3: the first find selects the "12" at 3, and the user then selects "ab", so
             // the press finds the next "12", at 9.
             e.engine.FindNextCommand();
             e.window.select(0, 2);
         },
         9, "Found: 2 Replaced: 0"},
        {"a picture selected after a find", "<P>ab 12 <IMG id=pic src=p.png> 12</P>",
         [](Engine &e) {
             // Case 4: a picture selected by the user replaces the found match as the selection,
             // so the press finds on.
             e.engine.FindNextCommand();
             ASSERT_TRUE(selectionOf(e.window.doc).selectControl(e.window.doc.getElementById("pic")));
         },
         7, "Found: 2 Replaced: 0"},
        {"the caret where a match was replaced by nothing", "<P>x 12 y 12</P>",
         [](Engine &e) {
             // Case 5: with auto-find off, the first press finds the "12" at 2 and the second
             // replaces it with nothing, leaving "x  y 12". The caret is not a selected match, so
             // the tested press finds the "12" now at 5.
             e.window.opts.autoFindNext = false;
             e.window.replace.clear();
             e.engine.ReplaceCommand();
             e.engine.ReplaceCommand();
             e.window.replace = "[$1]";
         },
         5, "Found: 2 Replaced: 1"},
    };
    for (const auto &c : cases) {
        for (const bool regExp : {false, true}) {
            SCOPED_TRACE(std::string(c.state) + (regExp ? ", pattern" : ", plain"));
            Engine e(c.body, regExp ? "(\\d+)" : "12", "[$1]");
            e.window.opts.regExp = regExp;
            c.before(e);
            // The body is taken after the setup, so only the tested press has to leave it
            // unchanged.
            const QString before = e.window.body();
            e.engine.ReplaceCommand();
            EXPECT_EQ(e.window.body(), before);
            EXPECT_EQ(e.window.report, c.report);
            if (c.foundAt >= 0) {
                EXPECT_EQ(e.window.selected(), "12");
                EXPECT_EQ(e.engine.findRange().startPosition(), c.foundAt);
            }
        }
    }
}

// "Auto-find next" selects the match behind a replacement; a replace all then
// takes that one too, counted once.
TEST(FindEngine, ReplaceAllAfterAReplaceTakesTheMatchAutoFindSelected)
{
    // A find selects the first match, and ReplaceCommand replaces it and auto-find selects the
    // next. Replace-all must then replace that selected match too and count it once. In the plain
    // case, the report's 2 is the single replace plus that auto-found match.
    const struct
    {
        bool regExp;
        const char *find;
        const char *replace;
        const char *expected;
        const char *report;
    } cases[] = {
        {true, "(\\d+)", "[$1]", "page [12] and page [7], [3]", "Replaced: 3"},
        {false, "page", "p.", "p. 12 and p. 7, 3", "Found: 2 Replaced: 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.find);
        Engine e("page 12 and page 7, 3", c.find, c.replace);
        e.window.opts.regExp = c.regExp;
        e.engine.FindNextCommand();
        e.engine.ReplaceCommand();
        e.engine.ReplaceAllCommand();
        EXPECT_EQ(e.window.body(), c.expected);
        EXPECT_EQ(e.window.report, c.report);
    }
}

TEST(FindEngine, ReplaceAllIsOneUndoWithReportsEveryHundred)
{
    QString body;
    for (int i = 0; i < 250; ++i)
        body += "<P>a <B>cat</B> and a cat.</P>";
    body = body.left(body.size() - 32); // 249 paragraphs: 498 cats
    // "last cat" adds one more cat, for 499 in all, and "end" is left for the find after the run.
    Engine e(body + "<P>last cat</P><P>end</P>", "cat", "dog");
    const QString before = e.window.body();
    e.window.opts.markReplaced = true;
    e.window.select(0, 0);
    e.engine.InitFindRange(false);
    e.engine.Replace_All();
    EXPECT_EQ(e.window.body().count("dog"), 499);
    EXPECT_EQ(e.window.body().count("cat"), 0);
    // Every replacement carries the mark, counted here by its text.
    EXPECT_EQ(e.window.body().count("ffb848"), 499);
    // Progress is repainted every hundred replacements, and the first such report comes at 100.
    EXPECT_EQ(e.window.repainted.filter("Found: ").first(), "Found: 100 Replaced: 100");
    EXPECT_EQ(e.window.repainted.last(), "Found: 499 Replaced: 499");
    EXPECT_EQ(e.engine.foundCount(), 0);
    EXPECT_TRUE(e.window.idle);
    // The whole run is one change and one undo unit, so the single undo at the end restores the
    // original body.
    EXPECT_EQ(e.window.changeCount, 1);
    EXPECT_EQ(e.window.undoUnits(), 1);
    EXPECT_EQ(e.window.selected(), "dog"); // the last replacement

    // A find goes on behind the last replacement.
    e.window.find = "end";
    e.engine.Find_Text();
    EXPECT_EQ(e.window.selected(), "end");

    DocumentEditing::of(e.window.doc).undoStack().undo();
    EXPECT_EQ(e.window.body(), before);
}

TEST(FindEngine, ReplaceAllStopsAtTheSelectionsEndAndOnRequest)
{
    Engine e("xx xx xx xx", "xx", "y");
    e.window.opts.selection = true;
    // The match that ends exactly at the area's end is replaced; the fourth "xx", beyond the area,
    // is not.
    e.window.select(3, 8); // "xx xx": the second match ends exactly at the area's end
    e.engine.InitFindRange(false);
    e.engine.Replace_All();
    EXPECT_EQ(e.window.body(), "xx y y xx");

    // A "stop" that arrives while the third match is found ends the run there,
    // plain or by pattern: two replacements, not a hundred.
    QString many;
    for (int i = 0; i < 300; ++i)
        many += "ab ";
    for (const bool regExp : {false, true}) {
        SCOPED_TRACE(regExp ? "pattern" : "plain");
        Engine stopped(many, regExp ? "a." : "ab", "c");
        stopped.window.opts.regExp = regExp;
        int calls = 0;
        // The third call to processEvents requests a stop, and the run ends with two replacements.
        stopped.window.onEvents = [&] {
            if (++calls == 3)
                stopped.engine.RequestStop();
        };
        // Pattern runs report only "Replaced:", without a found count, as the check below expects.
        regExp ? stopped.engine.RegExpReplaceAll() : stopped.engine.Replace_All();
        EXPECT_EQ(stopped.window.body().count("c"), 2);
        EXPECT_EQ(stopped.window.report, regExp ? "Replaced: 2" : "Found: 2 Replaced: 2");
        EXPECT_TRUE(stopped.window.idle);
    }
}

// A run places its replacements on the book as it stood at the start: F3, F4
// and "replace all" that arrive while it lets events through do nothing.
TEST(FindEngine, CommandsWaitingDuringAReplaceAllDoNothing)
{
    for (const bool regExp : {false, true}) {
        SCOPED_TRACE(regExp ? "pattern" : "plain");
        Engine e("a1 a2 a3 a4 a5", regExp ? "a\\d" : "a", "bc");
        e.window.opts.regExp = regExp;
        // Commands sent while the run lets events through are still consumed as keys (true), but
        // they change nothing. Each "a" is replaced once and the run stays one undo unit.
        e.window.onEvents = [&e] {
            EXPECT_TRUE(e.engine.HandleFindKeys(114, true, false, false, false));
            EXPECT_TRUE(e.engine.HandleFindKeys(115, true, false, false, false));
            e.engine.ReplaceAllCommand();
        };
        e.engine.ReplaceAllCommand();
        EXPECT_EQ(e.window.body(), regExp ? "bc bc bc bc bc" : "bc1 bc2 bc3 bc4 bc5");
        EXPECT_EQ(e.window.undoUnits(), 1);
    }
}

TEST(FindEngine, EmptyReplacementIsNotMarked)
{
    // An empty replacement with marking on must leave no mark behind, so the body is exactly
    // "abc".
    Engine e("a-b-c", "-", "");
    e.window.opts.markReplaced = true;
    e.engine.Replace_All();
    EXPECT_EQ(e.window.body(), "abc");
}

// Replace-all must leave the document as the one-by-one find and replace does.
TEST(FindEngine, ReplaceAllEqualsReplacingOneByOne)
{
    const struct
    {
        const char *body;
        const char *find;
        const char *replace;
        bool wholeWord;
        bool matchCase;
    } cases[] = {
        {"<P>cat Cat cats <I>cat</I></P><P>cat</P>", "cat", "dog", true, false},
        {"<P>cat Cat CAT</P>", "Cat", "x", false, true},
        {"<P>aaaaa</P>", "aa", "b", false, false},
        {"<P>a ab a</P><P>a</P>", "a", "aa", false, false},
        {"<P>one <B>t</B>wo</P>", "two", "", false, false},
    };
    for (const auto &c : cases) {
        Engine all(c.body, c.find, c.replace);
        Engine one(c.body, c.find, c.replace);
        for (Engine *e : {&all, &one}) {
            e->window.opts.wholeWord = c.wholeWord;
            e->window.opts.matchCase = c.matchCase;
        }
        all.engine.Replace_All();
        one.engine.Find_Text();
        // The guard caps the one-by-one loop at 50 presses in case replace stays enabled.
        for (int guard = 0; one.window.replaceOn && guard < 50; ++guard)
            one.engine.ReplaceCommand();
        EXPECT_EQ(all.window.body(), one.window.body()) << c.body;
        // The body must differ from the input, so every case really replaces something.
        EXPECT_FALSE(all.window.body().contains(QString::fromUtf8(c.body))) << c.body;
    }
}

TEST(FindEngineRegExp, FindsForwardAndMapsByOffset)
{
    // "b+" is greedy, so the finds take "bbb" and then "bb"; the third finishes and beeps.
    Engine e("abbbcbb", "b+");
    e.window.opts.regExp = true;
    e.engine.RegExpFindNext();
    EXPECT_EQ(e.window.selected(), "bbb");
    e.engine.RegExpFindNext();
    EXPECT_EQ(e.window.selected(), "bb");
    e.engine.RegExpFindNext();
    EXPECT_EQ(e.window.report, "Search finished. Found: 2 Replaced: 0");
    EXPECT_EQ(e.window.beeps, 1);

    // An earlier occurrence the pattern rejected by case is left alone.
    Engine cased("<P>Abc</P><P>x abc</P>", "abc", "[$&]");
    cased.window.opts.regExp = true;
    cased.window.opts.matchCase = true;
    cased.engine.RegExpFindNext();
    // With matching case on, "Abc" at 0 is passed over. "Abc" takes 0 to 2 and the boundary 3, so
    // the "abc" in "x abc" starts at 6.
    EXPECT_EQ(cased.engine.findRange().startPosition(), 6);
    cased.engine.ReplaceCommand();
    // "$&" is the whole match. The body as serialized now has "\r\n" between the paragraphs.
    EXPECT_EQ(cased.window.body(), "<P>Abc</P>\r\n<P>x [abc]</P>");
}

TEST(FindEngineRegExp, ReplaceAllExpandsFromTheMatchItself)
{
    const struct
    {
        const char *body;
        const char *pattern;
        const char *replace;
        const char *expected;
    } cases[] = {
        {"page 12, page 3", "(\\d+)", "[$1]", "page [12], page [3]"},
        {"ac ab", "a(?=b)", "[$&]", "ac [a]b"},
        {"a &amp; b", "&amp;", "and", "a &amp; b"}, // the text holds the character, not its reference
        {"a &amp; b", "&", "+", "a + b"},
        {"12", "\\d", "uni(65)", "AA"},
        {"12", "\\d", "uni(65)$&", "uni(65)1uni(65)2"},
        {"<P>ab</P><P>cd</P>", "b\\rc", "X", "<P>ab</P>\r\n<P>cd</P>"}, // across a paragraph: skipped
    };
    for (const auto &c : cases) {
        Engine e(c.body, c.pattern, c.replace);
        e.window.opts.regExp = true;
        e.engine.RegExpReplaceAll();
        EXPECT_EQ(e.window.body(), QString::fromUtf8(c.expected)) << c.pattern;
        // At most one undo unit, because cases that change nothing add none.
        EXPECT_LE(e.window.undoUnits(), 1) << c.pattern;
    }
}

TEST(FindEngineRegExp, ReplaceAllAfterAFindKeepsTheSelectedMatch)
{
    Engine e("a1 a2 a3", "a\\d", "X");
    e.window.opts.regExp = true;
    e.engine.RegExpFindNext();
    e.engine.RegExpReplaceAll();
    // A match selected by the user's own find (not by auto-find) is left alone, and the run
    // replaces only what follows it.
    EXPECT_EQ(e.window.body(), "a1 X X");
    EXPECT_EQ(e.window.report, "Replaced: 2");
}

TEST(FindEngineRegExp, RejectedAndGivenUpPatternsReportAndChangeNothing)
{
    // "(a" is rejected by the regular-expression engine. "(x+x+)+y" on 38 x's followed by "z" is
    // given up by it. Both must report, beep once and change nothing, and a later find must report
    // the error as well.
    for (const QString &pattern : {QStringLiteral("(a"), QStringLiteral("(x+x+)+y")}) {
        Engine e("<P>" + QString(38, u'x') + "zxy</P><P>xy</P>", pattern, "Q");
        e.window.opts.regExp = true;
        const QString before = e.window.body();
        e.engine.RegExpReplaceAll();
        EXPECT_TRUE(e.window.report.startsWith("RegExp error: ")) << pattern.toStdString() << e.window.report.toStdString();
        EXPECT_EQ(e.window.body(), before) << pattern.toStdString();
        EXPECT_EQ(e.window.beeps, 1) << pattern.toStdString();
        e.engine.RegExpFindNext();
        EXPECT_TRUE(e.window.report.startsWith("RegExp error: ")) << pattern.toStdString();
    }
}

TEST(FindEngineRegExp, LongAreaGoesInChunks)
{
    QString body;
    // Each paragraph is 99 characters plus one boundary position, so 1200 paragraphs make 120,000
    // positions, more than one 50,000-character chunk.
    for (int i = 0; i < 1200; ++i) // 120,000 characters
        body += "<P>" + QStringLiteral("word%1 ").arg(i % 10).leftJustified(99, u'.') + "</P>";
    Engine e(body, "word(\\d)", "W$1");
    e.window.opts.regExp = true;
    e.engine.RegExpReplaceAll();
    // The progress lines name the chunks; one undo unit covers all of them.
    EXPECT_TRUE(e.window.repainted.contains("Chunk 1 of 2 Replaced: 0"));
    EXPECT_TRUE(e.window.repainted.filter(QRegularExpression("^Chunk 2 of 2 Replaced")).size() == 1);
    EXPECT_TRUE(e.window.repainted.filter(QRegularExpression("^Match 0 of")).size() == 1); // the third, last chunk
    EXPECT_EQ(e.window.report, "Replaced: 1200");
    EXPECT_EQ(e.window.body().count("W"), 1200);
    EXPECT_EQ(e.window.undoUnits(), 1);

    // A find walks through the chunks too.
    Engine last(body + "needle", "need.e");
    last.window.opts.regExp = true;
    last.engine.RegExpFindNext();
    EXPECT_EQ(last.window.selected(), "needle");
}

TEST(FindEngineRegExp, SelectionAsHexEscapes)
{
    const struct
    {
        QString body;
        int from, to;
        QString hex;
    } cases[] = {
        {QString::fromUtf8("äb"), 0, 0, "\\xe4"},
        {"Hello", 0, 5, "\\x48\\x65\\x6c\\x6c\\x6f"},
        {"abcdefghijklmno", 0, 15, "\\x61\\x62\\x63\\x64\\x65\\x66\\x67\\x68\\x69\\x6a"},
        {"a&nbsp;b", 1, 2, "\\xa0"},
        {QString::fromUtf8("Ж"), 0, 1, "\\u0416"},
    };
    for (const auto &c : cases) {
        TestWindow w(c.body);
        w.select(c.from, c.to);
        EXPECT_EQ(SelectionToRegExpHex(w.doc), c.hex) << c.body.toStdString();
    }
}

} // namespace

TEST(FindRanges, CharOffsetOfARange)
{
    HtmlDocument doc;
    doc.loadHtml("<HTML><BODY><DIV>alpha beta</DIV><DIV>gamma</DIV></BODY></HTML>");
    TextRange range = TextRange::create(doc);
    ASSERT_TRUE(range.findText("beta"));
    // "alpha " takes 0 to 5, so "beta" spans 6 to 10: 4 positions.
    EXPECT_EQ(GetRangeCharOffset(range), 4);
    // A block boundary counts as one position.
    TextRange across = TextRange::create(doc);
    ASSERT_TRUE(across.findText("gamma"));
    across.setEndPoint("StartToStart", range);
    // "beta" (4) plus the block boundary (1) plus "gamma" (5) gives 10.
    EXPECT_EQ(GetRangeCharOffset(across), 10);
    range.collapse(true);
    EXPECT_EQ(GetRangeCharOffset(range), 0);
}
