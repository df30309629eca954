/*
 * Builds the book view's three right-click menu trees with the same builder as the menu bar: an
 * editor tree, a table tree and a reader tree. Unlike the menu bar, separators are given names
 * such as "w1" so the window that shows a tree can reach them by name, and a few items start
 * hidden or disabled. Each tree is built once, on the first call to its accessor, and then shared
 * as a constant; submenus declared with sub() get their items from a later in() call with the same
 * name.
 */
#include "quillery/mainwin/PopupMenuTrees.h"

#include "quillery/mainwin/MenuTreeBuilder.h"

namespace {

std::vector<MainMenuItem> EditorTree()
{
    MenuTreeBuilder b;
    // Root items of the editor tree, under the name "MnFormat" that the menu bar also uses, yet
    // kept in a separate list. The four sub() items are filled further down; hidden() marks only
    // the item just written, so separator "w10" and the encoding item each start hidden through a
    // call of their own, and the last item passes "show" to ShowHideUpperMenu where the menu bar
    // passes "hide".
    b.in("MnFormat")
        .call("MnDelete", "delete (Del)", Entries::EditorDeleteSelection, true, false)
        .call("MnCut0", "cut (Ctrl+X, Shift+Del)", Entries::CopyCutSelectionToClipboard, true, false)
        .call("MnCopy0", "copy (Ctrl+C, Ctrl+Ins)", Entries::CopyCutSelectionToClipboard, false, false)
        .own("MnPaste0", "paste (Ctrl+V, Shift+Ins)")
        .sub("MnMoreOperations", "more operations")
        .sep("w1")
        .formatAs("MnBookAuthor", "book author", "book author")
        .formatAs("MnBookTitle", "book title", "book title")
        .formatAs("MnTitle", "title (Alt+T)", "title")
        .formatAs("MnSubtitle", "subtitle (Alt+S)", "subtitle")
        .formatAs("MnParagraph", "paragraph (Alt+P)", "paragraph")
        .formatAs("MnEpigraph", "epigraph (Alt+E)", "epigraph")
        .formatAs("MnEpigraphPlusTextAuthor", "epigraph + text author", "epigraph + txtaut")
        .formatAs("MnVerse", "verse (Alt+V)", "verse")
        .formatAs("MnTextAuthor", "text author (Alt+A)", "txtaut")
        .formatAs("MnCite", "cite", "cite")
        .formatAs("MnAnnotation", "annotation", "annotation")
        .sub("w238", "keep styles")
        .sub("w2", "more transformations")
        .sep("w9")
        .formatText("MnBold", "bold (Ctrl+B)", "bold")
        .formatText("MnItalic", "italic (Ctrl+I)", "italic")
        .formatText("MnUpperCase", "upper case (Alt+U)", "upper case")
        .formatText("MnLowerCase", "lower case (Alt+L)", "lower case")
        .formatText("MnProperCase", "proper case (Alt+G)", "proper case")
        .sub("MnMoreStyles", "more styles")
        .sep("w11")
        .form("MnInsertTable", "insert table", Entries::InsertTableF, FormShow::Owned)
        .sep("w12")
        .form("MnSpecialCharacters", "insert special symbols", Entries::SpecialCharactersF, FormShow::Owned)
        .sep("w10").hidden()
        .form("MnEncoding", "encoding", Entries::EncodingF).hidden()
        .sep("wUpMenu")
        .call("MnShowUpperMenu", "show upper menu", Entries::ShowHideUpperMenu, QStringLiteral("show"));
    // Table items here match the menu bar's Edit menu: remove and convert share
    // RemoveOrConvertAllTables with false and true.
    b.in("MnMoreOperations")
        .call("MnCopyAsText", "copy as text (Ctrl+T)", Entries::CopySelectionAsText)
        .own("MnPasteAsText", "paste as text (Alt+I)")
        .sep("w1093")
        .call("MnPasteTable", "paste table from other program", Entries::PasteTable)
        .call("MnRemoveAllTables", "remove all tables", Entries::RemoveOrConvertAllTables, false)
        .call("MnTablesToText", "tables -> text", Entries::RemoveOrConvertAllTables, true)
        .call("MnElementsToTable", "selected elements -> table", Entries::ElementsToTable);
    // Every keep-styles item but the first sets formatAs's fourth flag, so MnVerseKeepStyles
    // traces to FormatSelectionAs("verse", false, false, false, true); the paragraph item instead
    // sends the kind "paragraphKeepStyles" with all flags false.
    b.in("w238")
        .formatAs("MnParagraphKeepStyles", "paragraph (keep styles)", "paragraphKeepStyles")
        .formatAs("MnEpigraphKeepStyles", "epigraph", "epigraph", false, false, false, true)
        .formatAs("MnEpigraphPlusTextAuthorKeepStyles", "epigraph + text author", "epigraph + txtaut", false, false, false, true)
        .formatAs("MnVerseKeepStyles", "verse", "verse", false, false, false, true)
        .formatAs("MnTextAuthorKeepStyles", "text author", "txtaut", false, false, false, true)
        .formatAs("MnAnnotationKeepStyles", "annotation", "annotation", false, false, false, true)
        .formatAs("MnCiteKeepStyles", "cite", "cite", false, false, false, true);
    // Mirrors the menu bar's "w200" submenu with named separators and "line break" captions, but
    // without the keep-styles paragraph item, which sits in "w238" here.
    b.in("w2")
        .formatAs("MnSelectedElementsToParagraphs", "selected elements -> paragraphs", "ManyParagraphs")
        .sep("w3")
        .formatAs("MnBrTitleBr", "break+title+break", "title", false, false, true)
        .formatAs("MnBrTitle", "break+title", "title", true)
        .formatAs("MnTitleBr", "title+break", "title", false, true)
        .sep("w4")
        .formatAs("MnBrSubtitleBr", "break+subtitle+break", "subtitle", false, false, true)
        .formatAs("MnBrSubtitle", "break+subtitle", "subtitle", true)
        .formatAs("MnSubtitleBr", "subtitle+break", "subtitle", false, true)
        .sep("w5")
        .call("MnCapitalizeBookAuthor", "capitalize Book Author", Entries::CapitalizeElements, QStringLiteral("book author"))
        .call("MnCapitalizeBookTitle", "capitalize Book Title", Entries::CapitalizeElements, QStringLiteral("book title"))
        .call("MnCapitalizeTitles", "capitalize all titles", Entries::CapitalizeElements, QStringLiteral("titles"))
        .call("MnCapitalizeSubtitles", "capitalize all subtitles", Entries::CapitalizeElements, QStringLiteral("subtitles"))
        .sep("w6")
        .call("MnExchangeBookAuthorTitle", "Book Author <-> Book Title", Entries::ExchangeBookAuthorTitle)
        .call("MnConvertSubtitlesToTitles", "subtitles -> titles", Entries::ConvertSubtitlesToTitles)
        .call("MnConvertTitlesToSubtitles", "titles -> subtitles", Entries::ConvertTitlesToSubtitles)
        .call("MnConvertTitsAndSubsToPars", "titles and subtitles -> paragraphs", Entries::ConvertTitlesAndSubtitlesToParagraphs)
        .sep("w7")
        .call("MnShiftSelectedWords", "shift selected words (Alt+1)", Entries::ShiftSelectedWords, QStringLiteral("left"))
        .sep("w8")
        .call("MnBreakAfter", "line break after selection (Alt+W)", Entries::InsertBreakAtElement, QStringLiteral("after"))
        .call("MnBreakBefore", "line break before selection (Alt+Q)", Entries::InsertBreakAtElement, QStringLiteral("before"))
        .call("MnBreakBeforeAfter", "line break before and after selection (Alt+Z)", Entries::InsertBreaksAroundElement);
    // Character styles that the menu bar lists directly under Format; each passes its kind string
    // to FormatSelectedText.
    b.in("MnMoreStyles")
        .formatText("MnSuperScript", "superscript", "superscript")
        .formatText("MnSubScript", "subscript", "subscript")
        .formatText("MnUnderline", "underline (Ctrl+U)", "underline")
        .formatText("MnRemoveSpaces", "remove spaces", "remove spaces");
    // Explicit move, since items is a member and would otherwise be copied.
    return std::move(b.items);
}

std::vector<MainMenuItem> TableTree()
{
    MenuTreeBuilder b;
    // Paired items share one routine and differ by a flag: DeleteOrCutTable takes false for delete
    // table and true for cut table, and AddTableColumn and AddTableRow take true for after the
    // selection and false for the first place. Left table alignment passes an empty QString where
    // centring passes "center".
    b.in("MnuEditTable")
        .call("MnDeleteTable", "delete table", Entries::DeleteOrCutTable, false)
        .call("MnCutTable", "cut table", Entries::DeleteOrCutTable, true)
        .call("MnCopyTable", "copy table", Entries::CopyTable)
        .call("MnTableToText", "table -> text", Entries::TableToText)
        .sep("w1")
        .call("MnAddColomn", "add column after selection", Entries::AddTableColumn, true)
        .call("MnAddFirstColumn", "add first column", Entries::AddTableColumn, false)
        .sep("w2")
        .call("MnAddRow", "add row after selection", Entries::AddTableRow, true)
        .call("MnAddFirstRow", "add first row", Entries::AddTableRow, false)
        .sep("w3")
        .call("MnDeleteColumn", "delete column", Entries::DeleteTableColumn)
        .call("MnDeleteRow", "delete row", Entries::DeleteTableRows)
        .sep("w4")
        .call("MnAlignTableLeft", "table alignment: left", Entries::AlignTable, QString())
        .call("MnAlignTableCenter", "table alignment: center", Entries::AlignTable, QStringLiteral("center"))
        .sub("MnTableBorder", "table border")
        .sep("w5")
        .call("MnAlignTextLeft", "text alignment: left", Entries::AlignTableText, QStringLiteral("left"))
        .call("MnAlignTextCenter", "text alignment: center", Entries::AlignTableText, QStringLiteral("center"))
        .call("MnAlignTextRight", "text alignment: right", Entries::AlignTableText, QStringLiteral("right"))
        .sep("w6")
        .call("MnAddTableCaption", "add table caption", Entries::AddTableCaption)
        .call("MnRemoveTableCaption", "remove table caption", Entries::RemoveTableCaption);
    // Switches to the border submenu declared above; the loop then writes its six items.
    b.in("MnTableBorder");
    // Indexed by width, so the array needs one name for each value the loop reaches, 0 through 5.
    static const char *const borders[] = {"MnTabBorder0", "MnTabBorder1", "MnTabBorder2",
                                          "MnTabBorder3", "MnTabBorder4", "MnTabBorder5"};
    for (int width = 0; width <= 5; ++width) {
        // Width 3, for example, gives the item "MnTabBorder3" with caption "3" that calls
        // SetTableBorder(3); the caption bytes are copied into the item's QString during the call,
        // so the buffer need only live until then.
        const QByteArray caption = QByteArray::number(width);
        b.call(borders[width], caption.constData(), Entries::SetTableBorder, width);
    }
    return std::move(b.items);
}

std::vector<MainMenuItem> ReaderTree()
{
    MenuTreeBuilder b;
    // Root items of the reader menu. Autoscroll start and stop both reach StartStopAutoScroll; the
    // stop item starts disabled, and the old autoscroll and settings items start hidden, each set
    // by the call right after it.
    b.in("MnuReaderMode")
        .call("MnGoToEditorMode", "editor mode", Entries::SwitchEditorReaderMode, QStringLiteral("LwEditor"))
        .sep("w1")
        .own("MnOpenNewBookR", "open new book")
        .sep("w2")
        .call("MnFirstPage", "first page (Home)", Entries::GoToFirstPage)
        .call("MnLastPage", "last page (End)", Entries::GoToLastPage)
        .call("MnPreviousPosition", "previous position", Entries::PageUpDown, QStringLiteral("up"))
        .call("MnNextPosition", "next position", Entries::PageUpDown, QStringLiteral("down"))
        .sep("w3")
        .form("MnPreferences", "reader preferences", Entries::ReaderPreferencesF, FormShow::Owned)
        .form("MnInputSettings", "input settings", Entries::InputSettingsF)
        .sep("w4")
        .form("MnFontsR", "fonts", Entries::FontsReaderF)
        .form("MnColorsR", "colors", Entries::ColorsF1)
        .sep("w5")
        .call("MnSetBookmark", "set bookmark", Entries::AddReaderBookmark)
        .own("MnShowBookmarks", "show bookmarks")
        .form("MnFindReplace", "find/replace", Entries::FindReplaceWbF, FormShow::Owned)
        .form("MnBookContent", "book content", Entries::BookContentsF, FormShow::Owned)
        .form("MnBookInfoR", "book info", Entries::BookInfo)
        .call("MnDuredirBookDescription", "DuredirBook description", Entries::ShowFf2Description)
        .sep("w6")
        .call("MnPageDown", "page down (PgDn)", Entries::ScrollPageDown)
        .call("MnPageUp", "page up (PgUp)", Entries::ScrollPageUp)
        .call("MnLineDown", "line down", Entries::ScrollLineDown)
        .call("MnLineUp", "line up", Entries::ScrollLineUp)
        .sep("w7")
        .own("MnShowAutoscroll", "autoscroll")
        .call("MnStopAutoscroll", "stop (Space or Click)", Entries::StartStopAutoScroll).disabled()
        .call("MnAutoScroll", "autoscroll_old", Entries::StartStopAutoScroll).hidden()
        .call("MnShowHideAutoScroll", "show autoscroll", Entries::ToggleAutoScrollSettings).hidden()
        .sep("w8")
        .own("MnShowEditorMenu", "editor menu")
        .sep("w9")
        .form("MnEncodingR", "encoding", Entries::EncodingF)
        .sep("wUpMenu")
        .call("MnShowUpperMenu", "show upper menu", Entries::ShowHideUpperMenu, QStringLiteral("show"));
    // Binds ShowSelectionCharCodes with the flags true and false, leaving only the kind string to
    // vary per item; it returns the builder so the call can continue a chain, as with the
    // separator after the 1250 item.
    const auto codes = [&b](const char *name, const char *caption, const char *kind) -> MenuTreeBuilder & {
        return b.call(name, caption, Entries::ShowSelectionCharCodes, QLatin1String(kind), true, false);
    };
    // A second root in the same list: no sub() item in this tree names it, so it forms a menu of
    // its own.
    b.in("MnuSymbolCode");
    codes("xCopyUtf16Numbers", "copy utf-16 numbers", "utf-16");
    codes("xCopyUtf8Numbers", "copy utf-8 numbers", "utf-8");
    codes("xCopyAnsi1251", "copy ansi number (1251)", "1251");
    codes("xCopyAnsi1252", "copy ansi number (1252)", "1252");
    codes("xCopyAnsi1250", "copy ansi number (1250)", "1250").sep("wx0");
    codes("xCopyUniFunction", "copy as uni() function", "uni");
    return std::move(b.items);
}

} // namespace

// Each accessor builds its tree on the first call only and returns a reference that stays valid
// for the program's life, which PopupMenuWindow's click handlers rely on because they keep
// references to the items.
const std::vector<MainMenuItem> &EditorMenuItems()
{
    static const std::vector<MainMenuItem> items = EditorTree();
    return items;
}

const std::vector<MainMenuItem> &TableMenuItems()
{
    static const std::vector<MainMenuItem> items = TableTree();
    return items;
}

const std::vector<MainMenuItem> &ReaderMenuItems()
{
    static const std::vector<MainMenuItem> items = ReaderTree();
    return items;
}
