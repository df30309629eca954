/*
 * Runs a folder-only Qt dialog modally through ShowModal and returns the chosen path, with "0"
 * meaning no choice.
 */
#include "platform/forms/BrowseForFolder.h"

#include "platform/forms/ModalSeam.h"

#include <QDir>
#include <QFileDialog>

QString BrowseForFolder(const QString &title, QWidget *owner)
{
    QFileDialog dialog(nullptr, title, QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An accepted dialog with nothing selected also gives "0", so callers check that one value.
    if (ShowModal(&dialog, owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QStringLiteral("0");
    return dialog.selectedFiles().first();
}
