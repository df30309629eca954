// The listing of HTML code: tag names and kinds, how a tag is coloured, and
// the flat and tree views with their check of the tag tree.
#include "quillery/fragment/SourceListing.h"
#include "quillery/fragment/SourceTags.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// "indent:text" for each line, marked stretches in brackets.
QStringList Lines(const SourceListing &listing)
{
    QStringList lines;
    for (int i = 0; i < listing.lines.size(); ++i) {
        QString text = listing.lines[i].text;
        // Marks are applied from last to first, and each closing bracket goes in before its
        // opening one, so no insertion shifts an offset still to be used on the same line.
        for (auto mark = listing.marks.crbegin(); mark != listing.marks.crend(); ++mark)
            if (mark->line == i)
                text.insert(mark->start + mark->length, QLatin1Char(']')).insert(mark->start, QLatin1Char('['));
        // For example, indent 4 and text <B>x give 4:<B>x.
        lines << QString::number(listing.lines[i].indent) + QLatin1Char(':') + text;
    }
    return lines;
}

// Joins the lines' text with nothing between, the form an unchanged view gives back as its code.
QString Joined(const SourceListing &listing)
{
    QString text;
    for (const SourceLine &line : listing.lines)
        text += line.text;
    return text;
}

} // namespace

TEST(SourceTags, NameAndKind)
{
    struct Case
    {
        const char *tag;
        const char *name;
        TagKind kind;
    };
    // Names come back upper-cased and without the slash. BR and IMG count as empty even when
    // written </BR>, a trailing slash makes a tag self-closed, and blanks around the name are
    // skipped.
    const Case cases[] = {
        {"<P class=x>", "P", TagOpening},  {"</B>", "B", TagClosing},      {"<BR>", "BR", TagEmpty},
        {"<img src=a.png>", "IMG", TagEmpty}, {"<br/>", "BR", TagSelfClosed}, {"<P/>", "P", TagSelfClosed},
        {"</BR>", "BR", TagEmpty},         {"<!-- note -->", "!--", TagOpening}, {"<>", "", TagOpening},
        {"</>", "", TagClosing},           {"< p  id=a >", "P", TagOpening},
    };
    for (const Case &c : cases) {
        const TagNameAndKind result = GetTagNameAndKind(QLatin1String(c.tag));
        EXPECT_EQ(result.name, QLatin1String(c.name)) << c.tag;
        EXPECT_EQ(result.kind, c.kind) << c.tag;
    }
}

TEST(SourceTags, ColouringCoversTheTagAsWritten)
{
    // Each piece as its class letter (B bracket, N name, a attribute, v value, q quote, . plain) and text.
    const auto pieces = [](const QString &tag) {
        QStringList out;
        // Indexed by the piece kind's integer value, so the letters must stay in the order of the
        // kinds.
        const char letters[] = ".BNavq&";
        for (const SourcePiece &piece : ColourTagMarkup(tag))
            out << QLatin1Char(letters[int(piece.kind)]) + tag.mid(piece.start, piece.length);
        return out.join(QLatin1Char('|'));
    };
    // The pieces cover every character, blanks included. Inside a quoted value the text is cut at
    // colons and blanks, and each quote is a piece of its own.
    EXPECT_EQ(pieces("<P class=x>"), "B<|NP|. |aclass|.=|vx|B>");
    EXPECT_EQ(pieces("</B>"), "B<|N/B|B>");
    EXPECT_EQ(pieces("<A style=\"FONT-WEIGHT: bold\">"),
              "B<|NA|. |astyle=|q\"|aFONT-WEIGHT|.:|. |abold|q\"|B>");
    EXPECT_EQ(pieces("<SPAN style=\"color:red\" xml:lang=en>"),
              "B<|NSPAN|. |astyle=|q\"|acolor|.:|vred|q\"|. |axml:lang|.=|ven|B>");
    EXPECT_EQ(pieces("<P  a>"), "B<|NP|. |. |aa|B>");
}

TEST(SourceListing, TreeViewAndItsCheck)
{
    struct Case
    {
        const char *code;
        int result;
        const char *message;
        QStringList lines;
    };
    // In these cases, empty code gives -1, code with no tags gives 1, a good tree gives 0, and a
    // bad tree gives 2 with marks. A child is indented by 4 and BR opens no level. STRONG is
    // listed as B and EM as I, while lowercase strong is kept as written.
    const Case cases[] = {
        {"", -1, "", {}},
        {"\r\n", 1, "", {"0:", "0:"}},
        {"abc", 1, "", {"0:abc"}},
        {"<P>a</P>", 0, "", {"0:<P>a", "0:</P>"}},
        {"<A><B>x</B></A>", 0, "", {"0:<A>", "4:<B>x", "4:</B>", "0:</A>"}},
        {"<A><BR><B></B></A>", 0, "", {"0:<A>", "0:<BR>", "4:<B>", "4:</B>", "0:</A>"}},
        {"<P>a</P><P>b</P> tail", 0, "", {"0:<P>a", "0:</P>", "0:<P>b", "0:</P> tail"}},
        {"<B><I></B></I>", 2, "bad tree: <I> does't match to </B>", {"0:<B>", "4:[<I>]", "4:[</B></I>]"}},
        {"</P>", 2, "bad tree: tag </P> has no pair", {"0:[</P>]"}},
        {"<P><DIV>", 2, "bad tree: tags <P><DIV> have no pairs", {"0:[<P>]", "4:<DIV>"}},
        {"<P>", 2, "bad tree: tag <P> has no pair", {"0:[<P>]"}},
        {"<P", 2, "bad tree: < bracket has no pair", {"0:[<P]"}},
        {"x < y", 2, "bad tree: < bracket has no pair", {"0:x ", "0:[<y]"}},
        {"<!-- c -->", 2, "bad tree: tag <!-- c --> has no pair", {"0:[<!-- c -->]"}},
        {"<STRONG>x</STRONG><strong>y</strong>", 0, "", {"0:<B>x", "0:</B>", "0:<strong>y", "0:</strong>"}},
        {"<EMBED src=a><EM>x</EM>", 2, "bad tree: tag <EMBED src=a> has no pair",
         {"0:[<EMBED src=a>]", "4:<I>x", "4:</I>"}},
        {"<>x</>", 0, "", {"0:<>x", "0:</>"}},
    };
    for (const Case &c : cases) {
        QStringList progress;
        const SourceListing listing =
            BuildColouredSourcePage(QLatin1String(c.code), true, 4, [&](const QString &text) { progress << text; });
        EXPECT_EQ(listing.result, c.result) << c.code;
        EXPECT_EQ(listing.message, QLatin1String(c.message)) << c.code;
        EXPECT_EQ(Lines(listing), c.lines) << c.code << "\n" << Lines(listing).join(" ").toStdString();
        // The last progress text is checked only for code that was not empty.
        if (c.result != -1) {
            EXPECT_EQ(progress.value(progress.size() - 1), QStringLiteral("tag tree calculation finished")) << c.code;
        }
    }
}

TEST(SourceListing, FlatViewBreaksWhereTheCodeDid)
{
    const SourceListing listing =
        BuildColouredSourcePage(QStringLiteral("<P>  a </P>\r\n<P>b</P>\r\n<P>"), false, 4);
    EXPECT_EQ(listing.result, 0);
    EXPECT_EQ(Lines(listing), (QStringList{"0:<P>  a </P>", "0:<P>b</P>", "0:<P>"}));
    EXPECT_TRUE(listing.marks.isEmpty());
}

// Whatever the view, the listing's text is the code as normalised: what an
// unchanged view gives back is what it showed.
TEST(SourceListing, ListingTextIsTheNormalisedCode)
{
    QStringList codes = {QStringLiteral("<P class=x>a &amp; b</P>\r\n<B><I></B></I> rest")};
    // The files are read as Latin-1, so each byte becomes one character before it is listed or
    // normalised.
    for (const char *path : {LW_TEST_DATA "/FragmentBook.html", LW_TEST_DATA "/../../../book/tests/data/CanonicalBook.html0"}) {
        QFile file{QString::fromLatin1(path)};
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        codes << QString::fromLatin1(file.readAll());
    }
    for (const QString &code : codes)
        for (bool tree : {true, false})
            EXPECT_EQ(Joined(BuildColouredSourcePage(code, tree, 4)), NormaliseSourceCode(code))
                << code.left(40).toStdString() << (tree ? " tree" : " flat");
}
