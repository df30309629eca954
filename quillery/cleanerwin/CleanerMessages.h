// Messages of the Book Cleaner in the interface language.
#pragma once

#include "quillery/core/SettingsGlobals.h"

#include <QString>

inline QString CleanerText(const char *english, const char *russian)
{
    return RussianInterface ? QString::fromUtf8(russian) : QString::fromUtf8(english);
}
