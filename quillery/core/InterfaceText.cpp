/*
 * Picks message text by the RussianInterface switch and shortens name lists: 8 names with shown 5
 * give five names, then " and 3 more".
 */
#include "quillery/core/InterfaceText.h"

#include "quillery/core/SettingsGlobals.h"

QString InterfaceText(const char16_t *russian, const char16_t *english)
{
    return QString::fromUtf16(SwitchOn(RussianInterface) ? russian : english);
}

QString ShortNameList(const QStringList &names, int shown)
{
    QString list = names.mid(0, shown).join(QStringLiteral(", "));
    if (names.size() > shown)
        list += InterfaceText(u" и ещё %1", u" and %1 more").arg(names.size() - shown);
    return list;
}
