// The main toolbar: its design-time buttons, the customisable-toolbar object
// that keeps their layout, and the commands behind the buttons' keys.
#include "quillery/mainwin/Form1.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/ToolbarControl.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/mainwin/ToolbarPictures.h"
#include "quillery/toolbar/ClTB.h"
#include "quillery/toolbar/frmTBCustomise.h"

#include <QString>

namespace {

// One designed toolbar row. MakeToolbar1 inserts the rows in table order, and ToolbarKeyCommand
// later matches the key text exactly to choose the command.
struct DesignButton
{
    const char *key; // null for separators and placeholders
    int style;
    // Rows with a picture use numbers from 1 to 31, the same range that ImageList2Count loads.
    // Separators and placeholders carry 0.
    int image;
    const char *tip;
};

// Toolbar1 as designed: record number = place.
const DesignButton Toolbar1Buttons[] = {
    {"reader mode", tbrDefault, 1, "switch to reader mode"},
    {nullptr, tbrSeparator, 0, nullptr},
    {"Open", tbrDefault, 30, "open new book"},
    {"new file", tbrDefault, 3, "open empty file"},
    {"save current", tbrDefault, 31, "save current file"},
    {nullptr, tbrSeparator, 0, nullptr},
    {"undo", tbrDefault, 6, "undo (Ctrl + Z)"},
    {"redo", tbrDefault, 7, "redo (Ctrl + Y)"},
    {"go up", tbrDefault, 8, "previous position"},
    {"go down", tbrDefault, 9, "next position"},
    {nullptr, tbrPlaceholder, 0, nullptr},
    {"Find", tbrDefault, 10, "find/replace (F2)"},
    {"bookmarks", tbrDefault, 11, "notes and links (F4)"},
    {"spell", tbrDefault, 12, "spell check"},
    {nullptr, tbrPlaceholder, 0, nullptr},
    {"insert picture", tbrDefault, 13, "insert picture (F5)"},
    {"insert table", tbrDefault, 14, "insert table"},
    {"insert nbsp", tbrDefault, 15, "insert non-broken space (Ctrl+Space)"},
    {"insert special symbols", tbrDefault, 29, "insert special symbols"},
    {nullptr, tbrPlaceholder, 0, nullptr},
    {"colors", tbrDefault, 16, "colors"},
    {"fonts", tbrDefault, 17, "fonts"},
    {nullptr, tbrPlaceholder, 0, nullptr},
    {"book corrector", tbrDefault, 18, "book corrector (F12)"},
    {"element browser", tbrDefault, 19, "element browser (F3)"},
    {"book cleaner", tbrDefault, 20, "book cleaner (F6)"},
    {"html fragment editor", tbrDefault, 21, "html fragment editor"},
    {nullptr, tbrPlaceholder, 0, nullptr},
    {"fb section editor", tbrDefault, 22, "Duredir Book Section Editor (F7)"},
    {"Verexa", tbrDefault, 23, "Verexa (F11)"},
    {nullptr, tbrPlaceholder, 0, nullptr},
    {"Settings", tbrDefault, 24, "settings (F9)"},
    {"info", tbrDefault, 25, "book info"},
    {"Help", tbrDefault, 26, "help (F1)"},
    {nullptr, tbrSeparator, 0, nullptr},
    {"make lw file", tbrDefault, 27, "make Leafwright file (F10)"},
    {"make fb2", tbrDefault, 28, "make Duredir Book file (F8)"},
};
// LoadImageList reads this many pictures for ImageList2. It must be at least the highest image
// number in Toolbar1Buttons, which is 31.
constexpr int ImageList2Count = 31;

} // namespace

// Reads name_1.png through name_count.png, in that order, from the icons folder under the program
// file folder. For example, ("ImageList2", 31) reads ImageList2_1.png to ImageList2_31.png. A file
// that cannot be loaded still adds a null QPixmap, so every later picture keeps its position in
// the list.
ImageList LoadImageList(const QString &name, int count)
{
    ImageList list;
    const QString folder = ProgramFileFolder() + QStringLiteral("/icons/Quillery/");
    for (int n = 1; n <= count; ++n)
        list.Pictures << QPixmap(folder + name + QStringLiteral("_%1.png").arg(n));
    return list;
}

void Form1Window::MakeToolbar1()
{
    Toolbar1 = new ToolbarControl(QStringLiteral("Toolbar1"), this);
    addToolBar(Toolbar1);
    ImageList2 = std::make_unique<ImageList>(LoadImageList(QStringLiteral("ImageList2"), ImageList2Count));
    Toolbar1->SetImageList(ImageList2.get());
    // place advances only after InsertButton succeeds. A refused row leaves no gap, and the next
    // row takes its place.
    int place = 0;
    for (const DesignButton &design : Toolbar1Buttons) {
        const QString key = design.key ? QLatin1String(design.key) : QString();
        if (!Toolbar1->InsertButton(place, key, QString(), design.style, design.image))
            continue;
        // The fields are read into a local value, given the tooltip, and written back with
        // SetButton. Without SetButton the tooltip would not reach the button.
        ToolbarButtonFields fields = Toolbar1->Button(place);
        fields.ToolTipText = design.tip ? QLatin1String(design.tip) : QString();
        Toolbar1->SetButton(place, fields);
        ++place;
    }
    // The key is looked up by index when the click happens, so the command follows whatever button
    // sits at that place at that moment.
    connect(Toolbar1, &ToolbarControl::ButtonClick, this,
            [this](int index) { ToolbarKeyCommand(Toolbar1->Button(index).Key); });
    connect(Toolbar1, &ToolbarControl::DblClick, this, [this] { CustomiseToolbar(); });
}

// Hands ClTB the current Toolbar1 and ImageList2, the same list for all five image roles. It then
// restores the stored layout from the "quillery"/"Settings" section. The layout can only apply to
// real buttons if MakeToolbar1 has already filled both.
void Form1Window::BuildMainToolbar()
{
    MainTB = std::make_unique<ClTB>();
    MainTB->RegAppName = QStringLiteral("quillery");
    MainTB->RegSection = QStringLiteral("Settings");
    MainTB->SetTbar(Toolbar1);
    MainTB->TBImages = ImageList2.get();
    MainTB->TBHotImages = ImageList2.get();
    MainTB->TBImagesL = ImageList2.get();
    MainTB->TBHotImagesL = ImageList2.get();
    MainTB->LVImages = ImageList2.get();
    MainTB->LoadTBFromReg();
}

void Form1Window::CustomiseToolbar()
{
    // MainTB stays empty until BuildMainToolbar has run. Until then, double-clicking the toolbar
    // does nothing.
    if (MainTB)
        ShowCustomiseToolbar(*MainTB, this);
}

void Form1Window::SaveToolbarLayout()
{
    // ShutdownProgram calls this early, before any window closes. If MainTB does not exist yet,
    // nothing is written.
    if (MainTB)
        MainTB->SaveToReg();
}

bool Form1Window::ViewRefusesExport()
{
    // EmptyBookCheck sets this flag. If it comes back true, the book is treated as empty and both
    // export commands stop here.
    bool empty = false;
    EmptyBookCheck(false, empty);
    return empty;
}

// Returns false only when the view refuses export. Returns true in every other case, even when the
// book file window is not shown.
bool Form1Window::MakeBookFileCommand(const WindowEntry &window)
{
    if (ViewRefusesExport())
        return false;
    GeneralFileNotSavedWarning();
    // The export of a book whose notes are not formatted waits for the user's word.
    if (&window == &Entries::Fb2F && CallEntry(Entries::WarnUnformattedNotes).value)
        return true;
    ShowFormCommand(window, FormShow::Shown);
    return true;
}

// Keys compare case-sensitively, so "Open" and "open" are different keys. An empty key from a
// separator or placeholder, or any key not listed, matches no branch and does nothing.
void Form1Window::ToolbarKeyCommand(const QString &key)
{
    const auto is = [&key](const char *name) { return key == QLatin1String(name); };
    const auto show = [](const WindowEntry &window, FormShow how = FormShow::Shown) { ShowFormCommand(window, how); };
    if (is("reader mode")) {
        RunCommand(Entries::SwitchEditorReaderMode, QStringLiteral("LwReader"));
    } else if (is("Open")) {
        Open_file();
    } else if (is("new file")) {
        OpenNewEmptyBook();
    } else if (is("save current")) {
        (void)SaveCurrentHTML(CurrentHtml0File); // a failed save reports itself
    } else if (is("undo") || is("redo")) {
        RunCommand(Entries::UndoRedo, key);
    } else if (is("go up") || is("go down")) {
        // "go up" sends "up" and "go down" sends "down" to the same PageUpDown entry.
        RunCommand(Entries::PageUpDown, QLatin1String(is("go up") ? "up" : "down"));
    } else if (is("Find")) {
        show(Entries::FindReplaceWbF, FormShow::Owned);
    } else if (is("bookmarks")) {
        show(Entries::BookMarksF, FormShow::Owned);
    } else if (is("spell")) {
        show(Entries::SpellCheckF);
    } else if (is("insert picture")) {
        InsertPictureCommand();
    } else if (is("insert table")) {
        show(Entries::InsertTableF, FormShow::Owned);
    } else if (is("insert nbsp")) {
        RunCommand(Entries::InsertNonBreakingSpace);
    } else if (is("insert special symbols")) {
        show(Entries::SpecialCharactersF);
    } else if (is("colors")) {
        show(Entries::ColorsF1);
    } else if (is("fonts")) {
        show(Entries::FontsReaderF);
    } else if (is("book corrector")) {
        BookCorrectorCommand();
    } else if (is("element browser")) {
        show(Entries::ElementBrowserF);
    } else if (is("book cleaner")) {
        show(Entries::CleanUpF);
    } else if (is("html fragment editor")) {
        RunCommand(Entries::OpenHtmlCodeEditor);
    } else if (is("fb section editor")) {
        show(Entries::Fb2SectionEditorF);
    } else if (is("Verexa")) {
        RunCommand(Entries::RunVerexa);
    } else if (is("Settings")) {
        show(Entries::InputSettingsF);
    } else if (is("info")) {
        show(Entries::BookInfo);
    } else if (is("Help")) {
        ShowMainHelp();
    } else if (is("make fb2")) {
        MakeBookFileCommand(Entries::Fb2F);
    } else if (is("make lw file")) {
        MakeBookFileCommand(Entries::MakeLwFileF);
    }
}

QString Form1Window::HelpPage(const char *name)
{
    // name is read as Latin-1 text and appended after the help folder under ProgramFolder.
    return ProgramFolder + QStringLiteral("/help/") + QLatin1String(name);
}

void Form1Window::ShowMainHelp()
{
    // Both help pages are built through HelpPage, so each is looked for in the help folder under
    // ProgramFolder.
    RunCommand(Entries::Show_CurrentHelp, HelpPage("LeafwrightHelpRus.htm"), HelpPage("LeafwrightHelpEng.htm"),
                QStringLiteral("Leafwright Main Help"), 9000, 8000, QString(), 0, 0);
}
