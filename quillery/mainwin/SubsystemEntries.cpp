#include "quillery/mainwin/SubsystemEntries.h"

#include "quillery/core/MainWindowServices.h"
#include "platform/forms/ModalSeam.h"

#include <QDialog>
#include <QHash>
#include <QWidget>

namespace {

EntryRecorder *g_recorder = nullptr;

QHash<QString, EntryOwner> &Owners()
{
    static QHash<QString, EntryOwner> owners;
    return owners;
}

const char *FormShowName(FormShow how)
{
    switch (how) {
    case FormShow::Owned:
        return "owned";
    case FormShow::Modal:
        return "modal";
    case FormShow::Shown:
        break;
    }
    return "shown";
}

} // namespace

void InstallEntryRecorder(EntryRecorder *recorder)
{
    g_recorder = recorder;
}

EntryAnswer CallEntry(const QString &name, const QVariantList &args)
{
    if (g_recorder)
        return g_recorder->Call(name, args);
    const auto owner = Owners().constFind(name);
    if (owner == Owners().cend())
        return {};
    return {true, (*owner)(args)};
}

void InstallEntryOwner(const QString &name, EntryOwner owner)
{
    if (owner)
        Owners().insert(name, std::move(owner));
    else
        Owners().remove(name);
}

void NotAvailableYet(const QString &name)
{
    if (StatusServices *status = InstalledStatusServices())
        status->SetStatusPanelText(QStringLiteral("msg"), QStringLiteral("not available yet: ") + name);
}

void RunCommand(const QString &name, const QVariantList &args)
{
    if (!CallEntry(name, args).available)
        NotAvailableYet(name);
}

void ShowForm(QWidget *window, FormShow how, QWidget *mainWindow)
{
    if (!window)
        return;
    if (how == FormShow::Modal) {
        if (auto *dialog = qobject_cast<QDialog *>(window))
            ShowModal(dialog, mainWindow);
        return;
    }
    const Qt::WindowFlags flags = window->windowFlags() | Qt::Window;
    if (how == FormShow::Owned && window->parentWidget() != mainWindow)
        window->setParent(mainWindow, flags);
    else if (how == FormShow::Shown && window->parentWidget())
        window->setParent(nullptr, flags);
    window->show();
    window->raise();
}

void ShowFormCommand(const QString &windowName, FormShow how)
{
    RunCommand(windowName, {QString::fromLatin1(FormShowName(how))});
}
