#pragma once

// The face and size the Change Font window shows for a text selection: read
// from the first FONT tag of the selection's HTML, each falling back to the
// given start value when the tag does not name it readably.

#include <QString>

struct ShownFont
{
    QString face;
    QString size; // a size word, "xx-small" .. "xx-large"
};

ShownFont SelectionFontFromHtml(const QString &html, const ShownFont &start);
