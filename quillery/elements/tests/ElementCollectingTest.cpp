// What each kind of the element browser lists, on small books laid out offscreen.
#include "ElementsBook.h"

#include "platform/scoped/ScopedChange.h"
#include "quillery/elements/ElementBrowserRules.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {
// Four no-break spaces, which count as four characters of a paragraph's text.
const QString Indent = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
} // namespace

using ElementCollecting = ElementsBook;

// Each case loads its own book and compares the entry texts of one kind.
TEST_F(ElementCollecting, EachKindListsItsElements)
{
    const QString nbsp(QChar(0x00A0));
    const QString emDash(QChar(0x2014));
    // Titles longer than 40 characters are cut with "...". Page breaks, tables and note blocks are
    // numbered. Only #ffb848 backgrounds, in either case, are marks. A picture with no src shows "
    // EMPTY IMAGE SRC" with a leading blank. "Titles" with a capital is not a kind and lists
    // nothing.
    const struct {
        QString kind;
        QString body;
        QStringList entries;
    } cases[] = {
        {"titles",
         "<SPAN id=title><DIV align=center><B>Chapter One</B></DIV></SPAN>" + Para("x")
             + "<SPAN id=title><DIV align=center>" + QString(45, u'T') + "</DIV></SPAN>",
         {"Chapter One", QString(40, u'T') + "..."}},
        {"subtitles", "<SPAN id=subtitle><DIV align=center>Part</DIV></SPAN>", {"Part"}},
        {"epigraphs", "<SPAN id=epigraph>" + Para("Wise words") + "</SPAN>", {"Wise words"}},
        {"page breaks", Para("a") + "<HR>" + Para("b") + "<HR>", {"page break 1", "page break 2"}},
        {"tables", "<TABLE><TR><TD>x</TD></TR></TABLE>", {"table 1"}},
        {"note block", "<SPAN id=NoteBlock>" + Para("1 note") + "</SPAN>", {"note block 1"}},
        {"superscripts", Para("x<SUP>2</SUP> y<SUB>i</SUB>"), {"2"}},
        {"subscripts", Para("x<SUP>2</SUP> y<SUB>i</SUB>"), {"i"}},
        {"underline", Para("<U>under</U>"), {"under"}},
        {"dialogs", Para(emDash + " Who?") + Para("Plain.") + Para(Indent + "- Me."), {emDash + " Who?"}},
        // The indent counts: 4 no-break spaces and 45 letters make 49 characters, 46 letters make 50.
        {"short paragraphs",
         Para(Indent + QString(45, u'a')) + Para(Indent + QString(46, u'b')) + Para(emDash + Indent + "c")
             + Para("no indent"),
         {QString(4, QChar(0x00A0)) + QString(45, u'a')}},
        {"empty paragraphs", Para("a") + Para("") + Para("  ") + Para("&nbsp;"), {"empty paragraph 1", "empty paragraph 2"}},
        {"bad sentence ends", Para("As follows:") + Para("Ends well.") + Para("Ends badly"),
         {"As follows:", "Ends badly"}},
        {"bad ends (user)", Para("As follows:") + Para("Ends badly"), {"Ends badly"}},
        {"marks",
         Para("<FONT style=\"BACKGROUND-COLOR: #ffb848\">one mark</FONT> <FONT color=red>red</FONT> "
              "<FONT style=\"BACKGROUND-COLOR: #ffff00\">other</FONT> <FONT style=\"BACKGROUND-COLOR: #FFB848\">two</FONT>"),
         {"Mark 1 one mark", "Mark 2 two"}},
        {"pictures",
         Para("<IMG src=\"file:///home/me/My%20Book/a%20b.png\"> <IMG> <IMG src=\"c.jpg\">"),
         {"a b.png", " EMPTY IMAGE SRC", "c.jpg"}},
        {"pictures: web",
         Para("<IMG src=\"http://a.org/p.png\"> <IMG src=\"HTTP://a.org/q.png\"> <IMG src=\"r.png\">"),
         {"http://a.org/p.png"}},
        {"Titles", "<SPAN id=title><DIV align=center>T</DIV></SPAN>", {}},
    };
    for (const auto &c : cases) {
        Load(c.body);
        // Short means under 50 characters, and ':' is among the user's good ends. So "As follows:"
        // counts as a bad end for "bad sentence ends" but not for "bad ends (user)".
        EXPECT_EQ(Texts(Collect(c.kind, {50, QStringLiteral(".?!;:"), QString()})), c.entries) << c.kind.toStdString();
    }
}

// Italic inside the centred title is left out. The line break inside the italic becomes a blank in
// the entry, and repeated blanks in bold text collapse to one.
TEST_F(ElementCollecting, BoldAndItalicInCentredBlocksAreLeftOut)
{
    Load("<SPAN id=title><DIV align=center>Title <I>skipped</I></DIV></SPAN>" + Para("One <I>first<BR>listed</I> word")
         + Para("Two <I>second</I>.") + Para("<B>bold   text</B>"));
    const std::vector<BrowserEntry> italic = Collect(QStringLiteral("italic (I)"));
    // ASSERT stops the test before italic[0] is read from a shorter list.
    ASSERT_EQ(Texts(italic), (QStringList{"first listed", "second"}));
    // Each entry stands for its own element, not the one at its list position.
    EXPECT_EQ(italic[0].element.innerText(), QStringLiteral("first\r\nlisted"));
    EXPECT_EQ(Texts(Collect(QStringLiteral("bold (B)"))), QStringList{"bold text"});
}

TEST_F(ElementCollecting, EmptyParagraphEntriesStandForTheEmptyParagraphs)
{
    Load(Para("a") + Para("") + Para("b") + Para(""));
    const std::vector<BrowserEntry> empty = Collect(QStringLiteral("empty paragraphs"));
    ASSERT_EQ(empty.size(), 2u);
    // The second entry's element is the fourth DIV, which is the second empty paragraph, not the
    // second DIV of the book.
    EXPECT_EQ(empty[1].element.sourceIndex(), Doc().all().tags(QStringLiteral("DIV")).item(3).sourceIndex());
}

TEST_F(ElementCollecting, BrokenSentences)
{
    // Listed are paragraphs without a sentence end that are followed by lower case, a 9, an
    // indent, or a 60-pixel gap, and the last paragraph. A capital after a 20-pixel gap and an
    // empty next paragraph do not break the sentence.
    Load(Para("Goes on") + Para("lower case next.") + Para("Stops") + Para("Capital next.") + Para("Nine")
         + Para("9 goes on.") + Para("Indented") + Para(Indent + "next.") + Para("Gap before")
         + "<DIV align=justify style=\"margin-top: 60px\">Far Below.</DIV>" + Para("Small gap")
         + "<DIV align=justify style=\"margin-top: 20px\">Near Below.</DIV>" + Para("Empty next") + Para("")
         + Para("Last one"));
    EXPECT_EQ(Texts(Collect(QStringLiteral("broken sentences"))),
              (QStringList{"Goes on", "Nine", "Indented", "Gap before", "Last one"}));
}

TEST_F(ElementCollecting, PicturesFoundAndSizes)
{
    // The work folder holds here.png at 30x20; abs.png at 5x5 sits in a subfolder reached only by
    // an absolute file URL.
    QTemporaryDir folder;
    ASSERT_TRUE(QImage(30, 20, QImage::Format_RGB32).save(folder.filePath(QStringLiteral("here.png"))));
    const QString elsewhere = folder.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QImage(5, 5, QImage::Format_RGB32).save(elsewhere + QStringLiteral("/abs.png")));
    Load(Para("<IMG src=\"here.png\" width=60 height=40> <IMG src=\"file:///wrong/folder/here.png\"> "
              "<IMG src=\"lost.png\"> <IMG src=\"http://a.org/web.png\"> <IMG src=\"file://"
              + elsewhere + "/abs.png\"> <IMG src=\"\">"));
    CollectionSettings settings;
    settings.workFolder = folder.path();
    // Only lost.png and the empty src are missing. The file URL to a wrong folder is not reported,
    // since a here.png lies in the work folder, and the web source is not checked.
    EXPECT_EQ(Texts(Collect(QStringLiteral("pictures: not found"), settings)),
              (QStringList{"lost.png", " EMPTY IMAGE SRC"}));
    const QStringList sized = Texts(Collect(QStringLiteral("pictures (show size)"), settings));
    // One entry per IMG, six in all.
    ASSERT_EQ(sized.size(), 6);
    // Sizes follow the name after two blanks each: first the HTML width and height, then the
    // file's own size.
    EXPECT_EQ(sized[0], QStringLiteral("here.png  (html: 60x40)  (real: 30x20)"));
    // A picture whose file is missing shows its name alone, and the empty src keeps its notice.
    EXPECT_EQ(sized[2], QStringLiteral("lost.png"));
    EXPECT_EQ(sized[5], QStringLiteral(" EMPTY IMAGE SRC"));
}
