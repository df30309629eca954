// Windows placed by coordinates get the room their texts need in the fonts in
// use, and the check of every text of a window finds what is still cut.
#include "platform/forms/TextFit.h"
#include "platform/testing/WindowTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Two frames side by side, as fixed-coordinate layouts draw them: the frames
// are siblings of the controls they hold, lowered below them.
struct TwoFrames
{
    // The window owns every control and frame as its children, so freeing the window frees them
    // all.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QGroupBox *left = new QGroupBox(QStringLiteral("bookmarks"), window.get());
    QGroupBox *right = new QGroupBox(QStringLiteral("links"), window.get());
    QCheckBox *selected = new QCheckBox(QStringLiteral("selected"), window.get());
    QLineEdit *wideField = new QLineEdit(window.get());
    QLabel *total = new QLabel(QStringLiteral("total"), window.get());
    QLineEdit *narrowField = new QLineEdit(window.get());
    QPushButton *removeAll = new QPushButton(QStringLiteral("remove all"), window.get());
    QPushButton *help = new QPushButton(QStringLiteral("help"), window.get());

    TwoFrames()
    {
        // The title is wider than the 305 px window, so TextsCutIn lists it as cut.
        window->setWindowTitle(QStringLiteral("A title far longer than this small window is wide"));
        window->resize(305, 80);
        left->setGeometry(5, 0, 155, 75);
        right->setGeometry(165, 0, 135, 75);
        // The check box is 20 px, the "total" label 15 px and "remove all" 30 px wide, each too
        // narrow for its text.
        selected->setGeometry(10, 20, 20, 20);
        wideField->setGeometry(30, 20, 120, 20);
        total->setGeometry(10, 45, 15, 20);
        narrowField->setGeometry(25, 45, 30, 20);
        removeAll->setGeometry(60, 45, 30, 20);
        help->setGeometry(170, 20, 40, 20);
        // The frames are lowered below the controls so that they do not hide them.
        left->lower();
        right->lower();
    }
};

// The frames and the controls are siblings, so both geometries are in the window's coordinates and
// can be compared directly.
bool Encloses(const QWidget *frame, const QWidget *control)
{
    return frame->geometry().contains(control->geometry());
}

TEST(TextFitTest, CutTextsAreFoundThenFittedWithoutOverlapsOrLostFields)
{
    TwoFrames f;
    const QStringList before = TextsCutIn(f.window.get());
    for (const char *text : {"selected", "total", "remove all", "A title far longer"})
        EXPECT_TRUE(before.join(u'\n').contains(QLatin1String(text))) << text << "\n" << before.join(u'\n').toStdString();
    const QRect wideWas = f.wideField->geometry(), narrowWas = f.narrowField->geometry();
    const int windowWas = f.window->width();

    // The return value is how many pixels the window grew.
    const int grown = FitControlsToText(f.window.get());

    EXPECT_EQ(TextsCutIn(f.window.get()), QStringList());
    EXPECT_EQ(f.window->width(), windowWas + grown);
    // The minimum width is raised to at least the new width, so the window cannot be shrunk back
    // to where texts are cut.
    EXPECT_GE(f.window->minimumWidth(), f.window->width());
    // A wide field gives up its left part; a narrow one moves with its row, whole.
    EXPECT_EQ(f.wideField->geometry().right(), wideWas.right());
    EXPECT_GE(f.wideField->x(), f.selected->x() + WidthForText(f.selected));
    EXPECT_EQ(f.narrowField->width(), narrowWas.width());
    EXPECT_GE(f.narrowField->x(), f.total->x() + WidthForText(f.total));
    // "remove all" moves right with its row until it stands clear of the narrow field.
    EXPECT_GE(f.removeAll->x(), f.narrowField->geometry().right());
    // Frames still hold their controls and stand side by side.
    for (QWidget *control : {static_cast<QWidget *>(f.selected), static_cast<QWidget *>(f.wideField),
                             static_cast<QWidget *>(f.total), static_cast<QWidget *>(f.narrowField),
                             static_cast<QWidget *>(f.removeAll)})
        EXPECT_TRUE(Encloses(f.left, control)) << control->metaObject()->className();
    EXPECT_TRUE(Encloses(f.right, f.help));
    EXPECT_GT(f.right->x(), f.left->geometry().right());
    EXPECT_LE(f.right->geometry().right(), f.window->width());

    // Fitting what fits changes nothing.
    const QRect helpAt = f.help->geometry();
    // A second fit finds nothing cut, so it returns 0 and moves nothing.
    EXPECT_EQ(FitControlsToText(f.window.get()), 0);
    EXPECT_EQ(f.help->geometry(), helpAt);
}

TEST(TextFitTest, ItemsHeadersAndToolTipsCount)
{
    QWidget window;
    window.resize(400, 300);
    auto *tipped = new QLabel(QStringLiteral("a long path that a tool tip shows whole"), &window);
    // The tool tip holds the full text, so the narrow label is not listed as cut and is not
    // widened.
    tipped->setToolTip(tipped->text());
    tipped->setGeometry(5, 5, 40, 20);
    auto *combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("short"), QStringLiteral("Western European (ISO-8859-1)")});
    combo->setGeometry(5, 30, 60, 22);
    auto *list = new QListWidget(&window);
    list->addItems({QStringLiteral("DejaVu Sans Condensed Bold Oblique"), QStringLiteral("Serif")});
    list->setGeometry(5, 60, 60, 100);
    auto *tree = new QTreeWidget(&window);
    tree->setHeaderLabels({QStringLiteral("n"), QStringLiteral("a column title"), QStringLiteral("last")});
    // Column 1 is narrowed to 10 px, far less than its title needs.
    tree->header()->resizeSection(1, 10);
    tree->setGeometry(5, 170, 300, 100);

    const QString cuts = TextsCutIn(&window).join(u'\n');
    EXPECT_FALSE(cuts.contains(QLatin1String("a long path"))) << cuts.toStdString();
    for (const char *text : {"Western European", "DejaVu Sans Condensed", "a column title"})
        EXPECT_TRUE(cuts.contains(QLatin1String(text))) << text << "\n" << cuts.toStdString();

    FitControlsToText(&window);
    EXPECT_EQ(TextsCutIn(&window), QStringList());
    // The label with a tool tip keeps its 40 px width after fitting.
    EXPECT_EQ(tipped->width(), 40);
}

TEST(TextFitTest, ARowBelowTheWindowsLowerEdgeIsCut)
{
    QWidget window;
    window.resize(300, 100);
    auto *tick = new QCheckBox(QStringLiteral("save changes without prompt"), &window);
    tick->setGeometry(5, 60, 250, 20);
    auto *ok = new QPushButton(QStringLiteral("ok"), &window);
    ok->setGeometry(100, 85, 60, 25); // its lower part, text line included, lies below the window
    auto *frame = new QGroupBox(QStringLiteral("options"), &window);
    frame->setGeometry(180, 30, 100, 200); // only its title needs to be in sight

    const QStringList cuts = TextsCutIn(&window);
    // Only the button is listed: the check box ends at y = 80 inside the 100 px window, and the
    // frame's title is in sight.
    ASSERT_EQ(cuts.size(), 1) << cuts.join(u'\n').toStdString();
    EXPECT_TRUE(cuts[0].contains(QLatin1String("\"ok\""))) << cuts[0].toStdString();
    EXPECT_TRUE(cuts[0].endsWith(QLatin1String("px high"))) << cuts[0].toStdString();
    // A height of 110 reaches the button's lower edge at 85 + 25, so nothing is cut.
    window.resize(300, 110);
    EXPECT_EQ(TextsCutIn(&window), QStringList());
}

} // namespace
