/*
 * Runs the Find Book window: a name mask, a folder box tied to a drive list and a folder tree, and
 * a sorted result list. SearchForBook walks one folder, or each local disk root, with
 * FindBooksInFolderTree. Matches go to a FoundFileGroups, which inserts them sorted into
 * FoundBooksL in growing groups. The feedback keeps each walk on its starting volume and stops it
 * once a newer search supersedes it. Open and edit first flush the pending matches, then act on
 * the selected path if that file still exists. The search folder is shared through
 * FindBookSearchFolder, which is read at load and written at close.
 */
#include "quillery/bookwin/FindBookF.h"

#include "platform/forms/SingleWindow.h"
#include "platform/sound/Sound.h"
#include "quillery/bookwin/BookWindowHost.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FolderWalkers.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QString>
#include <QStringList>
#include <QTreeView>

namespace {

SingleWindow<FindBookWindow> findBookWindow;

// Folder walks of one disk do not wander into the disks mounted inside it.
std::function<bool(const QString &)> staysOnVolumeOf(const QString &root)
{
    // The volume root is found once and each folder is compared with it, so a separately mounted
    // /home is left out of a walk of /.
    const QString volume = QStorageInfo(root).rootPath();
    return [volume](const QString &folder) { return QStorageInfo(folder).rootPath() == volume; };
}

} // namespace

bool IsLocalDiskVolume(const QString &device, const QString &fileSystemType)
{
    // Only /dev devices count, and loop devices are left out.
    if (!device.startsWith(QLatin1String("/dev/")) || device.startsWith(QLatin1String("/dev/loop")))
        return false;
    static const QStringList notLocal = {QStringLiteral("nfs"),   QStringLiteral("nfs4"),   QStringLiteral("cifs"),
                                         QStringLiteral("smb3"),  QStringLiteral("smbfs"),  QStringLiteral("sshfs"),
                                         QStringLiteral("9p"),    QStringLiteral("squashfs"), QStringLiteral("tmpfs"),
                                         QStringLiteral("overlay"), QStringLiteral("iso9660")};
    // Network, pseudo and image types and any fuse* type are refused: /dev/sda1 with ext4 passes,
    // /dev/sdb1 with fuseblk does not.
    return !notLocal.contains(fileSystemType) && !fileSystemType.startsWith(QLatin1String("fuse"));
}

QStringList LocalDiskRoots()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()
            && IsLocalDiskVolume(QString::fromLocal8Bit(volume.device()), QString::fromLocal8Bit(volume.fileSystemType()))
            && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    return roots;
}

FindBookWindow::FindBookWindow()
    : found_([this](const QString &path) { InsertPathSorted(FoundBooksL, path); })
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Leafwright \"Find Book\""));
    FindWhatB = new QLineEdit(this);
    SearchInB = new QLineEdit(this);
    Drive1 = new QComboBox(this);
    Drive1->addItems(LocalDiskRoots());
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setRootPath(QString());
    Dir1 = new QTreeView(this);
    Dir1->setModel(folders_);
    // Only the name column stays; the size, type and date columns are hidden.
    for (int column = 1; column < folders_->columnCount(); ++column)
        Dir1->hideColumn(column);
    Dir1->setHeaderHidden(true);
    FindB = new QPushButton(QStringLiteral("find"), this);
    StopB = new QPushButton(QStringLiteral("stop"), this);
    FoundBooksL = new QListWidget(this);
    Label3 = new QLabel(this);
    Label3->setFont(QFont(QStringLiteral("Courier New")));
    OpenB = new QPushButton(QStringLiteral("open"), this);
    EditB = new QPushButton(QStringLiteral("edit"), this);
    // Find waits for a mask, open and edit wait for a selection, and stop waits for a search.
    for (QPushButton *b : {FindB, StopB, OpenB, EditB})
        b->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("search for"), this), 0, 0);
    layout->addWidget(FindWhatB, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("search in"), this), 1, 0);
    layout->addWidget(SearchInB, 1, 1);
    layout->addWidget(Drive1, 2, 0, 1, 2);
    layout->addWidget(Dir1, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FindB);
    buttons->addWidget(StopB);
    buttons->addStretch();
    buttons->addWidget(Label3);
    buttons->addStretch();
    buttons->addWidget(OpenB);
    buttons->addWidget(EditB);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->addWidget(FoundBooksL, 5, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setRowStretch(5, 2);
    resize(560, 560);

    connect(FindB, &QPushButton::clicked, this, &FindBookWindow::FindB_Click);
    connect(StopB, &QPushButton::clicked, this, &FindBookWindow::StopB_Click);
    connect(OpenB, &QPushButton::clicked, this, &FindBookWindow::OpenB_Click);
    connect(EditB, &QPushButton::clicked, this, &FindBookWindow::EditB_Click);
    connect(FoundBooksL, &QListWidget::itemDoubleClicked, this, &FindBookWindow::OpenB_Click);
    connect(FoundBooksL, &QListWidget::itemSelectionChanged, this, [this] {
        const bool selected = !FoundBooksL->selectedItems().isEmpty();
        OpenB->setEnabled(selected);
        EditB->setEnabled(selected);
    });
    connect(FindWhatB, &QLineEdit::textChanged, this, [this](const QString &text) { FindB->setEnabled(!text.isEmpty()); });
    // textActivated fires only on a user's choice, so the load below sets the tree root itself.
    connect(Drive1, &QComboBox::textActivated, this, &FindBookWindow::showFolderOfDrive);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { SearchInB->setText(folders_->filePath(current)); });

    // Load.
    FindBookFormShown = true;
    // Setting the mask fires textChanged, which enables find.
    FindWhatB->setText(QStringLiteral("*.txt"));
    if (FolderExists(FindBookSearchFolder)) {
        SearchInB->setText(FindBookSearchFolder);
        const QString root = QStorageInfo(FindBookSearchFolder).rootPath();
        Drive1->setCurrentText(root);
        // The tree is rooted at the volume of the saved folder before that folder is selected
        // inside it.
        Dir1->setRootIndex(folders_->index(root));
        const QModelIndex folder = folders_->index(FindBookSearchFolder);
        Dir1->setCurrentIndex(folder);
        Dir1->scrollTo(folder);
        SearchInB->setText(FindBookSearchFolder); // choosing the folder in the tree may tidy the text
    } else {
        // With no saved folder that exists, the tree shows the first drive and the search covers
        // all drives.
        showFolderOfDrive(Drive1->currentText());
        SearchInB->setText(AllHardDrives);
    }
    searchStartFolder_ = FindBookSearchFolder;
}

void FindBookWindow::showFolderOfDrive(const QString &root)
{
    // An empty combo, which happens when no local disk is found, roots the tree at /.
    Dir1->setRootIndex(folders_->index(root.isEmpty() ? QStringLiteral("/") : root));
}

void FindBookWindow::SearchForBook(const QString &filenameToFind, const QString &searchDir)
{
    const WindowSearch::Running running(search_);
    searchStartFolder_ = searchDir;
    OpenB->setEnabled(false);
    EditB->setEnabled(false);
    StopB->setEnabled(true);
    // The list and the groups are emptied together, so group sizes count only this search's
    // entries.
    FoundBooksL->clear();
    found_.restart();
    // A cancel left over from an earlier stop is cleared before walking.
    FileSearchStatus.clear();
    // "find" stays enabled while a search lets events run: a search started inside this one takes the list
    // over, and this one adds nothing more to it and walks no further folder.
    FolderWalkFeedback feedback;
    feedback.showFolder = [this](const QString &folder) { SearchInB->setText(folder); };
    feedback.match = [this, &running](const QString &path) {
        if (!running.current())
            return;
        found_.found(path);
        // The count adds the paths kept aside to those already listed, so it grows with every
        // match.
        Label3->setText(QStringLiteral("found: ") + QString::number(FoundBooksL->count() + found_.kept()));
    };
    const auto walk = [&](const QString &root) {
        // Set anew for each root so that each walk is bound to its own volume; it answers false
        // once a newer search runs or the folder lies on another volume.
        feedback.enterFolder = [&running, onVolume = staysOnVolumeOf(root)](const QString &folder) {
            return running.current() && onVolume(folder);
        };
        FindBooksInFolderTree(root, filenameToFind, feedback);
    };
    // The all-drives text walks each local root in turn and skips the rest once superseded; an
    // empty or missing folder walks nothing and leaves the list empty.
    if (searchDir == AllHardDrives) {
        for (const QString &root : LocalDiskRoots())
            if (running.current())
                walk(root);
    } else if (!searchDir.isEmpty() && FolderExists(searchDir)) {
        walk(searchDir);
    }
    // Matches still kept aside are listed here, also when a walk stopped short.
    found_.listAll();
}

void FindBookWindow::FindB_Click()
{
    QString mask = FindWhatB->text();
    if (mask.isEmpty())
        return;
    // A mask without * gets one appended: "dune" searches "dune*", while "*.txt" stays as it is.
    if (!mask.contains(u'*'))
        mask += u'*';
    Label3->clear();
    SearchForBook(mask, SearchInB->text());
    // The box showed each walked folder, so it gets back the text it had before the walk.
    SearchInB->setText(searchStartFolder_);
    // Taken after listAll, so the count is the list's own size.
    Label3->setText(QStringLiteral("found: ") + QString::number(FoundBooksL->count()));
    Beep();
    StopB->setEnabled(false);
}

void FindBookWindow::StopB_Click()
{
    found_.listAll(); // the files found so far are what a stopped search shows
    FileSearchStatus = FileSearchCanceled;
    StopB->setEnabled(false);
}

QString FindBookWindow::selectedExistingPath() const
{
    const QList<QListWidgetItem *> selected = FoundBooksL->selectedItems();
    // Empty when nothing is selected or when the file has gone since it was found.
    if (selected.isEmpty() || !FileExists(selected.first()->text()))
        return QString();
    return selected.first()->text();
}

void FindBookWindow::OpenB_Click()
{
    found_.listAll(); // while a book opens during a search, the list shows every file found so far
    const QString path = selectedExistingPath();
    // Before a host is installed, openBook is unset and open does nothing.
    if (!path.isEmpty() && BookWindows().openBook)
        BookWindows().openBook(path);
}

void FindBookWindow::EditB_Click()
{
    found_.listAll();
    const QString path = selectedExistingPath();
    if (!path.isEmpty())
        StartMorvane(path);
}

void FindBookWindow::closeEvent(QCloseEvent *event)
{
    if (search_.putOffClose(event))
        return;
    FindBookFormShown = false;
    // Only an existing folder is kept; otherwise the stored value is emptied.
    FindBookSearchFolder = FolderExists(SearchInB->text()) ? SearchInB->text() : QString();
    event->accept();
}

FindBookWindow *FindBookF()
{
    return findBookWindow.instance();
}
