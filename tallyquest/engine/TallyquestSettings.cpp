#include "tallyquest/engine/TallyquestSettings.h"

#include "tallyquest/engine/TallyquestGlobals.h"
#include "platform/files/SafeFileWrite.h"
#include "platform/forms/ModalSeam.h"
#include "platform/record/BinaryRecord.h"


#include <QFile>
#include <QUrl>

#include <limits>

namespace {

// The record counts a text's bytes in a signed 16-bit number.
constexpr qsizetype LongestText = std::numeric_limits<qint16>::max();

const QString ProgramTitle = QStringLiteral("Tallyquest");

// An older version kept the record's texts in the system code page only, and followed the record by this
// mark and every folder name again, UTF-8 percent-encoded, when some name did not fit. The record's texts
// now keep every character themselves; such a tail, where a file has one, still gives the names back whole.
const QString FullNamesMark = QStringLiteral("utf-8 folder names");

// Replaces the folder names by those of the tail when the record has one of the right size.
void ReadFullNames(RecordReader &record, QVector<QString> &folders)
{
    if (record.AtEnd() || record.Text() != FullNamesMark)
        return;
    const QVector<QString> names = record.TextArray();
    if (!record.Ok() || names.size() != folders.size())
        return;
    for (qsizetype i = 1; i < names.size(); ++i)
        folders[i] = QUrl::fromPercentEncoding(names[i].toLatin1());
}

void SetDefaultSettings()
{
    FormLeft = float(TwipsPerPixelX);
    FormTop = float(TwipsPerPixelY);
    FormWidth = float(MinFormWidth);
    FormHeight = float(MinFormHeight);
    AutoStartSearch = 1;
    ExtensionList = QString::fromLatin1(DefaultExtensionList);
    SearchFolderCount = 0;
    SortColumn = -1;
    SortAscending = 0;
    SearchFolders = {QString()};
    SearchFolderChecked = {false};
}

// Reads the record over the defaults; false when it is broken (a count its arrays do not hold).
bool ReadSettingsRecord(const QByteArray &bytes)
{
    RecordReader record(bytes, LongestText);
    // A record that ends early leaves the fields behind its end zero or empty.
    FormLeft = record.Float32();
    FormTop = record.Float32();
    FormWidth = qMax(record.Float32(), float(MinFormWidth));
    FormHeight = qMax(record.Float32(), float(MinFormHeight));
    AutoStartSearch = record.Int16();
    ExtensionList = record.Text();
    const qint16 count = record.Int16();
    SortColumn = record.Int16();
    SortAscending = record.Int16();
    const QVector<QString> storedFolders = record.TextArray();
    QVector<bool> ticks;
    const RecordArrayHeader header = record.ArrayHeader();
    for (qint32 i = 0; record.Ok() && header.dimensions == 1 && i < header.count; ++i)
        ticks.append(record.Int16() != 0);
    QVector<QString> folders = storedFolders;
    if (record.Ok())
        ReadFullNames(record, folders);
    if (count < 0 || (count > 0 && (folders.size() <= count || ticks.size() <= count)))
        return false;
    SearchFolderCount = count;
    SearchFolders = QVector<QString>(count + 1);
    SearchFolderChecked = QVector<bool>(count + 1, false);
    for (int i = 1; i <= count; ++i) {
        SearchFolders[i] = folders[i];
        SearchFolderChecked[i] = ticks[i];
    }
    return true;
}

} // namespace

void RestoreTallyquestSettings()
{
    SetDefaultSettings();
    if (DeleteSettingsFile) {
        QFile::remove(SettingsFile);
        DeleteSettingsFile = false;
        return;
    }
    QFile file(SettingsFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (ReadSettingsRecord(file.readAll()))
        return;
    file.close();
    ShowSystemMessage(QStringLiteral("error reading Tallyquest.ini file") + CrLf
                          + QStringLiteral("The default settings will be used"),
                      ProgramTitle);
    DeleteSettingsFile = true;
    RestoreTallyquestSettings();
}

QByteArray TallyquestSettingsBytes(const SearchWindowPlace &place)
{
    const double inset = place.maximised ? 1 : 0;
    RecordWriter record(LongestText);
    record.Float32(float(place.left + inset * TwipsPerPixelX));
    record.Float32(float(place.top + inset * TwipsPerPixelY));
    record.Float32(float(place.width - 2 * inset * TwipsPerPixelX));
    record.Float32(float(place.height - 2 * inset * TwipsPerPixelY));
    record.Int16(AutoStartSearch);
    record.Text(ExtensionList);
    record.Int16(SearchFolderCount);
    record.Int16(SortColumn);
    record.Int16(place.sortAscending);
    QVector<QString> folders(SearchFolderCount + 1);
    for (int i = 1; i <= SearchFolderCount && i < SearchFolders.size(); ++i)
        folders[i] = SearchFolders[i];
    record.TextArray(folders);
    record.ArrayHeader(SearchFolderCount + 1, 0);
    for (int i = 0; i <= SearchFolderCount; ++i)
        record.Int16(i > 0 && i < SearchFolderChecked.size() && SearchFolderChecked[i] ? -1 : 0);
    return record.Bytes();
}

bool SaveTallyquestSettings(const SearchWindowPlace &place)
{
    SortAscending = place.sortAscending;
    if (WriteFileSafely(SettingsFile, TallyquestSettingsBytes(place)))
        return true;
    ShowSystemMessage(QStringLiteral("error writing Tallyquest.ini file") + CrLf + SettingsFile, ProgramTitle);
    return false;
}
