/*
 * Converts the settings file, one binary record of five floats, a 16-bit number and four text
 * arrays, to and from the Shelfrove globals. Restoring first resets the globals to their defaults
 * and then overlays a record only when DecodeBrowserSettings accepts the whole file; a rejected
 * file is set aside with KeepDamagedFile. Saving builds a record from the window's current outer
 * bounds and the globals, and hands the encoded bytes to WriteFileSafely.
 */
#include "shelfrove/browser/BrowserSettings.h"

#include "shelfrove/browser/OuterPlacement.h"
#include "shelfrove/browser/ShelfroveDefinition.h"
#include "platform/files/SafeFileWrite.h"
#include "platform/forms/FormGeometry.h"
#include "platform/record/BinaryRecord.h"
#include "shelfrove/engine/FsoFileOperations.h"

#include <QFile>
#include <cmath>

using namespace Shelfrove;

namespace {

// A stored array holds an unused element 0 before the entries.
QVector<QString> StoredArray(const QStringList &entries, int count)
{
    // Element 0 stays empty, and only the first count entries are kept. For example, [a, b, c]
    // with count 2 gives ["", a, b].
    QVector<QString> elements(count + 1);
    for (int i = 0; i < count && i < entries.size(); ++i)
        elements[i + 1] = entries[i];
    return elements;
}

QStringList EntriesOf(const QVector<QString> &stored)
{
    // Drops element 0. An empty array gives an empty list.
    return stored.isEmpty() ? QStringList() : QStringList(stored.mid(1));
}

// The URLs list takes the titles list's length, as the file pairs them by the titles' bounds.
QStringList PairedWith(const QStringList &titles, QStringList urls)
{
    // Pads with empty addresses or cuts off the surplus. For example, 3 titles with 5 URLs keep
    // the first 3 URLs.
    urls.resize(titles.size());
    return urls;
}

void SetDefaults()
{
    BrowserWidth = 730 * TwipsPerPixelX;
    BrowserHeight = 530 * TwipsPerPixelY;
    BrowserLeft = TwipsPerPixelY;
    BrowserTop = TwipsPerPixelX;
    SearchPaneWidth = 330 * TwipsPerPixelX;
    HelpInRussian = 0;
    // Each list holds one empty entry, which Fill treats as an empty list.
    RecentTitles = RecentUrls = SearchRecentTitles = SearchRecentUrls = QStringList {QString()};
}

} // namespace

QByteArray EncodeBrowserSettings(const BrowserSettingsRecord &record)
{
    RecordWriter writer;
    writer.Float32(record.BrowserWidth);
    writer.Float32(record.BrowserHeight);
    writer.Float32(record.BrowserLeft);
    writer.Float32(record.BrowserTop);
    writer.Float32(record.SearchPaneWidth);
    writer.Int16(record.HelpInRussian);
    // Both arrays use the titles' count, so a list of 25 titles stores 20 titles and 20 URLs.
    const int n = std::min<int>(record.RecentTitles.size(), StoredRecentEntries);
    writer.TextArray(StoredArray(record.RecentTitles, n));
    writer.TextArray(StoredArray(record.RecentUrls, n));
    const int m = std::min<int>(record.SearchRecentTitles.size(), StoredRecentEntries);
    writer.TextArray(StoredArray(record.SearchRecentTitles, m));
    writer.TextArray(StoredArray(record.SearchRecentUrls, m));
    return writer.Bytes();
}

std::optional<BrowserSettingsRecord> DecodeBrowserSettings(const QByteArray &bytes)
{
    RecordReader reader(bytes);
    BrowserSettingsRecord record;
    for (float *field : {&record.BrowserWidth, &record.BrowserHeight, &record.BrowserLeft, &record.BrowserTop,
                         &record.SearchPaneWidth}) {
        *field = reader.Float32();
        // A NaN or infinite size rejects the whole record.
        if (!std::isfinite(*field))
            return std::nullopt;
    }
    record.HelpInRussian = reader.Int16();
    record.RecentTitles = EntriesOf(reader.TextArray());
    record.RecentUrls = PairedWith(record.RecentTitles, EntriesOf(reader.TextArray()));
    record.SearchRecentTitles = EntriesOf(reader.TextArray());
    record.SearchRecentUrls = PairedWith(record.SearchRecentTitles, EntriesOf(reader.TextArray()));
    // The text reads go on regardless, and the reader's final state decides whether the bytes held
    // a whole record.
    if (!reader.Ok())
        return std::nullopt;
    return record;
}

void RestoreBrowserSettings(QWidget *window, QString *damagedCopy)
{
    if (damagedCopy)
        damagedCopy->clear();
    SetDefaults();
    QFile file(BrowserSettingsFile);
    // Without a path, or with a file that cannot be opened, the defaults stand.
    if (!BrowserSettingsFile.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const auto record = DecodeBrowserSettings(file.readAll());
        file.close();
        if (!record) {
            const QString kept = KeepDamagedFile(BrowserSettingsFile, QStringLiteral("Shelfrove.damaged.ini"));
            if (damagedCopy)
                *damagedCopy = kept;
        } else {
            BrowserWidth = record->BrowserWidth;
            BrowserHeight = record->BrowserHeight;
            BrowserLeft = record->BrowserLeft;
            BrowserTop = record->BrowserTop;
            SearchPaneWidth = record->SearchPaneWidth;
            HelpInRussian = record->HelpInRussian;
            RecentTitles = record->RecentTitles;
            RecentUrls = record->RecentUrls;
            SearchRecentTitles = record->SearchRecentTitles;
            SearchRecentUrls = record->SearchRecentUrls;
        }
    }
    // The search pane must be at least 10 pixels narrower than the window; otherwise it takes
    // half. For example, a 700-pixel window with a 695-pixel search pane gets 350.
    if (!(BrowserWidth - 10 * TwipsPerPixelX >= SearchPaneWidth))
        SearchPaneWidth = BrowserWidth / 2;
    // With no window given, only the globals are set.
    if (window)
        PlaceOuterBounds(window, BrowserLeft, BrowserTop, BrowserWidth, BrowserHeight);
}

bool SaveBrowserSettings(const QWidget *window)
{
    BrowserSettingsRecord record;
    // The size comes from the window itself, not from BrowserWidth, which Form_Resize sets to the
    // client width.
    record.BrowserWidth = static_cast<float>(WidthTw(window));
    record.BrowserHeight = static_cast<float>(HeightTw(window));
    record.BrowserLeft = static_cast<float>(LeftTw(window));
    record.BrowserTop = static_cast<float>(TopTw(window));
    record.SearchPaneWidth = SearchPaneWidth;
    record.HelpInRussian = HelpInRussian;
    record.RecentTitles = RecentTitles;
    record.RecentUrls = RecentUrls;
    record.SearchRecentTitles = SearchRecentTitles;
    record.SearchRecentUrls = SearchRecentUrls;
    // On failure, false reaches the caller.
    return WriteFileSafely(BrowserSettingsFile, EncodeBrowserSettings(record));
}
