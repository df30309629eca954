#include "platform/forms/WindowOwner.h"

#include <QDialog>
#include <QWidget>

namespace {

// Hints that shape the title bar; a window given none of them gets the toolkit's defaults for its type.
constexpr Qt::WindowFlags TitleBarHints = Qt::CustomizeWindowHint | Qt::FramelessWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
    | Qt::WindowContextHelpButtonHint;

} // namespace

Qt::WindowFlags OwnedWindowFlags(const QWidget *owner, Qt::WindowFlags hints)
{
    hints &= ~Qt::WindowType_Mask;
    // A dialog's defaults have no minimise or maximise button: a plain window's are asked for by name.
    if (!(hints & TitleBarHints))
        hints |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
            | Qt::WindowCloseButtonHint;
    return (owner ? Qt::Dialog : Qt::Window) | hints;
}

void SetWindowOwner(QWidget *window, QWidget *owner)
{
    if (!window)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    if (qobject_cast<QDialog *>(window))
        flags |= Qt::Dialog;
    else if (type == Qt::Widget || type == Qt::Window || type == Qt::Dialog)
        flags = OwnedWindowFlags(owner, flags);
    // Reparenting hides a shown window: done only when something changes.
    if (window->parentWidget() != owner || !window->isWindow()
        || type != Qt::WindowType(int(flags & Qt::WindowType_Mask)))
        window->setParent(owner, flags);
}
