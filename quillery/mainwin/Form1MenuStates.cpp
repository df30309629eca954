// Menu states: the View menu's mark items, the menu bar shown or hidden, and
// the right-click menus of the editor, tables and reader, prepared and popped
// up at the mouse.
#include "quillery/mainwin/Form1.h"

#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/PopupMenuTrees.h"
#include "quillery/mainwin/PopupMenuWindow.h"
#include "quillery/mainwin/SubsystemEntries.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTimer>

namespace {

// MenuItem returns null when no action in the menu bar has the given object name, so a missing
// item is skipped rather than dereferenced.
void Enable(QAction *item, bool enabled)
{
    if (item)
        item->setEnabled(enabled);
}

// Does the same null check as Enable, but for visibility; popup items looked up by name can also
// be absent.
void Show(QAction *item, bool visible)
{
    if (item)
        item->setVisible(visible);
}

} // namespace

// The two Show items and the Hide item are always enabled opposite to each other. Only the one
// that changes the current NbspMarksShown state can be chosen.
void Form1Window::UpdateNbspMenus()
{
    Enable(MenuItem(QStringLiteral("MnShowNbsp")), !NbspMarksShown);
    Enable(MenuItem(QStringLiteral("MnShowInnerNbsp")), !NbspMarksShown);
    Enable(MenuItem(QStringLiteral("MnHideNbsp")), NbspMarksShown);
}

void Form1Window::UpdateSectionMenus()
{
    // CheckSectionMarks must run first so that SectionMarksPresent describes the current book
    // before it is read on the next line.
    CallEntry(Entries::CheckSectionMarks);
    const bool present = SectionMarksPresent;
    // A shown flag left over from an earlier book does not count once no marks are present. With
    // present false and SectionMarksShown true, Hide and Tree are disabled.
    const bool shown = present && SectionMarksShown;
    Enable(MenuItem(QStringLiteral("MnShowSections")), present);
    Enable(MenuItem(QStringLiteral("MnDeleteSections")), present);
    Enable(MenuItem(QStringLiteral("MnHideSections")), shown);
    Enable(MenuItem(QStringLiteral("MnShowSectionTree")), shown);
}

// Sets the nbsp items as if the marks were hidden, without reading NbspMarksShown; MnShowInnerNbsp
// is left unchanged.
void Form1Window::ResetMarkMenus()
{
    UpdateSectionMenus();
    Enable(MenuItem(QStringLiteral("MnShowNbsp")), true);
    Enable(MenuItem(QStringLiteral("MnHideNbsp")), false);
}

void Form1Window::ShowHideUpperMenu(const QString &action)
{
    // Only the exact text "hide" hides; "show" or any other text shows.
    const bool show = action != QLatin1String("hide");
    for (QMenu *menu : {MnFile, MnEdit, MnFormat, MnInsert, MnView, MnGo, MnTools, MnConfiguration, MnHelp})
        menu->menuAction()->setVisible(show);
    // ShowMenuBar is set to -1 while the menus are shown and 0 while they are hidden.
    ShowMenuBar = show ? -1 : 0;
    // With all nine menus hidden there is no menu bar.
    menuBar()->setVisible(show);
}

// Builds the window only on first use. QPointer turns null if the window is destroyed, so the next
// call builds a new one. Items chosen in it return to MenuCommand with the point they were chosen
// at.
PopupMenuWindow *Form1Window::PopupWindow(QPointer<PopupMenuWindow> &window, const char *name,
                                          const std::vector<MainMenuItem> &items)
{
    if (!window)
        window = new PopupMenuWindow(QLatin1String(name), items,
                                     [this](const MainMenuItem &item, const QPoint &at) { MenuCommand(item, at); },
                                     this);
    return window;
}

PopupMenuWindow *Form1Window::MenuEditorF()
{
    return PopupWindow(menuEditorF_, "MenuEditorF", EditorMenuItems());
}

PopupMenuWindow *Form1Window::MenuTableF()
{
    return PopupWindow(menuTableF_, "MenuTableF", TableMenuItems());
}

// Returns early for an existing window because the timers below are added only when the window is
// first built.
PopupMenuWindow *Form1Window::MenuReaderF()
{
    if (menuReaderF_)
        return menuReaderF_;
    PopupMenuWindow *reader = PopupWindow(menuReaderF_, "MenuReaderF", ReaderMenuItems());
    // ShowReaderContextMenu starts this timer, and the timer pops the reader menu up; the menu is
    // not popped up directly from the mouse handler.
    reader->AddTimer(QStringLiteral("TimerShowReaderMenu"), 10,
                     [reader] { reader->PopUp(QStringLiteral("MnuReaderMode")); });
    // OwnMenuCommand starts this timer for MnShowEditorMenu.
    reader->AddTimer(QStringLiteral("TimerShowEditorMenu"), 100, [this] { ShowEditorContextMenu(); });
    // OwnMenuCommand starts this timer for MnShowBookmarks after the form is shown. The timer
    // brings forward every visible top-level window named BookMarksF.
    reader->AddTimer(QStringLiteral("TimerBookmarkFocus"), 100, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("BookMarksF") && window->isVisible())
                window->activateWindow();
    });
    return reader;
}

void Form1Window::ShowEditorContextMenu()
{
    PopupMenuWindow *editor = MenuEditorF();
    // ShowHideUpperMenu sets all nine menu titles together, so the File title stands for the whole
    // bar.
    const bool barHidden = !MnFile->menuAction()->isVisible();
    Show(editor->Item(QStringLiteral("MnShowUpperMenu")), barHidden);
    Show(editor->Item(QStringLiteral("wUpMenu")), barHidden);
    // The menu opens at the last click point.
    editor->PopUp(QStringLiteral("MnFormat"), ClickPoint());
}

void Form1Window::ShowTableContextMenu(const QPoint &at)
{
    MenuTableF()->PopUp(QStringLiteral("MnuEditTable"), at);
}

void Form1Window::ShowReaderContextMenu()
{
    PopupMenuWindow *reader = MenuReaderF();
    const bool barHidden = !MnFile->menuAction()->isVisible();
    Show(reader->Item(QStringLiteral("MnShowUpperMenu")), barHidden);
    Show(reader->Item(QStringLiteral("wUpMenu")), barHidden);
    // The description item is visible only when the entry answers true.
    Show(reader->Item(QStringLiteral("MnDuredirBookDescription")),
         CallEntry(Entries::CheckForFb2Description).value);
    if (QAction *item = reader->Item(QStringLiteral("MnAutoScroll")))
        item->setText(QLatin1String(AutoScrollOn ? "stop autoscroll" : "start autoscroll"));
    // A hint while nothing scrolls; a command that stops the scrolling while it runs.
    if (QAction *item = reader->Item(QStringLiteral("MnStopAutoscroll")))
        item->setEnabled(AutoScrollOn != 0);
    if (QAction *item = reader->Item(QStringLiteral("MnShowHideAutoScroll")))
        item->setText(QLatin1String(AutoScrollSettingsShown ? "hide autoscroll settings" : "show autoscroll settings"));
    // Nothing pops up here; the popup comes from the timer's callback.
    reader->Timer(QStringLiteral("TimerShowReaderMenu"))->start();
}

// Registers these methods under their entries so that other code reaches them through CallEntry
// and RunCommand. The View menu's aboutToShow handler calls UpdateSectionMenus and UpdateNbspMenus
// this way.
void Form1Window::InstallMenuStateOwners()
{
    InstallBuiltEntry(Entries::UpdateNbspMenus, [this] { UpdateNbspMenus(); });
    InstallBuiltEntry(Entries::UpdateSectionMenus, [this] { UpdateSectionMenus(); });
    InstallBuiltEntry(Entries::ShowHideUpperMenu, [this](const QString &action) { ShowHideUpperMenu(action); });
    InstallBuiltEntry(Entries::ShowEditorContextMenu, [this] { ShowEditorContextMenu(); });
    InstallBuiltEntry(Entries::ShowTableContextMenu, [this](const QPoint &at) { ShowTableContextMenu(at); });
    InstallBuiltEntry(Entries::ShowReaderContextMenu, [this] { ShowReaderContextMenu(); });
    InstallBuiltEntry(Entries::MnuSymbolCode, [this] { MenuReaderF()->PopUp(QStringLiteral("MnuSymbolCode")); });
    InstallBuiltEntry(Entries::CustomiseToolbar, [this] { CustomiseToolbar(); });
}
