/*
 * Resets, reads and writes the program's settings file. Defaults come in three steps: values the
 * file does not hold, the rows of SettingsTable.h through the SETTING macro, and a recent list
 * holding only the marker. RestoreSettingsFile sets the defaults, decodes the file and applies
 * first its scalars and then its lists, falling back to the defaults on any failure, and then
 * rebuilds the recent menu. SaveSettingsFile encodes the globals, and only a copy of the program
 * that was allowed to read the file writes it. ReadRecentEntriesOfSettingsFile reads the file's
 * lists by passing them through the globals and then putting the old values back.
 */
#include "quillery/core/SettingsFile.h"

#include "platform/files/SafeFileWrite.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/BrowserZoom.h"
#include "quillery/core/MainWindowServices.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/SettingsRecord.h"

#include <QFile>
#include <QRectF>

namespace {

// Only a copy of the program that read the settings file, or found none to read,
// may write it: a further copy runs on the defaults and must not put them over
// the user's settings when it happens to close last.
bool g_mayWriteSettings = false;

// The value of MainWindowState that SaveSettingsFile treats as maximised.
constexpr int MaximizedState = 2;

// Sets every default and then copies each view and reader default into the matching current value,
// so the open book starts with the defaults.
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

// Each SETTING row of SettingsTable.h becomes an assignment of its default value to the global of
// the same name.
void SetPersistedDefaults()
{
#define SETTING(storage, name, defaultValue) name = defaultValue;
#include "quillery/core/SettingsTable.h"
#undef SETTING
}

void DeleteSettingsFile()
{
    QFile::remove(SettingsFile);
}

} // namespace

// The recent lists come last and end as one marker entry.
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

// The record counts RecentSavedCount entries, so at most MaxSavedRecentBooks of them are stored.
bool SaveSettingsFile(const QRectF *mainWindowTw)
{
    if (!g_mayWriteSettings)
        return false;
    SettingsRecord record = SettingsRecordFromGlobals(RecentSavedCount);
    if (mainWindowTw) {
        // The window's own client area, not the globals, as the restore places it again;
        // a maximised window is kept one pixel inside.
        QRectF place = *mainWindowTw;
        // With 15 twips per pixel, a place at (0,0) of 1000 by 800 becomes (15,15) of 970 by 770.
        if (MainWindowState == MaximizedState)
            place.adjust(TwipsPerPixelX, TwipsPerPixelY, -TwipsPerPixelX, -TwipsPerPixelY);
        SetRecordFloat(record, &MainWindowLeft, static_cast<float>(place.left()));
        SetRecordFloat(record, &MainWindowTop, static_cast<float>(place.top()));
        SetRecordFloat(record, &MainWindowWidth, static_cast<float>(place.width()));
        SetRecordFloat(record, &MainWindowHeight, static_cast<float>(place.height()));
    }
    // A failed save keeps the old settings.
    return WriteFileSafely(SettingsFile, EncodeSettingsRecord(record));
}

// The defaults go in first, so a missing file leaves them in place.
void RestoreSettingsFile(ShownDocument *document, bool skipFile, const SettingsMessage &reportUnreadable)
{
    SetDefaultSettings();
    // Set before the file is checked, so a first run with no file may still write one later.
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
            if (document)
                document->SetPageScrollBarShown(ScrollMode == QLatin1String("PM"));
            good = ApplySettingsLists(record);
        }
        // The scalars may already have been applied when the lists fail, so the defaults are set a
        // second time after the file is deleted.
        if (!good) {
            reportUnreadable(QStringLiteral("error reading Leafwright.ini file\r\nThe default settings will be used"),
                              QStringLiteral("Quillery"));
            DeleteSettingsFile();
            SetDefaultSettings();
        }
    }
    ReaderMode = !SwitchOn(StartInEditorMode);
    // The list operations start from the number of entries the file saved.
    RecentCount = RecentSavedCount;
    FillRecentBooksMenu();
    ReadListFile(SpecialWordsFile);
    // Runs after the menu is built and repairs entry 0's position before it becomes the open
    // book's look.
    FixInvalidRecentPositions();
}

// Leaves `entries` untouched when the file cannot be opened, decoded or applied.
bool ReadRecentEntriesOfSettingsFile(QList<RecentEntry> &entries)
{
    QFile file(SettingsFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    SettingsRecord record;
    if (!DecodeSettingsRecord(file.readAll(), record))
        return false;
    // The lists pass through the globals, which get their own values back whatever the file held.
    const RecentListState own = TakeRecentListState();
    const bool good = ApplySettingsLists(record);
    if (good)
        entries = TakeRecentListState().entries;
    RestoreRecentListState(own);
    return good;
}
