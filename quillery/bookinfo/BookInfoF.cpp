/*
 * Runs the single book info window. It shows a page of facts about the book on view, symbol or
 * element statistics, and a finder whose rows scroll the editor to an element and select it. Pages
 * are built as HTML, written to files in this copy's temp folder and loaded into the two view
 * panes; closing the window deletes those files. The found elements are kept in a vector whose
 * indices match the rows of the names list, so the list and the vector are always rebuilt
 * together. Much of the page data comes from shared program state such as the current file names
 * and import settings.
 */
#include "quillery/bookinfo/BookInfoF.h"

#include "platform/codepage/CodePage.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/help/HelpForm.h"
#include "quillery/text/Utf8TextVariants.h"
#include "quillery/windows/InfoWindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <QString>
#include <cmath>

namespace {

// ShowBookInfo, BookInfoIfOpen and CloseBookInfoWindow all reach the window through this holder.
SingleWindow<BookInfoWindow> bookInfoInstance;

// The charset code of the book on view, as the author reader takes it.
QString charsetCodeOf(const HtmlDocument &document)
{
    // Maps the document charset to a code name. Anything other than windows-1252 or windows-1250,
    // including an empty charset, falls back to Win1251.
    const QString charset = document.charset();
    if (charset == QLatin1String("windows-1252"))
        return QStringLiteral("Win1252");
    if (charset == QLatin1String("windows-1250"))
        return QStringLiteral("Win1250");
    return QStringLiteral("Win1251");
}

void showWaitWindow(const QString &what)
{
    // Reuses the spell report window as a wait notice. The repaint paints it before the slow work
    // that follows, and each caller unloads it with UnloadSpellInfoF when done.
    SpellInfoFWindow *wait = SpellInfoF();
    wait->setWindowTitle(QStringLiteral("Leafwright"));
    wait->SpellReport->setText(CrLf + what + CrLf + QStringLiteral("wait please"));
    wait->show();
    wait->repaint();
}

// Writes the page into this copy's work folder and shows it in the pane.
void showPage(HtmlView *pane, const QString &file, const QString &page)
{
    // When the write fails, the pane keeps its previous page.
    if (WriteWholeFile(file, page))
        pane->LoadDocument(file);
}

} // namespace

QString BookInfoWindow::InfoPageFile()
{
    // The per-copy folder keeps two running copies from sharing page files.
    return InstanceTempFolder + QStringLiteral("/BinfoTmp.htm");
}

QString BookInfoWindow::StatisticsPageFile()
{
    return InstanceTempFolder + QStringLiteral("/BstatTmp.htm");
}

// From here on the parameter host has been moved from, so the body reaches the hooks as
// this->host.
BookInfoWindow::BookInfoWindow(BookInfoHost host) : QWidget(nullptr, Qt::Window), host(std::move(host))
{
    setObjectName(QStringLiteral("BookInfo"));
    setWindowTitle(QStringLiteral(" Leafwright \"Book Info\""));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window is fixed at 5745 by 5370 twips, and every control below is placed in twips too.
    setFixedSize(TwipsToPixelsX(5745), TwipsToPixelsY(5370));
    // The layout is measured for a small dialog font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    const auto place = [](QWidget *control, double left, double top, double width, double height) {
        MoveTw(control, left, top, width, height);
        return control;
    };
    BookInfoL = new HtmlView(this);
    StatisticsInfoL = new HtmlView(this);
    for (HtmlView *pane : {BookInfoL, StatisticsInfoL})
        pane->setBrowseMode(true);
    place(BookInfoL, 30, 0, 5685, 2295);
    Label3 = new QLabel(QStringLiteral("statistics info"), this);
    place(Label3, 450, 2340, 1155, 195);
    place(StatisticsInfoL, 30, 2550, 2115, 2175);
    StatBookB = new QPushButton(QStringLiteral("book statistics"), this);
    place(StatBookB, 30, 4770, 2115, 290);
    StatTextB = new QPushButton(QStringLiteral("symbol statistics"), this);
    place(StatTextB, 30, 5070, 2115, 290);
    Label1 = new QLabel(QStringLiteral("found objects"), this);
    place(Label1, 2325, 2340, 1185, 195);
    BookmarksNamesL = new QListWidget(this);
    BookmarksNamesL->setToolTip(QStringLiteral("click to go to the element"));
    place(BookmarksNamesL, 2190, 2550, 1380, 2790);
    Label2 = new QLabel(QStringLiteral("page"), this);
    place(Label2, 3765, 2340, 450, 195);
    BookMarksPosL = new QListWidget(this);
    place(BookMarksPosL, 3570, 2550, 810, 2790);
    DirectionOF = new QGroupBox(QStringLiteral("find"), this);
    place(DirectionOF, 4440, 2370, 1305, 2385);
    const char *kinds[] = {"headers", "titles", "subtitles", "epigraphs", "verses", "text author", "italic", "bold",
                           "pictures"};
    const int tops[] = {2610, 2830, 3040, 3270, 3510, 3750, 3980, 4220, 4440};
    QCheckBox **boxes[] = {&FindHeadesB, &FindTitlesB, &FindSubtitlesB, &FindEpigB, &FindVersesB,
                           &FindTxtAutB, &FindEmphB,   &FindBoldB,      &FindPicturesB};
    for (int i = 0; i < 9; ++i) {
        *boxes[i] = new QCheckBox(QLatin1String(kinds[i]), DirectionOF);
        // The boxes sit inside the group, so the group's origin (4440, 2370) is subtracted. The
        // first box lands 90 twips in and 240 down, and only that box is 255 twips high.
        place(*boxes[i], 4530 - 4440, tops[i] - 2370, 1155, i == 0 ? 255 : 285);
    }
    FindElementsB = new QPushButton(QStringLiteral("find"), this);
    place(FindElementsB, 4440, 4770, 1305, 290);
    HelpB = new QPushButton(QStringLiteral("help"), this);
    place(HelpB, 4440, 5070, 1305, 290);

    connect(FindElementsB, &QPushButton::clicked, this, [this] {
        ShowBookInfoPage();
        FindBookElements();
    });
    connect(BookmarksNamesL, &QListWidget::itemClicked, this, [this] { GoToFoundElement(); });
    // The page list follows the names list.
    connect(BookmarksNamesL->verticalScrollBar(), &QScrollBar::valueChanged, BookMarksPosL->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(StatTextB, &QPushButton::clicked, this, &BookInfoWindow::ShowTextStatistics);
    connect(StatBookB, &QPushButton::clicked, this, &BookInfoWindow::ShowBookStatistics);
    connect(HelpB, &QPushButton::clicked, this, [] {
        Show_CurrentHelp(QStringLiteral("LeafwrightBookInfoHelpRus.htm"), QStringLiteral("LeafwrightBookInfoHelpEng.htm"),
                         QStringLiteral("Book Info \"Quick Help\""), 0, 0, QString(), 0, 0, 0);
    });

    FitControlsToText(this);
    if (this->host.mainWindowTwips) {
        const QRect main = this->host.mainWindowTwips();
        // Centres the window over the main window, 54 pixels below its top. A main window at left
        // 1000 and 9000 twips wide puts a 5745-twip window at about 2627.
        MoveTw(this, main.left() + (main.width() - WidthTw(this)) / 2, main.top() + 54 * TwipsPerPixelY);
        KeepClearOfToolWindows(this);
    }
    ShowBookInfoPage();
    // No box is checked yet, so this first find only clears the lists.
    FindBookElements();
    StatisticsInfoL->setDocumentHTML(EmptyStatisticsPage());
}

void BookInfoWindow::ShowBookInfoPage()
{
    // An unset hook is treated like having no book.
    HtmlDocument *document = host.document ? host.document() : nullptr;
    BookInfoValues values;
    if (document) {
        values.title = GetPlainBookTitle(*document, CurrentBookTitle, true);
        // The author is fetched with the book's charset code and then decoded from UTF-8 byte
        // text.
        values.author = DecodeByteText(GetPlainBookAuthor(*document, CurrentBookAuthor, charsetCodeOf(*document)),
                                       CodePageUtf8);
    }
    QString working = CurrentHtml0File;
    // Without a loaded file the language stays empty. The detector gets a local copy of the path,
    // not the shared value.
    values.language = CurrentHtml0File.isEmpty() ? QString() : DetectTextLanguageUtf8(working, true);
    values.inputPath = CurrentBookFile;
    values.inputExt = InputFileExt;
    if (host.inputFile)
        std::tie(values.inputLength, values.inputModified) = host.inputFile();
    values.loadedPath = CurrentHtml0File;
    values.loadedExt = CurrentBookExt;
    // A missing loaded file gives a length of 0.
    values.loadedLength = QString::number(QFileInfo(CurrentHtml0File).size());
    values.reformatInfo = TxtReformatInfo;
    values.importMilliseconds = ImportDuration;
    values.findEpigraphs = FindEpigraphs;
    values.findVerses = FindVerses;
    showPage(BookInfoL, InfoPageFile(), MakeBookInfoPage(values, RussianInterface));
}

void BookInfoWindow::FindBookElements()
{
    BookmarksNamesL->clear();
    BookMarksPosL->clear();
    FoundElements.clear();
    SetScreenMousePointer(11);
    showWaitWindow(QStringLiteral("...getting elements..."));
    if (HtmlDocument *document = host.document ? host.document() : nullptr) {
        FoundKinds kinds {};
        // The boxes are indexed by FoundKind value, so this order pairs each box with its kind. It
        // is not the layout order, where pictures come last.
        const QCheckBox *boxes[] = {FindHeadesB, FindTitlesB, FindSubtitlesB, FindEpigB, FindVersesB,
                                    FindTxtAutB, FindPicturesB, FindEmphB, FindBoldB};
        for (int i = 0; i < FoundKindCount; ++i)
            kinds[size_t(i)] = boxes[i]->checkState() != Qt::Unchecked;
        // The leading :: calls the free finder, not this member. The scroll page size decides how
        // rows are split into pages.
        FoundElements = ::FindBookElements(*document, kinds, VScrollPageSize);
        for (const FoundElement &found : FoundElements) {
            BookmarksNamesL->addItem(found.name);
            BookMarksPosL->addItem(found.page);
        }
    }
    // The wait notice and the pointer are reset even when no book is on view.
    UnloadSpellInfoF();
    SetScreenMousePointer(0);
}

void BookInfoWindow::GoToFoundElement()
{
    const int entry = BookmarksNamesL->currentRow();
    // The row can be -1, or past the end of the vector, when nothing is selected.
    if (entry < 0 || size_t(entry) >= FoundElements.size())
        return;
    HtmlElement element = FoundElements[size_t(entry)].element;
    HtmlDocument *document = host.document ? host.document() : nullptr;
    // The element went with an edit or another book; without a height nothing can be placed.
    if (!document || element.document() != document || DocScrollHeight <= 0)
        return;
    HtmlElement body = document->body();
    // The target is clamped to the document height and rounded. An element at 5000 in a document
    // 4200 high scrolls to 4200.
    body.setScrollTop(int(std::lround(std::min<double>(element.offsetTop(), DocScrollHeight))));
    TextRange range = selectionOf(*document).createRange();
    range.moveToElementText(element);
    range.select();
    // The scroll top is read back rather than taken from the target, because the body may stop
    // short. The height was checked to be above zero, so the division is defined.
    DocScrollTop = body.scrollTop();
    ReadingPosition = DocScrollTop / DocScrollHeight;
}

void BookInfoWindow::ShowTextStatistics()
{
    HtmlDocument *document = host.document ? host.document() : nullptr;
    SetScreenMousePointer(11);
    showWaitWindow(QStringLiteral("...getting statistics..."));
    // Without a book the counts come from empty text, so every count is zero.
    const QString text = document ? document->body().innerText() : QString();
    showPage(StatisticsInfoL, StatisticsPageFile(), MakeSymbolStatisticsPage(text, RussianInterface));
    UnloadSpellInfoF();
    SetScreenMousePointer(0);
}

void BookInfoWindow::ShowBookStatistics()
{
    HtmlDocument *document = host.document ? host.document() : nullptr;
    // Without a book the pane keeps its previous page.
    if (document)
        showPage(StatisticsInfoL, StatisticsPageFile(), MakeBookStatisticsPage(*document, RussianInterface));
}

void BookInfoWindow::closeEvent(QCloseEvent *event)
{
    FileOperation(FoDeleteFiles, InfoPageFile());
    FileOperation(FoDeleteFiles, StatisticsPageFile());
    CloseHelpForm(); // the quick help of a closed window would outlive what it explains
    event->accept();
}

void ShowBookInfo(const BookInfoHost &host)
{
    // With no window open and "Empty" as the first recent name, nothing opens. An open window is
    // shown whatever the list holds.
    if (!bookInfoInstance.existing() && RecentBookNames.value(0) == QLatin1String("Empty"))
        return;
    BookInfoWindow *window = bookInfoInstance.instance([&] { return new BookInfoWindow(host); });
    window->show();
    window->raise();
}

BookInfoWindow *BookInfoIfOpen()
{
    return bookInfoInstance.existing();
}

void CloseBookInfoWindow()
{
    if (BookInfoWindow *window = bookInfoInstance.existing())
        window->close();
}
