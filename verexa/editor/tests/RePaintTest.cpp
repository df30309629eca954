/*
 * Tests RePaintSelection on a string, which it colours in place, and on the selected view lines,
 * which it rebuilds in place. TearDown restores Settings because the cases change the highlighting
 * and font weights. TypeOver writes raw characters into the view so the repaint has unpainted text
 * to colour.
 */
#include "verexa/editor/EditingCommands.h"
#include "verexa/editor/RePaint.h"
#include "verexa/core/CaretPosition.h"

#include "SourceViewFixture.h"
#include "quillery/core/SettingsGlobals.h"

#include <QString>
#include <QStringList>

using namespace verexa;

namespace {

class RePaintTest : public SourceViewFixture
{
protected:
    void TearDown() override
    {
        Settings = VerexaSettingsRecord();
        SourceViewFixture::TearDown();
    }
    // Types `typed` as plain characters over `over`, as the browser would.
    void TypeOver(const QString &over, const QString &typed)
    {
        TextRange range = Over(over);
        range.setText(typed);
    }
};

QString painted(const QString &text)
{
    QString out = text;
    // true paints the string passed in rather than the view's selection.
    RePaintSelection(true, out);
    return out;
}

} // namespace

TEST_F(RePaintTest, TextModeColoursTagsAttributesAndComments)
{
    const struct {
        const char *name;
        qint16 highlighting;
        const char *fontWeight, *tagWeight;
        const char *text, *expected;
    } cases[] = {
        {"tags and attributes", 1, "normal", "bold", "&lt;section id=\"a\"&gt;x",
         "<SPAN class=t>&lt;section<FONT  class=n> id=</FONT><FONT class=v>\"a\"</FONT>&gt;</SPAN>x"},
        {"a comment is one token", 1, "normal", "bold", "&lt;!-- c --&gt;&lt;p&gt;",
         "<SPAN class=c>&lt;!-- c --&gt;</SPAN><SPAN class=t>&lt;p&gt;</SPAN>"},
        {"highlighting off, bold tags", 0, "normal", "bold", "&lt;p&gt;x", "<B>&lt;p&gt;</B>x"},
        {"highlighting off, both bold", 0, "bold", "bold", "&lt;p&gt;x", "&lt;p&gt;x"},
        {"nothing to paint", 1, "normal", "bold", "plain & text", "plain & text"},
    };
    for (const auto &c : cases) {
        Settings.TagHighlighting = c.highlighting;
        Settings.ViewFontWeight = QString::fromUtf8(c.fontWeight);
        Settings.TagFontWeight = QString::fromUtf8(c.tagWeight);
        EXPECT_EQ(painted(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_F(RePaintTest, ACaretLineIsRepaintedInPlaceAndUndoneWhole)
{
    TypeOver(QStringLiteral("beta"), QStringLiteral("<b id=\"1\">"));
    const QString typed = Body();
    Select(CaretIn(QStringLiteral("gamma")));
    QString none;
    // false repaints the caret's line in the view.
    RePaintSelection(false, none);
    const QString line = LineMarkup(QStringLiteral("gamma"));
    EXPECT_EQ(line, QStringLiteral("<DIV style=\"MARGIN-LEFT: 15px\"><SPAN class=t>&lt;p&gt;</SPAN>Alpha <SPAN "
                                   "class=t>&lt;b<FONT class=n> id=</FONT><FONT class=v>\"1\"</FONT>&gt;</SPAN> gamma"
                                   "<SPAN class=t>&lt;/p&gt;</SPAN></DIV>"));
    // The repaint takes two undo steps, which one UndoEdits reverses.
    EXPECT_EQ(UndoStepCount, 2);
    EXPECT_EQ(FindLineAtRangeStart(selectionOf(Doc()).createRange()), LineOf(QStringLiteral("gamma")));
    UndoEdits();
    EXPECT_EQ(Body(), typed);
}

TEST_F(RePaintTest, SeveralLinesAndTheLastLineKeepTheirPlace)
{
    const QStringList lines = Lines();
    Select(Between(QStringLiteral("Alpha"), 1, QStringLiteral("<image"), 2));
    QString none;
    RePaintSelection(false, none);
    // Repainting must leave the list of lines as it was, and so must its undo.
    EXPECT_EQ(Lines(), lines);
    UndoEdits();
    EXPECT_EQ(Lines(), lines);

    // The page's last line survives a repaint as one DIV with its tag coloured.
    Select(CaretIn(QStringLiteral("</DuredirBook>"), 4));
    RePaintSelection(false, none);
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(LineMarkup(QStringLiteral("</DuredirBook>")), QStringLiteral("<DIV><SPAN class=t>&lt;/DuredirBook&gt;</SPAN></DIV>"));
}
