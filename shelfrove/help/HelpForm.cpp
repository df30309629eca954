/*
 * Runs the quick-help window, a single form made on first use by Show_CurrentHelp. It shows one
 * help page in HtmlHelp, along with a language button, a title strip and a drop-down contents
 * list. After each page load, HtmlHelp_DocumentComplete takes the language from the file name and
 * collects the page's contents. The contents button writes those entries as a page into a
 * temporary folder and shows it in ContHTML, sized to its text. Hovering there selects a whole
 * line, and a click reads the entry number from that line's DIV and scrolls the help page to the
 * entry. Positions are kept in twips and rescaled on each resize.
 */
#include "shelfrove/help/HelpForm.h"

#include "platform/files/FolderExists.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/SafeFileWrite.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ScreenMetrics.h"
#include "platform/process/HelpPaneLinks.h"
#include "platform/record/StoredSwitch.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/windows/MsgForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {

// WA_DeleteOnClose deletes the window when it closes, and this guarded pointer then reads null, so
// the next Show_CurrentHelp builds a new window.
QPointer<HelpFormWindow> g_helpForm;

// A blank in a contents title is written as this character in the anchor's id.
constexpr QChar IdSpaceChar = u'_';

QString FileUrl(const QString &path)
{
    return QStringLiteral("file:///") + (path.startsWith(u'/') ? path.mid(1) : path);
}

QString ContentsTitlePage(bool russian)
{
    return ProgramFolder + (russian ? QStringLiteral("/help/ContTitRus.htm") : QStringLiteral("/help/ContTitEng.htm"));
}

} // namespace

HelpFormWindow::HelpFormWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Leafwright \"Quick Help\""));
    lang = new QPushButton(QStringLiteral("russian"), this);
    lang->setToolTip(QStringLiteral("english/russian language switcher"));
    ContTitHTML = new HtmlView(this);
    ContTitHTML->setBrowseMode(true);
    ContTitHTML->setScrollBarsEnabled(false);
    ShowContBut = new QToolButton(this);
    ShowContBut->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    HtmlHelp = new HtmlView(this);
    HtmlHelp->setBrowseMode(true);
    ContHTML = new HtmlView(this);
    ContHTML->setBrowseMode(true);
    ContHTML->hide();
    MoveTw(lang, 60, 30, 705, 315);
    MoveTw(ContTitHTML, 780, 30, 5790, 315);
    MoveTw(ShowContBut, 6600, 60, 285, 315);
    MoveTw(HtmlHelp, 30, 390, 7080, 3645);
    // ContHTML starts overlapping the help pane at a top of -60 and stays hidden until the
    // contents button is pressed; resizeEvent puts it under the title strip.
    MoveTw(ContHTML, 360, -60, 5790, 3855);
    resize(TwipsToPixelsX(7155), TwipsToPixelsY(4080));

    // Form_Load
    if (contentsFolder.isValid())
        ContentsFile = contentsFolder.filePath(QStringLiteral("ContHelp.htm"));
    // The program may end with the window open, which then is neither closed nor destroyed.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { contentsFolder.remove(); });
    // The form and help pane sizes at load; resizeEvent grows the pane by however much the form
    // has changed since then.
    initialWidth = ScaleWidthTw(this);
    initialHeight = ScaleHeightTw(this);
    initialHelpWidth = WidthTw(HtmlHelp);
    initialHelpHeight = HeightTw(HtmlHelp);
    lang->setText(Shelfrove::HelpInRussian ? QStringLiteral("english") : QStringLiteral("russian"));

    connect(lang, &QPushButton::clicked, this, &HelpFormWindow::lang_Click);
    connect(ShowContBut, &QToolButton::clicked, this, &HelpFormWindow::ShowContBut_Click);
    // The cancel decision is also stored in NavigationCancelled, so HtmlHelp_DocumentComplete can
    // skip the load event that follows a cancelled navigation.
    connect(HtmlHelp, &HtmlView::BeforeNavigate2, this,
            [this](const QString &url, bool *cancel) { HtmlHelp_BeforeNavigate2(url, *cancel, NavigationCancelled); });
    connect(HtmlHelp, &HtmlView::DocumentComplete, this, &HelpFormWindow::HtmlHelp_DocumentComplete);
    connect(ContHTML, &HtmlView::BeforeNavigate2, this, [](const QString &url, bool *cancel) {
        if (!url.contains(u"ContHelp.htm", Qt::CaseInsensitive))
            *cancel = true; // the contents page's own links never load
    });
    connect(ContHTML, &HtmlView::DocumentComplete, this, &HelpFormWindow::ContHTML_DocumentComplete);
    // Sizing runs when readyState reaches complete, and ContentsHeightSet then keeps the next
    // DocumentComplete from sizing the list again.
    connect(&ContHTML->document(), &HtmlDocument::readyStateChanged, this, [this](const QString &state) {
        if (state == u"complete")
            ContDoc_onreadystatechange();
    });
    DomWindow &contents = DomWindow::of(ContHTML->document());
    contents.setDocumentHandler(QStringLiteral("onmousemove"), [this](DomEvent &e) { return ContDoc_onmousemove(e); });
    contents.setDocumentHandler(QStringLiteral("onmousedown"), [this](DomEvent &e) { return ContDoc_onmousedown(e); });
    DomWindow::of(HtmlHelp->document()).setDocumentHandler(QStringLiteral("onmousedown"), [this](DomEvent &) {
        ContHTML->hide(); // a click in the page closes the contents list
        return true;
    });
}

HelpFormWindow *HelpForm()
{
    return g_helpForm;
}

void Show_CurrentHelp(const QString &russianPage, const QString &englishPage, const QString &caption, float width,
                      float height)
{
    const bool russian = SwitchOn(Shelfrove::HelpInRussian);
    HelpFormWindow *window = g_helpForm;
    // An open window takes the new page pair before the check below, so its language button
    // switches between these pages even when the message is shown.
    if (window) {
        window->RusHelpFile = russianPage;
        window->EngHelpFile = englishPage;
        window->CurrentHelpFile = russian ? russianPage : englishPage;
    }
    const QString page = russian ? russianPage : englishPage;
    // When FolderExists rejects the page, only a message is shown and no window is created.
    if (!FolderExists(page)) {
        MyMsgBox(russian ? QStringLiteral("помощь по этому разделу отсутствует")
                         : QStringLiteral("quick help on this topic is not available"));
        return;
    }
    if (!window) {
        window = g_helpForm = new HelpFormWindow;
        window->RusHelpFile = russianPage;
        window->EngHelpFile = englishPage;
        window->CurrentHelpFile = page;
    }
    // Sizing keeps a new window's position open, so that the window manager places it.
    const bool placed = window->testAttribute(Qt::WA_Moved);
    // A width or height of 0 or less keeps the current value; the two are applied separately.
    if (width > 0)
        ResizeTw(window, width, HeightTw(window));
    if (height > 0)
        ResizeTw(window, WidthTw(window), height);
    window->setAttribute(Qt::WA_Moved, placed);
    window->show();
    window->raise();
    // This navigates even when the window was already open, so an open window loads the new page.
    window->HtmlHelp->Navigate(FileUrl(window->CurrentHelpFile));
    if (!caption.isEmpty())
        window->setWindowTitle(caption);
}

void HelpFormWindow::ShowLanguage(bool russian)
{
    lang->setText(russian ? QStringLiteral("english") : QStringLiteral("russian"));
    // Stores -1 for Russian and 0 otherwise, and picks the matching file of the current pair
    // without navigating to it.
    Shelfrove::HelpInRussian = russian ? -1 : 0;
    CurrentHelpFile = russian ? RusHelpFile : EngHelpFile;
}

void HelpFormWindow::HtmlHelp_DocumentComplete(const QString &url)
{
    if (NavigationCancelled) {
        NavigationCancelled = false;
        return;
    }
    QString name = url;
    // Drops any fragment, so "TopicRus.htm#a" becomes "TopicRus.htm". With no '#', indexOf gives
    // -1 and left(-1) keeps the whole string.
    name = name.left(name.indexOf(u'#'));
    ShowLanguage(QFileInfo(name).completeBaseName().contains(u"rus", Qt::CaseInsensitive));
    CollectHelpContents();
}

void HelpFormWindow::CollectHelpContents()
{
    // Both lists are hidden first. With no entries the button is hidden too; otherwise the title
    // strip loads the title page in the current language.
    Contents = ::CollectHelpContents(HtmlHelp->document());
    ContTitHTML->hide();
    ContHTML->hide();
    if (Contents.isEmpty()) {
        ShowContBut->hide();
        return;
    }
    ShowContBut->show();
    ContTitHTML->show();
    ContTitHTML->Navigate(FileUrl(ContentsTitlePage(SwitchOn(Shelfrove::HelpInRussian))));
}

void HelpFormWindow::ShowContBut_Click()
{
    if (ContHTML->isVisible()) {
        ContHTML->hide();
        return;
    }
    if (Contents.isEmpty())
        return;
    // The page is rewritten from the current Contents on every opening; if the write fails,
    // nothing is shown.
    if (ContentsFile.isEmpty() || !WriteFileSafely(ContentsFile, ContentsPage(Contents, IdSpaceChar)))
        return;
    ContHTML->show();
    ContHTML->raise();
    ContHTML->Navigate(FileUrl(ContentsFile));
}

void HelpFormWindow::SetContentsHeight(double extraPixels)
{
    // Worked example at 15 twips per pixel: a scrollHeight of 200 px plus 6 px extra gives 3000+90
    // = 3090 twips, capped at the help pane's height minus 5 pixels.
    const double perPixel = ScreenTwipsPerPixelY();
    const double extra = extraPixels * perPixel;
    double height = ContHTML->document().body().scrollHeight() * perPixel + extra;
    height = std::min(height, HeightTw(HtmlHelp) - 5 * perPixel);
    ResizeTw(ContHTML, WidthTw(ContHTML), height);
}

void HelpFormWindow::ContDoc_onreadystatechange()
{
    // Below 15 twips per pixel the list gets 6 extra pixels; otherwise it is 10 pixels shorter
    // than its text.
    SetContentsHeight(ScreenTwipsPerPixelY() < 15 ? 6 : -10);
    ContentsHeightSet = true;
}

void HelpFormWindow::ContHTML_DocumentComplete()
{
    // The flag is used up once: sizing on readyState skips one DocumentComplete sizing, and
    // otherwise DocumentComplete sizes with 26 or 10 extra pixels.
    if (ContentsHeightSet)
        ContentsHeightSet = false;
    else
        SetContentsHeight(ScreenTwipsPerPixelY() < 15 ? 26 : 10);
}

bool HelpFormWindow::ContDoc_onmousemove(DomEvent &event)
{
    // The line under the pointer is selected whole.
    Selection &selection = selectionOf(ContHTML->document());
    TextRange line = selection.createRange();
    TextRange end = selection.createRange();
    if (line.isNull() || end.isNull())
        return true;
    // The range runs from the viewport's left edge to its right edge at the pointer's height.
    end.moveToPoint(ContHTML->viewport()->width(), event.clientY);
    line.moveToPoint(0, event.clientY);
    line.setEndPoint(QStringLiteral("EndToEnd"), end);
    line.select();
    return true;
}

bool HelpFormWindow::ContDoc_onmousedown(DomEvent &event)
{
    // The right edge is the list's scroll bar.
    if (event.clientX > ContHTML->width() - 1.2 * ScreenTwipsPerPixelX())
        return true;
    // The line that the pointer selected: its DIV carries the entry number.
    QString lineHtml;
    HtmlElement line = selectionOf(ContHTML->document()).createRange().parentElement();
    // Walks up from the selected text to the nearest DIV, whose id holds the entry number written
    // by ContentsPage.
    while (!line.isNull() && line.tagName().compare(u"DIV", Qt::CaseInsensitive) != 0)
        line = line.parentElement();
    if (!line.isNull())
        lineHtml = line.outerHTML();
    const int n = HelpContentsEntryNumber(lineHtml);
    // Entry numbers start at 1; anything outside 1 to Contents.size(), including a line with no
    // DIV, is ignored.
    if (n < 1 || n > Contents.size())
        return true;
    DomWindow::of(HtmlHelp->document()).scrollTo(0, Contents[n - 1].top);
    ContHTML->hide();
    return true;
}

void HelpFormWindow::lang_Click()
{
    // Flips the stored language and loads the matching page; its DocumentComplete then sets the
    // language again from the file name.
    ShowLanguage(!SwitchOn(Shelfrove::HelpInRussian));
    ContHTML->hide();
    HtmlHelp->Navigate(FileUrl(CurrentHelpFile));
}

void HelpFormWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    const double pixelX = ScreenTwipsPerPixelX();
    // The help pane grows by the form's change; for example, a form 600 twips wider makes the pane
    // 600 twips wider. The button is then aligned to the pane's right edge, and the title strip
    // fills the space between lang and the button, one pixel from each.
    ResizeTw(HtmlHelp, initialHelpWidth + (ScaleWidthTw(this) - initialWidth),
             initialHelpHeight + (ScaleHeightTw(this) - initialHeight));
    MoveTw(ShowContBut, LeftTw(HtmlHelp) + WidthTw(HtmlHelp) - WidthTw(ShowContBut), TopTw(lang), WidthTw(ShowContBut),
           HeightTw(lang));
    MoveTw(ContTitHTML, LeftTw(lang) + WidthTw(lang) + pixelX, TopTw(lang),
           LeftTw(ShowContBut) - LeftTw(lang) - WidthTw(lang) - 2 * pixelX, HeightTw(lang));
    MoveTw(ContHTML, LeftTw(ContTitHTML), TopTw(HtmlHelp), WidthTw(ContTitHTML), HeightTw(ContHTML));
    // Collecting again also hides the list and reloads the title strip after each resize.
    CollectHelpContents();
}

void HelpFormWindow::closeEvent(QCloseEvent *event)
{
    // The temporary contents folder goes on close; the aboutToQuit connection covers a program
    // that ends with the window still open.
    contentsFolder.remove();
    QWidget::closeEvent(event);
}
