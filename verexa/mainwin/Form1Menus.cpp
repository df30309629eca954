// Form1's seven menus and the view's context menu MnRightClick: the entries
// with their captions and keys, the enabling rules when File and Tools open,
// the context menu prepared for the tag under the caret, and the shared
// windows the entries show.
#include "verexa/mainwin/Form1.h"

#include "platform/forms/ModalSeam.h"
#include "platform/forms/SingleWindow.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/charswin/SpecialCharacterInsertion.h"
#include "quillery/charswin/SpecialCharacterTarget.h"
#include "quillery/charswin/SpecialCharactersF.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/findwin/FindReplaceWbF.h"
#include "quillery/spell/SpellCheckF.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/core/VerexaSettings.h"
#include "verexa/core/VerexaSounds.h"
#include "verexa/editor/ContextTag.h"
#include "verexa/editor/EditingCommands.h"
#include "verexa/editor/NodeShifting.h"
#include "verexa/editor/RePaint.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewPaste.h"
#include "verexa/mainwin/VerexaAboutF.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QString>

namespace verexa {

namespace {

// The DuredirBook format has no web site: its two entries open nothing, as Quillery's does.
void noFormatSite() {}

// RePaintSelection takes a QString by reference. A local that is thrown away lets the entry call
// it with no arguments.
void repaintSelection()
{
    QString none;
    RePaintSelection(false, none);
}

// The special characters go into the source view; the no-break space is the view's own. The symbols
// window keeps the focus, so that one symbol after another can be clicked in, and what was selected
// before stays selected in the view.
class SourceViewCharacterTarget : public SpecialCharacterTarget
{
public:
    // "Nbsp" inserts the view's own no-break space, "UserAscii" takes the list as Unicode numbers,
    // and every other kind goes through the code-page insertion. In all three cases the focus
    // stays where it was.
    void InsertSpecialCharacters(const QString &kind, const QString &codeList) override
    {
        insertKeepingSelection([&] {
            if (kind == QLatin1String("Nbsp"))
                InsertNbspAtSelection();
            // The box here takes Unicode numbers, all of them: 192 is "À" whatever the system's code page.
            else if (kind == QLatin1String("UserAscii"))
                InsertUnicodeCodeList(&FileDoc(), codeList, InsertionFocus::Unchanged);
            else
                CorrectorInsertSpecialCharacters(&FileDoc(), kind, codeList, SystemCodePage, InsertionFocus::Unchanged);
        });
    }
    void InsertSpecialSingleCharacter(int code) override
    {
        insertKeepingSelection(
            [&] { CorrectorInsertSpecialSingleCharacter(&FileDoc(), code, SystemCodePage, InsertionFocus::Unchanged); });
    }

private:
    // Nothing happens without a source view. The range of the old selection is kept across the
    // insertion, the book is marked changed, and the same range is selected again.
    template <typename Insert>
    static void insertKeepingSelection(Insert insert)
    {
        if (!SourceView())
            return;
        TextRange before = SelectionRange();
        const QString selected = before.text();
        insert();
        MarkBookChanged();
        // A mark put before the selection lands inside the range kept of it: what was selected is its end.
        const QString kept = before.text();
        // For example, with "abc" selected and "«" put before it, the kept range reads "«abc": it
        // is longer by 1 and ends with "abc", so its start moves forward 1 and only "abc" is
        // selected again.
        if (kept.size() > selected.size() && kept.endsWith(selected))
            before.moveStart(CharacterUnit, int(kept.size() - selected.size()));
        selectionOf(FileDoc()).empty();
        before.select();
    }
};

} // namespace

// The entry's action runs with this window as its context. The control name becomes both the
// object name and the key in entries; a second entry with the same name replaces the first in the
// lookup. A shortcut is set only for a non-empty key.
QAction *Form1Window::addEntry(QMenu *menu, const QString &control, const QString &caption,
                               std::function<void()> action, const QKeySequence &key)
{
    QAction *entry = menu->addAction(caption, this, std::move(action));
    entry->setObjectName(control);
    if (!key.isEmpty())
        entry->setShortcut(key);
    entries.insert(control, entry);
    return entry;
}

QAction *Form1Window::addEntry(QMenu *menu, const QString &control, const QString &caption,
                               void (Form1Window::*action)(), const QKeySequence &key)
{
    // The member function is wrapped in a lambda bound to this window, so both overloads register
    // entries the same way.
    return addEntry(menu, control, caption, std::function<void()>([this, action] { (this->*action)(); }), key);
}

QAction *Form1Window::MenuEntry(const QString &control) const
{
    // An unknown control name gives a null pointer, so callers of a name that is not registered
    // must check the result.
    return entries.value(control);
}

void Form1Window::buildEditMenus()
{
    // tool makes one closure per control name, routing the entry to ToolEntry with that name.
    const auto tool = [this](const char *control) { return [this, control] { ToolEntry(QLatin1String(control)); }; };
    QMenuBar *bar = menuBar();

    QMenu *file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("uFile"));
    // The File entries are enabled each time the menu is about to show, not when it is built.
    connect(file, &QMenu::aboutToShow, this, &Form1Window::uFile_Opening);
    addEntry(file, QStringLiteral("uOpenFile"), QStringLiteral("open (F3)"), &Form1Window::uOpenFile_Click);
    addEntry(file, QStringLiteral("uOpenLastFile"), QStringLiteral("open last file"), &Form1Window::uOpenLastFile_Click);
    file->addSeparator();
    addEntry(file, QStringLiteral("uSaveFile"), QStringLiteral("save (F4)"), &Form1Window::uSaveFile_Click);
    addEntry(file, QStringLiteral("uSaveFileAs"), QStringLiteral("save as (F5)"), &Form1Window::uSaveFileAs_Click);
    file->addSeparator();
    addEntry(file, QStringLiteral("uSaveAndReload"), QStringLiteral("save and reload"),
             &Form1Window::uSaveAndReload_Click);
    file->addSeparator();
    addEntry(file, QStringLiteral("uExit"), QStringLiteral("exit"), &Form1Window::ExitProgram);

    // The edit entries, shared by the Edit menu and the context menu with their own names and captions;
    // `after` places a separator behind the entry in the menu (M), the context menu (C) or both, hidden (H).
    enum Separator { None = 0, M = 1, C = 2, H = 4 };
    // A null contextControl puts the entry in the Edit menu only. after is a bit set, so one entry
    // can place separators in both menus.
    struct EditEntry {
        const char *menuControl, *menuCaption, *contextControl, *contextCaption;
        std::function<void()> action;
        bool hidden;
        int after;
    };
    const auto field = [](const char *kind) { return [kind] { InsertFieldAtSelection(QLatin1String(kind)); }; };
    const auto wrap = [](const char *kind) { return [kind] { WrapSelectionInFbTag(QLatin1String(kind)); }; };
    const auto changeCase = [](const char *kind) { return [kind] { ChangeSelectionCase(QLatin1String(kind)); }; };
    // For example, uPaste with M | C gets a separator behind it in both menus. uLeftShift adds H,
    // so its two separators exist but stay hidden. The field entries are hidden in both menus.
    const EditEntry edits[] = {
        {"uUndo", "undo (Ctrl+Z)", nullptr, nullptr, UndoEdits, false, None},
        {"uRedo", "redo (Ctrl+Y)", nullptr, nullptr, RedoEdits, false, M},
        {"uDelete", "delete", "Ed1_Delete", "delete (Del)", DeleteSelection, false, None},
        {"uCut", "cut (Ctrl+X, Shift+Del)", "Ed_Cut", "cut (Ctrl+X, Shift+Del)", [] { CopySelection(true); }, false,
         None},
        {"uCopy", "copy (Ctrl+C, Ctrl+Ins)", "Ed2_Copy", "copy (Ctrl+C, Ctrl+Ins)", [] { CopySelection(false); },
         false, None},
        {"uPaste", "paste (Ctrl+V, Shift+Ins)", "Ed3_Paste", "paste (Ctrl+V, Shift+Ins)", PasteTextIntoView, false,
         M | C},
        {"uCopyText", "copy as text (Ctrl+T)", "Ed_CopyText", "copy as text (Ctrl+T)", CopySelectionText, false, None},
        {"uPasteHtml", "paste as html (Ctrl+H)", "Ed4_PasteHtml", "paste as html (Ctrl+H)", PasteHtmlIntoView, false,
         M | C},
        {"uRePaintSelection", "re-paint selection (Esc)", "Ed_RePaintSelection", "re-paint selection (Esc)",
         repaintSelection, false, None},
        {"uRightShift", "right shift  (Tab)", "Ed_RightShift", "right shift (Tab)", ShiftNodeRight, false, None},
        {"uLeftShift", "left shift  (Ctrl+Tab)", "Ed_LeftShift", "left shift (Ctrl+Tab)", ShiftNodeLeft, false,
         M | C | H},
        {"uInsertTextField", "text field", "Ed41_InsertTextField", "text field", field("text"), true, None},
        {"uInsertTagField", "tag field", "Ed42_InsertTagField", "tag field", field("tag"), true, None},
        {"uInsertTagAttributeField", "attribute field", "Ed43_InsertTagAttributeField", "attribute field",
         field("attribute"), true, None},
        {"uInsertTagAttributeValueField", "value field", "Ed44_InsertTagAttributeValueField", "value field",
         field("value"), true, M | C},
        {"uInsertNbsp", "insert nbsp (Ctrl+Space)", "Ed5_InsertNbsp", "insert nbsp (Ctrl+Space)",
         InsertNbspAtSelection, false, M},
        {"uInsertTags", "tag list", nullptr, nullptr, tool("uInsertTags"), false, None},
        {"uInsertSpecialSymbols", "insert special symbols", "Ed6_InsertSpecialSymbols", "insert special symbols",
         [this] { showSpecialCharacters(); }, false, M | C},
        {"uBold", "bold (Ctrl+B)", "Ed_Bold", "bold (Ctrl+B)", wrap("Bold"), false, None},
        {"uItalic", "italic (Ctrl+I)", "Ed_Italic", "italic (Ctrl+I)", wrap("Italic"), false, None},
        {"uSuperscript", "superscript", "Ed_Superscript", "superscript", wrap("Superscript"), false, None},
        {"uSubscript", "subscript", "Ed_Subscript", "subscript", wrap("Subscript"), false, M | C},
        {"uLowerCase", "lower case", "Ed7_LowerCase", "lower case", changeCase("lower case"), false, None},
        {"uUpperCase", "upper case", "Ed8_UpperCase", "upper case", changeCase("upper case"), false, None},
        {"uProperCase", "proper case", "Ed9_ProperCase", "proper case", changeCase("proper case"), false, C},
    };
    QMenu *edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("uEdit"));
    MnRightClick = new QMenu(this);
    MnRightClick->setObjectName(QStringLiteral("MnRightClick"));
    for (const EditEntry &e : edits) {
        const QString control = QLatin1String(e.menuControl);
        QKeySequence key;
        // Only uDelete (Del) and uInsertTags (F7) get real shortcuts in this loop. The other keys
        // in the captions are text, and context-menu entries never get a shortcut.
        if (control == QLatin1String("uDelete"))
            key = QKeySequence(Qt::Key_Delete);
        else if (control == QLatin1String("uInsertTags"))
            key = QKeySequence(Qt::Key_F7);
        addEntry(edit, control, QLatin1String(e.menuCaption), e.action, key)->setVisible(!e.hidden);
        if (e.after & M)
            edit->addSeparator()->setVisible(!(e.after & H));
        if (!e.contextControl)
            continue;
        addEntry(MnRightClick, QLatin1String(e.contextControl), QLatin1String(e.contextCaption), e.action)
            ->setVisible(!e.hidden);
        if (e.after & C)
            MnRightClick->addSeparator()->setVisible(!(e.after & H));
    }
    // After the jump, panel 1 is cleared of any earlier message.
    addEntry(MnRightClick, QStringLiteral("Ed_GoToLink"), QStringLiteral("goto bookmark"), [this] {
        showOutcome(GoToLinkTarget());
        SetStatusPanel(1, QString());
    });
    MnRightClick->addSeparator();
    addEntry(MnRightClick, QStringLiteral("Ed_CheckId"), QStringLiteral("check id"), [this] {
        // The outcome is shown only when it carries a status text.
        const BookOutcome outcome = CheckIdIsUnique();
        if (!outcome.status.isEmpty())
            showOutcome(outcome);
    });
    MnRightClick->addSeparator();
    for (const char *control : {"Ed_ShowImage", "Ed_RemoveImageResource", "Ed_AddImageResource"}) {
        // The caption table is built once, on the first pass of the loop.
        static const QHash<QString, QString> captions{{QStringLiteral("Ed_ShowImage"), QStringLiteral("show image")},
                                                      {QStringLiteral("Ed_RemoveImageResource"),
                                                       QStringLiteral("remove image resource")},
                                                      {QStringLiteral("Ed_AddImageResource"),
                                                       QStringLiteral("add image resource")}};
        addEntry(MnRightClick, QLatin1String(control), captions.value(QLatin1String(control)),
                 tool(control));
    }
    // These five context entries start disabled, and PrepareContextMenu enables them for the tag
    // at the caret. Every name here was registered above, so the lookups are not null.
    for (const char *control :
         {"Ed_GoToLink", "Ed_CheckId", "Ed_ShowImage", "Ed_RemoveImageResource", "Ed_AddImageResource"})
        entries.value(QLatin1String(control))->setEnabled(false);

    QMenu *go = bar->addMenu(QStringLiteral("Go"));
    go->setObjectName(QStringLiteral("uGo"));
    // The Go entries step back or forward through the scroll-position history.
    addEntry(go, QStringLiteral("uPreviousPosition"), QStringLiteral("previous position"),
             [this] { PageUpDown(QStringLiteral("up")); });
    addEntry(go, QStringLiteral("uNextPosition"), QStringLiteral("next position"),
             [this] { PageUpDown(QStringLiteral("down")); });

    QMenu *book = bar->addMenu(QStringLiteral("Book"));
    book->setObjectName(QStringLiteral("uBook"));
    // F8 validates, F11 opens the reader's copy and F12 loads a new schema; each shortcut is set
    // on its entry.
    addEntry(book, QStringLiteral("uValidate"), QStringLiteral("validate"), &Form1Window::ValidateFbDocument,
             QKeySequence(Qt::Key_F8));
    book->addSeparator();
    addEntry(book, QStringLiteral("uReadInExternalReader"), QStringLiteral("read in book reader"),
             &Form1Window::uReadInExternalReader_Click, QKeySequence(Qt::Key_F11));
    book->addSeparator();
    addEntry(book, QStringLiteral("uShowSchema"), QStringLiteral("show schemas list"), tool("uShowSchema"));
    addEntry(book, QStringLiteral("uLoadNewSchema"), QStringLiteral("load new shema"), tool("uLoadNewSchema"), QKeySequence(Qt::Key_F12));
    // Both format-site entries run noFormatSite, which does nothing.
    addEntry(book, QStringLiteral("uCheckForSchemaUpdates"), QStringLiteral("check for schema updates"), noFormatSite);
    book->addSeparator();
    addEntry(book, QStringLiteral("uInLineTags"), QStringLiteral("in-line tags"), tool("uInLineTags"));

    QMenu *tools = bar->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("uTools"));
    // The Tools entries are enabled when the menu is about to show.
    connect(tools, &QMenu::aboutToShow, this, &Form1Window::uTools_Opening);
    addEntry(tools, QStringLiteral("uFindReplace"), QStringLiteral("find/replace"), [this] { showFindWindow(nullptr); },
             QKeySequence(Qt::Key_F2));
    addEntry(tools, QStringLiteral("uBookCleaner"), QStringLiteral("book cleaner"), tool("uBookCleaner"), QKeySequence(Qt::Key_F6));
    addEntry(tools, QStringLiteral("uHtmlFragmentEditor"), QStringLiteral("html fragment editor"), tool("uHtmlFragmentEditor"));
    tools->addSeparator();
    addEntry(tools, QStringLiteral("uSpellCheck"), QStringLiteral("spell check"), [this] { showSpellCheck(); });
    tools->addSeparator();
    addEntry(tools, QStringLiteral("uExtractAllImages"), QStringLiteral("extract all images"), tool("uExtractAllImages"));
    addEntry(tools, QStringLiteral("uDeleteExtractedImages"), QStringLiteral("delete extracted images"), tool("uDeleteExtractedImages"));
    // Binary list starts disabled. uTools_Opening enables it when the book has binary parts.
    addEntry(tools, QStringLiteral("uShowBinaryList"), QStringLiteral("binary list"), tool("uShowBinaryList"))->setEnabled(false);

    QMenu *configuration = bar->addMenu(QStringLiteral("Configuration"));
    configuration->setObjectName(QStringLiteral("uConfiguration"));
    addEntry(configuration, QStringLiteral("uSettings"), QStringLiteral("settings"), tool("uSettings"), QKeySequence(Qt::Key_F9));
    addEntry(configuration, QStringLiteral("uToolbar"), QStringLiteral("toolbar"), &Form1Window::ShowToolbarCustomiser);

    QMenu *help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("uHelp"));
    addEntry(help, QStringLiteral("uAbout"), QStringLiteral("about"), [this] {
        // The About window lives on the stack for as long as ShowModal runs.
        VerexaAboutWindow about(this);
        ShowModal(&about, this);
    });
    addEntry(help, QStringLiteral("uDuredirBookCite"), QStringLiteral("Duredir Book Portal"), noFormatSite);
}

void Form1Window::uFile_Opening()
{
    // The entry is enabled only when the stored path names an existing regular file; an empty path
    // or a folder disables it.
    MenuEntry(QStringLiteral("uOpenLastFile"))->setEnabled(QFileInfo(Settings.LastFilePath).isFile());
}

void Form1Window::uTools_Opening()
{
    // Extract-images and binary-list need binary parts; deleting extracted images needs the
    // extraction folder to exist.
    const bool binaries = !BinaryPartsText.isEmpty();
    MenuEntry(QStringLiteral("uExtractAllImages"))->setEnabled(binaries);
    MenuEntry(QStringLiteral("uShowBinaryList"))->setEnabled(binaries);
    MenuEntry(QStringLiteral("uDeleteExtractedImages"))->setEnabled(QDir(ExtractedImagesFolder).exists());
}

void Form1Window::PrepareContextMenu()
{
    // Both status texts are cleared before the context flags are worked out, so old messages do
    // not stay next to the menu.
    SetStatusPanel(1, QString());
    SetStatusMsg(QString());
    const ContextMenuEntries enabled = PrepareContextEntries();
    MenuEntry(QStringLiteral("Ed_GoToLink"))->setEnabled(enabled.goToLink);
    MenuEntry(QStringLiteral("Ed_CheckId"))->setEnabled(enabled.checkId);
    MenuEntry(QStringLiteral("Ed_ShowImage"))->setEnabled(enabled.showImage);
    MenuEntry(QStringLiteral("Ed_RemoveImageResource"))->setEnabled(enabled.removeImageResource);
    MenuEntry(QStringLiteral("Ed_AddImageResource"))->setEnabled(enabled.addImageResource);
    // The menu pops up at the mouse pointer's screen position, not at the caret.
    MnRightClick->popup(QCursor::pos());
}

void Form1Window::showFindWindow(QWidget *owner)
{
    // The view is passed as a getter, so the find window reads HTMLread each time it uses it. The
    // status bar height is also read when needed.
    FindWindowBook find{[this] { return HTMLread; }, [](int) {}, {}, {}, QStringLiteral("Verexa Find/Replace"),
                        {FindHistoryFile, ReplaceHistoryFile, FindRegExpHistoryFile, ReplaceRegExpHistoryFile},
                        FindReplaceHistoryFolder, [this] { return statusBar()->height(); }, 2, {}};
    FindReplaceWbF(find, owner)->show();
}

void Form1Window::showSpecialCharacters()
{
    // The target and the single-window holder are static, shared by every call.
    static SourceViewCharacterTarget target;
    static SingleWindow<SpecialCharactersWindow> single;
    // The factory runs when the holder has no window to give. The window deletes itself when
    // closed, and later calls raise the open one.
    SpecialCharactersWindow *window = single.instance([&] {
        auto *made = new SpecialCharactersWindow(target, SpecialCharactersWindow::Variant::SourceView);
        made->setAttribute(Qt::WA_DeleteOnClose);
        return made;
    });
    window->show();
    window->raise();
}

void Form1Window::showSpellCheck()
{
    SpellCheckHost host;
    // The spell checker gets no document while there is no source view. Its edits mark the book
    // changed.
    host.document = [] { return SourceView() ? &FileDoc() : nullptr; };
    host.bookChanged = [] { MarkBookChanged(); };
    host.caption = QStringLiteral(" Verexa: Spell Check");
    // Selecting a word plays the parse-error sound without a beep.
    host.wordSelected = [] { PlaySoundFile(QStringLiteral("ParseError.wav"), false); };
    ShowSpellCheck(host);
}

} // namespace verexa
