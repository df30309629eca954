/*
 * Shows the help page in a QTextBrowser window that SingleWindow makes once. Form_Load checks that
 * the page exists; when it is missing, the user gets a message and ShowHelpForm returns null. On
 * the first show, once the page is laid out, the window scrolls to the section whose request flag
 * is set, and clears that flag.
 */
#include "quillery/windows/HelpPageViewer.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/SingleWindow.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/TextConstants.h"
#include "quillery/windows/MsgForm.h"

#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

namespace {

SingleWindow<ShowHelpFormWindow> g_helpForm;

// Where each section of the help page starts, as a fraction of the page's height.
struct SectionRequest
{
    bool *request;
    double fraction;
};

} // namespace

ShowHelpFormWindow::ShowHelpFormWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    HelpRead = new QTextBrowser(this);
    HelpRead->setObjectName(QStringLiteral("HelpRead"));
    HelpRead->setOpenLinks(true);
    resize(640, 480);
}

bool ShowHelpFormWindow::Form_Load()
{
    helpPagePath_ = ProgramFolder + QStringLiteral("/PagemoorHelp.htm");
    // A missing page is reported here, and the caller deletes the window.
    if (!FileExists(helpPagePath_)) {
        MyMsgBox(QStringLiteral("help file not found") + CrLf
                 + QStringLiteral("re-install Pagemoor to be able to use the help"));
        return false;
    }
    HelpRead->setGeometry(0, 0, width(), height());
    HelpRead->setSource(QUrl::fromLocalFile(helpPagePath_));
    // When both flags are set, the downloader's title wins because it is set last.
    if (HelpPageBrowser)
        setWindowTitle(QStringLiteral("Shelfrove help"));
    if (HelpPageDownloader)
        setWindowTitle(QStringLiteral("Tovrelay help"));
    return true;
}

void ShowHelpFormWindow::HelpRead_DocumentComplete()
{
    // Lays the page out at the viewport's width, so that the height matches what is shown.
    HelpRead->document()->setTextWidth(HelpRead->viewport()->width());
    const double height = HelpRead->document()->size().height();
    const SectionRequest requests[] = {
        {&HelpPageSection1, 0.203},
        {&HelpPageSection2, 0.268},
        {&HelpPageBrowser, 0.466},
        {&HelpPageDownloader, 0.76},
    };
    // Each set flag scrolls the page and is cleared; when several are set, the last one's position
    // stands. For example, HelpPageBrowser on a page 10000 px high scrolls to 4660.
    for (const SectionRequest &r : requests) {
        if (!*r.request)
            continue;
        HelpRead->verticalScrollBar()->setValue(static_cast<int>(r.fraction * height));
        *r.request = false;
    }
}

void ShowHelpFormWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The browser always fills the whole window.
    HelpRead->setGeometry(0, 0, width(), height());
}

void ShowHelpFormWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page is complete once it is laid out in the shown window; only then can its sections be reached.
    if (!pageComplete_ && !helpPagePath_.isEmpty()) {
        // Set before scrolling, so that later shows keep the user's position.
        pageComplete_ = true;
        HelpRead_DocumentComplete();
    }
}

ShowHelpFormWindow *ShowHelpForm()
{
    return g_helpForm.instance([]() -> ShowHelpFormWindow * {
        auto *form = new ShowHelpFormWindow;
        if (!form->Form_Load()) {
            // A window that failed to load is not kept.
            delete form;
            return nullptr;
        }
        return form;
    });
}

void UnloadShowHelpForm()
{
    // When no window exists, deleting null does nothing.
    delete g_helpForm.existing();
}
