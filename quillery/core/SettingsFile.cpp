#include "quillery/core/SettingsFile.h"

#include "quillery/core/BrowserZoom.h"
#include "platform/forms/FormGeometry.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/MainWindowServices.h"
#include "platform/forms/ModalSeam.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/SettingsRecord.h"
#include "platform/files/SafeFileWrite.h"

#include <QFile>

namespace {

// Only a copy of the program that read the settings file, or found none to read,
// may write it: a further copy runs on the defaults and must not put them over
// the user's settings when it happens to close last.
bool g_mayWriteSettings = false;

constexpr int MaximizedState = 2;

void SetNonPersistedDefaults()
{
    CurrentBookTitle.clear();
    CurrentBookAuthor.clear();
    AnnotationColor = QStringLiteral("#808000");
    CiteColor = QStringLiteral("#008000");
    ExtraElementColor = QStringLiteral("#9400D3");
    BookLanguageLcid = 1049;
    RecentCount = 0;
    RecentSavedCount = 1;
    DefaultViewZoom = 1;
    DefaultViewTextColor = QStringLiteral("000000");
    DefaultViewBackColor = QStringLiteral("FFFFFF");
    DefaultViewFontFace = QStringLiteral("Times New Roman");
    DefaultViewFontSize = QStringLiteral("small");
    DefaultViewFontWeight = QStringLiteral("normal");
    ViewZoom = DefaultViewZoom;
    ViewTextColor = DefaultViewTextColor;
    ViewBackColor = DefaultViewBackColor;
    ViewFontFace = DefaultViewFontFace;
    ViewFontSize = DefaultViewFontSize;
    ViewFontWeight = DefaultViewFontWeight;
    DefaultReaderZoom = 2;
    DefaultReaderTextColor = QStringLiteral("000000");
    DefaultReaderBackColor = QStringLiteral("#F0F8FF");
    DefaultReaderFontFace = QStringLiteral("Times New Roman");
    DefaultReaderFontSize = QStringLiteral("small");
    DefaultReaderFontWeight = QStringLiteral("bold");
    ReaderZoom = DefaultReaderZoom;
    ReaderTextColor = DefaultReaderTextColor;
    ReaderBackColor = DefaultReaderBackColor;
    ReaderFontFace = DefaultReaderFontFace;
    ReaderFontSize = DefaultReaderFontSize;
    ReaderFontWeight = DefaultReaderFontWeight;
    DefaultReaderTopMargin = 5;
    DefaultReaderLeftMargin = 10;
    DefaultReaderRightMargin = 12;
    DefaultReaderLineHeight = 120;
    ReaderTopMargin = DefaultReaderTopMargin;
    ReaderLeftMargin = DefaultReaderLeftMargin;
    ReaderRightMargin = DefaultReaderRightMargin;
    ReaderLineHeight = DefaultReaderLineHeight;
    LinkFollowMode = QStringLiteral("single click");
    AlarmOn = 0;
    AlarmHour = QStringLiteral("23");
    AlarmMinute = QStringLiteral("50");
    HyphenateBookOnLoad = 0;
    DefaultProgressBarColor = QStringLiteral("&H00FF0000");
    DefaultProgressBackColor = QStringLiteral("&H00FFFFFF");
    AutoScrollSpeedLines = 1;
    AutoScrollSpeedSymbols = 50;
    AutoScrollType = QStringLiteral("lines");
    AutoScrollOn = 0;
    ScrollLineStep = 10;
    DefaultParagraphEndChars = QStringLiteral(".?!;:chr(133)");
    HelpZoomSize = 0;
}

void SetPersistedDefaults()
{
    KeepBookFormat = -1;
    WordDetectTitlesByKeywords = 1;
    AlwaysUseKeywords = 1;
    WordHtmlDetectTitlesByBold = 0;
    MaxWordTitleLength = 40;
    WordHtmlKeepAllBreaks = 0;
    ReformatHtml = 0;
    LastFormatType = QStringLiteral("auto");
    FindEpigraphs = 0;
    MaxEpigraphLength = 50;
    FindVerses = 0;
    MaxVerseLength = 35;
    TxtKeepPictures = 1;
    TxtKeepBookmarksLinks = 1;
    TxtKeepStyles = 0;
    ImportMakeBookmarks = 0;
    ImportMakeContents = 0;
    InsertPageBreaks = 0;
    RemoveTablesIn = 0;
    ConvertTablesToText = 1;
    ConvertTablesToHtml = 0;
    RemoveBookmarksIn = 0;
    RemoveWebLinksIn = 1;
    RemovePicturesIn = 0;
    CleanBookGarbageIn = 1;
    BookLanguage = QStringLiteral("auto");
    RemoveTablesOut = 0;
    ConvertTablesToTextOut = 0;
    RemoveBookmarksOut = 0;
    RemovePicturesOut = 0;
    Fb2SectionsImport = 0;
    KeepEmptyLinesOnPaste = 0;
    LoadLastFile = -1;
    NoFinishedBook = 0;
    PopUpNotes = 1;
    WinPlaySounds = 1;
    RussianInterface = 0;
    NotSavedWarning = -1;
    OwnSpellCheck = 1;
    MultiLangSupport = 0;
    UseWordForLit = 0;
    DocRtfAdvanced = 1;
    SpareInt01 = -1;
    SpareInt02 = 1;
    SpareInt03 = -1;
    BookAuthorColor = QStringLiteral("#ff0000");
    BookTitleColor = QStringLiteral("#B90000");
    TitleColor = QStringLiteral("#001950");
    SubtitleColor = QStringLiteral("#007373");
    VerseColor = QStringLiteral("#3D00B9");
    EpigraphColor = QStringLiteral("#0000CD");
    TextAuthorColor = QStringLiteral("#A52A2A");
    MainWindowLeft = 10;
    MainWindowTop = 10;
    MainWindowWidth = static_cast<float>(DefaultWindowWidth);
    MainWindowHeight = static_cast<float>(DefaultWindowHeight);
    LastOpenFolder = QStringLiteral("c:\\");
    LastSaveAsFolder = QStringLiteral("c:\\");
    SpareStr01 = QStringLiteral("c:\\");
    LastPictureFolder = QStringLiteral("c:\\");
    SpareStr02 = ProgramFolder + QStringLiteral("/Citations/");
    SpareStr03 = ProgramFolder + QStringLiteral("/Citations/");
    DefaultTextEncoding = QStringLiteral("Win1251");
    SpareNum01 = 0;
    SpareNum02 = 0;
    TxtReformatInfo = QStringLiteral("");
    ScrollMode = QStringLiteral("MS");
    FindBookSearchFolder = QStringLiteral("");
    StartInReaderMode = -1;
    RocketLibrarianExe = QStringLiteral("C:\\Program Files\\NuvoMedia\\RocketLibrarian\\RocketLibrarian.exe");
    EbookLibrarianExe = QStringLiteral("C:\\Program Files\\eBook\\eBook Librarian(tm)\\eBookLibrarian.exe");
    SpareInt04 = 0;
    SpareInt05 = 0;
    SpareInt06 = 0;
    SpareInt07 = 0;
    SpareInt08 = -1;
    AutoScrollSpeed = 7;
    SpareStr04 = QStringLiteral("MobiPocket Reader");
    SpareStr05 = QStringLiteral("Sony Clie");
    SpareInt09 = 0;
    SpareInt10 = 0;
    SpareStr06 = QStringLiteral("");
    SpareStr07 = QStringLiteral("c:\\");
    SpareInt11 = 1;
    SpareNum03 = 0;
    SpareNum04 = 0;
    SpareNum05 = 100;
    SpareInt12 = 1;
    SpareInt13 = 0;
    SpareInt14 = 0;
    SpareStr08 = QStringLiteral("");
    SpareInt15 = 1;
    TxtExportIndent = 2;
    SpareInt16 = 0;
    SpareInt17 = 0;
    SpareInt18 = 0;
    SpareInt19 = 0;
    SpareInt20 = 0;
    SpareInt21 = 0;
    SpareInt22 = 1;
    SpareInt23 = 0;
    DoDiruzirozeExe = QStringLiteral("C:\\Program Files\\DoDiruziroze\\DoDiruziroze.exe");
    Fb2BookForLibrary = 1;
    Fb2ImportDescription = 1;
    Fb2IdPrefix = QStringLiteral("QLY-");
    Fb2DashesLength = QStringLiteral("middle");
    Fb2KeepUnicode = 0;
    Fb2LatinFileName = 0;
    Fb2KeepPictureSizes = 0;
    Fb2MultiEmptyLines = 0;
    Fb2RemoveEmptyLines = 0;
    Fb2RemoveLineEnds = 0;
    Fb2ZipFile = 0;
    Fb2Encoding = QStringLiteral("windows-1251");
    SpareStr09 = QStringLiteral("GEB1150");
    SpareStr10 = QStringLiteral("English");
    SpareInt24 = 1;
    SpareStr11 = QStringLiteral("1");
    SpareInt25 = 1;
    SpareStr12 = QStringLiteral("GEB1150");
    SpareInt26 = 318;
    SpareInt27 = 448;
    SpareInt28 = 0;
    SpareInt29 = 0;
    SpareInt30 = 0;
    SpareStr13 = QStringLiteral("Microsoft Sans Serif");
    SpareStr14 = QStringLiteral("small");
    SpareStr15 = QStringLiteral("black");
    SpareInt31 = 1;
    SpareInt32 = 1;
    SpareInt33 = 0;
    SpareInt34 = 0;
    SpareInt35 = 1;
    SpareNum06 = 0;
    SpareNum07 = 0;
    SpareInt36 = 1;
    SpareInt37 = 1;
    SpareInt38 = 0;
    SpareInt39 = 0;
    SpareInt40 = 320;
    SpareInt41 = 0;
    SpareInt42 = 1;
    SpareInt43 = 1;
    SpareInt44 = 1;
    SpareInt45 = 1;
    SpareInt46 = 1;
    SpareInt47 = 1;
    LwLatinFileName = 0;
    RbOutputFolder = RbDefaultFolder;
    LitOutputFolder = LitDefaultFolder;
    PalmOutputFolder = PalmDefaultFolder;
    HiebookOutputFolder = HiebookDefaultFolder;
    Fb2OutputFolder = Fb2DefaultFolder;
    ImpOutputFolder = ImpDefaultFolder;
    BookImgOutputFolder = BookImgDefaultFolder;
    FranklinOutputFolder = EbmDefaultFolder;
    PsionOutputFolder = PsionDefaultFolder;
    LwOutputFolder = LwDefaultFolder;
    SpareStr16 = QStringLiteral("MobiPocket Reader");
    SpareInt48 = 0;
    SpareInt49 = 0;
    SpareInt50 = 0;
    SpareInt51 = 0;
    SpareInt52 = 0;
    SpareStr17 = QStringLiteral("");
    LwParagraphIndent = 4;
    LwHyphenate = 0;
    LwKeepPictureSize = 1;
    LwCompress = 1;
    SpareInt53 = -1;
    SpareNum08 = static_cast<float>(MainWindowLeft + 8 * TwipsPerPixelX);
    SpareNum09 = static_cast<float>(MainWindowTop + (CaptionHeightPx + 36) * TwipsPerPixelY);
    SpareStr18 = QStringLiteral("vertical");
    ShowToolFloat = -1;
    ToolFloatShrunk = 0;
    ToolFloatLeft = static_cast<float>(MainWindowLeft + MainWindowWidth);
    ToolFloatTop = static_cast<float>(MainWindowTop);
    OrganizerSearchFolder = QStringLiteral("c:\\");
    OrganizerLibraryFolder = QStringLiteral("c:\\Leafwright Library");
    OrganizerMoveBooks = 1;
    ShowReadingProgress = 0;
    ProgressBarColor = DefaultProgressBarColor;
    ProgressBackColor = DefaultProgressBackColor;
    CleanerRuleFile = QStringLiteral("");
    ImportCleanUpRules = QStringLiteral("none");
    ImportCleanUpRules2 = QStringLiteral("none");
    CleanUpRulesSet3 = QStringLiteral("none");
    CleanerFontName = QStringLiteral("MS Sans Serif");
    CleanerFontSize = 9;
    CleanerFontBold = -1;
    DhtmlEditorFontName = QStringLiteral("Times New Roman");
    DhtmlEditorFontSize = 10;
    DhtmlEditorFontBold = 0;
    CodeViewerFontName = QStringLiteral("Times New Roman");
    CodeViewerFontSize = 10;
    CodeViewerFontBold = 0;
    FragmentEditorFontName = QStringLiteral("Times New Roman");
    FragmentEditorFontSize = 12;
    FragmentEditorFontBold = -1;
    ShowMenuBar = -1;
    ParagraphEndChars = QStringLiteral(".?!;:chr(133)");
    DefaultPictureWidth = 200;
    NotesShownOnLoad = QStringLiteral("all notes");
    ShowCorrectToolbar = -1;
}

void DeleteSettingsFile()
{
    QFile::remove(SettingsFile);
}

} // namespace

void SetDefaultSettings()
{
    SetNonPersistedDefaults();
    SetPersistedDefaults();
    SetDefaultRecentLists();
}

bool SettingsMayBeWritten()
{
    return g_mayWriteSettings;
}

bool SaveSettings(MainWindowServices *mainWindow)
{
    if (!g_mayWriteSettings)
        return false;
    SettingsRecord record = SettingsRecordFromGlobals(RecentSavedCount);
    if (mainWindow) {
        // The window's own place, not the globals; a maximised window is kept one pixel inside its frame.
        const QWidget *window = mainWindow->Window();
        double left = LeftTw(window), top = TopTw(window);
        double width = WidthTw(window), height = HeightTw(window);
        if (MainWindowState == MaximizedState) {
            left += TwipsPerPixelX;
            top += TwipsPerPixelY;
            width -= 2 * TwipsPerPixelX;
            height -= 2 * TwipsPerPixelY;
        }
        SetRecordFloat(record, &MainWindowLeft, static_cast<float>(left));
        SetRecordFloat(record, &MainWindowTop, static_cast<float>(top));
        SetRecordFloat(record, &MainWindowWidth, static_cast<float>(width));
        SetRecordFloat(record, &MainWindowHeight, static_cast<float>(height));
    }
    // A failed save keeps the old settings.
    return WriteFileSafely(SettingsFile, EncodeSettingsRecord(record));
}

void RestoreSettings(MainWindowServices *mainWindow, bool skipFile)
{
    SetDefaultSettings();
    g_mayWriteSettings = !skipFile;
    if (!skipFile && QFile::exists(SettingsFile)) {
        QByteArray bytes;
        QFile file(SettingsFile);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        SettingsRecord record;
        bool good = DecodeSettingsRecord(bytes, record);
        if (good) {
            ApplySettingsScalars(record);
            if (mainWindow)
                mainWindow->SetPageScrollBarShown(ScrollMode == QLatin1String("PM"));
            good = ApplySettingsLists(record);
        }
        if (!good) {
            ShowSystemMessage(QStringLiteral("error reading Leafwright.ini file\r\nThe default settings will be used"),
                              QStringLiteral("Quillery"));
            DeleteSettingsFile();
            SetDefaultSettings();
        }
    }
    ReaderMode = StartInReaderMode != 0;
    if (mainWindow)
        MoveTw(mainWindow->Window(), MainWindowLeft, MainWindowTop, MainWindowWidth, MainWindowHeight);
    RecentCount = RecentSavedCount;
    FillRecentBooksMenu();
    ReadListFile(SpecialWordsFile);
    FixInvalidRecentPositions();
    // "auto" names no language of its own: the restored setting takes it over as Russian.
    if (BookLanguage == QLatin1String("auto"))
        BookLanguage = QStringLiteral("Russian");
}
