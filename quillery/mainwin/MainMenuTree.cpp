#include "quillery/mainwin/MainMenuTree.h"

#include "quillery/mainwin/MenuTreeBuilder.h"

namespace {

std::vector<MainMenuItem> BuildTree()
{
    MenuTreeBuilder b;
    b.in("MnFile")
        .own("MnOpen", "open book").own("MnEmptyBook", "empty book").own("MnReloadBook", "reload book").sep()
        .own("MnSave", "save").sep()
        .own("MnMakeDuredirBookFile", "make Duredir Book file (F8)")
        .own("MnMakeLeafwrightFile", "make Leafwright file (F10)").sep()
        .sub("MnuRecentBooks", "recent books").sep()
        .form("MnEncoding", "book encoding", "EncodingF").sep()
        .own("MnPageSetup", "page setup").own("MnuPrint", "print").own("MnPrintPreview", "print preview").sep()
        .own("MnExit", "exit");
    b.in("MnEdit")
        .call("MnUndo", "undo (Ctrl+Z)", "UndoRedo", {QStringLiteral("undo")})
        .call("MnRedo", "redo (Ctrl+Y)", "UndoRedo", {QStringLiteral("redo")}).sep()
        .call("MnDelete", "delete (Del)", "EditorDeleteSelection", {true, false})
        .call("MnCut0", "cut (Ctrl+X, Shift+Del)", "CopyCutSelectionToClipboard", {true, false})
        .call("MnCopy0", "copy (Ctrl+C, Ctrl+Ins)", "CopyCutSelectionToClipboard", {false, false})
        .own("MnPaste0", "paste (Ctrl+V, Shift+Ins)").sep()
        .call("MnCopyAsText", "copy as text (Ctrl+T)", "CopySelectionAsText", {false})
        .call("MnPasteAsText", "paste as text (Alt+I)", "PasteClipboardFormatted", {true}).sep()
        .call("MnPasteTable", "paste table from other program", "PasteTable", {false})
        .call("MnRemoveAllTables", "remove all tables", "RemoveOrConvertAllTables", {false})
        .call("MnTablesToText", "convert tables to text", "RemoveOrConvertAllTables", {true})
        .call("MnElementsToTable", "selected elements -> table", "ElementsToTable").sep()
        .form("MnFindReplace", "find/replace (F2)", "FindReplaceWbF", FormShow::Owned).sep()
        .form("MnBookmarks", "notes and links (F4)", "BookMarksF", FormShow::Owned).sep()
        .call("MnFindMarks", "find marks", "FindMarksWithElementBrowser")
        .call("MnRemoveAllMarks", "remove all marks", "RemoveAllMarks");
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
        .call("MnNoteBlock", "mark note block", "MarkNoteBlock")
        .call("MnRemoveNotesFormat", "unmark selected note block", "RemoveNotesFormat")
        .call("MnUnmarkAllNoteBlocks", "unmark all note blocks", "RemoveAllNoteBlocks");
    b.in("w200")
        .formatAs("MnParagraphKeepStyles", "paragraph (keep styles)", "paragraphKeepStyles")
        .formatAs("MnSelectedElementsToParagraphs", "selected elements -> paragraphs", "ManyParagraphs").sep()
        .formatAs("MnBrTitleBr", "break+title+break", "title", false, false, true)
        .formatAs("MnBrTitle", "break+title", "title", true)
        .formatAs("MnTitleBr", "title+break", "title", false, true).sep()
        .formatAs("MnBrSubtitleBr", "break+subtitle+break", "subtitle", false, false, true)
        .formatAs("MnBrSubtitle", "break+subtitle", "subtitle", true)
        .formatAs("MnSubtitleBr", "subtitle+break", "subtitle", false, true).sep()
        .call("MnCapitalizeBookAuthor", "capitalize Book Author", "CapitalizeElements", {QStringLiteral("book author")})
        .call("MnCapitalizeBookTitle", "capitalize Book Title", "CapitalizeElements", {QStringLiteral("book title")})
        .call("MnCapitalizeTitles", "capitalize all titles", "CapitalizeElements", {QStringLiteral("titles")})
        .call("MnCapitalizeSubtitles", "capitalize all subtitles", "CapitalizeElements", {QStringLiteral("subtitles")})
        .sep()
        .call("MnExchangeBookAuthorTitle", "Book Author <-> Book Title", "ExchangeBookAuthorTitle")
        .call("MnConvertSubtitlesToTitles", "subtitles -> titles", "ConvertSubtitlesToTitles")
        .call("MnConvertTitlesToSubtitles", "titles -> subtitles", "ConvertTitlesToSubtitles")
        .call("MnConvertTitsAndSubsToPars", "titles and subtitles -> paragraphs", "ConvertTitlesAndSubtitlesToParagraphs")
        .sep()
        .call("MnShiftSelectedWords", "shift selected words (Alt+1)", "ShiftSelectedWords", {QStringLiteral("left")})
        .sep()
        .call("MnBreakAfter", "break after selection (Alt+W)", "InsertBreakAtElement", {QStringLiteral("after")})
        .call("MnBreakBefore", "break before selection (Alt+Q)", "InsertBreakAtElement", {QStringLiteral("before")})
        .call("MnBreakBeforeAfter", "break before and after selection (Alt+Z)", "InsertBreaksAroundElement");
    b.in("MnInsert")
        .own("MnInsertPicture", "picture (F5)").form("MnInsertTable", "table", "InsertTableF", FormShow::Owned).sep()
        .call("MnInsertLongDash", "long dash", "InsertSpecialDash", {151})
        .call("MnInsertMiddleDash", "middle dash", "InsertSpecialDash", {150})
        .call("MnInsertDots", "dots", "InsertSpecialDash", {133})
        .call("MnInsertAccent", "accent", "InsertStressAccent")
        .call("MnInsertNonBrokenSpace", "non-broken space (Ctrl+Space)", "InsertNonBreakingSpace").sep()
        .call("MnInsertSectionStart", "<section> (for experts!)", "InsertSectionMark", {QStringLiteral("start")})
        .call("MnInsertSectionEnd", "</section> (for experts!)", "InsertSectionMark", {QStringLiteral("end")}).sep()
        .form("MnSpecialCharacters", "special symbols", "SpecialCharactersF");
    b.in("MnView")
        .form("MnBookInfo", "Book Info", "BookInfo").sep()
        .call("MnShowNbsp", "show nbsp", "ShowNbspMarks", {QStringLiteral("show"), false, false})
        .call("MnShowInnerNbsp", "show inner nbsp", "ShowNbspMarks", {QStringLiteral("show"), true, false})
        .call("MnHideNbsp", "hide nbsp", "ShowNbspMarks", {QStringLiteral("hide"), false, false}).sep()
        .call("MnShowSections", "show sections", "ShowSectionMarks", {QStringLiteral("show")})
        .call("MnHideSections", "hide sections", "ShowSectionMarks", {QStringLiteral("hide")})
        .form("MnShowSectionTree", "section tree", "SectionNavigatorF", FormShow::Owned)
        .call("MnDeleteSections", "delete all sections", "ShowSectionMarks", {QStringLiteral("remove")});
    b.in("MnGo")
        .call("MnPreviousPosition", "previous position", "PageUpDown", {QStringLiteral("up")})
        .call("MnNextPosition", "next position", "PageUpDown", {QStringLiteral("down")})
        .call("MnFirstPage", "first page", "GoToFirstPage").call("MnLastPage", "last page", "GoToLastPage");
    b.in("MnTools")
        .own("MnBookCorrector", "Book Corrector").form("MnElementBrowser", "Element Browser", "ElementBrowserF")
        .form("MnBookCleaner", "Book Cleaner", "CleanUpF")
        .call("MnHtmlCodeViewer", "Html Fragment Editor", "OpenHtmlCodeEditor", {false})
        .form("MnElementPropertiesViewer", "Element Properties Viewer", "ElementPropertiesF", FormShow::Owned).sep()
        .form("MnDuredirBookSectionEditor", "Duredir Book Section Editor", "Fb2SectionEditorF")
        .call("MnVerexa", "Verexa", "RunVerexa").sep()
        .form("MnuJoinBooks", "Join Books", "JoinFilesF").own("MnuShelfrove", "Shelfrove")
        .form("MnOrganizeBooks", "Book Organizer", "BookOrganizerF").form("MnuFindBook", "Book Searcher", "FindBookF")
        .sep()
        .own("MnSpellCheck", "Spell Check").sep()
        .sub("wKeyBords00", "keyboards");
    b.in("wKeyBords00")
        .form("MnKeyMatch", "match", "KeyMatchF", FormShow::Owned)
        .form("MnKeyGreek", "greek", "KeyGreekF", FormShow::Owned)
        .form("MnKeyWesternEurope", "western europe", "KeyWesternF", FormShow::Owned)
        .form("MnKeyMiddleEurope", "middle europe", "KeyMiddleF", FormShow::Owned)
        .form("MnKeyMisc", "misc", "KeyMiscF", FormShow::Owned);
    b.in("MnConfiguration")
        .form("MnSettings", "settings", "InputSettingsF").call("MnToolbar", "toolbar", "CustomiseToolbar")
        .call("MnScrollType", "scroll type", "ToggleScrollType").own("MnMouseSelection", "mouse selection type")
        .own("MnMode", "reader/editor mode").sep()
        .call("MnHideMenu", "hide upper menu", "ShowHideUpperMenu", {QStringLiteral("hide")}).sep()
        .form("MnSetElementColor", "set element colors", "ColorElementsF", FormShow::Modal)
        .form("MnFontsAo", "fonts", "FontsReaderF").form("MnColorsAo", "colors", "ColorsF1")
        .form("MnSetZoom", "zoom", "ZoomF", FormShow::Owned);
    b.in("MnHelp")
        .own("MnAbout", "about").sub("MnSelfTeaching", "Self Teaching")
        .own("MnDuredirBookPortal", "Duredir Book Portal");
    b.in("MnSelfTeaching").own("MnMyFirstBook", "my first e-book");
    return std::move(b.items);
}

} // namespace

const std::vector<std::pair<QString, QString>> &TopMenus()
{
    static const std::vector<std::pair<QString, QString>> menus = {
        {"MnFile", "File"}, {"MnEdit", "Edit"}, {"MnFormat", "Format"}, {"MnInsert", "Insert"},
        {"MnView", "View"}, {"MnGo", "Go"},     {"MnTools", "Tools"},   {"MnConfiguration", "Configuration"},
        {"MnHelp", "Help"},
    };
    return menus;
}

const std::vector<MainMenuItem> &MainMenuItems()
{
    static const std::vector<MainMenuItem> items = BuildTree();
    return items;
}
