/*
 * Builds the window that gathers the header fields and writer options for a Leafwright book file,
 * then writes that file. The constructor lays out the widgets and wires their signals. It loads
 * the genre and language pick lists from files in the program folder and copies the stored Lw*
 * option globals into the check boxes. It then fills the fields from the live document and from
 * the header of the file the book was loaded from. MakeLwFileName recomputes the proposed name
 * whenever the title or the latin-name option changes. Every close deletes the window, so
 * closeEvent writes the pick lists and options back first.
 */
#include "quillery/bookwin/MakeLwFileF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/book/LwAbstract.h"
#include "quillery/book/LwBookFile.h"
#include "quillery/book/LwBookWriter.h"
#include "quillery/book/LwFileNaming.h"
#include "quillery/book/LwPickLists.h"
#include "quillery/bookwin/BookWindowHost.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/text/Utf8TextVariants.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// Holds the window shared by MakeLwFileF and MakeLwFileFExists at the end of this file.
SingleWindow<MakeLwFileWindow> makeLwWindow;

// Null when the host installed no document callback, or when the callback returns null; every
// caller checks for null, so the window still opens with no book.
HtmlDocument *liveDocument()
{
    return BookWindows().document ? BookWindows().document() : nullptr;
}

// Chooses the message language for the boxes shown by this window from the RussianInterface
// setting.
QString says(const QString &english, const QString &russian)
{
    return RussianInterface ? russian : english;
}

// Keeps the paragraph indent in 0..6: 9 becomes 6, and -2 becomes 0.
qint16 clampedIndent(int value)
{
    return qint16(qBound(0, value, 6));
}

} // namespace

// A missing file is first written with the defaults, and the result of that write is ignored; the
// list then shows whatever LoadPickList reads back.
void LoadPickListInto(QListWidget *list, const QString &file, const QStringList &defaults)
{
    if (!FileExists(file))
        static_cast<void>(SavePickList(file, defaults));
    list->clear();
    list->addItems(LoadPickList(file));
}

// Collects the item texts in row order, which is the order SavePickList writes them.
QStringList PickListItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

MakeLwFileWindow::MakeLwFileWindow()
{
    // Qt deletes the window after each close, so anything that must outlive it is saved in
    // closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Make Leafwright file"));
    const QFont bookFont(QStringLiteral("Times New Roman"));
    // Makes a line edit, giving it the book font only when one is passed.
    const auto line = [this](const QFont *font = nullptr) {
        auto *box = new QLineEdit(this);
        if (font)
            box->setFont(*font);
        return box;
    };
    AuthBox = line(&bookFont);
    TitBox = line(&bookFont);
    SubTitBox = line(&bookFont);
    AbstractT = new QPlainTextEdit(this);
    GenreBox = line();
    LangBox = line();
    GenresL = new QListWidget(this);
    LangL = new QListWidget(this);
    // Extended selection lets one "remove" click delete several items through removeSelected.
    for (QListWidget *list : {GenresL, LangL})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const auto button = [this](const char *caption) { return new QPushButton(QLatin1String(caption), this); };
    GeAdd = button("add");
    GeRemove = button("remove");
    GeDefault = button("default");
    LangAdd = button("add");
    LangRemove = button("remove");
    RatingB = new QComboBox(this);
    RatingB->setEditable(true);
    for (int r = 1; r <= 10; ++r)
        RatingB->addItem(QString::number(r));
    RatingB->setCurrentIndex(-1); // no rating until one is picked: the header says "not rated"
    KeepGenreB = new QCheckBox(QStringLiteral("keep genre"), this);
    KeepPictureSizeB = new QCheckBox(QStringLiteral("keep picture sizes"), this);
    CompressB = new QCheckBox(QStringLiteral("compress file"), this);
    LatFileB = new QCheckBox(QStringLiteral("latin filename"), this);
    HyphenateB = new QCheckBox(QStringLiteral("hyphenate"), this);
    ParIndB = line();
    ParIndB->setMaximumWidth(40);
    FileSavedL = new QLabel(this);
    FileSavedL->setTextFormat(Qt::PlainText);
    FileSavedL->setAlignment(Qt::AlignCenter);
    FileSavedB = line();
    MakeLwFileB = button("make lw file");
    CancelBut = button("cancel");
    DeleteFilesB = button("clean lw dir");
    help = button("help");

    auto *fields = new QGridLayout;
    const auto label = [this](const char *text) { return new QLabel(QLatin1String(text), this); };
    fields->addWidget(label("author"), 0, 0);
    fields->addWidget(AuthBox, 0, 1, 1, 3);
    fields->addWidget(label("title"), 1, 0);
    fields->addWidget(TitBox, 1, 1, 1, 3);
    fields->addWidget(label("subtitle"), 2, 0);
    fields->addWidget(SubTitBox, 2, 1, 1, 3);
    fields->addWidget(label("genre"), 3, 0);
    fields->addWidget(GenreBox, 3, 1);
    fields->addWidget(label("language"), 3, 2);
    fields->addWidget(LangBox, 3, 3);
    fields->addWidget(GenresL, 4, 1);
    fields->addWidget(LangL, 4, 3);
    auto *genreButtons = new QHBoxLayout;
    for (QPushButton *b : {GeAdd, GeRemove, GeDefault})
        genreButtons->addWidget(b);
    auto *languageButtons = new QHBoxLayout;
    for (QPushButton *b : {LangAdd, LangRemove})
        languageButtons->addWidget(b);
    fields->addLayout(genreButtons, 5, 1);
    fields->addLayout(languageButtons, 5, 3);
    fields->addWidget(label("rating"), 6, 0);
    fields->addWidget(RatingB, 6, 1);
    fields->addWidget(KeepGenreB, 6, 3);
    fields->addWidget(label("book info"), 7, 0);
    fields->addWidget(AbstractT, 7, 1, 1, 3);
    auto *options = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{KeepPictureSizeB, CompressB, LatFileB, HyphenateB})
        options->addWidget(w);
    options->addWidget(label("paragraph indent (0-6) "));
    options->addWidget(ParIndB);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {MakeLwFileB, CancelBut, DeleteFilesB, help})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(options);
    layout->addWidget(FileSavedL);
    layout->addWidget(FileSavedB);
    layout->addLayout(buttons);
    resize(620, 560);

    // A title edit makes the proposed name stale, and any "saved as" caption no longer applies.
    connect(TitBox, &QLineEdit::textChanged, this, [this] {
        MakeLwFileName();
        FileSavedL->setText(QStringLiteral("save file as"));
    });
    // The global is written at once, and again on close; MakeLwFileName reads the check box
    // itself.
    connect(LatFileB, &QCheckBox::clicked, this, [this] {
        LwLatinFileName = LatFileB->isChecked() ? 1 : 0;
        MakeLwFileName();
    });
    connect(GenresL, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { pickItem(GenresL, GenreBox, item); });
    connect(LangL, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { pickItem(LangL, LangBox, item); });
    connect(GeAdd, &QPushButton::clicked, this, [this] { addItem(GenresL, GenreBox, true); });
    connect(LangAdd, &QPushButton::clicked, this, [this] { addItem(LangL, LangBox, false); });
    connect(GeRemove, &QPushButton::clicked, this, &MakeLwFileWindow::GeRemove_Click);
    connect(LangRemove, &QPushButton::clicked, this, &MakeLwFileWindow::LangRemove_Click);
    // Overwrites the genre file with the defaults and reloads it; the file now exists, so
    // LoadPickListInto does not write it again.
    connect(GeDefault, &QPushButton::clicked, this, [this] {
        static_cast<void>(SavePickList(GenreListFile, DefaultLwGenres()));
        LoadPickListInto(GenresL, GenreListFile, DefaultLwGenres());
    });
    connect(MakeLwFileB, &QPushButton::clicked, this, &MakeLwFileWindow::MakeLwFileB_Click);
    connect(CancelBut, &QPushButton::clicked, this, &QWidget::close);
    connect(DeleteFilesB, &QPushButton::clicked, this, &MakeLwFileWindow::DeleteFilesB_Click);

    // Load. The converters' shared work folder is left alone: another running copy may be using it.
    if (BookWindows().mainWindow && !PlaceFormRelativeTo(BookWindows().mainWindow, this, 15))
        PlaceFormRelativeTo(BookWindows().mainWindow, this, 5, float(TwipsPerPixelX), -float(TwipsPerPixelY));
    // closeEvent writes the lists back to these same two paths.
    GenreListFile = ProgramFolder + QStringLiteral("/LwGenres.dat");
    LoadPickListInto(GenresL, GenreListFile, DefaultLwGenres());
    LanguageListFile = ProgramFolder + QStringLiteral("/LwLanguages.dat");
    LoadPickListInto(LangL, LanguageListFile, DefaultLwLanguages());
    // Set while the window is loaded; closeEvent clears it.
    OwnFormatWindowOpen = true;
    // The stored indent may be out of range, so it is clamped before it is shown and kept.
    LwParagraphIndent = clampedIndent(LwParagraphIndent);
    ParIndB->setText(QString::number(LwParagraphIndent));
    HyphenateB->setChecked(SwitchOn(LwHyphenate));
    KeepPictureSizeB->setChecked(SwitchOn(LwKeepPictureSize));
    CompressB->setChecked(SwitchOn(LwCompress));
    LatFileB->setChecked(SwitchOn(LwLatinFileName));
    KeepGenreB->setChecked(true);
    // Proposes the first genre; a genre read from the file header replaces it later.
    if (GenresL->count() > 0)
        GenreBox->setText(GenresL->item(0)->text());
    // Title and subtitle are filled before the name is built, since MakeLwFileName reads them; the
    // header check comes last so its genre, language and rating win.
    fillTitleAndAuthor();
    fillSubtitle();
    MakeLwFileName();
    FileSavedL->setText(QStringLiteral("save file as"));
    CheckForLwFileHeader(LoadedFilePath);
    AbstractT->setFocus();
}

// Also keeps the author and title in the CurrentBookAuthor and CurrentBookTitle globals; both are
// empty when no document is open.
void MakeLwFileWindow::fillTitleAndAuthor()
{
    const HtmlDocument *document = liveDocument();
    CurrentBookAuthor = document ? GetNamedElementText(*document, BookMarkup::BookAuthorId) : QString();
    CurrentBookTitle = document ? GetNamedElementText(*document, BookMarkup::BookTitleId) : QString();
    AuthBox->setText(CurrentBookAuthor);
    TitBox->setText(CurrentBookTitle);
}

void MakeLwFileWindow::fillSubtitle()
{
    // Always program text, so that the box shows and the header stores the letters themselves.
    const HtmlDocument *document = liveDocument();
    // The box is set only for a non-empty series, so an empty result leaves the box as it was.
    const QString series = document ? GetSeriesSubtitleText(*document, true) : QString();
    if (!series.isEmpty())
        SubTitBox->setText(series);
}

// Clears the fields that a new book may lack, so values from the previous book do not carry over;
// the rating combo is editable, so setting empty text clears it.
void MakeLwFileWindow::RefreshFromBook()
{
    GenreBox->clear();
    LangBox->clear();
    SubTitBox->clear();
    RatingB->setCurrentText(QString());
    fillTitleAndAuthor();
    fillSubtitle();
    CheckForLwFileHeader(LoadedFilePath);
    MakeLwFileName();
    FileSavedL->setText(QStringLiteral("save file as"));
}

void MakeLwFileWindow::MakeLwFileName()
{
    // A series tag goes into the name only when the subtitle holds more than blanks.
    const QString series = SubTitBox->text().trimmed().isEmpty() ? QString() : SeriesShortTag(SubTitBox->text());
    const QString title = TitBox->text();
    // The signal blocker stops this setText from raising textChanged, which would call this method
    // again and reset the caption.
    if (title.trimmed().isEmpty()) {
        const QSignalBlocker quiet(TitBox);
        TitBox->setText(QStringLiteral("untitled"));
    }
    FileSavedB->setText(::MakeLwFileName(title, AuthBox->text(), series, LatFileB->isChecked()));
}

void MakeLwFileWindow::detectLanguage()
{
    // Leaves the language box empty when CurrentHtml0File does not exist.
    QString path = CurrentHtml0File;
    LangBox->setText(FileExists(path) ? DetectTextLanguageUtf8(path, true) : QString());
}

void MakeLwFileWindow::CheckForLwFileHeader(const QString &filePath)
{
    // A missing file gives empty text; LwHeaderLength then returns 0, and the file is treated as
    // having no header.
    const QString head = FileExists(filePath) ? ReadWholeFile(filePath) : QString();
    const qsizetype length = LwHeaderLength(head);
    if (length == 0) {
        detectLanguage();
        CreateLwAbstract();
        return;
    }
    // Fields 2, 3 and 4 are genre, language and rating; value() gives an empty string past the
    // end, so an absent field leaves its box unchanged, except language, which falls back to
    // detection.
    const QStringList fields = ReadLwHeaderFields(head.left(length));
    if (!fields.value(2).isEmpty())
        GenreBox->setText(fields.value(2));
    if (!fields.value(3).isEmpty())
        LangBox->setText(fields.value(3));
    else
        detectLanguage();
    if (!fields.value(4).isEmpty())
        RatingB->setCurrentText(fields.value(4));
    CreateLwAbstract();
}

void MakeLwFileWindow::CreateLwAbstract()
{
    const HtmlDocument *document = liveDocument();
    // The abstract replaces the box text only when one is made, so text already there stays
    // otherwise.
    const QString abstract = document ? ::CreateLwAbstract(GetAnnotationHtml(*document)) : QString();
    if (!abstract.isEmpty())
        AbstractT->setPlainText(abstract);
}

void MakeLwFileWindow::pickItem(QListWidget *list, QLineEdit *box, QListWidgetItem *item)
{
    // A Shift or Ctrl click only extends the selection for removal, so the box is emptied instead
    // of taking the item.
    if (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        box->clear();
        return;
    }
    // The list is refilled from items after the call, so any reordering PickFromList makes shows,
    // and the top row becomes current.
    QStringList items = PickListItems(list);
    box->setText(PickFromList(items, list->row(item)));
    list->clear();
    list->addItems(items);
    list->setCurrentRow(0);
}

void MakeLwFileWindow::addItem(QListWidget *list, QLineEdit *box, bool genre)
{
    QStringList items = PickListItems(list);
    const QString item = box->text().trimmed();
    // The untrimmed text is checked, while the trimmed text is what goes on top of the list; the
    // list reaches its file only on close.
    switch (AddToPickList(items, box->text())) {
    case PickListAdd::EmptyText:
        MyMsgBox(genre ? says(QStringLiteral("no word in the \"genre\" box - nothing added"),
                              QStringLiteral("нет слова в поле \"genre\" - ничего не добавлено"))
                       : says(QStringLiteral("no word in the \"language\" box - nothing added"),
                              QStringLiteral("нет слова в поле \"language\" - ничего не добавлено")));
        return;
    case PickListAdd::AlreadyListed:
        MyMsgBox(genre ? says(QStringLiteral("the word ") + item + QStringLiteral(" is already in the list"),
                              QStringLiteral("слово ") + item + QStringLiteral(" уже есть в списке"))
                       : item + says(QStringLiteral(" is already in the list"), QStringLiteral(" уже есть в списке")));
        return;
    case PickListAdd::Added:
        list->insertItem(0, item);
        return;
    }
}

// Deleting a QListWidgetItem takes it out of its list.
void MakeLwFileWindow::removeSelected(QListWidget *list)
{
    if (list->selectedItems().isEmpty()) {
        MyMsgBox(says(QStringLiteral("nothing selected - nothing removed"), QStringLiteral("ничего не выбрано - нечего убирать")));
        return;
    }
    qDeleteAll(list->selectedItems());
}

void MakeLwFileWindow::GeRemove_Click()
{
    removeSelected(GenresL);
}

void MakeLwFileWindow::LangRemove_Click()
{
    removeSelected(LangL);
}

void MakeLwFileWindow::DeleteFilesB_Click()
{
    // The folder holds the user's made books: nothing goes without a yes.
    MyMsgBox({.Message = says(QStringLiteral("Delete the folder with every Leafwright file made in it?\r\n"),
                              QStringLiteral("Удалить папку со всеми сделанными в ней файлами Leafwright?\r\n"))
                         + LwDefaultFolder,
              .FirstButton = says(QStringLiteral("yes"), QStringLiteral("да")),
              .SecondButton = says(QStringLiteral("no"), QStringLiteral("нет"))});
    if (MsgBoxAnswer != QLatin1String("yes"))
        return;
    // The proposed name is rebuilt now that the folder is gone.
    DeleteFolderTree(LwDefaultFolder);
    MakeLwFileName();
    FileSavedL->setText(QStringLiteral("save file as"));
}

void MakeLwFileWindow::MakeLwFileB_Click()
{
    // The editor cover is raised before the write and lowered after it, whether or not the write
    // succeeded.
    if (BookWindows().editorCover)
        BookWindows().editorCover(true);
    LwHeaderFields fields;
    fields.author = AuthBox->text();
    fields.title = TitBox->text();
    fields.genre = GenreBox->text();
    fields.language = LangBox->text();
    fields.rating = RatingB->currentText();
    fields.abstract = AbstractT->toPlainText();
    fields.subtitle = SubTitBox->text();
    LwBookOptions options;
    options.compress = CompressB->isChecked();
    options.keepPictureSizes = KeepPictureSizeB->isChecked();
    options.paragraphIndent = ParIndB->text();
    // Returns the path written, or an empty string when nothing was written; only then does the
    // caption change.
    const QString written = MakeLwBookFile(fields, options, FileSavedB->text());
    if (!written.isEmpty()) {
        FileSavedL->setText(QStringLiteral("file has been saved as"));
        FileSavedB->setText(written);
    }
    if (BookWindows().editorCover)
        BookWindows().editorCover(false);
    // The close deletes the window, so the saved path is reported through the status line, using
    // the local copy.
    close();
    // The window and its label go at once: the main window's status line keeps the path.
    if (!written.isEmpty())
        EndStatusMessage(QStringLiteral("file has been saved as ") + written);
}

void MakeLwFileWindow::closeEvent(QCloseEvent *event)
{
    // Writes back any additions and removals made since loading, since the list widgets go with
    // the window.
    static_cast<void>(SavePickList(GenreListFile, PickListItems(GenresL)));
    static_cast<void>(SavePickList(LanguageListFile, PickListItems(LangL)));
    OwnFormatWindowOpen = false;
    LwHyphenate = HyphenateB->isChecked() ? 1 : 0;
    LwKeepPictureSize = KeepPictureSizeB->isChecked() ? 1 : 0;
    LwCompress = CompressB->isChecked() ? 1 : 0;
    LwLatinFileName = LatFileB->isChecked() ? 1 : 0;
    bool isNumber = false;
    // Text that is not a number keeps the previous value: with a stored 3, "abc" keeps 3, while
    // "9" is stored as 6.
    const int indent = ParIndB->text().trimmed().toInt(&isNumber);
    LwParagraphIndent = clampedIndent(isNumber ? indent : LwParagraphIndent);
    // The close is always accepted; nothing here can refuse it.
    event->accept();
}

bool MakeLwFileFExists()
{
    // Reports an existing window without making one.
    return makeLwWindow.existing() != nullptr;
}

MakeLwFileWindow *MakeLwFileF()
{
    // Makes and loads the window on first use, which runs the constructor above.
    return makeLwWindow.instance();
}
