// A table taken from imported HTML turned into text for the converter: each
// caption and row becomes a paragraph candidate, its cells joined by blanks.
#pragma once

#include <QString>

void ConvertImportedTablesToText(QString &table);
