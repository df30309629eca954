/*
 * Moves every persistent setting between its global variable and a flat byte record.
 * SettingsRecordFromGlobals copies the scalars and the leading entries of each recent-books list
 * into a SettingsRecord. EncodeSettingsRecord writes that record out, and DecodeSettingsRecord
 * parses bytes back into one. ApplySettingsScalars and ApplySettingsLists then copy a decoded
 * record into the globals. ScalarFields and ListFields set the shared order: index f of
 * record.scalars and index l of record.lists stand for entry f or l of these tables, and each
 * global's pointer type decides how its value is read.
 */
#include "quillery/core/SettingsRecord.h"

#include "platform/record/BinaryRecord.h"
#include "quillery/core/SettingsGlobals.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

// A setting's global; its type gives its storage in the file.
using ScalarRef = std::variant<qint16 *, float *, quint32 *, QString *>;
using ListRef = std::variant<QStringList *, QList<double> *, QList<qint32> *, QList<qint16> *>;

// The scalar settings in file order.
const std::vector<ScalarRef> &ScalarFields()
{
    // Each SETTING row of the table expands to the address of its global, so the vector has one
    // entry per row in row order; it is built once, on the first call.
    static const std::vector<ScalarRef> fields = {
#define SETTING(storage, name, defaultValue) &name,
#include "quillery/core/SettingsTable.h"
#undef SETTING
    };
    return fields;
}

// The recent-books lists in file order.
const std::array<ListRef, SettingsListCount> &ListFields()
{
    static const std::array<ListRef, SettingsListCount> fields = {
        &RecentBookFiles,          &RecentHtml0Files,       &RecentBookNames,         &RecentBookTitles,
        &RecentBookAuthors,        &RecentScrollPositions,  &RecentScrollModes,       &RecentViewZooms,
        &RecentViewTextColors,     &RecentViewBackColors,   &RecentViewFontFaces,     &RecentViewFontSizes,
        &RecentViewFontWeights,    &RecentReaderZooms,      &RecentReaderTextColors,  &RecentReaderBackColors,
        &RecentReaderFontFaces,    &RecentReaderFontSizes,  &RecentReaderFontWeights, &RecentReaderLeftMargins,
        &RecentReaderRightMargins, &RecentReaderTopMargins, &RecentReaderLineHeights,
    };
    return fields;
}

// Index of RecentBookNames in ListFields; the bounds of this list give the saved book count.
constexpr int RecentBookNamesList = 2;

// Writes one value in the storage its type gives.
struct ValueWriter
{
    RecordWriter &out;
    void operator()(const QString &v) { out.Text(v); }
    void operator()(double v) { out.Float64(v); }
    void operator()(float v) { out.Float32(v); }
    void operator()(quint32 v) { out.Raw32(v); }
    void operator()(qint32 v) { out.Int32(v); }
    void operator()(qint16 v) { out.Int16(v); }
};

// Reads one value of type T.
template<typename T> T ReadValue(RecordReader &in)
{
    if constexpr (std::is_same_v<T, QString>)
        return in.Text();
    else if constexpr (std::is_same_v<T, double>)
        return in.Float64();
    else if constexpr (std::is_same_v<T, float>)
        return in.Float32();
    else if constexpr (std::is_same_v<T, quint32>)
        return in.Raw32();
    else if constexpr (std::is_same_v<T, qint32>)
        return in.Int32();
    else
        return in.Int16();
}

// Copies the first count elements; QList::value returns a default-constructed value past the end,
// so a shorter list is padded with 0 or empty strings.
template<typename T> std::vector<SettingsListItem> ItemsOf(const QList<T> &list, int count)
{
    std::vector<SettingsListItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.emplace_back(list.value(i));
    return items;
}

// The smallest number of bytes one element of the list takes in the file.
int SmallestItemSize(const ListRef &ref)
{
    // A string takes at least its 2-byte count and a number its full size, e.g. 8 bytes for a
    // double.
    return std::visit(
        [](auto *list) -> int {
            using List = std::remove_pointer_t<decltype(list)>;
            if constexpr (std::is_same_v<List, QStringList>)
                return 2;
            else
                return sizeof(typename List::value_type);
        },
        ref);
}

SettingsListItem ReadItem(RecordReader &in, const ListRef &ref)
{
    return std::visit(
        [&in](auto *list) -> SettingsListItem {
            // The element type of the target list picks the reader, so each item's alternative
            // matches its list's type.
            return ReadValue<typename std::remove_pointer_t<decltype(list)>::value_type>(in);
        },
        ref);
}

// Fills `to` with count entries; on false, only the entries before the failing one are copied and
// the rest keep what resize left.
template<typename T> bool Take(const SettingsList &from, QList<T> &to, int count)
{
    to.resize(count);
    for (int i = 0; i < count; ++i) {
        // Entry i of the saved books is element (i + 1) of the file's list, counted from its own lower bound.
        const qint64 at = qint64(i) + 1 - from.lowerBound;
        // With lowerBound 1, entry i is items[i]; with lowerBound 0 it is items[i + 1], and
        // items[0] is never taken.
        if (at < 0 || at >= static_cast<qint64>(from.items.size()))
            return false;
        const T *value = std::get_if<T>(&from.items[at]);
        if (!value)
            return false;
        to[i] = *value;
    }
    return true;
}

} // namespace

SettingsRecord SettingsRecordFromGlobals(int recentCount)
{
    SettingsRecord record;
    for (const ScalarRef &field : ScalarFields())
        record.scalars.push_back(std::visit([](auto *g) -> SettingsScalar { return *g; }, field));
    // A negative count gives empty lists instead of a negative reserve.
    recentCount = std::max(0, recentCount);
    for (int l = 0; l < SettingsListCount; ++l) {
        // Written lists start at 1, so ApplySettingsLists reads the size of the names list back as
        // the count.
        record.lists[l].lowerBound = 1;
        record.lists[l].items
            = std::visit([recentCount](auto *list) { return ItemsOf(*list, recentCount); }, ListFields()[l]);
    }
    return record;
}

void SetRecordFloat(SettingsRecord &record, const float *global, float value)
{
    const auto &fields = ScalarFields();
    // Matches by address, so every float field mirroring global is updated; a pointer that is no
    // float field leaves the record unchanged.
    for (size_t f = 0; f < fields.size() && f < record.scalars.size(); ++f) {
        float *const *g = std::get_if<float *>(&fields[f]);
        if (g && *g == global)
            record.scalars[f] = value;
    }
}

QByteArray EncodeSettingsRecord(const SettingsRecord &record)
{
    RecordWriter out;
    // A record with fewer scalars than the table writes only those, and its lists then begin
    // earlier in the bytes.
    const size_t scalars = std::min(ScalarFields().size(), record.scalars.size());
    for (size_t f = 0; f < scalars; ++f)
        std::visit(ValueWriter {out}, record.scalars[f]);
    for (const SettingsList &list : record.lists) {
        // Each item is written in the storage of its own variant alternative, not in that of the
        // list's global.
        out.ArrayHeader(static_cast<qsizetype>(list.items.size()), list.lowerBound);
        for (const SettingsListItem &item : list.items)
            std::visit(ValueWriter {out}, item);
    }
    return out.Bytes();
}

bool DecodeSettingsRecord(const QByteArray &bytes, SettingsRecord &record)
{
    // Reset first, so on false the record holds only what was read before the failure.
    record = SettingsRecord();
    RecordReader in(bytes);
    for (const ScalarRef &field : ScalarFields())
        record.scalars.push_back(std::visit(
            [&in](auto *global) -> SettingsScalar {
                return ReadValue<std::remove_pointer_t<decltype(global)>>(in);
            },
            field));
    // A short input stops the scalars or any list here, and the final in.Ok() then reports false.
    for (int l = 0; l < SettingsListCount && in.Ok(); ++l) {
        const RecordArrayHeader header = in.ArrayHeader();
        const qint32 count = header.count;
        // A count the rest of the file cannot hold is foreign data: refuse it before making room for it.
        if (!in.Ok() || header.dimensions != 1 || count < 0 || count > std::numeric_limits<qint16>::max()
            || qint64(count) * SmallestItemSize(ListFields()[l]) > in.Remaining())
            return false;
        SettingsList &list = record.lists[l];
        list.lowerBound = header.lowerBound;
        list.items.reserve(count);
        for (qint32 i = 0; i < count && in.Ok(); ++i)
            list.items.push_back(ReadItem(in, ListFields()[l]));
    }
    return in.Ok();
}

void ApplySettingsScalars(const SettingsRecord &record)
{
    const auto &fields = ScalarFields();
    for (size_t f = 0; f < fields.size() && f < record.scalars.size(); ++f)
        std::visit(
            [&record, f](auto *global) {
                using T = std::remove_pointer_t<decltype(global)>;
                // A record value of another type than the global leaves that global unchanged.
                if (const T *value = std::get_if<T>(&record.scalars[f]))
                    *global = *value;
            },
            fields[f]);
}

bool ApplySettingsLists(const SettingsRecord &record)
{
    // The saved count is the upper bound of the file's list of book names.
    const SettingsList &names = record.lists[RecentBookNamesList];
    // E.g. lowerBound 1 with 10 names gives 10, and lowerBound 0 with 11 names also gives 10; an
    // empty list with lowerBound 1 gives 0 and is refused.
    const qint64 upper = qint64(names.lowerBound) + static_cast<qint64>(names.items.size()) - 1;
    if (upper < 1 || upper > std::numeric_limits<qint16>::max())
        return false;
    const int count = static_cast<int>(upper);
    for (int l = 0; l < SettingsListCount; ++l) {
        const bool taken = std::visit(
            [&](auto *global) {
                using List = std::remove_pointer_t<decltype(global)>;
                // String lists are filled through a QList<QString> that is assigned even when Take
                // fails, leaving the copied entries first and empty strings after them.
                if constexpr (std::is_same_v<List, QStringList>) {
                    QList<QString> values;
                    const bool ok = Take(record.lists[l], values, count);
                    *global = values;
                    return ok;
                } else {
                    return Take(record.lists[l], *global, count);
                }
            },
            ListFields()[l]);
        // Stops at the first list that cannot be filled; the lists before it are already replaced
        // and RecentSavedCount keeps its old value.
        if (!taken)
            return false;
    }
    // The cast fits because count was checked to be at most the qint16 maximum.
    RecentSavedCount = static_cast<qint16>(count);
    return true;
}
