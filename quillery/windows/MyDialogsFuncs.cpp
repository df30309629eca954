/*
 * Opens the shared small dialogs. ShowFontDlg stores the font dialog's start values and lists in
 * the header's globals, takes a new or the shared dialog, and hands it to ShowSharedDialog, which
 * places, titles, owns and shows it. A table keyed by caller name holds the callbacks that
 * InstallFontDlgCallback fills and CallFontDlgCallback runs.
 */
#include "quillery/windows/MyDialogsFuncs.h"

#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/WindowOwner.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/windows/FontDlgF.h"
#include "quillery/windows/SimpleComboBox.h"

#include <QDialog>
#include <QFontDatabase>
#include <QHash>

#include <QString>
#include <QStringList>
#include <cmath>

namespace {

QHash<QString, std::function<void()>> &fontDlgCallbacks()
{
    // Built on first use; installing under a name that is already present replaces its callback.
    static QHash<QString, std::function<void()>> methods;
    return methods;
}

} // namespace

void ShowSharedDialog(QWidget *dialog, float left, float top, const QString &caption, qint16 showMode, QWidget *owner)
{
    if (!dialog)
        return;
    // Twips are divided by the twips per pixel and rounded: left 1500 at 15 twips per pixel gives
    // x 100. Zero or below keeps the current coordinate.
    if (left > 0)
        dialog->move(int(std::lround(left / TwipsPerPixelX)), dialog->y());
    if (top > 0)
        dialog->move(dialog->x(), int(std::lround(top / TwipsPerPixelY)));
    if (!caption.isEmpty())
        dialog->setWindowTitle(caption);
    // The owner is set only in modes 1 and 2 with a non-null owner; otherwise the dialog is given
    // no owner.
    const bool owned = owner && (showMode == 1 || showMode == 2);
    if (dialog->parentWidget() != (owned ? owner : nullptr)) {
        // The position is taken before the owner change and put back after it, so the placement
        // made above stands.
        const QPoint at = dialog->pos();
        SetWindowOwner(dialog, owned ? owner : nullptr);
        dialog->move(at);
    }
    // Mode 2 returns once ShowModal is called, skipping the placement below; a widget that is not
    // a QDialog falls through and is shown modeless.
    if (owned && showMode == 2) {
        if (auto *modal = qobject_cast<QDialog *>(dialog)) {
            ShowModal(modal, owner);
            return;
        }
    }
    PlaceForShowing(owner, dialog);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void ShowFontDlg(const QString &caller, const QString &startName, const QString &startSize,
                 const QString &startStyle, const std::optional<QStringList> &sizeList,
                 const std::optional<QStringList> &styleList, float left, float top, const QString &caption,
                 qint16 showMode, QWidget *owner, bool showApplyOnChange, bool newInstance)
{
    // The dialog fills its lists from these when it is made.
    FontDlgCaller = caller;
    FontDlgStartName = startName;
    FontDlgStartSize = startSize;
    FontDlgStartStyle = startStyle;
    FontDlgSizeList = sizeList;
    FontDlgStyleList = styleList;
    FontDlgShowApplyOnChange = showApplyOnChange;
    FontDlgWindow *dialog = nullptr;
    if (newInstance) {
        dialog = new FontDlgWindow;
        // A new dialog deletes itself when closed; the shared one stays for later calls.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        dialog = SharedFontDlg();
    }
    ShowSharedDialog(dialog, left, top, caption, showMode, owner);
}

void InstallFontDlgCallback(const QString &caller, std::function<void()> callback)
{
    if (callback)
        fontDlgCallbacks().insert(caller, std::move(callback));
    else
        fontDlgCallbacks().remove(caller);
}

void CallFontDlgCallback(const QString &caller)
{
    const auto method = fontDlgCallbacks().constFind(caller);
    if (method != fontDlgCallbacks().cend())
        (*method)();
}

void FillFontNameList(SimpleComboBox *list)
{
    if (!list)
        return;
    list->clear();
    list->addItems(QFontDatabase::families());
}
