// The four toolbars of the floating tool window: their buttons as designed and
// the command behind each key.
#include "quillery/mainwin/ToolFloatWindow.h"

#include "platform/forms/ToolbarControl.h"
#include "quillery/core/ElementSelection.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/mainwin/ToolbarPictures.h"

#include <QCursor>
#include <QLayout>
#include <QString>
#include <QStringList>

namespace {

// One button as designed: the key that names it and picks its command, an optional tip, and its
// picture's index in the strip's image list.
struct PaletteButton
{
    const char *key;
    const char *tip; // null: no tool tip
    int image;
};

// The main window's last click in the book view: where the element commands work.
QPoint BookClickPoint()
{
    // Gives (0, 0) when the main window is not loaded, so the element commands still receive a
    // point.
    return Form1Loaded() ? Form1()->ClickPoint() : QPoint();
}

// The shrink/expand button gets no tool tip; the close button's tip is its key.
const PaletteButton CloseButtons[] = {{"ShrinkExpand", nullptr, 1}, {"close", "close", 2}};

// Array order becomes button order from the top; Form_Load reaches "click select" as button 0, so
// it must stay first. Image numbers need not follow the order.
const PaletteButton CorrectButtons[] = {
    {"click select", "one-click element selector", 1},
    {"delete", "delete selected element", 2},
    {"left words shift", "left words shift", 7},
    {"author title", "book author <-> book title", 8},
    {"capital author", "capitalize book author", 9},
    {"capital book title", "capitalize book title", 10},
    {"capital titles", "capitalize all titles", 11},
    {"capital subtitles", "capitalize all subtitles", 12},
    {"sub to titles", "convert all subtitles to titles", 13},
    {"titles to sub", "convert all titles to subtitles", 26},
    {"insert contents", "insert contents", 14},
    {"move element down", "move selected element down", 15},
    {"move element up", "move selected element up", 16},
    {"break before", "insert line break before selection", 17},
    {"break after", "insert line break after selection", 18},
    {"break before and after", "nsert line breaks before and after selection", 19},
    {"insert page break", "insert page break after selection", 21},
    {"insert all page breaks", "insert all page breaks", 27},
    {"remove all page breaks", "remove all page breaks", 23},
    {"Fb2 section editor", "Fb2 section editor", 24},
};

// Each key doubles as the argument of its command: the first eight name element kinds, the last
// six text styles, as ToolbarFormat_ButtonClick sorts them.
const PaletteButton FormatButtons[] = {
    {"book author", "format as book author", 1},  {"book title", "format as book title", 2},
    {"title", "format as title", 3},              {"subtitle", "format as subtitle", 4},
    {"paragraph", "format as paragraph", 5},      {"epigraph", "format as epigraph", 6},
    {"verse", "format as verse", 7},              {"txtaut", "format as text author", 8},
    {"bold", "convert to bold", 9},               {"italic", "convert to italic", 10},
    {"upper case", "convert to upper case", 11},  {"lower case", "convert to lower case", 12},
    {"superscript", "convert to superscript", 13}, {"subscript", "convert to subscript", 14},
};

// Form_Load sets the Scroll button's picture and state through index 0, so it must stay first.
const PaletteButton UpDownButtons[] = {
    {"Scroll", "Leafwright scroll/Microsoft scroll", 1},
    {"go up", "previous position", 3},
    {"go down", "next position", 4},
    {"undo", "undo", 5},
    {"redo", "redo", 6},
    {"Settings", "settings", 8},
    {"book info", "show book info", 9},
    {"help", "help", 7},
    {"make fb2", "make Duredir Book file", 11},
    {"make lw file", "make Leafwright file", 12},
};

// The picture lists live as long as the program: every load of the window shows them.
const ImageList &PalettePictures(const char *name, int count)
{
    // One list per name, loaded on the first call and kept for the program's life; the count of a
    // later call for the same name is not used.
    static QHash<QString, ImageList> lists;
    const QString key = QLatin1String(name);
    if (!lists.contains(key))
        lists.insert(key, LoadImageList(key, count));
    return lists[key];
}

// Builds one strip from its design table: buttons go in in table order, the one whose key equals
// twoState becomes a check button, and each gets its tip after it is inserted.
template <size_t N>
ToolbarControl *MakePaletteBar(QWidget *parent, const char *name, const PaletteButton (&buttons)[N], const char *pictures,
                        int pictureCount, Qt::Orientation orientation, const char *twoState = nullptr)
{
    auto *bar = new ToolbarControl(QLatin1String(name), parent);
    bar->setOrientation(orientation);
    bar->setIconSize(QSize(16, 16));
    // Buttons stand edge to edge, as the arranging measures them.
    bar->layout()->setSpacing(0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    bar->SetImageList(&PalettePictures(pictures, pictureCount));
    int place = 0;
    for (const PaletteButton &design : buttons) {
        // qstrcmp compares the strings' contents; with a null twoState no button becomes
        // two-state.
        const bool check = twoState && qstrcmp(design.key, twoState) == 0;
        // A button the control refuses is skipped without advancing place, so the next one takes
        // its slot and the indices stay dense.
        if (!bar->InsertButton(place, QLatin1String(design.key), QString(), check ? tbrCheck : tbrDefault,
                               design.image))
            continue;
        // The tip is set by reading the new button's fields, changing the tip and writing them
        // back; a null tip leaves an empty string.
        ToolbarButtonFields fields = bar->Button(place);
        fields.ToolTipText = design.tip ? QLatin1String(design.tip) : QString();
        bar->SetButton(place++, fields);
    }
    return bar;
}

} // namespace

// Builds the four strips and ties each to its handler by key. The close strip gets 12-pixel icons
// after it is built. The two tall strips also carry the window drag, since a press on them does
// not reach the window's own event filter.
void ToolFloatFWindow::MakeToolbars()
{
    ToolbarClose = MakePaletteBar(this, "ToolbarClose", CloseButtons, "ImgClose", 2, Qt::Horizontal);
    ToolbarClose->setIconSize(QSize(12, 12));
    ToolbarCorrect = MakePaletteBar(this, "ToolbarCorrect", CorrectButtons, "ImgCorrect", 27, Qt::Vertical, "click select");
    ToolbarFormat = MakePaletteBar(this, "ToolbarFormat", FormatButtons, "ImgFormat", 14, Qt::Vertical);
    ToolbarUpDown = MakePaletteBar(this, "ToolbarUpDown", UpDownButtons, "ImgUpDown", 12, Qt::Vertical, "Scroll");
    // Each connection captures the strip and the handler to call; the clicked index is turned into
    // that button's key at click time, so handlers never depend on positions.
    const auto clicks = [this](ToolbarControl *bar, void (ToolFloatFWindow::*command)(const QString &)) {
        connect(bar, &ToolbarControl::ButtonClick, this,
                [this, bar, command](int index) { (this->*command)(bar->Button(index).Key); });
    };
    clicks(ToolbarClose, &ToolFloatFWindow::ToolbarClose_ButtonClick);
    clicks(ToolbarCorrect, &ToolFloatFWindow::ToolbarCorrect_ButtonClick);
    clicks(ToolbarFormat, &ToolFloatFWindow::ToolbarFormat_ButtonClick);
    clicks(ToolbarUpDown, &ToolFloatFWindow::ToolbarUpDown_ButtonClick);
    // The two strips drag the window with any button.
    for (ToolbarControl *strip : {ToolbarCorrect, ToolbarUpDown}) {
        // The strip's mouse signals carry no position, so the cursor's global position is read at
        // each one.
        connect(strip, &ToolbarControl::MouseDown, this, [this] { BeginToolWindowDrag(QCursor::pos()); });
        connect(strip, &ToolbarControl::MouseMove, this, [this] { DragToolWindow(QCursor::pos()); });
        connect(strip, &ToolbarControl::MouseUp, this, [this] { EndToolWindowDrag(); });
    }
}

void ToolFloatFWindow::ToolbarClose_ButtonClick(const QString &key)
{
    if (key == QLatin1String("ShrinkExpand")) {
        // Toggles between 0 and -1; any other non-zero value becomes 0.
        ToolFloatShrunk = ToolFloatShrunk ? 0 : -1;
        // The place is saved in twips, pixels times TwipsPerPixel, before arranging, which may
        // move the window against the main window.
        ToolFloatLeft = static_cast<float>(x() * TwipsPerPixelX);
        ToolFloatTop = static_cast<float>(y() * TwipsPerPixelY);
        FloatingForm_Arrange();
        RefreshToolbars();
    } else if (key == QLatin1String("close")) {
        // UnloadToolFloatF also forgets the single instance, so the next ToolFloatF call builds a
        // new window.
        UnloadToolFloatF();
    }
}

void ToolFloatFWindow::ToolbarCorrect_ButtonClick(const QString &key)
{
    // Each handler refreshes the four strips before it acts on the key.
    RefreshToolbars();
    const auto is = [&key](const char *name) { return key == QLatin1String(name); };
    if (is("click select")) {
        // The button's new state after the click decides.
        const int index = ToolbarCorrect->IndexOfKey(key);
        ToolbarButtonFields fields = ToolbarCorrect->Button(index);
        // Value 1, the button held down, turns advanced mouse selection on; the tip then names the
        // mode now in force.
        AdvancedMouseSelection = fields.Value == 1;
        fields.ToolTipText = QLatin1String(AdvancedMouseSelection ? "advanced mouse selection" : "simple mouse selection");
        ToolbarCorrect->SetButton(index, fields);
    } else if (is("delete")) {
        RunCommand(Entries::EditorDeleteSelection, true, false);
    } else if (is("left words shift")) {
        RunCommand(Entries::ShiftSelectedWords, QStringLiteral("left"));
    } else if (is("author title")) {
        RunCommand(Entries::ExchangeBookAuthorTitle);
    } else if (is("capital author")) {
        RunCommand(Entries::CapitalizeElements, QStringLiteral("book author"));
    } else if (is("capital book title")) {
        RunCommand(Entries::CapitalizeElements, QStringLiteral("book title"));
    } else if (is("capital titles")) {
        RunCommand(Entries::CapitalizeElements, QStringLiteral("titles"));
    } else if (is("capital subtitles")) {
        RunCommand(Entries::CapitalizeElements, QStringLiteral("subtitles"));
    } else if (is("sub to titles")) {
        RunCommand(Entries::ConvertSubtitlesToTitles);
    } else if (is("titles to sub")) {
        RunCommand(Entries::ConvertTitlesToSubtitles);
    } else if (is("insert contents")) {
        RunCommand(Entries::ToggleContents);
    } else if (is("move element down")) {
        RunCommand(Entries::MoveElementDown);
    } else if (is("move element up")) {
        RunCommand(Entries::MoveElementUp);
    } else if (is("break before")) {
        // These two commands get the last click point in the book view; the other commands of this
        // strip get no point.
        RunCommand(Entries::InsertBreakAtElement, BookClickPoint(), QStringLiteral("before"));
    } else if (is("break after")) {
        RunCommand(Entries::InsertBreakAtElement, BookClickPoint(), QStringLiteral("after"));
    } else if (is("break before and after")) {
        RunCommand(Entries::InsertBreaksAroundElement);
    } else if (is("insert page break")) {
        RunCommand(Entries::InsertPageBreakAtElement, QStringLiteral("after"));
    } else if (is("insert all page breaks")) {
        RunCommand(Entries::InsertRulesBeforeTitles);
    } else if (is("remove all page breaks")) {
        RunCommand(Entries::RemoveAllPageBreaks);
    } else if (is("select up") || is("select down")) {
        // The key maps to the "up" or "down" argument the command takes.
        RunCommand(Entries::SelectElementUpDown, QLatin1String(is("select up") ? "up" : "down"));
    } else if (is("unselect last element")) {
        RunCommand(Entries::UnselectLastElement);
    } else if (is("Fb2 section editor")) {
        // The section editor is asked for with FormShow::Shown; if no owner answers, the status
        // panel says it is not available yet.
        ShowFormCommand(Entries::Fb2SectionEditorF, FormShow::Shown);
    }
}

void ToolFloatFWindow::ToolbarFormat_ButtonClick(const QString &key)
{
    RefreshToolbars();
    // Built once: keys that retag the clicked element and keys that restyle the selected text. A
    // key in neither list does nothing.
    static const QStringList elementKinds = {"book author", "book title", "title",  "subtitle",
                                             "paragraph",   "epigraph",   "verse", "txtaut"};
    static const QStringList textKinds = {"bold", "italic", "upper case", "lower case", "superscript", "subscript"};
    if (elementKinds.contains(key))
        RunCommand(Entries::FormatSelectionAs, BookClickPoint(), key, false, false, false, false);
    else if (textKinds.contains(key))
        RunCommand(Entries::FormatSelectedText, key);
}

void ToolFloatFWindow::ToolbarUpDown_ButtonClick(const QString &key)
{
    RefreshToolbars();
    const auto is = [&key](const char *name) { return key == QLatin1String(name); };
    if (is("Scroll")) {
        // After the toggle, activateWindow asks for this window to become active again.
        RunCommand(Entries::ToggleScrollType);
        activateWindow();
    } else if (is("go up") || is("go down")) {
        // Navigation maps its key to "up" or "down", while undo and redo pass their own key
        // unchanged.
        RunCommand(Entries::PageUpDown, QLatin1String(is("go up") ? "up" : "down"));
    } else if (is("undo") || is("redo")) {
        RunCommand(Entries::UndoRedo, key);
    } else if (is("Settings")) {
        ShowFormCommand(Entries::InputSettingsF, FormShow::Shown);
    } else if (is("book info")) {
        ShowFormCommand(Entries::BookInfo, FormShow::Shown);
    } else if (is("help")) {
        // The two help pages come from Form1Window::HelpPage; the numbers and the empty string are
        // passed as they stand.
        RunCommand(Entries::Show_CurrentHelp, Form1Window::HelpPage("BookCorrectorHelpRus.htm"), Form1Window::HelpPage("BookCorrectorHelpEng.htm"),
                    QStringLiteral("Book Corrector Help"), 0, 0, QString(), 0, 0);
    } else if ((is("make fb2") || is("make lw file")) && Form1Loaded()) {
        Form1()->MakeBookFileCommand(is("make fb2") ? Entries::Fb2F : Entries::MakeLwFileF);
    }
}
