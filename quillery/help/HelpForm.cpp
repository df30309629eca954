/*
 * Runs the one quick-help window and its entry points. Show_CurrentHelp resolves the Russian and
 * English paths, unpacks a packed page, creates or reuses the window through g_helpForm and loads
 * the help pane, leaving any anchor pending. Each finished load, unless SkipNextPage is set, takes
 * the language from the file name, applies the zoom, rebuilds Contents from the page's anchors,
 * writes them to ContentsFile for the drop-down pane and then scrolls to the pending anchor. A
 * click in the drop-down maps its line's DIV number back to an entry and scrolls to that anchor.
 */
#include "quillery/help/HelpForm.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "platform/process/HelpPaneLinks.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/BrowserZoom.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/help/PackedHelpPages.h"
#include "quillery/help/PaneFindBox.h"
#include "quillery/windows/MsgForm.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QStyle>
#include <QToolButton>

namespace {

SingleWindow<HelpFormWindow> g_helpForm;

QString FileUrl(const QString &path)
{
    return QStringLiteral("file:///") + (path.startsWith(u'/') ? path.mid(1) : path);
}

// The path of a help page: a bare file name lies in the help folder.
QString HelpPagePath(const QString &value)
{
    // Only a value that is its own file name counts as bare: "topic.htm" becomes HelpFolder +
    // "/topic.htm", while "sub/topic.htm" is kept as given.
    return QFileInfo(value).fileName() == value ? HelpFolder + u'/' + value : value;
}

void SetZoom(HtmlView *view, int step)
{
    view->ExecWB(HtmlView::ZoomCommand, 2, step);
}

} // namespace

HelpFormWindow::HelpFormWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false); // the program ends with its main window
    setWindowTitle(QStringLiteral("Leafwright \"Quick Help\""));
    setStyleSheet(QStringLiteral("HelpFormWindow { background-color: rgb(224, 224, 224); }"));
    lang = new QPushButton(this);
    lang->setToolTip(QStringLiteral("english/russian language switcher"));
    ZoomSizeL = new QComboBox(this);
    FindB = new QPushButton(QStringLiteral("find"), this);
    ContTitHTML = new HtmlView(this);
    ContTitHTML->setBrowseMode(true);
    ContTitHTML->setScrollBarsEnabled(false);
    ShowContBut = new QToolButton(this);
    ShowContBut->setArrowType(Qt::DownArrow);
    HtmlHelp = new HtmlView(this);
    HtmlHelp->setBrowseMode(true);
    ContHTML = new HtmlView(this);
    ContHTML->setBrowseMode(true);
    FindBox = new PaneFindBox(this);
    FindBox->setPane(HtmlHelp);
    MoveTw(lang, 30, 20, 705, 315);
    MoveTw(ZoomSizeL, 750, 30, 945, 315);
    MoveTw(FindB, 1710, 20, 525, 315);
    MoveTw(ContTitHTML, 2460, 30, 4230, 315);
    MoveTw(ShowContBut, 6840, 30, 225, 315);
    MoveTw(HtmlHelp, 30, 390, 7080, 3645);
    MoveTw(ContHTML, 2460, 420, 4260, 2625);
    resize(TwipsToPixelsX(7140), TwipsToPixelsY(4065));

    // Load
    HelpWindowOpen = true;
    ContHTML->hide();
    ContTitHTML->hide();
    ShowContBut->hide();
    // This is the same path that Show_CurrentHelp uses for unpacking before the window exists, so
    // pages unpacked then are later cleared by this window.
    const QString ownFolder = InstanceTempFolderPath() + QStringLiteral("/help");
    ContentsFile = ownFolder + QStringLiteral("/ContHelp.htm");
    UnpackFolder = ownFolder + QStringLiteral("/tmp");
    ZoomSizeL->addItems(FontSizeWords);
    ZoomSizeL->setCurrentIndex(qBound(0, HelpZoomSize, int(FontSizeWords.size()) - 1));
    lang->setText(RussianInterface ? QStringLiteral("english") : QStringLiteral("russian"));
    FitControlsToText(this);
    // The sizes after fitting are the base for resizeEvent. The help pane grows by exactly what
    // the window grows, so a window 600 twips wider than at load gives a help pane 600 twips
    // wider.
    loadWidth = ScaleWidthTw(this);
    loadHeight = ScaleHeightTw(this);
    loadHelpWidth = WidthTw(HtmlHelp);
    loadHelpHeight = HeightTw(HtmlHelp);

    connect(lang, &QPushButton::clicked, this, &HelpFormWindow::lang_Click);
    connect(ShowContBut, &QToolButton::clicked, this, &HelpFormWindow::ShowContBut_Click);
    connect(FindB, &QPushButton::clicked, this, &HelpFormWindow::FindB_Click);
    connect(ZoomSizeL, &QComboBox::activated, this, [this] { ApplyHelpZoom(false); });
    connect(HtmlHelp, &HtmlView::BeforeNavigate2, this,
            [this](const QString &url, bool *cancel) { HelpPaneNavigation(url, *cancel, SkipNextPage); });
    connect(HtmlHelp, &HtmlView::DocumentComplete, this, &HelpFormWindow::HtmlHelp_DocumentComplete);
    // Keeps the contents pane on the generated page: any address that does not name ContHelp.htm
    // is cancelled.
    connect(ContHTML, &HtmlView::BeforeNavigate2, this, [](const QString &url, bool *cancel) {
        if (!url.contains(u"ContHelp.htm"))
            *cancel = true;
    });
    // The contents page is zoomed to the combo's current step, computed without re-zooming the
    // panes, before its height is measured.
    connect(ContHTML, &HtmlView::DocumentComplete, this, [this] {
        SetZoom(ContHTML, ApplyHelpZoom(true));
        FitContentsPane();
    });
    connect(ContTitHTML, &HtmlView::DocumentComplete, this, [this] { SetZoom(ContTitHTML, 1); });
    DomWindow &contents = DomWindow::of(ContHTML->document());
    contents.setDocumentHandler(QStringLiteral("onmousemove"), [this](DomEvent &event) {
        // The whole line under the pointer shows selected.
        Selection &selection = selectionOf(ContHTML->document());
        // Two ranges come from the same selection. One is moved to x 0 and the other to the
        // viewport's right edge, both at the pointer's height; joining them selects the full line.
        TextRange line = selection.createRange();
        TextRange end = selection.createRange();
        if (line.isNull() || end.isNull())
            return true;
        line.moveToPoint(0, event.clientY);
        end.moveToPoint(ContHTML->viewport()->width(), event.clientY);
        line.setEndPoint(QStringLiteral("EndToEnd"), end);
        line.select();
        return true;
    });
    contents.setDocumentHandler(QStringLiteral("onmouseup"), [this](DomEvent &) {
        // Walks up from the selected range to the nearest DIV, whose id carries the entry number.
        // With no DIV, the number 0 only closes the drop-down.
        HtmlElement line = selectionOf(ContHTML->document()).createRange().parentElement();
        while (!line.isNull() && line.tagName().compare(u"DIV", Qt::CaseInsensitive) != 0)
            line = line.parentElement();
        ChooseContentsEntry(line.isNull() ? 0 : HelpContentsEntryNumber(line.outerHTML()));
        return true;
    });
    DomWindow::of(HtmlHelp->document()).setDocumentHandler(QStringLiteral("onmousedown"), [this](DomEvent &) {
        CloseContents();
        return true;
    });
}

HelpFormWindow *HelpForm()
{
    return g_helpForm.existing();
}

void CloseHelpForm()
{
    if (HelpFormWindow *window = g_helpForm.existing())
        window->close();
}

void HelpPaneNavigation(const QString &url, bool &cancel, bool &skipNextPage)
{
    // The library browser takes web and ftp addresses; any other remote address has nowhere to go, and the
    // user is told so rather than left clicking a link that does nothing.
    static const QRegularExpression remote(QStringLiteral("^[a-z][a-z0-9+.-]+://"), QRegularExpression::CaseInsensitiveOption);
    const bool local = url.startsWith(u"file:", Qt::CaseInsensitive) || !remote.match(url).hasMatch();
    // A refused link cancels the navigation and sets skipNextPage, so the next completion leaves
    // language, zoom and contents as they are.
    if (!local && !OpensInLibraryBrowser(url)) {
        cancel = true;
        skipNextPage = true;
        MyMsgBox((RussianInterface ? QStringLiteral("эту ссылку открыть нельзя:") : QStringLiteral("this link cannot be opened:"))
                 + CrLf + url);
        return;
    }
    HtmlHelp_BeforeNavigate2(url, cancel, skipNextPage);
}

void Show_CurrentHelp(const QString &rusFile, const QString &engFile, const QString &caption, float width,
                      float height, const QString &anchor, float left, float top, qint16)
{
    const QString russianPage = HelpPagePath(rusFile);
    const QString englishPage = HelpPagePath(engFile);
    HelpFormWindow *window = g_helpForm.existing();
    QString page = RussianInterface ? russianPage : englishPage;
    // With no window yet, the folder is the one the constructor will give the window, so the
    // window still clears these pages.
    const QString unpackFolder = window ? window->UnpackFolder
                                        : InstanceTempFolderPath() + QStringLiteral("/help/tmp");
    // A plain page is left as it is. A packed page is replaced by its unpacked path, or by "" when
    // unpacking fails, which the next test reports.
    if (FileExists(page))
        UnpackHtml0HelpFile(page, unpackFolder);
    if (page.isEmpty() || !FileExists(page)) {
        // The open window keeps the topic it shows.
        MyMsgBox(RussianInterface ? QStringLiteral("помощь по этому разделу отсутствует")
                                  : QStringLiteral("quick help on this topic is not available"));
        return;
    }
    window = g_helpForm.instance();
    window->RussianPage = russianPage;
    window->EnglishPage = englishPage;
    window->CurrentPage = page;
    // The flag from before is kept, so it ends set only if it was set already or a left or top was
    // given, whatever the calls below do to it.
    const bool placed = window->testAttribute(Qt::WA_Moved);
    if (width > 0)
        ResizeTw(window, width, HeightTw(window));
    if (height > 0)
        ResizeTw(window, WidthTw(window), height);
    if (left > 0)
        MoveTw(window, left, TopTw(window));
    if (top > 0)
        MoveTw(window, LeftTw(window), top);
    window->setAttribute(Qt::WA_Moved, placed || left > 0 || top > 0);
    window->show();
    window->raise();
    // The anchor is stored after Navigate, and HtmlHelp_DocumentComplete applies it once Contents
    // has been rebuilt.
    window->HtmlHelp->Navigate(FileUrl(page));
    if (!caption.isEmpty())
        window->setWindowTitle(caption);
    if (!anchor.isEmpty()) {
        window->AnchorPending = true;
        window->PendingAnchor = anchor;
    }
}

void HelpFormWindow::HtmlHelp_DocumentComplete(const QString &url)
{
    if (SkipNextPage) {
        SkipNextPage = false;
    } else {
        QString path = url;
        path = path.left(path.indexOf(u'#'));
        // The language follows the loaded file, not the request: a base name containing "Rus"
        // switches the interface to Russian (-1), and any other name switches it to English (0).
        const bool russian = QFileInfo(path).completeBaseName().contains(u"Rus");
        lang->setText(russian ? QStringLiteral("english") : QStringLiteral("russian"));
        RussianInterface = russian ? -1 : 0;
        CurrentPage = russian ? RussianPage : EnglishPage;
        ApplyHelpZoom(false);
        // Contents must be rebuilt before GoToHelpAnchor, which first looks the anchor up among
        // the entries.
        BuildContents();
        if (AnchorPending) {
            AnchorPending = false;
            GoToHelpAnchor();
            PendingAnchor.clear();
        }
    }
    ClearUnpackedPages(UnpackFolder);
}

void HelpFormWindow::BuildContents()
{
    Contents = BuildHelpContents(HtmlHelp->document());
    ContTitHTML->hide();
    CloseContents();
    if (Contents.isEmpty()) {
        ShowContBut->hide();
        return;
    }
    ShowContBut->show();
    ContTitHTML->show();
    ContTitHTML->Navigate(FileUrl(HelpFolder + (RussianInterface ? QStringLiteral("/ContTitRus.htm")
                                                                 : QStringLiteral("/ContTitEng.htm"))));
    QDir().mkpath(QFileInfo(ContentsFile).path());
    // The old file is removed first, and the pane navigates only when the write succeeds, so a
    // failed write never shows an older page's contents.
    QFile::remove(ContentsFile);
    if (WriteFileBytes(ContentsFile, HelpContentsPage(Contents).toUtf8()))
        ContHTML->Navigate(FileUrl(ContentsFile));
}

bool HelpFormWindow::ContentsOpen() const
{
    return ContHTML->isVisible();
}

void HelpFormWindow::CloseContents()
{
    ContHTML->hide();
}

void HelpFormWindow::FitContentsPane()
{
    // The height is the page's scroll height plus 5 pixels, capped 5 pixels short of the help
    // pane. At 15 twips per pixel, 200 pixels give 3075 twips, which is under the 3570 limit of a
    // 3645-twip pane.
    const double wanted = (ContHTML->document().body().scrollHeight() + 5) * TwipsPerPixelY;
    const double limit = HeightTw(HtmlHelp) - 5 * TwipsPerPixelY;
    ResizeTw(ContHTML, WidthTw(ContHTML), std::min(wanted, limit));
}

void HelpFormWindow::ShowContBut_Click()
{
    if (ContentsOpen()) {
        CloseContents();
        return;
    }
    FitContentsPane();
    MoveTw(ContHTML, LeftTw(ContTitHTML), TopTw(HtmlHelp));
    ContHTML->show();
    ContHTML->raise();
}

void HelpFormWindow::ChooseContentsEntry(int number)
{
    CloseContents();
    // Numbers run from 1, as the DIV ids do. A 0 from a click outside any line, or an out-of-range
    // number, only closes the drop-down.
    if (number < 1 || number > Contents.size())
        return;
    const HelpContentsEntry &entry = Contents[number - 1];
    // The anchors may have changed since the contents were built: the index must still be inside them.
    if (entry.anchorIndex < HtmlHelp->document().anchors().length())
        HtmlHelp->document().anchors().item(entry.anchorIndex).scrollIntoView(true);
}

void HelpFormWindow::GoToHelpAnchor()
{
    // An entry's text wins over an element id: the first entry whose text equals the anchor
    // scrolls the page to that entry's stored top.
    for (const HelpContentsEntry &entry : std::as_const(Contents))
        if (entry.text == PendingAnchor) {
            DomWindow::of(HtmlHelp->document()).scrollTo(0, entry.top);
            return;
        }
    HtmlElement element = HtmlHelp->document().getElementById(PendingAnchor);
    if (!element.isNull())
        element.scrollIntoView(true);
}

int HelpFormWindow::ApplyHelpZoom(bool computeOnly)
{
    const int i = FontSizeWords.indexOf(ZoomSizeL->currentText());
    if (i < 0)
        return -1;
    // The step is the LevelDigits item at that index, read as a number. An index past its end
    // gives an empty string and so a step of 0.
    const int step = LevelDigits.value(i).toInt();
    HelpZoomSize = step;
    if (!computeOnly) {
        // Each pane zooms on its own here, so the shared browser zoom has nothing to restore.
        SetZoom(HtmlHelp, step);
        SetZoom(ContHTML, step);
    }
    return step;
}

void HelpFormWindow::lang_Click()
{
    if (!FileExists(CurrentPage))
        return;
    // The target is the language other than the current interface one. Each check below returns
    // quietly and leaves the shown page in place.
    const bool toRussian = !SwitchOn(RussianInterface);
    QString page = toRussian ? RussianPage : EnglishPage;
    if (!FileExists(page))
        return;
    UnpackHtml0HelpFile(page, UnpackFolder);
    if (!FileExists(page))
        return;
    CurrentPage = page;
    lang->setText(toRussian ? QStringLiteral("english") : QStringLiteral("russian"));
    RussianInterface = toRussian ? -1 : 0;
    CloseContents();
    HtmlHelp->Navigate(FileUrl(CurrentPage));
}

void HelpFormWindow::FindB_Click()
{
    MoveTw(FindBox, LeftTw(HtmlHelp), TopTw(HtmlHelp), 3600, 345);
    FindBox->open();
}

void HelpFormWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    const double px = TwipsPerPixelX;
    ResizeTw(HtmlHelp, loadHelpWidth + ScaleWidthTw(this) - loadWidth, loadHelpHeight + ScaleHeightTw(this) - loadHeight);
    // The arrow button is right-aligned 2 pixels inside the help pane's right edge, in the
    // language button's row. The title pane fills the gap between the find and arrow buttons with
    // a pixel of space on each side, and the drop-down keeps the title's left edge and width.
    MoveTw(ShowContBut, LeftTw(HtmlHelp) + WidthTw(HtmlHelp) - WidthTw(ShowContBut) - 2 * px, TopTw(lang),
           WidthTw(ShowContBut), HeightTw(lang));
    MoveTw(ContTitHTML, LeftTw(FindB) + WidthTw(FindB) + px, TopTw(lang),
           LeftTw(ShowContBut) - LeftTw(FindB) - WidthTw(FindB) - 2 * px, HeightTw(lang));
    MoveTw(ContHTML, LeftTw(ContTitHTML), TopTw(HtmlHelp), WidthTw(ContTitHTML), HeightTw(ContHTML));
    // Contents are rebuilt after each resize, which reloads the title and contents panes; before
    // any page is shown there is nothing to build.
    if (!CurrentPage.isEmpty())
        BuildContents();
}

void HelpFormWindow::closeEvent(QCloseEvent *event)
{
    HelpWindowOpen = false;
    QFile::remove(ContentsFile);
    ClearUnpackedPages(UnpackFolder);
    QWidget::closeEvent(event);
    // After this, HelpForm returns nullptr and the next Show_CurrentHelp makes a new window.
    g_helpForm.forget(this);
}
