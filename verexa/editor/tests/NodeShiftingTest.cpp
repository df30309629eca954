/*
 * Tests moving lines' left margin in 5px steps: ShiftedLineTag on bare tag strings, and
 * ShiftNodeLeft and ShiftNodeRight on the view, checking margins, undo, BookSaved, the caret and
 * the list of lines.
 */
#include "verexa/core/CaretPosition.h"
#include "verexa/editor/EditingCommands.h"
#include "verexa/editor/NodeShifting.h"

#include "SourceViewFixture.h"
#include "quillery/core/OpenBook.h"

#include <QString>
#include <QStringList>

using namespace verexa;

using NodeShiftingTest = SourceViewFixture;

TEST(NodeShiftingTags, TagsMoveByOneStepOrStay)
{
    const struct {
        const char *tag;
        int step;
        const char *shifted;
    } cases[] = {
        {"<DIV>", 5, "<DIV style=\"MARGIN-LEFT: 5px\">"},
        {"<DIV>", -5, ""},
        {"<DIV style=\"MARGIN-LEFT: 10px\">", 5, "<DIV style=\"MARGIN-LEFT: 15px\">"},
        {"<DIV style=\"MARGIN-LEFT: 5px\">", -5, "<DIV style=\"MARGIN-LEFT: 0px\">"},
        {"<DIV style=\"MARGIN-LEFT: 3px\">", -5, ""},
        {"<DIV style=\"MARGIN-LEFT: 5em\">", 5, ""},
        {"<DIV style=\"MARGIN-LEFT: 32765px\">", 5, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShiftedLineTag(QString::fromUtf8(c.tag), c.step), QString::fromUtf8(c.shifted)) << c.tag << c.step;
}

TEST_F(NodeShiftingTest, ACaretLineShiftsAndUndoTakesBothStepsBack)
{
    const QString before = Body();
    Select(CaretIn(QStringLiteral("beta")));
    // The beta line starts at 15px; one right shift records two undo steps, and one UndoEdits
    // takes both back.
    ShiftNodeRight();
    EXPECT_TRUE(LineMarkup(QStringLiteral("beta")).startsWith(QLatin1String("<DIV style=\"MARGIN-LEFT: 20px\">")));
    EXPECT_EQ(UndoStepCount, 2);
    EXPECT_FALSE(BookSaved);
    EXPECT_EQ(FindLineAtRangeStart(selectionOf(Doc()).createRange()), LineOf(QStringLiteral("beta")))
        << "the caret stays on its line";
    UndoEdits();
    EXPECT_EQ(Body(), before);

    // The <body> line starts at 5px and can go to exactly 0px.
    Select(CaretIn(QStringLiteral("<body>"), 2));
    ShiftNodeLeft();
    EXPECT_TRUE(LineMarkup(QStringLiteral("<body>")).startsWith(QLatin1String("<DIV style=\"MARGIN-LEFT: 0px\">")));
    UndoEdits();
    EXPECT_EQ(Body(), before);
}

TEST_F(NodeShiftingTest, LinesThatCannotMoveLeftStay)
{
    const QString before = Body();
    // These lines have no margin, so a left shift changes nothing and records no undo step.
    for (const char *line : {"<DuredirBook", "<?xml"}) {
        Select(CaretIn(QString::fromUtf8(line), 2));
        ShiftNodeLeft();
        EXPECT_EQ(Body(), before) << line;
        EXPECT_TRUE(BookSaved) << line;
        EXPECT_EQ(UndoStepCount, 0) << line;
    }
}

TEST_F(NodeShiftingTest, SeveralLinesShiftEachOnceAndStaySelected)
{
    Select(Between(QStringLiteral("<DuredirBook"), 2, QStringLiteral("<section id=\"s1"), 3));
    ShiftNodeLeft();
    // Each selected line moves once: the bare <DuredirBook> line stays bare, <body> goes from 5 to
    // 0px and the section from 10 to 5px, and the selection still covers them.
    EXPECT_TRUE(LineMarkup(QStringLiteral("<DuredirBook")).startsWith(QLatin1String("<DIV>")));
    EXPECT_TRUE(LineMarkup(QStringLiteral("<body>")).startsWith(QLatin1String("<DIV style=\"MARGIN-LEFT: 0px\">")));
    EXPECT_TRUE(LineMarkup(QStringLiteral("<section id=\"s1")).startsWith(QLatin1String("<DIV style=\"MARGIN-LEFT: 5px\">")));
    EXPECT_TRUE(Selected().startsWith(QLatin1String("<DuredirBook")));
    EXPECT_TRUE(Selected().endsWith(QLatin1String("<section id=\"s1\">")));

    // Two lines with the same opening tag move once each.
    const QString before = Body();
    const int lines = int(Lines().size());
    // Both paragraph lines open with the same 15px tag; each must reach 20px, not one of them
    // 25px.
    Select(Between(QStringLiteral("Alpha"), 0, QStringLiteral("link</a>"), 1));
    ShiftNodeRight();
    EXPECT_TRUE(LineMarkup(QStringLiteral("Alpha")).startsWith(QLatin1String("<DIV style=\"MARGIN-LEFT: 20px\">")));
    EXPECT_TRUE(LineMarkup(QStringLiteral("link</a>")).startsWith(QLatin1String("<DIV style=\"MARGIN-LEFT: 20px\">")));
    EXPECT_EQ(Lines().size(), lines);
    EXPECT_EQ(Selected(), QStringLiteral("<p>Alpha beta gamma</p>\r\n<p><a l:href=\"#s2\">link</a> here</p>"));
    UndoEdits();
    EXPECT_EQ(Body(), before);
}

TEST_F(NodeShiftingTest, ThePagesLastLinesSurviveAShift)
{
    const QStringList before = Lines();
    // Shifting the page's last line, alone or with the line before, must neither drop nor merge
    // lines; its margin goes from none to 5px, then 10px.
    Select(CaretIn(QStringLiteral("</DuredirBook>"), 3));
    ShiftNodeRight();
    EXPECT_EQ(Lines(), before);
    EXPECT_TRUE(LineMarkup(QStringLiteral("</DuredirBook>")).startsWith(QLatin1String("<DIV style=\"MARGIN-LEFT: 5px\">")));

    Select(Between(QStringLiteral("</body>"), 2, QStringLiteral("</DuredirBook>"), 3));
    ShiftNodeRight();
    EXPECT_EQ(Lines(), before);
    EXPECT_TRUE(LineMarkup(QStringLiteral("</DuredirBook>")).startsWith(QLatin1String("<DIV style=\"MARGIN-LEFT: 10px\">")));
}
