/*
 * Runs the Join Books window: files of one kind are gathered by a folder walk or by dropping them
 * on the lists, shown in arrival or sorted order, and joined by JoinFiles into one output file.
 * addEntry puts each entry into both FoundBooksL, in arrival order, and FoundBooksSL, kept sorted.
 * The sort switch therefore only swaps which list is visible, and removals are mirrored in the
 * other list. A search feeds both lists through a FoundFileGroups and gives them up to any newer
 * search; joins and drops flush the kept matches first. After a written join, the output can be
 * handed to morvane or opened as the current book.
 */
#include "quillery/bookwin/JoinFilesF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/BrowseForFolder.h"
#include "platform/forms/SingleWindow.h"
#include "quillery/book/FileJoining.h"
#include "quillery/bookwin/BookWindowHost.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/FolderWalkers.h"
#include "quillery/core/InterfaceText.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/help/HelpForm.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QListWidget *newPathList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    // Several rows can be selected at once for RemoveSelected; drops are taken on the viewport,
    // where the window's event filter handles them.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->viewport()->setAcceptDrops(true);
    return list;
}

// The first entry with this exact path is taken from the list.
void removeFirst(QListWidget *list, const QString &path)
{
    // Only the first equal path goes, so a path listed twice loses one copy per call, matching the
    // one row removed from the visible list.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == path) {
            delete list->takeItem(i);
            return;
        }
}

SingleWindow<JoinFilesWindow> joinWindow;

} // namespace

JoinFilesWindow::JoinFilesWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Join Books"));
    FileExtB = new QComboBox(this);
    FileExtB->addItems({QStringLiteral("html"), QStringLiteral("txt")});
    PathToSearch = new QPushButton(this);
    PathToSearch->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    PathToSearch->setFixedSize(24, 24);
    PathToSearchT = new QLineEdit(this);
    SortFilesB = new QCheckBox(QStringLiteral("sort files"), this);
    // Sorted order is shown from the start; the SortFilesB_Click call at load applies it.
    SortFilesB->setChecked(true);
    DeleteJoinedFilesB = new QCheckBox(QStringLiteral("delete joined files"), this);
    MarkPartsB = new QCheckBox(QStringLiteral("mark parts"), this);
    FoundBooksL = newPathList(this);
    FoundBooksSL = newPathList(this);
    for (QListWidget *list : {FoundBooksL, FoundBooksSL})
        list->viewport()->installEventFilter(this);
    Label3 = new QLabel(this);
    Label3->setFont(QFont(QStringLiteral("Courier New")));
    Label3->setAlignment(Qt::AlignCenter);
    const auto button = [this](const char *caption) { return new QPushButton(QLatin1String(caption), this); };
    FindB = button("find");
    StopB = button("stop");
    RemoveB = button("remove");
    ClearB = button("clear");
    EditB = button("edit");
    LoadB = button("load");
    JoinFilesB = button("join");
    JoinFilesB->setStyleSheet(QStringLiteral("background-color: rgb(255, 192, 192)"));
    HelpB = button("help");
    FileSavedL = new QLabel(this);
    FileSavedL->setTextFormat(Qt::PlainText);
    FileSavedL->setAlignment(Qt::AlignCenter);
    Text1 = new QLineEdit(this);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("file type"), this), 0, 0);
    top->addWidget(FileExtB, 0, 1);
    top->addWidget(SortFilesB, 0, 2);
    top->addWidget(DeleteJoinedFilesB, 0, 3);
    top->addWidget(MarkPartsB, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("path"), this), 1, 0);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(PathToSearch);
    pathRow->addWidget(PathToSearchT, 1);
    top->addLayout(pathRow, 1, 1, 1, 4);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {FindB, StopB, RemoveB, ClearB, EditB, LoadB, JoinFilesB, HelpB})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FoundBooksL, 1);
    layout->addWidget(FoundBooksSL, 1);
    layout->addWidget(Label3);
    layout->addLayout(buttons);
    layout->addWidget(FileSavedL);
    layout->addWidget(Text1);
    resize(640, 420);

    connect(FindB, &QPushButton::clicked, this, &JoinFilesWindow::SearchForFilesToJoin);
    connect(StopB, &QPushButton::clicked, this, &JoinFilesWindow::StopB_Click);
    connect(RemoveB, &QPushButton::clicked, this, &JoinFilesWindow::RemoveSelected);
    connect(ClearB, &QPushButton::clicked, this, &JoinFilesWindow::ClearB_Click);
    connect(EditB, &QPushButton::clicked, this, &JoinFilesWindow::EditB_Click);
    connect(LoadB, &QPushButton::clicked, this, &JoinFilesWindow::LoadB_Click);
    connect(JoinFilesB, &QPushButton::clicked, this, &JoinFilesWindow::JoinFilesB_Click);
    connect(SortFilesB, &QCheckBox::clicked, this, &JoinFilesWindow::SortFilesB_Click);
    connect(PathToSearch, &QPushButton::clicked, this, &JoinFilesWindow::PathToSearch_Click);
    connect(HelpB, &QPushButton::clicked, this, [] {
        Show_CurrentHelp(ProgramFolder + QStringLiteral("/help/JoinFilesHelpRus.htm"),
                         ProgramFolder + QStringLiteral("/help/JoinFilesHelpEng.htm"), QStringLiteral("Join Files Help"),
                         0, 0, QString(), 0, 0, 0);
    });

    // Load.
    SortFilesB_Click();
    Label3->setText(QStringLiteral("number of files: 0"));
    // The starting folder is FindBookSearchFolder, shared with the Find Book window, provided it
    // still exists.
    PathToSearchT->setText(FolderExists(FindBookSearchFolder) ? FindBookSearchFolder : QString());
    FileSavedL->setText(QStringLiteral("save joined files as"));
    StopB->setEnabled(false);
    // Edit and load wait for a written join.
    EditB->setEnabled(false);
    LoadB->setEnabled(false);
}

QListWidget *JoinFilesWindow::visibleList() const
{
    // The join and the proposed output name follow whichever order is on view.
    return SortFilesB->isChecked() ? FoundBooksSL : FoundBooksL;
}

QStringList JoinFilesWindow::visibleEntries() const
{
    QStringList entries;
    const QListWidget *list = visibleList();
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

void JoinFilesWindow::addEntry(const QString &path)
{
    // Both lists get every entry, so their counts and contents match.
    FoundBooksL->addItem(path);
    InsertPathSorted(FoundBooksSL, path);
}

void JoinFilesWindow::showCount()
{
    // FoundBooksL's count stands for both lists.
    Label3->setText(QStringLiteral("number of files: ") + QString::number(FoundBooksL->count()));
}

void JoinFilesWindow::SearchForFilesToJoin()
{
    const QString folder = PathToSearchT->text();
    // A missing folder starts nothing and keeps the current lists.
    if (!FolderExists(folder))
        return;
    const WindowSearch::Running running(search_);
    EditB->setEnabled(false);
    LoadB->setEnabled(false);
    const QString kind = FileExtB->currentText();
    // "*.*htm*" takes .htm, .html and .xhtml names alike.
    const QString mask = kind == QLatin1String("txt") ? QStringLiteral("*.txt") : QStringLiteral("*.*htm*");
    Label3->clear();
    StopB->setEnabled(true);
    FoundBooksL->clear();
    FoundBooksSL->clear();
    found_.restart();
    FileSearchStatus.clear();
    FolderWalkFeedback feedback;
    feedback.match = [this, &running](const QString &path) {
        if (!running.current())
            return; // a search started inside this one has the lists
        found_.found(path);
        Label3->setText(QStringLiteral("...looking for files...: ")
                        + QString::number(FoundBooksL->count() + found_.kept()));
        // repaint paints the count now rather than at the next event run.
        Label3->repaint();
    };
    CollectJoinFilesInFolder(folder, mask, feedback);
    found_.listAll();
    showCount();
    StopB->setEnabled(false);
    // The output name is proposed anew from the first file shown, replacing whatever Text1 held,
    // as long as something was found.
    ProposeJoinedFileName();
}

void JoinFilesWindow::StopB_Click()
{
    FileSearchStatus = FileSearchCanceled;
    StopB->setEnabled(false);
}

void JoinFilesWindow::AddDroppedFiles(const QStringList &paths)
{
    found_.listAll(); // a file dropped during a search comes after the files found before it
    // "html" is looked for as "htm", so dropped .htm, .html and .xhtml files pass, "txt" takes
    // .txt, and other kinds are left out without a message.
    QString wanted = FileExtB->currentText();
    if (wanted == QLatin1String("html"))
        wanted = QStringLiteral("htm");
    for (const QString &path : paths)
        if (FileOperation(FoExtension, path).toLower().contains(wanted))
            addEntry(path);
    showCount();
}

void JoinFilesWindow::ProposeJoinedFileName()
{
    if (FoundBooksL->count() == 0)
        return;
    // For a first entry whose path without extension is /b/a and whose extension is HTML, this
    // gives /b/a_Joined.html.
    const QString first = visibleList()->item(0)->text();
    Text1->setText(FileOperation(FoPathWithoutExtension, first) + QStringLiteral("_Joined.")
                   + FileOperation(FoExtension, first).toLower());
}

void JoinFilesWindow::RemoveSelected()
{
    QListWidget *visible = visibleList();
    QListWidget *other = visible == FoundBooksL ? FoundBooksSL : FoundBooksL;
    // Each pass removes the topmost selected row and the first equal path in the other list; the
    // starting row count bounds the number of passes.
    for (int pass = visible->count(); pass > 0; --pass) {
        const QList<QListWidgetItem *> selected = visible->selectedItems();
        if (selected.isEmpty())
            break;
        QListWidgetItem *first = selected.first();
        // selectedItems need not come in row order, so the topmost row is looked for.
        for (QListWidgetItem *item : selected)
            if (visible->row(item) < visible->row(first))
                first = item;
        removeFirst(other, first->text());
        delete visible->takeItem(visible->row(first));
    }
    showCount();
}

void JoinFilesWindow::SortFilesB_Click()
{
    FoundBooksSL->setVisible(SortFilesB->isChecked());
    FoundBooksL->setVisible(!SortFilesB->isChecked());
}

void JoinFilesWindow::ClearB_Click()
{
    FoundBooksL->clear();
    FoundBooksSL->clear();
    // The groups restart with the lists, so the next search sizes them from zero.
    found_.restart();
    Text1->clear();
    Label3->setText(QStringLiteral("number of files: 0"));
    FileSavedL->setText(QStringLiteral("save joined files as"));
}

void JoinFilesWindow::PathToSearch_Click()
{
    const QString chosen = BrowseForFolder(QStringLiteral("Choose path for the files to join"), this);
    // A "0" result changes nothing, an existing folder fills the box, and anything else shows the
    // error; no setting is written here.
    if (chosen == QLatin1String("0"))
        return;
    if (FolderExists(chosen)) {
        PathToSearchT->setText(chosen);
        return;
    }
    MyMsgBox(RussianInterface ? QStringLiteral("Ошибка\r\nНе выбрана директория")
                              : QStringLiteral("Error\r\nThe path was not chosen"));
}

void JoinFilesWindow::JoinFilesB_Click()
{
    found_.listAll(); // a join during a search takes every file found so far
    const int count = FoundBooksL->count();
    JoinFilesOptions options;
    // The kind, "html" or "txt", also becomes the extension of a default output name.
    options.kind = FileExtB->currentText();
    options.markParts = MarkPartsB->isChecked();
    options.deleteJoined = DeleteJoinedFilesB->isChecked();
    // The default name follows the first file added, whichever order is shown.
    if (count > 0 && Text1->text().isEmpty())
        Text1->setText(FileOperation(FoPathWithoutExtension, FoundBooksL->item(0)->text())
                       + (options.markParts ? QStringLiteral("_JoinedWithMarks.") : QStringLiteral("_Joined."))
                       + options.kind);
    options.outputPath = Text1->text();
    // The join dispatches no events, so the count label is repainted by hand at each file.
    const QString countCaption = Label3->text();
    // index is the number JoinFiles passes for each file, shown after the caption.
    options.progress = [this](int index) {
        Label3->setText(QStringLiteral("...joining the files...") + QString::number(index));
        Label3->repaint();
    };
    // Files are joined in the visible order.
    const JoinFilesResult result = JoinFiles(visibleEntries(), options);
    // With an empty list nothing after this point changes: no path is kept and no message is
    // shown.
    if (count == 0)
        return;
    // The path is kept even when writing failed, but edit and load then stay as they were.
    lastJoinedFile_ = result.outputPath;
    if (!result.written) {
        // The caption saved before the join replaces the progress text.
        Label3->setText(countCaption);
        MyMsgBox((RussianInterface ? QStringLiteral("невозможно записать файл") : QStringLiteral("cannot write the file"))
                 + QStringLiteral("\r\n") + result.outputPath);
        return;
    }
    FileSavedL->setText(QStringLiteral("joined files have been saved as"));
    EditB->setEnabled(true);
    LoadB->setEnabled(true);
    // With deleteJoined set, both lists are emptied after the join.
    if (options.deleteJoined) {
        FoundBooksL->clear();
        FoundBooksSL->clear();
    }
    Label3->setText(QString::number(result.joinedCount) + QStringLiteral(" files have been joined"));
    // Files JoinFiles could not read are named after the success count.
    if (!result.leftOut.isEmpty())
        MyMsgBox((RussianInterface ? QStringLiteral("эти файлы не удалось прочитать, они не объединены:")
                                   : QStringLiteral("these files could not be read and have not been joined:"))
                 + QStringLiteral("\r\n") + ShortNameList(result.leftOut));
}

void JoinFilesWindow::EditB_Click()
{
    // Only a joined file that is still on disk goes to morvane.
    if (FileExists(lastJoinedFile_))
        StartMorvane(lastJoinedFile_);
}

void JoinFilesWindow::LoadB_Click()
{
    if (!FileExists(lastJoinedFile_))
        return;
    // Opened as any book: the open book's saved state is the opener's business. The window
    // stays with its joined file when the user keeps the book on view.
    if (BookWindows().openBook && !BookWindows().openBook(lastJoinedFile_))
        return;
    // close() goes through closeEvent like any other close.
    close();
}

void JoinFilesWindow::closeEvent(QCloseEvent *event)
{
    if (search_.putOffClose(event))
        return;
    // The path box, when it names an existing folder, becomes the shared FindBookSearchFolder that
    // the Find Book window loads.
    FindBookSearchFolder = FolderExists(PathToSearchT->text()) ? PathToSearchT->text() : QString();
    CloseHelpForm(); // the quick help of a closed window would outlive what it explains
    event->accept();
}

bool JoinFilesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Drags that carry URLs are accepted on enter and on move, and Qt delivers a drop only after
    // such an acceptance.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto *drag = static_cast<QDropEvent *>(event);
        if (drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        QStringList paths;
        for (const QUrl &url : drop->mimeData()->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
        AddDroppedFiles(paths);
        drop->acceptProposedAction();
        // Returning true keeps the list's own drop handling from running.
        return true;
    }
    // All other events go on as usual.
    return QWidget::eventFilter(watched, event);
}

JoinFilesWindow *JoinFilesF()
{
    return joinWindow.instance();
}
