/*
 * Builds the main window's menu bar as a flat list of MainMenuItem records and hands it out, with
 * the top-menu captions, as shared constants. BuildTree writes each menu through a
 * MenuTreeBuilder: every in() call names the menu that the following items land in, and a sub()
 * item declares a submenu whose own items are written later under an in() with the same name. Both
 * lists are function-local statics, built on their first call and kept for the rest of the
 * program, so the commands stored in the items stay callable from any window that reads them.
 */
#include "quillery/mainwin/MainMenuTree.h"

#include "quillery/mainwin/MenuTreeBuilder.h"

namespace {

std::vector<MainMenuItem> BuildTree()
{
    // Items keep the order they are written in, so the order of calls within a menu is the order
    // shown; because each item records its menu's name, the menus themselves may be written in any
    // order.
    MenuTreeBuilder b;
    // Own items carry no command and are handled by the main window by name; form() items open a
    // window, here with the default FormShow::Shown.
    b.in("MnFile")
        .own("MnOpen", "open book").own("MnEmptyBook", "empty book").own("MnReloadBook", "reload book").sep()
        .own("MnSave", "save").sep()
        .own("MnMakeDuredirBookFile", "make Duredir Book file (F8)")
        .own("MnMakeLeafwrightFile", "make Leafwright file (F10)").sep()
        .sub("MnuRecentBooks", "recent books").sep()
        .form("MnEncoding", "book encoding", Entries::EncodingF).sep()
        .own("MnPageSetup", "page setup").own("MnuPrint", "print").own("MnPrintPreview", "print preview").sep()
        .own("MnExit", "exit");
    // Undo and redo reach the same routine and differ only in the string passed; delete, cut and
    // copy pass two flags, and cut and copy share one routine, told apart by the first flag alone
    // (true for cut, false for copy). Remove all tables and convert tables to text likewise share
    // RemoveOrConvertAllTables, with false and true.
    b.in("MnEdit")
        .call("MnUndo", "undo (Ctrl+Z)", Entries::UndoRedo, QStringLiteral("undo"))
        .call("MnRedo", "redo (Ctrl+Y)", Entries::UndoRedo, QStringLiteral("redo")).sep()
        .call("MnDelete", "delete (Del)", Entries::EditorDeleteSelection, true, false)
        .call("MnCut0", "cut (Ctrl+X, Shift+Del)", Entries::CopyCutSelectionToClipboard, true, false)
        .call("MnCopy0", "copy (Ctrl+C, Ctrl+Ins)", Entries::CopyCutSelectionToClipboard, false, false)
        .own("MnPaste0", "paste (Ctrl+V, Shift+Ins)").sep()
        .call("MnCopyAsText", "copy as text (Ctrl+T)", Entries::CopySelectionAsText)
        .own("MnPasteAsText", "paste as text (Alt+I)").sep()
        .call("MnPasteTable", "paste table from other program", Entries::PasteTable)
        .call("MnRemoveAllTables", "remove all tables", Entries::RemoveOrConvertAllTables, false)
        .call("MnTablesToText", "convert tables to text", Entries::RemoveOrConvertAllTables, true)
        .call("MnElementsToTable", "selected elements -> table", Entries::ElementsToTable).sep()
        .form("MnFindReplace", "find/replace (F2)", Entries::FindReplaceWbF, FormShow::Owned).sep()
        .form("MnBookmarks", "notes and links (F4)", Entries::BookMarksF, FormShow::Owned).sep()
        .call("MnFindMarks", "find marks", Entries::FindMarksWithElementBrowser)
        .call("MnRemoveAllMarks", "remove all marks", Entries::RemoveAllMarks);
    // formatAs passes its third string, not the caption, to FormatSelectionAs, so the text author
    // items send "txtaut"; formatText likewise passes its kind to FormatSelectedText. The "w200"
    // submenu declared here is filled at the in("w200") call below.
    b.in("MnFormat")
        .formatAs("MnBookAuthor", "book author", "book author").formatAs("MnBookTitle", "book title", "book title")
        .formatAs("MnTitle", "title (Alt+T)", "title").formatAs("MnSubtitle", "subtitle (Alt+S)", "subtitle")
        .formatAs("MnParagraph", "paragraph (Alt+P)", "paragraph")
        .formatAs("MnEpigraph", "epigraph (Alt+E)", "epigraph")
        .formatAs("MnEpigraphPlusTextAuthor", "epigraph + text author", "epigraph + txtaut")
        .formatAs("MnVerse", "verse (Alt+V)", "verse").formatAs("MnTextAuthor", "text author (Alt+A)", "txtaut")
        .formatAs("MnAnnotation", "annotation", "annotation").sub("w200", "more transformations").sep()
        .formatText("MnBold", "bold (Ctrl+B)", "bold").formatText("MnItalic", "italic (Ctrl+I)", "italic")
        .formatText("MnUpperCase", "upper case (Alt+U)", "upper case")
        .formatText("MnLowerCase", "lower case (Alt+L)", "lower case")
        .formatText("MnProperCase", "proper case (Alt+G)", "proper case").sep()
        .formatText("MnSuperScript", "superscript", "superscript").formatText("MnSubScript", "subscript", "subscript")
        .formatText("MnUnderline", "underline (Ctrl+U)", "underline")
        .formatText("MnRemoveSpaces", "remove spaces", "remove spaces").sep()
        .call("MnNoteBlock", "mark note block", Entries::MarkNoteBlock)
        .call("MnRemoveNotesFormat", "unmark selected note block", Entries::RemoveNotesFormat)
        .call("MnUnmarkAllNoteBlocks", "unmark all note blocks", Entries::RemoveAllNoteBlocks);
    // The break flags follow formatAs's order (before, after, around): break+title+break sets only
    // around, and MnBrTitle traces to FormatSelectionAs("title", true, false, false, false).
    // keepStyles stays false throughout; the keep-styles paragraph asks for it through its kind
    // string "paragraphKeepStyles" instead. The break-before-and-after item uses its own routine
    // rather than InsertBreakAtElement.
    b.in("w200")
        .formatAs("MnParagraphKeepStyles", "paragraph (keep styles)", "paragraphKeepStyles")
        .formatAs("MnSelectedElementsToParagraphs", "selected elements -> paragraphs", "ManyParagraphs").sep()
        .formatAs("MnBrTitleBr", "break+title+break", "title", false, false, true)
        .formatAs("MnBrTitle", "break+title", "title", true)
        .formatAs("MnTitleBr", "title+break", "title", false, true).sep()
        .formatAs("MnBrSubtitleBr", "break+subtitle+break", "subtitle", false, false, true)
        .formatAs("MnBrSubtitle", "break+subtitle", "subtitle", true)
        .formatAs("MnSubtitleBr", "subtitle+break", "subtitle", false, true).sep()
        .call("MnCapitalizeBookAuthor", "capitalize Book Author", Entries::CapitalizeElements, QStringLiteral("book author"))
        .call("MnCapitalizeBookTitle", "capitalize Book Title", Entries::CapitalizeElements, QStringLiteral("book title"))
        .call("MnCapitalizeTitles", "capitalize all titles", Entries::CapitalizeElements, QStringLiteral("titles"))
        .call("MnCapitalizeSubtitles", "capitalize all subtitles", Entries::CapitalizeElements, QStringLiteral("subtitles"))
        .sep()
        .call("MnExchangeBookAuthorTitle", "Book Author <-> Book Title", Entries::ExchangeBookAuthorTitle)
        .call("MnConvertSubtitlesToTitles", "subtitles -> titles", Entries::ConvertSubtitlesToTitles)
        .call("MnConvertTitlesToSubtitles", "titles -> subtitles", Entries::ConvertTitlesToSubtitles)
        .call("MnConvertTitsAndSubsToPars", "titles and subtitles -> paragraphs", Entries::ConvertTitlesAndSubtitlesToParagraphs)
        .sep()
        .call("MnShiftSelectedWords", "shift selected words (Alt+1)", Entries::ShiftSelectedWords, QStringLiteral("left"))
        .sep()
        .call("MnBreakAfter", "break after selection (Alt+W)", Entries::InsertBreakAtElement, QStringLiteral("after"))
        .call("MnBreakBefore", "break before selection (Alt+Q)", Entries::InsertBreakAtElement, QStringLiteral("before"))
        .call("MnBreakBeforeAfter", "break before and after selection (Alt+Z)", Entries::InsertBreaksAroundElement);
    // The three dash items pass their integer unchanged to InsertSpecialDash; the two section
    // marks differ only in "start" or "end".
    b.in("MnInsert")
        .own("MnInsertPicture", "picture (F5)").form("MnInsertTable", "table", Entries::InsertTableF, FormShow::Owned).sep()
        .call("MnInsertLongDash", "long dash", Entries::InsertSpecialDash, 151)
        .call("MnInsertMiddleDash", "middle dash", Entries::InsertSpecialDash, 150)
        .call("MnInsertDots", "dots", Entries::InsertSpecialDash, 133)
        .call("MnInsertAccent", "accent", Entries::InsertStressAccent)
        .call("MnInsertNonBrokenSpace", "non-broken space (Ctrl+Space)", Entries::InsertNonBreakingSpace).sep()
        .call("MnInsertSectionStart", "<section> (for experts!)", Entries::InsertSectionMark, QStringLiteral("start"))
        .call("MnInsertSectionEnd", "</section> (for experts!)", Entries::InsertSectionMark, QStringLiteral("end")).sep()
        .form("MnSpecialCharacters", "special symbols", Entries::SpecialCharactersF);
    // All three nbsp items reach ShowNbspMarks, and show inner nbsp differs from show nbsp only in
    // its first flag. Deleting all sections goes through ShowSectionMarks too, with "remove" in
    // place of "show" or "hide".
    b.in("MnView")
        .form("MnBookInfo", "Book Info", Entries::BookInfo).sep()
        .call("MnShowNbsp", "show nbsp", Entries::ShowNbspMarks, QStringLiteral("show"), false, false)
        .call("MnShowInnerNbsp", "show inner nbsp", Entries::ShowNbspMarks, QStringLiteral("show"), true, false)
        .call("MnHideNbsp", "hide nbsp", Entries::ShowNbspMarks, QStringLiteral("hide"), false, false).sep()
        .call("MnShowSections", "show sections", Entries::ShowSectionMarks, QStringLiteral("show"))
        .call("MnHideSections", "hide sections", Entries::ShowSectionMarks, QStringLiteral("hide"))
        .form("MnShowSectionTree", "section tree", Entries::SectionNavigatorF, FormShow::Owned)
        .call("MnDeleteSections", "delete all sections", Entries::ShowSectionMarks, QStringLiteral("remove"));
    // Previous and next position share PageUpDown, selected by "up" or "down".
    b.in("MnGo")
        .call("MnPreviousPosition", "previous position", Entries::PageUpDown, QStringLiteral("up"))
        .call("MnNextPosition", "next position", Entries::PageUpDown, QStringLiteral("down"))
        .call("MnFirstPage", "first page", Entries::GoToFirstPage).call("MnLastPage", "last page", Entries::GoToLastPage);
    // The keyboards submenu declared at the end of this menu gets its items at the next in() call.
    b.in("MnTools")
        .own("MnBookCorrector", "Book Corrector").form("MnElementBrowser", "Element Browser", Entries::ElementBrowserF)
        .form("MnBookCleaner", "Book Cleaner", Entries::CleanUpF)
        .call("MnHtmlCodeViewer", "Html Fragment Editor", Entries::OpenHtmlCodeEditor)
        .form("MnElementPropertiesViewer", "Element Properties Viewer", Entries::ElementPropertiesF, FormShow::Owned).sep()
        .form("MnDuredirBookSectionEditor", "Duredir Book Section Editor", Entries::Fb2SectionEditorF)
        .call("MnVerexa", "Verexa", Entries::RunVerexa).sep()
        .form("MnuJoinBooks", "Join Books", Entries::JoinFilesF).own("MnuShelfrove", "Shelfrove")
        .form("MnOrganizeBooks", "Book Organizer", Entries::BookOrganizerF).form("MnuFindBook", "Book Searcher", Entries::FindBookF)
        .sep()
        .own("MnSpellCheck", "Spell Check").sep()
        .sub("wKeyBords00", "keyboards");
    // Every keyboard window opens with FormShow::Owned.
    b.in("wKeyBords00")
        .form("MnKeyMatch", "match", Entries::KeyMatchF, FormShow::Owned)
        .form("MnKeyGreek", "greek", Entries::KeyGreekF, FormShow::Owned)
        .form("MnKeyWesternEurope", "western europe", Entries::KeyWesternF, FormShow::Owned)
        .form("MnKeyMiddleEurope", "middle europe", Entries::KeyMiddleF, FormShow::Owned)
        .form("MnKeyMisc", "misc", Entries::KeyMiscF, FormShow::Owned);
    // Set element colors is the only item in this tree opened with FormShow::Modal. Hiding the
    // upper menu passes "hide" to ShowHideUpperMenu; the editor and reader popup trees pass "show"
    // to the same routine.
    b.in("MnConfiguration")
        .form("MnSettings", "settings", Entries::InputSettingsF).call("MnToolbar", "toolbar", Entries::CustomiseToolbar)
        .call("MnScrollType", "scroll type", Entries::ToggleScrollType).own("MnMouseSelection", "mouse selection type")
        .own("MnMode", "reader/editor mode").sep()
        .call("MnHideMenu", "hide upper menu", Entries::ShowHideUpperMenu, QStringLiteral("hide")).sep()
        .form("MnSetElementColor", "set element colors", Entries::ColorElementsF, FormShow::Modal)
        .form("MnFontsAo", "fonts", Entries::FontsReaderF).form("MnColorsAo", "colors", Entries::ColorsF1)
        .form("MnSetZoom", "zoom", Entries::ZoomF, FormShow::Owned);
    // About and the portal item are own items; Self Teaching is filled by the single in() call
    // that follows.
    b.in("MnHelp")
        .own("MnAbout", "about").sub("MnSelfTeaching", "Self Teaching")
        .own("MnDuredirBookPortal", "Duredir Book Portal");
    b.in("MnSelfTeaching").own("MnMyFirstBook", "my first e-book");
    // items is a member, so returning it needs an explicit move; a plain return would copy every
    // item and its stored command.
    return std::move(b.items);
}

} // namespace

const std::vector<std::pair<QString, QString>> &TopMenus()
{
    // Keys match the menu names used with in(), and the order here is the menu bar's order; the
    // vector is built once, on the first call.
    static const std::vector<std::pair<QString, QString>> menus = {
        {"MnFile", "File"}, {"MnEdit", "Edit"}, {"MnFormat", "Format"}, {"MnInsert", "Insert"},
        {"MnView", "View"}, {"MnGo", "Go"},     {"MnTools", "Tools"},   {"MnConfiguration", "Configuration"},
        {"MnHelp", "Help"},
    };
    return menus;
}

const std::vector<MainMenuItem> &MainMenuItems()
{
    // BuildTree runs only on the first call, and static initialisation makes that call run once
    // even if threads race; callers get a reference that stays valid for the program's life.
    static const std::vector<MainMenuItem> items = BuildTree();
    return items;
}
