/*
 * A folder chooser window, owned by the settings window, that adds library folders. It shows a
 * checkable toolbar button for each drive from FillDriveList, skipping the empty slot 0, and a
 * folder tree from a QFileSystemModel rooted at the checked drive. Opening a drive unchecks the
 * other buttons and shows its root. "add path" puts the shown folder at the top of the settings
 * form's library list, ticked, then has that form refill its arrays. At construction it preselects
 * the drive and folder of the first ticked library path. One instance is kept through
 * SingleWindow, and ShowChoosePathF deletes it instead of showing it when the drive list could not
 * be filled.
 */
#include "tallyquest/windows/ChoosePathF.h"

#include "platform/forms/SingleWindow.h"
#include "tallyquest/engine/TallyquestGlobals.h"
#include "tallyquest/windows/SettingsF.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ModalSeam.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Holds the single chooser. The first call to instance() creates it.
SingleWindow<ChoosePathForm> chooserWindow;

// Removable, remote and CD drives get their own standard icons. Every other type code gets the
// hard disk icon.
QIcon DriveIcon(int type)
{
    QStyle *style = QApplication::style();
    switch (type) {
    case DriveRemovable:
        return style->standardIcon(QStyle::SP_DriveFDIcon);
    case DriveRemote:
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    case DriveCdRom:
        return style->standardIcon(QStyle::SP_DriveCDIcon);
    default:
        return style->standardIcon(QStyle::SP_DriveHDIcon);
    }
}

// A folder, or a mount root (which the shared folder test never reports).
bool ChooserFolderExists(const QString &path)
{
    return QFileInfo(path).isDir();
}

} // namespace

ChoosePathForm *ChoosePathF()
{
    return chooserWindow.instance([] { return new ChoosePathForm(SettingsF()); });
}

bool ChoosePathFLoaded()
{
    return chooserWindow.existing() != nullptr;
}

void ShowChoosePathF()
{
    ChoosePathForm *chooser = ChoosePathF();
    // Loaded stays false when the constructor found no drives, and then the window is discarded
    // without being shown.
    if (!chooser->Loaded) {
        delete chooser;
        return;
    }
    chooser->show();
    chooser->raise();
}

ChoosePathForm::ChoosePathForm(QWidget *owner)
    : QWidget(owner, Qt::Window)
    , folders(new QFileSystemModel(this))
{
    setWindowTitle(QStringLiteral(" Choose Path"));
    TB = new QToolBar(this);
    TB->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    Dir1 = new QTreeView(this); // empty until a drive is opened
    Dir1->header()->hide();
    FrSetPaths = new QGroupBox(this);
    AddPathB = new QPushButton(QStringLiteral("add path"), FrSetPaths);
    CloseB = new QPushButton(QStringLiteral("close"), FrSetPaths);
    auto *buttons = new QHBoxLayout(FrSetPaths);
    buttons->addWidget(AddPathB);
    buttons->addStretch();
    buttons->addWidget(CloseB);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TB);
    layout->addWidget(Dir1, 1);
    layout->addWidget(FrSetPaths);
    // The folders load in the background; the shown folder comes into view once its parent has loaded.
    connect(folders, &QFileSystemModel::directoryLoaded, this, [this] {
        if (Dir1->currentIndex().isValid())
            Dir1->scrollTo(Dir1->currentIndex());
    });
    connect(AddPathB, &QPushButton::clicked, this, [this] { AddChosenPath(SettingsF()->LibraryPathsL); });
    connect(CloseB, &QPushButton::clicked, this, &QWidget::close);

    // The minimum size is 5000 by 3500 twips less 8 and 30 pixels. The window is placed one pixel
    // in, measured in twips, from the left and the top.
    setMinimumSize(TwipsToPixelsX(5000) - 8, TwipsToPixelsY(3500) - 30);
    PlaceClientRectTw(this, {TwipsPerPixelX, TwipsPerPixelY, 5000, 3500});
    // With no drive list the constructor ends here, leaving Loaded false and the toolbar empty.
    if (!FillDriveList(Drives))
        return;
    Loaded = true;
    // Slot 0 of the drive list is the empty entry, so buttons start at 1. Each button's object
    // name holds the drive path, and DriveButton later finds the button by it.
    for (int i = 1; i < Drives.DrivePaths.size(); ++i) {
        auto *button = new QToolButton(TB);
        button->setObjectName(Drives.DrivePaths[i]);
        button->setText(Drives.DrivePaths[i] == QLatin1String("/") ? QStringLiteral("/")
                                                                   : DriveCaption(Drives.DrivePaths[i]));
        button->setToolTip(Drives.DriveTypeNames[i]);
        button->setIcon(DriveIcon(Drives.DriveTypes[i]));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        TB->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, button] { OpenDrive(button); });
    }
    PreselectFromSettings();
}

// Object names are compared without case. An empty key never matches, even if some button had an
// empty name.
QToolButton *ChoosePathForm::DriveButton(const QString &key) const
{
    for (QToolButton *button : TB->findChildren<QToolButton *>())
        if (button->objectName().compare(key, Qt::CaseInsensitive) == 0 && !key.isEmpty())
            return button;
    return nullptr;
}

// Gives an empty string until a drive has been opened, because the model is attached only then.
// With no current row it gives the drive root.
QString ChoosePathForm::ShownFolder() const
{
    if (!Dir1->model())
        return QString();
    const QModelIndex current = Dir1->currentIndex();
    return current.isValid() ? folders->filePath(current) : folders->rootPath();
}

// The tree's root is the last checked drive. When no button is checked, the root is the folder
// itself. The model is attached on first use and shows only its name column. Loading runs in the
// background, so the index can still be invalid here, and the directoryLoaded handler then scrolls
// to it.
void ChoosePathForm::ShowFolder(const QString &folder)
{
    QString root = folder;
    for (int i = 1; i < Drives.DrivePaths.size(); ++i)
        if (DriveButton(Drives.DrivePaths[i]) && DriveButton(Drives.DrivePaths[i])->isChecked())
            root = Drives.DrivePaths[i];
    if (!Dir1->model()) {
        Dir1->setModel(folders);
        for (int column = 1; column < folders->columnCount(); ++column)
            Dir1->hideColumn(column);
    }
    Dir1->setRootIndex(folders->setRootPath(root));
    const QModelIndex index = folders->index(QDir::cleanPath(folder));
    Dir1->setCurrentIndex(index);
    if (index.isValid())
        Dir1->scrollTo(index);
}

// Uses the first ticked path in the settings list. A path such as "/home/x/books/" gives the drive
// "/home/", which must also be ready and have a button. If the folder itself is missing, the
// button is unchecked again and nothing is shown.
void ChoosePathForm::PreselectFromSettings()
{
    QListWidget *list = SettingsF()->LibraryPathsL;
    QString p;
    for (int i = 0; i < list->count() && p.isEmpty(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            p = list->item(i)->text();
    if (p.trimmed().isEmpty())
        return;
    QString drive;
    if (!DriveExists(p, false, drive) || drive.isEmpty() || !IsDriveReady(drive, false, drive))
        return;
    QToolButton *button = DriveButton(drive);
    if (!button)
        return;
    button->setChecked(true);
    if (ChooserFolderExists(p))
        ShowFolder(p);
    else
        button->setChecked(false);
}

// A click that unchecks the button does nothing. If the drive is not ready or its root is not a
// folder, the button is unchecked and the user hears a beep and sees a message. The other buttons
// are unchecked first, so ShowFolder roots the tree at this drive alone. Clearing the current row
// makes ShownFolder report the drive root.
void ChoosePathForm::OpenDrive(QToolButton *button)
{
    if (!button->isChecked())
        return;
    const QString key = button->objectName();
    QString drive;
    if (!IsDriveReady(key, false, drive) || !ChooserFolderExists(key)) {
        button->setChecked(false);
        QApplication::beep();
        ShowSystemMessage(QStringLiteral("Drive ") + key + QStringLiteral(" is not ready"), QStringLiteral("Tallyquest"));
        return;
    }
    for (QToolButton *other : TB->findChildren<QToolButton *>())
        if (other != button)
            other->setChecked(false);
    ShowFolder(key);
    Dir1->setCurrentIndex(QModelIndex());
}

// With no drive opened, the shown folder is empty and the message reads "path  does not exist".
// The added entry ends in a slash, is ticked, and is inserted at row 0. The settings form then
// rebuilds its arrays from its controls.
void ChoosePathForm::AddChosenPath(QListWidget *list)
{
    QString p = ShownFolder();
    if (!ChooserFolderExists(p)) {
        ShowSystemMessage(QStringLiteral("path ") + p + QStringLiteral(" does not exist"), QStringLiteral("Tallyquest"));
        return;
    }
    const QString q = EndPathWithBackslash(p);
    auto *item = new QListWidgetItem(q);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    list->insertItem(0, item);
    SettingsF()->FillArraysFromControls();
}
