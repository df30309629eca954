// The seven font-size keywords of style sheets ("xx-small" .. "xx-large")
// against the HTML font sizes "1" .. "7" and point sizes.
#pragma once

#include <QString>

// The HTML size of a keyword in any letter case; "3" for anything else.
QString FontSizeWordToHtmlSize(const QString &word);
// The point size of a keyword in any letter case; empty for anything else.
QString FontSizeWordToPoints(const QString &word);
// The keyword whose range holds `points`: up to 8, 9, 10, 12, 16, 22, and above.
QString PointsToFontSizeWord(float points);
