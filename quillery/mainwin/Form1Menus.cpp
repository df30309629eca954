// The menu bar: built from the menu tree, each item reaching its routine, its
// window or the main window's own step list. Items carry no shortcut or
// mnemonic: keys reach commands only through the key chain.
#include "quillery/mainwin/Form1.h"

#include "platform/files/ProgramFolder.h"
#include "platform/process/OutsidePrograms.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/MainMenuTree.h"
#include "quillery/mainwin/PopupMenuWindow.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/windows/AboutWindow.h"
#include "quillery/windows/SmallServices.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTimer>

namespace {

// OwnMenuCommand passes these command and option numbers to HTMLread->ExecWB.
enum BrowserCommand { PrintCommand = 6, PrintPreviewCommand = 7, PageSetupCommand = 8 };
enum BrowserOption { DoDefault = 0, PromptUser = 1 };

} // namespace

void Form1Window::BuildMenus()
{
    QMenuBar *bar = menuBar();
    QHash<QString, QMenu *> menus;
    // Top menus are created with empty titles. The hash maps each object name to its menu, so the
    // items below can find their target menu by name.
    for (const auto &[name, word] : TopMenus()) {
        QMenu *menu = bar->addMenu(QString());
        menu->setObjectName(name);
        menus.insert(name, menu);
    }
    MnFile = menus.value(QStringLiteral("MnFile"));
    MnEdit = menus.value(QStringLiteral("MnEdit"));
    MnFormat = menus.value(QStringLiteral("MnFormat"));
    MnInsert = menus.value(QStringLiteral("MnInsert"));
    MnView = menus.value(QStringLiteral("MnView"));
    MnGo = menus.value(QStringLiteral("MnGo"));
    MnTools = menus.value(QStringLiteral("MnTools"));
    MnConfiguration = menus.value(QStringLiteral("MnConfiguration"));
    MnHelp = menus.value(QStringLiteral("MnHelp"));

    // Items are added in tree order. An item whose menu name is not yet in the hash is skipped, so
    // a submenu must come before the items placed in it.
    for (const MainMenuItem &item : MainMenuItems()) {
        QMenu *menu = menus.value(item.menu);
        if (!menu)
            continue;
        if (item.kind == MainMenuItem::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        if (item.kind == MainMenuItem::Kind::Submenu) {
            QMenu *submenu = menu->addMenu(item.caption);
            submenu->setObjectName(item.name);
            // Registering the submenu by name lets later items name it as their menu.
            menus.insert(item.name, submenu);
            continue;
        }
        // An "&" in a caption is shown, never a mnemonic.
        QAction *action = menu->addAction(QString(item.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setObjectName(item.name);
        // Each trigger passes its tree item and the current ClickPoint to MenuCommand, the same
        // route that popup items use.
        connect(action, &QAction::triggered, this, [this, &item] { MenuCommand(item, ClickPoint()); });
    }

    // The recent-books submenu comes from the tree. Its first entry is a checkable "Empty"
    // placeholder at index 0, and mnuRecDocs_Click ignores clicks on any entry named "Empty".
    MnuRecentBooks = menus.value(QStringLiteral("MnuRecentBooks"));
    QAction *first = MnuRecentBooks->addAction(QStringLiteral("Empty"));
    first->setCheckable(true);
    mnuRecDocs.append(first);
    connect(first, &QAction::triggered, this, [this] { mnuRecDocs_Click(0); });

    // The View title updates which section and nbsp items are enabled before it drops down.
    connect(MnView, &QMenu::aboutToShow, this, [] {
        // These calls go through entries, so InstallMenuStateOwners must have registered them
        // before the View menu first opens.
        CallEntry(Entries::UpdateSectionMenus);
        CallEntry(Entries::UpdateNbspMenus);
    });
}

QAction *Form1Window::MenuItem(const QString &name) const
{
    // findChild searches the bar's whole subtree, so actions inside submenus are found too. Popup
    // windows are children of the main window, not of the bar, so their items are not found here.
    return menuBar()->findChild<QAction *>(name);
}

void Form1Window::MenuCommand(const MainMenuItem &item, const QPoint &at)
{
    // Routine and Window items run their own command with the point. Own items are dispatched by
    // name below. Separators and submenus do nothing.
    switch (item.kind) {
    case MainMenuItem::Kind::Routine:
    case MainMenuItem::Kind::Window:
        item.command(at);
        return;
    case MainMenuItem::Kind::Own:
        OwnMenuCommand(item.name);
        return;
    case MainMenuItem::Kind::Separator:
    case MainMenuItem::Kind::Submenu:
        return;
    }
}

void Form1Window::OwnMenuCommand(const QString &name)
{
    // EmptyBookCheck reports through its out parameter; true means the command is refused.
    const auto refusedOnEmptyView = [this] {
        bool empty = false;
        EmptyBookCheck(false, empty);
        return empty;
    };
    // A dialog the user cancels leaves everything as it was and says nothing.
    const auto browserCommand = [this, &refusedOnEmptyView](int command, int option) {
        // The ExecWB result is ignored, which matches the rule above.
        if (!refusedOnEmptyView())
            (void)HTMLread->ExecWB(command, option);
    };
    // Names are matched one by one; a name not listed does nothing.
    if (name == QLatin1String("MnOpen")) {
        Open_file();
    } else if (name == QLatin1String("MnEmptyBook")) {
        OpenNewEmptyBook();
    } else if (name == QLatin1String("MnReloadBook")) {
        ReloadBook();
    } else if (name == QLatin1String("MnSave")) {
        (void)SaveCurrentHTML(CurrentHtml0File); // a failed save reports itself
    } else if (name == QLatin1String("MnMakeDuredirBookFile") || name == QLatin1String("MnMakeLeafwrightFile")) {
        // The two items share one routine and differ only in the entry they pass.
        MakeBookFileCommand(name == QLatin1String("MnMakeDuredirBookFile") ? Entries::Fb2F : Entries::MakeLwFileF);
    } else if (name == QLatin1String("MnPageSetup")) {
        browserCommand(PageSetupCommand, DoDefault);
    } else if (name == QLatin1String("MnuPrint")) {
        browserCommand(PrintCommand, PromptUser);
    } else if (name == QLatin1String("MnPrintPreview")) {
        browserCommand(PrintPreviewCommand, DoDefault);
    } else if (name == QLatin1String("MnExit")) {
        close();
    } else if (name == QLatin1String("MnPaste0")) {
        // The view pastes by itself only when neither KeepBookFormat nor ReformatHtml is set.
        // Otherwise the formatted paste runs with false here, whereas MnPasteAsText passes true.
        if (!KeepBookFormat && !ReformatHtml)
            HTMLread->ExecWB(HtmlView::PasteCommand, DoDefault);
        else
            RunCommand(Entries::PasteClipboardFormatted, false, ClickDragged());
    } else if (name == QLatin1String("MnPasteAsText")) {
        RunCommand(Entries::PasteClipboardFormatted, true, ClickDragged());
    } else if (name == QLatin1String("MnOpenNewBookR")) {
        Open_file();
    } else if (name == QLatin1String("MnShowBookmarks")) {
        ShowFormCommand(Entries::BookMarksF, FormShow::Owned);
        // MenuReaderF builds the reader window if needed, so the focus timer exists before it is
        // started.
        MenuReaderF()->Timer(QStringLiteral("TimerBookmarkFocus"))->start();
    } else if (name == QLatin1String("MnShowAutoscroll")) {
        // The settings are shown before autoscroll is started or stopped.
        RunCommand(Entries::ShowAutoScrollSettings);
        RunCommand(Entries::StartStopAutoScroll);
    } else if (name == QLatin1String("MnShowEditorMenu")) {
        // The editor's menu opens once the reader's has closed.
        MenuReaderF()->Timer(QStringLiteral("TimerShowEditorMenu"))->start();
    } else if (name == QLatin1String("MnInsertPicture")) {
        InsertPictureCommand();
    } else if (name == QLatin1String("MnBookCorrector")) {
        BookCorrectorCommand();
    } else if (name == QLatin1String("MnuShelfrove")) {
        // A missing program or a failed start shows nothing.
        (void)StartOutsideProgram(ProgramFolder + QStringLiteral("/shelfrove"), {});
    } else if (name == QLatin1String("MnSpellCheck")) {
        if (!refusedOnEmptyView())
            ShowFormCommand(Entries::SpellCheckF, FormShow::Shown);
    } else if (name == QLatin1String("MnMouseSelection")) {
        // The flag is toggled first so that the button reflects the new value.
        AdvancedMouseSelection = !AdvancedMouseSelection;
        CallEntry(Entries::UpdateMouseSelectionButton);
    } else if (name == QLatin1String("MnMode")) {
        // Asks for the opposite mode: LwEditor while in reader mode, LwReader otherwise.
        RunCommand(Entries::SwitchEditorReaderMode, ReaderMode ? QStringLiteral("LwEditor") : QStringLiteral("LwReader"));
    } else if (name == QLatin1String("MnAbout")) {
        ShowAboutWindow();
    } else if (name == QLatin1String("MnMyFirstBook")) {
        OpenSelfTeachingBook(QStringLiteral("1_MyFirstEbook.html0"));
    } else if (name == QLatin1String("MnDuredirBookPortal")) {
        // The format has no web site to open here; like a failed start of the browser, the item shows nothing.
    }
}
