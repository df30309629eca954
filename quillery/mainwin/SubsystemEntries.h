#pragma once

// The one layer through which the main window calls routines and windows of
// other subsystems. Each entry forwards to its owner once the owner is built;
// until then nothing answers and the caller chooses the stand-in:
//   - a command the user asked for shows "not available yet: " and the name
//     in the "msg" panel (NotAvailableYet);
//   - a taker that would have cancelled the view's own action leaves the key
//     or the drag to the view;
//   - a routine the handlers call on their own does nothing.
// A test puts a recorder in front of the layer: it sees every call and may
// answer in place of the owner.

#include <QString>
#include <QVariantList>

#include <functional>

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

// The owner of a routine or window, once built: called with the entry's arguments, it
// answers whether it took the call.
using EntryOwner = std::function<bool(const QVariantList &args)>;
// Installs `owner` for `name`; an empty owner removes it.
void InstallEntryOwner(const QString &name, EntryOwner owner);

// Calls the named routine (or shows the named window) with its arguments.
EntryAnswer CallEntry(const QString &name, const QVariantList &args = {});

// The stand-in of a command the user asked for.
void NotAvailableYet(const QString &name);
// Calls the entry as a user's command: when nobody answers, says it is not available yet.
void RunCommand(const QString &name, const QVariantList &args = {});

// How another window is opened: without an owner, owned by the main window (it stays above it), or modal.
enum class FormShow { Shown, Owned, Modal };
// Opens `window` the given way; a modal one goes through the modal seam.
void ShowForm(QWidget *window, FormShow how, QWidget *mainWindow);
// The command that opens the named window of another subsystem.
void ShowFormCommand(const QString &windowName, FormShow how);
