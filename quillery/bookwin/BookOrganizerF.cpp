/*
 * Runs the Book Organizer window, which wraps one call to RunBookOrganizer with two path boxes, a
 * move-books switch and find, stop and log buttons. The constructor fills the boxes from the
 * stored organizer settings and maps stored Windows paths to folders in the home folder.
 * FindB_Click checks and saves the paths, resets the shared found and cataloged counters, and then
 * runs the organizer in place; its feedback shows each folder as it is walked and refreshes the
 * counts. StopB_Click only sets the shared search status. closeEvent writes the boxes and the
 * switch back to the settings unless the window's WindowSearch puts the close off.
 */
#include "quillery/bookwin/BookOrganizerF.h"

#include "platform/forms/BrowseForFolder.h"
#include "platform/forms/SingleWindow.h"
#include "platform/sound/Sound.h"
#include "quillery/book/BookOrganizing.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FolderWalkers.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/BookLinks.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QString>
#include <QStyle>

namespace {

// Holds the one window that BookOrganizerF returns.
SingleWindow<BookOrganizerWindow> organizerWindow;

// Returns russianText when russian is true, else english; every message and prompt in this file
// passes RussianInterface as the flag.
QString ru(bool russian, const QString &english, const QString &russianText)
{
    return russian ? russianText : english;
}

// The folder chooser of one path box: the chosen folder goes into the box and its setting.
void chooseFolder(const QString &prompt, QLineEdit *box, QString &setting)
{
    // The result is handled three ways: "0" leaves the box and the setting untouched, an existing
    // folder goes into both, and anything else shows the error and changes neither.
    const QString chosen = BrowseForFolder(prompt, box->window());
    if (chosen == QLatin1String("0"))
        return;
    if (FolderExists(chosen)) {
        setting = chosen;
        box->setText(chosen);
        return;
    }
    MyMsgBox(ru(RussianInterface, QStringLiteral("Error\r\nThe path was not chosen"),
                QStringLiteral("Ошибка\r\nНе выбрана директория")));
}

// A stored Windows library ("c:\Leafwright Library") names no folder here: the folder of its name in
// the home folder stands in, so the books get a library of their own, not the home folder itself.
QString libraryFolderHere(const QString &stored)
{
    // Any value HoldsDriveLetter rejects is shown unchanged.
    if (!HoldsDriveLetter(stored))
        return stored;
    // mid(2) drops the first two characters and the last non-empty part names the folder:
    // "c:\Leafwright Library" gives "Leafwright Library", "d:\Books\Mine\" gives "Mine", and a
    // bare "c:\" leaves nothing, so the home folder's "Leafwright Library" is used.
    const QString name = QString(stored)
                             .replace(u'\\', u'/')
                             .trimmed()
                             .mid(2)
                             .section(u'/', -1, -1, QString::SectionSkipEmpty)
                             .trimmed();
    return QDir::homePath() + u'/' + (name.isEmpty() ? QStringLiteral("Leafwright Library") : name);
}

} // namespace

BookOrganizerWindow::BookOrganizerWindow()
{
    // A closed window is deleted, so its state survives only through the settings that closeEvent
    // writes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Book Organizer"));
    SearchPathT = new QLineEdit(this);
    LibraryPathT = new QLineEdit(this);
    SearchPathB = new QPushButton(this);
    LibraryPathB = new QPushButton(this);
    for (QPushButton *b : {SearchPathB, LibraryPathB}) {
        b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        b->setFixedSize(24, 24);
    }
    MoveBooksB = new QCheckBox(QStringLiteral("move books"), this);
    FindB = new QPushButton(QStringLiteral("find"), this);
    StopB = new QPushButton(QStringLiteral("stop"), this);
    // Stop is enabled only while FindB_Click's run is in progress.
    StopB->setEnabled(false);
    ShowLogFileB = new QPushButton(QStringLiteral("show log"), this);
    InfoLab = new QLabel(this);
    InfoLab->setTextFormat(Qt::PlainText);
    InfoLab->setFont(QFont(QStringLiteral("Courier New")));
    // The count line stays hidden until the first run.
    InfoLab->hide();

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("search path"), this), 0, 0);
    layout->addWidget(SearchPathB, 0, 1);
    layout->addWidget(SearchPathT, 0, 2, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("library path"), this), 1, 0);
    layout->addWidget(LibraryPathB, 1, 1);
    layout->addWidget(LibraryPathT, 1, 2, 1, 3);
    layout->addWidget(MoveBooksB, 2, 0, 1, 2);
    layout->addWidget(FindB, 2, 2);
    layout->addWidget(StopB, 2, 3);
    layout->addWidget(ShowLogFileB, 2, 4);
    layout->addWidget(InfoLab, 3, 0, 1, 5);
    layout->setColumnStretch(2, 1);
    // 6000 twips turned into pixels: at 15 twips a pixel, this gives a width of 400 pixels.
    setMinimumWidth(int(6000 / TwipsPerPixelX));
    resize(minimumWidth(), sizeHint().height());
    setFixedHeight(sizeHint().height()); // only the width follows the user

    connect(FindB, &QPushButton::clicked, this, &BookOrganizerWindow::FindB_Click);
    connect(StopB, &QPushButton::clicked, this, &BookOrganizerWindow::StopB_Click);
    connect(ShowLogFileB, &QPushButton::clicked, this, &BookOrganizerWindow::ShowLogFileB_Click);
    connect(SearchPathB, &QPushButton::clicked, this, &BookOrganizerWindow::SearchPathB_Click);
    connect(LibraryPathB, &QPushButton::clicked, this, &BookOrganizerWindow::LibraryPathB_Click);

    // Load.
    // The stored defaults are Windows folders: the home folder is searched.
    SearchPathT->setText(FolderOrHome(OrganizerSearchFolder));
    // A stored Windows library path becomes a folder of the same name in the home folder; see
    // libraryFolderHere.
    LibraryPathT->setText(libraryFolderHere(OrganizerLibraryFolder));
    MoveBooksB->setChecked(SwitchOn(OrganizerMoveBooks));
    // The log button works only when a log file from an earlier run is there.
    ShowLogFileB->setEnabled(FileExists(BookOrganizerLogFile));
}

void BookOrganizerWindow::showCounts()
{
    // Reads the two shared counters, e.g. "books found: 12 books cataloged: 9"; repaint paints the
    // label at once instead of waiting for the event loop.
    InfoLab->setText(QStringLiteral("books found: ") + QString::number(OrganizerFoundCount)
                     + QStringLiteral(" books cataloged: ") + QString::number(OrganizerCatalogedCount));
    InfoLab->repaint();
}

void BookOrganizerWindow::FindB_Click()
{
    const QString library = LibraryPathT->text().trimmed();
    // A Windows path names no folder here: made, it would be a folder of that name in the current one.
    const bool windowsPath = HoldsDriveLetter(library);
    // Creation is tried only for a missing non-Windows path. The check after it catches an empty
    // path, a Windows path and a failed creation alike.
    if (!windowsPath && !FolderExists(library))
        CreateFolderPath(library);
    if (library.isEmpty() || windowsPath || !FolderExists(library)) {
        MyMsgBox(ru(RussianInterface, QStringLiteral("Error\r\ncannot create library path\r\n"),
                    QStringLiteral("Ошибка\r\nНевозможно создать директорию библиотеки\r\n"))
                 + library);
        return;
    }
    // The library is saved before the search path is checked, so a good library survives a bad
    // search path.
    OrganizerLibraryFolder = library;
    const QString searchFolder = SearchPathT->text().trimmed();
    // A Windows search path is refused in the same way as a missing folder.
    if (HoldsDriveLetter(searchFolder) || !FolderExists(searchFolder)) {
        MyMsgBox(ru(RussianInterface, QStringLiteral("search path does not exists\r\n"),
                    QStringLiteral("директория поиска не существует\r\n"))
                 + SearchPathT->text());
        return;
    }
    const WindowSearch::Running running(search_);
    OrganizerSearchFolder = searchFolder;
    // The counters are cleared before showCounts so the label starts at zeros; each match
    // refreshes it through feedback.match.
    OrganizerFoundCount = 0;
    OrganizerCatalogedCount = 0;
    InfoLab->show();
    // The log button is off during the run and is enabled again after it.
    ShowLogFileB->setEnabled(false);
    showCounts();
    StopB->setEnabled(true);
    FolderWalkFeedback feedback;
    // The search box shows each folder as it is walked; it is set back to searchFolder after the
    // run, and that is the text closeEvent saves.
    feedback.showFolder = [this](const QString &folder) { SearchPathT->setText(folder); };
    feedback.match = [this](const QString &) { showCounts(); };
    // The move switch is passed as a function, so its state is read whenever the organizer calls
    // it, not once here.
    RunBookOrganizer(searchFolder, OrganizerLibraryFolder, [this] { return MoveBooksB->isChecked(); },
                     BookOrganizerLogFile, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat),
                     feedback);
    SearchPathT->setText(searchFolder);
    showCounts();
    Beep();
    StopB->setEnabled(false);
    ShowLogFileB->setEnabled(true);
}

void BookOrganizerWindow::StopB_Click()
{
    // Only sets the shared status; the buttons are put back at the end of FindB_Click.
    FileSearchStatus = FileSearchCanceled;
    StopB->setEnabled(false);
}

void BookOrganizerWindow::ShowLogFileB_Click()
{
    // Checked again so that a log removed since the window opened is not handed to the shell.
    if (FileExists(BookOrganizerLogFile))
        OpenWithShell(BookOrganizerLogFile);
}

void BookOrganizerWindow::SearchPathB_Click()
{
    // The chosen folder goes into SearchPathT and OrganizerSearchFolder at the same time.
    chooseFolder(ru(RussianInterface, QStringLiteral("Choose the path to search for Leafwright books (*.html0)"),
                    QStringLiteral("Выберите директорию для поиска книг Leafwright (*.html0)")),
                 SearchPathT, OrganizerSearchFolder);
}

void BookOrganizerWindow::LibraryPathB_Click()
{
    chooseFolder(ru(RussianInterface, QStringLiteral("Choose the library path to put cataloged Leafwright books"),
                    QStringLiteral("Выберите директорию для систематизированных книг Leafwright")),
                 LibraryPathT, OrganizerLibraryFolder);
}

void BookOrganizerWindow::closeEvent(QCloseEvent *event)
{
    // When putOffClose reports true, the close is put off and no setting is written.
    if (search_.putOffClose(event))
        return;
    // The boxes are saved as typed, untrimmed, and a Windows path is saved too.
    OrganizerSearchFolder = SearchPathT->text();
    OrganizerLibraryFolder = LibraryPathT->text();
    // Stored as 1 or 0 and read back through SwitchOn in the constructor.
    OrganizerMoveBooks = MoveBooksB->isChecked() ? 1 : 0;
    event->accept();
}

BookOrganizerWindow *BookOrganizerF()
{
    return organizerWindow.instance();
}
