/*
 * One window class edits either the library list or the search-engine list, chosen by kind, and
 * takes its files, layout, colours and help pages from that kind's design. Each kind has one
 * window, made on demand through LibsF or SearchF and deleted when it closes. Form_Load reads the
 * file into LinkNames and LinkUrls, fills the visible name list and the hidden URL list row for
 * row, and records the shown rows as saved. SaveShownList writes only when the rows differ from
 * those, asking first if the file was not read whole. Double-clicking a row navigates the browser,
 * and AddLink appends the browser's current page.
 */
#include "shelfrove/browser/ListEditorF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "quillery/core/RunFlags.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/windows/MsgForm.h"
#include "shelfrove/browser/BrowserF.h"
#include "shelfrove/browser/ShelfroveDefinition.h"
#include "shelfrove/browser/UntrustedText.h"
#include "shelfrove/help/HelpForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QString>
#include <QStringList>

using namespace Shelfrove;

namespace {

SingleWindow<ListEditorWindow> g_libsF;
SingleWindow<ListEditorWindow> g_searchF;

struct EditorDesign
{
    const char *caption;
    const char *file, *defaultFile;
    // The positions and sizes are in twips.
    double innerWidth, innerHeight;
    double listLeft, listTop, listWidth, listHeight;
    double buttonsLeft;
    double helpTop;
    const char *listColours;
    const char *helpRus, *helpEng, *helpCaption;
};

constexpr EditorDesign LibrariesDesign {
    "Shelfrove \"Net Libraries List\"", "/Libraries.dat", "/LibrariesDefault.dat", 4440, 6270, 75, 60, 3510, 6135,
    3660, 5850, "QListWidget { color: rgb(255,255,0); background: rgb(0,0,255); }",
    "/help/ShelfroveLibrariesHelpRus.htm", "/help/ShelfroveLibrariesHelpEng.htm", "Net Libraries Quick Help"};
constexpr EditorDesign SearchDesign {
    "Shelfrove \"Search Engines\"", "/Search.dat", "/SearchDefault.dat", 4410, 5145, 60, 60, 3480, 5010, 3630, 4710,
    "QListWidget { color: rgb(0,0,255); background: rgb(255,255,0); }", "/help/ShelfroveSearchHelpRus.htm",
    "/help/ShelfroveSearchHelpEng.htm", "Net Search Quick Help"};

// Row height in pixels; it is turned into twips and back to pixels for each row's size hint.
constexpr double RowPixels = 15;
// Button size in twips.
constexpr double ButtonWidth = 732, ButtonHeight = 336;

const EditorDesign &DesignOf(LinkListKind kind)
{
    return kind == LinkListKind::Libraries ? LibrariesDesign : SearchDesign;
}

QFont ListFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(9);
    font.setBold(true);
    return font;
}

// A list file the window cannot show whole is told of once a run, however often its window opens.
void TellOfListFileNotReadWhole(const QString &path, const LinkList &list)
{
    // The set is static and keyed by path, so a list file and its default file are each told of at
    // most once per run.
    static QSet<QString> told;
    if (list.ReadWhole() || told.contains(path))
        return;
    told.insert(path);
    QStringList what;
    if (list.unreadable)
        what << QStringLiteral("the list file cannot be read");
    if (list.damaged)
        what << QStringLiteral("the list file holds bytes that are not text; they show as \"\uFFFD\"");
    if (list.unpairedName)
        what << QStringLiteral("the list file ends with a name that has no address line; the list does not show it");
    // The problems found are joined, followed by the path and a note that the file is kept.
    MyMsgBox(what.join(QStringLiteral(";\r\n")) + QStringLiteral(":\r\n") + path
             + QStringLiteral("\r\nthe file is kept as it is: you are asked before a changed list is written over it"));
}

// Reads the item texts in row order. The name list and the URL list stay aligned row for row, so
// equal indexes belong to one entry.
QStringList Rows(const QListWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text();
    return rows;
}

} // namespace

ListEditorWindow::ListEditorWindow(LinkListKind kind)
    : kind(kind)
{
    const EditorDesign &design = DesignOf(kind);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(design.caption));
    // Only the library list stays above other windows.
    if (kind == LinkListKind::Libraries)
        setWindowFlag(Qt::WindowStaysOnTopHint);

    ListNames = new LinkListBox(this);
    ListNames->setObjectName(QStringLiteral("ListNames"));
    ListNames->setFont(ListFont());
    ListNames->setUniformItemSizes(true);
    ListNames->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The list box's mouse callbacks are routed to this window's drag handlers.
    ListNames->MouseDown = [this] { ListNames_MouseDown(); };
    ListNames->MouseMove = [this](double y) { ListNames_MouseMove(y); };
    ListNames->MouseUp = [this] { ListNames_MouseUp(); };
    ListUrls = new QListWidget(this);
    // The URL list is never shown; it carries each row's URL in step with ListNames.
    ListUrls->setObjectName(kind == LinkListKind::Libraries ? QStringLiteral("ListUrls") : QStringLiteral("ListUrls1"));
    ListUrls->hide();
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(ListFont());
    Text1->setStyleSheet(QStringLiteral("background: white; border: 0"));
    // Text1 stays hidden until a rename, and its events pass through this window's event filter.
    // Return ends the edit.
    Text1->installEventFilter(this);
    Text1->hide();

    struct ButtonDesign
    {
        QPushButton **button;
        const char *caption, *tooltip;
        double top;
    };
    // Tops are in twips. The help button's top comes from the design, and Form_Resize later aligns
    // it with the list's bottom.
    const ButtonDesign buttons[] = {
        {&remove1, "remove", "remove selected link", 60},
        {&rename1, "rename", "rename selected link", 480},
        {&done1, "done", "save list and exit", 900},
        {&default1, "default", "set default list", 1470},
        {&HelpB, "help", nullptr, design.helpTop},
    };
    for (const ButtonDesign &b : buttons) {
        *b.button = new QPushButton(QString::fromLatin1(b.caption), this);
        (*b.button)->setObjectName(QString::fromLatin1(b.caption) + QStringLiteral("1"));
        if (b.tooltip)
            (*b.button)->setToolTip(QString::fromLatin1(b.tooltip));
        MoveTw(*b.button, design.buttonsLeft, b.top, ButtonWidth, ButtonHeight);
    }
    HelpB->setObjectName(QStringLiteral("HelpB"));
    MoveTw(ListNames, design.listLeft, design.listTop, design.listWidth, design.listHeight);
    // Text1 keeps its width and gets a height of 168 twips.
    ResizeTw(Text1, WidthTw(Text1), 168);
    resize(TwipsToPixelsX(design.innerWidth), TwipsToPixelsY(design.innerHeight));
    FitControlsToText(this);

    connect(ListNames, &QListWidget::itemClicked, this, &ListEditorWindow::ListNames_Click);
    connect(ListNames, &QListWidget::itemDoubleClicked, this, &ListEditorWindow::ListNames_DblClick);
    connect(remove1, &QPushButton::clicked, this, &ListEditorWindow::remove1_Click);
    connect(rename1, &QPushButton::clicked, this, &ListEditorWindow::rename1_Click);
    connect(done1, &QPushButton::clicked, this, &ListEditorWindow::done1_Click);
    connect(default1, &QPushButton::clicked, this, &ListEditorWindow::default1_Click);
    connect(HelpB, &QPushButton::clicked, this, &ListEditorWindow::HelpB_Click);
    connect(Text1, &QLineEdit::returnPressed, this, &ListEditorWindow::Text1_End);
    // Form_Load runs last, once every widget it touches exists.
    Form_Load();
}

void ListEditorWindow::Form_Load()
{
    const EditorDesign &design = DesignOf(kind);
    ListFile = ProgramFolder + QString::fromLatin1(design.file);
    DefaultListFile = ProgramFolder + QString::fromLatin1(design.defaultFile);
    ListNames->setStyleSheet(QString::fromLatin1(design.listColours));
    // The inner area stands for the outer size: a window manager frames the window only once it is shown.
    initialWidth = ScaleWidthTw(this);
    initialHeight = ScaleHeightTw(this);
    initialListWidth = WidthTw(ListNames);
    initialButtonsLeft = LeftTw(remove1);
    const LinkList list = LoadListFile(ListFile, kind);
    LinkNames = list.LinkNames;
    LinkUrls = list.LinkUrls;
    FillLists();
    // The saved rows are taken from the lists as filled, so an untouched list compares equal in
    // SaveShownList.
    savedNames = Rows(ListNames);
    savedUrls = Rows(ListUrls);
    fileReadWhole = list.ReadWhole();
    TellOfListFileNotReadWhole(ListFile, list);
    LastMouseY = -1;
    MouseIsDown = InMouseUp = Dragging = false;
    // The library window reselects the last opened row while it still exists; the search window is
    // laid out again.
    if (kind == LinkListKind::Libraries) {
        if (LastLibraryRow >= 0 && LastLibraryRow < ListNames->count())
            SelectRow(LastLibraryRow);
    } else {
        Form_Resize();
    }
}

void ListEditorWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (initialWidth > 0)
        Form_Resize();
}

void ListEditorWindow::Form_Resize()
{
    // resize() below raises another resizeEvent, and the resizing flag stops that from
    // re-entering.
    if (isMinimized() || resizing)
        return;
    resizing = true;
    // Width changes are passed on while the height is held at its starting value. A window 300
    // twips wider makes the list 300 twips wider and moves each button 300 twips right; a change
    // that would give the list a negative width leaves the layout as it is.
    const double change = ScaleWidthTw(this) - initialWidth;
    if (ScaleHeightTw(this) != initialHeight)
        resize(width(), TwipsToPixelsY(initialHeight));
    if (initialListWidth + change >= 0) {
        ResizeTw(ListNames, initialListWidth + change, HeightTw(ListNames));
        for (QPushButton *button : {remove1, rename1, default1, HelpB, done1})
            MoveTw(button, initialButtonsLeft + change, TopTw(button));
        // The help button's bottom edge is lined up with the list's bottom edge.
        MoveTw(HelpB, LeftTw(HelpB), TopTw(ListNames) + HeightTw(ListNames) - HeightTw(HelpB));
    }
    resizing = false;
}

void ListEditorWindow::FillLists()
{
    ListNames->clear();
    ListUrls->clear();
    for (qsizetype i = 0; i < LinkNames.size(); ++i) {
        auto *row = new QListWidgetItem(LinkNames[i], ListNames);
        row->setSizeHint(QSize(0, TwipsToPixelsY(RowPixels * TwipsPerPixelY)));
        // value() gives an empty URL for a row past the end of LinkUrls.
        ListUrls->addItem(LinkUrls.value(i));
    }
}

void ListEditorWindow::SelectRow(int row)
{
    ListNames->setCurrentRow(row);
    ListNames_Click();
}

void ListEditorWindow::ListNames_Click()
{
    Text1->hide();
    const QList<QListWidgetItem *> selected = ListNames->selectedItems();
    // The tooltip shows the URL of a single selected row and is empty otherwise.
    ListNames->setToolTip(selected.size() == 1 ? LinkUrls.value(ListNames->row(selected[0])) : QString());
}

void ListEditorWindow::ListNames_DblClick()
{
    const int r = ListNames->currentRow();
    if (r < 0 || r >= LinkUrls.size())
        return;
    // A row without a URL opens nothing; it is deselected instead.
    if (LinkUrls[r].isEmpty()) {
        ListNames->setCurrentRow(-1); // unselected, and no longer current: rename has no row to act on
        return;
    }
    BrowserFWindow *browser = LoadedBrowserF();
    if (!browser)
        return;
    // The library list remembers the row and closes only if it was saved or unchanged. The search
    // list shows the web search pane and closes without saving.
    if (kind == LinkListKind::Libraries) {
        LastLibraryRow = static_cast<qint16>(r);
        browser->NavigateLibrary(LinkUrls[r]);
        if (SaveShownList())
            close();
    } else {
        browser->WebSearch->show();
        browser->ResizeBrowserOnSearch();
        browser->NavigateSearch(LinkUrls[r]);
        close();
    }
}

void ListEditorWindow::remove1_Click()
{
    const QList<QListWidgetItem *> selected = ListNames->selectedItems();
    if (!selected.isEmpty()) {
        const int row = ListNames->row(selected[0]);
        delete ListNames->takeItem(row);
        delete ListUrls->takeItem(row);
        // After a removal the arrays are rebuilt from the widgets so their indexes match the rows.
        // Search-engine entries are trimmed in memory, and nothing is written until done.
        LinkNames = Rows(ListNames);
        LinkUrls = Rows(ListUrls);
        if (kind == LinkListKind::SearchEngines) {
            for (QStringList *list : {&LinkNames, &LinkUrls}) {
                for (QString &text : *list)
                    text = TrimBlanks(text);
            }
        }
    }
    Form_Resize();
}

bool ListEditorWindow::SaveShownList()
{
    const QStringList names = Rows(ListNames);
    const QStringList urls = Rows(ListUrls);
    // A list the user did not change stays as its file holds it, byte for byte.
    if (names == savedNames && urls == savedUrls)
        return true;
    // A file that was unreadable, damaged or had an unpaired name is written over only after the
    // user answers "yes".
    if (!fileReadWhole) {
        MyMsgBox(MsgBoxRequest {.Message = QStringLiteral("the list file was not read whole:\r\n") + ListFile
                                    + QStringLiteral("\r\nwrite the list as the window shows it over the file?"),
                                .FirstButton = QStringLiteral("yes"),
                                .SecondButton = QStringLiteral("no")});
        // MsgBoxAnswer holds the text of the chosen button; any answer but "yes" keeps the file
        // and returns false.
        if (MsgBoxAnswer != QLatin1String("yes"))
            return false;
    }
    if (SaveListFile(ListFile, names, urls, kind)) {
        savedNames = names;
        savedUrls = urls;
        // Once written, the file matches the window, so later saves ask no more.
        fileReadWhole = true;
        return true;
    }
    MyMsgBox(QStringLiteral("file not saved: ") + ListFile);
    return false;
}

void ListEditorWindow::done1_Click()
{
    if (SaveShownList())
        close();
}

void ListEditorWindow::default1_Click()
{
    // Problems in the default file are reported under its own path.
    const LinkList defaults = LoadListFile(DefaultListFile, kind);
    TellOfListFileNotReadWhole(DefaultListFile, defaults);
    LinkNames = defaults.LinkNames;
    LinkUrls = defaults.LinkUrls;
    SaveShownList();
    FillLists();
    Form_Resize();
}

void ListEditorWindow::HelpB_Click()
{
    const EditorDesign &design = DesignOf(kind);
    // A size of 0 by 0 keeps the help viewer's size.
    Show_CurrentHelp(ProgramFolder + QString::fromLatin1(design.helpRus), ProgramFolder + QString::fromLatin1(design.helpEng),
                     QString::fromLatin1(design.helpCaption), 0, 0);
}

bool ListEditorWindow::AddLink(const QString &title, const QString &url)
{
    // A link is refused when its URL is empty, when its title holds the server-not-found text,
    // when its URL does not start with "ftp" or "http", or when StoredPageUrl gives nothing.
    if (url.isEmpty() || title.contains(QLatin1String("Cannot find server")))
        return false;
    if (!url.startsWith(QLatin1String("ftp")) && !url.startsWith(QLatin1String("http")))
        return false;
    const std::optional<QString> stored = StoredPageUrl(url);
    if (!stored)
        return false;
    show();
    // The search window reloads its file before appending, so the new row joins the list as
    // stored. The appended row is then selected.
    if (kind == LinkListKind::SearchEngines)
        Form_Load();
    LinkNames << CleanPageTitle(title);
    LinkUrls << *stored;
    FillLists();
    SelectRow(ListNames->count() - 1);
    Form_Resize();
    return true;
}

void ListEditorWindow::closeEvent(QCloseEvent *event)
{
    // The library list takes its help viewer with it, whatever page that shows.
    if (kind == LinkListKind::Libraries) {
        // Closing the library list also closes the help window.
        if (HelpFormWindow *help = HelpForm())
            help->close();
    }
    if (kind == LinkListKind::SearchEngines) {
        // The "Search" button opened this window; closing it releases the button, the pane stays.
        if (BrowserFWindow *browser = LoadedBrowserF())
            browser->ToolbarButton(QStringLiteral("Search"))->setChecked(false);
    }
    // The close is accepted, and WA_DeleteOnClose then deletes the window.
    event->accept();
}

ListEditorWindow *LibsF()
{
    // The factory builds the library editor whenever SingleWindow asks for a new one.
    return g_libsF.instance([&] { return new ListEditorWindow(LinkListKind::Libraries); });
}

ListEditorWindow *SearchF()
{
    return g_searchF.instance([&] { return new ListEditorWindow(LinkListKind::SearchEngines); });
}

// Closes the window only if one exists; no window is made here.
void LibsFExit()
{
    if (auto *window = g_libsF.existing())
        window->close();
}

void SearchFExit()
{
    if (auto *window = g_searchF.existing())
        window->close();
}

// Goes through LibsF, so the window may be created by this call.
bool AddLinkFromBrowser(const QString &title, const QString &url)
{
    return LibsF()->AddLink(title, url);
}

bool AddLinkFromBrowser1(const QString &title, const QString &url)
{
    return SearchF()->AddLink(title, url);
}
