#include "quillery/text/HtmlTextRewriters.h"
#include "TextTestGlobals.h"
#include "quillery/text/UnicodeFunctions.h"

TEST(HtmlFragmentToText, EscapedTagsEntitiesAndLineEnds)
{
    EXPECT_EQ(HtmlFragmentToText("a &lt;B&gt;b<I>c</I>&amp;d&nbsp;e\xC2\xA0"
                                 "f",
                                 false),
              "a bc"
              "d e f");
    EXPECT_EQ(HtmlFragmentToText("a\r\n\r\nb\nc  d", true), "a b c d");
    EXPECT_EQ(HtmlFragmentToText("a\r\nb", false), "a\r\nb");
    // The UTF-8 twin keeps the escaped tag's name and drops only the escapes.
    const QString nbsp = Win1251Utf8Table.at(160);
    EXPECT_EQ(HtmlFragmentToText1("a &lt;B&gt;b&amp;c" + nbsp + "d", false), "a Bbc d");
}

TEST(GetBodyPlainText, StartsAfterTheBodyMarker)
{
    EXPECT_EQ(GetBodyPlainText("<HTML><BASEFONT size=3>\r\nline one \r\nline&nbsp;two\r\nend"),
              "line one line\u00A0two\rend");
    EXPECT_EQ(GetBodyPlainText("<HTML><BODY x=1>a<B>b</B>"), "ab");
    EXPECT_EQ(GetBodyPlainText("plain <I>text</I>"), "plain text");
    // A marker without its ">" passes on to the next one.
    EXPECT_EQ(GetBodyPlainText("<BASEFONT"), "<BASEFONT");
}

TEST(RemoveAnchorTags, OnlyAnchorTags)
{
    QString text = QStringLiteral("<DIV> <A href=\"#x\">link</A>  <ADDRESS>here</ADDRESS> <a\nname=n>b</a > "
                                  "<ABBR title=t>c</ABBR><AREA href=y></DIV>");
    const QString once = RemoveAnchorTags1(text);
    EXPECT_EQ(once, "<DIV> link <ADDRESS>here</ADDRESS> b <ABBR title=t>c</ABBR><AREA href=y></DIV>");
    EXPECT_EQ(text, once);
    text = QStringLiteral("<P> <A name=a></A> </P> <DIV>x</DIV>");
    RemoveAnchorTags(text);
    EXPECT_EQ(text, "<P></P><DIV>x</DIV>");
}

TEST(ReplaceEnclosedText, Cases)
{
    const std::tuple<const char *, const char *, const char *, const char *, bool, const char *> cases[] = {
        {"x[a]y[b]z", "[", "]", "#", true, "x#y#z"},
        {"[a]y[b]z", "[", "]", "#", true, "[a]y[b]z"}, // the text begins with the start marker
        {"x[a]y[b", "[", "]", "", true, "xy[b"}, // the second stretch has no end
        {"x<S>a</s>y", "<s>", "</S>", "-", false, "x-y"},
        {"x<S>a</s>y", "<s>", "</S>", "-", true, "x<S>a</s>y"},
        // The search resumes at the replacement's last character: "<" + "S>" makes a new start marker.
        {"x<S>a</S>S>b</S>", "<S>", "</S>", "<", true, "x<"},
    };
    for (const auto &[input, start, end, replacement, matchCase, expected] : cases) {
        QString text = input;
        ReplaceEnclosedText(text, start, end, replacement, matchCase);
        EXPECT_EQ(text, expected) << input;
    }
}

TEST(RemoveEmptyDivs, OnlyNearTheStart)
{
    QString text = QStringLiteral("<HTML><DIV> </DIV><DIV>a</DIV><DIV></DIV>");
    int limit = 0;
    RemoveEmptyDivs(text, limit);
    EXPECT_EQ(limit, 400);
    EXPECT_EQ(text, "<HTML><DIV>a</DIV><DIV></DIV>");

    const QString far = QString(399, u'x') + "<DIV></DIV>"; // position 400 counted from 1
    text = far;
    limit = 0;
    RemoveEmptyDivs(text, limit);
    EXPECT_EQ(text, far);
    text = QString(398, u'x') + "<DIV></DIV>";
    RemoveEmptyDivs(text, limit);
    EXPECT_EQ(text, QString(398, u'x'));
}

TEST(RemoveBlanksBetweenTags, KeepsBlanksAtInlineTags)
{
    const std::tuple<const char *, bool, bool, const char *> cases[] = {
        {"</DIV> <DIV>a</DIV>", true, true, "</DIV><DIV>a</DIV>"},
        {"<DIV><B>a</B> <I>b</I></DIV> <BR>", true, true, "<DIV><B>a</B> <I>b</I></DIV><BR>"},
        {"x </p> <p>", true, true, "x </p><p>"},
        {"<DIV>x</DIV> </p>", true, false, "<DIV>x</DIV> </p>"},
        {"<DIV>x</DIV> </p>", true, true, "<DIV>x</DIV></p>"},
        {"</DIV> <A href=x>a</A> <DIV>", true, true, "</DIV> <A href=x>a</A> <DIV>"},
        {"</DIV> <FONT color=red>a</FONT> <DIV>", true, true, "</DIV> <FONT color=red>a</FONT> <DIV>"},
        // Without match case a lower-case inline tag next to a blank is written back in upper case.
        {"</DIV> <b>a</b> <DIV>", false, true, "</DIV> <B>a</B> <DIV>"},
        {"</DIV> <b>a</b> <DIV>", true, true, "</DIV><b>a</b><DIV>"},
        {"a\bb", true, true, "a b"},
    };
    for (const auto &[input, matchCase, leaveParagraphEnds, expected] : cases) {
        QString text = input;
        RemoveBlanksBetweenTags(text, matchCase, leaveParagraphEnds);
        EXPECT_EQ(text, expected) << input;
    }
}

TEST(RemoveNestedElements, StartMarkerFormedAcrossARemovedElement)
{
    // Removing "<F>x</F>" joins "<" and "F>y</F>" into a new element, which the next round removes.
    QString text = QStringLiteral("a<<F>x</F>F>y</F>b");
    RemoveNestedElements(text, "<F>", "</F>", true, 500, 200, true);
    EXPECT_EQ(text, "ab");
}
