#include "platform/forms/BrowseForFolder.h"

#include "platform/forms/ModalSeam.h"

#include <QDir>
#include <QFileDialog>

QString BrowseForFolder(const QString &title)
{
    QFileDialog dialog(nullptr, title, QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QStringLiteral("0");
    return dialog.selectedFiles().first();
}
