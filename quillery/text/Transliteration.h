// Latin letters for Russian text, used to make file names and anchor names
// from Cyrillic titles and authors.
#pragma once

#include <QString>

// Replaces every Russian letter (the Windows-1251 letters А..я, Ё and ё) by its
// Latin form; every other character stays as it is.
QString TransliterateCyrillic(const QString &text);
