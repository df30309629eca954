#include "quillery/core/InterfaceText.h"

#include "quillery/core/SettingsGlobals.h"

QString InterfaceText(const char16_t *russian, const char16_t *english)
{
    return QString::fromUtf16(SwitchOn(RussianInterface) ? russian : english);
}
