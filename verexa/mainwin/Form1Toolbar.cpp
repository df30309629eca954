// Form1's toolbar: the default buttons, their pictures, the customisable-toolbar
// object that keeps their layout, and the commands behind the buttons' keys.
#include "verexa/mainwin/Form1.h"

#include "platform/forms/ToolbarControl.h"
#include "quillery/toolbar/ClTB.h"
#include "quillery/toolbar/frmTBCustomise.h"
#include "verexa/editor/EditingCommands.h"
#include "verexa/editor/NodeShifting.h"
#include "verexa/editor/RePaint.h"

#include <QPainter>
#include <QString>

namespace verexa {

namespace {

// One toolbar button: key is the name ToolbarKeyCommand looks up, and tip becomes the tooltip.
struct DesignButton
{
    const char *key;
    const char *tip;
    const char *glyph; // the picture: a symbol drawn on the button
};

// The order here is the default order of the buttons and of their pictures; "save" and "next
// position" share a glyph.
const DesignButton TBButtons[] = {
    {"open", "open (F3)", "\u25A4"},
    {"save", "save (F4)", "\u25BC"},
    {"save as", "save as  (F5)", "\u25BD"},
    {"undo", "undo (Ctrl+Z)", "\u21B6"},
    {"redo", "redo (Ctrl+Y)", "\u21B7"},
    {"previous position", "previous position", "\u25B2"},
    {"next position", "next position", "\u25BC"},
    {"tag list", "tag list (F7)", "<>"},
    {"re-paint selection", "re-paint selection (Esc)", "\u270E"},
    {"right shift", "right shift", "\u21E5"},
    {"left shift", "left shift", "\u21E4"},
    {"find/replace", "find/replace (F2)", "?"},
    {"book cleaner", "book cleaner (F6)", "\u2702"},
    {"html fragment editor", "html fragment editor", "{}"},
    {"spell check", "spell check", "ab"},
    {"settings", "settings (F9)", "\u2699"},
    {"read in br", "read in book reader (F11)", "\u25A1"},
    {"validate", "validate (F8)", "\u2713"},
    {"load new schema", "load new schema (F12)", "xs"},
};

// Draws the glyph on a 20 by 20 transparent square: two-character glyphs such as "<>" use 11
// pixels so they fit, single symbols use 15.
QPixmap DrawnPicture(const QString &glyph)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(glyph.size() > 1 ? 11 : 15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x40, 0x90));
    painter.drawText(picture.rect(), Qt::AlignCenter, glyph);
    return picture;
}

} // namespace

void Form1Window::makeTB(QWidget *parent)
{
    TB = new ToolbarControl(QStringLiteral("TB"), parent);
    TB->setMovable(false);
    TB->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // as wide as its buttons
    TBImages = std::make_unique<ImageList>();
    int place = 0;
    for (const DesignButton &design : TBButtons) {
        TBImages->Pictures << DrawnPicture(QString::fromUtf8(design.glyph));
        // A button that cannot be inserted is skipped without advancing place, so the next design
        // takes its slot.
        if (!TB->InsertButton(place, QLatin1String(design.key), QString(), tbrDefault, place + 1))
            continue;
        // The fields are read, changed and written back, so only the tooltip changes.
        ToolbarButtonFields fields = TB->Button(place);
        fields.ToolTipText = QLatin1String(design.tip);
        TB->SetButton(place, fields);
        ++place;
    }
    // The list is attached only after every picture has been drawn into it.
    TB->SetImageList(TBImages.get());
    // A click is resolved through the clicked button's Key rather than its index, so commands
    // still match after the user reorders the buttons; a double click opens the customiser.
    connect(TB, &ToolbarControl::ButtonClick, this, [this](int index) { ToolbarKeyCommand(TB->Button(index).Key); });
    connect(TB, &ToolbarControl::DblClick, this, &Form1Window::ShowToolbarCustomiser);
}

// Needs makeTB to have run first, since it takes over TB and TBImages.
void Form1Window::BuildToolbar()
{
    MainToolbar = std::make_unique<ClTB>();
    MainToolbar->RegAppName = QStringLiteral("verexa");
    MainToolbar->RegSection = QStringLiteral("Settings");
    MainToolbar->AfterLayoutChange = [this] { MoveSchemaControls(); };
    MainToolbar->SetTbar(TB);
    // All five image slots of the customisable toolbar point at the one drawn list.
    for (const ImageList **list : {&MainToolbar->LVImages, &MainToolbar->TBImages, &MainToolbar->TBHotImages,
                                   &MainToolbar->TBImagesL, &MainToolbar->TBHotImagesL})
        *list = TBImages.get();
    // A saved layout may change the buttons' widths, so the schema controls are placed afterwards;
    // AfterLayoutChange repeats that for later changes.
    MainToolbar->LoadTBFromReg();
    MoveSchemaControls();
}

void Form1Window::ShowToolbarCustomiser()
{
    // Both this and SaveToolbarLayout do nothing before BuildToolbar has created MainToolbar.
    if (MainToolbar)
        ShowCustomiseToolbar(*MainToolbar, this);
}

void Form1Window::SaveToolbarLayout()
{
    if (MainToolbar)
        MainToolbar->SaveToReg();
}

void Form1Window::NotAvailableYet()
{
    SetStatusMsg(QStringLiteral("not available yet"));
}

// Keys in the first table run a command at once; the rest become menu control names for ToolEntry.
// For example "tag list" becomes "uInsertTags", which TagEntry answers by showing the tag list. A
// key in neither table does nothing.
void Form1Window::ToolbarKeyCommand(const QString &key)
{
    static const QHash<QString, std::function<void(Form1Window *)>> commands{
        {QStringLiteral("open"), &Form1Window::uOpenFile_Click},
        {QStringLiteral("save"), &Form1Window::uSaveFile_Click},
        {QStringLiteral("save as"), &Form1Window::uSaveFileAs_Click},
        {QStringLiteral("undo"), [](Form1Window *) { UndoEdits(); }},
        {QStringLiteral("redo"), [](Form1Window *) { RedoEdits(); }},
        {QStringLiteral("previous position"), [](Form1Window *w) { w->PageUpDown(QStringLiteral("up")); }},
        {QStringLiteral("next position"), [](Form1Window *w) { w->PageUpDown(QStringLiteral("down")); }},
        {QStringLiteral("re-paint selection"),
         [](Form1Window *) {
             // RePaintSelection takes a modifiable string, so a local one is passed.
             QString none;
             RePaintSelection(false, none);
         }},
        {QStringLiteral("right shift"), [](Form1Window *) { ShiftNodeRight(); }},
        {QStringLiteral("left shift"), [](Form1Window *) { ShiftNodeLeft(); }},
        {QStringLiteral("find/replace"), [](Form1Window *w) { w->showFindWindow(w); }},
        {QStringLiteral("spell check"), [](Form1Window *w) { w->showSpellCheck(); }},
        {QStringLiteral("read in br"), &Form1Window::uReadInExternalReader_Click},
        {QStringLiteral("validate"), &Form1Window::ValidateFbDocument},
    };
    if (const auto command = commands.find(key); command != commands.end()) {
        command.value()(this);
        return;
    }
    // "load new schema" goes through the same control name as F12 in the source view, so both keys
    // act alike.
    static const QHash<QString, QString> toolEntries{
        {QStringLiteral("tag list"), QStringLiteral("uInsertTags")},
        {QStringLiteral("book cleaner"), QStringLiteral("uBookCleaner")},
        {QStringLiteral("html fragment editor"), QStringLiteral("uHtmlFragmentEditor")},
        {QStringLiteral("settings"), QStringLiteral("uSettings")},
        {QStringLiteral("load new schema"), QStringLiteral("uLoadNewSchema")},
    };
    if (const auto entry = toolEntries.find(key); entry != toolEntries.end())
        ToolEntry(entry.value());
}

} // namespace verexa
