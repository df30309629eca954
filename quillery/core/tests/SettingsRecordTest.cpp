#include "platform/testing/TestFiles.h"
#include "quillery/core/RecentBooks.h"
#include "quillery/core/SettingsRecord.h"

#include <QMap>
#include <gtest/gtest.h>

#include <QString>
#include <variant>

namespace {

// Every setting of the table by its name, so that the fixture's value list can
// be matched to the globals without the table's order.
using SettingRef = std::variant<qint16 *, float *, quint32 *, QString *>;

const QMap<QString, SettingRef> &SettingsByName()
{
    static const QMap<QString, SettingRef> settings = {
#define SETTING(storage, name, defaultValue) {QStringLiteral(#name), &name},
#include "quillery/core/SettingsTable.h"
#undef SETTING
    };
    return settings;
}

QString ValueText(const SettingRef &ref)
{
    return std::visit(
        [](auto *global) {
            if constexpr (std::is_same_v<decltype(global), QString *>)
                return *global;
            else
                return QString::number(*global);
        },
        ref);
}

void SetFromText(const SettingRef &ref, const QString &text)
{
    std::visit(
        [&text](auto *global) {
            using T = std::remove_pointer_t<decltype(global)>;
            if constexpr (std::is_same_v<T, QString>)
                *global = text;
            else if constexpr (std::is_same_v<T, float>)
                *global = text.toFloat();
            else if constexpr (std::is_same_v<T, quint32>)
                *global = text.toUInt();
            else
                *global = text.toShort();
        },
        ref);
}

// The fixture's "name<TAB>value" lines: each setting with a value no other setting of its kind holds.
QMap<QString, QString> DistinctValues()
{
    QMap<QString, QString> values;
    const QString text = QString::fromUtf8(readBytes(QString(LW_TEST_DATA) + "/distinct_settings.txt"));
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf('\t');
        values.insert(line.left(tab), line.mid(tab + 1));
    }
    return values;
}

} // namespace

TEST(SettingsRecordTest, TheFixtureNamesEverySettingOfTheTable)
{
    EXPECT_EQ(DistinctValues().keys(), SettingsByName().keys());
}

// A setting written in another's place (two rows of the same kind traded) changes the bytes.
TEST(SettingsRecordTest, EverySettingIsWrittenInItsOwnPlace)
{
    const QMap<QString, QString> values = DistinctValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        SetFromText(SettingsByName().value(it.key()), it.value());
    SetDefaultRecentLists();

    EXPECT_EQ(EncodeSettingsRecord(SettingsRecordFromGlobals(1)),
              readBytes(QString(LW_TEST_DATA) + "/distinct_settings.bin"));
}

TEST(SettingsRecordTest, EverySettingIsReadFromItsOwnPlace)
{
    SettingsRecord record;
    ASSERT_TRUE(DecodeSettingsRecord(readBytes(QString(LW_TEST_DATA) + "/distinct_settings.bin"), record));
    ApplySettingsScalars(record);

    const QMap<QString, QString> values = DistinctValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        EXPECT_EQ(ValueText(SettingsByName().value(it.key())), it.value()) << it.key().toStdString();
}
