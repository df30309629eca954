#pragma once

// The one layer through which the main window calls routines and windows of
// other subsystems, each through its declaration in quillery/core/MainWindowEntries.h.
// Each entry forwards to its owner once the owner is installed; until then nothing
// answers and the caller chooses the stand-in:
//   - a command the user asked for shows "not available yet: " and the name
//     in the "msg" panel (NotAvailableYet);
//   - a taker that would have cancelled the view's own action leaves the key
//     or the drag to the view;
//   - a routine the handlers call on their own does nothing.
// A test puts a recorder in front of the layer: it sees every call, by name and
// arguments, and may answer in place of the owner.

#include "quillery/core/MainWindowEntries.h"

#include <QString>
#include <QVariantList>

#include <type_traits>

class QWidget;

// An entry's outcome: whether an owner (or a recorder) answered, and what it answered.
struct EntryAnswer
{
    bool available = false;
    bool value = false;
    // Taken: an owner answered and claimed the call.
    bool taken() const { return available && value; }
};

class EntryRecorder
{
public:
    virtual ~EntryRecorder() = default;
    // Every call of the layer, by routine or window name; the answer stands for the owner's.
    virtual EntryAnswer Call(const QString &name, const QVariantList &args) = 0;
};

void InstallEntryRecorder(EntryRecorder *recorder);

// Installs an owner bound to its entry (Entry::Own); a second one for the same entry replaces it.
void InstallEntryOwner(EntryOwner owner);
void RemoveEntryOwner(const QString &name);

namespace entry_layer {
EntryAnswer Call(const QString &name, const QVariantList &args);
} // namespace entry_layer

// Calls the routine (or shows the window) with its arguments.
template<typename... Args>
EntryAnswer CallEntry(const Entry<Args...> &entry, std::type_identity_t<Args>... args)
{
    return entry_layer::Call(entry.Name(), entry.Pack(args...));
}

// The stand-in of a command the user asked for.
void NotAvailableYet(const QString &name);
// Calls the entry as a user's command: when nobody answers, says it is not available yet.
template<typename... Args>
void RunCommand(const Entry<Args...> &entry, std::type_identity_t<Args>... args)
{
    if (!CallEntry(entry, args...).available)
        NotAvailableYet(entry.Name());
}

// Opens `window` the given way; a modal one goes through the modal seam.
void ShowForm(QWidget *window, FormShow how, QWidget *mainWindow);
// The command that opens a window of another subsystem.
inline void ShowFormCommand(const WindowEntry &window, FormShow how)
{
    RunCommand(window, how);
}
