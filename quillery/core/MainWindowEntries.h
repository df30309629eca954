#pragma once

// Every routine and window of another subsystem that the main window reaches, each
// declared once with its argument types. Owners bind to these declarations and the
// main window calls through them (quillery/mainwin/SubsystemEntries.h).

#include "quillery/core/Entry.h"

#include <QPoint>

namespace Entries {

// The editor, at the caret or on the selection. A QPoint argument is the client
// point in the book view the command works at: where the last click was, or
// where the context menu was opened.
inline constexpr Entry<QPoint> ShowElementTypeAtCaret {"ShowElementTypeAtCaret"};
inline constexpr Entry<> SyncSelectionToFragmentEditor {"SyncSelectionToFragmentEditor"};
// Kind ("utf-16", "utf-8", "1251", "1252", "1250", "uni"), copy, show the first character only.
inline constexpr Entry<QString, bool, bool> ShowSelectionCharCodes {"ShowSelectionCharCodes"};
// Keep the structure, backwards.
inline constexpr Entry<bool, bool> EditorDeleteSelection {"EditorDeleteSelection"};
inline constexpr Entry<> SplitParagraphOnEnter {"SplitParagraphOnEnter"};
inline constexpr Entry<> PasteParagraphIndent {"PasteParagraphIndent"};
inline constexpr Entry<> CopySelectionAsText {"CopySelectionAsText"};
// "undo" or "redo".
inline constexpr Entry<QString> UndoRedo {"UndoRedo"};
// Cut, for a drag.
inline constexpr Entry<bool, bool> CopyCutSelectionToClipboard {"CopyCutSelectionToClipboard"};
// As text; the last click was a drag.
inline constexpr Entry<bool, bool> PasteClipboardFormatted {"PasteClipboardFormatted"};
// The drop point in the view.
inline constexpr Entry<int, int> MoveCompleteElements {"MoveCompleteElements"};
inline constexpr Entry<> RemoveParagraphLeftByDraggedPicture {"RemoveParagraphLeftByDraggedPicture"};
// Picture file, drop point.
inline constexpr Entry<QString, int, int> InsertPictureTag {"InsertPictureTag"};
inline constexpr Entry<int, int> InsertDroppedPicture {"InsertDroppedPicture"};
// The takers of a double click, by the clicked element's tag name.
inline constexpr Entry<QString> EditPictureOnDblClick {"EditPictureOnDblClick"};
inline constexpr Entry<QPoint, QString> SelectClickedControl {"SelectClickedControl"};
inline constexpr Entry<QString> SelectTableOnDoubleClick {"SelectTableOnDoubleClick"};
inline constexpr Entry<> Picture_EditDblClick {"Picture_EditDblClick"};
inline constexpr Entry<QString> ShowTableResizeHandle {"ShowTableResizeHandle"};
// "word" after a double click.
inline constexpr Entry<QString> ShowSymNumStatus {"ShowSymNumStatus"};
inline constexpr Entry<> UpdateMouseSelectionButton {"UpdateMouseSelectionButton"};
inline constexpr Entry<> RefreshSelectionButtons {"RefreshSelectionButtons"};

// The corrector's commands.
// Kind, break before, break after, break around, keep styles.
inline constexpr Entry<QPoint, QString, bool, bool, bool, bool> FormatSelectionAs {"FormatSelectionAs"};
inline constexpr Entry<QString> FormatSelectedText {"FormatSelectedText"};
inline constexpr Entry<> InsertNonBreakingSpace {"InsertNonBreakingSpace"};
// The character's code in the system code page.
inline constexpr Entry<int> InsertSpecialDash {"InsertSpecialDash"};
inline constexpr Entry<> InsertStressAccent {"InsertStressAccent"};
// Key code, Ctrl, Alt, Shift, the text the key typed.
inline constexpr Entry<int, bool, bool, bool, QString> InsertAngleQuoteForKey {"InsertAngleQuoteForKey"};
// Ctrl held.
inline constexpr Entry<bool> TypeSpaceCharacter {"TypeSpaceCharacter"};
inline constexpr Entry<QString> CapitalizeElements {"CapitalizeElements"};
inline constexpr Entry<> ExchangeBookAuthorTitle {"ExchangeBookAuthorTitle"};
inline constexpr Entry<QString> ShiftSelectedWords {"ShiftSelectedWords"};
// "before" or "after".
inline constexpr Entry<QPoint, QString> InsertBreakAtElement {"InsertBreakAtElement"};
inline constexpr Entry<> InsertBreaksAroundElement {"InsertBreaksAroundElement"};
inline constexpr Entry<QString> InsertPageBreakAtElement {"InsertPageBreakAtElement"};
inline constexpr Entry<> MoveElementUp {"MoveElementUp"};
inline constexpr Entry<> MoveElementDown {"MoveElementDown"};
// "start" or "end".
inline constexpr Entry<QString> InsertSectionMark {"InsertSectionMark"};
inline constexpr Entry<> ConvertSubtitlesToTitles {"ConvertSubtitlesToTitles"};
inline constexpr Entry<> ConvertTitlesToSubtitles {"ConvertTitlesToSubtitles"};
inline constexpr Entry<> ConvertTitlesAndSubtitlesToParagraphs {"ConvertTitlesAndSubtitlesToParagraphs"};
inline constexpr Entry<> RemoveAllPageBreaks {"RemoveAllPageBreaks"};
inline constexpr Entry<> ToggleContents {"ToggleContents"};
inline constexpr Entry<> ContentsExist {"ContentsExist"};
inline constexpr Entry<> MarkNoteBlock {"MarkNoteBlock"};
inline constexpr Entry<> RemoveNotesFormat {"RemoveNotesFormat"};
inline constexpr Entry<> RemoveAllNoteBlocks {"RemoveAllNoteBlocks"};
// "up" or "down".
inline constexpr Entry<QString> SelectElementUpDown {"SelectElementUpDown"};
inline constexpr Entry<> UnselectLastElement {"UnselectLastElement"};
inline constexpr Entry<> ResetSelectionDragFlags {"ResetSelectionDragFlags"};

// Tables, at the point where their context menu was opened.
inline constexpr Entry<QPoint> GetTableUnderMouse {"GetTableUnderMouse"};
// The tag name of the element the control selection would take.
inline constexpr Entry<QString> CancelTableControlSelect {"CancelTableControlSelect"};
// After the selection (else first).
inline constexpr Entry<QPoint, bool> AddTableColumn {"AddTableColumn"};
inline constexpr Entry<QPoint> DeleteTableColumn {"DeleteTableColumn"};
inline constexpr Entry<QPoint, bool> AddTableRow {"AddTableRow"};
inline constexpr Entry<QPoint> DeleteTableRows {"DeleteTableRows"};
inline constexpr Entry<QPoint, QString> AlignTableText {"AlignTableText"};
inline constexpr Entry<QPoint, QString> AlignTable {"AlignTable"};
inline constexpr Entry<QPoint, int> SetTableBorder {"SetTableBorder"};
inline constexpr Entry<QPoint> AddTableCaption {"AddTableCaption"};
inline constexpr Entry<QPoint> RemoveTableCaption {"RemoveTableCaption"};
// Cut.
inline constexpr Entry<QPoint, bool> DeleteOrCutTable {"DeleteOrCutTable"};
inline constexpr Entry<QPoint> CopyTable {"CopyTable"};
inline constexpr Entry<> PasteTable {"PasteTable"};
inline constexpr Entry<QPoint> TableToText {"TableToText"};
inline constexpr Entry<> ElementsToTable {"ElementsToTable"};
// To text (else removed).
inline constexpr Entry<bool> RemoveOrConvertAllTables {"RemoveOrConvertAllTables"};

// The book's marks, links and notes.
inline constexpr Entry<> CheckSectionMarks {"CheckSectionMarks"};
// "show", "hide" or "remove".
inline constexpr Entry<QString> ShowSectionMarks {"ShowSectionMarks"};
// "show" or "hide", inner ones, quietly.
inline constexpr Entry<QString, bool, bool> ShowNbspMarks {"ShowNbspMarks"};
inline constexpr Entry<> RemoveAllMarks {"RemoveAllMarks"};
inline constexpr Entry<> InsertRulesBeforeTitles {"InsertRulesBeforeTitles"};
inline constexpr Entry<> ReselectCurrentRange {"ReselectCurrentRange"};
inline constexpr Entry<> FindMarksWithElementBrowser {"FindMarksWithElementBrowser"};
inline constexpr Entry<> RefreshElementBrowserList {"RefreshElementBrowserList"};
// The point in the view.
inline constexpr Entry<int, int> GetElementProperties {"GetElementProperties"};
inline constexpr Entry<int, int> CheckBookLinks {"CheckBookLinks"};
inline constexpr Entry<int, int> FollowLinkUnderMouse {"FollowLinkUnderMouse"};
inline constexpr Entry<> AddReaderBookmark {"AddReaderBookmark"};
// Key code, Shift, Ctrl, Alt.
inline constexpr Entry<int, bool, bool, bool> HandleFindKeys {"HandleFindKeys"};
inline constexpr Entry<> EnableFindButtonAfterSelection {"EnableFindButtonAfterSelection"};
inline constexpr Entry<> OpenHtmlCodeEditor {"OpenHtmlCodeEditor"};
inline constexpr Entry<> ReadCleanerFileHeader {"ReadCleanerFileHeader"};
inline constexpr Entry<> SaveBookAs {"SaveBookAs"};

// The DuredirBook export, its windows and Verexa.
// Reloads the open export window for the book on view; with `keepFocus` false
// the window also takes the focus.
inline constexpr Entry<bool> RefreshFb2Window {"RefreshFb2Window"};
inline constexpr Entry<> PassSelectedPictureToFb2Export {"PassSelectedPictureToFb2Export"};
inline constexpr Entry<> Fb2SectionEditor_RefreshTitles {"Fb2SectionEditor_RefreshTitles"};
inline constexpr Entry<> Fb2SectionEditor_ClearTitles {"Fb2SectionEditor_ClearTitles"};
inline constexpr Entry<> ShowFf2Description {"ShowFf2Description"};
// True when the book has a saved description beside its work copy.
inline constexpr Entry<> CheckForFb2Description {"CheckForFb2Description"};
// True when the export window must not open.
inline constexpr Entry<> WarnUnformattedNotes {"WarnUnformattedNotes"};
inline constexpr Entry<> RunVerexa {"RunVerexa"};
// The same for the own-format window.
inline constexpr Entry<bool> RefreshMakeLwFileF {"RefreshMakeLwFileF"};

// Reading and paging.
inline constexpr Entry<> ScrollPageDown {"ScrollPageDown"};
inline constexpr Entry<> ScrollPageUp {"ScrollPageUp"};
inline constexpr Entry<> ScrollLineDown {"ScrollLineDown"};
inline constexpr Entry<> ScrollLineUp {"ScrollLineUp"};
inline constexpr Entry<> GoToFirstPage {"GoToFirstPage"};
inline constexpr Entry<> GoToLastPage {"GoToLastPage"};
// 1 left button, 2 right.
inline constexpr Entry<int> PageByMouseButton {"PageByMouseButton"};
// The key typed in the page box.
inline constexpr Entry<int> GoToTypedPage {"GoToTypedPage"};
// Keep the line, place the covers.
inline constexpr Entry<bool, bool> ScrollToVisibleTextTop {"ScrollToVisibleTextTop"};
// "LwReader" or "LwEditor".
inline constexpr Entry<QString> SwitchEditorReaderMode {"SwitchEditorReaderMode"};
// "show" or "hide".
inline constexpr Entry<QString> ShowEditorCover {"ShowEditorCover"};
inline constexpr Entry<> UpdatePageMasks {"UpdatePageMasks"};
inline constexpr Entry<> UpdatePageCount {"UpdatePageCount"};
inline constexpr Entry<> UpdateScrollRangeAndPages {"UpdateScrollRangeAndPages"};
inline constexpr Entry<> MeasureViewHeight {"MeasureViewHeight"};
inline constexpr Entry<> SetScrollBarRange {"SetScrollBarRange"};
inline constexpr Entry<> ApplyScrollType {"ApplyScrollType"};
inline constexpr Entry<> ToggleScrollType {"ToggleScrollType"};
inline constexpr Entry<> RestoreScrollTop {"RestoreScrollTop"};
inline constexpr Entry<> RefreshScrollBarOnResize {"RefreshScrollBarOnResize"};
// "remember" the stored place, "restore" the view's own, "browser" the same in the browser's scrolling;
// then whether the mode's look is read from the book (an opening from the list, a reload, a link).
inline constexpr Entry<QString, bool> FinishReaderLoading {"FinishReaderLoading"};
inline constexpr Entry<> SetTemporalBookmark {"SetTemporalBookmark"};
inline constexpr Entry<> StartTemporalBookmarkTimer {"StartTemporalBookmarkTimer"};
inline constexpr Entry<> LayoutReaderScreen {"LayoutReaderScreen"};
// Whole book re-laid out.
inline constexpr Entry<bool> ApplyReaderPreferences {"ApplyReaderPreferences"};
// "up" or "down".
inline constexpr Entry<QString> PageUpDown {"PageUpDown"};
// New history, or where reading stopped.
inline constexpr Entry<bool, bool> TrackScrollPosition {"TrackScrollPosition"};
inline constexpr Entry<> StartStopAutoScroll {"StartStopAutoScroll"};
inline constexpr Entry<> AutoScrollStep {"AutoScrollStep"};
inline constexpr Entry<> ShowAutoScrollSettings {"ShowAutoScrollSettings"};
inline constexpr Entry<> ToggleAutoScrollSettings {"ToggleAutoScrollSettings"};
// The mouse's x in the bar.
inline constexpr Entry<double> ProgressBar_MouseDown {"ProgressBar_MouseDown"};
inline constexpr Entry<double> ProgressBar_MouseMove {"ProgressBar_MouseMove"};
inline constexpr Entry<> ProgressBar_MouseUp {"ProgressBar_MouseUp"};
inline constexpr Entry<> ProgressIndicator_MouseDown {"ProgressIndicator_MouseDown"};
inline constexpr Entry<double> ProgressIndicator_MouseMove {"ProgressIndicator_MouseMove"};
inline constexpr Entry<> ProgressScrollStep {"ProgressScrollStep"};
inline constexpr Entry<> UpdateReadingProgress {"UpdateReadingProgress"};

// The main window's own menus.
inline constexpr Entry<> UpdateNbspMenus {"UpdateNbspMenus"};
inline constexpr Entry<> UpdateSectionMenus {"UpdateSectionMenus"};
// "hide" or "show".
inline constexpr Entry<QString> ShowHideUpperMenu {"ShowHideUpperMenu"};
inline constexpr Entry<> ShowEditorContextMenu {"ShowEditorContextMenu"};
// Where the right click opened it.
inline constexpr Entry<QPoint> ShowTableContextMenu {"ShowTableContextMenu"};
inline constexpr Entry<> ShowReaderContextMenu {"ShowReaderContextMenu"};
inline constexpr Entry<> MnuSymbolCode {"MnuSymbolCode"};
inline constexpr Entry<> CustomiseToolbar {"CustomiseToolbar"};

// Quick help: Russian page, English page, caption, width, height, anchor, left, top (twips).
inline constexpr Entry<QString, QString, QString, float, float, QString, float, float> Show_CurrentHelp {
    "Show_CurrentHelp"};

// Windows.
inline constexpr WindowEntry BookContentsF {"BookContentsF"};
inline constexpr WindowEntry BookInfo {"BookInfo"};
inline constexpr WindowEntry BookMarksF {"BookMarksF"};
inline constexpr WindowEntry BookMarksWbF {"BookMarksWbF"};
inline constexpr WindowEntry BookOrganizerF {"BookOrganizerF"};
inline constexpr WindowEntry CleanUpF {"CleanUpF"};
inline constexpr WindowEntry ColorElementsF {"ColorElementsF"};
inline constexpr WindowEntry ColorsF1 {"ColorsF1"};
inline constexpr WindowEntry ElementBrowserF {"ElementBrowserF"};
inline constexpr WindowEntry ElementPropertiesF {"ElementPropertiesF"};
inline constexpr WindowEntry EncodingF {"EncodingF"};
inline constexpr WindowEntry Fb2F {"Fb2F"};
inline constexpr WindowEntry Fb2SectionEditorF {"Fb2SectionEditorF"};
inline constexpr WindowEntry FindBookF {"FindBookF"};
inline constexpr WindowEntry FindReplaceF {"FindReplaceF"};
inline constexpr WindowEntry FindReplaceWbF {"FindReplaceWbF"};
inline constexpr WindowEntry FontsReaderF {"FontsReaderF"};
inline constexpr WindowEntry InputSettingsF {"InputSettingsF"};
inline constexpr WindowEntry InsertHTMLPicture {"InsertHTMLPicture"};
inline constexpr WindowEntry InsertTableF {"InsertTableF"};
inline constexpr WindowEntry JoinFilesF {"JoinFilesF"};
inline constexpr WindowEntry KeyMatchF {"KeyMatchF"};
inline constexpr WindowEntry KeyGreekF {"KeyGreekF"};
inline constexpr WindowEntry KeyWesternF {"KeyWesternF"};
inline constexpr WindowEntry KeyMiddleF {"KeyMiddleF"};
inline constexpr WindowEntry KeyMiscF {"KeyMiscF"};
inline constexpr WindowEntry MakeLwFileF {"MakeLwFileF"};
inline constexpr WindowEntry ReaderPreferencesF {"ReaderPreferencesF"};
inline constexpr WindowEntry SectionNavigatorF {"SectionNavigatorF"};
inline constexpr WindowEntry SpecialCharactersF {"SpecialCharactersF"};
inline constexpr WindowEntry SpellCheckF {"SpellCheckF"};
inline constexpr WindowEntry ValidParEndsF {"ValidParEndsF"};
inline constexpr WindowEntry ZoomF {"ZoomF"};

} // namespace Entries
