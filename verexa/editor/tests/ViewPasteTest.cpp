/*
 * Drives PasteHtmlIntoView and PasteTextIntoView after a simulated click and a clipboard text,
 * then reads the view's lines back. Cases check where pasted lines land, that the book turns
 * unsaved, and that exactly one element keeps the FirstDiv id. Where undo restores the body the
 * cases share one page; tests without undo reload the book.
 */
#include "verexa/editor/EditingCommands.h"
#include "verexa/editor/ViewPaste.h"

#include "SourceViewFixture.h"

#include "platform/web/DomEvents.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"

#include <QString>
#include <QStringList>

using namespace verexa;

namespace {

class ViewPasteTest : public SourceViewFixture
{
protected:
    // Restores the no-break space display that ClipboardTextIsCleanedByEachCommand turns off, so
    // later tests start from the same setting.
    void TearDown() override
    {
        Settings.ShowNbsp = 1;
        SourceViewFixture::TearDown();
    }
    // The caret put at `at` by a click: the window records its point.
    void ClickAt(TextRange at)
    {
        at.select();
        CaretOffsetLeft = at.offsetLeft();
        CaretOffsetTop = at.offsetTop();
    }
    void Clipboard(const QString &text) { HTW().setClipboardData(QStringLiteral("Text"), text); }
    void ExpectUndoRestores(const QString &before)
    {
        UndoEdits();
        EXPECT_EQ(Body(), before);
    }
    // Counts every element whose id is FirstDiv, not only DIVs; a paste that copied the id or
    // dropped it gives a count other than 1.
    int FirstDivCount()
    {
        int count = 0;
        const ElementCollection all = Doc().all();
        for (int i = 0; i < all.length(); ++i)
            count += all.item(i).id() == QLatin1String("FirstDiv");
        return count;
    }
};

using Paste = void (*)();

} // namespace

TEST_F(ViewPasteTest, LinesGoBeforeAfterOrIntoTheCaretLine)
{
    const QString before = Body();
    const QString alpha = QStringLiteral("<p>Alpha beta gamma</p>");
    struct Case {
        const char *name;
        Paste paste;
        QString at; // the caret stands `offset` characters into this text
        int offset;
        QStringList lines; // the caret line's neighbourhood afterwards, from the line before it
    };
    const Case cases[] = {
        {"html at a line's start", PasteHtmlIntoView, QStringLiteral("<p>Alpha"), 0,
         {QStringLiteral("<section id=\"s1\">"), QStringLiteral("new"), alpha}},
        {"text at a line's start", PasteTextIntoView, QStringLiteral("<p>Alpha"), 0,
         {QStringLiteral("<section id=\"s1\">"), QStringLiteral("new"), alpha}},
        {"html at a line's end", PasteHtmlIntoView, QStringLiteral("gamma</p>"), 9,
         {QStringLiteral("<section id=\"s1\">"), alpha, QStringLiteral("new")}},
        {"text at a line's end", PasteTextIntoView, QStringLiteral("gamma</p>"), 9,
         {QStringLiteral("<section id=\"s1\">"), alpha, QStringLiteral("new")}},
        {"html splits the line", PasteHtmlIntoView, QStringLiteral("beta"), 0,
         {QStringLiteral("<section id=\"s1\">"), QStringLiteral("<p>Alpha"), QStringLiteral("new"),
          QStringLiteral("beta gamma</p>")}},
        {"text joins the line", PasteTextIntoView, QStringLiteral("beta"), 0,
         {QStringLiteral("<section id=\"s1\">"), QStringLiteral("<p>Alpha newbeta gamma</p>")}},
    };
    // Taken once: each case is undone before the next, so the section line keeps this index
    // throughout.
    const int section = Lines().indexOf(QStringLiteral("<section id=\"s1\">"));
    for (const Case &c : cases) {
        Clipboard(QStringLiteral("<DIV>new</DIV>"));
        ClickAt(CaretIn(c.at, c.offset)); // ranges made earlier moved with the undone edits
        c.paste();
        // Mid-line, an HTML paste splits the caret line around the new line while a text paste
        // puts its text into the line itself; at either end of the line both give a line of their
        // own.
        EXPECT_EQ(Lines().mid(section, c.lines.size()), c.lines) << c.name;
        EXPECT_FALSE(BookSaved) << c.name;
        EXPECT_EQ(FirstDivCount(), 1) << c.name;
        ExpectUndoRestores(before);
        // Reset so the next case can see its own paste mark the book unsaved.
        BookSaved = true;
    }
}

TEST_F(ViewPasteTest, ClipboardTextIsCleanedByEachCommand)
{
    ClickAt(CaretIn(QStringLiteral("gamma</p>"), 9));
    Clipboard(QStringLiteral("<p class=x>one</P><P>two&nbsp;2</P>"));
    PasteHtmlIntoView();
    const int at = Lines().indexOf(QStringLiteral("<p>Alpha beta gamma</p>"));
    // With ShowNbsp at 1, as TearDown leaves it, the pasted no-break space reads as U+007F, and
    // the clipboard's two paragraphs become two plain lines.
    EXPECT_EQ(Lines().mid(at + 1, 2), (QStringList{QStringLiteral("one"), QStringLiteral("two\u007F2")}));

    // This paste is not undone, so the book is loaded again.
    Load(SmallBook());
    ClickAt(CaretIn(QStringLiteral("gamma</p>"), 9));
    Clipboard(QStringLiteral("a&nbsp;b"));
    PasteHtmlIntoView();
    EXPECT_EQ(Lines().at(Lines().indexOf(QStringLiteral("<p>Alpha beta gamma</p>")) + 1), QStringLiteral("a\u007Fb"));
    EXPECT_EQ(LineMarkup(QStringLiteral("a\u007Fb")).left(31), QStringLiteral("<DIV style=\"MARGIN-LEFT: 15px\">"))
        << "a plain text becomes a line indented like the caret's";

    // With ShowNbsp at 0, the expected line shows a text paste collapsing the run of no-break
    // spaces and spaces to one space and turning U+007F into U+00A0.
    Settings.ShowNbsp = 0;
    Select(Over(QStringLiteral("beta")));
    Clipboard(QStringLiteral("x&nbsp;&nbsp;  y\u007Fz"));
    PasteTextIntoView();
    EXPECT_TRUE(Lines().contains(QStringLiteral("<p>Alpha x y\u00A0z gamma</p>"))) << Lines().join(u'|').toStdString();
}

// A clipboard of spaces alone is treated as empty by both commands: the body is unchanged and
// BookSaved stays true.
TEST_F(ViewPasteTest, BlankClipboardChangesNothing)
{
    const QString before = Body();
    for (Paste paste : {PasteHtmlIntoView, PasteTextIntoView}) {
        Clipboard(QStringLiteral("  "));
        ClickAt(CaretIn(QStringLiteral("beta")));
        paste();
        EXPECT_EQ(Body(), before);
        EXPECT_TRUE(BookSaved);
    }
}

// Only U+0020 counts as blank: a clipboard holding a tab or a line break is pasted, and a caret after
// no-break spaces stands inside its line, which a paste splits.
TEST_F(ViewPasteTest, TabsLineBreaksAndNoBreakSpacesAreNotBlanks)
{
    for (Paste paste : {PasteHtmlIntoView, PasteTextIntoView}) {
        for (const QString &clipboard : {QStringLiteral("\t"), QStringLiteral("\r\n")}) {
            // Each paste here stays in the book, so a fresh copy is loaded before each of the four
            // runs.
            Load(SmallBook());
            const QString before = Body();
            Clipboard(clipboard);
            ClickAt(CaretIn(QStringLiteral("beta")));
            paste();
            // On failure the message shows the code of the clipboard's first character, 9 or 13.
            EXPECT_NE(Body(), before) << int(clipboard.at(0).unicode());
            EXPECT_FALSE(BookSaved);
            BookSaved = true;
        }
    }

    // The middle line begins with two no-break spaces, so a caret at "tail" stands inside the line
    // rather than at its start.
    LoadPage(QStringLiteral("<DIV id=FirstDiv>&lt;a&gt;</DIV><DIV>\u00A0\u00A0tail text</DIV><DIV>&lt;/a&gt;</DIV>"));
    Clipboard(QStringLiteral("<DIV>pasted</DIV>"));
    ClickAt(CaretIn(QStringLiteral("tail")));
    PasteHtmlIntoView();
    const QStringList lines = Lines();
    const qsizetype pasted = lines.indexOf(QStringLiteral("pasted"));
    ASSERT_GE(pasted, 1) << lines.join(u'|').toStdString();
    // After the split, the line before "pasted" holds only the no-break spaces; with those removed
    // the three lines join to "|pasted|tail text".
    EXPECT_EQ(lines.mid(pasted - 1, 3).join(u'|').remove(QChar(0xA0)).trimmed(), QStringLiteral("|pasted|tail text"))
        << lines.join(u'|').toStdString();
}

// Pasted at the start of the first line, the clipboard's FirstDiv line becomes the page's first
// line and the only element with that id.
TEST_F(ViewPasteTest, TheFirstLineAloneKeepsItsId)
{
    const QString before = Body();
    for (Paste paste : {PasteHtmlIntoView, PasteTextIntoView}) {
        Clipboard(QStringLiteral("<DIV id=FirstDiv>copied first</DIV><DIV>two</DIV>"));
        ClickAt(CaretIn(QStringLiteral("<?xml")));
        paste();
        EXPECT_EQ(Lines().first(), QStringLiteral("copied first"));
        EXPECT_EQ(Doc().getElementById(QStringLiteral("FirstDiv")).innerText(), QStringLiteral("copied first"));
        EXPECT_EQ(FirstDivCount(), 1);
        ExpectUndoRestores(before);
    }
    Clipboard(QStringLiteral("<DIV>new</DIV>"));
    // Mid-line in the first line, the paste splits it and the id stays on the part holding
    // "<?xml".
    ClickAt(CaretIn(QStringLiteral("version")));
    PasteHtmlIntoView();
    EXPECT_EQ(Lines().mid(0, 3), (QStringList{QStringLiteral("<?xml"), QStringLiteral("new"),
                                               QStringLiteral("version=\"1.0\"?>")}));
    EXPECT_EQ(FirstDivCount(), 1);
    EXPECT_EQ(Doc().getElementById(QStringLiteral("FirstDiv")).innerText(), QStringLiteral("<?xml"));
}
