// Quillery's program-wide state: paths, fixed tables, screen metrics and the
// per-run values every subsystem reads and writes. Other modules keep only
// private state. InitMainDefinitions fills the tables and paths once per run.
#pragma once

#include "platform/files/ProgramFolder.h"
#include "quillery/core/OpenBook.h"

#include <QString>
#include <QStringList>

// ---- Program and data files -------------------------------------------------
inline QString ProgramDrive; // root of ProgramFolder (FileOperation code 9)
inline QString SettingsFile;
inline QString LastFileFolder;
inline QString NewBookFile;
inline QString SpecialWordsFile;
inline QString SpecialWordsDefaultFile;
inline QString CustomDictionaryFile;
inline QString BookFileTmpFile;
inline QString BookOrganizerLogFile;
inline QString GenresSchemaFile;
inline QString UserGenresFile;
inline QString Fb2DescriptionHtmFile;
inline QString ClipEmptyFile;
inline QStringList SupportedInputExtensions;
// Whether the path's extension, in lower case, is one of SupportedInputExtensions.
bool IsKnownBookExtension(const QString &path);

// ---- Work folders and temporary files ----------------------------------------
inline QString ConverterWorkFolder;
inline QString UnpackedArchiveFolder;
inline QString UnpackedHtmlsFolder;
inline QString LitCoverTmpFolder;
inline QString ImagePreviewTmpFile;
inline QString PalmScreenBmpFile;
inline QString RocketScreenBmpFile;
inline QString FindReplaceHistoryFolder;
inline QString FindHistoryFile;
inline QString ReplaceHistoryFile;
inline QString FindRegExpHistoryFile;
inline QString ReplaceRegExpHistoryFile;
inline QString HelpFolder;
inline QString HelpTmpFolder;
inline QString BookCleanerFolder;
inline QString UserCleanUpFolder;
inline QString TmpCleanUpFile;
inline QString TmpCommentCleanUpFile;
inline QString TmpCommentFile;
inline QString CssFolder;

// Default output folders; the output-folder settings start from these.
inline QString RbDefaultFolder;
inline QString PalmDefaultFolder;
inline QString LitDefaultFolder;
inline QString HiebookDefaultFolder;
inline QString Fb2DefaultFolder;
inline QString BookImgDefaultFolder;
inline QString ImpDefaultFolder;
inline QString EbmDefaultFolder;
inline QString PsionDefaultFolder;
inline QString LwDefaultFolder;

inline QString LitExtractorExe; // file name of the lit extractor

// ---- Screen metrics (pixels "Px", twips "Tw") --------------------------------
inline double TwipsPerPixelX = 15;
inline double TwipsPerPixelY = 15;
inline double CaptionHeightPx = 0;
inline double BorderWidthPx = 0;
inline double EdgeWidthPx = 0;
inline double EdgeHeightPx = 0;
inline double SizeFrameWidthPx = 0;
inline double SizeFrameHeightPx = 0;
inline double MenuHeightPx = 0;
inline double ScreenWidthPx = 0;
inline double ScreenHeightPx = 0;
inline double VScrollWidthTw = 0;
inline int EdgePlusBorderPx = 0;
inline double TitleBarHeightTw = 0;
inline double OffScreenLeft = 0;
inline double DefaultWindowWidth = 0;
inline double DefaultWindowHeight = 0;

// ---- Text constants ----------------------------------------------------------
inline QString CrLf;
inline QString NbspMark;
inline QString NbspEntity;
inline QString ParagraphIndent;
inline QString EmptyParagraphHtml;
inline QString SentenceEndChars;
// Characters with which a paragraph that goes on with a dialogue, a quotation or a bracket may begin.
inline QString SentenceStartChars;
inline QString ChapterNumberChars;
inline QString UnderscoreLine;
inline QString IdSpaceChar;
inline QString TmpImagePrefix;
inline QString BookContentMarker;
inline QString WordContentMarker;
inline QString WordContentMarkerEscaped;
inline QString Fb2ContentMarker;
inline QString DefaultHtmlCharset;
inline QString PngSignature;
inline QString PlusPicture;
inline QString MinusPicture;

// Anchor-name prefixes of the book's own anchors.
inline QString BookmarkIdPrefix;
inline QString NoteIdPrefix;
inline QString LinkIdPrefix;
inline QString TocIdPrefix;

// ---- HTML tag and element tables ---------------------------------------------
inline QStringList PageTags;
inline QStringList BlockTags;
inline QStringList InlineTags;
inline QStringList SpecialElementIds;
inline QStringList RuleTags;
inline QStringList EmptyTags;
inline QStringList FormatOpenTags;
inline QStringList FormatCloseTags;
inline QStringList TitleOpenTags;
inline QStringList TitleCloseTags;
inline QStringList BoldItalicOpenTags;
inline QStringList BoldItalicOpenMarks;
inline QStringList BoldItalicCloseTags;
inline QStringList BoldItalicCloseMarks;
inline QStringList UrlPrefixes;

// ---- Font sizes (lists pair by index) ----------------------------------------
inline QStringList CssFontSizeNames;
inline QStringList FontPointSizes;
inline QStringList HtmlFontSizes;
inline QStringList FontStyleNames;
inline QStringList FontSizeWords;
inline QStringList LevelDigits;

// Import style defaults written by the text importers into new books.
inline QString ImportFontFace;
inline QString ImportFontSize;
inline QString ImportTextColor;
inline QString ImportBackColor;

// ---- Section marks -----------------------------------------------------------
inline QStringList SectionLevelColors;
inline int SectionLevelColorsMax = 0;
inline QString SectionMarkOpenHtml;
inline QString SectionEndMarkOpenHtml;
inline QString SectionMarkColorPart;
inline QString SectionMarkBackPart;
inline QString SectionMarkCloseHtml;

// ---- Keyword lists -----------------------------------------------------------
inline QStringList JunkLineKeywords1;
inline QStringList JunkLineKeywords2;
inline QStringList JunkLineKeywords3;
inline QStringList JunkLineKeywords4;
inline QStringList JunkLineKeywords6;
inline QStringList ChapterKeywords;

// ---- HTML entity groups (InitHtmlEntityTables): reference and its UTF-8 bytes as byte text ----
inline QStringList EntityNamesOften;
inline QStringList EntityUtf8Often;
inline QStringList EntityNamesSymbols;
inline QStringList EntityUtf8Symbols;
inline QStringList EntityNamesGreek;
inline QStringList EntityUtf8Greek;
inline QStringList EntityNamesLatin;
inline QStringList EntityUtf8Latin;
inline QStringList EntityNamesSpecial;
inline QStringList EntityUtf8Special;
// Win1251Utf8Table is declared in UnicodeFunctions.h (quillery_text) and filled
// before main, so that every program that links the text services has it.

// ---- Language tables (parallel lists, one entry per language) ----------------
inline QStringList BookLanguageChoices;
inline QStringList LanguageNames;
inline QStringList LanguageNamesRus;
inline QStringList LanguageCodePages;
inline QStringList LanguageFontCharsets;
inline QStringList LanguageLcids;
inline QStringList LanguageShortCodes;

// ---- Per-run values ----------------------------------------------------------
inline bool SubclassMainWindow = true;
inline bool ToolFloatMoveWithMain = true;
inline bool ToolFloatInsideScreen = true;
inline int SymbolReplaceMode = 1;
inline int ReaderScrollBarWidthPx = 0;

// Instances: the counter file and this copy's work folders.
inline QString InstanceFile;
inline qint16 InstanceSerial = 0;
inline qint16 InstanceCount = 0;
inline QString InstanceTempFolder;

inline int IeZoomLevel = 0;
inline QStringList SpecialWords;
inline bool SpecialWordsLoaded = false;
inline QString MsgBoxAnswer;
inline QString FileSearchStatus; // "FileSearchCanceled" stops the folder walkers

// The book pipeline of the main window; the book itself is ShownBook (OpenBook.h).
inline double ImportDuration = 0;
inline bool ConverterIdle = false;
inline int MainWindowState = 0;
inline bool ReaderMode = false;
// True while the quick-help window is open: a book that finishes loading then leaves the keyboard focus there.
inline bool HelpWindowOpen = false;

// Further run-time state of the subsystems.
inline int CurrentElementIndex = 0;
inline bool TripleClickPending = false; // a click now completes a triple click
inline bool PageKeyScrolled = false; // a page key of the own scroll mode moved the view
// The element selection that ShowElementTypeAtCaret extends with Shift+click.
inline bool ElemSelActive = false;
inline bool ElemSelShift = false;
inline bool ElemSelPending = false;
inline bool ElemSelDone = false;
// The mouse selection type: true leaves drag selection to the view. Not part of the settings record.
inline bool AdvancedMouseSelection = true;
inline bool StoredRangeValid = false;
// What the element selection by click leaves for the next click and for the
// element commands (the stored range itself is the editor's).
inline bool ShiftClickActive = false;
inline bool SpecialElementHit = false;
inline int SpecialElementIndex = -1;
inline QString SpecialElementId;
inline int CurrentElementScrollTop = 0;
inline bool ElementSelectedByClick = false;
inline bool ElementClickDone = false;
inline bool NbspVisible = false;
inline bool Fb2WindowOpen = false;
inline bool OwnFormatWindowOpen = false; // the own-format window is loaded
inline QString InputFileText;
inline QString DescriptionHtml0File;
inline double VScrollValue = 0;
inline double VScrollValueSaved = 0;
inline double VScrollScale = 0;
inline double VScrollPageSize = 0;
inline double VScrollPixelsPerUnit = 0;
inline double DocScrollTop = 0;
// The page scroll bar and the document's scroll events.
inline double LastScrollBarValue = 0; // the page scroll bar's value after its last change
inline bool ScrollBarResync = false; // the next change of the bar only takes its value
inline bool ScrollBarReset = false; // the next change of the bar starts from 0
inline bool ScrollThumbDragged = false;
inline bool TemporalBookmarkSet = false; // a temporary bookmark is in place; page covers are not redrawn
inline bool RelayoutAfterZoom = false;
inline bool RelayoutPending = false; // a re-layout waits for the mouse button's release
inline bool SkipScrollTracking = false;
inline bool ProgressBarDragging = false; // the reading-progress bar is being dragged
inline bool MainWindowActivated = false;
inline qint32 SystemLcid = 0; // the system's default locale identifier
inline bool InputTitleFound = false; // an HTML title gave the book's author and title

// The screen's measures the metrics above derive from, read by the caller
// (ReadScreenMeasures in quillery/windows): twips per pixel, and pixel sizes
// of window decorations and of the primary screen.
struct ScreenMeasures
{
    double TwipsPerPixelX = 15;
    double TwipsPerPixelY = 15;
    int CaptionHeight = 0;
    int BorderWidth = 0;
    int BorderHeight = 0;
    int EdgeWidth = 0;
    int EdgeHeight = 0;
    int SizeFrameWidth = 0;
    int SizeFrameHeight = 0;
    int MenuHeight = 0;
    int VScrollWidth = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
};

// Fills the tables, paths and the screen metrics from `screen`, removes the
// leftover numbered folders 1..20 of the program folder and creates the working folders.
void InitMainDefinitions(const ScreenMeasures &screen);

// The persistent settings, the recent-books lists and the small windows' state.
#include "quillery/core/SettingsGlobals.h"
