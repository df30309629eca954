/*
 * Builds the settings window and keeps it in step with the global folder and extension settings.
 * FillControlsFromArrays loads the list and the extension box once, at construction.
 * FillArraysFromControls writes them back after each tick click, each removal and on close, and
 * also refills the search window's folder box. The folder arrays are 1-based: slot 0 holds an
 * empty entry and SearchFolderCount tells how many slots follow.
 */
#include "tallyquest/windows/SettingsF.h"

#include "platform/forms/SingleWindow.h"
#include "tallyquest/engine/TallyquestGlobals.h"
#include "tallyquest/engine/TallyquestSettings.h"
#include "tallyquest/windows/ChoosePathF.h"
#include "tallyquest/windows/TallyquestF.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

SingleWindow<SettingsForm> settingsWindow;

} // namespace

SettingsForm *SettingsF()
{
    // The search window is the parent, so this window is destroyed with it; calling TallyquestF
    // may first create that window.
    return settingsWindow.instance([] { return new SettingsForm(TallyquestF()); });
}

void ShowSettingsF()
{
    SettingsF()->show();
    // Raising brings a window that is already open but covered to the front.
    SettingsF()->raise();
}

void CloseSettingsWindows()
{
    // Both are closed only if they already exist, so closing never creates either window.
    if (ChoosePathFLoaded())
        ChoosePathF()->close();
    if (SettingsForm *window = settingsWindow.existing())
        window->close();
}

SettingsForm::SettingsForm(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setWindowTitle(QStringLiteral(" Settings"));
    FrPaths = new QGroupBox(QStringLiteral("library paths"), this);
    LibraryPathsL = new QListWidget(FrPaths);
    auto *paths = new QVBoxLayout(FrPaths);
    paths->addWidget(LibraryPathsL);
    AddB = new QPushButton(QStringLiteral("add"), this);
    RemoveB = new QPushButton(QStringLiteral("remove"), this);
    FrExts = new QGroupBox(QStringLiteral("file extensions"), this);
    ExtsT = new QLineEdit(FrExts);
    auto *exts = new QVBoxLayout(FrExts);
    exts->addWidget(ExtsT);
    DefaultB = new QPushButton(QStringLiteral("default"), this);
    CloseB = new QPushButton(QStringLiteral("close"), this);

    // The folder list takes what the window grows by; the rows below it move down.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FrPaths, 1);
    auto *folderButtons = new QHBoxLayout;
    folderButtons->addWidget(AddB);
    folderButtons->addWidget(RemoveB);
    folderButtons->addStretch();
    layout->addLayout(folderButtons);
    layout->addWidget(FrExts);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(DefaultB);
    bottom->addStretch();
    bottom->addWidget(CloseB);
    layout->addLayout(bottom);
    resize(420, 330);
    // The starting size is also the smallest size the user can shrink the window to.
    setMinimumSize(size());

    connect(AddB, &QPushButton::clicked, this, [] { ShowChoosePathF(); });
    connect(RemoveB, &QPushButton::clicked, this, &SettingsForm::RemoveHighlightedFolder);
    connect(DefaultB, &QPushButton::clicked, this,
            [this] { ExtsT->setText(QString::fromLatin1(DefaultExtensionList)); });
    connect(CloseB, &QPushButton::clicked, this, &QWidget::close);
    // Clicks are watched on the viewport, which is where the list receives its mouse input.
    LibraryPathsL->viewport()->installEventFilter(this);
    FillControlsFromArrays();
}

void SettingsForm::FillControlsFromArrays()
{
    ExtsT->setText(ExtensionList);
    LibraryPathsL->clear();
    // Slots start at 1, and the loop stops at the shorter of the count and the vector. Example: a
    // count of 3 with a vector of size 3 reads only slots 1 and 2.
    for (int i = 1; i <= SearchFolderCount && i < SearchFolders.size(); ++i) {
        auto *item = new QListWidgetItem(SearchFolders[i], LibraryPathsL);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // value() gives false past the end of the tick array, so a short tick array leaves folders
        // unticked.
        item->setCheckState(SearchFolderChecked.value(i) ? Qt::Checked : Qt::Unchecked);
    }
}

void SettingsForm::FillArraysFromControls()
{
    // The extension list is stored trimmed and in lower case.
    ExtensionList = ExtsT->text().trimmed().toLower();
    TallyquestForm *search = TallyquestF();
    search->DirToSearchB->clear();
    search->DirToSearchB->setEditText(QString());
    SearchFolderCount = 0;
    // Reset first to the one-slot empty form, which is what an empty list leaves behind.
    SearchFolders = {QString()};
    SearchFolderChecked = {false};
    const int count = LibraryPathsL->count();
    if (count == 0)
        return;
    SearchFolderCount = qint16(count);
    // Example: two folders give vectors of size three; slots 1 and 2 hold the folders and slot 0
    // stays empty.
    SearchFolders = QVector<QString>(count + 1);
    SearchFolderChecked = QVector<bool>(count + 1, false);
    for (int i = 0; i < count; ++i) {
        const QListWidgetItem *item = LibraryPathsL->item(i);
        SearchFolders[i + 1] = item->text();
        if (item->checkState() == Qt::Checked) {
            // Only ticked folders reach the search window's folder box, in list order.
            search->DirToSearchB->addItem(item->text());
            SearchFolderChecked[i + 1] = true;
        }
    }
    // Joins the refilled folder box into its edit text and enables or disables the find button to
    // match.
    search->MakeSearchInText();
}

void SettingsForm::RemoveHighlightedFolder()
{
    bool anyTicked = false;
    for (int i = 0; i < LibraryPathsL->count(); ++i)
        anyTicked = anyTicked || LibraryPathsL->item(i)->checkState() == Qt::Checked;
    // Nothing is removed while no folder is ticked. Otherwise the current row is removed, ticked
    // or not. With no current row, takeItem gives null, the delete does nothing, and the arrays
    // are still rewritten.
    if (!anyTicked)
        return;
    delete LibraryPathsL->takeItem(LibraryPathsL->currentRow());
    FillArraysFromControls();
}

// A click that ticks or unticks a folder takes effect at once, after the list has handled it.
bool SettingsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LibraryPathsL->viewport() && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, &SettingsForm::FillArraysFromControls);
    return QWidget::eventFilter(watched, event);
}

void SettingsForm::closeEvent(QCloseEvent *event)
{
    // Closing writes the controls back, so an extension edit made without any other action is
    // still kept.
    FillArraysFromControls();
    event->accept();
}
