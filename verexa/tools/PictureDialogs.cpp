/*
 * Asks for one existing file through a Qt (not native) file dialog shown by ShowModal; the image
 * and schema requests differ only in title, starting folder, filters and proposed name. Both
 * return an empty string when the dialog is not accepted.
 */
#include "verexa/tools/PictureDialogs.h"

#include "platform/forms/ModalSeam.h"
#include "quillery/core/FileOperations.h"
#include "verexa/core/VerexaSettings.h"

#include <QDir>
#include <QFileDialog>

namespace verexa {

namespace {

QString askFile(QWidget *owner, const QString &title, const QString &folder, const QString &filters,
                const QString &name)
{
    // A starting folder that does not exist falls back to the home folder.
    QFileDialog dialog(owner, title, QDir(folder).exists() ? folder : QDir::homePath(), filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!name.isEmpty())
        dialog.selectFile(name);
    // A dialog accepted with no file selected also gives the empty string.
    if (ShowModal(&dialog, owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString AskImageFileName(QWidget *owner, const QString &href)
{
    const QString png = QStringLiteral("PNG - Portable Network Graphics (*.png)");
    const QString jpg = QStringLiteral("JPG - JPEG (*.jpg)");
    const QString extension = FileOperation(FoExtension, href).toLower();
    QString filters;
    // The first filter is the one the dialog starts with. An href "cover.PNG" gives "(*.png)"
    // first and then the named PNG filter; any other extension offers both types, with JPEG named
    // first.
    if (extension == QLatin1String("png"))
        filters = QStringLiteral("(*.png);;") + png;
    else if (extension == QLatin1String("jpg"))
        filters = QStringLiteral("(*.jpg);;") + jpg;
    else
        filters = QStringLiteral("(*.jpg *.png);;") + jpg + QStringLiteral(";;") + png;
    return askFile(owner, QStringLiteral("Add New Image Resource"), Settings.LastImageFolder, filters, QString());
}

QString AskSchemaFileName(QWidget *owner)
{
    // Starts in the folder part of the current schema path.
    return askFile(owner, QStringLiteral("Load new Duredir Book Schema"),
                   FileOperation(FoFolderPart, Settings.SchemaFilePath),
                   QStringLiteral("Duredir Book Shemes Files (*.xsd)"), QStringLiteral("DuredirBook"));
}

} // namespace verexa
