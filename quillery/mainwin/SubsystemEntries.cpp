#include "quillery/mainwin/SubsystemEntries.h"

#include "quillery/core/MainWindowServices.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/WindowOwner.h"

#include <QDialog>
#include <QHash>
#include <QWidget>

#include <functional>

namespace {

EntryRecorder *g_recorder = nullptr;

QHash<QString, std::function<bool(const QVariantList &)>> &Owners()
{
    // A function-local static, so the table is built on first use, whatever the order in which
    // other files install their owners.
    static QHash<QString, std::function<bool(const QVariantList &)>> owners;
    return owners;
}

} // namespace

void InstallEntryRecorder(EntryRecorder *recorder)
{
    g_recorder = recorder;
}

EntryAnswer entry_layer::Call(const QString &name, const QVariantList &args)
{
    // While a recorder is installed no owner is reached; installing null hands the calls back to
    // the owners.
    if (g_recorder)
        return g_recorder->Call(name, args);
    const auto owner = Owners().constFind(name);
    if (owner == Owners().cend())
        return {};
    // available is true whenever an owner exists and value is its answer, so taken() needs both.
    return {true, (*owner)(args)};
}

void InstallEntryOwner(EntryOwner owner)
{
    // An owner without a run function is ignored, and any earlier owner of that name stays.
    if (owner.run)
        Owners().insert(owner.name, std::move(owner.run));
}

void RemoveEntryOwner(const QString &name)
{
    Owners().remove(name);
}

void NotAvailableYet(const QString &name)
{
    if (StatusServices *status = InstalledStatusServices())
        status->SetStatusPanelText(QStringLiteral("msg"), QStringLiteral("not available yet: ") + name);
}

void ShowForm(QWidget *window, FormShow how, QWidget *mainWindow)
{
    if (!window)
        return;
    // A modal request for a window that is not a QDialog neither shows it nor places it.
    if (how == FormShow::Modal) {
        if (auto *dialog = qobject_cast<QDialog *>(window))
            ShowModal(dialog, mainWindow);
        return;
    }
    if (how == FormShow::Owned)
        SetWindowOwner(window, mainWindow);
    else if (how == FormShow::Shown)
        SetWindowOwner(window, nullptr);
    PlaceForShowing(mainWindow, window);
    window->show();
    window->raise();
}
