/*
 * The special-characters window: a grid of quick buttons built from a table, plus a code box whose
 * insert button passes the box's text as a "UserAscii" code list to the target. The Book variant
 * adds a group list, a scroll bar and a preview label. Choosing a group moves the scroll bar, and
 * scrolling fills the preview and the code box. SpecialCharactersF keeps one window.
 */
#include "quillery/charswin/SpecialCharactersF.h"

#include "platform/codepage/CodePage.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "quillery/charswin/SpecialCharacterTarget.h"
#include "quillery/find/VbNumber.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// One quick button: its object name, its place in the grid (row and column counted from 1), its
// caption, and what a click inserts.
struct QuickButtonRow
{
    const char *name;
    int row;
    int column;
    QVector<int> captionCodes; // joined by `gap` blanks
    int gap;
    const char *kind; // a kind of the several-character insertion, or none for `code`
    int code;
};

// A row with a kind goes to the several-character insertion with an empty code list. A row without
// one inserts code as a single code-page character. A caption can differ from what is inserted, as
// with ThreePoints and Nbsp.
const QVector<QuickButtonRow> &QuickButtons()
{
    static const QVector<QuickButtonRow> rows = {
        {"FrenchBrackets", 1, 1, {171, 187}, 1, "FrenchBrackets", 0},
        {"UpperCavich", 1, 2, {147, 148}, 2, "UpperCavich", 0},
        {"UpperCavichOne", 1, 3, {145, 146}, 2, "UpperCavichOne", 0},
        {"LowerCavich", 1, 4, {132, 132}, 1, "LowerCavich", 0},
        {"LowerCavichOne", 1, 5, {130, 130}, 2, "LowerCavichOne", 0},
        {"FrenchLeft", 2, 1, {171}, 0, nullptr, 171},
        {"FrenchRight", 2, 2, {187}, 0, nullptr, 187},
        {"DoubleUpperLeft", 2, 3, {147}, 0, nullptr, 147},
        {"DoubleUpperRight", 2, 4, {148}, 0, nullptr, 148},
        {"ThreePoints", 2, 5, {'.', '.', '.'}, 0, nullptr, 133},
        {"SingleUpperLeft", 3, 1, {145}, 0, nullptr, 145},
        {"SingleUpperRight", 3, 2, {146}, 0, nullptr, 146},
        {"SingleLowerTwo", 3, 3, {132}, 0, nullptr, 132},
        {"SingleLowerOne", 3, 4, {130}, 0, nullptr, 130},
        {"Nbsp", 3, 5, {'n', 'b', 's', 'p'}, 0, "Nbsp", 0},
        {"SmallerBigger", 4, 1, {139, 155}, 1, "SmallerBigger", 0},
        {"Smaller", 4, 2, {139}, 0, nullptr, 139},
        {"Bigger", 4, 3, {155}, 0, nullptr, 155},
        {"Par", 4, 4, {167}, 0, nullptr, 167},
        {"Mu", 4, 5, {181}, 0, nullptr, 181},
        {"TM", 5, 1, {153}, 0, nullptr, 153},
        {"CopyR", 5, 2, {169}, 0, nullptr, 169},
        {"R", 5, 3, {174}, 0, nullptr, 174},
        {"PlusMinus", 5, 4, {177}, 0, nullptr, 177},
        {"Degree", 5, 5, {176}, 0, nullptr, 176},
    };
    return rows;
}

QString Caption(const QuickButtonRow &button)
{
    QString caption;
    for (int i = 0; i < button.captionCodes.size(); ++i) {
        if (i > 0)
            caption += QString(button.gap, QLatin1Char(' '));
        // For example {171, 187} with gap 1 gives two characters with one blank between them.
        caption += ByteTextChar(button.captionCodes[i]);
    }
    return caption;
}

struct UniGroup
{
    const char *name;
    // The decimal code the scroll bar jumps to when the group is chosen.
    int start;
};

constexpr UniGroup UniGroups[] = {
    {"Western European", 192}, {"Central European", 256}, {"Greek", 913},          {"Cyrillic", 1040},
    {"Arrows", 8592},          {"Patterns", 9632},        {"Cards", 9824},          {"Music", 9833},
    {"Fractions", 8531},       {"Match", 8706},           {"Roman digits", 8544},   {"Circled digits", 9312},
    {"Bracketed digits", 9332}, {"Circled letters", 9424}, {"Bracketed letters", 9372}, {"Corners", 9484},
    {"Triangles", 9650},       {"Stars", 9733},
};


// The text as one whole number, or false when it is not one number.
bool WholeNumber(const QString &text, int &number)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && RoundToInt32(value, number);
}

} // namespace

// The window keeps a reference to target, so the target must outlive it.
SpecialCharactersWindow::SpecialCharactersWindow(SpecialCharacterTarget &target, Variant variant,
                                                 QWidget *placeBeside)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), target(target)
{
    setObjectName(QStringLiteral("SpecialCharactersF"));
    setWindowTitle(QStringLiteral(" special symbols"));
    const bool book = variant == Variant::Book;

    QFont quickFont(QStringLiteral("DejaVu Sans"));
    quickFont.setPointSize(9);
    for (const QuickButtonRow &row : QuickButtons()) {
        auto *button = new QPushButton(Caption(row), this);
        button->setObjectName(QLatin1String(row.name));
        button->setFont(quickFont);
        button->setStyleSheet(QStringLiteral("QPushButton { background: white; }"));
        // Buttons lie on a 540 by 390 twip grid and are 525 by 375, leaving 15 twips between them.
        // Row 2, column 3 lands at (1110, 420).
        MoveTw(button, 30 + (row.column - 1) * 540, 30 + (row.row - 1) * 390, 525, 375);
        const QString kind = row.kind ? QLatin1String(row.kind) : QString();
        const int code = row.code;
        connect(button, &QPushButton::clicked, this, [this, kind, code] {
            // An empty kind marks a single-character row.
            if (kind.isEmpty())
                this->target.InsertSpecialSingleCharacter(code);
            else
                this->target.InsertSpecialCharacters(kind, QString());
        });
    }

    Label1 = new QLabel(book ? QStringLiteral("unicode numbers (space-separated)")
                             : QStringLiteral("Unicode (separated by space)"),
                        this);
    QFont labelFont(QStringLiteral("DejaVu Sans"));
    labelFont.setPointSizeF(7);
    Label1->setFont(labelFont);
    MoveTw(Label1, 90, 2640, 2535, 195);
    AsciiCodeT = new QLineEdit(this);
    MoveTw(AsciiCodeT, 30, 2880, 2655, 315);
    InsertAsciiB = new QPushButton(book ? QStringLiteral("insert") : QStringLiteral("insert from Unicode field"), this);
    MoveTw(InsertAsciiB, 30, 3240, book ? 705 : 1800, 315);
    connect(InsertAsciiB, &QPushButton::clicked, this, &SpecialCharactersWindow::InsertAsciiB_Click);
    // Both variants get the same fixed size, set before the branch.
    setFixedSize(TwipsToPixelsX(2730), TwipsToPixelsY(3585));
    // The non-book variant returns here, so the preview, group list and scroll bar are never built
    // or connected.
    if (!book) {
        FitControlsToText(this);
        return;
    }

    UniPrev = new QLabel(this);
    UniPrev->setTextFormat(Qt::PlainText);
    QFont previewFont(QStringLiteral("DejaVu Sans"));
    previewFont.setPointSizeF(9.75);
    previewFont.setBold(true);
    UniPrev->setFont(previewFont);
    UniPrev->setAlignment(Qt::AlignCenter);
    MoveTw(UniPrev, 30, 1995, 615, 330);
    SelLang = new QComboBox(this);
    SelLang->setEditable(true);
    SelLang->setInsertPolicy(QComboBox::NoInsert);
    SelLang->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    MoveTw(SelLang, 750, 1995, 1965, 330);
    UniSc = new QScrollBar(Qt::Horizontal, this);
    // This range matches the 1 to 10000 that PreviewB_Click accepts.
    UniSc->setRange(1, 10000);
    UniSc->setSingleStep(1);
    UniSc->setPageStep(10);
    MoveTw(UniSc, 40, 2340, 2665, 225);
    PreviewB = new QPushButton(QStringLiteral("preview"), this);
    MoveTw(PreviewB, 1970, 3240, 735, 315);
    connect(PreviewB, &QPushButton::clicked, this, &SpecialCharactersWindow::PreviewB_Click);
    connect(UniSc, &QScrollBar::valueChanged, this, &SpecialCharactersWindow::UniSc_Change);
    // The connection is made before addItems, and the starts are filled first, so the first item's
    // selection can already look up its start.
    connect(SelLang, &QComboBox::currentIndexChanged, this, &SpecialCharactersWindow::SelLang_Choose);

    for (const UniGroup &group : UniGroups) {
        UniGroupNames << QLatin1String(group.name);
        UniGroupStarts << group.start;
    }
    SelLang->addItems(UniGroupNames); // chooses the first group
    SelLang_Choose(0);
    FitControlsToText(this);
    if (placeBeside)
        PlaceFormRelativeTo(placeBeside, this, 0);
}

QPushButton *SpecialCharactersWindow::QuickButton(const QString &name) const
{
    // Quick buttons are found by the object name their table row gives.
    return findChild<QPushButton *>(name, Qt::FindDirectChildrenOnly);
}

void SpecialCharactersWindow::SelLang_Choose(int index)
{
    // Index -1, which a combo box reports when cleared, is ignored.
    if (index >= 0 && index < UniGroupStarts.size())
        UniSc->setValue(UniGroupStarts[index]);
}

void SpecialCharactersWindow::UniSc_Change(int value)
{
    // The box gets the decimal number, ready for the insert button.
    UniPrev->setText(QString(QChar(char16_t(value))));
    AsciiCodeT->setText(QString::number(value));
}

void SpecialCharactersWindow::PreviewB_Click()
{
    int number = 0;
    // Text that is not a whole number from 1 to 10000 leaves everything as it was.
    if (!WholeNumber(AsciiCodeT->text().trimmed(), number) || number < 1 || number > 10000)
        return;
    UniPrev->setText(QString(QChar(char16_t(number))));
    // If the value changes, UniSc_Change rewrites the box with the plain number.
    UniSc->setValue(number);
}

void SpecialCharactersWindow::InsertAsciiB_Click()
{
    const QString codes = AsciiCodeT->text().trimmed();
    // An empty box sends nothing; the box's blank-separated numbers go as one code list.
    if (!codes.isEmpty())
        target.InsertSpecialCharacters(QStringLiteral("UserAscii"), codes);
}

SpecialCharactersWindow &SpecialCharactersF(SpecialCharacterTarget &target, QWidget *placeBeside)
{
    // target and placeBeside are used only when the window is built; later calls return the
    // existing window as it is.
    static SingleWindow<SpecialCharactersWindow> instance;
    return *instance.instance([&] {
        auto *window = new SpecialCharactersWindow(target, SpecialCharactersWindow::Variant::Book, placeBeside);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
}
