#pragma once

#include <QString>
#include <QStringList>

// A message's text in the interface language the user chose ("russian help").
QString InterfaceText(const char16_t *russian, const char16_t *english);

// Names for a message, few enough to read at a glance: the first `shown`
// joined by ", ", then how many more there are ("a, b and 3 more").
QString ShortNameList(const QStringList &names, int shown = 5);
