/*
 * Builds the reader's menu-entry owners, which open the colour picker, the font window, the reader
 * preferences, the element colours, zoom and the auto-scroll settings. Each modeless window is
 * held in a shared QPointer. Its entry creates the window only while that pointer is null and
 * otherwise raises the one already open. Delete-on-close windows turn the pointer null when they
 * are closed. The picker's pointer is shared with the preferences window, and the preferences
 * pointer is read by the picker's apply callback. A reader mode switch closes the font and
 * preferences windows and only hides the auto-scroll window.
 */
#include "quillery/readerwin/ReaderWindows.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/reader/ColourTargets.h"
#include "quillery/reader/ReaderGlobals.h"
#include "quillery/reader/ReaderScreen.h"
#include "quillery/readerwin/AutoScrollWindow.h"
#include "quillery/readerwin/ChangeFontWindow.h"
#include "quillery/readerwin/ColourPickerWindow.h"
#include "quillery/readerwin/ElementColoursWindow.h"
#include "quillery/readerwin/ReaderPreferencesWindow.h"
#include "quillery/readerwin/UserSizeWindow.h"
#include "quillery/readerwin/ZoomWindow.h"

#include <QCursor>
#include <QDir>
#include <QFontDialog>
#include <QMainWindow>
#include <QStatusBar>

#include <QPointer>
#include <QString>
#include <memory>

std::vector<EntryOwner> ReaderWindowOwners(const ReaderWindowHooks &hooks)
{
    std::vector<EntryOwner> owners;
    // These pointers are shared by the lambdas below, which outlive this function inside the
    // returned owners.
    auto picker = std::make_shared<QPointer<ColourPickerWindow>>();
    auto preferences = std::make_shared<QPointer<ReaderPreferencesWindow>>();
    // Opened from the reader preferences, the picker preselects the progress bar's colour.
    const auto showPicker = [hooks, picker, preferences](bool forProgress) {
        if (!*picker) {
            ColourPickerSetup setup;
            setup.targets = ColourTargetsFor(ReaderMode);
            // The progress target is preselected only when the mode has more than two targets.
            // QList::value turns an index out of range into an empty target name.
            const bool progress = forProgress && setup.targets.size() > 2;
            setup.firstTarget = setup.targets.value(progress ? 2 : 0);
            setup.tablePath = ProgramFolder + QStringLiteral("/ColorTable.dat");
            ReaderScreen *screen = hooks.screen;
            // Colours are applied to the screen as they are picked. There is no separate confirm
            // step here.
            setup.apply = [screen, preferences](const QString &target, const QString &colour) {
                ApplyColourToTarget(*screen, target, colour);
                // A progress colour shows the bars: an open preferences window must not save them hidden.
                if (IsProgressTarget(target) && *preferences)
                    (*preferences)->ShowProgressB->setChecked(true);
            };
            // The help viewer takes bare page names from the program's help folder.
            if (hooks.showHelp)
                setup.help = [hooks] {
                    hooks.showHelp(QStringLiteral("LeafwrightColorsHelpRus.htm"), QStringLiteral("LeafwrightColorsHelpEng.htm"),
                                    QStringLiteral("HTML colors \"Quick Help\""), 0, 0, QString(), 0, 0);
                };
            // The picker's help goes with it, as with the other dialogs that open one.
            setup.closed = hooks.closeHelp;
            *picker = new ColourPickerWindow(setup);
            PlaceForShowing(hooks.mainWindow, *picker); // where it finds no room right of the main window
            (*picker)->show();
            (*picker)->placeBeside(hooks.mainWindow);
        }
        (*picker)->show();
        (*picker)->raise();
        (*picker)->activateWindow();
    };
    // Opened from its own entry, the picker starts at the first target.
    owners.push_back(Entries::ColorsF1.Own([showPicker](FormShow) { showPicker(false); }));
    auto fonts = std::make_shared<QPointer<ChangeFontWindow>>();
    // A mode switch ends the window: its undo values belong to the mode it was opened in.
    QObject::connect(hooks.screen, &ReaderScreen::modeSwitching, hooks.screen, [fonts] {
        if (*fonts)
            (*fonts)->close();
    });
    owners.push_back(Entries::FontsReaderF.Own([hooks, fonts](FormShow) {
        if (!*fonts) {
            ChangeFontSetup setup;
            setup.folder = ProgramFolder;
            if (hooks.showHelp)
                setup.help = [hooks] {
                    hooks.showHelp(QStringLiteral("LeafwrightChangeFontHelpRus.htm"), QStringLiteral("LeafwrightChangeFontHelpEng.htm"),
                                    QStringLiteral("Fonts \"Quick Help\""), 0, 0, QString(), 0, 0);
                };
            setup.closeHelp = hooks.closeHelp;
            setup.chooseFont = [](QWidget *owner) {
                QFontDialog dialog(owner);
                // A cancelled font dialog gives an empty family name.
                return ShowModal(&dialog, owner) == QDialog::Accepted ? dialog.selectedFont().family() : QString();
            };
            *fonts = new ChangeFontWindow(*hooks.screen, setup);
            (*fonts)->setAttribute(Qt::WA_DeleteOnClose);
            PlaceForShowing(hooks.mainWindow, *fonts); // where it finds no room right of the main window
            (*fonts)->show();
            (*fonts)->placeBeside(hooks.mainWindow);
        }
        (*fonts)->show();
        (*fonts)->raise();
        (*fonts)->activateWindow();
        return true;
    }));
    QObject::connect(hooks.screen, &ReaderScreen::modeSwitching, hooks.screen, [preferences] {
        if (*preferences)
            (*preferences)->close();
    });
    owners.push_back(Entries::ReaderPreferencesF.Own([hooks, preferences, showPicker](FormShow) {
        if (!*preferences) {
            ReaderPreferencesSetup setup;
            setup.mainWindow = hooks.mainWindow;
            setup.showColourPicker = [showPicker] { showPicker(true); };
            if (hooks.showHelp)
                setup.help = [hooks] {
                    hooks.showHelp(QStringLiteral("LeafwrightHelpRus.htm"), QStringLiteral("LeafwrightHelpEng.htm"),
                                    QStringLiteral("Leafwright Main Help"), 9000, 8000, QStringLiteral("_reader"), 0, 0);
                };
            setup.closeHelp = hooks.closeHelp;
            // The user size window is modal, opened at the preferences window's position. The
            // status bar height is passed only when the main window is a QMainWindow.
            setup.showUserSize = [hooks](QWidget *over) {
                BookPageMetrics metrics;
                if (auto *window = qobject_cast<QMainWindow *>(hooks.mainWindow); window && window->statusBar())
                    metrics.statusHeight = window->statusBar()->height();
                metrics.viewTopMargin = PageTopMargin;
                UserSizeWindow size(hooks.mainWindow, metrics);
                size.move(over->pos());
                return ShowModal(&size, over) == QDialog::Accepted;
            };
            *preferences = new ReaderPreferencesWindow(*hooks.screen, setup, hooks.mainWindow);
            (*preferences)->setAttribute(Qt::WA_DeleteOnClose);
            (*preferences)->show();
            (*preferences)->placeAt(QCursor::pos());
        }
        (*preferences)->show();
        (*preferences)->raise();
        (*preferences)->activateWindow();
        return true;
    }));

    owners.push_back(Entries::ColorElementsF.Own([hooks](FormShow) {
        // The preview page is written into this instance's temp folder, so the folder is created
        // first.
        const QString folder = InstanceTempFolderPath();
        QDir().mkpath(folder);
        std::function<void()> help;
        if (hooks.showHelp)
            help = [hooks] {
                hooks.showHelp(QStringLiteral("LeafwrightColorsHelpRus.htm"), QStringLiteral("LeafwrightColorsHelpEng.htm"),
                                QStringLiteral("HTML colors \"Quick Help\""), 0, 0, QString(), 0, 0);
            };
        // A new modal window is made on each use. It lives only until ShowModal returns, and its
        // result is not used.
        ElementColoursWindow window(ProgramFolder + QStringLiteral("/ColorTable.dat"),
                                    QDir(folder).filePath(QStringLiteral("BookElementsPreview.htm")), help);
        ShowModal(&window, hooks.mainWindow);
        // However it was closed, the help viewer it may have opened goes with it.
        if (hooks.closeHelp)
            hooks.closeHelp();
        return true;
    }));

    auto zoom = std::make_shared<QPointer<ZoomWindow>>();
    owners.push_back(Entries::ZoomF.Own([hooks, zoom](FormShow) {
        if (!*zoom) {
            *zoom = new ZoomWindow(*hooks.screen, hooks.mainWindow);
            (*zoom)->setAttribute(Qt::WA_DeleteOnClose);
            // Placed only when first created. A reopened zoom window keeps the place it had.
            PlaceForShowing(hooks.mainWindow, *zoom);
        }
        (*zoom)->show();
        (*zoom)->raise();
        (*zoom)->activateWindow();
        return true;
    }));

    // Hidden, the settings window keeps its unit, speed and place; closed, it starts afresh.
    auto scroll = std::make_shared<QPointer<AutoScrollWindow>>();
    const auto showScroll = [hooks, scroll] {
        if (!*scroll) {
            *scroll = new AutoScrollWindow(hooks.mainWindow);
            (*scroll)->setAttribute(Qt::WA_DeleteOnClose);
            HtmlView &view = hooks.screen->view();
            // Closed, the window hands the keyboard back to the book the user reads.
            QObject::connect(*scroll, &AutoScrollWindow::closed, &view, [&view] {
                view.activateWindow();
                view.setFocus(Qt::OtherFocusReason);
            });
            (*scroll)->show();
            (*scroll)->placeAt(QRect(view.mapToGlobal(QPoint(0, 0)), view.size()));
        }
        (*scroll)->show();
        // This flag is what the toggle entry reads to decide between hiding and showing.
        AutoScrollSettingsShown = true;
    };
    // The settings window belongs to the reader: leaving it hides the window, as its menu entry does.
    QObject::connect(hooks.screen, &ReaderScreen::modeSwitching, hooks.screen, [scroll](bool toReader) {
        // Only leaving the reader hides the window. Switching back to the reader does not show it
        // again.
        if (!toReader && *scroll) {
            (*scroll)->hide();
            AutoScrollSettingsShown = false;
        }
    });
    owners.push_back(Entries::ShowAutoScrollSettings.Own([showScroll] {
        showScroll();
        return true;
    }));
    owners.push_back(Entries::ToggleAutoScrollSettings.Own([showScroll, scroll] {
        // A flag that is set while the window is already gone falls through to showScroll, which
        // creates a fresh window.
        if (AutoScrollSettingsShown && *scroll) {
            (*scroll)->hide();
            AutoScrollSettingsShown = false;
        } else {
            showScroll();
        }
        return true;
    }));
    return owners;
}
