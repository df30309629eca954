// The commands of the browser window's toolbar; most act on the active pane.
#include "shelfrove/browser/BrowserF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/sound/Sound.h"
#include "quillery/windows/MsgForm.h"
#include "shelfrove/browser/BrowserHistory.h"
#include "shelfrove/browser/FindTextDialog.h"
#include "shelfrove/browser/ListEditorF.h"
#include "shelfrove/browser/OuterPlacement.h"
#include "shelfrove/browser/ShelfroveDefinition.h"
#include "shelfrove/downloader/DownloaderF.h"
#include "shelfrove/help/HelpForm.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QString>

using namespace Shelfrove;

// Dispatches on the button's key, and a key matched by no branch does nothing. Back, Forward and
// Refresh beep when the active pane answers false.
void BrowserFWindow::Toolbar1_ButtonClick(const QString &key)
{
    BrowserPane *pane = ActivePane();
    if (key == QLatin1String("Back")) {
        if (!pane->GoBack())
            Beep();
    } else if (key == QLatin1String("Forward")) {
        if (!pane->GoForward())
            Beep();
    } else if (key == QLatin1String("history")) {
        // The recent menu is refilled on each press, from the library history while the library
        // pane is active and from the search history otherwise, then popped up at the mouse.
        if (LibraryPaneActive)
            FillRecentMenu(*mnuRecent);
        else
            FillSearchRecentMenu(*mnuRecent);
        mnuRecent->popup(QCursor::pos());
    } else if (key == QLatin1String("Refresh")) {
        if (!pane->Refresh())
            Beep();
    } else if (key == QLatin1String("Stop")) {
        // Stopping the search pane also clears SearchUserNavigation. Either pane then has both
        // status panels emptied.
        if (!LibraryPaneActive)
            SearchUserNavigation = false;
        pane->Stop();
        StatusPanel(1)->clear();
        StatusPanel(2)->clear();
    } else if (key == QLatin1String("Find")) {
        FindInActivePane();
    } else if (key == QLatin1String("Smaller") || key == QLatin1String("Bigger")) {
        const bool smaller = key == QLatin1String("Smaller");
        // A negative zoom level counts as 0. Smaller beeps at level 1 and Bigger beeps at
        // LargestZoomLevel; otherwise the level moves one step, so level 3 goes to 2 or 4.
        const int z = std::max(0, pane->ZoomLevel());
        if (z == (smaller ? 1 : BrowserPane::LargestZoomLevel))
            Beep();
        else
            pane->SetZoomLevel(smaller ? z - 1 : z + 1);
    } else if (key == QLatin1String("Search")) {
        // On checking, panel 1's status text is saved first. The search list window is then placed
        // 100 pixels right of and 54 pixels below this window's top-left, with pixels turned into
        // twips, and shown with the pane. Unchecking only hides the pane.
        if (ToolbarButton(key)->isChecked()) {
            SavedStatusText = StatusPanel(1)->text();
            MoveOuter(SearchF(), LeftTw(this) + 100 * TwipsPerPixelX, TopTw(this) + 54 * TwipsPerPixelY);
            ShowSearchPane(true);
            SearchF()->show();
        } else {
            ShowSearchPane(false);
        }
    } else if (key == QLatin1String("Show search window")) {
        // Unchecking this button also unchecks Search, but checking it leaves Search as it is.
        if (!ToolbarButton(key)->isChecked())
            ToolbarButton(QStringLiteral("Search"))->setChecked(false);
        ShowSearchPane(ToolbarButton(key)->isChecked());
    } else if (key == QLatin1String("Libraries")) {
        // The library list goes 130 pixels right and 54 down from the window's corner, converted
        // to twips.
        MoveOuter(LibsF(), LeftTw(this) + 130 * TwipsPerPixelX, TopTw(this) + 54 * TwipsPerPixelY);
        LibsF()->show();
    } else if (key == QLatin1String("Add")) {
        AddActivePage();
    } else if (key == QLatin1String("Help")) {
        // Passes the Russian page, the English page, the caption and a size of 7000 by 5000 twips.
        Show_CurrentHelp(ProgramFolder + QStringLiteral("/help/ShelfroveHelpRus.htm"),
                         ProgramFolder + QStringLiteral("/help/ShelfroveHelpEng.htm"), QStringLiteral("Shelfrove Help"),
                         7000, 5000);
    }
}

// The web search view and its separator are shown or hidden together, and Form_Resize then lays
// the window out again.
void BrowserFWindow::ShowSearchPane(bool shown)
{
    WebSearch->setVisible(shown);
    Separator->setVisible(shown);
    Form_Resize();
}

// The pane's own find window stands in for the control's: it searches the active pane.
void BrowserFWindow::FindInActivePane()
{
    // The page takes focus first. A single find dialog is made on first use and kept, and it is
    // pointed again at whichever pane is active on each call.
    BrowserPane *pane = ActivePane();
    pane->FocusPage();
    if (!findDialog)
        findDialog = new FindTextDialog(this);
    findDialog->SetPane(pane);
    findDialog->show();
    findDialog->raise();
    findDialog->activateWindow();
}

void BrowserFWindow::AddActivePage()
{
    // The page goes to the list of the active pane, and that list's window is placed as the
    // toolbar places it. The search list window is shown even when nothing was added; the library
    // window is shown by AddLink only on success.
    if (LibraryPaneActive) {
        MoveOuter(LibsF(), LeftTw(this) + 130 * TwipsPerPixelX, TopTw(this) + 54 * TwipsPerPixelY);
        if (!AddLinkFromBrowser(Browser->LocationName(), Browser->LocationURL()))
            MyMsgBox(QStringLiteral("bad link, nothing added"));
    } else {
        MoveOuter(SearchF(), LeftTw(this) + 100 * TwipsPerPixelX, TopTw(this) + 54 * TwipsPerPixelY);
        if (!AddLinkFromBrowser1(WebSearch->LocationName(), WebSearch->LocationURL()))
            MyMsgBox(QStringLiteral("bad link, nothing added"));
        SearchF()->show();
    }
}
