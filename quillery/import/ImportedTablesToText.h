// A table taken from imported HTML turned into book paragraphs: each caption
// and row becomes a justified paragraph with its indent (an empty row an
// empty one), its cells joined by blanks, the whole between two line breaks.
#pragma once

#include <QString>

void ConvertImportedTablesToText(QString &table);
