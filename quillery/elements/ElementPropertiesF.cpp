/*
 * The properties viewer, of which one window exists at a time, shows what ReadElementProperties
 * returns in one line edit per field. It shows the element's outer HTML beside them. An element is
 * reached by Alt+click through GetElementProperties, by typing an index and pressing Enter, by the
 * up and down arrows, or by the go button, which also scrolls the book to it. GetElementProperties
 * always clears before filling. It leaves the element count in TotalElements and the shown index
 * in CurrentIndex, and the index handlers check their bounds against those. While the window
 * lives, an event filter on the book's viewport keeps the mouse x and y boxes following the
 * pointer.
 */
#include "quillery/elements/ElementPropertiesF.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "platform/forms/WindowOwner.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorSignals.h"
#include "quillery/elements/ElementProperties.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>

namespace {
// Shared by every call of ElementPropertiesF, so repeated calls reach the same window while it
// exists.
SingleWindow<ElementPropertiesWindow> propertiesWindow;

// Client size in twips, turned into pixels when the fixed size is set below.
constexpr double ClientWidth = 6690;
constexpr double ClientHeight = 3405;

// A number typed into a box; 0 for any other text.
int NumberIn(const QLineEdit *box)
{
    // toInt gives 0 for anything that is not a whole number, so "abc", "" and "0" all read as 0.
    return box->text().trimmed().toInt();
}
} // namespace

ElementPropertiesWindow::ElementPropertiesWindow(HtmlView &book, QWidget *owner)
    : QWidget(owner, OwnedWindowFlags(owner, Qt::WindowCloseButtonHint | Qt::WindowTitleHint)), book(book)
{
    setObjectName(QStringLiteral("ElementPropertiesF"));
    // Closing the window deletes it, together with its event filter on the book's viewport.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Element Properties Viewer (Alt+Click on element to see its properties)"));

    auto *clicked = new QGroupBox(QStringLiteral("clicked element"), this);
    auto *grid = new QGridLayout(clicked);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(2);
    const auto box = [clicked](const char *name) {
        auto *edit = new QLineEdit(clicked);
        edit->setObjectName(QLatin1String(name));
        // Numbers and short names: the element's HTML gets the room.
        edit->setFixedWidth(TwipsToPixelsX(600));
        return edit;
    };
    TagT = box("TagT");
    NumT = box("NumT");
    IdT = box("IdT");
    NameT = box("NameT");
    LeftT = box("LeftT");
    TopT = box("TopT");
    WidthT = box("WidthT");
    HeightT = box("HeightT");
    ScrollT = box("ScrollT");
    xT = box("xT");
    yT = box("yT");
    ScrWidthT = box("ScrWidthT");
    ScrHeightT = box("ScrHeightT");
    TotalElT = box("TotalElT");
    UpB = new QToolButton(clicked);
    UpB->setArrowType(Qt::UpArrow);
    DownB = new QToolButton(clicked);
    DownB->setArrowType(Qt::DownArrow);
    GoToElementB = new QPushButton(QStringLiteral("go"), clicked);
    // Each caption goes in column c and its field in column c + 1, so the pairs at columns 0, 2
    // and 6 do not overlap.
    const auto row = [grid, clicked](int r, int c, const char *caption, QWidget *field) {
        grid->addWidget(new QLabel(QLatin1String(caption), clicked), r, c);
        grid->addWidget(field, r, c + 1);
    };
    row(0, 0, "tag", TagT);
    row(0, 2, "index", NumT);
    // The arrows and the go button share the first row with the tag and index boxes, next to the
    // index they act on.
    grid->addWidget(UpB, 0, 4);
    grid->addWidget(DownB, 0, 5);
    grid->addWidget(GoToElementB, 0, 6, 1, 2);
    row(1, 0, "id", IdT);
    row(1, 2, "name", NameT);
    row(1, 6, "total N", TotalElT);
    row(2, 0, "left", LeftT);
    row(2, 2, "top", TopT);
    row(2, 6, "scroll", ScrollT);
    row(3, 0, "width", WidthT);
    row(3, 2, "height", HeightT);
    row(4, 0, "mouse x", xT);
    row(4, 2, "mouse y", yT);
    // This second width and height pair holds the body's client size, not the element's.
    row(5, 0, "width", ScrWidthT);
    row(5, 2, "height", ScrHeightT);
    OuterHtmlT = new QPlainTextEdit(this);
    OuterHtmlT->setReadOnly(true);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(clicked, 0, 0);
    layout->addWidget(OuterHtmlT, 0, 1);
    layout->setColumnStretch(1, 1);

    connect(UpB, &QToolButton::clicked, this, &ElementPropertiesWindow::UpDown1_UpClick);
    connect(DownB, &QToolButton::clicked, this, &ElementPropertiesWindow::UpDown1_DownClick);
    connect(GoToElementB, &QPushButton::clicked, this, &ElementPropertiesWindow::GoToElementB_Click);
    connect(NumT, &QLineEdit::returnPressed, this, &ElementPropertiesWindow::NumT_Enter);

    // Both twips values are converted separately, since horizontal and vertical resolution can
    // differ.
    const QSize size(TwipsToPixelsX(ClientWidth), TwipsToPixelsY(ClientHeight));
    setFixedSize(size);
    FitControlsToText(this);
    PlaceAtLowerLeft(this);
    // The mouse position over the book follows every move while the window is open.
    book.viewport()->setMouseTracking(true);
    book.viewport()->installEventFilter(this);
    ClearElementProperties();
}

bool ElementPropertiesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only moves over the book's viewport are read, in viewport coordinates. The event is still
    // passed to the base handler, whose answer decides whether it goes on.
    if (watched == book.viewport() && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        xT->setText(QString::number(at.x()));
        yT->setText(QString::number(at.y()));
    }
    return QWidget::eventFilter(watched, event);
}

void ElementPropertiesWindow::ClearElementProperties()
{
    OuterHtmlT->clear();
    for (QLineEdit *box : {TotalElT, TagT, NumT, IdT, NameT, xT, yT, LeftT, TopT, WidthT, HeightT, ScrollT,
                           ScrWidthT, ScrHeightT})
        box->clear();
}

void ElementPropertiesWindow::GetElementProperties(int x, int y, int index)
{
    // Clearing first keeps fields that the new result leaves empty from showing the previous
    // element's values. For example, the place and size of the whole page would otherwise linger.
    ClearElementProperties();
    const ElementProperties p = ReadElementProperties(EditingContextOf(book), x, y, index);
    // Kept for the down arrow's bound; the count comes from the same read as the fields.
    TotalElements = p.total.toInt();
    CurrentElement = p.element;
    TotalElT->setText(p.total);
    ScrWidthT->setText(p.viewWidth);
    ScrHeightT->setText(p.viewHeight);
    TagT->setText(p.tag);
    NumT->setText(p.index);
    IdT->setText(p.id);
    NameT->setText(p.name);
    LeftT->setText(p.left);
    TopT->setText(p.top);
    WidthT->setText(p.width);
    HeightT->setText(p.height);
    ScrollT->setText(p.scroll);
    xT->setText(p.x);
    yT->setText(p.y);
    OuterHtmlT->setPlainText(p.html);
    if (p.wholePage)
        EditorBeep();
    // Read back from the box, so it is the element's source index, or 0 when no element was found
    // and the box is empty.
    CurrentIndex = NumberIn(NumT);
}

void ElementPropertiesWindow::NumT_Enter()
{
    // A typed 0 or any text that is not a number puts the last shown index back instead of reading
    // an element.
    const int n = NumberIn(NumT);
    if (n != 0)
        GetElementProperties(0, 0, n);
    else
        NumT->setText(QString::number(CurrentIndex));
}

// The asked index is written back after the read. For an index with no element the read empties
// the box, and the next arrow press would then start again from 0.
void ElementPropertiesWindow::StepTo(int index)
{
    GetElementProperties(0, 0, index);
    NumT->setText(QString::number(index));
}

void ElementPropertiesWindow::UpDown1_DownClick()
{
    const int old = NumberIn(NumT);
    // The bound is the count from the last read. With 120 elements and 119 in the box, 120 >= 120
    // beeps and leaves 119. Rewriting the box also drops blanks typed around the number.
    if (old + 1 >= TotalElements) {
        EditorBeep();
        NumT->setText(QString::number(old));
        return;
    }
    StepTo(old + 1);
}

void ElementPropertiesWindow::UpDown1_UpClick()
{
    const int old = NumberIn(NumT);
    // At index 0 the up arrow only beeps; the box is rewritten as a plain number.
    if (old - 1 < 0) {
        EditorBeep();
        NumT->setText(QString::number(old));
        return;
    }
    StepTo(old - 1);
}

void ElementPropertiesWindow::GoToElementB_Click()
{
    // The count is read fresh from the book here, since the book may have changed since the last
    // read.
    TotalElements = book.document().all().length();
    const int n = NumberIn(NumT);
    if (n < 0 || n >= TotalElements)
        return;
    // scrollIntoView(true) aligns the element with the top of the view. The properties are read
    // after the scroll, so the position fields match the new view.
    book.document().all().item(n).scrollIntoView(true);
    GetElementProperties(0, 0, n);
}

ElementPropertiesWindow *ElementPropertiesF(HtmlView *book, QWidget *owner)
{
    // Without a book no window is made; the result is the existing window, if any.
    if (!book)
        return propertiesWindow.existing();
    // The lambda runs only when no window exists, so owner takes effect only at creation. Every
    // call with a book shows the window and brings it to the front.
    auto *window = propertiesWindow.instance([&] { return new ElementPropertiesWindow(*book, owner); });
    window->show();
    window->raise();
    return window;
}
