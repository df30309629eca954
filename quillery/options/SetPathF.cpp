/*
 * Runs the output folders window. Ten rows each tie a settings global to its default and a line
 * edit, and the boxes are loaded from the globals when the window is built. Picking a folder or
 * pressing "default" writes the globals at once, and "done" writes every box back, putting the
 * default in for a blank one. The window's single instance also serves as the owner of the folder
 * chooser.
 */
#include "quillery/options/SetPathF.h"

#include "platform/files/FolderExists.h"
#include "platform/forms/BrowseForFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/SingleWindow.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/windows/MsgForm.h"

#include <QLabel>

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {

SingleWindow<SetPathWindow> g_setPath;

void ShowPathNotChosen()
{
    MyMsgBox(RussianInterface ? QStringLiteral("Ошибка\r\nНе выбрана директория")
                              : QStringLiteral("Error\r\nThe path was not chosen"));
}

} // namespace

SetPathWindow::SetPathWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral(" Choose output directories for your e-books"));
    // Positions and sizes here are in twips, passed to MoveTw.
    const auto label = [this](const char *text, double left, double top, double width) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        MoveTw(l, left, top, width, 195);
        l->resize(std::max(l->width(), l->sizeHint().width()), l->height()); // the caption whole in any font
        return l;
    };
    const auto browseButton = [this](double top) {
        auto *b = new QToolButton(this);
        b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        MoveTw(b, 30, top, 345, 345);
        return b;
    };
    const auto pathBox = [this](double top) {
        auto *t = new QLineEdit(this);
        MoveTw(t, 390, top, 6555, 345);
        return t;
    };
    label("Duredir Book files", 2753, 0, 1485);
    PathFb2B = browseButton(210);
    PathFb2T = pathBox(210);
    label("Leafwright files", 2693, 600, 1605);
    PathLwB = browseButton(810);
    PathLwT = pathBox(810);
    DefaultB = new QPushButton(QStringLiteral("default"), this);
    MoveTw(DefaultB, 2160, 1200, 1245, 345);
    exit = new QPushButton(QStringLiteral("done"), this);
    MoveTw(exit, 3540, 1200, 1245, 345);
    // A fixed size converted from twips, because every control is placed at an absolute position.
    setFixedSize(TwipsToPixelsX(6975), TwipsToPixelsY(1605));

    // The rows in the order the folders are handled; only the DuredirBook and own book rows are shown, the
    // others' boxes just hold their folder until "done".
    const auto hidden = [this] {
        auto *t = new QLineEdit(this);
        t->hide();
        return t;
    };
    // Index 4 is the DuredirBook row and index 9 the own book row; the browse handlers reach them
    // by these numbers, so reordering the rows breaks them.
    rows_ = {{{&RbOutputFolder, &RbDefaultFolder, hidden()},
              {&LitOutputFolder, &LitDefaultFolder, hidden()},
              {&PalmOutputFolder, &PalmDefaultFolder, hidden()},
              {&HiebookOutputFolder, &HiebookDefaultFolder, hidden()},
              {&Fb2OutputFolder, &Fb2DefaultFolder, PathFb2T},
              {&ImpOutputFolder, &ImpDefaultFolder, hidden()},
              {&BookImgOutputFolder, &BookImgDefaultFolder, hidden()},
              {&FranklinOutputFolder, &EbmDefaultFolder, hidden()},
              {&PsionOutputFolder, &PsionDefaultFolder, hidden()},
              {&LwOutputFolder, &LwDefaultFolder, PathLwT}}};

    // Load
    for (FolderRow &row : rows_) {
        // An empty Franklin folder takes EbmDefaultFolder before loading, which changes the global
        // itself and not only its box.
        if (row.folder == &FranklinOutputFolder && FranklinOutputFolder.isEmpty())
            FranklinOutputFolder = EbmDefaultFolder;
        row.box->setText(*row.folder);
    }

    connect(PathFb2B, &QToolButton::clicked, this, &SetPathWindow::PathFb2B_Click);
    connect(PathLwB, &QToolButton::clicked, this, &SetPathWindow::PathLwB_Click);
    connect(DefaultB, &QPushButton::clicked, this, &SetPathWindow::DefaultB_Click);
    connect(exit, &QPushButton::clicked, this, &SetPathWindow::exit_Click);
}

SetPathWindow::~SetPathWindow()
{
    // Forgets the instance however the window goes, so SetPathF builds a new one next time.
    g_setPath.forget(this);
}

void SetPathWindow::Browse(FolderRow &row, const QString &title)
{
    const QString path = BrowseForFolder(title);
    // BrowseForFolder returns "0" when the chooser is cancelled; nothing changes then.
    if (path == u"0")
        return;
    if (!FolderExists(path)) {
        ShowPathNotChosen();
        return;
    }
    // Taken at once: it stays even when the window is then closed without "done".
    *row.folder = path;
    row.box->setText(*row.folder);
}

void SetPathWindow::PathFb2B_Click()
{
    Browse(rows_[4], QStringLiteral("Choose output path for Duredir Book (fb2) files"));
}

void SetPathWindow::PathLwB_Click()
{
    Browse(rows_[9], QStringLiteral("Choose output path for Leafwright book files"));
}

void SetPathWindow::DefaultB_Click()
{
    // Resets every row, hidden or not, and writes the globals at once; "done" is not needed for
    // the defaults to stay.
    for (FolderRow &row : rows_) {
        *row.folder = *row.defaultFolder;
        row.box->setText(*row.folder);
    }
}

void SetPathWindow::exit_Click()
{
    // A typed folder is stored as typed, unchecked; a blank one falls back to the default.
    for (FolderRow &row : rows_)
        *row.folder = row.box->text().trimmed().isEmpty() ? *row.defaultFolder : row.box->text();
    close();
}

SetPathWindow &SetPathF()
{
    // Creates the window hidden on first use, as when only a folder chooser needs an owner.
    return *g_setPath.instance();
}

bool SetPathFExists()
{
    return g_setPath.existing() != nullptr;
}

void ShowSetPathF()
{
    SetPathWindow &window = SetPathF();
    window.show();
    window.raise();
    window.activateWindow();
}

QString BrowseForFolder(const QString &title)
{
    // The chooser is parented to the output folders window, which is created hidden when it does
    // not exist yet.
    return BrowseForFolder(title, &SetPathF());
}
