// One row per setting of the settings file, in file order:
//     SETTING(storage, name, default)
// storage: Int16 (qint16), Float32 (float), Raw32 (quint32 kept as its four
// bytes) or String (a 16-bit byte count and the text in the system code page).
// The row declares the global of that name (SettingsGlobals.h), places it in
// the file record (SettingsRecord.cpp) and gives its default (SettingsFile.cpp;
// a default may use a setting of an earlier row). Every includer defines
// SETTING first; this list has no include guard on purpose.
// BOOK_SETTING marks a setting that belongs to the book on view: its global is
// a member of ShownBook (OpenBook.h), so the declaration skips it.
#ifndef BOOK_SETTING
#define BOOK_SETTING SETTING
#endif
SETTING(Int16, KeepBookFormat, -1) // keep the layout of doc, rtf and html input
SETTING(Int16, WordDetectTitlesByKeywords, 1) // Word import: find titles by keywords
SETTING(Int16, AlwaysUseKeywords, 1) // Word import: always use the title keywords
SETTING(Int16, WordHtmlDetectTitlesByBold, 0) // Word and html import: bold lines are titles
SETTING(Int16, MaxWordTitleLength, 40) // Word import: longest line taken as a title
SETTING(Int16, WordHtmlKeepAllBreaks, 0) // Word and html import: keep every line break
SETTING(Int16, ReformatHtml, 0) // reformat html input completely
SETTING(String, LastFormatType, "auto") // text import layout type last chosen
SETTING(Int16, FindEpigraphs, 0) // text import: detect epigraphs
SETTING(Int16, MaxEpigraphLength, 50) // text import: longest epigraph, in lines
SETTING(Int16, FindVerses, 0) // text import: detect verses
SETTING(Int16, MaxVerseLength, 35) // text import: longest verse, in lines
SETTING(Int16, TxtKeepPictures, 1) // keep pictures of the input
SETTING(Int16, TxtKeepBookmarksLinks, 1) // keep bookmarks and links of the input
SETTING(Int16, TxtKeepStyles, 0) // keep styles of the input
SETTING(Int16, ImportMakeBookmarks, 0) // make bookmarks at titles on import
SETTING(Int16, ImportMakeContents, 0) // make a table of contents on import
SETTING(Int16, InsertPageBreaks, 0) // insert page breaks
SETTING(Int16, RemoveTablesIn, 0) // input tables: remove (one of three with the next two)
SETTING(Int16, ConvertTablesToText, 1) // input tables: convert to text
SETTING(Int16, ConvertTablesToHtml, 0) // input tables: keep as html
SETTING(Int16, RemoveBookmarksIn, 0) // remove bookmarks of the input
SETTING(Int16, RemoveWebLinksIn, 1) // remove web links of the input
SETTING(Int16, RemovePicturesIn, 0) // remove pictures of the input
SETTING(Int16, CleanBookGarbageIn, 1) // remove junk lines of the input
SETTING(String, BookLanguage, "auto") // book language of the input
SETTING(Int16, RemoveTablesOut, 0) // output: remove tables
SETTING(Int16, ConvertTablesToTextOut, 0) // output: tables to text
SETTING(Int16, RemoveBookmarksOut, 0) // output: remove bookmarks
SETTING(Int16, RemovePicturesOut, 0) // output: remove pictures
SETTING(Int16, Fb2SectionsImport, 0) // DuredirBook import keeps sections
SETTING(Int16, KeepEmptyLinesOnPaste, 0) // keep empty lines when pasting
SETTING(Int16, LoadLastFile, -1) // open the last book at start
SETTING(Int16, NoFinishedBook, 0) // do not reopen a book read to the end
SETTING(Int16, PopUpNotes, 1) // show notes in a pop-up
SETTING(Int16, WinPlaySounds, 1) // play sounds
SETTING(Int16, RussianInterface, 0) // Russian messages and help instead of English
SETTING(Int16, NotSavedWarning, -1) // ask before discarding an unsaved book
SETTING(Int16, OwnSpellCheck, 1) // use the program's own spell checker
SETTING(Int16, MultiLangSupport, 0) // multi-language (Unicode) support
SETTING(Int16, UseWordForLit, 0) // use Word for lit input
SETTING(Int16, DocRtfAdvanced, 1) // advanced doc and rtf import
SETTING(Int16, SpareInt01, -1) // stored only
SETTING(Int16, SpareInt02, 1) // stored only
SETTING(Int16, SpareInt03, -1) // stored only
SETTING(String, BookAuthorColor, "#ff0000") // colour of the book-author heading
SETTING(String, BookTitleColor, "#B90000") // colour of the book-title heading
SETTING(String, TitleColor, "#001950") // colour of titles
SETTING(String, SubtitleColor, "#007373") // colour of subtitles
SETTING(String, VerseColor, "#3D00B9") // colour of verses
SETTING(String, EpigraphColor, "#0000CD") // colour of epigraphs
SETTING(String, TextAuthorColor, "#A52A2A") // colour of text authors
SETTING(Float32, MainWindowLeft, 10) // main window client area: left edge, twips
SETTING(Float32, MainWindowTop, 10) // main window client area: top edge, twips
SETTING(Float32, MainWindowWidth, static_cast<float>(DefaultWindowWidth)) // main window client area: width, twips
SETTING(Float32, MainWindowHeight, static_cast<float>(DefaultWindowHeight)) // main window client area: height, twips
SETTING(String, LastOpenFolder, "c:\\") // initial folder of the open-book dialog
SETTING(String, LastSaveAsFolder, "c:\\") // folder of the last book saved under a new name
SETTING(String, SpareStr01, "c:\\") // stored only
SETTING(String, LastPictureFolder, "c:\\") // folder of the last inserted picture
SETTING(String, SpareStr02, ProgramFolder + "/Citations/") // stored only
SETTING(String, SpareStr03, ProgramFolder + "/Citations/") // stored only
SETTING(String, DefaultTextEncoding, "Win1251") // code page name for text input when none is detected
SETTING(Raw32, SpareNum01, 0) // stored only
SETTING(Raw32, SpareNum02, 0) // stored only
BOOK_SETTING(String, TxtReformatInfo, "") // note of the text import on how the book was reformatted
SETTING(String, ScrollMode, "MS") // scroll type: "MS" the browser's own scroll bar, "PM" the program's page scroll
SETTING(String, FindBookSearchFolder, "") // folder searched by the find-book and join-files windows
SETTING(Int16, StartInEditorMode, -1) // the view was the editor at shutdown (True, -1) or the reader (False, 0)
SETTING(String, RocketLibrarianExe, "C:\\Program Files\\NuvoMedia\\RocketLibrarian\\RocketLibrarian.exe") // path of the Rocket eBook librarian program; stored only
SETTING(String, EbookLibrarianExe, "C:\\Program Files\\eBook\\eBook Librarian(tm)\\eBookLibrarian.exe") // path of the eBook Librarian program; stored only
SETTING(Int16, SpareInt04, 0) // stored only
SETTING(Int16, SpareInt05, 0) // stored only
SETTING(Int16, SpareInt06, 0) // stored only
SETTING(Int16, SpareInt07, 0) // stored only
SETTING(Int16, SpareInt08, -1) // stored only
SETTING(Float32, AutoScrollSpeed, 7) // automatic scrolling speed for the unit "pixels"
SETTING(String, SpareStr04, "MobiPocket Reader") // stored only
SETTING(String, SpareStr05, "Sony Clie") // stored only
SETTING(Int16, SpareInt09, 0) // stored only
SETTING(Int16, SpareInt10, 0) // stored only
SETTING(String, SpareStr06, "") // stored only
SETTING(String, SpareStr07, "c:\\") // stored only
SETTING(Int16, SpareInt11, 1) // stored only
SETTING(Float32, SpareNum03, 0) // stored only
SETTING(Float32, SpareNum04, 0) // stored only
SETTING(Float32, SpareNum05, 100) // stored only
SETTING(Int16, SpareInt12, 1) // stored only
SETTING(Int16, SpareInt13, 0) // stored only
SETTING(Int16, SpareInt14, 0) // stored only
SETTING(String, SpareStr08, "") // stored only
SETTING(Int16, SpareInt15, 1) // stored only
SETTING(Int16, TxtExportIndent, 2) // paragraph indent of the plain-text export, in blanks (0 to 6)
SETTING(Int16, SpareInt16, 0) // stored only
SETTING(Int16, SpareInt17, 0) // stored only
SETTING(Int16, SpareInt18, 0) // stored only
SETTING(Int16, SpareInt19, 0) // stored only
SETTING(Int16, SpareInt20, 0) // stored only
SETTING(Int16, SpareInt21, 0) // stored only
SETTING(Int16, SpareInt22, 1) // stored only
SETTING(Int16, SpareInt23, 0) // stored only
SETTING(String, DoDiruzirozeExe, "C:\\Program Files\\DoDiruziroze\\DoDiruziroze.exe") // path of the Hiebook downloading program; stored only
SETTING(Int16, Fb2BookForLibrary, 1) // DuredirBook export: book for a library
SETTING(Int16, Fb2ImportDescription, 1) // DuredirBook export: import the description
SETTING(String, Fb2IdPrefix, "QLY-") // start of generated DuredirBook document ids
SETTING(String, Fb2DashesLength, "middle") // DuredirBook export: dash length
SETTING(Int16, Fb2KeepUnicode, 0) // DuredirBook export: keep Unicode characters
SETTING(Int16, Fb2LatinFileName, 0) // DuredirBook export: Latin file name
SETTING(Int16, Fb2KeepPictureSizes, 0) // DuredirBook export: keep picture sizes
SETTING(Int16, Fb2MultiEmptyLines, 0) // DuredirBook export: keep repeated empty lines
SETTING(Int16, Fb2RemoveEmptyLines, 0) // DuredirBook export: remove empty lines
SETTING(Int16, Fb2RemoveLineEnds, 0) // DuredirBook export: remove line ends
SETTING(Int16, Fb2ZipFile, 0) // pack the DuredirBook file into a zip
SETTING(String, Fb2Encoding, "windows-1251") // encoding of written DuredirBook files
SETTING(String, SpareStr09, "GEB1150") // stored only
SETTING(String, SpareStr10, "English") // stored only
SETTING(Int16, SpareInt24, 1) // stored only
SETTING(String, SpareStr11, "1") // stored only
SETTING(Int16, SpareInt25, 1) // stored only
SETTING(String, SpareStr12, "GEB1150") // stored only
SETTING(Int16, SpareInt26, 318) // stored only
SETTING(Int16, SpareInt27, 448) // stored only
SETTING(Int16, SpareInt28, 0) // stored only
SETTING(Int16, SpareInt29, 0) // stored only
SETTING(Int16, SpareInt30, 0) // stored only
SETTING(String, SpareStr13, "Microsoft Sans Serif") // stored only
SETTING(String, SpareStr14, "small") // stored only
SETTING(String, SpareStr15, "black") // stored only
SETTING(Int16, SpareInt31, 1) // stored only
SETTING(Int16, SpareInt32, 1) // stored only
SETTING(Int16, SpareInt33, 0) // stored only
SETTING(Int16, SpareInt34, 0) // stored only
SETTING(Int16, SpareInt35, 1) // stored only
SETTING(Raw32, SpareNum06, 0) // stored only
SETTING(Raw32, SpareNum07, 0) // stored only
SETTING(Int16, SpareInt36, 1) // stored only
SETTING(Int16, SpareInt37, 1) // stored only
SETTING(Int16, SpareInt38, 0) // stored only
SETTING(Int16, SpareInt39, 0) // stored only
SETTING(Int16, SpareInt40, 320) // stored only
SETTING(Int16, SpareInt41, 0) // stored only
SETTING(Int16, SpareInt42, 1) // stored only
SETTING(Int16, SpareInt43, 1) // stored only
SETTING(Int16, SpareInt44, 1) // stored only
SETTING(Int16, SpareInt45, 1) // stored only
SETTING(Int16, SpareInt46, 1) // stored only
SETTING(Int16, SpareInt47, 1) // stored only
SETTING(Int16, LwLatinFileName, 0) // own book file: Latin file name
SETTING(String, RbOutputFolder, RbDefaultFolder) // output folder of Rocket eBook files
SETTING(String, LitOutputFolder, LitDefaultFolder) // output folder of lit files
SETTING(String, PalmOutputFolder, PalmDefaultFolder) // output folder of Palm files
SETTING(String, HiebookOutputFolder, HiebookDefaultFolder) // output folder of Hiebook files
SETTING(String, Fb2OutputFolder, Fb2DefaultFolder) // output folder of DuredirBook files
SETTING(String, ImpOutputFolder, ImpDefaultFolder) // output folder of Imp files
SETTING(String, BookImgOutputFolder, BookImgDefaultFolder) // output folder of BookImg files
SETTING(String, FranklinOutputFolder, EbmDefaultFolder) // output folder of EBM files
SETTING(String, PsionOutputFolder, PsionDefaultFolder) // output folder of Psion files
SETTING(String, LwOutputFolder, LwDefaultFolder) // output folder of the own book files
SETTING(String, SpareStr16, "MobiPocket Reader") // stored only
SETTING(Int16, SpareInt48, 0) // stored only
SETTING(Int16, SpareInt49, 0) // stored only
SETTING(Int16, SpareInt50, 0) // stored only
SETTING(Int16, SpareInt51, 0) // stored only
SETTING(Int16, SpareInt52, 0) // stored only
SETTING(String, SpareStr17, "") // stored only
SETTING(Int16, LwParagraphIndent, 4) // own book file: paragraph indent (0 to 6)
SETTING(Int16, LwHyphenate, 0) // own book file: hyphenate
SETTING(Int16, LwKeepPictureSize, 1) // own book file: keep picture sizes
SETTING(Int16, LwCompress, 1) // own book file: compressed body
SETTING(Int16, SpareInt53, -1) // stored only
SETTING(Float32, SpareNum08, static_cast<float>(MainWindowLeft + 8 * TwipsPerPixelX)) // stored only
SETTING(Float32, SpareNum09, static_cast<float>(MainWindowTop + (CaptionHeightPx + 36) * TwipsPerPixelY)) // stored only
SETTING(String, SpareStr18, "vertical") // stored only
SETTING(Int16, ShowToolFloat, -1) // the floating tool window is on
SETTING(Int16, ToolFloatShrunk, 0) // the floating tool window is shrunk (toggled by its "ShrinkExpand" command)
SETTING(Float32, ToolFloatLeft, static_cast<float>(MainWindowLeft + MainWindowWidth)) // left edge of the floating tool window, twips
SETTING(Float32, ToolFloatTop, static_cast<float>(MainWindowTop)) // top edge of the floating tool window, twips
SETTING(String, OrganizerSearchFolder, "c:\\") // book organizer: folder searched
SETTING(String, OrganizerLibraryFolder, "c:\\Leafwright Library") // book organizer: library folder
SETTING(Int16, OrganizerMoveBooks, 1) // book organizer: its move-books check box
SETTING(Int16, HideReadingProgress, 0) // non-zero hides the reading-progress bars
SETTING(String, ProgressBarColor, DefaultProgressBarColor) // colour of the progress indicator, as the text "&H" and eight hexadecimal digits 00BBGGRR
SETTING(String, ProgressBackColor, DefaultProgressBackColor) // background colour of the progress bar, in the same form
SETTING(String, CleanerRuleFile, "") // book cleaner: current rule file
SETTING(String, ImportCleanUpRules, "none") // book-cleaner rule set run at the start of an import
SETTING(String, ImportCleanUpRules2, "none") // book-cleaner rule set run at the end of an import
SETTING(String, CleanUpRulesSet3, "none") // book-cleaner rule set chosen for output; chosen and stored, nothing applies it
SETTING(String, CleanerFontName, "MS Sans Serif") // book cleaner window font
SETTING(Float32, CleanerFontSize, 9) // book cleaner window font size
SETTING(Int16, CleanerFontBold, -1) // book cleaner window font bold
SETTING(String, DhtmlEditorFontName, "Times New Roman") // DHTML editor window font
SETTING(Float32, DhtmlEditorFontSize, 10) // DHTML editor window font size
SETTING(Int16, DhtmlEditorFontBold, 0) // DHTML editor window font bold
SETTING(String, CodeViewerFontName, "Times New Roman") // HTML code viewer font
SETTING(Float32, CodeViewerFontSize, 10) // HTML code viewer font size
SETTING(Int16, CodeViewerFontBold, 0) // HTML code viewer font bold
SETTING(String, FragmentEditorFontName, "Times New Roman") // HTML fragment editor font
SETTING(Float32, FragmentEditorFontSize, 12) // HTML fragment editor font size
SETTING(Int16, FragmentEditorFontBold, -1) // HTML fragment editor font bold
SETTING(Int16, ShowMenuBar, -1) // the main menu bar is shown
SETTING(String, ParagraphEndChars, ".?!;:chr(133)") // characters that may end a paragraph
SETTING(Int16, DefaultPictureWidth, 200) // default width of an inserted picture
SETTING(String, NotesShownOnLoad, "all notes") // which notes the notes window shows on load
SETTING(Int16, ShowCorrectToolbar, -1) // the floating tool window shows the corrector toolbar
#undef BOOK_SETTING
