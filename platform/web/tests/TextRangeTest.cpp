// Text ranges on the caret-unit model: counting, moving, comparing, text,
// htmlText and findText.

#include "platform/web/TextRange.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "QStringPrinter.h"
#include "RangePage.h"

#include <gtest/gtest.h>

namespace {

// Unit positions are nbsp 0, nbsp 1, a 2, b 3, the d1/d2 boundary 4, c 5, BR 6, d 7, IMG 8, e 9.
// The HR, the table and its cells make up the rest of the 15 units.
const char *UnitFixture = "<DIV id=d1 align=justify>&nbsp;&nbsp;ab</DIV><DIV id=d2>c<BR>d<IMG src=\"x.png\">e</DIV><HR>"
                          "<TABLE><TR><TD>f</TD><TD>g</TD></TR></TABLE>";

struct Page : RangePage
{
    using RangePage::RangePage;
    // The id of the range's parent element shows which element a short or collapsed range has
    // landed in.
    QString id(const TextRange &r) { return r.parentElement().id(); }
};

// GetRangeCharOffset of the callers: the range's length in units.
int charOffset(const TextRange &r)
{
    TextRange a = r.duplicate();
    TextRange b = r.duplicate();
    // Moving either end far backwards clamps at position 0 and returns minus the distance it
    // actually moved. For span(5, 10), moveStart returns -5 and moveEnd returns -10, and -5 -
    // (-10) = 5. Separate duplicates make each move start from the original ends.
    return a.moveStart("character", -1000000000) - b.moveEnd("character", -1000000000);
}

TEST(TextRange, UnitModelOfBlocksBreaksAndPictures)
{
    Page page(UnitFixture);
    TextRange body = page.all();
    // The two leading nbsp are counted as units and not collapsed. Each block boundary is a single
    // unit even though text() renders it as CR LF.
    EXPECT_EQ(charOffset(body), 15);
    EXPECT_EQ(body.text(), QString::fromUtf16(u"\u00A0\u00A0ab\r\nc\r\nde\r\n\r\nf\r\ng"));
    EXPECT_EQ(body.text(), page.doc.body().innerText());

    TextRange end = page.all();
    end.collapse(false);
    // At the end of the document no move is possible, so both calls report 0 units moved.
    EXPECT_EQ(end.moveEnd("character", 1), 0);
    EXPECT_EQ(end.move("character", 5), 0);

    TextRange r = page.of("d1");
    r.collapse(false);
    // One character step from the end of d1 crosses the one-unit boundary and lands exactly at
    // d2's start.
    EXPECT_EQ(r.move("character", 1), 1);
    EXPECT_EQ(page.id(r), "d2");
    EXPECT_EQ(r.compareEndPoints("StartToStart", page.of("d2")), 0);

    r = page.of("d2");
    r.collapse(true);
    EXPECT_EQ(r.move("character", -1), -1);
    EXPECT_EQ(page.id(r), "d1");
    EXPECT_EQ(r.compareEndPoints("StartToEnd", page.of("d1")), 0);

    r = page.of("d1");
    r.collapse(true);
    // Four units from d1's start cover its two nbsp and "ab", and reach exactly its end.
    EXPECT_EQ(r.moveEnd("character", 4), 4);
    EXPECT_EQ(r.text(), QString::fromUtf16(u"\u00A0\u00A0ab"));
    EXPECT_EQ(r.compareEndPoints("EndToEnd", page.of("d1")), 0);

    // BR and IMG are one unit each, and give CR LF and "".
    EXPECT_EQ(page.span(5, 9).text(), "c\r\nd");
    // Position 8 is the IMG. It takes one unit but contributes no text.
    EXPECT_EQ(page.span(8, 9).text(), "");
    EXPECT_EQ(charOffset(page.span(5, 10)), 5);
    EXPECT_EQ(charOffset(page.all().duplicate()), charOffset(page.all()));
    TextRange caret = page.all();
    caret.collapse(true);
    EXPECT_EQ(charOffset(caret), 0);
}

TEST(TextRange, TextAgreesWithInnerText)
{
    // The bodies cover blanks around inline tags, blocks nested in inline elements, empty and
    // nested empty blocks, PRE line breaks, text directly in the body, and empty table cells.
    const char *bodies[] = {
        "<P>one <B>two </B> three </P><P> four</P>",
        "<SPAN id=epigraph><I><FONT><DIV>p1</DIV><DIV>p2</DIV></FONT></I></SPAN><DIV>after</DIV>",
        "<DIV>a<DIV>b</DIV>c</DIV><DIV></DIV><DIV><DIV></DIV></DIV>",
        "<PRE>line 1\nline  2\n</PRE><P>x <BR> y</P>",
        "text at body level<P>p</P>tail<IMG src=a.png> after",
        "<TABLE><TR><TD></TD><TD>x</TD></TR><TR><TD>y</TD></TR></TABLE>",
    };
    for (const char *body : bodies) {
        Page page(body);
        EXPECT_EQ(page.all().text(), page.doc.body().innerText()) << body;
        // Every caret position maps to points that map back to it.
        TextRange probe = page.all();
        int length = charOffset(probe);
        // The loop runs to length inclusive because a document of n units has n + 1 caret
        // positions. Each check is a round trip: position to DOM point and back.
        for (int p = 0; p <= length; ++p) {
            TextRange r = page.span(p, p);
            EXPECT_EQ(r.startPosition(), p) << body << " at " << p;
            r = page.span(0, p);
            EXPECT_EQ(r.endPosition(), p) << body << " at " << p;
        }
    }
}

TEST(TextRange, ElementEdgesEqualTheFirstAndLastGlyph)
{
    // Positions are "bold" 0–4, " plain " 4–11, "it" 11–13, then one boundary unit, so q starts at
    // 14.
    Page page("<P id=p><B id=b>bold</B> plain <I id=i>it</I></P><P id=q>next</P>");
    TextRange p = page.of("p");
    TextRange b = page.of("b");
    EXPECT_EQ(p.compareEndPoints("StartToStart", b), 0);
    EXPECT_EQ(p.compareEndPoints("EndToEnd", page.of("i")), 0);
    // p ends at 13 and q starts at 14, because the boundary unit lies between them. That makes the
    // result -1 rather than 0.
    EXPECT_EQ(p.compareEndPoints("EndToStart", page.of("q")), -1);
    EXPECT_TRUE(page.of("b").isEqual(page.span(0, 4)));
    EXPECT_EQ(page.id(page.span(1, 2)), "b");
    // A range from 2 to 7 crosses the end of B, so its parent element is the P that holds both
    // ends.
    EXPECT_EQ(page.id(page.span(2, 7)), "p");
    EXPECT_EQ(page.id(page.span(12, 12)), "i");

    // A picture, a BR or a rule is covered by itself.
    Page pic("<P id=p>a<IMG id=img src=x.png>b</P>");
    TextRange img = pic.of("img");
    // A picture covers exactly one unit, 1 to 2, between "a" and "b".
    EXPECT_EQ(img.startPosition(), 1);
    EXPECT_EQ(img.endPosition(), 2);
    EXPECT_EQ(img.htmlText(), "<IMG id=img src=\"x.png\">");
}

TEST(TextRange, SetEndPointAndDraggingTheOtherEnd)
{
    // Positions are a 0 to f 5. span(1, 3) is "bc", and later is "e", covering 4 to 5.
    Page page("<P>abcdef</P>");
    TextRange r = page.span(1, 3);
    TextRange later = page.span(4, 5);
    EXPECT_TRUE(r.setEndPoint("EndToEnd", later));
    EXPECT_EQ(r.text(), "bcde");
    // Moving the start to later's end, 5, passes the old end, so the range collapses at 5.
    EXPECT_TRUE(r.setEndPoint("StartToEnd", later));
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(r.startPosition(), 5);
    EXPECT_FALSE(r.setEndPoint("Sideways", later));

    r = page.span(1, 3);
    // The start moves from 1 to 5, past the end at 3, so the end is dragged along to 5.
    EXPECT_EQ(r.moveStart("character", 4), 4);
    EXPECT_EQ(r.endPosition(), 5);
    EXPECT_EQ(r.compareEndPoints("StartToEnd", r), 0);
    r = page.span(3, 4);
    // The end moves from 4 to 1, before the start at 3, so the start is pulled back to 1.
    EXPECT_EQ(r.moveEnd("character", -3), -3);
    EXPECT_EQ(r.startPosition(), 1);
    EXPECT_EQ(page.span(0, 1).compareEndPoints("StartToEnd", page.span(0, 1)), -1);
}

TEST(TextRange, SurrogatePairsAreTwoUnitsAndNeverSplit)
{
    // U+1D11E is a surrogate pair, so "a" is 0, the pair covers 1–3 and "b" is 3. A one-character
    // move across it reports 2 units, and a move never stops between the two halves.
    Page page(QString::fromUtf16(u"<P>a\U0001D11Eb</P>"));
    TextRange r = page.span(1, 1);
    EXPECT_EQ(r.moveEnd("character", 1), 2);
    EXPECT_EQ(r.text(), QString::fromUtf16(u"\U0001D11E"));
    r = page.span(3, 3);
    EXPECT_EQ(r.move("character", -1), -2);
}

// from and to select the starting span. op is "moveEnd" or "moveStart". count is the request, and
// moved is the expected return, which can fall short when the move is clamped.
struct WordCase
{
    const char *label;
    int from;
    int to;
    const char *op;
    int count;
    int moved;
    const char16_t *text; // the range's text afterwards
};

TEST(TextRange, WordUnit)
{
    // "The quick brown fox, jumps" | "x"
    Page page("<P>The quick brown fox, jumps</P><P>x</P>");
    // Positions are The 0, quick 4, brown 10, fox 16, "," 19, jumps 21, the block end 26 and x 27.
    // From 27, moveEnd 5 reaches only 28, the document end, so it returns 1.
    const WordCase cases[] = {
        {"moveEnd from inside a word stops before the next word", 6, 6, "moveEnd", 1, 1, u"ick "},
        {"moveStart -1 from mid-word goes to the word's start", 6, 6, "moveStart", -1, -1, u"qu"},
        {"moveStart -1 at a start goes to the previous word", 4, 4, "moveStart", -1, -1, u"The "},
        {"punctuation is a word of its own", 16, 16, "moveEnd", 2, 2, u"fox, "},
        {"the block end is a stop", 21, 21, "moveEnd", 1, 1, u"jumps"},
        {"the block boundary counts as one word", 21, 21, "moveEnd", 2, 2, u"jumps\r\n"},
        {"moveStart -3 from the block end", 26, 26, "moveStart", -3, -3, u"fox, jumps"},
        {"clamped at the document end", 27, 27, "moveEnd", 5, 1, u"x"},
    };
    for (const WordCase &c : cases) {
        TextRange r = page.span(c.from, c.to);
        int moved = QString(c.op) == "moveEnd" ? r.moveEnd("word", c.count) : r.moveStart("word", c.count);
        EXPECT_EQ(moved, c.moved) << c.label;
        EXPECT_EQ(r.text(), QString::fromUtf16(c.text)) << c.label;
    }
    TextRange r = page.span(6, 7);
    // From 6–7 the range grows to the whole word plus its trailing blank, 4–10. A second expand
    // finds nothing to add and returns false.
    EXPECT_TRUE(r.expand("word"));
    EXPECT_EQ(r.text(), "quick ");
    EXPECT_FALSE(r.expand("word"));
    r = page.span(6, 6);
    // Two word steps from 6 stop at 10, the start of "brown", and then at 16, the start of "fox".
    EXPECT_EQ(r.move("word", 2), 2);
    EXPECT_EQ(r.startPosition(), 16);
    r = page.span(3, 3);
    EXPECT_TRUE(r.expand("textedit"));
    // "textedit" spans the whole body: 26 units, one boundary and "x", giving 28.
    EXPECT_EQ(charOffset(r), 28);
    r = page.span(3, 3);
    EXPECT_EQ(r.moveStart("textedit", -1), -1);
    // The start already sits at 0, so a second step back moves nothing and returns 0.
    EXPECT_EQ(r.moveStart("textedit", -1), 0);
    EXPECT_EQ(r.moveEnd("textedit", 1), 1);
    EXPECT_EQ(r.text(), page.all().text());
}

struct HtmlTextCase
{
    const char *label;
    const char *body;
    // The range is built by a callback on the case's own freshly loaded page.
    std::function<TextRange(Page &)> range;
    const char16_t *expected;
};

TEST(TextRange, HtmlTextTable)
{
    const char *title = "<SPAN id=title><DIV align=center><FONT color=#001950><B>Chapter</B></FONT></DIV></SPAN>";
    // The caret is set four units into the title, after "Chap". The head case moves the title
    // range's end to it, and the tail case moves the start.
    auto splitAt = [](Page &p, bool head) {
        TextRange caret = p.of("title");
        caret.collapse(true);
        caret.move("character", 4);
        TextRange r = p.of("title");
        r.setEndPoint(head ? "EndToStart" : "StartToStart", caret);
        return r;
    };
    const HtmlTextCase cases[] = {
        {"part of a text node", "<P>hello world</P>", [](Page &p) { return p.span(6, 11); }, u"world"},
        {"inline element in part", "<P>ab<B>cd</B>e</P>", [](Page &p) { return p.span(1, 3); }, u"b<B>c</B>"},
        {"paragraph head keeps the indent", "<DIV id=p>&nbsp;&nbsp;&nbsp;&nbsp;Some text</DIV>",
         [](Page &p) {
             TextRange r = p.of("p");
             r.collapse(true);
             // Eleven units are four nbsp plus the seven characters "Some te".
             r.moveEnd("character", 11);
             return r;
         },
         u"&nbsp;&nbsp;&nbsp;&nbsp;Some te"},
        {"title head", title, [&](Page &p) { return splitAt(p, true); },
         u"<DIV align=center><FONT color=#001950><B>Chap</B></FONT></DIV>"},
        {"title tail", title, [&](Page &p) { return splitAt(p, false); },
         u"<DIV align=center><FONT color=#001950><B>ter</B></FONT></DIV>"},
        {"two whole paragraphs", "<P>ab</P><P>cd</P>", [](Page &p) { return p.all(); }, u"<P>ab</P>\r\n<P>cd</P>"},
        {"two paragraphs in part", "<P>ab</P><P>cd</P>", [](Page &p) { return p.span(1, 4); }, u"<P>b</P>\r\n<P>c</P>"},
        {"one nbsp", "<P>a&nbsp;b</P>", [](Page &p) { return p.span(1, 2); }, u"&nbsp;"},
        {"one blank", "<P>a b</P>", [](Page &p) { return p.span(1, 2); }, u" "},
        {"a caret", "<P>ab</P>", [](Page &p) { return p.span(1, 1); }, u""},
        {"one word on into a table", "<P>ab</P><TABLE border=1><TR><TD>x</TD></TR></TABLE>",
         [](Page &p) {
             // The caret at 2 sits at the end of "ab". One word forward crosses into the table, so
             // only empty P and TD shells are selected.
             TextRange r = p.span(2, 2);
             r.moveEnd("word", 1);
             return r;
         },
         u"<P></P>\r\n<TABLE border=1>\r\n<TBODY>\r\n<TR>\r\n<TD></TD></TR></TBODY></TABLE>"},
        {"a rule", "<P>a</P><HR><P>b</P>", [](Page &p) { return p.span(1, 2); }, u"<P></P>\r\n<HR>"},
    };
    for (const HtmlTextCase &c : cases) {
        Page page(c.body);
        EXPECT_EQ(c.range(page).htmlText(), QString::fromUtf16(c.expected)) << c.label;
    }
}

// A negative count searches backwards. Judging by the labels, flag 2 asks for a whole word and 4
// for a matching case. A to of 0 means a caret at from.
struct FindCase
{
    const char *label;
    int from;
    int to;
    const char16_t *needle;
    int count;
    int flags;
    int found; // start position of the match, -1 when not found
};

TEST(TextRange, FindTextTable)
{
    // 0: "Привет мир, ПРИВЕТ" (18), 19: "word sword words" (16), 36: "a b"
    Page page(QString::fromUtf16(u"<P>Привет мир, ПРИВЕТ</P><P>word sword words</P><P>a<BR>b&nbsp;c</P>"));
    // Positions are Привет 0, ПРИВЕТ 12, boundary 18, word 19, sword 24, words 30, boundary 35, a
    // 36, BR 37, b 38, nbsp 39, c 40.
    const FindCase cases[] = {
        {"Cyrillic without case", 0, 0, u"привет", 1, 0, 0},
        {"Cyrillic without case, second", 1, 0, u"привет", 1, 0, 12},
        {"match case", 1, 0, u"привет", 1, 4, -1},
        {"match case, upper", 0, 0, u"ПРИВЕТ", 1, 4, 12},
        {"whole word skips sword", 20, 0, u"word", 1, 2, -1},
        {"whole word", 19, 0, u"word", 1, 2, 19},
        {"word inside a word without flag 2", 20, 0, u"word", 1, 0, 25},
        {"backward from the end", 40, 0, u"word", -1, 0, 30},
        {"inside a range only", 19, 23, u"sword", 1, 0, -1},
        {"no match across a paragraph boundary", 0, 0, u"ПРИВЕТword", 1, 0, -1},
        {"no match across a BR", 0, 0, u"ab", 1, 0, -1},
        {"a needle with a line break", 0, 0, u"a\r\nb", 1, 0, -1},
        {"a blank does not match nbsp", 0, 0, u"b c", 1, 0, -1},
        {"nbsp matches nbsp", 0, 0, u"b\u00A0c", 1, 0, 38},
    };
    for (const FindCase &c : cases) {
        TextRange r = page.span(c.from, c.to ? c.to : c.from);
        int before = r.startPosition();
        bool found = r.findText(QString::fromUtf16(c.needle), c.count, c.flags);
        EXPECT_EQ(found, c.found >= 0) << c.label;
        if (c.found >= 0) {
            EXPECT_EQ(r.startPosition(), c.found) << c.label;
            // The case-insensitive compare allows a match whose case differs from the needle.
            EXPECT_EQ(r.text().compare(QString::fromUtf16(c.needle), Qt::CaseInsensitive), 0) << c.label;
        } else {
            EXPECT_EQ(r.startPosition(), before) << c.label << ": a failure leaves the range";
        }
    }
}

TEST(TextRange, PatchedUnitMapMatchesARebuild)
{
    Page page("<P>one <B>two</B> three</P><P>four five</P><P>x <BR> y</P>");
    // This is the document's own map, which is kept and patched across the edits.
    CaretUnits &units = DocumentEditing::of(page.doc).units();
    struct
    {
        int from;
        int to;
        const char *text;
    } edits[] = {
        {1, 1, "X"}, {14, 14, "Z"}, {14, 14, " "}, {3, 4, ""},     {15, 15, "A"}, {15, 15, " "},
        {5, 8, ""},  {0, 0, "W"},   {2, 3, "pq"},  {26, 26, "e "}, {24, 24, "m"},
    };
    for (const auto &e : edits) {
        page.span(e.from, e.to).setText(e.text);
        int length = units.length();
        QString flat = units.flatText();
        std::vector<DomPoint> starts;
        std::vector<DomPoint> ends;
        // Captures the patched map's DOM point for every caret position, so they can be checked
        // against the map's answers after invalidate().
        for (int p = 0; p <= length; ++p) {
            starts.push_back(units.startPointAt(p));
            ends.push_back(units.endPointAt(p));
        }
        units.invalidate();
        EXPECT_EQ(units.length(), length) << e.from << " " << e.text;
        EXPECT_EQ(units.flatText(), flat) << e.from << " " << e.text;
        for (int p = 0; p <= length; ++p) {
            // Each captured point must map back to the position it came from.
            EXPECT_EQ(units.positionOf(starts[size_t(p)]), p) << e.from << " " << e.text << " at " << p;
            EXPECT_EQ(units.positionOf(ends[size_t(p)]), p) << e.from << " " << e.text << " at " << p;
        }
        EXPECT_EQ(page.all().text(), page.doc.body().innerText());
    }
}

TEST(TextRange, UnitsFromTextOffset)
{
    // In "ab\r\ncd" the CR LF pair is one unit, so text offset 4 is 3 units. An offset past the
    // end of "ab" clamps to its 2 units.
    EXPECT_EQ(unitsFromTextOffset("ab\r\ncd", 4), 3);
    EXPECT_EQ(unitsFromTextOffset("ab\r\ncd", 6), 5);
    EXPECT_EQ(unitsFromTextOffset("ab", 9), 2);
}

} // namespace
