/*
 * Lists the book's title elements, those returned by getElementsByName("title"), in a single
 * modeless window and lets the user give each one a section level before writing the levels into
 * the book. List rows, titleTexts, TitleLevels and TitleElements share one index, and every fill
 * resets all levels to 1. Refreshing first deletes the book's section marks, so the list shows
 * plain titles. "remove" renames a title's id to "former_title" so it drops out of the collection,
 * and RestoreFormerTitles reverses that. "apply" runs the tree check, then hands the levels to
 * ApplySectionTree by position.
 */
#include "quillery/fb2window/Fb2SectionEditorF.h"

#include "platform/forms/SingleWindow.h"
#include "platform/sound/Sound.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/fb2/Fb2SectionTree.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <QString>
#include <cmath>

namespace {

SingleWindow<Fb2SectionEditorWindow> sectionEditor;

// Three spaces for each level above 1, so a level-3 title is shown after six spaces.
const QString levelIndent = QStringLiteral("   ");
constexpr int listMargin = 4; // pixels around the list
constexpr int shiftButtonHeight = 24;

// Rounds twips to whole pixels: 4650 twips at 15 per pixel gives 310.
int twipsToPixels(double twips, double perPixel)
{
    return int(std::lround(twips / perPixel));
}

// A 6 x 8 triangle pointing right or left.
QIcon shiftTriangle(bool right)
{
    QPixmap pixmap(6, 8);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The right-pointing triangle has its tip at (6, 4), and the left one at (0, 4).
    const QPolygon shape = right ? QPolygon({QPoint(0, 0), QPoint(6, 4), QPoint(0, 8)})
                                 : QPolygon({QPoint(6, 0), QPoint(0, 4), QPoint(6, 8)});
    painter.drawPolygon(shape);
    return QIcon(pixmap);
}

QString sectionMessage(const char *english, const char *russian)
{
    return QString::fromUtf8(RussianInterface ? russian : english);
}

void sectionTreeFailed()
{
    Beep();
    MyMsgBox(sectionMessage("Error. Section tree check failed.", "Ошибка. Неправильное дерево секций."));
}

} // namespace

Fb2SectionEditorWindow &Fb2SectionEditorF(std::function<HtmlDocument *()> book)
{
    // An existing window keeps its old book source when an empty function is given. A first call
    // creates the window even with an empty one.
    if (Fb2SectionEditorWindow *window = sectionEditor.existing()) {
        if (book)
            window->m_book = std::move(book);
        return *window;
    }
    return *sectionEditor.instance([&] { return new Fb2SectionEditorWindow(std::move(book)); });
}

bool Fb2SectionEditorExists()
{
    return sectionEditor.existing() != nullptr;
}

Fb2SectionEditorWindow::Fb2SectionEditorWindow(std::function<HtmlDocument *()> book, QWidget *parent)
    : QWidget(parent, Qt::Window), m_book(std::move(book))
{
    setObjectName(QStringLiteral("Fb2SectionEditorF"));
    // A free window, yet the program ends with its main window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral(" DuredirBook Section Editor"));
    TitlesL = new QListWidget(this);
    TitlesL->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TitlesL->setFont(QFont(QStringLiteral("Times New Roman")));
    // Buttons are created at y 0 with fixed x positions and widths in pixels. arrange then moves
    // them to the row under the list.
    const auto button = [this](const char *caption, const char *tip, int left, int width) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setToolTip(QString::fromLatin1(tip));
        b->setGeometry(left, 0, width, shiftButtonHeight);
        return b;
    };
    const auto shift = [this](bool right, int left) {
        auto *b = new QToolButton(this);
        b->setIcon(shiftTriangle(right));
        b->setToolTip(right ? QStringLiteral("right shift") : QStringLiteral("left shift"));
        b->setGeometry(left, 0, 22, shiftButtonHeight);
        return b;
    };
    RightB = shift(true, listMargin);
    LeftB = shift(false, listMargin + 24);
    SkipLevelsB = button("no levels", "remove levels", listMargin + 50, 62);
    RemoveB = button("remove", "remove selected item", listMargin + 114, 52);
    TestB = button("test", "test section tree", listMargin + 168, 40);
    ApplyB = button("apply", "insert sections into the book", listMargin + 210, 44);
    HelpB = button("help", "", listMargin + 256, 40);

    connect(RightB, &QToolButton::clicked, this, [this] { RightB_Click(); });
    connect(LeftB, &QToolButton::clicked, this, [this] { LeftB_Click(); });
    connect(SkipLevelsB, &QPushButton::clicked, this, [this] { SkipLevelsB_Click(); });
    connect(RemoveB, &QPushButton::clicked, this, [this] { RemoveB_Click(); });
    connect(TestB, &QPushButton::clicked, this, [this] { TestB_Click(); });
    connect(ApplyB, &QPushButton::clicked, this, [this] { ApplyB_Click(); });
    connect(TitlesL, &QListWidget::itemDoubleClicked, this, [this] { TitlesL_DblClick(); });

    // A minimum size of 2000 by 3000 twips and a starting size of 4650 by 6300, each converted to
    // pixels.
    setMinimumSize(twipsToPixels(2000, TwipsPerPixelX), twipsToPixels(3000, TwipsPerPixelY));
    resize(twipsToPixels(4650, TwipsPerPixelX), twipsToPixels(6300, TwipsPerPixelY));
}

void Fb2SectionEditorWindow::Form_Load()
{
    // The flag is set here, not in the constructor, and closeEvent clears it.
    Fb2SectionEditorOpen = true;
    arrange();
    Fb2SectionEditor_RefreshTitles();
}

void Fb2SectionEditorWindow::closeEvent(QCloseEvent *event)
{
    Fb2SectionEditorOpen = false;
    event->accept();
}

void Fb2SectionEditorWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void Fb2SectionEditorWindow::arrange()
{
    // The list fills the width inside the margins, leaving the button row and 10 pixels below it.
    // With a height of 420 the list is 382 tall, starting at 4, and the buttons go to y 388.
    TitlesL->setGeometry(listMargin, listMargin, width() - 2 * listMargin, height() - shiftButtonHeight - listMargin - 10);
    const int top = TitlesL->y() + TitlesL->height() + 2;
    for (QWidget *b : std::initializer_list<QWidget *>{RightB, LeftB, SkipLevelsB, RemoveB, TestB, ApplyB, HelpB})
        b->move(b->x(), top);
}

void Fb2SectionEditorWindow::ClearTitles()
{
    TitlesL->clear();
    TitleElements = ElementCollection();
    titleTexts.clear();
    TitleLevels.clear();
}

void Fb2SectionEditorWindow::Fb2SectionEditor_RefreshTitles()
{
    ClearTitles();
    // Without a book source or a shown document, the list stays empty.
    HtmlDocument *document = m_book ? m_book() : nullptr;
    if (!document)
        return;
    // Section marks are removed before the titles are collected, so every title starts at level 1.
    RemoveSectionMarks(*document);
    TitleElements = document->getElementsByName(QStringLiteral("title"));
    fillFromTitles();
}

void Fb2SectionEditorWindow::fillFromTitles()
{
    titleTexts.clear();
    for (int i = 0; i < TitleElements.length(); ++i) {
        QString text = TitleElements.item(i).innerText();
        // CRLF pairs become spaces, so a title keeps to a single list row.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        titleTexts << TrimBlanks(text);
    }
    // Every level starts at 1. SkipLevelsB reuses this fill to drop the levels without touching
    // the book.
    TitleLevels = QList<int>(titleTexts.size(), 1);
    TitlesL->clear();
    TitlesL->addItems(titleTexts);
}

// The items take their levels' indents; selection, current item and scroll stay.
void Fb2SectionEditorWindow::showLevels()
{
    // The loop is bounded by both the row count and the level count.
    for (int i = 0; i < TitlesL->count() && i < TitleLevels.size(); ++i)
        TitlesL->item(i)->setText(levelIndent.repeated(TitleLevels[i] - 1) + titleTexts.value(i));
}

bool Fb2SectionEditorWindow::shiftRefused() const
{
    // Refuses when there is no current row or the current row is the first, when there are fewer
    // than two items, or when the first item is selected. The first title's level is thus never
    // shifted, and RightB can always read the level before a selected item.
    return TitlesL->currentRow() <= 0 || TitlesL->count() < 2 || TitlesL->item(0)->isSelected();
}

void Fb2SectionEditorWindow::RightB_Click()
{
    if (shiftRefused()) {
        Beep();
        return;
    }
    bool first = true;
    // Works on a copy, so a refusal leaves every level unchanged.
    QList<int> levels = TitleLevels;
    for (int i = 0; i < TitlesL->count(); ++i) {
        if (!TitlesL->item(i)->isSelected())
            continue;
        // A block moves as a whole, its first title at most one level below the one before it.
        if (first && levels[i] - levels[i - 1] > 0) {
            Beep();
            return;
        }
        first = false;
        ++levels[i];
    }
    TitleLevels = levels;
    showLevels();
}

void Fb2SectionEditorWindow::LeftB_Click()
{
    if (shiftRefused()) {
        Beep();
        return;
    }
    for (int i = 0; i < TitlesL->count(); ++i) {
        // Each selected title above level 1 moves up one level, and level-1 titles stay. No tree
        // check is made here.
        if (TitlesL->item(i)->isSelected() && TitleLevels[i] > 1)
            --TitleLevels[i];
    }
    showLevels();
}

void Fb2SectionEditorWindow::SkipLevelsB_Click()
{
    // The scroll position is kept across the refill.
    const int top = TitlesL->verticalScrollBar()->value();
    fillFromTitles();
    TitlesL->verticalScrollBar()->setValue(top);
}

void Fb2SectionEditorWindow::RemoveB_Click()
{
    if (TitlesL->count() == 0)
        return;
    const int top = TitlesL->verticalScrollBar()->value();
    // From the last down: an element leaving the collection shifts only those after it.
    for (int k = TitlesL->count() - 1; k >= 0; --k) {
        if (TitlesL->item(k)->isSelected())
            TitleElements.item(k).setAttribute(QStringLiteral("id"), QStringLiteral("former_title"));
    }
    // The refresh also removes the section marks again and resets every level to 1.
    Fb2SectionEditor_RefreshTitles();
    TitlesL->verticalScrollBar()->setValue(top);
}

void Fb2SectionEditorWindow::RestoreFormerTitles()
{
    HtmlDocument *document = m_book ? m_book() : nullptr;
    if (!document)
        return;
    const ElementCollection former = document->getElementsByName(QStringLiteral("former_title"));
    // Works from the last element down, because each renamed element leaves the "former_title"
    // collection.
    for (int i = former.length() - 1; i >= 0; --i)
        former.item(i).setAttribute(QStringLiteral("id"), QStringLiteral("title"));
}

bool Fb2SectionEditorWindow::checkTree(bool report) const
{
    // A failure is always reported, but success is reported only when report is set.
    const bool ok = CheckSectionTree(TitleLevels).ok;
    if (!ok)
        sectionTreeFailed();
    else if (report)
        MyMsgBox(sectionMessage("section tree check:", "проверка дерева секций:") + CrLf
                 + sectionMessage("it seems OK", "на первый взгляд ОК"));
    return ok;
}

void Fb2SectionEditorWindow::TestB_Click()
{
    checkTree(true);
}

void Fb2SectionEditorWindow::ApplyB_Click()
{
    HtmlDocument *document = m_book ? m_book() : nullptr;
    // Nothing is written without a document or when the tree check fails.
    if (!document || !checkTree(false))
        return;
    ShowStatusMessage(QStringLiteral("...inserting sections...wait, please..."), true, true);
    // The titles may have changed since the list was filled: the list's levels go to the
    // titles by position, as many as both have.
    const int inserted = ApplySectionTree(*document, TitleLevels.mid(0, TitleElements.length()));
    EndStatusMessage(QString());
    // A negative result is shown as 0.
    MyMsgBox(QString::number(std::max(0, inserted))
             + sectionMessage(" sections have been inserted into the book.", " секций включены в книгу."));
}

void Fb2SectionEditorWindow::TitlesL_DblClick()
{
    HtmlDocument *document = m_book ? m_book() : nullptr;
    // The current row's index picks the element by position in TitleElements.
    HtmlElement title = TitleElements.item(TitlesL->currentRow());
    if (!document || title.isNull())
        return;
    TextRange range = selectionOf(*document).createRange();
    // The title's text is selected only when the range could be moved onto the element.
    if (range.moveToElementText(title))
        range.select();
    title.scrollIntoView();
    // After scrolling the title into view, the page scrolls up by half the body's client height,
    // bringing the title toward the middle. A height of 600 scrolls up 300.
    DomWindow::of(*document).scrollBy(0, -int(std::lround(document->body().clientHeight() / 2.0)));
}
