/*
 * Builds and runs the settings dialog from the InputOptionRows table. Each row becomes a check
 * box, a number field or an editable combo, registered by name in controls_ and placed in a framed
 * group chosen by its group's look. Check boxes write their global as soon as they change, while
 * numbers and texts reach their globals only through StoreDialogOptions. PrepareToShow must run
 * before the dialog is shown, because it takes the snapshot that Cancel_Click restores and fills
 * every control from the globals. Done, Cancel and Reload each end in CloseAndDestroy, which drops
 * the instance held by g_settings so the next request builds a fresh window.
 */
#include "quillery/options/InputSettingsF.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "quillery/core/BrowserZoom.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/LanguageTables.h"
#include "quillery/core/MainWindowServices.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/help/HelpForm.h"
#include "quillery/import/WordImport.h"
#include "quillery/options/InputSettingsHooks.h"
#include "quillery/options/KeywordList.h"
#include "quillery/options/SetPathF.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/TextFunctions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// Holds the one dialog. InputSettingsF creates it on demand, and both closing paths call forget so
// a closed window is never handed out again.
SingleWindow<InputSettingsWindow> g_settings;

// The entries of the LastFormatTypeL list. PrepareToShow puts "auto" into an empty LastFormatType,
// so the first entry is also the fallback.
const char *const FormatTypes[] = {"auto", "tabulators", "line ends", "simple", "advanced"};

// The colour of each group's captions and the frame it sits in.
struct GroupLook
{
    const char *group;
    const char *colour;
    // Counts only for the first look that names a frame, because frameLayout creates each frame,
    // and picks its column, once per title.
    bool rightColumn;
    // Several groups share one frame title and so one QGroupBox; the six input groups, for
    // example, all fill "input file settings" in the order their rows come.
    const char *frame;
};
const GroupLook GroupLooks[] = {
    {"keep", "navy", false, "input file settings"},      {"reformat", "blue", false, "input file settings"},
    {"contents", "purple", false, "input file settings"}, {"tables", "maroon", false, "input file settings"},
    {"remove", "#556b2f", false, "input file settings"},  {"language", "purple", false, "input file settings"},
    {"output", "darkred", true, "output file settings"},  {"output2", "brown", true, "output file settings"},
    {"word", "green", true, "output file settings"},      {"fb2", "black", true, "duredir book"},
    {"editor", "black", true, "editor settings"},         {"startup", "red", true, "program settings"},
    {"program", "purple", true, "program settings"},
};

// A linear search by name. A row whose group has no look gets nullptr, which BuildControls takes
// as the sign to keep its control hidden.
const GroupLook *LookOf(const char *group)
{
    for (const GroupLook &look : GroupLooks)
        if (qstrcmp(look.group, group) == 0)
            return &look;
    return nullptr;
}

QPushButton *Button(const char *caption, QWidget *parent)
{
    return new QPushButton(QString::fromUtf8(caption), parent);
}

} // namespace

InputSettingsWindow::InputSettingsWindow()
{
    // The window is deleted on close, so every hold on it must be dropped through
    // g_settings.forget once it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false); // the program ends with its main window
    setWindowTitle(QStringLiteral(" Settings"));
    // All controls exist once the constructor returns, so control(), box(), field() and combo()
    // can be used right after creation.
    BuildControls();
}

// qobject_cast gives nullptr when the name is unknown or names another kind of control, so callers
// that dereference the result rely on the name matching a row of that kind.
QCheckBox *InputSettingsWindow::box(const QString &name) const
{
    return qobject_cast<QCheckBox *>(control(name));
}

QLineEdit *InputSettingsWindow::field(const QString &name) const
{
    return qobject_cast<QLineEdit *>(control(name));
}

QComboBox *InputSettingsWindow::combo(const QString &name) const
{
    return qobject_cast<QComboBox *>(control(name));
}

void InputSettingsWindow::BuildControls()
{
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    // Maps a frame title to the layout inside its QGroupBox. frameLayout creates the box on the
    // first request and returns the same layout afterwards, so rows of different groups sharing a
    // title land in one frame.
    QHash<QString, QVBoxLayout *> frames;
    const auto frameLayout = [&](const GroupLook &look) {
        const QString title = QString::fromUtf8(look.frame);
        if (!frames.contains(title)) {
            auto *frame = new QGroupBox(title, this);
            frames[title] = new QVBoxLayout(frame);
            frames[title]->setSpacing(1);
            (look.rightColumn ? right : left)->addWidget(frame);
        }
        return frames[title];
    };

    // The keyword editor heads the input column.
    QVBoxLayout *input = frameLayout(GroupLooks[0]);
    input->addWidget(new QLabel(QStringLiteral("key words"), this));
    Text1 = new QLineEdit(this);
    List1 = new QListWidget(this);
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setMaximumHeight(90);
    input->addWidget(Text1);
    input->addWidget(List1);
    auto *keywordButtons = new QHBoxLayout;
    add = Button("add", this);
    remove = Button("remove", this);
    clear = Button("clear", this);
    DefaultKeyWordsB = Button("default", this);
    for (QPushButton *b : {add, remove, clear, DefaultKeyWordsB})
        keywordButtons->addWidget(b);
    input->addLayout(keywordButtons);
    connect(add, &QPushButton::clicked, this, [this] { AddKeyword(List1, Text1); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveSelectedKeywords(List1); });
    // Empties only the list on screen. SpecialWordsFile is untouched until "done" or "reload file"
    // saves the list.
    connect(clear, &QPushButton::clicked, List1, &QListWidget::clear);
    connect(DefaultKeyWordsB, &QPushButton::clicked, this, [this] { DefaultKeywords(List1); });

    // The row most recently opened. A caption-less number or text row that follows is put into it
    // instead of getting a row of its own.
    QHBoxLayout *lastRow = nullptr;
    for (const InputOptionRow &row : InputOptionRows()) {
        const QString name = QString::fromLatin1(row.control);
        const QString caption = QString::fromUtf8(row.caption);
        const GroupLook *look = LookOf(row.group);
        QWidget *widget = nullptr;
        if (row.kind == InputOptionRow::Flag || row.kind == InputOptionRow::Box) {
            auto *check = new QCheckBox(caption, this);
            widget = check;
            // Connected to toggled rather than clicked, so setChecked calls made in code, such as
            // those from ShowOptionsInDialog or from BoxClicked unchecking a partner, also reach
            // BoxClicked for OnClick rows.
            connect(check, &QCheckBox::toggled, this, [this, &row](bool on) {
                if (row.reaction == InputOptionRow::OnClick)
                    BoxClicked(row, on);
            });
            // For these rows, clicked leads to BoxReleased only when eventFilter saw a mouse
            // release on this very box. A click made with the keyboard changes the box but not its
            // global.
            if (row.reaction == InputOptionRow::OnMouseRelease) {
                check->installEventFilter(this);
                connect(check, &QCheckBox::clicked, this, [this, check, &row](bool on) {
                    if (mouseReleaseOn_ == check)
                        BoxReleased(row, on);
                    // Reset after every click, so an old release cannot mark a later keyboard
                    // click.
                    mouseReleaseOn_ = nullptr;
                });
            }
        } else if (row.kind == InputOptionRow::Number) {
            auto *edit = new QLineEdit(this);
            edit->setMaximumWidth(60);
            widget = edit;
        } else {
            auto *list = new QComboBox(this);
            // Editable, so a text option that is not among the listed choices can still be shown
            // and typed.
            list->setEditable(true);
            widget = list;
        }
        widget->setObjectName(name);
        // Registered even when hidden, so ShowOptionsInDialog and StoreDialogOptions still reach
        // the control by name.
        controls_[name] = widget;
        if (!look) { // the chapter-bookmark box is kept beyond the window's right edge, out of sight
            widget->move(TwipsToPixelsX(7200), 0);
            widget->hide();
            continue;
        }
        widget->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(look->colour)));
        if (row.kind == InputOptionRow::Flag || row.kind == InputOptionRow::Box) {
            lastRow = new QHBoxLayout;
            lastRow->addWidget(widget);
            lastRow->addStretch();
            frameLayout(*look)->addLayout(lastRow);
        } else if (caption.isEmpty() && lastRow) {
            // Puts the field before the trailing stretch. A row holding the box and the stretch
            // has count 2, so the field goes to index 1, right after the box.
            lastRow->insertWidget(lastRow->count() - 1, widget); // beside the box above
        } else {
            // The caption box beside a field has no option and no reaction.
            auto *captionBox = new QCheckBox(caption, this);
            // Named after its field plus "Caption" and registered in controls_, so
            // EnableOptionGroups can grey it out together with its field, as with
            // MaxWordTitleLengthTCaption.
            captionBox->setObjectName(name + QStringLiteral("Caption"));
            captionBox->setStyleSheet(widget->styleSheet());
            lastRow = new QHBoxLayout;
            lastRow->addWidget(captionBox);
            lastRow->addWidget(widget);
            lastRow->addStretch();
            frameLayout(*look)->addLayout(lastRow);
            controls_[captionBox->objectName()] = captionBox;
        }
    }
    // Replaces the colour style set in the loop, so the colour is repeated here along with the
    // bold weight.
    box(QStringLiteral("KeepBookFormatB"))->setStyleSheet(QStringLiteral("color: navy; font-weight: bold"));
    box(QStringLiteral("ReformatHTMLB"))->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    // Filled once, at construction; PrepareToShow refills the language list but not this one.
    for (const char *type : FormatTypes)
        combo(QStringLiteral("LastFormatTypeL"))->addItem(QString::fromLatin1(type));
    // activated fires only for a choice the user makes, so clearing and refilling the list in
    // PrepareToShow leaves BookLanguage alone. A user's choice takes effect at once, and
    // Cancel_Click puts it back.
    connect(combo(QStringLiteral("BookLanguageL")), &QComboBox::activated, this, [this] {
        BookLanguage = combo(QStringLiteral("BookLanguageL"))->currentText();
        SetLanguageLcids();
        ApplyKeywordListFont(List1, Text1);
    });

    auto *outputButtons = new QHBoxLayout;
    SetColorsB = Button("set colors", this);
    SetPathB = Button("set path", this);
    outputButtons->addWidget(SetColorsB);
    outputButtons->addWidget(SetPathB);
    // Added after the loop, so these buttons close the output frame below all of its option rows;
    // the program buttons do the same in the program frame.
    frames[QStringLiteral("output file settings")]->addLayout(outputButtons);
    auto *programButtons = new QHBoxLayout;
    SetIconsB = Button("set icons", this);
    MsWordCheckB = Button("system check", this);
    MsWordCheckB->setStyleSheet(QStringLiteral("background-color: #ffffe0"));
    programButtons->addWidget(SetIconsB);
    programButtons->addWidget(MsWordCheckB);
    frames[QStringLiteral("program settings")]->addLayout(programButtons);
    // The stretch keeps the right column's frames at the top when the left column is taller.
    right->addStretch();
    connect(SetColorsB, &QPushButton::clicked, this, [] { RunInputSettingsHook(InputSettingsHooks::Colors); });
    connect(SetPathB, &QPushButton::clicked, this, [] { ShowSetPathF(); });
    connect(SetIconsB, &QPushButton::clicked, this, [] { RunInputSettingsHook(InputSettingsHooks::Icons); });
    connect(MsWordCheckB, &QPushButton::clicked, this, [] { CheckMsWordInstallation(); });

    auto *bottom = new QHBoxLayout;
    DoneB = Button("done", this);
    CancelB = Button("cancel", this);
    ReloadB = Button("reload file", this);
    DefaultB = Button("default", this);
    HelpB = Button("help", this);
    for (QPushButton *b : {DoneB, CancelB, ReloadB, DefaultB, HelpB})
        bottom->addWidget(b);
    connect(DoneB, &QPushButton::clicked, this, &InputSettingsWindow::Done_Click);
    connect(CancelB, &QPushButton::clicked, this, &InputSettingsWindow::Cancel_Click);
    connect(ReloadB, &QPushButton::clicked, this, &InputSettingsWindow::Reload_Click);
    connect(DefaultB, &QPushButton::clicked, this, &InputSettingsWindow::Default_Click);
    connect(HelpB, &QPushButton::clicked, this, &InputSettingsWindow::Help_Click);

    auto *all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addLayout(bottom);
}

// The order matters. The lengths and format type are normalised before the snapshot, so cancelling
// restores normalised values. The snapshot is taken before any control is filled, since filling
// the check boxes fires their handlers, and those handlers write globals.
void InputSettingsWindow::PrepareToShow()
{
    if (IsEmptyText(LastFormatType))
        LastFormatType = QStringLiteral("auto");
    MaxEpigraphLength = ClampedLength(MaxEpigraphLength);
    MaxVerseLength = ClampedLength(MaxVerseLength);
    snapshot_ = TakeInputOptions();
    box(QStringLiteral("MultiLangSupB"))->setChecked(SwitchOn(MultiLangSupport));
    ApplyKeywordListFont(List1, Text1);
    QComboBox *languages = combo(QStringLiteral("BookLanguageL"));
    // The language choices are rebuilt from BookLanguageChoices each time the dialog is shown;
    // clearing the list does not emit activated.
    languages->clear();
    languages->addItems(BookLanguageChoices);
    // Rereads the saved keyword file into SpecialWords before the list is refilled, so words left
    // by a cancelled session or by "default" are not shown.
    ReadListFile(SpecialWordsFile);
    List1->clear();
    FillKeywordList(List1);
    ShowOptionsInDialog();
    // Runs last, after ShowOptionsInDialog has set the boxes, so the groups follow KeepBookFormat
    // and ReformatHtml as they are now.
    EnableOptionGroups();
}

void InputSettingsWindow::ShowOptionsInDialog()
{
    for (const InputOptionRow &row : InputOptionRows()) {
        QWidget *widget = control(QString::fromLatin1(row.control));
        switch (row.kind) {
        case InputOptionRow::Flag:
        case InputOptionRow::Box:
            // Both check-box kinds are shown through SwitchOn; they differ only in the value
            // StoreDialogOptions writes back.
            static_cast<QCheckBox *>(widget)->setChecked(SwitchOn(*row.number));
            break;
        case InputOptionRow::Number: static_cast<QLineEdit *>(widget)->setText(QString::number(*row.number)); break;
        // setEditText shows the stored text even when it is not among the combo's items.
        case InputOptionRow::Text: static_cast<QComboBox *>(widget)->setEditText(*row.text); break;
        }
    }
}

void InputSettingsWindow::StoreDialogOptions()
{
    for (const InputOptionRow &row : InputOptionRows()) {
        QWidget *widget = control(QString::fromLatin1(row.control));
        switch (row.kind) {
        // A checked Flag becomes -1 and a checked Box becomes 1, while unchecked is 0 for both,
        // the same encoding BoxClicked uses.
        case InputOptionRow::Flag: *row.number = static_cast<QCheckBox *>(widget)->isChecked() ? -1 : 0; break;
        case InputOptionRow::Box: *row.number = static_cast<QCheckBox *>(widget)->isChecked() ? 1 : 0; break;
        case InputOptionRow::Number:
            *row.number = NumberFieldValue(static_cast<QLineEdit *>(widget)->text(), *row.number);
            break;
        case InputOptionRow::Text: *row.text = static_cast<QComboBox *>(widget)->currentText(); break;
        }
    }
    // Clamped again after storing, because the number fields accept any typed value.
    MaxEpigraphLength = ClampedLength(MaxEpigraphLength);
    MaxVerseLength = ClampedLength(MaxVerseLength);
    // Trimmed because the value comes from an editable combo, where blanks may be typed around it.
    LastFormatType = TrimBlanks(LastFormatType);
}

void InputSettingsWindow::EnableOptionGroups()
{
    static const char *const titleGroup[] = {
        "WordDetectTitlesByKewordsB", "AlwaysUseKeywordsB", "WordHtmlDetectTitlesByBoldB", "MaxWordTitleLengthTCaption",
        "MaxWordTitleLengthT", "WordHtmlKeepAllBreaksB", "RemoveTablesB", "ConvertTablesToTextB",
        "ConvertTablesToHtmlB", "RemoveBookmarksInB", "RemoveWebLinksInB", "RemovePicturesInB"};
    static const char *const formattingGroup[] = {
        "LastFormatTypeLCaption", "LastFormatTypeL", "TxtKeepPicturesB", "TxtKeepBookmarksLinksB", "TxtKeepStylesB",
        "FindEpigraphsB", "MaxEpigraphLenB", "FindVersesB", "MaxVerseLenB"};
    if (!SwitchOn(KeepBookFormat) && !SwitchOn(ReformatHtml))
        return; // neither: the groups stay as they are
    // KeepBookFormat wins when both are on: the title and table choices are enabled and the
    // formatting choices disabled. With only ReformatHtml on, it is the other way round.
    const bool titlesOn = SwitchOn(KeepBookFormat);
    for (const char *name : titleGroup)
        control(QString::fromLatin1(name))->setEnabled(titlesOn);
    for (const char *name : formattingGroup)
        control(QString::fromLatin1(name))->setEnabled(!titlesOn);
}

void InputSettingsWindow::BoxClicked(const InputOptionRow &row, bool checked)
{
    const QString name = QString::fromLatin1(row.control);
    // The two format boxes exclude each other, and each writes -1 or 0 whatever its row's kind.
    // Checking one clears the other's global and unchecks its box. Unchecking one leaves both off,
    // and EnableOptionGroups then leaves the groups as they are.
    if (name == u"KeepBookFormatB" || name == u"ReformatHTMLB") {
        const bool keep = name == u"KeepBookFormatB";
        *row.number = checked ? -1 : 0;
        if (checked) {
            (keep ? ReformatHtml : KeepBookFormat) = 0;
            box(keep ? QStringLiteral("ReformatHTMLB") : QStringLiteral("KeepBookFormatB"))->setChecked(false);
        }
        EnableOptionGroups();
        return;
    }
    if (name == u"Contents") {
        // The bookmarks box is never shown: the contents box is the user's only
        // way to them, so it turns them off as well as on.
        ImportMakeContents = checked ? -1 : 0;
        // The global is written directly below whether or not the box's own handler reacts to this
        // toggle.
        box(QStringLiteral("Bookmarks"))->setChecked(checked);
        ImportMakeBookmarks = checked ? -1 : 0;
        return;
    }
    // While Contents is checked, Bookmarks is forced back on with its global, so it cannot be
    // turned off on its own.
    if (name == u"Bookmarks") {
        if (box(QStringLiteral("Contents"))->isChecked()) {
            box(QStringLiteral("Bookmarks"))->setChecked(true);
            ImportMakeBookmarks = -1;
        } else {
            ImportMakeBookmarks = checked ? -1 : 0;
        }
        return;
    }
    // Every other OnClick row is written with the same encoding StoreDialogOptions uses.
    if (row.kind == InputOptionRow::Flag)
        *row.number = checked ? -1 : 0;
    else
        *row.number = checked ? 1 : 0;
    // The keyword list font depends on MultiLangSupport, so it is applied again at once.
    if (name == u"MultiLangSupB")
        ApplyKeywordListFont(List1, Text1);
}

void InputSettingsWindow::BoxReleased(const InputOptionRow &row, bool checked)
{
    *row.number = checked ? 1 : 0;
    // The table choices exclude one another; all of them may end unchecked.
    static const QList<QStringList> exclusive = {
        {"RemoveTablesB", "ConvertTablesToTextB", "ConvertTablesToHtmlB"},
        {"RemoveTablesOutB", "ConvertTablesToTextOutB"}};
    // For each exclusive set that holds this box, every other box is unchecked and its global set
    // to 0 directly, because unchecking in code fires no release and so no BoxReleased. Releasing
    // on ConvertTablesToTextB, for example, clears RemoveTablesB and ConvertTablesToHtmlB.
    const QString name = QString::fromLatin1(row.control);
    for (const QStringList &set : exclusive) {
        if (!set.contains(name))
            continue;
        for (const QString &other : set) {
            if (other == name)
                continue;
            box(other)->setChecked(false);
            *FindInputOptionRow(other)->number = 0;
        }
    }
}

bool InputSettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the boxes of release-driven rows have this filter installed. A mouse release records
    // its box just before the box emits clicked, and a press or key event clears the record, so
    // toggles made with the space bar do not count.
    switch (event->type()) {
    case QEvent::MouseButtonRelease: mouseReleaseOn_ = watched; break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: mouseReleaseOn_ = nullptr; break;
    default: break;
    }
    // Passes every event on, so the boxes still handle their own clicks.
    return QWidget::eventFilter(watched, event);
}

void InputSettingsWindow::Done_Click()
{
    // Stored first, so SetLanguageLcids works from the language as the combo left it.
    StoreDialogOptions();
    SetLanguageLcids();
    (void)SaveKeywordList(List1); // a failure is reported; the old file stays
    // Reloads SpecialWords from the file, so the program uses the saved words, or the old ones
    // when saving failed.
    ReadListFile(SpecialWordsFile);
    CloseAndDestroy();
}

void InputSettingsWindow::Cancel_Click()
{
    // Returns every option, including those the check boxes already wrote, to how PrepareToShow
    // found them. The keyword list was never saved, so rereading the file below drops its edits
    // and any load of the default list.
    RestoreInputOptions(snapshot_);
    // A language picked while the dialog was open set the locale identifiers: they follow the restored language.
    SetLanguageLcids();
    ReadListFile(SpecialWordsFile);
    CloseAndDestroy();
}

void InputSettingsWindow::Reload_Click()
{
    // value(0) gives an empty string when there is no recent book. The path and the check are both
    // taken before the window closes.
    QString book = RecentBookFiles.value(0);
    // Nothing is reopened when the first recent name is "Empty", the path is empty or the file is
    // missing; the options are stored and the dialog closes either way.
    const bool reloadable = RecentBookNames.value(0) != u"Empty" && !book.isEmpty() && FileExists(book);
    StoreDialogOptions();
    (void)SaveKeywordList(List1);
    ReadListFile(SpecialWordsFile);
    CloseAndDestroy();
    // The book is opened after the dialog has closed, through the installed document view; with no
    // view installed, nothing opens.
    if (reloadable)
        if (ShownDocument *shown = InstalledShownDocument())
            shown->ShowBook(book);
}

void InputSettingsWindow::Default_Click()
{
    for (const InputOptionRow &row : InputOptionRows()) {
        const QString name = QString::fromLatin1(row.control);
        // The title-length field is set to 40 rather than to its row's default; StoreDialogOptions
        // later turns the field into the option.
        if (name == u"MaxWordTitleLengthT") {
            field(name)->setText(QStringLiteral("40")); // the option follows when the dialog is stored
            continue;
        }
        // Rows with a number pointer take defaultNumber and the others defaultText. These are
        // globals, so the defaults apply at once and stay unless Cancel restores the snapshot.
        if (row.number)
            *row.number = row.defaultNumber;
        else
            *row.text = QString::fromUtf8(row.defaultText);
    }
    ShowOptionsInDialog();
    // Set again because ShowOptionsInDialog has just written the unchanged option value back into
    // this field.
    field(QStringLiteral("MaxWordTitleLengthT"))->setText(QStringLiteral("40"));
}

void InputSettingsWindow::Help_Click()
{
    // Passes a Russian and an English help page, both in the help folder under ProgramFolder.
    Show_CurrentHelp(ProgramFolder + QStringLiteral("/help/LeafwrightSettingsHelpRus.htm"),
                     ProgramFolder + QStringLiteral("/help/LeafwrightSettingsHelpEng.htm"),
                     QStringLiteral("Settings \"Quick Help\""), 0, 0, QString(), 0, 0, 0);
}

// hide() sends no close event, so forget is called here directly. deleteLater postpones deletion
// until control returns to the event loop, so the click handler that called this finishes on a
// live object.
void InputSettingsWindow::CloseAndDestroy()
{
    // Any help window the dialog opened is closed along with it.
    CloseHelpForm();
    hide();
    deleteLater();
    g_settings.forget(this);
}

void InputSettingsWindow::closeEvent(QCloseEvent *event)
{
    // Closing from the title bar keeps what the boxes wrote and saves nothing.
    CloseHelpForm();
    QWidget::closeEvent(event);
    // Keeps g_settings from handing out the window that WA_DeleteOnClose is about to delete.
    g_settings.forget(this);
}

// Creates the dialog on its first call through g_settings, without showing or filling it.
InputSettingsWindow &InputSettingsF()
{
    return *g_settings.instance();
}

bool InputSettingsFExists()
{
    return g_settings.existing() != nullptr;
}

void ShowInputSettings(QWidget *mainWindow)
{
    // Checked before InputSettingsF, which would otherwise create the window and make it look as
    // if it already existed.
    const bool created = !g_settings.existing();
    InputSettingsWindow &window = InputSettingsF();
    // A dialog already on screen is only raised, keeping its unsaved field edits; only a hidden
    // one is refilled from the globals.
    if (!window.isVisible()) {
        window.PrepareToShow();
        if (created && mainWindow) {
            // Sized to its layout first, so the placement works from the real size.
            window.adjustSize();
            // Centred across the main window, a little below its top.
            PlaceFormRelativeTo(mainWindow, &window, 15, 0, 54 * TwipsPerPixelY);
        } else {
            KeepClearOfToolWindows(&window); // where the user left it, unless the Corrector stands there now
        }
    }
    window.show();
    window.raise();
    window.activateWindow();
}

void UnloadInputSettingsF()
{
    // close() goes through closeEvent, so nothing is stored and the snapshot is not restored.
    if (auto *window = g_settings.existing())
        window->close();
}
