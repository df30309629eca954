#include "quillery/readerwin/ReaderWindows.h"

#include "quillery/readerwin/ColourPickerWindow.h"
#include "quillery/reader/ColourTargets.h"
#include "quillery/reader/ReaderScreen.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/SettingsGlobals.h"

#include <QPointer>

std::vector<std::pair<QString, std::function<bool(const QVariantList &)>>> ReaderWindowOwners(const ReaderWindowHooks &hooks)
{
    std::vector<std::pair<QString, std::function<bool(const QVariantList &)>>> owners;
    auto picker = std::make_shared<QPointer<ColourPickerWindow>>();
    owners.emplace_back(QStringLiteral("ColorsF1"), [hooks, picker](const QVariantList &) {
        if (!*picker) {
            ColourPickerSetup setup;
            setup.targets = ColourTargetsFor(ReaderMode);
            setup.firstTarget = setup.targets.first();
            setup.tablePath = ProgramFolder + QStringLiteral("/ColorTable.dat");
            ReaderScreen *screen = hooks.screen;
            setup.apply = [screen](const QString &target, const QString &colour) {
                ApplyColourToTarget(screen->view(), screen->progressBar(), target, colour);
            };
            const auto page = [](const char *name) { return ProgramFolder + QStringLiteral("/help/") + QLatin1String(name); };
            if (hooks.showHelp)
                setup.help = [hooks, page] {
                    hooks.showHelp({page("LeafwrightColorsHelpRus.htm"), page("LeafwrightColorsHelpEng.htm"),
                                    QStringLiteral("HTML colors \"Quick Help\""), 0, 0, QString(), 0, 0});
                };
            *picker = new ColourPickerWindow(setup);
            (*picker)->show();
            (*picker)->placeBeside(hooks.mainWindow);
        }
        (*picker)->show();
        (*picker)->raise();
        (*picker)->activateWindow();
        return true;
    });
    return owners;
}
