// The persistent settings, the recent-books lists and the values that the
// settings restore and the small shared windows keep. Part of the global state:
// MainDefinition.h includes this header.
//
// Settings set from check boxes hold 1 or 0, flags set in code 0 or -1; both
// keep the number they hold, so they are whole numbers, not bool.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// ---- Settings kept in the settings file, in file order ------------------------
inline qint16 KeepBookFormat = 0; // keep the layout of doc, rtf and html input
inline qint16 WordDetectTitlesByKeywords = 0; // Word import: find titles by keywords
inline qint16 AlwaysUseKeywords = 0; // Word import: always use the title keywords
inline qint16 WordHtmlDetectTitlesByBold = 0; // Word and html import: bold lines are titles
inline qint16 MaxWordTitleLength = 0; // Word import: longest line taken as a title
inline qint16 WordHtmlKeepAllBreaks = 0; // Word and html import: keep every line break
inline qint16 ReformatHtml = 0; // reformat html input completely
inline QString LastFormatType; // text import layout type last chosen
inline qint16 FindEpigraphs = 0; // text import: detect epigraphs
inline qint16 MaxEpigraphLength = 0; // text import: longest epigraph, in lines
inline qint16 FindVerses = 0; // text import: detect verses
inline qint16 MaxVerseLength = 0; // text import: longest verse, in lines
inline qint16 TxtKeepPictures = 0; // keep pictures of the input
inline qint16 TxtKeepBookmarksLinks = 0; // keep bookmarks and links of the input
inline qint16 TxtKeepStyles = 0; // keep styles of the input
inline qint16 ImportMakeBookmarks = 0; // make bookmarks at titles on import
inline qint16 ImportMakeContents = 0; // make a table of contents on import
inline qint16 InsertPageBreaks = 0; // insert page breaks
inline qint16 RemoveTablesIn = 0; // input tables: remove (one of three with the next two)
inline qint16 ConvertTablesToText = 0; // input tables: convert to text
inline qint16 ConvertTablesToHtml = 0; // input tables: keep as html
inline qint16 RemoveBookmarksIn = 0; // remove bookmarks of the input
inline qint16 RemoveWebLinksIn = 0; // remove web links of the input
inline qint16 RemovePicturesIn = 0; // remove pictures of the input
inline qint16 CleanBookGarbageIn = 0; // remove junk lines of the input
inline QString BookLanguage; // book language of the input
inline qint16 RemoveTablesOut = 0; // output: remove tables
inline qint16 ConvertTablesToTextOut = 0; // output: tables to text
inline qint16 RemoveBookmarksOut = 0; // output: remove bookmarks
inline qint16 RemovePicturesOut = 0; // output: remove pictures
inline qint16 Fb2SectionsImport = 0; // DuredirBook import keeps sections
inline qint16 KeepEmptyLinesOnPaste = 0; // keep empty lines when pasting
inline qint16 LoadLastFile = 0; // open the last book at start
inline qint16 NoFinishedBook = 0; // do not reopen a book read to the end
inline qint16 PopUpNotes = 0; // show notes in a pop-up
inline qint16 WinPlaySounds = 0; // play sounds
inline qint16 RussianInterface = 0; // Russian messages and help instead of English
inline qint16 NotSavedWarning = 0; // ask before discarding an unsaved book
inline qint16 OwnSpellCheck = 0; // use the program's own spell checker
inline qint16 MultiLangSupport = 0; // multi-language (Unicode) support
inline qint16 UseWordForLit = 0; // use Word for lit input
inline qint16 DocRtfAdvanced = 0; // advanced doc and rtf import
inline qint16 SpareInt01 = 0; // stored only
inline qint16 SpareInt02 = 0; // stored only
inline qint16 SpareInt03 = 0; // stored only
inline QString BookAuthorColor; // colour of the book-author heading
inline QString BookTitleColor; // colour of the book-title heading
inline QString TitleColor; // colour of titles
inline QString SubtitleColor; // colour of subtitles
inline QString VerseColor; // colour of verses
inline QString EpigraphColor; // colour of epigraphs
inline QString TextAuthorColor; // colour of text authors
inline float MainWindowLeft = 0; // main window client area: left edge, twips
inline float MainWindowTop = 0; // main window client area: top edge, twips
inline float MainWindowWidth = 0; // main window client area: width, twips
inline float MainWindowHeight = 0; // main window client area: height, twips
inline QString LastOpenFolder; // initial folder of the open-book dialog
inline QString LastSaveAsFolder; // folder of the last book saved under a new name
inline QString SpareStr01; // stored only
inline QString LastPictureFolder; // folder of the last inserted picture
inline QString SpareStr02; // stored only
inline QString SpareStr03; // stored only
inline QString DefaultTextEncoding; // code page name for text input when none is detected
inline quint32 SpareNum01 = 0; // stored only
inline quint32 SpareNum02 = 0; // stored only
inline QString TxtReformatInfo; // note of the text import on how the book was reformatted
inline QString ScrollMode; // scroll type: "MS" the browser's own scroll bar, "PM" the program's page scroll
inline QString FindBookSearchFolder; // folder searched by the find-book and join-files windows
inline qint16 StartInReaderMode = 0; // reader mode as it was at shutdown
inline QString RocketLibrarianExe; // path of the Rocket eBook librarian program; stored only
inline QString EbookLibrarianExe; // path of the eBook Librarian program; stored only
inline qint16 SpareInt04 = 0; // stored only
inline qint16 SpareInt05 = 0; // stored only
inline qint16 SpareInt06 = 0; // stored only
inline qint16 SpareInt07 = 0; // stored only
inline qint16 SpareInt08 = 0; // stored only
inline float AutoScrollSpeed = 0; // automatic scrolling speed for the unit "pixels"
inline QString SpareStr04; // stored only
inline QString SpareStr05; // stored only
inline qint16 SpareInt09 = 0; // stored only
inline qint16 SpareInt10 = 0; // stored only
inline QString SpareStr06; // stored only
inline QString SpareStr07; // stored only
inline qint16 SpareInt11 = 0; // stored only
inline float SpareNum03 = 0; // stored only
inline float SpareNum04 = 0; // stored only
inline float SpareNum05 = 0; // stored only
inline qint16 SpareInt12 = 0; // stored only
inline qint16 SpareInt13 = 0; // stored only
inline qint16 SpareInt14 = 0; // stored only
inline QString SpareStr08; // stored only
inline qint16 SpareInt15 = 0; // stored only
inline qint16 TxtExportIndent = 0; // paragraph indent of the plain-text export, in blanks (0 to 6)
inline qint16 SpareInt16 = 0; // stored only
inline qint16 SpareInt17 = 0; // stored only
inline qint16 SpareInt18 = 0; // stored only
inline qint16 SpareInt19 = 0; // stored only
inline qint16 SpareInt20 = 0; // stored only
inline qint16 SpareInt21 = 0; // stored only
inline qint16 SpareInt22 = 0; // stored only
inline qint16 SpareInt23 = 0; // stored only
inline QString DoDiruzirozeExe; // path of the Hiebook downloading program; stored only
inline qint16 Fb2BookForLibrary = 0; // DuredirBook export: book for a library
inline qint16 Fb2ImportDescription = 0; // DuredirBook export: import the description
inline QString Fb2IdPrefix; // start of generated DuredirBook document ids
inline QString Fb2DashesLength; // DuredirBook export: dash length
inline qint16 Fb2KeepUnicode = 0; // DuredirBook export: keep Unicode characters
inline qint16 Fb2LatinFileName = 0; // DuredirBook export: Latin file name
inline qint16 Fb2KeepPictureSizes = 0; // DuredirBook export: keep picture sizes
inline qint16 Fb2MultiEmptyLines = 0; // DuredirBook export: keep repeated empty lines
inline qint16 Fb2RemoveEmptyLines = 0; // DuredirBook export: remove empty lines
inline qint16 Fb2RemoveLineEnds = 0; // DuredirBook export: remove line ends
inline qint16 Fb2ZipFile = 0; // pack the DuredirBook file into a zip
inline QString Fb2Encoding; // encoding of written DuredirBook files
inline QString SpareStr09; // stored only
inline QString SpareStr10; // stored only
inline qint16 SpareInt24 = 0; // stored only
inline QString SpareStr11; // stored only
inline qint16 SpareInt25 = 0; // stored only
inline QString SpareStr12; // stored only
inline qint16 SpareInt26 = 0; // stored only
inline qint16 SpareInt27 = 0; // stored only
inline qint16 SpareInt28 = 0; // stored only
inline qint16 SpareInt29 = 0; // stored only
inline qint16 SpareInt30 = 0; // stored only
inline QString SpareStr13; // stored only
inline QString SpareStr14; // stored only
inline QString SpareStr15; // stored only
inline qint16 SpareInt31 = 0; // stored only
inline qint16 SpareInt32 = 0; // stored only
inline qint16 SpareInt33 = 0; // stored only
inline qint16 SpareInt34 = 0; // stored only
inline qint16 SpareInt35 = 0; // stored only
inline quint32 SpareNum06 = 0; // stored only
inline quint32 SpareNum07 = 0; // stored only
inline qint16 SpareInt36 = 0; // stored only
inline qint16 SpareInt37 = 0; // stored only
inline qint16 SpareInt38 = 0; // stored only
inline qint16 SpareInt39 = 0; // stored only
inline qint16 SpareInt40 = 0; // stored only
inline qint16 SpareInt41 = 0; // stored only
inline qint16 SpareInt42 = 0; // stored only
inline qint16 SpareInt43 = 0; // stored only
inline qint16 SpareInt44 = 0; // stored only
inline qint16 SpareInt45 = 0; // stored only
inline qint16 SpareInt46 = 0; // stored only
inline qint16 SpareInt47 = 0; // stored only
inline qint16 LwLatinFileName = 0; // own book file: Latin file name
inline QString RbOutputFolder; // output folder of Rocket eBook files
inline QString LitOutputFolder; // output folder of lit files
inline QString PalmOutputFolder; // output folder of Palm files
inline QString HiebookOutputFolder; // output folder of Hiebook files
inline QString Fb2OutputFolder; // output folder of DuredirBook files
inline QString ImpOutputFolder; // output folder of Imp files
inline QString BookImgOutputFolder; // output folder of BookImg files
inline QString FranklinOutputFolder; // output folder of EBM files
inline QString PsionOutputFolder; // output folder of Psion files
inline QString LwOutputFolder; // output folder of the own book files
inline QString SpareStr16; // stored only
inline qint16 SpareInt48 = 0; // stored only
inline qint16 SpareInt49 = 0; // stored only
inline qint16 SpareInt50 = 0; // stored only
inline qint16 SpareInt51 = 0; // stored only
inline qint16 SpareInt52 = 0; // stored only
inline QString SpareStr17; // stored only
inline qint16 LwParagraphIndent = 0; // own book file: paragraph indent (0 to 6)
inline qint16 LwHyphenate = 0; // own book file: hyphenate
inline qint16 LwKeepPictureSize = 0; // own book file: keep picture sizes
inline qint16 LwCompress = 0; // own book file: compressed body
inline qint16 SpareInt53 = 0; // stored only
inline float SpareNum08 = 0; // stored only
inline float SpareNum09 = 0; // stored only
inline QString SpareStr18; // stored only
inline qint16 ShowToolFloat = 0; // the floating tool window is on
inline qint16 ToolFloatShrunk = 0; // the floating tool window is shrunk (toggled by its "ShrinkExpand" command)
inline float ToolFloatLeft = 0; // left edge of the floating tool window, twips
inline float ToolFloatTop = 0; // top edge of the floating tool window, twips
inline QString OrganizerSearchFolder; // book organizer: folder searched
inline QString OrganizerLibraryFolder; // book organizer: library folder
inline qint16 OrganizerMoveBooks = 0; // book organizer: its move-books check box
inline qint16 ShowReadingProgress = 0; // show the reading-progress bars
inline QString
    ProgressBarColor; // colour of the progress indicator, as the text "&H" and eight hexadecimal digits 00BBGGRR
inline QString ProgressBackColor; // background colour of the progress bar, in the same form
inline QString CleanerRuleFile; // book cleaner: current rule file
inline QString ImportCleanUpRules; // book-cleaner rule set run at the start of an import
inline QString ImportCleanUpRules2; // book-cleaner rule set run at the end of an import
inline QString CleanUpRulesSet3; // book-cleaner rule set chosen for output; chosen and stored, nothing applies it
inline QString CleanerFontName; // book cleaner window font
inline float CleanerFontSize = 0; // book cleaner window font size
inline qint16 CleanerFontBold = 0; // book cleaner window font bold
inline QString DhtmlEditorFontName; // DHTML editor window font
inline float DhtmlEditorFontSize = 0; // DHTML editor window font size
inline qint16 DhtmlEditorFontBold = 0; // DHTML editor window font bold
inline QString CodeViewerFontName; // HTML code viewer font
inline float CodeViewerFontSize = 0; // HTML code viewer font size
inline qint16 CodeViewerFontBold = 0; // HTML code viewer font bold
inline QString FragmentEditorFontName; // HTML fragment editor font
inline float FragmentEditorFontSize = 0; // HTML fragment editor font size
inline qint16 FragmentEditorFontBold = 0; // HTML fragment editor font bold
inline qint16 ShowMenuBar = 0; // the main menu bar is shown
inline QString ParagraphEndChars; // characters that may end a paragraph
inline qint16 DefaultPictureWidth = 0; // default width of an inserted picture
inline QString NotesShownOnLoad; // which notes the notes window shows on load
inline qint16 ShowCorrectToolbar = 0; // the floating tool window shows the corrector toolbar

// ---- Values the settings restore sets but the file does not hold --------------
inline QString CurrentBookTitle;
inline QString CurrentBookAuthor;
inline QString AnnotationColor;
inline QString CiteColor;
inline QString ExtraElementColor;
inline qint32 BookLanguageLcid = 0;
inline QString LinkFollowMode;
inline qint16 AlarmOn = 0;
inline QString AlarmHour;
inline QString AlarmMinute;
inline qint16 HyphenateBookOnLoad = 0;
inline QString DefaultProgressBarColor;
inline QString DefaultProgressBackColor;
inline float AutoScrollSpeedLines = 0; // speed for the unit "lines" (AutoScrollSpeed is for "pixels")
inline float AutoScrollSpeedSymbols = 0; // speed for the unit "symbols"
inline QString AutoScrollType;
inline qint16 AutoScrollOn = 0;
inline qint16 ScrollLineStep = 0;
inline QString DefaultParagraphEndChars;
inline qint32 HelpZoomSize = 0;

// Editor-view and reader-view defaults and the open book's current view values.
inline qint32 DefaultViewZoom = 0;
inline QString DefaultViewTextColor;
inline QString DefaultViewBackColor;
inline QString DefaultViewFontFace;
inline QString DefaultViewFontSize;
inline QString DefaultViewFontWeight;
inline qint32 ViewZoom = 0;
inline QString ViewTextColor;
inline QString ViewBackColor;
inline QString ViewFontFace;
inline QString ViewFontSize;
inline QString ViewFontWeight;
inline qint32 DefaultReaderZoom = 0;
inline QString DefaultReaderTextColor;
inline QString DefaultReaderBackColor;
inline QString DefaultReaderFontFace;
inline QString DefaultReaderFontSize;
inline QString DefaultReaderFontWeight;
inline qint32 ReaderZoom = 0;
inline QString ReaderTextColor;
inline QString ReaderBackColor;
inline QString ReaderFontFace;
inline QString ReaderFontSize;
inline QString ReaderFontWeight;
inline qint16 DefaultReaderTopMargin = 0;
inline qint16 DefaultReaderLeftMargin = 0;
inline qint16 DefaultReaderRightMargin = 0;
inline qint16 DefaultReaderLineHeight = 0;
inline qint16 ReaderTopMargin = 0;
inline qint16 ReaderLeftMargin = 0;
inline qint16 ReaderRightMargin = 0;
inline qint16 ReaderLineHeight = 0;

// ---- Recent books: 23 parallel lists, entry 0 is the open book ----------------
inline QStringList RecentBookFiles;
inline QStringList RecentHtml0Files;
inline QStringList RecentBookNames; // "Empty" as the only entry means an empty list
inline QStringList RecentBookTitles;
inline QStringList RecentBookAuthors;
inline QList<double> RecentScrollPositions;
inline QStringList RecentScrollModes;
inline QList<qint32> RecentViewZooms;
inline QStringList RecentViewTextColors;
inline QStringList RecentViewBackColors;
inline QStringList RecentViewFontFaces;
inline QStringList RecentViewFontSizes;
inline QStringList RecentViewFontWeights;
inline QList<qint32> RecentReaderZooms;
inline QStringList RecentReaderTextColors;
inline QStringList RecentReaderBackColors;
inline QStringList RecentReaderFontFaces;
inline QStringList RecentReaderFontSizes;
inline QStringList RecentReaderFontWeights;
inline QList<qint16> RecentReaderLeftMargins;
inline QList<qint16> RecentReaderRightMargins;
inline QList<qint16> RecentReaderTopMargins;
inline QList<qint16> RecentReaderLineHeights;
inline qint16 RecentCount = 0; // entries as the list operations count them
inline qint16 RecentSavedCount = 1; // entries shown in the menu and saved: RecentCount, at most 20

// Reading position of the open book: body scrollTop / scrollHeight of the book view.
inline double ReadingPosition = 0;
inline double SavedReadingPosition = 0; // set to 0 before another book is opened
inline double DocScrollHeight = 0;

// ---- Answers of the message box and requests of the small windows -------------
inline int MsgBoxCheckState = 0; // 1 when the box's check box was ticked
inline bool HelpPageSection1 = false;
inline bool HelpPageSection2 = false;
inline bool HelpPageBrowser = false;
inline bool HelpPageDownloader = false;
inline bool InfoBoxCanceled = false;
