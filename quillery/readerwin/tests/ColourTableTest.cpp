// The palette file, the grid's squares and hit test, and what the grid draws.
#include "quillery/readerwin/ColourPickerWindow.h"
#include "quillery/readerwin/ColourTable.h"
#include "quillery/readerwin/SwatchGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A path that cannot be opened reads as an empty array, so a missing file fails the comparisons
// below instead of throwing.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper, so the calling test goes on even
// when the file could not be created.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ColourTable, AMissingFileIsWrittenFromTheDefaultListAndAnEditedOneIsKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ColorTable.dat"));
    const QStringList grid = LoadColourTable(path);
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    // Splitting 224 CR LF lines on '\n' gives 225 pieces: each line keeps its '\r', and the piece
    // after the final LF is empty.
    ASSERT_EQ(lines.size(), 225); // 224 lines and the end after the last
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 224; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    EXPECT_EQ(lines[0], "#000000\r");
    EXPECT_EQ(lines[203], "#1A1A1A\r");
    EXPECT_EQ(lines[223], lines[199]);
    ASSERT_EQ(grid.size(), SwatchCount);
    EXPECT_EQ(QSet<QString>(grid.begin(), grid.end()).size(), SwatchCount);

    // An edited file is read as it stands, never rewritten: a short one fills fewer squares.
    WriteAll(path, "FF0000\r\n#00ff00\n\r\n");
    // A lone LF also ends a line, and the blank CR LF line stays as an empty entry. Nothing
    // follows the last line end, so three entries result and no '#' is added.
    EXPECT_EQ(LoadColourTable(path), (QStringList {QStringLiteral("FF0000"), QStringLiteral("#00ff00"), QString()}));
    EXPECT_EQ(ReadAll(path), "FF0000\r\n#00ff00\n\r\n");
}

TEST(ColourTable, OnlyAPressStrictlyInsideASquareHitsIt)
{
    // Squares are numbered from 1 with 12 to a row on a 14-pixel pitch: a 12-pixel square plus a
    // 2-pixel gap, starting at x 2 with the given top. Square 204 is index 203, which is column 11
    // of row 16.
    EXPECT_EQ(SwatchRect(1, 30), QRect(2, 30, 12, 12));
    EXPECT_EQ(SwatchRect(13, 30), QRect(2, 44, 12, 12));
    EXPECT_EQ(SwatchRect(204, 30), QRect(2 + 14 * 11, 30 + 14 * 16, 12, 12));
    struct Row
    {
        QPointF at;
        int hit;
    };
    // Edges miss. Square 1 spans x 2..14, so x 2 and x 14 miss while 3 and 13.9 hit. Square 2
    // starts at x 16, so 17 hits it. y 30 is the top edge, y 43 falls in the row gap, and y 45
    // lies in square 13.
    for (const Row &row : {Row {{2, 35}, 0}, Row {{3, 35}, 1}, Row {{13.9, 41.9}, 1}, Row {{14, 35}, 0},
                           Row {{15, 35}, 0}, Row {{17, 35}, 2}, Row {{3, 30}, 0}, Row {{3, 43}, 0},
                           Row {{3, 45}, 13}, Row {{200, 35}, 0}, Row {{-1, -1}, 0}})
        EXPECT_EQ(SwatchAt(row.at, 30), row.hit) << row.at.x() << "," << row.at.y();
    // A third argument of 12 limits the hit test to the first 12 squares, so square 13 is past the
    // end.
    EXPECT_EQ(SwatchAt({3, 45}, 30, 12), 0); // a short file: squares after its lines hit nothing
}

TEST(SwatchGrid, DrawsFilledOutlinedSquaresAndFramesThePressedOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ColorTable.dat"));
    WriteAll(path, "FF0000\r\n#0000FF\r\n");
    QWidget window;
    SwatchGrid grid(&window);
    grid.load(path);
    window.show();
    QSignalSpy pressed(&grid, &SwatchGrid::swatchPressed);

    QImage shot = grid.grab().toImage();
    // (8,6) is inside the first square, away from its outline.
    EXPECT_EQ(shot.pixelColor(8, 6), QColor(255, 0, 0)); // "FF0000" without "#" is red
    // (2,0) and (13,11) are the first square's top-left and bottom-right pixels, which the outline
    // covers.
    EXPECT_EQ(shot.pixelColor(2, 0), QColor(Qt::black)); // the outline
    EXPECT_EQ(shot.pixelColor(13, 11), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(12, 6), QColor(255, 0, 0));
    const QColor background = window.palette().color(QPalette::Window);
    // x 14 and 15 lie between the first square (2..13) and the second (16..27).
    EXPECT_EQ(shot.pixelColor(14, 6), background); // the 2-pixel gap
    EXPECT_EQ(shot.pixelColor(15, 6), background);
    EXPECT_EQ(shot.pixelColor(20, 6), QColor(0, 0, 255));

    // x 16 is the second square's left edge, which is not strictly inside, so no signal is
    // emitted.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(16, 6)); // on the second square's outline
    EXPECT_EQ(pressed.count(), 0);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(20, 6));
    ASSERT_EQ(pressed.count(), 1);
    // The signal carries the 1-based square number and the palette text exactly as it stands in
    // the file.
    EXPECT_EQ(pressed[0][0].toInt(), 2);
    EXPECT_EQ(pressed[0][1].toString(), QStringLiteral("#0000FF"));
    EXPECT_EQ(grid.selected(), 2);
    shot = grid.grab().toImage();
    // x 15 lies in the gap left of square 2, so any colour there comes from the frame drawn
    // outside the pressed square.
    EXPECT_NE(shot.pixelColor(15, 0), background); // the sunken frame around it
    EXPECT_EQ(shot.pixelColor(1, 6), background); // and none around the first
}

} // namespace

namespace {

// The apply callback receives the combo's current text and the swatch text unchanged; firstTarget
// picks the combo's opening entry.
TEST(ColourPicker, APressAppliesTheSwatchTextToTheChosenTarget)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ColorTable.dat"));
    WriteAll(path, "FF0000\r\n#0000FF\r\n");
    QStringList applied;
    int helps = 0;
    ColourPickerSetup setup;
    setup.targets = {QStringLiteral("foreground"), QStringLiteral("background"), QStringLiteral("progress (left)")};
    setup.firstTarget = QStringLiteral("progress (left)");
    setup.tablePath = path;
    setup.apply = [&](const QString &target, const QString &colour) { applied << target + u'=' + colour; };
    setup.help = [&] { ++helps; };
    ColourPickerWindow picker(setup);
    picker.show();
    EXPECT_EQ(picker.SetColorForB->count(), 3);
    EXPECT_EQ(picker.SetColorForB->currentText(), QStringLiteral("progress (left)"));
    QTest::mouseClick(picker.grid, Qt::LeftButton, {}, QPoint(8, 6));
    picker.SetColorForB->setCurrentText(QStringLiteral("background"));
    QTest::mouseClick(picker.grid, Qt::LeftButton, {}, QPoint(20, 6));
    // A right press on square 2 must add nothing to `applied`.
    QTest::mouseClick(picker.grid, Qt::RightButton, {}, QPoint(20, 6)); // the left button only
    EXPECT_EQ(applied, (QStringList {QStringLiteral("progress (left)=FF0000"), QStringLiteral("background=#0000FF")}));
    ASSERT_TRUE(picker.HelpB);
    picker.HelpB->click();
    EXPECT_EQ(helps, 1);

    // With no help callback the window creates no help button at all.
    setup.help = {}; // the other program's picker has no help
    ColourPickerWindow plain(setup);
    EXPECT_EQ(plain.HelpB, nullptr);
}

} // namespace
