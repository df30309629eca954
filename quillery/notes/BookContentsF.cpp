#include "quillery/notes/BookContentsF.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/TextFunctions.h"

#include <QListWidget>

namespace {
SingleWindow<BookContentsWindow> contentsWindow;
constexpr int TitleLength = 100;
} // namespace

BookContentsWindow::BookContentsWindow(HtmlView &book, std::function<void()> jumped, QWidget *owner)
    : QWidget(owner, Qt::Window), book(book), jumped(std::move(jumped))
{
    setObjectName(QStringLiteral("BookContentsF"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Book Contents"));
    ElementsL = new QListWidget(this);
    QFont font = ElementsL->font();
    font.setPointSize(9);
    font.setBold(true);
    ElementsL->setFont(font);
    setMinimumSize(TwipsToPixelsX(2000), TwipsToPixelsY(3000));
    resize(TwipsToPixelsX(2880), TwipsToPixelsY(5205));
    // A click, or the keyboard moving the chosen entry.
    connect(ElementsL, &QListWidget::currentRowChanged, this, &BookContentsWindow::GoToChosenTitle);
    connect(ElementsL, &QListWidget::itemClicked, this, &BookContentsWindow::GoToChosenTitle);
    FillContentsList();
    // The design size was drawn for other fonts: the caption and the longest title are shown whole.
    FitList();
    FitControlsToText(this);
}

void BookContentsWindow::FillContentsList()
{
    const QSignalBlocker quiet(ElementsL);
    ElementsL->clear();
    TitleElements.clear();
    const ElementCollection titles = book.document().getElementsByName(QStringLiteral("title"));
    for (int i = 0; i < titles.length(); ++i) {
        TitleElements.push_back(titles.item(i));
        ElementsL->addItem(ShortenText(titles.item(i).innerText(), TitleLength, true, true));
    }
    // A list without a current entry makes its first one current when it takes the keyboard, which would
    // scroll the book to the first title when the window opens: the first entry is current from the start.
    ElementsL->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void BookContentsWindow::GoToChosenTitle()
{
    const int row = ElementsL->currentRow();
    if (row < 0 || row >= int(TitleElements.size()) || !TitleElements[size_t(row)].isConnected())
        return;
    HtmlElement title = TitleElements[size_t(row)];
    title.scrollIntoView(true);
    // The line now at the top of the view moves to the reader's top margin.
    TextRange top = TextRange::create(book.document());
    top.moveToPoint(0, 0);
    HtmlElement body = book.document().body();
    body.setScrollTop(body.scrollTop() + top.boundingTop() - ReaderTopMargin);
    if (jumped)
        jumped();
}

void BookContentsWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitList();
}

void BookContentsWindow::FitList()
{
    // The list fills the inner area below its top; the frame and caption lie outside it here.
    MoveTw(ElementsL, 0, 30, ScaleWidthTw(this), ScaleHeightTw(this) - 30);
}

BookContentsWindow *BookContentsF(HtmlView &book, const std::function<void()> &jumped, QWidget *owner)
{
    return contentsWindow.instance([&] { return new BookContentsWindow(book, jumped, owner); });
}
