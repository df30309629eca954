#pragma once

#include <QString>

// A message's text in the interface language the user chose ("russian help").
QString InterfaceText(const char16_t *russian, const char16_t *english);
