/*
 * Keeps per-application settings as string values in INI files under the user's generic
 * configuration folder, one file per application name. Each call opens its own QSettings on that
 * file, so there is no setup and no state shared between calls, and QSettings writes a change back
 * when the object goes out of scope. Section and key names pass through Plain before they are
 * joined into the "section/key" path.
 */
#include "platform/registry/Registry.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

QString StoreFolder()
{
    // On Linux this location follows XDG_CONFIG_HOME, which is how the tests move the store into a
    // temporary folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Leafwright");
}

// Section and key names come from the callers' own texts; a "/" would open a subgroup.
QString Plain(QString name)
{
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

} // namespace

QString SettingsStorePath(const QString &appName)
{
    // For "quillery" this gives <config folder>/Leafwright/quillery.ini; a "/" in the name becomes
    // "_", so the file stays in that folder.
    return StoreFolder() + QLatin1Char('/') + Plain(appName) + QStringLiteral(".ini");
}

QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings store(SettingsStorePath(appName), QSettings::IniFormat);
    return store.value(Plain(section) + QLatin1Char('/') + Plain(key), defaultValue).toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value)
{
    QSettings store(SettingsStorePath(appName), QSettings::IniFormat);
    store.setValue(Plain(section) + QLatin1Char('/') + Plain(key), value);
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key)
{
    QSettings store(SettingsStorePath(appName), QSettings::IniFormat);
    // With an empty key the section's whole group is removed, with all of its keys.
    store.remove(key.isEmpty() ? Plain(section) : Plain(section) + QLatin1Char('/') + Plain(key));
}
