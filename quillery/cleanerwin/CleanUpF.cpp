/*
 * Builds the book cleaner window: a grid of rows above an editable HTML comment pane, with
 * buttons, menus and three rule-set lists tied to settings. The table shown is read from and
 * written to the file named by the global CleanerRuleFile through the RuleFile functions. The
 * comment page reaches the pane through a temporary file, and TableShown gathers rows, scope and
 * comment for a save. Apply hands the grid's rows to CleanLoadedBook for the book view that the
 * window's callback returns. One shared Instance holds the window, and CleanUpFEntry shows it and
 * places it when new.
 */
#include "quillery/cleanerwin/CleanUpF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/TextFit.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlStyle.h"
#include "platform/webview/HtmlView.h"
#include "quillery/cleaner/RuleFile.h"
#include "quillery/cleanerwin/CleanLoadedBook.h"
#include "quillery/cleanerwin/CleanerMessages.h"
#include "quillery/cleanerwin/CleanerTableView.h"
#include "quillery/cleanerwin/DhtmlEditorF.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/FontSizeWords.h"
#include "quillery/help/HelpForm.h"
#include "quillery/help/WbF.h"
#include "quillery/windows/MsgForm.h"
#include "quillery/windows/MyDialogsFuncs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window title starts with this; showCaption adds the file name and the unsaved mark.
const QString CaptionStart = QStringLiteral(" Book Cleaner (FOR EXPERTS ONLY)");
// The name the font dialog calls the table font back by.
const QString TableFontCallback = QStringLiteral("CleanUpF.FontDlg_BookCleanerFont");
// The filter of the load, save-as and delete dialogs.
const QString RuleFileFilter = QStringLiteral("CleanUp Files (*.bcf)");

// A push button with a Latin-1 caption.
QPushButton *button(const char *caption, QWidget *parent)
{
    return new QPushButton(QString::fromLatin1(caption), parent);
}

// A captioned box that lays `children` out in a row; the box gets its parent when it is added to a
// layout.
QGroupBox *frame(const QString &caption, const QList<QWidget *> &children)
{
    auto *box = new QGroupBox(caption);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    for (QWidget *child : children)
        layout->addWidget(child);
    return box;
}

// The file dialogs of the window: not the desktop's own, so a test can answer them.
QStringList askForFiles(QWidget *owner, const QString &title, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept,
                        const QString &folder, const QString &filter, const QString &name = QString())
{
    QFileDialog dialog(owner, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    // A save asks itself, once, about the file it writes, whose name may not be the one typed.
    if (accept == QFileDialog::AcceptSave)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(filter);
    // Dialogs start in `folder`, and a non-empty `name` is preselected, as save-as does with the
    // last name typed.
    dialog.setDirectory(folder);
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (ShowModal(&dialog, owner) != QDialog::Accepted)
        return {};
    // A cancelled dialog gives an empty list.
    return dialog.selectedFiles();
}

// A rule-set list refills itself from the folder each time it drops down.
class RuleSetList : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;

    void showPopup() override
    {
        // The hook runs before the list opens, so the list shows the folder's files as they are
        // then.
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// Holds the one cleaner window shared by CleanUpF and CleanUpFEntry.
SingleWindow<CleanUpWindow> Instance;

} // namespace

// The comment page of a new table. Its meta tag declares UTF-8, matching the toUtf8 encoding its
// callers use, and its body is styled with the comment editor's font settings.
QString DefaultCleanerCommentPage()
{
    const QChar q = u'"';
    return QStringLiteral("<HTML><meta content=") + q + QStringLiteral("text/html; charset=utf-8") + q
        + QStringLiteral(" http-equiv=") + q + QStringLiteral("Content-Type") + q + QStringLiteral(">")
        + QStringLiteral("<BODY style=") + q + QStringLiteral("FONT-WEIGHT:")
        + (DhtmlEditorFontBold ? QStringLiteral("bold") : QStringLiteral("normal")) + QStringLiteral("; FONT-SIZE:")
        + PointsToFontSizeWord(DhtmlEditorFontSize)
        + QStringLiteral("; MARGIN-TOP:0px; MARGIN-BOTTOM:0px; MARGIN-LEFT:1px; MARGIN-RIGHT:1px; FONT-FAMILY:")
        + DhtmlEditorFontName + QStringLiteral("; ZOOM:1.0") + q + QStringLiteral(" text=#000000 bgColor=#FFFFFF>")
        + QStringLiteral("\r\n<DIV>Type your comments here. Right-click - additional options.</DIV></BODY></HTML>");
}

CleanUpWindow::CleanUpWindow(std::function<HtmlView *()> book, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_book(std::move(book))
{
    setObjectName(QStringLiteral("CleanUpF"));
    // Closing deletes the window, so the destructor runs at close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Lets dropEvent open a dropped rule file.
    setAcceptDrops(true);
    setWindowTitle(CaptionStart);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    MenuBar = new QMenuBar(this);
    layout->setMenuBar(MenuBar);

    ListDH = new CleanerTableView(this);
    // The size setting is a float in points and is rounded here; FontDlg_BookCleanerFont builds
    // the font the same way.
    ListDH->setFontFromSettings(
        QFont(CleanerFontName, qRound(CleanerFontSize), CleanerFontBold ? QFont::Bold : QFont::Normal));
    CommentDH = new HtmlView(this);
    // The pane's own menu is turned off; MnuCLeanUpComment is shown instead from the mouse-up
    // handler below.
    CommentDH->setContextMenuPolicy(Qt::NoContextMenu);
    // The border between the panes: dragging it changes the comment pane's height.
    auto *panes = new QSplitter(Qt::Vertical, this);
    panes->addWidget(ListDH);
    panes->addWidget(CommentDH);
    // Extra height goes to the grid, and the comment pane keeps its size unless its border is
    // dragged.
    panes->setStretchFactor(0, 1);
    panes->setStretchFactor(1, 0);
    panes->setSizes({260, 90});
    layout->addWidget(panes, 1);
    layout->addWidget(buildButtons());
    layout->addWidget(buildRuleSetLists());
    buildMenus();

    // The font dialog reaches the window by this name; the destructor installs an empty function
    // under it.
    InstallFontDlgCallback(TableFontCallback, [this] { FontDlg_BookCleanerFont(); });
    connect(ListDH, &CleanerTableView::contextMenuWanted, this, [this](const QPoint &at) { MnuCLeanUp->popup(at); });
    DomWindow::of(CommentDH->document()).setDocumentHandler(QStringLiteral("onmouseup"), [this](DomEvent &event) {
        // Button 2 opens the comment pop-up at the cursor.
        if (event.button == 2)
            MnuCLeanUpComment->popup(QCursor::pos());
        return true;
    });
    resize(820, 560);
    setMinimumSize(560, 360); // low enough to stand below the Corrector on a 1280 x 1024 screen
    FitControlsToText(this);
}

CleanUpWindow::~CleanUpWindow()
{
    InstallFontDlgCallback(TableFontCallback, {});
    // The temporary comment page goes with the window; closeEvent removes it too.
    QFile::remove(CommentPageFile());
}

QString CleanUpWindow::CommentPageFile() const
{
    // Running copies must not share it.
    const QString folder = InstanceTempFolder.isEmpty() ? BookCleanerFolder : InstanceTempFolder;
    // The folder is created on each call, so the path can be written at once.
    CreateFolderPath(folder);
    return folder + QStringLiteral("/$$$TmpCommentCleanUp.htm");
}

QWidget *CleanUpWindow::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    ApplyB = button("apply", row);
    // Both scope buttons end up in the same parent box, so checking one unchecks the other.
    CleanAllB = new QRadioButton(QStringLiteral("whole"), row);
    CleanSelB = new QRadioButton(QStringLiteral("selection"), row);
    LoadB = button("load", row);
    SaveB = button("save", row);
    NewB = button("new", row);
    AddB = button("add row", row);
    RemoveB = button("rem row", row);
    ComEditorB = button("editor", row);
    ShowCommB = button("show", row);
    HelpB = button("help", row);
    auto *scopes = new QWidget(row);
    auto *scopeLayout = new QVBoxLayout(scopes);
    scopeLayout->setContentsMargins(0, 0, 0, 0);
    scopeLayout->setSpacing(0);
    scopeLayout->addWidget(CleanAllB);
    scopeLayout->addWidget(CleanSelB);
    layout->addWidget(frame(QStringLiteral("loaded book"), {ApplyB, scopes}));
    layout->addWidget(frame(QStringLiteral("script"), {LoadB, SaveB, NewB}));
    layout->addWidget(frame(QStringLiteral("table"), {AddB, RemoveB}));
    layout->addWidget(frame(QStringLiteral("comment"), {ComEditorB, ShowCommB}));
    layout->addWidget(frame(QString(), {HelpB}));
    layout->addStretch(1);

    connect(ApplyB, &QPushButton::clicked, this, &CleanUpWindow::CleanUp_LoadedBook);
    for (QRadioButton *scope : {CleanAllB, CleanSelB})
        connect(scope, &QRadioButton::clicked, this, [this] { ApplyB->setEnabled(true); });
    connect(LoadB, &QPushButton::clicked, this, &CleanUpWindow::LoadCleanUpFileFromDialog);
    // An empty path saves to the current CleanerRuleFile.
    connect(SaveB, &QPushButton::clicked, this, [this] { (void)WriteCleanerRuleFile(QString()); });
    connect(NewB, &QPushButton::clicked, this, [this] { NewCleanUpTable(false); });
    connect(AddB, &QPushButton::clicked, this, [this] { ListDH->addRow(QStringLiteral("last"), false); });
    connect(RemoveB, &QPushButton::clicked, this, [this] { ListDH->removeRows(false); });
    connect(ComEditorB, &QPushButton::clicked, this, &CleanUpWindow::ShowCommentEditor);
    connect(ShowCommB, &QPushButton::clicked, this, &CleanUpWindow::showCommentInWindow);
    connect(HelpB, &QPushButton::clicked, this, &CleanUpWindow::showHelp);
    return row;
}

QWidget *CleanUpWindow::buildRuleSetLists()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each list is tied to one setting, and its `which` key must match the one that ChooseRuleSet
    // maps back to that setting.
    const struct
    {
        QComboBox **list;
        const char *caption;
        const char *which;
        QString *setting;
    } lists[] = {{&InBeforeFormatL, "input file: before formatting", "before", &ImportCleanUpRules},
                 {&InAfterFormatL, "input file: after formatting", "after", &ImportCleanUpRules2},
                 {&OutputL, "output file (fb2)", "output", &CleanUpRulesSet3}};
    for (const auto &entry : lists) {
        auto *list = new RuleSetList(row);
        *entry.list = list;
        // A list starts with only its setting's name, or with "none" when that file is gone from
        // BookCleanerFolder; the full list comes when it drops down.
        const QString name = FileExists(BookCleanerFolder + u'/' + *entry.setting) ? *entry.setting : QStringLiteral("none");
        list->addItem(name);
        layout->addWidget(frame(QString::fromLatin1(entry.caption), {list}), 1);
        QString *setting = entry.setting;
        const QString which = QString::fromLatin1(entry.which);
        // The setting is read at drop-down time, so the latest choice is the one marked.
        list->beforePopup = [this, list, setting] { FillRuleSetList(list, *setting); };
        // A choice loads that file and stores its name in the setting.
        connect(list, &QComboBox::activated, this, [this, list, which] { ChooseRuleSet(list, which); });
    }
    return row;
}

void CleanUpWindow::buildMenus()
{
    // Each menu entry runs its function with the window as context.
    const auto add = [this](QMenu *menu, const char *caption, std::function<void()> action) {
        menu->addAction(QString::fromLatin1(caption), this, std::move(action));
    };
    QMenu *script = MenuBar->addMenu(QStringLiteral("script"));
    add(script, "load", [this] { LoadCleanUpFileFromDialog(); });
    add(script, "new", [this] { NewCleanUpTable(false); });
    add(script, "import old", [this] { ImportOldCleanUpFile(); });
    script->addSeparator();
    add(script, "save as", [this] { SaveCleanUpFileAs(); });
    script->addSeparator();
    add(script, "delete", [this] { DeleteCleanUpFiles(); });

    // Builds the row commands for the menu bar and, with fromContext true, for the grid's pop-up;
    // the flag is passed on to the grid with each command.
    const auto tableCommands = [this, add](QMenu *menu, bool fromContext) {
        add(menu, "add row", [this, fromContext] { ListDH->addRow(QStringLiteral("last"), fromContext); });
        const auto addAfter = [&] {
            add(menu, "add row after", [this, fromContext] { ListDH->addRow(QStringLiteral("after"), fromContext); });
        };
        const auto addBefore = [&] {
            add(menu, "add row before", [this, fromContext] { ListDH->addRow(QStringLiteral("before"), fromContext); });
        };
        // The menu bar lists "after" first, the pop-up at the clicked row "before" first.
        if (fromContext) {
            addBefore();
            addAfter();
        } else {
            addAfter();
            addBefore();
        }
        menu->addSeparator();
        // Cut, copy and paste return a message to show; showMessage ignores an empty one.
        add(menu, "cut row", [this] { showMessage(ListDH->copyRows(true)); });
        add(menu, "copy row", [this] { showMessage(ListDH->copyRows(false)); });
        add(menu, "delete row", [this, fromContext] { ListDH->removeRows(fromContext); });
        menu->addSeparator();
        add(menu, "paste row after", [this, fromContext] { showMessage(ListDH->pasteRows(false, fromContext)); });
        add(menu, "paste row before", [this, fromContext] { showMessage(ListDH->pasteRows(true, fromContext)); });
        menu->addSeparator();
    };
    QMenu *table = MenuBar->addMenu(QStringLiteral("table"));
    tableCommands(table, false);
    add(table, "clean table", [this] { ListDH->clearTexts(); });
    table->addSeparator();
    add(table, "check all", [this] { ListDH->checkAll(true); });
    add(table, "uncheck all", [this] { ListDH->checkAll(false); });
    table->addSeparator();
    add(table, "font", [this] { ShowTableFontDialog(); });

    QMenu *comment = MenuBar->addMenu(QStringLiteral("comment"));
    add(comment, "comment editor", [this] { ShowCommentEditor(); });
    comment->addSeparator();
    add(comment, "show in window", [this] { showCommentInWindow(); });

    // The grid's pop-up, opened at the point the grid reports.
    MnuCLeanUp = new QMenu(this);
    tableCommands(MnuCLeanUp, true);
    add(MnuCLeanUp, "load", [this] { LoadCleanUpFileFromDialog(); });
    add(MnuCLeanUp, "save as", [this] { SaveCleanUpFileAs(); });
    add(MnuCLeanUp, "delete file", [this] { DeleteCleanUpFiles(); });
    MnuCLeanUp->addSeparator();
    add(MnuCLeanUp, "check all", [this] { ListDH->checkAll(true); });
    add(MnuCLeanUp, "uncheck all", [this] { ListDH->checkAll(false); });
    MnuCLeanUp->addSeparator();
    add(MnuCLeanUp, "font", [this] { ShowTableFontDialog(); });

    // The comment pane's pop-up.
    MnuCLeanUpComment = new QMenu(this);
    add(MnuCLeanUpComment, "comment editor", [this] { ShowCommentEditor(); });
    MnuCLeanUpComment->addSeparator();
    add(MnuCLeanUpComment, "show in window", [this] { showCommentInWindow(); });
}

void CleanUpWindow::showCaption(bool saved)
{
    // The caption names the current rule file and marks a table not yet written.
    setWindowTitle(CaptionStart + QStringLiteral(": ") + FileOperation(FoFileName, CleanerRuleFile)
                   + (saved ? QString() : QStringLiteral(" (NOT SAVED)")));
}

void CleanUpWindow::showMessage(const QString &text)
{
    // An empty text shows no box.
    if (!text.isEmpty())
        MyMsgBox({.Message = text, .Alignment = QStringLiteral("left")});
}

void CleanUpWindow::showComment(const QByteArray &page)
{
    // Kept so that TableShown can return the page byte for byte when it was not edited.
    m_loadedComment = page;
    const QString path = CommentPageFile();
    // The pane shows the page through a temporary file; when that file cannot be written, the pane
    // keeps what it showed.
    if (!WriteFileBytes(path, page))
        return;
    // Design mode is off for the navigation and on afterwards, so the loaded page can be edited.
    CommentDH->document().setDesignMode(QStringLiteral("off"));
    CommentDH->Navigate(path);
    CommentDH->document().setDesignMode(QStringLiteral("on"));
    ApplyCommentFont();
    // Taken after the font is applied, so the font alone does not count as an edit.
    m_commentShownVersion = CommentDH->document().contentVersion();
}

void CleanUpWindow::ApplyCommentFont()
{
    // A page without a body is left as it is.
    HtmlElement body = CommentDH->document().body();
    if (body.isNull())
        return;
    HtmlStyle style = body.style();
    style.setFontFamily(DhtmlEditorFontName);
    style.setFontSize(PointsToFontSizeWord(DhtmlEditorFontSize));
    style.setFontWeight(DhtmlEditorFontBold ? QStringLiteral("bold") : QStringLiteral("normal"));
}

void CleanUpWindow::showTable(const RuleTable &table)
{
    // An empty table shows one blank row, so the grid always has a row to edit.
    ListDH->setRows(table.rows.isEmpty() ? QList<CleanerRow> {CleanerRow()} : table.rows);
    ShowCleanUpScope(table.scope);
    showComment(table.comment);
}

RuleTable CleanUpWindow::TableShown() const
{
    RuleTable table;
    table.rows = ListDH->rows();
    table.scope = GetCleanUpScope();
    // The comment font is the reader's choice, not an edit: a comment the user
    // did not touch is kept byte for byte. An edited one is written in the charset
    // it declares, so that it reads back as it was typed.
    const bool edited = CommentDH->document().contentVersion() != m_commentShownVersion;
    table.comment = edited ? CommentDH->document().savedBytes() : m_loadedComment;
    return table;
}

qint16 CleanUpWindow::GetCleanUpScope() const
{
    // Whole book only when "whole" alone is checked; anything else, including neither checked,
    // means the selection.
    return CleanAllB->isChecked() && !CleanSelB->isChecked() ? CleanWholeBookScope : CleanSelectionScope;
}

void CleanUpWindow::ShowCleanUpScope(qint16 scope)
{
    (scope == CleanWholeBookScope ? CleanAllB : CleanSelB)->setChecked(true);
    ApplyB->setEnabled(true);
}

bool CleanUpWindow::ReadCleanerRuleFile(const QString &path)
{
    RuleTable table;
    switch (ReadRuleFile(path, table)) {
    case RuleFileRead::Missing:
        // A missing file shows nothing and changes nothing.
        return false;
    case RuleFileRead::Damaged:
        showMessage(CleanerText("cannot read file", "невозможно прочитать файл") + QStringLiteral("\r\n") + path);
        return false;
    case RuleFileRead::Read:
        break;
    }
    // Only a file that reads becomes the current one.
    CleanerRuleFile = path;
    showTable(table);
    showCaption(true);
    return true;
}

bool CleanUpWindow::WriteCleanerRuleFile(const QString &path)
{
    // A given path becomes the current file before the write, even when the write then fails;
    // SaveCleanUpFileAs puts the previous name back in that case.
    if (!path.isEmpty())
        CleanerRuleFile = path;
    RuleTable table = TableShown();
    // A rule file always gets at least one row; the blank row is added to the grid too.
    if (table.rows.isEmpty()) {
        ListDH->addRow(QStringLiteral("last"), false);
        table.rows = ListDH->rows();
    }
    if (!WriteRuleFile(CleanerRuleFile, table)) {
        showMessage(CleanerText("cannot save file", "невозможно сохранить файл") + QStringLiteral("\r\n") + CleanerRuleFile);
        return false;
    }
    showCaption(true);
    return true;
}

void CleanUpWindow::NewCleanUpTable(bool keepName)
{
    // Without keepName the table takes the name New.bcf in BookCleanerFolder and is shown as not
    // saved; with it the current name stays and the caption shows it saved.
    if (!keepName)
        CleanerRuleFile = BookCleanerFolder + QStringLiteral("/New.bcf");
    RuleTable table;
    table.rows = {CleanerRow()};
    table.scope = GetCleanUpScope();
    showTable(table);
    // showTable first shows the table's empty comment; the default page then replaces it.
    showComment(DefaultCleanerCommentPage().toUtf8());
    showCaption(keepName);
}

void CleanUpWindow::restoreProgramFolder()
{
    // Each file dialog is followed by this, which sets the current folder back to the program
    // folder.
    QDir::setCurrent(ProgramFolder);
}

void CleanUpWindow::LoadCleanUpFileFromDialog()
{
    const QStringList chosen = askForFiles(this, QStringLiteral("Load CleanUp file"), QFileDialog::ExistingFile,
                                           QFileDialog::AcceptOpen, BookCleanerFolder, RuleFileFilter);
    restoreProgramFolder();
    if (!chosen.isEmpty() && FileExists(chosen.first()))
        (void)ReadCleanerRuleFile(chosen.first());
}

void CleanUpWindow::SaveCleanUpFileAs()
{
    const QStringList chosen = askForFiles(this, QStringLiteral("Save CleanUp file as"), QFileDialog::AnyFile,
                                           QFileDialog::AcceptSave, BookCleanerFolder, RuleFileFilter, m_lastSaveAsName);
    restoreProgramFolder();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    // The name as typed is offered again by the next save-as, though the path written may differ
    // from it.
    m_lastSaveAsName = chosen.first();
    const QString path = RuleFilePathForSaveAs(chosen.first());
    // The replace question is asked here about the path actually written, which is why the
    // dialog's own question is turned off.
    if (!MayReplaceFile(path, this))
        return;
    const QString previous = CleanerRuleFile;
    if (!WriteCleanerRuleFile(path))
        CleanerRuleFile = previous;
}

void CleanUpWindow::DeleteCleanUpFiles()
{
    const QStringList chosen = askForFiles(this, QStringLiteral("Delete CleanUp file(s)"),
                                           QFileDialog::ExistingFiles, QFileDialog::AcceptOpen, BookCleanerFolder,
                                           RuleFileFilter);
    restoreProgramFolder();
    for (const QString &path : chosen) {
        if (!FileExists(path))
            continue;
        // Deleting the shown file first switches the window to a new table, so CleanerRuleFile no
        // longer names that file.
        if (QFileInfo(path) == QFileInfo(CleanerRuleFile))
            NewCleanUpTable(false);
        QFile::remove(path);
    }
}

void CleanUpWindow::ImportOldCleanUpFile()
{
    // Old tables are looked for in the user's folder when it exists.
    const QString folder = FolderExists(UserCleanUpFolder) ? UserCleanUpFolder : BookCleanerFolder;
    const QStringList chosen = askForFiles(this, QStringLiteral("Import Old CleanUp file"), QFileDialog::ExistingFile,
                                           QFileDialog::AcceptOpen, folder, QStringLiteral("Old CleanUp Files (*.dat)"));
    restoreProgramFolder();
    if (!chosen.isEmpty() && FileExists(chosen.first()))
        (void)ConvertOldCleanUpFile(chosen.first());
}

bool CleanUpWindow::ConvertOldCleanUpFile(const QString &path)
{
    RuleTable table;
    if (!ReadOldCleanUpTable(path, table)) {
        showMessage(CleanerText("cannot import file", "импорт невозможен") + QStringLiteral("\r\n") + path);
        return false;
    }
    // The imported table is written into BookCleanerFolder under the old file's name with ".bcf".
    const QString target = BookCleanerFolder + u'/' + FileOperation(FoNameWithoutExtension, path) + QStringLiteral(".bcf");
    if (!MayReplaceFile(target, this))
        return false;
    // The imported rows keep the new file's name even when the save fails, so
    // a later "save" can never write them over the rule file shown before.
    CleanerRuleFile = target;
    showTable(table);
    showComment(DefaultCleanerCommentPage().toUtf8());
    // Marked unsaved until the write below succeeds and marks it saved.
    showCaption(false);
    return WriteCleanerRuleFile(QString());
}

void CleanUpWindow::OpenDroppedFile(const QString &path)
{
    // Only ".bcf" files, in any letter case, are opened; other drops are ignored.
    if (QFileInfo(path).suffix().toLower() != u"bcf")
        return;
    // The read waits 200 ms. With the window as context, the timer is dropped if the window is
    // gone first, and the file is checked again when it fires.
    QTimer::singleShot(200, this, [this, path] {
        if (FileExists(path))
            (void)ReadCleanerRuleFile(path);
    });
}

void CleanUpWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted; the file kind is checked on drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CleanUpWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first of several dropped files is opened.
    if (!urls.isEmpty())
        OpenDroppedFile(urls.first().toLocalFile());
    event->acceptProposedAction();
}

void CleanUpWindow::FillRuleSetList(QComboBox *list, const QString &setName)
{
    // Set while the list is rebuilt, so ChooseRuleSet ignores any activation in the meantime.
    m_listFilling = true;
    list->clear();
    list->addItem(QStringLiteral("none"));
    // "none" comes first, then the folder's .bcf files sorted by name.
    const QStringList files = QDir(BookCleanerFolder).entryList({QStringLiteral("*.bcf")}, QDir::Files, QDir::Name);
    list->addItems(files);
    // The setting's file is marked if it still exists, otherwise "none".
    list->setCurrentText(FileExists(BookCleanerFolder + u'/' + setName) ? setName : QStringLiteral("none"));
    m_listFilling = false;
}

void CleanUpWindow::ChooseRuleSet(QComboBox *list, const QString &which)
{
    if (m_listFilling)
        return;
    const QString name = list->currentText();
    // "none", in any letter case, clears the choice without loading anything.
    if (name.toLower() != u"none") {
        const QString path = BookCleanerFolder + u'/' + name;
        if (!FileExists(path)) {
            showMessage(CleanerText("file not found", "файл не найден") + QStringLiteral("\r\n") + path);
            // A missing file leaves the setting as it was.
            return;
        }
        // The paths are compared as strings; the file already shown is not read again, so its
        // unsaved edits stay.
        if (path != CleanerRuleFile)
            (void)ReadCleanerRuleFile(path);
    }
    // Maps the key given in buildRuleSetLists back to its setting; any key but "before" and
    // "after" means the output set.
    QString &setting = which == u"before" ? ImportCleanUpRules : which == u"after" ? ImportCleanUpRules2 : CleanUpRulesSet3;
    // Only the file name is stored; the file itself is looked for in BookCleanerFolder.
    setting = name;
}

void CleanUpWindow::CleanUp_LoadedBook()
{
    // With no book view from the callback there is nothing to clean.
    HtmlView *view = m_book ? m_book() : nullptr;
    if (!view)
        return;
    const LoadedBookCleaning outcome =
        CleanLoadedBook(EditingContextOf(*view), ListDH->rows(), GetCleanUpScope() == CleanWholeBookScope);
    showMessage(outcome.message);
}

void CleanUpWindow::ShowTableFontDialog()
{
    // The choice comes back in the FontDlgChosen globals to FontDlg_BookCleanerFont, which the
    // dialog calls by the name in TableFontCallback.
    ShowFontDlg(TableFontCallback, CleanerFontName, PointsToFontSizeWord(CleanerFontSize),
                CleanerFontBold ? QStringLiteral("bold") : QStringLiteral("normal"),
                QStringList{"x-small", "small", "medium", "large", "x-large", "xx-large"}, QStringList{"normal", "bold"},
                0, 0, QStringLiteral(" Book Cleaner: Table Font"), 1, this, true, false);
}

void CleanUpWindow::FontDlg_BookCleanerFont()
{
    bool changed = false;
    // An empty field from the dialog leaves its setting as it is.
    if (!FontDlgChosenName.isEmpty() && FontDlgChosenName != CleanerFontName) {
        CleanerFontName = FontDlgChosenName;
        changed = true;
    }
    // A size word the table does not know gives 0 and changes nothing.
    const float points = FontDlgChosenSize.isEmpty() ? 0 : FontSizeWordToPoints(FontDlgChosenSize).toFloat();
    if (points > 0 && points != CleanerFontSize) {
        CleanerFontSize = points;
        changed = true;
    }
    if (!FontDlgChosenStyle.isEmpty()) {
        const bool bold = FontDlgChosenStyle == QLatin1String("bold");
        if (bold != SwitchOn(CleanerFontBold)) {
            // The bold setting holds -1 for bold and 0 for normal.
            CleanerFontBold = bold ? -1 : 0;
            changed = true;
        }
    }
    // The grid keeps its rows; only the font and the row height change.
    if (changed)
        ListDH->setFontFromSettings(
            QFont(CleanerFontName, qRound(CleanerFontSize), CleanerFontBold ? QFont::Bold : QFont::Normal));
}

void CleanUpWindow::ShowCommentEditor()
{
    // The editor works on the comment pane's own document, so its edits are what TableShown finds
    // changed.
    ShowDhtmlEditorDlg(&CommentDH->document(), QStringLiteral("CleanUpComment"), TwipsPerPixelX, TwipsPerPixelY,
                       QStringLiteral("Book Cleaner: Comment Editor"), 1, this);
}

void CleanUpWindow::showHelp()
{
    Show_CurrentHelp(QStringLiteral("LW_BookCleanerRus.html0"), QStringLiteral("LW_BookCleanerEng.html0"),
                     QStringLiteral("Book Cleaner \"Quick Help\""), 9000, 6000, QString(), 0, 0, 0);
}

void CleanUpWindow::showCommentInWindow()
{
    // A second temporary file beside the pane's own, holding the comment as a save would write it.
    const QString copy = FileOperation(FoFolderPart, CommentPageFile()) + QStringLiteral("$$$TmpComm.htm");
    if (!WriteFileBytes(copy, TableShown().comment))
        return;
    WbF().ShowFileInWb_NoLang(copy, QStringLiteral(" Book Cleaner Comments: ") + FileOperation(FoFileName, CleanerRuleFile),
                              0, 0, 0, 0, false, true);
}

void CleanUpWindow::closeEvent(QCloseEvent *event)
{
    QFile::remove(CommentPageFile());
    CloseHelpForm(); // the quick help of a closed window would outlive what it explains
    event->accept();
}

CleanUpWindow *CleanUpF(std::function<HtmlView *()> book, QWidget *mainWindow)
{
    return Instance.instance([&] {
        // A window of its own that goes with the main window.
        auto *window = new CleanUpWindow(std::move(book), mainWindow);
        // Shows the current rule file, or a new table when it is gone.
        if (QFileInfo(CleanerRuleFile).suffix().toLower() != u"bcf" || !window->ReadCleanerRuleFile(CleanerRuleFile))
            window->NewCleanUpTable(false);
        return window;
    });
}

std::function<void()> CleanUpFEntry(QWidget *mainWindow, std::function<HtmlView *()> book)
{
    return [mainWindow, book] {
        // Checked before CleanUpF runs, since CleanUpF makes a window when there is none.
        const bool fresh = !Instance.existing();
        CleanUpWindow *window = CleanUpF(book, mainWindow);
        // Only a newly made window is placed; one already open keeps its place and is only shown
        // and brought to the front.
        if (fresh && mainWindow) {
            PlaceFormRelativeTo(mainWindow, window, 2);
            // Wholly on a screen smaller than the window's own size, frame included.
            PlaceClientRectTw(window, ClientRectTw(window));
        }
        window->show();
        window->raise();
        window->activateWindow();
    };
}
