#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <variant>
#include <vector>

// The settings file's record: every persistent setting in a fixed order, then
// the 23 recent-books lists. Little-endian throughout, no header and no gaps:
// int16, float32 and raw 4-byte fields; strings as a 16-bit byte count and the
// text in the system code page; each list as a 16-bit dimension count (1), the
// element count and lower bound as 32-bit numbers, then its elements.

using SettingsScalar = std::variant<qint16, float, quint32, QString>;
using SettingsListItem = std::variant<QString, double, qint32, qint16>;

struct SettingsList
{
    qint32 lowerBound = 1;
    std::vector<SettingsListItem> items;
};

constexpr int SettingsListCount = 23;

struct SettingsRecord
{
    std::vector<SettingsScalar> scalars; // file order
    std::array<SettingsList, SettingsListCount> lists; // file order: files, html0 files, names, ...
};

// The record of the current globals, with the first `recentCount` recent entries.
SettingsRecord SettingsRecordFromGlobals(int recentCount);
// Replaces the record's value of the float field that mirrors `global`.
void SetRecordFloat(SettingsRecord &record, const float *global, float value);
QByteArray EncodeSettingsRecord(const SettingsRecord &record);
// False for a record that ends early or holds counts no settings file can hold.
bool DecodeSettingsRecord(const QByteArray &bytes, SettingsRecord &record);
// Takes the scalar fields over into the globals.
void ApplySettingsScalars(const SettingsRecord &record);
// Takes the recent lists over into the globals; false when the lists cannot give
// one entry for each of the saved books (the caller then uses the defaults).
bool ApplySettingsLists(const SettingsRecord &record);
