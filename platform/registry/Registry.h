#pragma once

#include <QString>

// The per-user settings store: one INI file per application name in the
// user's configuration folder, with one group per section.

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue = QString());
void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value);
// Deletes one key, or the whole section when `key` is empty.
void DeleteSetting(const QString &appName, const QString &section, const QString &key = QString());

// The file that holds an application's settings.
QString SettingsStorePath(const QString &appName);
