#include "quillery/mainwin/PopupMenuTrees.h"

#include "quillery/mainwin/MenuTreeBuilder.h"

namespace {

std::vector<MainMenuItem> EditorTree()
{
    const auto keepStyles = [](const char *kind) {
        return QVariantList{QLatin1String(kind), false, false, false, true};
    };
    MenuTreeBuilder b;
    b.in("MnFormat")
        .call("MnDelete", "delete (Del)", "EditorDeleteSelection", {true, false})
        .call("MnCut0", "cut (Ctrl+X, Shift+Del)", "CopyCutSelectionToClipboard", {true, false})
        .call("MnCopy0", "copy (Ctrl+C, Ctrl+Ins)", "CopyCutSelectionToClipboard", {false, false})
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
        .form("MnInsertTable", "insert table", "InsertTableF", FormShow::Owned)
        .sep("w12")
        .form("MnSpecialCharacters", "insert special symbols", "SpecialCharactersF", FormShow::Owned)
        .sep("w10").hidden()
        .form("MnEncoding", "encoding", "EncodingF").hidden()
        .sep("wUpMenu")
        .call("MnShowUpperMenu", "show upper menu", "ShowHideUpperMenu", {QStringLiteral("show")});
    b.in("MnMoreOperations")
        .call("MnCopyAsText", "copy as text (Ctrl+T)", "CopySelectionAsText", {false})
        .call("MnPasteAsText", "paste as text (Alt+I)", "PasteClipboardFormatted", {true})
        .sep("w1093")
        .call("MnPasteTable", "paste table from other program", "PasteTable", {false})
        .call("MnRemoveAllTables", "remove all tables", "RemoveOrConvertAllTables", {false})
        .call("MnTablesToText", "tables -> text", "RemoveOrConvertAllTables", {true})
        .call("MnElementsToTable", "selected elements -> table", "ElementsToTable");
    b.in("w238")
        .formatAs("MnParagraphKeepStyles", "paragraph (keep styles)", "paragraphKeepStyles")
        .call("MnEpigraphKeepStyles", "epigraph", "FormatSelectionAs", keepStyles("epigraph"))
        .call("MnEpigraphPlusTextAuthorKeepStyles", "epigraph + text author", "FormatSelectionAs",
              keepStyles("epigraph + txtaut"))
        .call("MnVerseKeepStyles", "verse", "FormatSelectionAs", keepStyles("verse"))
        .call("MnTextAuthorKeepStyles", "text author", "FormatSelectionAs", keepStyles("txtaut"))
        .call("MnAnnotationKeepStyles", "annotation", "FormatSelectionAs", keepStyles("annotation"))
        .call("MnCiteKeepStyles", "cite", "FormatSelectionAs", keepStyles("cite"));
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
        .call("MnCapitalizeBookAuthor", "capitalize Book Author", "CapitalizeElements", {QStringLiteral("book author")})
        .call("MnCapitalizeBookTitle", "capitalize Book Title", "CapitalizeElements", {QStringLiteral("book title")})
        .call("MnCapitalizeTitles", "capitalize all titles", "CapitalizeElements", {QStringLiteral("titles")})
        .call("MnCapitalizeSubtitles", "capitalize all subtitles", "CapitalizeElements", {QStringLiteral("subtitles")})
        .sep("w6")
        .call("MnExchangeBookAuthorTitle", "Book Author <-> Book Title", "ExchangeBookAuthorTitle")
        .call("MnConvertSubtitlesToTitles", "subtitles -> titles", "ConvertSubtitlesToTitles")
        .call("MnConvertTitlesToSubtitles", "titles -> subtitles", "ConvertTitlesToSubtitles")
        .call("MnConvertTitsAndSubsToPars", "titles and subtitles -> paragraphs", "ConvertTitlesAndSubtitlesToParagraphs")
        .sep("w7")
        .call("MnShiftSelectedWords", "shift selected words (Alt+1)", "ShiftSelectedWords", {QStringLiteral("left")})
        .sep("w8")
        .call("MnBreakAfter", "line break after selection (Alt+W)", "InsertBreakAtElement", {QStringLiteral("after")})
        .call("MnBreakBefore", "line break before selection (Alt+Q)", "InsertBreakAtElement", {QStringLiteral("before")})
        .call("MnBreakBeforeAfter", "line break before and after selection (Alt+Z)", "InsertBreaksAroundElement");
    b.in("MnMoreStyles")
        .formatText("MnSuperScript", "superscript", "superscript")
        .formatText("MnSubScript", "subscript", "subscript")
        .formatText("MnUnderline", "underline (Ctrl+U)", "underline")
        .formatText("MnRemoveSpaces", "remove spaces", "remove spaces");
    return std::move(b.items);
}

std::vector<MainMenuItem> TableTree()
{
    MenuTreeBuilder b;
    b.in("MnuEditTable")
        .call("MnDeleteTable", "delete table", "DeleteOrCutTable", {false})
        .call("MnCutTable", "cut table", "DeleteOrCutTable", {true})
        .call("MnCopyTable", "copy table", "CopyTable", {false})
        .call("MnTableToText", "table -> text", "TableToText")
        .sep("w1")
        .call("MnAddColomn", "add column after selection", "AddTableColumn", {1})
        .call("MnAddFirstColumn", "add first column", "AddTableColumn", {0})
        .sep("w2")
        .call("MnAddRow", "add row after selection", "AddTableRow", {1})
        .call("MnAddFirstRow", "add first row", "AddTableRow", {0})
        .sep("w3")
        .call("MnDeleteColumn", "delete column", "DeleteTableColumn")
        .call("MnDeleteRow", "delete row", "DeleteTableRows")
        .sep("w4")
        .call("MnAlignTableLeft", "table alignment: left", "AlignTable", {QString()})
        .call("MnAlignTableCenter", "table alignment: center", "AlignTable", {QStringLiteral("center")})
        .sub("MnTableBorder", "table border")
        .sep("w5")
        .call("MnAlignTextLeft", "text alignment: left", "AlignTableText", {QStringLiteral("left")})
        .call("MnAlignTextCenter", "text alignment: center", "AlignTableText", {QStringLiteral("center")})
        .call("MnAlignTextRight", "text alignment: right", "AlignTableText", {QStringLiteral("right")})
        .sep("w6")
        .call("MnAddTableCaption", "add table caption", "AddTableCaption")
        .call("MnRemoveTableCaption", "remove table caption", "RemoveTableCaption");
    b.in("MnTableBorder");
    static const char *const borders[] = {"MnTabBorder0", "MnTabBorder1", "MnTabBorder2",
                                          "MnTabBorder3", "MnTabBorder4", "MnTabBorder5"};
    for (int width = 0; width <= 5; ++width) {
        const QByteArray caption = QByteArray::number(width);
        b.call(borders[width], caption.constData(), "SetTableBorder", {width});
    }
    return std::move(b.items);
}

std::vector<MainMenuItem> ReaderTree()
{
    MenuTreeBuilder b;
    b.in("MnuReaderMode")
        .call("MnGoToEditorMode", "editor mode", "SwitchEditorReaderMode", {QStringLiteral("LwEditor")})
        .sep("w1")
        .own("MnOpenNewBookR", "open new book")
        .sep("w2")
        .call("MnFirstPage", "first page (Home)", "GoToFirstPage")
        .call("MnLastPage", "last page (End)", "GoToLastPage")
        .call("MnPreviousPosition", "previous position", "PageUpDown", {QStringLiteral("up")})
        .call("MnNextPosition", "next position", "PageUpDown", {QStringLiteral("down")})
        .sep("w3")
        .form("MnPreferences", "reader preferences", "ReaderPreferencesF", FormShow::Owned)
        .form("MnInputSettings", "input settings", "InputSettingsF")
        .sep("w4")
        .form("MnFontsR", "fonts", "FontsReaderF")
        .form("MnColorsR", "colors", "ColorsF1")
        .sep("w5")
        .call("MnSetBookmark", "set bookmark", "AddReaderBookmark")
        .own("MnShowBookmarks", "show bookmarks")
        .form("MnFindReplace", "find/replace", "FindReplaceWbF", FormShow::Owned)
        .form("MnBookContent", "book content", "BookContentsF", FormShow::Owned)
        .form("MnBookInfoR", "book info", "BookInfo")
        .form("MnDuredirBookDescription", "DuredirBook description", "Fb2Description")
        .sep("w6")
        .call("MnPageDown", "page down (PgDn)", "ScrollPageDown")
        .call("MnPageUp", "page up (PgUp)", "ScrollPageUp")
        .call("MnLineDown", "line down", "ScrollLineDown", {false})
        .call("MnLineUp", "line up", "ScrollLineUp")
        .sep("w7")
        .own("MnShowAutoscroll", "autoscroll")
        .call("MnStopAutoscroll", "stop (Space or Click)", "StartStopAutoScroll").disabled()
        .call("MnAutoScroll", "autoscroll_old", "StartStopAutoScroll").hidden()
        .call("MnShowHideAutoScroll", "show autoscroll", "ToggleAutoScrollSettings").hidden()
        .sep("w8")
        .own("MnShowEditorMenu", "editor menu")
        .sep("w9")
        .form("MnEncodingR", "encoding", "EncodingF")
        .sep("wUpMenu")
        .call("MnShowUpperMenu", "show upper menu", "ShowHideUpperMenu", {QStringLiteral("show")});
    const auto codes = [](const char *kind) { return QVariantList{QLatin1String(kind), true, false}; };
    b.in("MnuSymbolCode")
        .call("xCopyUtf16Numbers", "copy utf-16 numbers", "ShowSelectionCharCodes", codes("utf-16"))
        .call("xCopyUtf8Numbers", "copy utf-8 numbers", "ShowSelectionCharCodes", codes("utf-8"))
        .call("xCopyAnsi1251", "copy ansi number (1251)", "ShowSelectionCharCodes", codes("1251"))
        .call("xCopyAnsi1252", "copy ansi number (1252)", "ShowSelectionCharCodes", codes("1252"))
        .call("xCopyAnsi1250", "copy ansi number (1250)", "ShowSelectionCharCodes", codes("1250"))
        .sep("wx0")
        .call("xCopyUniFunction", "copy as uni() function", "ShowSelectionCharCodes", codes("uni"));
    return std::move(b.items);
}

} // namespace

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
