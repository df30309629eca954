/*
 * Sets the program's global tables, screen measures and file paths once at start through
 * InitMainDefinitions, the only function here outside the anonymous namespace. It runs local
 * builders in a fixed order: tables and screen metrics first, then setProgramPaths, which sets
 * ProgramFolder, and only after it the steps that build paths from ProgramFolder, delete folders
 * under it or create folders there. Most values go into globals declared in the included headers
 * and into StartupProgramPaths. createWorkFolders reads some folder globals right after setting
 * the StartupProgramPaths field of the same name, so each read follows its assignment.
 */
#include "platform/files/ProgramFolder.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/KeywordLists.h"
#include "quillery/core/LanguageTables.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SectionMarks.h"
#include "quillery/core/TextConstants.h"
#include "quillery/core/ViewScrollState.h"

#include "quillery/core/BookSizePresets.h"
#include "platform/codepage/CodePage.h"
#include "quillery/core/FileOperations.h"
#include "platform/process/OutsidePrograms.h"

#include <QString>

namespace {

// Copies the window and screen measures in pixels into globals and derives the twip values from
// them; each twip value is a pixel count times TwipsPerPixelX or TwipsPerPixelY.
void setScreenMetrics(const ScreenMeasures &m)
{
    TwipsPerPixelX = m.TwipsPerPixelX;
    TwipsPerPixelY = m.TwipsPerPixelY;
    CaptionHeightPx = m.CaptionHeight;
    BorderWidthPx = m.BorderWidth;
    EdgeWidthPx = m.EdgeWidth;
    EdgeHeightPx = m.EdgeHeight;
    SizeFrameWidthPx = m.SizeFrameWidth;
    SizeFrameHeightPx = m.SizeFrameHeight;
    MenuHeightPx = m.MenuHeight;
    ScreenWidthPx = m.ScreenWidth;
    ScreenHeightPx = m.ScreenHeight;
    // Reads TwipsPerPixelX as set at the top of this function, so this line must stay after that
    // assignment.
    VScrollWidthTw = m.VScrollWidth * TwipsPerPixelX;
    EdgePlusBorderPx = m.EdgeHeight + m.BorderHeight;
    // Two sizing frames plus the caption, in twips: with a frame of 4, a caption of 23 and 15
    // twips a pixel, (2 × 4 + 23) × 15 = 465.
    TitleBarHeightTw = (2 * m.SizeFrameHeight + m.CaptionHeight) * TwipsPerPixelY;
}

// Fills tables of fixed strings; lists set side by side are read by a shared index, so an entry
// added to one of them needs its partner at the same place in the others.
void buildFixedTables()
{
    CssFontSizeNames = {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"};
    FontPointSizes = {"8", "9", "10", "12", "14", "18", "24"};
    HtmlFontSizes = {"1", "2", "3", "4", "5", "6", "7"};
    FontStyleNames = {"normal", "bold", "italic"};

    // BookLanguageChoices has "auto" before the seven languages, so choice k matches entry k − 1
    // of the language lists below: "Russian" is choice 2 and entry 1, with code page 1251 and
    // short code "ru".
    BookLanguageChoices = {"auto", "English", "Russian", "French", "Spanish", "German", "Polish", "Czech"};
    LanguageNames = {"English", "Russian", "French", "Spanish", "German", "Polish", "Czech"};
    LanguageNamesRus = {"английский", "русский", "французский", "испанский", "немецкий", "польский", "чешский"};
    // English books are read and shown in the Cyrillic code page, like Russian ones.
    LanguageCodePages = {"1251", "1251", "1252", "1252", "1252", "1250", "1250"};
    LanguageFontCharsets = {"204", "204", "0", "0", "0", "238", "238"};
    LanguageLcids = {"1049", "1049", "1036", "1034", "1031", "1045", "1029"};
    LanguageShortCodes = {"en", "ru", "fr", "sp", "de", "pl", "cs"};

    TmpImagePrefix = "TmpImg";
    UrlPrefixes = {"http:/", "https:/", "ftp:/"};
    PageTags = {"BASEFONT", "BODY", "HTML"};
    BlockTags = {"DIV", "SPAN", "H2", "IMG", "HR", "TABLE", "P", "BR"};
    InlineTags = {"B", "STRONG", "I", "EM", "FONT", "A", "SUB", "SUP"};
    SpecialElementIds
        = {"epigraph", "verse", "txtaut", "annotation", "cite", "LWSIGN", "BCONTENTS", "Fb2Description", "NoteBlock"};
    RuleTags = {"HR", "BR"};
    EmptyTags = {"IMG", "HR", "BR"};
    FormatOpenTags = {"<B>", "<I>", "U", "<SUB>", "<SUP>"};
    FormatCloseTags = {"</B>", "</I>", "U", "</SUB>", "</SUP>"};
    LevelDigits = {"0", "1", "2", "3", "4", "5"};
    FontSizeWords = {"Smallest", "Small", "Medium", "Large", "Largest"};

    // Each of the four title open tags is closed by the tag at the same index in TitleCloseTags.
    TitleOpenTags = {"<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;", "<DIV align=center>",
                     "<H2 id=BookAuthor align=center>", "<H2 id=BookTitle align=center>"};
    TitleCloseTags = {"</DIV>", "</DIV>", "</H2>", "</H2>"};
    BoldItalicOpenTags = {"<b>", "<i>"};
    // Each bold or italic tag has a one-character mark at the same index, and each open mark pairs
    // with the close mark at its index.
    BoldItalicOpenMarks = {QString(QChar(20)), QString(QChar(22))};
    BoldItalicCloseTags = {"</b>", "</i>"};
    BoldItalicCloseMarks = {QString(QChar(21)), QString(QChar(23))};
    SymbolReplaceMode = 1;
    ReaderScrollBarWidthPx = 0;
    CrLf = "\r\n";
}

// The section mark is HTML in pieces that fit in this order: an open part, a margin number,
// SectionMarkColorPart, a colour, SectionMarkBackPart, and after the text SectionMarkCloseHtml;
// SectionLevelColorsMax is 4, the last index of the five colours.
void buildSectionMarks()
{
    SectionLevelColors = {"#8A2BE2", "#0000FF", "#1E90FF", "#00BFFF", "#00FFFF"};
    SectionLevelColorsMax = 4;
    const QString quote = "\"";
    SectionMarkOpenHtml = "<SPAN id=FbSection style=" + quote + "FONT-WEIGHT: bold; margin-left: ";
    SectionEndMarkOpenHtml = "<SPAN id=FbSectionEnd style=" + quote + "FONT-WEIGHT: bold; margin-left: ";
    SectionMarkColorPart = "px; COLOR: ";
    SectionMarkBackPart = "; BACKGROUND-COLOR: #FFFF00" + quote + "><DIV align=justify>";
    SectionMarkCloseHtml = "</DIV></SPAN>";
}

void buildTextConstants()
{
    EmptyParagraphHtml = "<DIV align=justify>&nbsp;&nbsp;&nbsp;&nbsp;</DIV>";
    // The ellipsis, U+2026, is in both this set and SentenceStartChars.
    SentenceEndChars = QString(".?!;*") + QChar(0x2026);
    SentenceStartChars = QString("-") + QChar(0x2013) + QChar(0x2014) + QChar('"') + QChar(0x201C) + QChar(0x00AB)
        + QChar(0x2026) + "[{(";
    ChapterNumberChars = "012345678IXV";
    UnderscoreLine = QString(20, QChar('_'));
}

void buildKeywordsAndMarkers()
{
    BookSaved = true;
    IdSpaceChar = "_";
    BookContentMarker = "<InsertBookContentHere>";
    WordContentMarker = "<InsertBookContentHere_From_Word>";
    WordContentMarkerEscaped = "&lt;InsertBookContentHere_From_Word&gt;";
    Fb2ContentMarker = "<InsertFb2ContentHere>";
    JunkLineKeywords1 = {"***", "* * *", "Анонс", "Повесть", "Роман", "http:", "SpellCheck"};
    JunkLineKeywords2
        = {"***",       "* * *", "http:",   "SpellCheck", "onLine",    "БИБЛИОТЕКА", "Издательство",        "OCR",
           "Глава",     "Анонс", "Повесть", "Роман",      "От автора", "@",          "Литературный ПОРТАЛ", "Фензин",
           "Copyright", "Date:", "(с)",     "(c)"};
    JunkLineKeywords3 = {"Литературный", "ПОРТАЛ", "http:", "SpellCheck", "onLine", "БИБЛИОТЕКА", "Издательство",
                         "OCR",          "@",      "*",     "?",          "!",      "Фензин"};
    JunkLineKeywords4 = {"***",   "* * *",      "---",    "___",        "Анонс",        "Повесть", "Роман", "От автора",
                         "http:", "SpellCheck", "onLine", "БИБЛИОТЕКА", "Издательство", "OCR",     "@",     "Фензин"};
    JunkLineKeywords6
        = {"http:", "ftp:", "Издательство",       "SpellCheck", "onLine",         "БИБЛИОТЕКА", "OCR",   "Library",
           "ISBN",  "УДК ", "Оцените этот текст", "html",       "Last-modified:", "@",          "Фензин"};
    // The spaced forms match headings typed with a space between letters, such as "Г л а в а" for
    // "Глава".
    ChapterKeywords = {"Глава",    "Книга",  "Часть",     "Пролог",    "Эпилог",    "Chapter",     "Stave",
                       "Prologue", "Epilog", "Г л а в а", "К н и г а", "Ч а с т ь", "П р о л о г", "Э п и л о г"};
    BookmarkIdPrefix = "lwb__";
    NoteIdPrefix = "lwn__";
    LinkIdPrefix = "lwl__";
    TocIdPrefix = "LwToc_";
    ImportFontFace = "Times New Roman";
    ImportFontSize = "small";
    ImportTextColor = "#000000";
    ImportBackColor = "#FFFFFF";
    DefaultHtmlCharset = "windows-1251";
}

// Sets ProgramFolder from the folder of the program file and builds the first paths from it; every
// later step that uses ProgramFolder depends on this one running first.
void setProgramPaths()
{
    SetProgramFolderAtStart(ProgramFileFolder());
    const QString &pf = ProgramFolder;
    StartupProgramPaths.ProgramDrive = FileOperation(FoDriveRoot, pf);
    SetOutsideProgramFolder(pf); // outside programs are looked up in its Tools folder first
    StartupProgramPaths.LastFileFolder = pf + "/LastFile";
    StartupProgramPaths.NewBookFile = pf + "//NewBook.html0";
    StartupProgramPaths.SettingsFile = pf + "/Quillery.ini";
    StartupProgramPaths.SpecialWordsFile = pf + "/SpecialWords.dat";
    StartupProgramPaths.SpecialWordsDefaultFile = pf + "/SpecialWordsDefault.dat";
    StartupProgramPaths.CustomDictionaryFile = pf + "/CustomDictionary.dat";
    StartupProgramPaths.BookFileTmpFile = pf + "/BookFileTmp.htm";
}

// Deletes the folders named 1 through 20 directly under the program folder, whichever exist; a
// number with no folder does not stop the loop.
void removeNumberedFolders()
{
    for (int n = 1; n <= 20; ++n) {
        const QString folder = ProgramFolder + "/" + QString::number(n);
        if (FolderExists(folder))
            FileOperation(FoDeleteFolderTree, folder);
    }
}

// Only names files and folders; none is created here, unlike in createWorkFolders.
void setWorkPaths()
{
    const QString &pf = ProgramFolder;
    StartupProgramPaths.BookOrganizerLogFile = pf + "/LwBookOrganizer.log";
    StartupProgramPaths.RbDefaultFolder = pf + "/rb";
    StartupProgramPaths.PalmDefaultFolder = pf + "/Palm";
    StartupProgramPaths.LitDefaultFolder = pf + "/Lit";
    StartupProgramPaths.HiebookDefaultFolder = pf + "/Hiebook";
    StartupProgramPaths.Fb2DefaultFolder = pf + "/fb2";
    StartupProgramPaths.BookImgDefaultFolder = pf + "/BookImg";
    StartupProgramPaths.ImpDefaultFolder = pf + "/Imp";
    StartupProgramPaths.EbmDefaultFolder = pf + "/EBM";
    StartupProgramPaths.PsionDefaultFolder = pf + "/Psion";
    StartupProgramPaths.LwDefaultFolder = pf + "/lw";
    StartupProgramPaths.ConverterWorkFolder = pf + "/TmpOut";
    StartupProgramPaths.LitCoverTmpFolder = pf + "/LitCovTmp";
    StartupProgramPaths.Fb2DescriptionHtmFile = pf + "/fb2Description.htm";
    PlusPicture = "plus.gif";
    MinusPicture = "minus.gif";
    StartupProgramPaths.GenresSchemaFile = pf + "/DuredirBookGenres.xsd";
    StartupProgramPaths.UserGenresFile = pf + "/fb2UserGentre.dat";
    // Compared against the head of a picture read as byte text.
    PngSignature = QString(ByteTextChar(137)) + "PNG";
    StartupProgramPaths.PalmScreenBmpFile = pf + "/Tools/fonts/tmp/PalmScreenBmp.bmp";
    StartupProgramPaths.RocketScreenBmpFile = pf + "/Tools/fonts/tmp/RocketScreenBmp.bmp";
    StartupProgramPaths.ImagePreviewTmpFile = pf + "/00_TmpImgPrev.bmp";
    StartupProgramPaths.UnpackedArchiveFolder = pf + "/UnpackedArchive";
    StartupProgramPaths.UnpackedHtmlsFolder = pf + "/UnpackedHtmls";
    StartupProgramPaths.LitExtractorExe = "clit";
    NbspMark = QString(QChar(127));
    NbspEntity = "&nbsp;";
    ParagraphIndent = "&nbsp;&nbsp;&nbsp;&nbsp;";
    StartupProgramPaths.ClipEmptyFile = pf + "/LwClipEmpty.htm";
}

// Names and creates the history, help, cleaner, Tools and Css folders; HelpTmpFolder and
// UserCleanUpFolder are only named, not created.
void createWorkFolders()
{
    const QString &pf = ProgramFolder;
    StartupProgramPaths.FindReplaceHistoryFolder = pf + "/FindReplaceHistory";
    // FindReplaceHistoryFolder is read right after its StartupProgramPaths field is set, and the
    // four history files below are built from it.
    CreateFolderPath(FindReplaceHistoryFolder);
    StartupProgramPaths.FindHistoryFile = FindReplaceHistoryFolder + "/QLY_HisFind_Uni.hf";
    StartupProgramPaths.ReplaceHistoryFile = FindReplaceHistoryFolder + "/QLY_HisReplace_Uni.hr";
    StartupProgramPaths.FindRegExpHistoryFile = FindReplaceHistoryFolder + "/QLY_HisFind_Uni_RegExp.rghf";
    StartupProgramPaths.ReplaceRegExpHistoryFile = FindReplaceHistoryFolder + "/QLY_HisReplace_Uni_RegExp.rghr";

    StartupProgramPaths.HelpFolder = pf + "/help";
    if (!FolderExists(HelpFolder))
        CreateFolderPath(HelpFolder);
    StartupProgramPaths.HelpTmpFolder = HelpFolder + "/tmp";

    StartupProgramPaths.BookCleanerFolder = pf + "/BookCleaner";
    CreateFolderPath(BookCleanerFolder);
    StartupProgramPaths.UserCleanUpFolder = pf + "/UserCleanUp";
    StartupProgramPaths.TmpCleanUpFile = BookCleanerFolder + "/$$$TmpCleanUp.htm";
    StartupProgramPaths.TmpCommentCleanUpFile = BookCleanerFolder + "/$$$TmpCommentCleanUp.htm";
    StartupProgramPaths.TmpCommentFile = BookCleanerFolder + "/$$$TmpComm.htm";

    // Tools is made before Tools/Css, the folder inside it.
    if (!FolderExists(pf + "/Tools"))
        CreateFolderPath(pf + "/Tools");
    StartupProgramPaths.CssFolder = pf + "/Tools/Css";
    if (!FolderExists(CssFolder))
        CreateFolderPath(CssFolder);
}

} // namespace

// setScreenMetrics must precede the off-screen and default window sizes, which read its pixel and
// twip values, and setProgramPaths must precede the folder removal, the work paths and the folder
// creation.
void InitMainDefinitions(const ScreenMeasures &screen)
{
    SubclassMainWindow = true;
    ToolFloatMoveWithMain = true;
    ToolFloatInsideScreen = true;
    buildFixedTables();
    setScreenMetrics(screen);
    InitBookSizePresets();
    buildSectionMarks();
    buildTextConstants();
    // Two screen widths to the left, in twips: far enough to hide, near enough for 16-bit window coordinates.
    OffScreenLeft = -2 * ScreenWidthPx * TwipsPerPixelX;
    // 755 × 550 pixels in twips; at 15 twips a pixel that is 11325 × 8250.
    DefaultWindowWidth = 755 * TwipsPerPixelX;
    DefaultWindowHeight = 550 * TwipsPerPixelY;
    setProgramPaths();
    removeNumberedFolders();
    buildKeywordsAndMarkers();
    setWorkPaths();
    createWorkFolders();
}
